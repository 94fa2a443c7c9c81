// The counts behind the program's speed and memory: replies lost in a burst, insert
// notifications per burst, heap allocations and bytes per listed row, memory a save adds,
// allocations of a repeated header click. Counts only, never times: they hold on a
// loaded machine as on an idle one. Each case runs as a CTest test of its own, so that
// one that cannot run here says SKIPPED without hiding the others.
#include "allocationcount.h"
#include "devsimprocess.h"
#include "samplereplies.h"

#include "devicelink/searchreply.h"
#include "devicelist/devicerow.h"
#include "devicelist/devicetablemodel.h"
#include "ui/filedialog.h"
#include "ui/mainwindow.h"
#include "ui/messagebox.h"
#include "ui/windowfileformats.h"

#include <QAbstractItemView>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <array>

#include <linux/sock_diag.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <map>
#include <optional>

using namespace quenvo;
using namespace Qt::StringLiterals;

namespace {

// The most replies a burst gate sends; fewer where the granted queue holds fewer.
constexpr int BurstReplies = 10000;
// The receive queue with which a burst must lose nothing.
constexpr int FullQueueBytes = 4 * 1024 * 1024;
// Longer than a reply of the burst's display, and charged the same by the system.
constexpr int ProbeBytes = 600;
constexpr int ListedRows = 100000;
// Replies the listener takes while the main thread does not deliver.
constexpr int ListenerBurst = 5000;
// Above the empty window, per listed row of the sample (names of about 45 bytes in code
// page 936, 118 bytes of cell text in all; 176 measured): the row's stored text and
// values, its place in the order, the conflict maps' share and the view's, with the
// unused room the buffers keep as they grow.
constexpr double RowBytesBudget = 200;
// Beyond what reading the reply itself takes: the datagram's own buffer and the row's
// place in the table; notifications, the count and relayout amortized over a slice; the
// typed record's own copies of the MAC, the name and the model, which the reply's one
// buffer cannot share (measured: 4.3 above).
constexpr double RowAllocationsAboveDecode = 5;
constexpr qint64 MiB = 1024 * 1024;
// Reading one reply with a long Chinese name into the reply read before (9.3 measured): the
// JSON parser's nesting stack, and its copy of the current token for error messages, which
// grows by doubling to the longest token (the name: 8 blocks, 9 when written in \u
// escapes). The parser's token text lives in memory each thread keeps; the reply's own
// buffer is the one it had (a new reply would take one block more).
constexpr double ReplyReadAllocations = 10;
// A tooltip naming three displays and counting 30,000 (measured: 32): the three names and
// their texts, the list of MACs allocated once.
constexpr qint64 ConflictTooltipAllocations = 34;
constexpr char NotCounting[] = "SKIPPED: AddressSanitizer brings its own allocator, which this gate cannot "
                               "count; the normal build gates allocations";

const QString BurstDevice = u"name=三号楼东侧乘客电梯二十六层楼层显示器（主控制柜旁）,mac=00-1A-2B-3C-4D-5E,"
                            u"ip=192.168.100.201,mask=255.255.255.0,gw=192.168.100.1,dhcp=0,"
                            u"model=FD-300A-LCD-10.4-NETWORK-REV5"_s;

// A plain socket on loopback that sends the gate's datagrams without allocating, and that
// the window's requests go to.
class LoopbackSender final
{
public:
    LoopbackSender()
    {
        m_fd = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in local = loopback(0);
        ::bind(m_fd, reinterpret_cast<sockaddr *>(&local), sizeof local);
        socklen_t length = sizeof local;
        ::getsockname(m_fd, reinterpret_cast<sockaddr *>(&local), &length);
        m_port = ntohs(local.sin_port);
    }
    ~LoopbackSender() { ::close(m_fd); }
    Q_DISABLE_COPY_MOVE(LoopbackSender)

    quint16 port() const { return m_port; }
    bool send(const QByteArray &datagram, quint16 port) const
    {
        const sockaddr_in to = loopback(port);
        return ::sendto(m_fd, datagram.constData(), size_t(datagram.size()), 0,
                        reinterpret_cast<const sockaddr *>(&to), sizeof to) == datagram.size();
    }

private:
    static sockaddr_in loopback(quint16 port)
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(port);
        return address;
    }

    int m_fd = -1;
    quint16 m_port = 0;
};

// The file names of the libraries a run of the program loads, as the dynamic loader tells
// them; none when it did not run to a successful end.
std::optional<QSet<QString>> librariesLoadedBy(const QString &program, const QStringList &arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"LD_DEBUG"_s, u"libs"_s);
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return std::nullopt;
    QSet<QString> loaded;
    for (const QByteArray &line : process.readAllStandardError().split('\n')) {
        const qsizetype init = line.indexOf("calling init: ");
        if (init >= 0)
            loaded.insert(QFileInfo(QString::fromLocal8Bit(line.mid(init + 14).trimmed())).fileName());
    }
    return loaded;
}

// What a receive queue asked for with `requested` bytes holds with nobody reading it. The
// system charges a datagram its buffer's true size, not its length, so the count is
// measured: one probe datagram to a socket of our own, and what its queue was charged.
struct QueueFit
{
    int granted = 0;
    int datagrams = 0;
};

QueueFit receiveQueueFit(int requested)
{
    QueueFit fit;
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in self{};
    self.sin_family = AF_INET;
    self.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof self;
    ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &requested, sizeof requested);
    socklen_t grantedLength = sizeof fit.granted;
    std::array<quint32, SK_MEMINFO_VARS> meminfo{};
    socklen_t meminfoLength = sizeof meminfo;
    const QByteArray probe(ProbeBytes, 'x');
    if (::bind(fd, reinterpret_cast<sockaddr *>(&self), sizeof self) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr *>(&self), &length) == 0 &&
        ::getsockopt(fd, SOL_SOCKET, SO_RCVBUF, &fit.granted, &grantedLength) == 0 &&
        ::sendto(fd, probe.constData(), size_t(probe.size()), 0, reinterpret_cast<sockaddr *>(&self),
                 sizeof self) == probe.size() &&
        ::getsockopt(fd, SOL_SOCKET, SO_MEMINFO, meminfo.data(), &meminfoLength) == 0 &&
        meminfo[SK_MEMINFO_RMEM_ALLOC] > 0)
        fit.datagrams = int(qint64(fit.granted) / meminfo[SK_MEMINFO_RMEM_ALLOC]);
    ::close(fd);
    return fit;
}

// Runs the event loop until `done` holds, or no progress was made for two seconds.
template <typename Progress> bool waitWhileProgressing(Progress progress, qint64 goal)
{
    qint64 last = -1;
    QElapsedTimer sinceProgress;
    sinceProgress.start();
    while (progress() < goal) {
        if (progress() != last) {
            last = progress();
            sinceProgress.start();
        } else if (sinceProgress.elapsed() > 2000) {
            return false;
        }
        QTest::qWait(2);
    }
    return true;
}

} // namespace

class TestBenchGate final : public QObject
{
    Q_OBJECT

    struct FilledWindow
    {
        LoopbackSender sender;
        std::unique_ptr<MainWindow> window;
        AllocationCounts beforeListing;
        AllocationCounts afterListing;
    };
    // Filling a window with a long table takes seconds; the cases that need one share it.
    std::map<int, std::unique_ptr<FilledWindow>> m_filled;

    // A main window that has listed `rows` replies, sent in portions it can take with any
    // receive queue, so that none is lost.
    FilledWindow *filledWindow(int rows)
    {
        std::unique_ptr<FilledWindow> &filled = m_filled[rows];
        if (filled)
            return filled.get();
        const std::vector<QByteArray> replies = sampleReplies(rows);
        filled = std::make_unique<FilledWindow>();
        filled->window = std::make_unique<MainWindow>(std::make_unique<UdpEndpoint>(
            Ipv4Address::localHost(), 0, Ipv4Address::localHost(), filled->sender.port()));
        // Not shown: painting allocates per frame, not per row, and how many frames a burst
        // gets depends on the machine's speed; the view is told of every row all the same.
        MainWindow &window = *filled->window;
        window.search();
        QTest::qWait(50);
        filled->beforeListing = allocationCounts();
        constexpr int Portion = 100;
        for (int sent = 0; sent < rows;) {
            for (const int end = std::min(rows, sent + Portion); sent < end; ++sent) {
                if (!filled->sender.send(replies[size_t(sent)], window.endpoint().localPort()))
                    return nullptr;
            }
            if (!waitWhileProgressing([&] { return window.foundCount(); }, sent))
                return nullptr;
        }
        QTest::qWait(50); // whatever the window does once a burst is over
        filled->afterListing = allocationCounts();
        return filled.get();
    }

    struct Burst
    {
        int granted = 0;
        int listed = 0;
        int inserts = 0;
        int slices = 0;
    };

    // A burst of `replies` from simulated displays into a shown main window.
    Burst burst(int replies = BurstReplies)
    {
        Burst result;
        DevsimProcess displays;
        if (!displays.start(QStringLiteral(QUENVO_DEVSIM),
                            {u"--address"_s, u"127.0.0.1"_s, u"--port"_s, u"0"_s, u"--reply-to-sender"_s,
                             u"--device"_s, BurstDevice, u"--repeat"_s, QString::number(replies)}))
            return result;
        MainWindow window(std::make_unique<UdpEndpoint>(Ipv4Address::localHost(), 0, Ipv4Address::localHost(),
                                                        displays.port()));
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            return result;
        result.granted = window.endpoint().receiveBufferBytes();
        // What the view is told, whatever model stands between it and the table.
        const QAbstractItemModel *shown = window.findChild<QAbstractItemView *>(u"deviceTable"_s)->model();
        window.search();
        connect(shown, &QAbstractItemModel::rowsInserted, this, [&] { ++result.inserts; });
        connect(&window.endpoint(), &UdpEndpoint::deliveryFinished, this, [&] { ++result.slices; });
        // Losing replies ends the burst short of the count: anything that comes late still counts.
        (void)QTest::qWaitFor([&] { return window.foundCount() >= replies; }, 15000);
        QTest::qWait(200);
        result.listed = window.foundCount();
        if (shown->rowCount() < result.listed)
            result.listed = -1; // counted rows that are not in the table
        return result;
    }

private slots:
    void initTestCase()
    {
        // Windows read and write settings; never the user's own.
        QStandardPaths::setTestModeEnabled(true);
        MessageBox::setTestAnswer([](MessageBox::Kind, const QString &text) { QFAIL(qPrintable(text)); });
        // Opened once here: the saves' memory is the workbook's, not the module's loading.
        setWindowFileFormatsModule(QStringLiteral(QUENVO_FILE_FORMATS_MODULE_FILE));
        QVERIFY(windowFileFormats());
    }

    void cleanupTestCase() { m_filled.clear(); }

    // With the queue the program asks for, a burst of a whole building loses nothing. The
    // burst fits the granted queue even if the window read nothing until it was over, so a
    // loss here is the program's and never the machine's load; what bursts beyond the
    // queue lose is the burst benchmark's figure. It runs alone (RUN_SERIAL), and not under
    // the sanitizers, whose slower reader says nothing about the program's.
    void burstLosesNothing()
    {
#ifdef QUENVO_SANITIZED
        QSKIP("SKIPPED: a sanitizer build reads too slowly to say anything about lost replies; the normal "
              "build gates them");
#endif
        const QueueFit fit = receiveQueueFit(UdpEndpoint::ReceiveBufferRequest);
        if (fit.granted < FullQueueBytes)
            QSKIP(qPrintable(
                u"SKIPPED: the system granted a receive queue of %1 KiB, less than 4 MiB; "
                u"raise net.core.rmem_max to 4194304 to gate on lost replies"_s.arg(fit.granted / 1024)));
        QVERIFY2(fit.datagrams > 0, "the receive queue's charge for a datagram could not be read");
        // A tenth of the queue left for whatever else arrives meanwhile.
        const int replies = std::min(BurstReplies, fit.datagrams * 9 / 10);
        qInfo("the granted queue of %d KiB holds %d replies unread; the burst sends %d", fit.granted / 1024,
              fit.datagrams, replies);
        const Burst result = burst(replies);
        QVERIFY2(result.granted > 0, "the simulated displays did not start");
        QCOMPARE(result.granted, fit.granted);
        QCOMPARE(result.listed, replies);
    }

    // Rows of a burst reach the view in one notification per delivery slice at most, not
    // one per row: every notification costs a relayout.
    void insertNotificationsPerSlice()
    {
        const Burst result = burst();
        QVERIFY2(result.listed > 0, "no reply was listed");
        qInfo("%d rows listed, %d delivery slices, %d insert notifications", result.listed, result.slices,
              result.inserts);
        QVERIFY2(
            result.inserts <= result.slices,
            qPrintable(u"%1 insert notifications for %2 slices"_s.arg(result.inserts).arg(result.slices)));
    }

    // Listing a row allocates little beyond reading its reply, and keeps little.
    void allocationsAndBytesPerListedRow()
    {
        if (!allocationCountingActive())
            QSKIP(NotCounting);
        // What reading the replies takes alone, counted on the same replies.
        const std::vector<QByteArray> replies = sampleReplies(ListedRows);
        const qint64 beforeReading = allocationCounts().allocations;
        for (const QByteArray &reply : replies)
            QVERIFY(readDeviceRow(reply));
        const double readAllocations = double(allocationCounts().allocations - beforeReading) / ListedRows;

        const FilledWindow *filled = filledWindow(ListedRows);
        QVERIFY2(filled, "the window did not list every reply");
        const double allocations =
            double(filled->afterListing.allocations - filled->beforeListing.allocations) / ListedRows;
        const double bytes =
            double(filled->afterListing.liveBytes - filled->beforeListing.liveBytes) / ListedRows;
        qInfo("per listed row: %.1f allocations (reading the reply alone %.1f), %.0f bytes kept", allocations,
              readAllocations, bytes);
        // Measured as the window lists: every row knows the interface it came in on.
        const DeviceTableModel &table = filled->window->deviceTable();
        QCOMPARE(table.deviceCount(), ListedRows);
        for (const int row : {0, ListedRows / 2, ListedRows - 1})
            QVERIFY(table.arrivalInterface(row));
        QVERIFY2(allocations <= readAllocations + RowAllocationsAboveDecode,
                 qPrintable(u"%1 allocations per row, budget %2"_s.arg(allocations, 0, 'f', 1)
                                .arg(readAllocations + RowAllocationsAboveDecode, 0, 'f', 1)));
        QVERIFY2(bytes <= RowBytesBudget,
                 qPrintable(u"%1 bytes per row, budget %2"_s.arg(bytes, 0, 'f', 0).arg(RowBytesBudget)));
    }

    void saveAddsLittleMemory_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<qint64>("budget");
        QTest::newRow("xlsx, 100,000 rows") << ListedRows << u"table.xlsx"_s << 4 * MiB;
        // The most an .xls sheet holds; the format needs its string table whole.
        QTest::newRow("xls, 65,535 rows") << 65535 << u"table.xls"_s << 16 * MiB;
    }

    // 保存为Excel writes the table as it stands, without a copy of it in memory.
    void saveAddsLittleMemory()
    {
        if (!allocationCountingActive())
            QSKIP(NotCounting);
        QFETCH(int, rows);
        QFETCH(QString, fileName);
        QFETCH(qint64, budget);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        FilledWindow *filled = filledWindow(rows);
        QVERIFY2(filled, "the window did not list every reply");
        const QString path = folder.filePath(fileName);
        FileDialog::setTestAnswer([&](const QString &, const QString &) { return path; });

        const qint64 before = allocationCounts().liveBytes;
        restartPeakLiveBytes();
        filled->window->saveTable();
        const qint64 added = allocationCounts().peakLiveBytes - before;
        FileDialog::setTestAnswer(nullptr);

        QVERIFY2(QFileInfo(path).size() > rows * 8, "the workbook was not written");
        qInfo("the save added at most %.2f MiB", double(added) / MiB);
        QVERIFY2(added <= budget,
                 qPrintable(u"the save added %1 MiB, budget %2 MiB"_s.arg(double(added) / MiB, 0, 'f', 2)
                                .arg(budget / MiB)));
    }

    // A reply is read as a stream: no document, no decoded copy of the whole payload, and
    // the window reads every reply into the one it read before.
    void readingAReplyAllocatesLittle()
    {
        if (!allocationCountingActive())
            QSKIP(NotCounting);
        const std::vector<QByteArray> replies = sampleReplies(1000);
        SearchReply read;
        QVERIFY(readSearchReply(replies.front(), read)); // the converters each thread keeps
        const qint64 before = allocationCounts().allocations;
        for (const QByteArray &reply : replies)
            QVERIFY(readSearchReply(reply, read));
        const double perReply = double(allocationCounts().allocations - before) / double(replies.size());
        qInfo("%.1f allocations per reply read", perReply);
        QVERIFY2(
            perReply <= ReplyReadAllocations,
            qPrintable(
                u"%1 allocations per reply, budget %2"_s.arg(perReply, 0, 'f', 1).arg(ReplyReadAllocations)));
    }

    // The command line loads no library that a Qt Core program does not: neither the
    // widgets nor the file formats' (libxlsxwriter and the libcrypto it brings, minizip,
    // libcsv, FreeXL), which come with the file-format module, for a command that writes
    // or reads such a file only.
    void commandLineLoadsNoWidgets_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("writesAFile");
        const QStringList search{u"search"_s,
                                 u"--wait"_s,
                                 u"0"_s,
                                 u"--bind"_s,
                                 u"127.0.0.1:0"_s,
                                 u"--to"_s,
                                 u"127.0.0.1:%1"_s.arg(LoopbackSender().port())};
        QTest::newRow("--version") << QStringList{u"--version"_s} << false;
        QTest::newRow("search --wait 0") << search << false;
        QTest::newRow("search --wait 0 --format csv")
            << (search + QStringList{u"--format"_s, u"csv"_s}) << true;
    }

    void commandLineLoadsNoWidgets()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, writesAFile);
        const auto floor = librariesLoadedBy(QStringLiteral(QUENVO_STARTUP_CORE), {});
        const auto loaded = librariesLoadedBy(QStringLiteral(QUENVO_EXECUTABLE), arguments);
        QVERIFY2(floor && loaded, "a program did not run");
        QVERIFY2(floor->contains(u"libQt6Core.so.6"_s),
                 "the loader reported nothing: LD_DEBUG had no effect");
        const QSet<QString> beyond = *loaded - *floor;
        QVERIFY2(!beyond.contains(u"libQt6Gui.so.6"_s) && !beyond.contains(u"libQt6Widgets.so.6"_s),
                 "the command line loaded the widget libraries");
        if (writesAFile)
            QVERIFY2(beyond.contains(u"libquenvo-fileformats.so"_s), "no file-format module was loaded");
        else
            QVERIFY2(beyond.isEmpty(), qPrintable(u"beyond a Qt Core program, the command line loaded "_s +
                                                  QStringList(beyond.cbegin(), beyond.cend()).join(u", ")));
    }

    // The tooltip of a row that shares its address with thousands names a few and counts
    // the rest, without building every other name first.
    void conflictTooltipAllocatesLittle()
    {
        if (!allocationCountingActive())
            QSKIP(NotCounting);
        DeviceTableModel table;
        table.startSearch();
        for (const QByteArray &reply : sampleReplies(30000)) {
            SearchReply read = *parseSearchReply(reply);
            read.setIp("10.0.0.1");
            table.listDevice(read);
        }
        table.showListedRows();
        const qint64 before = allocationCounts().allocations;
        const QString tooltip = table.data(table.index(0, NumberColumn), Qt::ToolTipRole).toString();
        const qint64 allocations = allocationCounts().allocations - before;
        QVERIFY2(tooltip.contains(u"等29999台设备"_s), qPrintable(tooltip));
        qInfo("%lld allocations for the tooltip", allocations);
        QVERIFY2(allocations <= ConflictTooltipAllocations, qPrintable(QString::number(allocations)));
    }

    // Clicking a sorted column again reverses it in place.
    void repeatedHeaderClickAllocatesNothing()
    {
        if (!allocationCountingActive())
            QSKIP(NotCounting);
        DeviceTableModel table;
        table.startSearch();
        for (const QByteArray &reply : sampleReplies(10000))
            table.listDevice(*parseSearchReply(reply));
        table.showListedRows();
        table.sortByHeaderClick(IpColumn, false);
        const qint64 before = allocationCounts().allocations;
        table.sortByHeaderClick(IpColumn, false);
        const qint64 allocations = allocationCounts().allocations - before;
        QCOMPARE(table.sortList().value(0), (DeviceTableModel::SortKey{IpColumn, false}));
        QCOMPARE(allocations, 0);
    }

    // Once its memory has held a burst, the listener takes another like it without a heap
    // block per datagram. The main thread only sends and waits meanwhile, allocating nothing.
    void listenerAllocatesNothingPerDatagram()
    {
        if (!allocationCountingActive())
            QSKIP(NotCounting);
        UdpEndpoint endpoint(Ipv4Address::localHost(), 0, Ipv4Address::localHost(), 9);
        QCOMPARE(endpoint.open(), SocketOutcome());
        const LoopbackSender sender;
        const std::vector<QByteArray> replies = sampleReplies(ListenerBurst);
        // Sends the burst in portions the queue holds, and waits until the listener has read it.
        const auto burst = [&] {
            const qint64 before = endpoint.counters().accepted;
            for (int sent = 0; sent < ListenerBurst;) {
                for (const int end = std::min(ListenerBurst, sent + 100); sent < end; ++sent)
                    sender.send(replies[size_t(sent)], endpoint.localPort());
                for (int wait = 0; wait < 5000 && endpoint.counters().accepted - before < sent; ++wait)
                    QThread::msleep(1);
            }
            return endpoint.counters().accepted - before;
        };
        QCOMPARE(burst(), ListenerBurst);
        QTRY_COMPARE(endpoint.counters().queuedCost, 0); // delivered: the memory is free again
        const qint64 before = allocationCounts().allocations;
        const qint64 accepted = burst();
        const qint64 allocations = allocationCounts().allocations - before;
        qInfo("%lld allocations while the listener took %lld datagrams", allocations, accepted);
        QCOMPARE(accepted, ListenerBurst);
        QVERIFY2(allocations < ListenerBurst / 100, qPrintable(QString::number(allocations)));
    }
};

QTEST_MAIN(TestBenchGate)
#include "test_benchgate.moc"
