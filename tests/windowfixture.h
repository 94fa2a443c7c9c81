#pragma once

#include <QStringList>
#include <QTemporaryDir>
#include <QUdpSocket>

#include <memory>

namespace quenvo {
class MainWindow;
}

// What the window tests share: the displays' side of loopback, which sees every request
// the window sends, and message boxes answered instead of shown.
class WindowFixture final
{
public:
    // Binds the displays' socket, takes over the message boxes and keeps the user's
    // settings in a folder of the test's own; false when it cannot.
    bool setUp();
    // Forgets every setting, as on a first run.
    static void clearSettings();

    // A main window whose endpoint sits on loopback and sends to the displays' socket.
    std::unique_ptr<quenvo::MainWindow> makeWindow() const;

    // The next request that reached the displays, or empty after `timeoutMs`.
    QByteArray nextRequest(int timeoutMs = 2000);
    // True when no request arrives within `timeoutMs`.
    bool nothingSent(int timeoutMs = 200);
    void forgetRequests();

    quint16 displaysPort() const { return m_displays.localPort(); }

    // Every box shown since the last clear, as "critical: text", "plain: text" or
    // "question: text" or "choice: text"; questions get MessageBox::setTestQuestionAnswer's
    // answer, choices MessageBox::setTestChoice's.
    QStringList boxes;

private:
    QUdpSocket m_displays;
    QTemporaryDir m_settingsFolder;
};
