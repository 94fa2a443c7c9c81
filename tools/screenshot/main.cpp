// Renders the main window listing simulated displays, and the network settings dialog
// opened for one of them, as PNG pictures for the README and the user guide, in Chinese or,
// with --lang en, in English. The window runs as on a technician's laptop: in a network
// namespace whose eth0 is cabled to another namespace where the simulated displays
// answer, so the pictures show a real interface and address, never loopback. Needs root.
#include "language/programlanguage.h"
#include "networklab.h"
#include "ui/mainwindow.h"
#include "ui/networksettingsdialog.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QSettings>
#include <QStandardPaths>
#include <QTableView>
#include <QTest>

#include <unistd.h>

using namespace quenvo;
using namespace Qt::StringLiterals;

namespace {

const QString NamePrefix = u"qshot"_s;

// One building's displays; the car park's was set up for another network and is marked.
const QStringList Displays = {
    u"name=一号梯,mac=00-1A-2B-3C-4D-01,ip=192.168.1.81,mask=255.255.255.0,gw=192.168.1.1,dhcp=0,model=KRM-PWX"_s,
    u"name=二号梯,mac=00-1A-2B-3C-4D-02,ip=192.168.1.82,mask=255.255.255.0,gw=192.168.1.1,dhcp=0,model=KRM-PWX"_s,
    u"name=三号梯,mac=00-1A-2B-3C-4D-03,ip=192.168.1.83,mask=255.255.255.0,gw=192.168.1.1,dhcp=1,model=KRM-PWX"_s,
    u"name=货梯,mac=00-1A-2B-3C-4D-04,ip=192.168.1.84,mask=255.255.255.0,gw=192.168.1.1,dhcp=0,model=KRM-S"_s,
    u"name=消防梯,mac=00-1A-2B-3C-4D-05,ip=192.168.1.85,mask=255.255.255.0,gw=192.168.1.1,dhcp=0,model=KRM-S"_s,
    u"name=地下车库,mac=00-1A-2B-3C-4D-06,ip=10.10.20.30,mask=255.255.0.0,gw=10.10.0.1,dhcp=0,model=KRM-PWX"_s,
    u"name=大堂屏,mac=00-1A-2B-3C-4D-07,ip=192.168.1.87,mask=255.255.255.0,gw=192.168.1.1,dhcp=1,model=KRM-L"_s,
};

// The laptop's eth0 at 192.168.1.5/24, cabled to the displays' segment, where the
// simulator plays every display; the reason when that could not be built.
std::optional<QString> buildBuilding(NetworkLab &lab)
{
    for (const QString &role : {u"laptop"_s, u"displays"_s}) {
        if (auto failure = lab.addNamespace(role))
            return failure;
    }
    if (auto failure = runCommand(u"ip"_s, {u"link"_s, u"add"_s, u"eth0"_s, u"netns"_s, lab.name(u"laptop"_s),
                                            u"type"_s, u"veth"_s, u"peer"_s, u"name"_s, u"eth0"_s, u"netns"_s,
                                            lab.name(u"displays"_s)}))
        return failure;
    const std::pair<QString, QString> addresses[] = {{u"laptop"_s, u"192.168.1.5/24"_s},
                                                     {u"displays"_s, u"192.168.1.81/24"_s}};
    for (const auto &[role, cidr] : addresses) {
        if (auto failure = lab.ip(role, {u"addr"_s, u"add"_s, cidr, u"dev"_s, u"eth0"_s}))
            return failure;
        if (auto failure = lab.ip(role, {u"link"_s, u"set"_s, u"eth0"_s, u"up"_s}))
            return failure;
    }
    QStringList arguments;
    for (const QString &display : Displays)
        arguments << u"--device"_s << display;
    if (!lab.startSimulator(u"displays"_s, arguments))
        return u"the simulator did not start"_s;
    return std::nullopt;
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
    if (arguments.size() == 4 && arguments[0] == u"--lang" && languageFromCode(arguments[1])) {
        language = *languageFromCode(arguments[1]);
        arguments.remove(0, 2);
    }
    if (arguments.size() != 2) {
        qWarning("usage: quenvo-screenshot [--lang zh|en] <main-window.png> <dialog.png>");
        return 2;
    }
    if (::geteuid() != 0) {
        qWarning("quenvo-screenshot needs root for the network namespaces it shows the displays in");
        return 1;
    }
    useLanguage(language);
    NetworkLab::removeLeftovers(NamePrefix);
    NetworkLab lab(NamePrefix);
    if (const auto failure = buildBuilding(lab)) {
        qWarning("%s", qPrintable(*failure));
        return 1;
    }
    if (!lab.enter(u"laptop"_s)) {
        qWarning("cannot enter the laptop's network namespace");
        return 1;
    }

    MainWindow window;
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
    if (!window.grab().save(arguments[0]))
        return 1;

    window.editSelectedDevice();
    QTest::qWait(100);
    return window.networkSettingsDialog().grab().save(arguments[1]) ? 0 : 1;
}
