#include "export/sharedstringtable.h"

#include "export/biffrecord.h"

#include <algorithm>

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

bool fitsEightBits(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() <= 0xFF; });
}

// The string as the table holds it: character count, option byte, characters.
void encodeEntry(QByteArray &out, QStringView text)
{
    out.clear();
    const bool eightBits = fitsEightBits(text);
    appendU16(out, quint16(text.size()));
    appendU8(out, eightBits ? Compressed : Uncompressed);
    if (eightBits) {
        for (QChar c : text)
            out.append(char(c.unicode()));
        return;
    }
    out.resize(EntryHeaderSize + text.size() * 2);
    qToLittleEndian<quint16>(text.utf16(), text.size(), out.data() + EntryHeaderSize);
}

// Lays out records that continue one another, each holding at most MaxBiffRecordData bytes.
class RecordWriter final
{
public:
    explicit RecordWriter(QByteArray &out) : m_out(out) {}

    void start(quint16 type)
    {
        m_recordStart = m_out.size();
        appendU16(m_out, type);
        appendU16(m_out, 0); // patched by finish()
    }

    void finish()
    {
        qToLittleEndian(quint16(m_out.size() - m_recordStart - 4), m_out.data() + m_recordStart + 2);
    }

    void continueRecord()
    {
        finish();
        start(ContinueRecord);
    }

    qsizetype room() const { return MaxBiffRecordData - (m_out.size() - m_recordStart - 4); }
    // Position in the current record, counting its 4-byte header.
    quint16 positionInRecord() const { return quint16(m_out.size() - m_recordStart); }
    qsizetype size() const { return m_out.size(); }

private:
    QByteArray &m_out;
    qsizetype m_recordStart = 0;
};

} // namespace

SharedStringTable::SharedStringTable() : m_indexes(0, EntryHash{this}, EntryEqual{this}) {}

QByteArrayView SharedStringTable::entry(quint32 index) const
{
    const qsizetype start = index == 0 ? 0 : m_entryEnds[index - 1];
    return QByteArrayView(m_entries).sliced(start, m_entryEnds[index] - start);
}

quint32 SharedStringTable::add(QStringView text)
{
    ++m_cellCount;
    encodeEntry(m_candidate, text);
    if (const auto known = m_indexes.find(QByteArrayView(m_candidate)); known != m_indexes.end())
        return *known;
    const quint32 index = quint32(m_entryEnds.size());
    m_entries.append(m_candidate);
    m_entryEnds.push_back(m_entries.size());
    m_indexes.insert(index);
    return index;
}

QByteArray SharedStringTable::records(quint32 streamOffset) const
{
    const quint32 uniqueCount = quint32(m_entryEnds.size());
    const quint32 stringsPerBucket =
        std::max(MinStringsPerBucket, (uniqueCount + MaxBuckets - 1) / MaxBuckets);

    QByteArray out;
    out.reserve(m_entries.size() + m_entries.size() / MaxBiffRecordData * 5 + 64);
    QByteArray bucketPositions;
    RecordWriter records(out);
    records.start(SstRecord);
    appendU32(out, m_cellCount);
    appendU32(out, uniqueCount);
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
        out.append(bytes.first(EntryHeaderSize));
        // Characters never straddle two records; the rest of a split string is preceded by
        // its option byte again.
        QByteArrayView characters = bytes.sliced(EntryHeaderSize);
        for (;;) {
            const qsizetype fitting =
                std::min(characters.size(), records.room() / characterSize * characterSize);
            out.append(characters.first(fitting));
            characters = characters.sliced(fitting);
            if (characters.isEmpty())
                break;
            records.continueRecord();
            out.append(options);
        }
    }
    records.finish();

    QByteArray extSst;
    appendU16(extSst, quint16(stringsPerBucket));
    extSst.append(bucketPositions);
    appendBiffRecord(out, ExtSstRecord, extSst);
    return out;
}

} // namespace quenvo
