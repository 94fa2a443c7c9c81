/*
 * Stores each received datagram as a header followed by its bytes, packed in arrival order into
 * fixed-size blocks. append fills the current block and queues it as waiting once the next record
 * would not fit. takeOldest hands out waiting blocks oldest first, then the one being filled, and
 * recycle returns a taken block to the free list. Block::read walks the records by the sizes their
 * headers record, so store and read must round through the same recordSize.
 */
#include "devicelink/datagramring.h"

#include <cstring>

namespace quenvo {

namespace {

// What a block holds before each datagram's bytes.
struct RecordHeader
{
    qint64 arrivalNs;
    quint32 sender;
    qint32 interfaceIndex;
    // The datagram's length, which read uses to find where the next record starts.
    quint32 size;
    quint16 senderPort;
};

constexpr qsizetype RecordAlignment = alignof(RecordHeader);

constexpr qsizetype recordSize(qsizetype datagramSize)
{
    const qsizetype unaligned = qsizetype(sizeof(RecordHeader)) + datagramSize;
    // Rounds up to the alignment so the next header starts aligned; for example, with a 24-byte
    // header at alignment 8, a 5-byte datagram takes 29 bytes, rounded to 32.
    return (unaligned + RecordAlignment - 1) / RecordAlignment * RecordAlignment;
}

static_assert(recordSize(0) + RecordAlignment - 1 <= DatagramRing::RecordOverhead);
// A datagram of the largest size always fits in an empty block, so append never needs more than
// one fresh block.
static_assert(recordSize(DatagramSocket::MaxDatagramSize) <= DatagramRing::BlockBytes);

} // namespace

bool DatagramRing::Block::fits(qsizetype size) const
{
    return m_used + recordSize(size) <= BlockBytes;
}

void DatagramRing::Block::store(const ReceivedDatagram &datagram)
{
    const RecordHeader header{datagram.arrivalNs, datagram.sender.value, datagram.interfaceIndex,
                              quint32(datagram.data.size()), datagram.senderPort};
    char *record = m_bytes.get() + m_used;
    std::memcpy(record, &header, sizeof header);
    std::memcpy(record + sizeof header, datagram.data.data(), size_t(datagram.data.size()));
    m_used += recordSize(datagram.data.size());
    ++m_count;
    m_datagramBytes += datagram.data.size();
}

void DatagramRing::Block::read(std::vector<ReceivedDatagram> &out) const
{
    for (qsizetype at = 0; at < m_used;) {
        RecordHeader header;
        // Copied out rather than read in place through a cast pointer.
        std::memcpy(&header, m_bytes.get() + at, sizeof header);
        // Views into the block's own memory; they stay valid until empty() lets store overwrite
        // them.
        out.push_back({QByteArrayView(m_bytes.get() + at + sizeof header, qsizetype(header.size)),
                       Ipv4Address{header.sender}, header.senderPort, header.arrivalNs,
                       header.interfaceIndex});
        at += recordSize(header.size);
    }
}

void DatagramRing::Block::empty()
{
    m_used = 0;
    m_count = 0;
    m_datagramBytes = 0;
}

DatagramRing::DatagramRing() = default;
DatagramRing::~DatagramRing() = default;

DatagramRing::Block *DatagramRing::freeBlock()
{
    if (m_free.empty())
        return m_blocks.emplace_back(std::make_unique<Block>()).get();
    Block *block = m_free.back();
    m_free.pop_back();
    return block;
}

void DatagramRing::prepare(qsizetype blocks)
{
    m_free.reserve(std::size_t(blocks));
    while (blockCount() < blocks) {
        Block *block = m_blocks.emplace_back(std::make_unique<Block>()).get();
        // Writing every byte once makes the system map the pages now rather than on first receive.
        std::memset(block->m_bytes.get(), 0, BlockBytes);
        m_free.push_back(block);
    }
}

void DatagramRing::append(const ReceivedDatagram &datagram)
{
    if (m_filling && !m_filling->fits(datagram.data.size())) {
        m_waiting.push_back(m_filling);
        m_filling = nullptr;
    }
    if (!m_filling)
        m_filling = freeBlock();
    m_filling->store(datagram);
}

DatagramRing::Block *DatagramRing::takeOldest()
{
    if (!m_waiting.empty()) {
        Block *oldest = m_waiting.front();
        m_waiting.pop_front();
        return oldest;
    }
    // When nothing waits, the block being filled is handed out (or null), and the next append
    // starts another.
    return std::exchange(m_filling, nullptr);
}

void DatagramRing::recycle(Block *block)
{
    block->empty();
    // Reserved for every block there is, so returning one never allocates.
    m_free.reserve(m_blocks.size());
    m_free.push_back(block);
}

qsizetype DatagramRing::clear()
{
    qsizetype dropped = 0;
    while (Block *block = takeOldest()) {
        dropped += block->count();
        recycle(block);
    }
    return dropped;
}

bool DatagramRing::isEmpty() const
{
    return m_waiting.empty() && !m_filling;
}

} // namespace quenvo
