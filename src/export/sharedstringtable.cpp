#include "export/sharedstringtable.h"

#include "export/biffrecord.h"

#include <algorithm>
#include <cstring>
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

// The string as the table holds it: character count, option byte, characters, written
// in place once its size is known.
void encodeEntry(QByteArray &out, QAnyStringView text)
{
    text.visit([&out](auto view) {
        bool eightBits = true;
        if constexpr (std::is_same_v<decltype(view), QStringView>)
            eightBits = std::all_of(view.begin(), view.end(), [](QChar c) { return c.unicode() <= 0xFF; });
        out.resize(EntryHeaderSize + view.size() * (eightBits ? 1 : 2));
        char *bytes = out.data();
        qToLittleEndian(quint16(view.size()), bytes);
        bytes[2] = char(eightBits ? Compressed : Uncompressed);
        char *characters = bytes + EntryHeaderSize;
        if constexpr (std::is_same_v<decltype(view), QStringView>) {
            if (eightBits)
                std::transform(view.begin(), view.end(), characters,
                               [](QChar c) { return char(c.unicode()); });
            else
                qToLittleEndian<quint16>(view.utf16(), view.size(), characters);
        } else { // Latin-1 characters are their own low bytes
            std::memcpy(characters, view.data(), std::size_t(view.size()));
        }
    });
}

// A slot: the top 8 bits of an entry's hash, its index + 1 in the next 24 bits, its start
// in the low 32; 0 is free. Only 8 bits of the hash are kept, which sorts out nearly every
// other entry before its text is compared.
constexpr int IndexShift = 32;
constexpr quint32 IndexLimit = 1u << 24;
constexpr int TagShift = 56;

quint64 slotValue(quint32 hash, quint32 index, quint32 start)
{
    return quint64(hash >> 24) << TagShift | quint64(index + 1) << IndexShift | start;
}

quint32 slotTag(quint64 slot)
{
    return quint32(slot >> TagShift);
}

quint32 slotIndex(quint64 slot)
{
    return quint32((slot >> IndexShift) & (IndexLimit - 1)) - 1;
}

quint32 slotStart(quint64 slot)
{
    return quint32(slot);
}

quint32 hashOf(QByteArrayView bytes)
{
    // Seeded per run: cells come from the network, and a fixed hash could be flooded.
    return quint32(qHash(bytes, QHashSeed::globalSeed()));
}

// Lays out records that continue one another, each holding at most MaxBiffRecordData
// bytes, and hands each one on when it is complete.
class RecordWriter final
{
public:
    explicit RecordWriter(const std::function<void(QByteArrayView)> &write) : m_write(write)
    {
        m_record.reserve(4 + MaxBiffRecordData);
    }

    void start(quint16 type)
    {
        m_record.resize(0);
        appendU16(m_record, type);
        appendU16(m_record, 0); // patched by finish()
    }

    void finish()
    {
        qToLittleEndian(quint16(m_record.size() - 4), m_record.data() + 2);
        m_write(m_record);
        m_handedOver += m_record.size();
        m_record.resize(0);
    }

    void continueRecord()
    {
        finish();
        start(ContinueRecord);
    }

    void append(QByteArrayView bytes) { m_record.append(bytes); }
    qsizetype room() const { return MaxBiffRecordData - (m_record.size() - 4); }
    // Position in the current record, counting its 4-byte header.
    quint16 positionInRecord() const { return quint16(m_record.size()); }
    // Bytes laid out so far.
    qint64 size() const { return m_handedOver + m_record.size(); }

private:
    const std::function<void(QByteArrayView)> &m_write;
    QByteArray m_record;
    qint64 m_handedOver = 0;
};

} // namespace

QByteArrayView SharedStringTable::entry(quint32 start) const
{
    const char *bytes = m_blocks[start >> BlockShift].get() + (start & BlockMask);
    const qsizetype characterSize = bytes[EntryHeaderSize - 1] == Compressed ? 1 : 2;
    return {bytes, EntryHeaderSize + qFromLittleEndian<quint16>(bytes) * characterSize};
}

std::size_t SharedStringTable::slotOf(QByteArrayView bytes, quint32 hash) const
{
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const quint64 held = m_slots[slot];
        if (held == 0)
            return slot;
        if (slotTag(held) == hash >> 24 && entry(slotStart(held)) == bytes)
            return slot;
    }
}

// Keeps at least a quarter of the slots free, so that a search ends after a few steps.
void SharedStringTable::growSlots()
{
    std::vector<quint64> old(std::max<std::size_t>(1024, m_slots.size() * 2));
    old.swap(m_slots);
    const std::size_t mask = m_slots.size() - 1;
    for (const quint64 held : old) {
        if (held == 0)
            continue;
        // The slot keeps only the hash's top bits: it is worked out again from the text.
        std::size_t slot = hashOf(entry(slotStart(held))) & mask;
        while (m_slots[slot] != 0)
            slot = (slot + 1) & mask;
        m_slots[slot] = held;
    }
}

std::optional<quint32> SharedStringTable::add(QAnyStringView text)
{
    ++m_cellCount;
    if ((std::size_t(m_uniqueCount) + 1) * 4 > m_slots.size() * 3)
        growSlots();
    encodeEntry(m_candidate, text);
    const quint32 hash = hashOf(m_candidate);
    const std::size_t slot = slotOf(m_candidate, hash);
    if (m_slots[slot] != 0)
        return slotIndex(m_slots[slot]);

    if (m_uniqueCount + 1 >= IndexLimit)
        return std::nullopt;
    const quint32 stored = quint32(m_candidate.size());
    if (m_blocks.empty() || m_blockUsed.back() + stored > BlockSize) {
        // Blocks are numbered in the high bits of a 32-bit start.
        if (m_blocks.size() == std::size_t(1) << (32 - BlockShift))
            return std::nullopt;
        // Left uninitialized: the system gives memory only to the pages written.
        m_blocks.emplace_back(new char[BlockSize]);
        m_blockUsed.push_back(0);
    }
    quint32 &used = m_blockUsed.back();
    const quint32 start = quint32(m_blocks.size() - 1) << BlockShift | used;
    const quint32 index = m_uniqueCount++;
    std::memcpy(m_blocks.back().get() + used, m_candidate.constData(), std::size_t(m_candidate.size()));
    used += stored;
    m_size += m_candidate.size();
    m_slots[slot] = slotValue(hash, index, start);
    return index;
}

qint64 SharedStringTable::writeRecords(quint32 streamOffset,
                                       const std::function<void(QByteArrayView)> &write) const
{
    const quint32 uniqueCount = m_uniqueCount;
    const quint32 stringsPerBucket =
        std::max(MinStringsPerBucket, (uniqueCount + MaxBuckets - 1) / MaxBuckets);

    QByteArray bucketPositions;
    RecordWriter records(write);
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
        const char options = bytes[EntryHeaderSize - 1];
        const qsizetype characterSize = options == Compressed ? 1 : 2;
        // A string's count and option byte never part from its first character.
        if (records.room() < EntryHeaderSize + characterSize)
            records.continueRecord();
        if (index % stringsPerBucket == 0) {
            appendU32(bucketPositions, streamOffset + quint32(records.size()));
            appendU16(bucketPositions, records.positionInRecord());
            appendU16(bucketPositions, 0);
        }
        records.append(bytes.first(EntryHeaderSize));
        // Characters never straddle two records; the rest of a split string is preceded by
        // its option byte again.
        QByteArrayView characters = bytes.sliced(EntryHeaderSize);
        for (;;) {
            const qsizetype fitting =
                std::min(characters.size(), records.room() / characterSize * characterSize);
            records.append(characters.first(fitting));
            characters = characters.sliced(fitting);
            if (characters.isEmpty())
                break;
            records.continueRecord();
            records.append(QByteArrayView(&options, 1));
        }
    }
    records.finish();

    QByteArray extSst;
    appendU16(extSst, quint16(stringsPerBucket));
    extSst.append(bucketPositions);
    records.start(ExtSstRecord);
    records.append(extSst);
    records.finish();
    return records.size();
}

} // namespace quenvo
