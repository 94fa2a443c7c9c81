// Renders the main window listing simulated displays, and the network settings dialog
// opened for one of them, as PNG pictures for the README and the user guide, in Chinese or,
// with --lang en, in English.
#include "devicelink/udpendpoint.h"
#include "language/programlanguage.h"
#include "ui/mainwindow.h"
#include "ui/networksettingsdialog.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTableView>
#include <QTest>

using namespace quenvo;
using namespace Qt::StringLiterals;

namespace {

const QStringList Displays = {
    u"name=一号梯,mac=00-1A-2B-3C-4D-01,ip=192.168.1.81,mask=255.255.255.0,gw=192.168.1.1,dhcp=0,model=KRM-PWX"_s,
    u"name=二号梯,mac=00-1A-2B-3C-4D-02,ip=192.168.1.82,mask=255.255.255.0,gw=192.168.1.1,dhcp=0,model=KRM-PWX"_s,
    u"name=三号梯,mac=00-1A-2B-3C-4D-03,ip=192.168.1.83,mask=255.255.255.0,gw=192.168.1.1,dhcp=1,model=KRM-PWX"_s,
    u"name=货梯,mac=00-1A-2B-3C-4D-04,ip=192.168.1.84,mask=255.255.255.0,gw=192.168.1.1,dhcp=0,model=KRM-S"_s,
    u"name=消防梯,mac=00-1A-2B-3C-4D-05,ip=192.168.1.85,mask=255.255.255.0,gw=192.168.1.1,dhcp=0,model=KRM-S"_s,
    u"name=地下车库,mac=00-1A-2B-3C-4D-06,ip=10.10.20.30,mask=255.255.0.0,gw=10.10.0.1,dhcp=0,model=KRM-PWX"_s,
    u"name=大堂屏,mac=00-1A-2B-3C-4D-07,ip=192.168.1.87,mask=255.255.255.0,gw=192.168.1.1,dhcp=1,model=KRM-L"_s,
};

// Starts the simulator on a free loopback port and returns that port, or 0.
quint16 startDisplays(QProcess &simulator, const QString &program)
{
    QStringList arguments{u"--address"_s, u"127.0.0.1"_s, u"--port"_s, u"0"_s, u"--reply-to-sender"_s};
    for (const QString &display : Displays)
        arguments << u"--device"_s << display;
    simulator.start(program, arguments);
    static const QRegularExpression listening(u"listening on [0-9.]+:([0-9]+)"_s);
    while (simulator.waitForReadyRead(5000)) {
        const auto match = listening.match(QString::fromUtf8(simulator.readAllStandardOutput()));
        if (match.hasMatch())
            return match.captured(1).toUShort();
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // The window as it first opens, whatever this machine's user has set.
    QStandardPaths::setTestModeEnabled(true);
    QSettings().clear();
    QStringList arguments = QApplication::arguments().mid(1);
    Language language = Language::Chinese;
    if (arguments.size() == 5 && arguments[0] == u"--lang" && languageFromCode(arguments[1])) {
        language = *languageFromCode(arguments[1]);
        arguments.remove(0, 2);
    }
    if (arguments.size() != 3) {
        qWarning("usage: quenvo-screenshot [--lang zh|en] <quenvo-devsim> <main-window.png> <dialog.png>");
        return 2;
    }
    useLanguage(language);
    QProcess simulator;
    const quint16 port = startDisplays(simulator, arguments[0]);
    if (!port) {
        qWarning("the simulator did not start");
        return 1;
    }

    // The program's own port where it is free, so the status bar reads as it does in use.
    auto endpoint = std::make_unique<UdpEndpoint>(Ipv4Address::localHost(), UdpEndpoint::DefaultPort,
                                                  Ipv4Address::localHost(), port);
    if (!endpoint->open())
        endpoint = std::make_unique<UdpEndpoint>(Ipv4Address::localHost(), 0, Ipv4Address::localHost(), port);
    MainWindow window(std::move(endpoint));
    // The names shown beside the addresses.
    window.findChild<QAction *>(u"showColumn%1"_s.arg(NameColumn))->trigger();
    window.show();
    window.search();
    if (!QTest::qWaitFor([&] { return window.foundCount() == Displays.size(); }, 10000)) {
        qWarning("only %d displays answered", window.foundCount());
        return 1;
    }
    // Widened until every shown column fits, the interface each reply came in on included.
    auto *table = window.findChild<QTableView *>(u"deviceTable"_s);
    const int cutOff = table->horizontalHeader()->length() - table->viewport()->width();
    if (cutOff > 0)
        window.resize(window.width() + cutOff, window.height());
    window.deviceTable().setCurrentRow(2);
    window.selectCurrentDevice();
    QTest::qWait(100);
    if (!window.grab().save(arguments[1]))
        return 1;

    window.editSelectedDevice();
    QTest::qWait(100);
    const bool saved = window.networkSettingsDialog().grab().save(arguments[2]);
    simulator.kill();
    simulator.waitForFinished();
    return saved ? 0 : 1;
}
