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

// EXTSST lists the position of every n-th string; Excel keeps it to at most 128 entries.
constexpr quint32 MinStringsPerBucket = 8;
constexpr quint32 MaxBuckets = 128;

bool fitsEightBits(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() <= 0xFF; });
}

// Lays out records that continue one another, each holding at most MaxBiffRecordData bytes.
class RecordWriter final
{
public:
    explicit RecordWriter(QByteArray &out) : m_out(out) {}

    void start(quint16 type)
    {
        m_recordStart = m_out.size();
        AppendU16(m_out, type);
        AppendU16(m_out, 0); // patched by finish()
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

void appendCharacters(QByteArray &out, QStringView characters, bool eightBits)
{
    if (eightBits) {
        for (QChar c : characters)
            out.append(char(c.unicode()));
        return;
    }
    const qsizetype start = out.size();
    out.resize(start + characters.size() * 2);
    qToLittleEndian<quint16>(characters.utf16(), characters.size(), out.data() + start);
}

} // namespace

quint32 SharedStringTable::add(const QString &text)
{
    ++m_cellCount;
    if (const auto known = m_indexes.constFind(text); known != m_indexes.constEnd())
        return *known;
    const quint32 index = quint32(m_strings.size());
    m_indexes.insert(text, index);
    m_strings.push_back(text);
    return index;
}

QByteArray SharedStringTable::records(quint32 streamOffset) const
{
    const quint32 uniqueCount = quint32(m_strings.size());
    const quint32 stringsPerBucket =
        std::max(MinStringsPerBucket, (uniqueCount + MaxBuckets - 1) / MaxBuckets);

    QByteArray out;
    QByteArray bucketPositions;
    RecordWriter records(out);
    records.start(SstRecord);
    AppendU32(out, m_cellCount);
    AppendU32(out, uniqueCount);
    for (quint32 index = 0; index < uniqueCount; ++index) {
        const QString &text = m_strings[index];
        const bool eightBits = fitsEightBits(text);
        const qsizetype characterSize = eightBits ? 1 : 2;
        const quint8 options = eightBits ? Compressed : Uncompressed;
        // A string's count and option byte never part from its first character.
        if (records.room() < 3 + characterSize)
            records.continueRecord();
        if (index % stringsPerBucket == 0) {
            AppendU32(bucketPositions, streamOffset + quint32(records.size()));
            AppendU16(bucketPositions, records.positionInRecord());
            AppendU16(bucketPositions, 0);
        }
        AppendU16(out, quint16(text.size()));
        AppendU8(out, options);
        // Characters never straddle two records; the rest of a split string is preceded by
        // its option byte again.
        for (qsizetype written = 0;;) {
            const qsizetype count = std::min(text.size() - written, records.room() / characterSize);
            appendCharacters(out, QStringView(text).sliced(written, count), eightBits);
            written += count;
            if (written == text.size())
                break;
            records.continueRecord();
            AppendU8(out, options);
        }
    }
    records.finish();

    QByteArray extSst;
    AppendU16(extSst, quint16(stringsPerBucket));
    extSst.append(bucketPositions);
    AppendBiffRecord(out, ExtSstRecord, extSst);
    return out;
}

} // namespace quenvo
