#include "windowfixture.h"

#include "ui/mainwindow.h"
#include "ui/messagebox.h"

#include <QNetworkDatagram>

using namespace quenvo;
using namespace Qt::StringLiterals;

bool WindowFixture::setUp()
{
    MessageBox::setTestAnswer([this](MessageBox::Kind kind, const QString &text) {
        boxes.append((kind == MessageBox::Kind::Critical ? u"critical: "_s : u"plain: "_s) + text);
    });
    return m_displays.bind(QHostAddress::LocalHost, 0);
}

std::unique_ptr<MainWindow> WindowFixture::makeWindow() const
{
    return std::make_unique<MainWindow>(
        std::make_unique<UdpEndpoint>(Ipv4Address::localHost(), 0, Ipv4Address::localHost(), displaysPort()));
}

QByteArray WindowFixture::nextRequest(int timeoutMs)
{
    if (!m_displays.hasPendingDatagrams() && !m_displays.waitForReadyRead(timeoutMs))
        return {};
    return m_displays.receiveDatagram().data();
}

bool WindowFixture::nothingSent(int timeoutMs)
{
    return !m_displays.hasPendingDatagrams() && !m_displays.waitForReadyRead(timeoutMs);
}

void WindowFixture::forgetRequests()
{
    while (m_displays.hasPendingDatagrams())
        m_displays.receiveDatagram();
}
