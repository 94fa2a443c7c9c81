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

// The string as the table holds it: character count, option byte, characters.
void encodeEntry(QByteArray &out, QAnyStringView text)
{
    out.resize(0); // keeps the buffer, where clear() would free it
    text.visit([&out](auto view) {
        appendU16(out, quint16(view.size()));
        if constexpr (std::is_same_v<decltype(view), QStringView>) {
            const bool eightBits =
                std::all_of(view.begin(), view.end(), [](QChar c) { return c.unicode() <= 0xFF; });
            appendU8(out, eightBits ? Compressed : Uncompressed);
            if (eightBits) {
                for (QChar c : view)
                    out.append(char(c.unicode()));
                return;
            }
            out.resize(EntryHeaderSize + view.size() * 2);
            qToLittleEndian<quint16>(view.utf16(), view.size(), out.data() + EntryHeaderSize);
        } else { // Latin-1 characters are their own low bytes
            appendU8(out, Compressed);
            out.append(view.data(), view.size());
        }
    });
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

SharedStringTable::SharedStringTable(qsizetype cellCount)
{
    m_entryStarts.reserve(std::size_t(cellCount));
}

QByteArrayView SharedStringTable::entry(quint32 index) const
{
    const quint32 start = m_entryStarts[index];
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
        if (quint32(held >> 32) == hash && entry(quint32(held) - 1) == bytes)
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
        std::size_t slot = (held >> 32) & mask;
        while (m_slots[slot] != 0)
            slot = (slot + 1) & mask;
        m_slots[slot] = held;
    }
}

std::optional<quint32> SharedStringTable::add(QAnyStringView text)
{
    ++m_cellCount;
    if ((m_entryStarts.size() + 1) * 4 > m_slots.size() * 3)
        growSlots();
    encodeEntry(m_candidate, text);
    // Seeded per run: cells come from the network, and a fixed hash could be flooded.
    const quint32 hash = quint32(qHash(QByteArrayView(m_candidate), QHashSeed::globalSeed()));
    const std::size_t slot = slotOf(m_candidate, hash);
    if (m_slots[slot] != 0)
        return quint32(m_slots[slot]) - 1;

    if (m_blockUsed + m_candidate.size() > BlockSize) {
        // Blocks are numbered in the high bits of a 32-bit start.
        if (m_blocks.size() == std::size_t(1) << (32 - BlockShift))
            return std::nullopt;
        // Left uninitialized: the system gives memory only to the pages written.
        m_blocks.emplace_back(new char[BlockSize]);
        m_blockUsed = 0;
    }
    const quint32 start = quint32(m_blocks.size() - 1) << BlockShift | m_blockUsed;
    std::memcpy(m_blocks.back().get() + m_blockUsed, m_candidate.constData(),
                std::size_t(m_candidate.size()));
    m_blockUsed += quint32(m_candidate.size());
    m_size += m_candidate.size();

    const quint32 index = quint32(m_entryStarts.size());
    m_entryStarts.push_back(start);
    m_slots[slot] = quint64(hash) << 32 | (index + 1);
    return index;
}

qint64 SharedStringTable::writeRecords(quint32 streamOffset,
                                       const std::function<void(QByteArrayView)> &write) const
{
    const quint32 uniqueCount = quint32(m_entryStarts.size());
    const quint32 stringsPerBucket =
        std::max(MinStringsPerBucket, (uniqueCount + MaxBuckets - 1) / MaxBuckets);

    QByteArray bucketPositions;
    RecordWriter records(write);
    records.start(SstRecord);
    QByteArray counts;
    appendU32(counts, m_cellCount);
    appendU32(counts, uniqueCount);
    records.append(counts);
    for (quint32 index = 0; index < uniqueCount; ++index) {
        const QByteArrayView bytes = entry(index);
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
