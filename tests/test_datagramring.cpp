// The memory received datagrams wait in: what goes in comes out whole, in order, with
// where it came from, and the memory is reused rather than grown.
#include "devicelink/datagramring.h"

#include <QTest>

using namespace quenvo;

namespace {

// A datagram of `size` bytes that tells its number in every byte and its header.
struct Sample
{
    QByteArray bytes;
    ReceivedDatagram datagram;

    Sample(int number, qsizetype size) : bytes(size, char('a' + number % 26))
    {
        datagram = {bytes, Ipv4Address{quint32(0x7f000000 + number)}, quint16(1000 + number),
                    qint64(number) * 1'000'000'007, number % 5};
    }
};

// Everything waiting, oldest first, as copies; each block recycled after it was read.
QList<Sample> takeAll(DatagramRing &ring)
{
    QList<Sample> taken;
    std::vector<ReceivedDatagram> read;
    while (DatagramRing::Block *block = ring.takeOldest()) {
        read.clear();
        block->read(read);
        if (qsizetype(read.size()) != block->count())
            return {};
        for (const ReceivedDatagram &datagram : read) {
            Sample copy(0, 0);
            copy.bytes = datagram.data.toByteArray();
            copy.datagram = datagram;
            taken.append(copy);
        }
        ring.recycle(block);
    }
    return taken;
}

bool sameDatagram(const Sample &taken, const Sample &sent)
{
    return taken.bytes == sent.bytes && taken.datagram.sender == sent.datagram.sender &&
           taken.datagram.senderPort == sent.datagram.senderPort &&
           taken.datagram.arrivalNs == sent.datagram.arrivalNs &&
           taken.datagram.interfaceIndex == sent.datagram.interfaceIndex;
}

} // namespace

class TestDatagramRing final : public QObject
{
    Q_OBJECT

private slots:
    void datagramsComeOutAsTheyWentIn_data()
    {
        QTest::addColumn<QList<int>>("sizes");
        QTest::newRow("one reply") << QList<int>{250};
        QTest::newRow("smallest and largest") << QList<int>{12, DatagramSocket::MaxDatagramSize, 12};
        // Enough to fill several blocks, with sizes that leave odd remainders.
        QList<int> many;
        for (int i = 0; i < 2000; ++i)
            many << 12 + (i * 37) % 700;
        QTest::newRow("many across blocks") << many;
        QList<int> large(30, DatagramSocket::MaxDatagramSize);
        QTest::newRow("largest, seven to a block") << large;
    }

    void datagramsComeOutAsTheyWentIn()
    {
        QFETCH(QList<int>, sizes);
        DatagramRing ring;
        QList<Sample> sent;
        for (qsizetype i = 0; i < sizes.size(); ++i) {
            sent.append(Sample(int(i), sizes[i]));
            ring.append(sent.last().datagram);
        }
        const QList<Sample> taken = takeAll(ring);
        QCOMPARE(taken.size(), sent.size());
        for (qsizetype i = 0; i < sent.size(); ++i)
            QVERIFY2(sameDatagram(taken[i], sent[i]), qPrintable(QString::number(i)));
        QVERIFY(ring.isEmpty());
    }

    // A block taken while it was being filled is the receiver's: what comes next goes into
    // another, and nothing is seen twice.
    void takingTheNewestBlockStartsAnother()
    {
        DatagramRing ring;
        const Sample first(1, 100);
        const Sample second(2, 100);
        ring.append(first.datagram);
        DatagramRing::Block *taken = ring.takeOldest();
        QVERIFY(taken);
        QVERIFY(ring.isEmpty());
        ring.append(second.datagram);
        std::vector<ReceivedDatagram> read;
        taken->read(read);
        QCOMPARE(read.size(), 1u);
        QCOMPARE(read.front().data, QByteArrayView(first.bytes));
        ring.recycle(taken);
        const QList<Sample> rest = takeAll(ring);
        QCOMPARE(rest.size(), 1);
        QVERIFY(sameDatagram(rest.front(), second));
    }

    // Blocks made ready beforehand take datagrams before any block is added.
    void preparedBlocksAreUsedFirst()
    {
        DatagramRing ring;
        ring.prepare(3);
        QCOMPARE(ring.blockCount(), 3);
        for (int i = 0; i < 600; ++i) // about 170 KB: less than three blocks
            ring.append(Sample(i, 250).datagram);
        ring.prepare(2);
        QCOMPARE(ring.blockCount(), 3);
        QCOMPARE(takeAll(ring).size(), 600);
    }

    // Bursts no larger than the first take no more memory; clearing keeps it too.
    void memoryIsReused()
    {
        DatagramRing ring;
        QList<Sample> burst;
        for (int i = 0; i < 1000; ++i)
            burst.append(Sample(i, 250));
        for (const Sample &sample : burst)
            ring.append(sample.datagram);
        const qsizetype blocks = ring.blockCount();
        QVERIFY(blocks > 1);
        QCOMPARE(takeAll(ring).size(), burst.size());
        for (int round = 0; round < 3; ++round) {
            for (const Sample &sample : burst)
                ring.append(sample.datagram);
            if (round == 1) {
                QCOMPARE(ring.clear(), burst.size());
                continue;
            }
            QCOMPARE(takeAll(ring).size(), burst.size());
        }
        QCOMPARE(ring.blockCount(), blocks);
    }
};

QTEST_GUILESS_MAIN(TestDatagramRing)
#include "test_datagramring.moc"
