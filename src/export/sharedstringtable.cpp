#include "export/sharedstringtable.h"

#include "export/biffrecord.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <limits>
#include <type_traits>

namespace quenvo {

namespace {

constexpr quint16 SstRecord = 0x00FC;
constexpr quint16 ContinueRecord = 0x003C;
constexpr quint16 ExtSstRecord = 0x00FF;

// The option byte of a string: bit 0 set for 16-bit characters, clear for 8-bit ones
// (the low byte of a character up to U+00FF).
constexpr quint8 Compressed = 0x00;
constexpr quint8 Uncompressed = 0x01;
// Character count and option byte.
constexpr qsizetype EntryHeaderSize = 3;

// EXTSST lists the position of every n-th string; Excel keeps it to at most 128 entries.
constexpr quint32 MinStringsPerBucket = 8;
constexpr quint32 MaxBuckets = 128;

// An .xls file holds fewer distinct texts than this.
constexpr int IndexBits = 24;
constexpr quint32 IndexLimit = 1u << IndexBits;
constexpr quint32 IndexMask = IndexLimit - 1;
// A full sheet of the device table holds about 600,000 texts.
constexpr qint64 MaxReservedTexts = 1 << 20;

// Slots for `count` texts with at least a quarter of them free, so that a search ends
// after a few steps.
std::size_t slotsFor(std::size_t count)
{
    return std::max<std::size_t>(1024, std::bit_ceil(count + count / 3 + 1));
}

// A slot holds a text's index + 1 below a few bits of its hash that its position does
// not tell, so that a search passes over another text's slot without reading that text.
quint32 slotValue(quint32 index, std::size_t hash)
{
    return quint32(hash >> (std::numeric_limits<std::size_t>::digits - (32 - IndexBits))) << IndexBits |
           (index + 1);
}

// Lays out records that continue one another, each holding at most MaxBiffRecordData
// bytes, and hands each one on when it is complete. Without a writer it only counts, so
// that the size is known without copying a byte; it then keeps its place in `end`.
class RecordWriter final
{
public:
    using RecordEnd = SharedStringTable::RecordEnd;

    explicit RecordWriter(const std::function<void(QByteArrayView)> *write) : m_write(write), m_end(m_ownEnd)
    {}
    explicit RecordWriter(RecordEnd &end) : m_write(nullptr), m_end(end) {}

    void start(quint16 type)
    {
        if (m_write)
            qToLittleEndian(type, m_record.data());
        m_end.used = 4; // the length is patched by finish()
    }

    void finish()
    {
        if (m_write) {
            qToLittleEndian(quint16(m_end.used - 4), m_record.data() + 2);
            (*m_write)(QByteArrayView(m_record.data(), m_end.used));
        }
        m_end.finished += m_end.used;
        m_end.used = 0;
    }

    void continueRecord()
    {
        finish();
        start(ContinueRecord);
    }

    void append(QByteArrayView bytes)
    {
        Q_ASSERT(bytes.size() <= room());
        if (m_write)
            std::memcpy(m_record.data() + m_end.used, bytes.data(), std::size_t(bytes.size()));
        m_end.used += bytes.size();
    }
    qsizetype room() const { return MaxBiffRecordData - (m_end.used - 4); }
    // Position in the current record, counting its 4-byte header.
    quint16 positionInRecord() const { return quint16(m_end.used); }
    // Bytes laid out so far.
    qint64 size() const { return m_end.finished + m_end.used; }

private:
    const std::function<void(QByteArrayView)> *m_write;
    RecordEnd m_ownEnd;
    RecordEnd &m_end;
    std::array<char, 4 + MaxBiffRecordData> m_record;
};

// The SST record as it starts: its header, then the count of cells and of strings.
constexpr qsizetype SstStartSize = 4 + 8;

// Lays a string's entry out: its count and option byte never part from its first
// character, and characters never straddle two records; the rest of a split string is
// preceded by its option byte again. `atStart` runs where the string starts.
template <typename AtStart> void layOutEntry(RecordWriter &records, QByteArrayView entry, AtStart atStart)
{
    const char options = entry[EntryHeaderSize - 1];
    const qsizetype characterSize = options == Compressed ? 1 : 2;
    if (records.room() < EntryHeaderSize + characterSize)
        records.continueRecord();
    atStart();
    records.append(entry.first(EntryHeaderSize));
    QByteArrayView characters = entry.sliced(EntryHeaderSize);
    for (;;) {
        const qsizetype fitting = std::min(characters.size(), records.room() / characterSize * characterSize);
        records.append(characters.first(fitting));
        characters = characters.sliced(fitting);
        if (characters.isEmpty())
            break;
        records.continueRecord();
        records.append(QByteArrayView(&options, 1));
    }
}

quint32 stringsPerBucket(quint32 uniqueCount)
{
    return std::max(MinStringsPerBucket, (uniqueCount + MaxBuckets - 1) / MaxBuckets);
}

} // namespace

SharedStringTable::SharedStringTable() : m_slots(slotsFor(0)), m_recordEnd{0, SstStartSize} {}

std::size_t SharedStringTable::hashOf(QByteArrayView entry)
{
    // Seeded per run: cells come from the network, and a fixed hash could be flooded.
    return qHash(entry, QHashSeed::globalSeed());
}

qsizetype SharedStringTable::writeEntry(QAnyStringView text, char *out)
{
    Q_ASSERT(text.size() <= MaxCellTextLength);
    return text.visit([out](auto view) -> qsizetype {
        // UTF-8 takes at least as many bytes as UTF-16 takes units, so the room suffices.
        if constexpr (std::is_same_v<decltype(view), QUtf8StringView>)
            return writeEntry(view.toString(), out);
        bool eightBits = true;
        if constexpr (std::is_same_v<decltype(view), QStringView>)
            eightBits = std::all_of(view.begin(), view.end(), [](QChar c) { return c.unicode() <= 0xFF; });
        qToLittleEndian(quint16(view.size()), out);
        out[2] = char(eightBits ? Compressed : Uncompressed);
        char *characters = out + EntryHeaderSize;
        if constexpr (std::is_same_v<decltype(view), QStringView>) {
            if (eightBits)
                std::transform(view.begin(), view.end(), characters,
                               [](QChar c) { return char(c.unicode()); });
            else
                qToLittleEndian<quint16>(view.utf16(), view.size(), characters);
        } else if constexpr (std::is_same_v<decltype(view), QLatin1StringView>) {
            // Latin-1 characters are their own low bytes.
            std::memcpy(characters, view.data(), std::size_t(view.size()));
        }
        return EntryHeaderSize + view.size() * (eightBits ? 1 : 2);
    });
}

quint32 SharedStringTable::startOf(quint32 index) const
{
    return m_starts[index >> StartChunkShift][index & StartChunkMask];
}

QByteArrayView SharedStringTable::entry(quint32 start) const
{
    const char *bytes = m_blocks[start >> BlockShift].get() + (start & BlockMask);
    const qsizetype characterSize = bytes[EntryHeaderSize - 1] == Compressed ? 1 : 2;
    return {bytes, EntryHeaderSize + qFromLittleEndian<quint16>(bytes) * characterSize};
}

std::size_t SharedStringTable::slotOf(QByteArrayView bytes, std::size_t hash) const
{
    const std::size_t mask = m_slots.size() - 1;
    const quint32 tag = slotValue(0, hash) & ~IndexMask;
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const quint32 held = m_slots[slot];
        if (held == 0 || ((held & ~IndexMask) == tag && entry(startOf((held & IndexMask) - 1)) == bytes))
            return slot;
    }
}

void SharedStringTable::resizeSlots(std::size_t count)
{
    std::vector<quint32> old(count);
    old.swap(m_slots);
    const std::size_t mask = m_slots.size() - 1;
    for (const quint32 held : old) {
        if (held == 0)
            continue;
        std::size_t slot = hashOf(entry(startOf((held & IndexMask) - 1))) & mask;
        while (m_slots[slot] != 0)
            slot = (slot + 1) & mask;
        m_slots[slot] = held;
    }
}

void SharedStringTable::reserve(qint64 cells)
{
    // A sheet of mostly blank cells would otherwise take slots it never uses.
    const std::size_t texts = std::size_t(std::clamp<qint64>(cells, 0, MaxReservedTexts));
    if (slotsFor(texts) > m_slots.size())
        resizeSlots(slotsFor(texts));
}

bool SharedStringTable::add(QByteArrayView entry, std::size_t hash, quint32 *index)
{
    if (m_pendingCount == LookAhead) {
        if (!lookUp(m_pending[m_firstPending]))
            return false;
        m_firstPending = (m_firstPending + 1) % LookAhead;
        --m_pendingCount;
    }
    ++m_cellCount;
    Pending &added = m_pending[(m_firstPending + m_pendingCount++) % LookAhead];
    added.entry = entry;
    added.hash = hash;
    added.index = index;
    // Its slot is fetched while the texts before it are looked up.
    __builtin_prefetch(&m_slots[added.hash & (m_slots.size() - 1)]);
    return true;
}

bool SharedStringTable::finish()
{
    for (; m_pendingCount > 0; --m_pendingCount) {
        if (!lookUp(m_pending[m_firstPending]))
            return false;
        m_firstPending = (m_firstPending + 1) % LookAhead;
    }
    return true;
}

bool SharedStringTable::lookUp(const Pending &text)
{
    if (m_full)
        return false;
    if (slotsFor(m_uniqueCount + 1) > m_slots.size())
        resizeSlots(std::max(slotsFor(m_uniqueCount + 1), m_slots.size() * 2));
    const std::size_t slot = slotOf(text.entry, text.hash);
    if (m_slots[slot] != 0) {
        *text.index = (m_slots[slot] & IndexMask) - 1;
        return true;
    }

    const quint32 stored = quint32(text.entry.size());
    const bool needsBlock = m_blocks.empty() || m_blockUsed.back() + stored > BlockSize;
    // Blocks are numbered in the high bits of a 32-bit start.
    if (m_uniqueCount + 1 >= IndexLimit ||
        (needsBlock && m_blocks.size() == std::size_t(1) << (32 - BlockShift))) {
        m_full = true;
        return false;
    }
    // Both left uninitialized: the system gives memory only to the pages written.
    if (needsBlock) {
        m_blocks.emplace_back(new char[BlockSize]);
        m_blockUsed.push_back(0);
    }
    const quint32 index = m_uniqueCount++;
    if ((index & StartChunkMask) == 0)
        m_starts.emplace_back(new quint32[StartChunkMask + 1]);
    quint32 &used = m_blockUsed.back();
    m_starts.back()[index & StartChunkMask] = quint32(m_blocks.size() - 1) << BlockShift | used;
    std::memcpy(m_blocks.back().get() + used, text.entry.constData(), stored);
    used += stored;
    m_size += stored;
    m_slots[slot] = slotValue(index, text.hash);
    *text.index = index;
    RecordWriter counter(m_recordEnd);
    layOutEntry(counter, text.entry, [] {});
    return true;
}

qint64 SharedStringTable::recordsSize() const
{
    // The EXTSST record: a header, the strings per bucket, eight bytes a bucket.
    const quint32 buckets =
        (m_uniqueCount + stringsPerBucket(m_uniqueCount) - 1) / stringsPerBucket(m_uniqueCount);
    return m_recordEnd.finished + m_recordEnd.used + 4 + 2 + 8 * qint64(buckets);
}

qint64 SharedStringTable::writeRecords(quint32 streamOffset,
                                       const std::function<void(QByteArrayView)> &write) const
{
    const quint32 uniqueCount = m_uniqueCount;
    const quint32 perBucket = stringsPerBucket(uniqueCount);

    QByteArray bucketPositions;
    RecordWriter records(&write);
    records.start(SstRecord);
    QByteArray counts;
    appendU32(counts, m_cellCount);
    appendU32(counts, uniqueCount);
    records.append(counts);
    // The entries lie in the blocks in index order.
    quint32 block = 0;
    quint32 offset = 0;
    for (quint32 index = 0; index < uniqueCount; ++index) {
        if (offset == m_blockUsed[block]) {
            ++block;
            offset = 0;
        }
        const QByteArrayView bytes = entry(block << BlockShift | offset);
        offset += quint32(bytes.size());
        layOutEntry(records, bytes, [&] {
            if (index % perBucket == 0) {
                appendU32(bucketPositions, streamOffset + quint32(records.size()));
                appendU16(bucketPositions, records.positionInRecord());
                appendU16(bucketPositions, 0);
            }
        });
    }
    records.finish();

    QByteArray extSst;
    appendU16(extSst, quint16(perBucket));
    extSst.append(bucketPositions);
    records.start(ExtSstRecord);
    records.append(extSst);
    records.finish();
    Q_ASSERT(records.size() == recordsSize());
    return records.size();
}

} // namespace quenvo
