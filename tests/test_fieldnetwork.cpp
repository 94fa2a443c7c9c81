// The laptop as a stock desktop sets it up, in network namespaces: plugged only into the
// display network, reverse-path filtering on, no default route, displays in its subnet
// and outside it. The system drops the outside displays' answers before the program
// hears them; the command line and the window say so and name the route that fixes it.
// Needs root; elsewhere it reports SKIPPED. The window runs on the offscreen platform.
#include "devsimprocess.h"
#include "networklab.h"

#include "ui/mainwindow.h"
#include "ui/messagebox.h"

#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

#include <unistd.h>

using namespace quenvo;
using namespace Qt::StringLiterals;

namespace {

const QString NamePrefix = u"qvfield-"_s;

const QString Nearby =
    u"name=一号梯,mac=00-1A-2B-3C-4D-01,ip=10.91.1.20,mask=255.255.255.0,gw=0.0.0.0,dhcp=0"_s;
// One display host outside the laptop's subnet answering for itself and 20 more.
const QString Far =
    u"name=三号梯,mac=00-1A-2B-3C-4D-03,ip=172.31.9.20,mask=255.255.255.0,gw=0.0.0.0,dhcp=0"_s;
constexpr int FarDisplays = 1 + 20;
// On a second segment, the office network, in the laptop's subnet there.
const QString Lobby =
    u"name=大堂屏,mac=00-1A-2B-3C-4D-04,ip=10.92.1.30,mask=255.255.255.0,gw=0.0.0.0,dhcp=1"_s;
constexpr int ReplyTimeoutMs = 10000;

} // namespace

class TestFieldNetwork final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        if (::geteuid() != 0)
            QSKIP("SKIPPED: creating network namespaces needs root");
        NetworkLab::removeLeftovers(NamePrefix);
        if (auto failure = m_lab.addNamespace(u"laptop"_s))
            QSKIP(qPrintable(u"SKIPPED: cannot create network namespaces: "_s + *failure));
        const std::optional<QString> failure = buildNetwork();
        QVERIFY2(!failure, qPrintable(failure.value_or(QString())));
        m_nearby = m_lab.startSimulator(u"dispa"_s, {u"--device"_s, Nearby});
        QVERIFY(m_nearby);
        QVERIFY(m_lab.startSimulator(u"office"_s, {u"--device"_s, Lobby}));
        QVERIFY(m_lab.startSimulator(
            u"dispb"_s, {u"--device"_s, Far, u"--generate"_s, u"20"_s, u"--first-ip"_s, u"172.31.9.100"_s}));
    }

    void cleanupTestCase() { m_lab.tearDown(); }

    // Strict and loose mode alike drop answers from a subnet no route leads to.
    void searchSaysWhatTheFilterDropped_data()
    {
        QTest::addColumn<int>("rpFilter");
        QTest::newRow("strict") << 1;
        QTest::newRow("loose") << 2;
    }

    void searchSaysWhatTheFilterDropped()
    {
        QFETCH(int, rpFilter);
        QCOMPARE(laptopSysctl(u"net.ipv4.conf.all.rp_filter=%1"_s.arg(rpFilter)), std::nullopt);

        // Before: only the displays in the laptop's subnets are listed, and the search says why.
        QByteArray listing;
        const std::optional<QString> failed = search(&listing);
        QVERIFY(failed);
        QCOMPARE(listing.count("\r\n"), 1 + 2);
        QVERIFY2(failed->contains(u"reverse-path filter (rp_filter) dropped about "_s), qPrintable(*failed));
        QVERIFY2(failed->contains(u"ip route add <displays' subnet>/24 dev display0"_s), qPrintable(*failed));

        // The window says the same under its warning sign.
        {
            MainWindow window;
            window.search();
            const auto *notice = window.findChild<QLabel *>(u"noticePanel"_s);
            QVERIFY(
                QTest::qWaitFor([&] { return notice->toolTip().contains(u"rp_filter"_s); }, ReplyTimeoutMs));
            QCOMPARE(notice->text(), u"⚠"_s);
            QVERIFY2(notice->toolTip().contains(u"ip route add <设备网段>/24 dev display0"_s),
                     qPrintable(notice->toolTip()));
            QCOMPARE(window.foundCount(), 2);
        }

        // The fix run: every display is listed, and nothing is said.
        QCOMPARE(m_lab.ip(u"laptop"_s, {u"route"_s, u"add"_s, u"172.31.9.0/24"_s, u"dev"_s, u"display0"_s}),
                 std::nullopt);
        const std::optional<QString> passed = search(&listing);
        QCOMPARE(m_lab.ip(u"laptop"_s, {u"route"_s, u"del"_s, u"172.31.9.0/24"_s, u"dev"_s, u"display0"_s}),
                 std::nullopt);
        QCOMPARE(passed, std::nullopt);
        QCOMPARE(listing.count("\r\n"), 1 + 2 + FarDisplays);
    }

    // The technician chooses the network card: a search lists only what answers on it.
    void searchUsesOnlyTheChosenCards()
    {
        QCOMPARE(laptopSysctl(u"net.ipv4.conf.all.rp_filter=0"_s), std::nullopt);
        QByteArray listing;
        QCOMPARE(search(&listing, {u"--interface"_s, u"office0"_s}), std::nullopt);
        QCOMPARE(listing.count("\r\n"), 1 + 1);
        QVERIFY(listing.contains("\"10.92.1.30\""));
        QCOMPARE(search(&listing, {u"--interface"_s, u"display0"_s}), std::nullopt);
        QCOMPARE(listing.count("\r\n"), 1 + 1 + FarDisplays);
        QVERIFY(!listing.contains("\"10.92.1.30\""));
        QCOMPARE(search(&listing, {u"--interface"_s, u"display0"_s, u"--interface"_s, u"office0"_s}),
                 std::nullopt);
        QCOMPARE(listing.count("\r\n"), 1 + 2 + FarDisplays);

        const std::optional<QString> unknown = search(&listing, {u"--interface"_s, u"wlan9"_s});
        QVERIFY(unknown);
        QVERIFY2(unknown->contains(u"--interface \"wlan9\" is no network card that is up; these are: "
                                   u"display0 10.91.1.10/24, office0 10.92.1.10/24"_s),
                 qPrintable(*unknown));
    }

    // A display moved where the laptop cannot hear it: the dry run says so beforehand, and
    // the change ends in its own state with the route, not as unanswered; with the route
    // added, the same move is confirmed.
    void aChangeOutOfReachSaysSo()
    {
        QCOMPARE(laptopSysctl(u"net.ipv4.conf.all.rp_filter=2"_s), std::nullopt);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QFile plan(dir.filePath(u"move.csv"_s));
        QVERIFY(plan.open(QIODevice::WriteOnly));
        plan.write("mac,ip,mask,gateway\n00-1A-2B-3C-4D-01,10.40.0.240,255.255.255.0,0.0.0.0\n");
        plan.close();
        QByteArray dryRun;
        QCOMPARE(laptopQuenvo({u"apply"_s, plan.fileName(), u"--dry-run"_s, u"--wait"_s, u"2"_s}, &dryRun),
                 std::nullopt);
        QVERIFY2(
            dryRun.contains("out of this computer's reach once changed: no route leads to 10.40.0.240") &&
                dryRun.contains("ip route add 10.40.0.0/24 dev display0"),
            dryRun.constData());

        const QString log = dir.filePath(u"changes.log"_s);
        const QByteArray moved = moveDisplay(u"10.40.0.240"_s, log);
        QVERIFY2(moved.contains("00-1A-2B-3C-4D-01: ip 10.91.1.20 -> 10.40.0.240: sent; this computer cannot "
                                "receive its answers: no route leads to 10.40.0.240") &&
                     moved.contains("ip route add 10.40.0.0/24 dev display0"),
                 moved.constData());
        QFile written(log);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QVERIFY(written.readAll().contains("\tsent-out-of-reach\tip route add 10.40.0.0/24 dev display0"));

        // Back, then the same move with the route in place.
        QCOMPARE(m_lab.ip(u"laptop"_s, {u"route"_s, u"add"_s, u"10.40.0.0/24"_s, u"dev"_s, u"display0"_s}),
                 std::nullopt);
        QVERIFY(moveDisplay(u"10.91.1.20"_s, log).contains(": confirmed"));
        const QByteArray confirmed = moveDisplay(u"10.40.0.240"_s, log);
        QVERIFY(moveDisplay(u"10.91.1.20"_s, log).contains(": confirmed"));
        QCOMPARE(m_lab.ip(u"laptop"_s, {u"route"_s, u"del"_s, u"10.40.0.0/24"_s, u"dev"_s, u"display0"_s}),
                 std::nullopt);
        QVERIFY2(confirmed.contains("ip 10.91.1.20 -> 10.40.0.240: confirmed"), confirmed.constData());
    }

private:
    // `quenvo set` moves the nearby display to `ip`; its host's address follows once it has
    // taken the change, as a real display's own does. What the command printed.
    QByteArray moveDisplay(const QString &ip, const QString &log)
    {
        QProcess set;
        set.start(u"ip"_s, {u"netns"_s, u"exec"_s, m_lab.name(u"laptop"_s), QStringLiteral(QUENVO_EXECUTABLE),
                            u"set"_s, u"00-1A-2B-3C-4D-01"_s, u"--ip"_s, ip, u"--gateway"_s, u"0.0.0.0"_s,
                            u"--wait"_s, u"2"_s, u"--timeout"_s, u"4"_s, u"--log"_s, log});
        if (!m_nearby->takeLine(u"cmd=\"SetDevInfo\" -> applied"_s, 10000).isEmpty()) {
            m_lab.ip(u"dispa"_s, {u"addr"_s, u"flush"_s, u"dev"_s, u"eth0"_s});
            m_lab.ip(u"dispa"_s, {u"addr"_s, u"add"_s, ip + u"/24"_s, u"dev"_s, u"eth0"_s});
        }
        set.waitForFinished(20000);
        return set.readAllStandardOutput() + set.readAllStandardError();
    }

    std::optional<QString> laptopQuenvo(const QStringList &arguments, QByteArray *output)
    {
        return runCommand(
            u"ip"_s,
            QStringList{u"netns"_s, u"exec"_s, m_lab.name(u"laptop"_s), QStringLiteral(QUENVO_EXECUTABLE)} +
                arguments,
            output);
    }

    std::optional<QString> search(QByteArray *listing, const QStringList &options = {})
    {
        return laptopQuenvo(QStringList{u"search"_s, u"--wait"_s, u"2"_s, u"--format"_s, u"csv"_s} + options,
                            listing);
    }

    std::optional<QString> laptopSysctl(const QString &setting)
    {
        return runCommand(u"ip"_s,
                          {u"netns"_s, u"exec"_s, m_lab.name(u"laptop"_s), u"sysctl"_s, u"-qw"_s, setting});
    }

    // A switch with the laptop and two display hosts; the laptop has no other network.
    std::optional<QString> buildNetwork()
    {
        for (const QString &role : {u"switch"_s, u"dispa"_s, u"dispb"_s, u"office"_s}) {
            if (auto failure = m_lab.addNamespace(role))
                return failure;
        }
        const auto veth = [this](const QString &name, const QString &role, const QString &peer) {
            return runCommand(u"ip"_s,
                              {u"link"_s, u"add"_s, name, u"netns"_s, m_lab.name(role), u"type"_s, u"veth"_s,
                               u"peer"_s, u"name"_s, peer, u"netns"_s, m_lab.name(u"switch"_s)});
        };
        const QList<std::function<std::optional<QString>()>> steps{
            [&] { return veth(u"display0"_s, u"laptop"_s, u"laptop"_s); },
            [&] { return veth(u"eth0"_s, u"dispa"_s, u"dispa"_s); },
            [&] { return veth(u"eth0"_s, u"dispb"_s, u"dispb"_s); },
            [&] {
                return m_lab.ip(u"switch"_s, {u"link"_s, u"add"_s, u"segment"_s, u"type"_s, u"bridge"_s});
            },
            [&] {
                return m_lab.ip(u"switch"_s, {u"link"_s, u"set"_s, u"segment"_s, u"up"_s});
            },
            [&] {
                return runCommand(u"ip"_s, {u"link"_s, u"add"_s, u"office0"_s, u"netns"_s,
                                            m_lab.name(u"laptop"_s), u"type"_s, u"veth"_s, u"peer"_s,
                                            u"name"_s, u"eth0"_s, u"netns"_s, m_lab.name(u"office"_s)});
            },
            [&] { return attach(u"laptop"_s); },
            [&] { return attach(u"dispa"_s); },
            [&] { return attach(u"dispb"_s); },
            [&] { return address(u"laptop"_s, u"display0"_s, u"10.91.1.10/24"_s); },
            [&] { return address(u"dispa"_s, u"eth0"_s, u"10.91.1.20/24"_s); },
            [&] { return address(u"dispb"_s, u"eth0"_s, u"172.31.9.20/24"_s); },
            [&] { return address(u"laptop"_s, u"office0"_s, u"10.92.1.10/24"_s); },
            [&] { return address(u"office"_s, u"eth0"_s, u"10.92.1.30/24"_s); },
        };
        for (const auto &step : steps) {
            if (auto failure = step())
                return failure;
        }
        return m_lab.enter(u"laptop"_s) ? std::nullopt : std::optional(u"cannot enter the laptop"_s);
    }

    std::optional<QString> attach(const QString &port)
    {
        if (auto failure = m_lab.ip(u"switch"_s, {u"link"_s, u"set"_s, port, u"master"_s, u"segment"_s}))
            return failure;
        return m_lab.ip(u"switch"_s, {u"link"_s, u"set"_s, port, u"up"_s});
    }

    std::optional<QString> address(const QString &role, const QString &device, const QString &cidr)
    {
        if (auto failure = m_lab.ip(role, {u"addr"_s, u"add"_s, cidr, u"dev"_s, device}))
            return failure;
        return m_lab.ip(role, {u"link"_s, u"set"_s, device, u"up"_s});
    }

    NetworkLab m_lab{NamePrefix};
    DevsimProcess *m_nearby = nullptr;
};

QTEST_MAIN(TestFieldNetwork)
#include "test_fieldnetwork.moc"
