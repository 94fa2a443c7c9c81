/*
 * Plays the displays' side for the window tests. setUp sends settings to a temporary folder, logs
 * each message box into boxes and binds a loopback UDP socket. makeWindow points a window's
 * endpoint at that socket, and the request helpers read or drain what arrives there. The other
 * members rely on setUp having returned true.
 */
#include "windowfixture.h"

#include "ui/mainwindow.h"
#include "ui/messagebox.h"
#include "ui/windowfileformats.h"

#include <QNetworkDatagram>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>

using namespace quenvo;
using namespace Qt::StringLiterals;

bool WindowFixture::setUp()
{
    // Without the temporary folder there is no folder of the test's own for the settings.
    if (!m_settingsFolder.isValid())
        return false;
    // The window's settings and change log go to test folders, never the user's own.
    QStandardPaths::setTestModeEnabled(true);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settingsFolder.path());
    clearSettings();
    setWindowFileFormatsModule(QStringLiteral(QUENVO_FILE_FORMATS_MODULE_FILE));
    MessageBox::setTestAnswer([this](MessageBox::Kind kind, const QString &text) {
        switch (kind) {
        case MessageBox::Kind::Plain:
        // Copyable boxes are logged as plain, so the tests cannot tell the two kinds apart.
        case MessageBox::Kind::Copyable:
            boxes.append(u"plain: "_s + text);
            break;
        case MessageBox::Kind::Critical:
            boxes.append(u"critical: "_s + text);
            break;
        case MessageBox::Kind::Question:
            boxes.append(u"question: "_s + text);
            break;
        case MessageBox::Kind::Choice:
            boxes.append(u"choice: "_s + text);
            break;
        }
    });
    // Port 0 lets the system pick a free port, which displaysPort reads back.
    return m_displays.bind(QHostAddress::LocalHost, 0);
}

void WindowFixture::clearSettings()
{
    QSettings().clear();
}

std::unique_ptr<MainWindow> WindowFixture::makeWindow() const
{
    return std::make_unique<MainWindow>(
        std::make_unique<UdpEndpoint>(Ipv4Address::localHost(), 0, Ipv4Address::localHost(), displaysPort()));
}

// The window's change service sends from its timers: the event loop runs while waiting.
QByteArray WindowFixture::nextRequest(int timeoutMs)
{
    // On timeout the result is empty, and each call takes only one datagram.
    if (!QTest::qWaitFor([this] { return m_displays.hasPendingDatagrams(); }, timeoutMs))
        return {};
    return m_displays.receiveDatagram().data();
}

bool WindowFixture::nothingSent(int timeoutMs)
{
    return !QTest::qWaitFor([this] { return m_displays.hasPendingDatagrams(); }, timeoutMs);
}

void WindowFixture::forgetRequests()
{
    while (m_displays.hasPendingDatagrams())
        m_displays.receiveDatagram();
}
