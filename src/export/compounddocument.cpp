/*
 * Writes a compound document holding one stream, with sectors numbered from the one after the
 * 512-byte header. The stream comes first, from sector 0, padded to whole sectors, then one
 * directory sector, the FAT sectors and any DIFAT sectors. Layout works out from the padded size
 * how many FAT and DIFAT sectors there are and what each entry holds. The writers append
 * everything in that sector order.
 */
#include "export/compounddocument.h"

#include "export/littleendian.h"

namespace quenvo {

namespace {

constexpr qint64 SectorSize = 512;
constexpr quint32 IdsPerSector = SectorSize / 4;
// Streams below this size would belong in the mini stream.
constexpr qint64 MiniStreamCutoff = 4096;
constexpr quint32 HeaderDifatEntries = 109;
// A DIFAT sector ends with the number of the next one.
constexpr quint32 DifatEntriesPerSector = IdsPerSector - 1;
constexpr quint32 DirectoryEntrySize = 128;

constexpr quint32 DifatSector = 0xFFFFFFFC;
constexpr quint32 FatSector = 0xFFFFFFFD;
constexpr quint32 EndOfChain = 0xFFFFFFFE;
constexpr quint32 FreeSector = 0xFFFFFFFF;
constexpr quint32 NoStream = 0xFFFFFFFF;

enum ObjectType : quint8
{
    UnallocatedObject = 0,
    StreamObject = 2,
    RootStorageObject = 5
};
constexpr quint8 Black = 1;

// Rounds up: 4097 bytes take 9 sectors of 512.
constexpr quint32 ceilDiv(qint64 value, qint64 divisor)
{
    return quint32((value + divisor - 1) / divisor);
}

// Where everything lies: the stream from sector 0, then the directory, the FAT and the
// DIFAT. The FAT must also cover its own sectors and those of the DIFAT, hence the loop.
struct Layout
{
    quint32 streamSectors = 0;
    quint32 directorySector = 0;
    quint32 fatSectors = 0;
    quint32 difatSectors = 0;

    // Example for a 1,000,000-byte stream: 1954 stream sectors, with the directory at 1954. One
    // FAT sector makes 1956 sectors, which need 16 FAT sectors. Sixteen make 1971 sectors, which
    // 16 still cover (16 × 128 = 2048), so the loop stops with no DIFAT.
    explicit Layout(qint64 paddedStreamSize)
        : streamSectors(ceilDiv(paddedStreamSize, SectorSize)), directorySector(streamSectors), fatSectors(1)
    {
        for (;;) {
            difatSectors = fatSectors > HeaderDifatEntries
                               ? ceilDiv(fatSectors - HeaderDifatEntries, DifatEntriesPerSector)
                               : 0;
            const quint32 needed = ceilDiv(qint64(sectorCount()), IdsPerSector);
            if (needed <= fatSectors)
                break;
            fatSectors = needed;
        }
    }

    quint32 firstFatSector() const { return directorySector + 1; }
    quint32 firstDifatSector() const { return firstFatSector() + fatSectors; }
    quint32 sectorCount() const { return firstDifatSector() + difatSectors; }

    // Links each stream sector to the next and ends the stream's chain and the directory's
    // one-sector chain. It marks FAT and DIFAT sectors as such, and marks entries past the last
    // sector free, since they only fill out the last FAT sector.
    quint32 fatEntry(quint32 sector) const
    {
        if (sector + 1 < streamSectors)
            return sector + 1;
        if (sector + 1 == streamSectors || sector == directorySector)
            return EndOfChain;
        if (sector < firstDifatSector())
            return FatSector;
        if (sector < sectorCount())
            return DifatSector;
        return FreeSector;
    }

    // Entry `index` of the DIFAT: the number of the FAT sector it lists.
    quint32 difatEntry(quint32 index) const
    {
        return index < fatSectors ? firstFatSector() + index : FreeSector;
    }
};

// Comes to exactly one sector: 76 bytes of fields plus 109 four-byte DIFAT entries (436 bytes).
QByteArray headerSector(const Layout &layout)
{
    QByteArray header;
    header.reserve(SectorSize);
    header.append("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    header.append(16, '\0');   // class id
    appendU16(header, 0x003E); // minor version
    appendU16(header, 0x0003); // major version: 512-byte sectors
    appendU16(header, 0xFFFE); // byte order mark
    appendU16(header, 9);      // sector shift
    appendU16(header, 6);      // mini sector shift
    header.append(6, '\0');
    appendU32(header, 0); // directory sectors: not counted in version 3
    appendU32(header, layout.fatSectors);
    appendU32(header, layout.directorySector);
    appendU32(header, 0); // transaction signature
    appendU32(header, MiniStreamCutoff);
    appendU32(header, EndOfChain); // no mini FAT
    appendU32(header, 0);
    // A DIFAT chain is given only when the header's 109 entries cannot list every FAT sector.
    appendU32(header, layout.difatSectors > 0 ? layout.firstDifatSector() : EndOfChain);
    appendU32(header, layout.difatSectors);
    for (quint32 i = 0; i < HeaderDifatEntries; ++i)
        appendU32(header, layout.difatEntry(i));
    return header;
}

// Each entry is 128 bytes, and the name fills a 64-byte UTF-16 field, so it holds at most 31
// characters plus the terminating zero. "Root Entry" thus records 22 bytes. Every allocated entry
// is black and has no siblings.
void appendDirectoryEntry(QByteArray &sector, QStringView name, ObjectType type, quint32 child, quint32 start,
                          quint32 size)
{
    const qsizetype entryStart = sector.size();
    for (QChar c : name)
        appendU16(sector, c.unicode());
    sector.append(64 - (sector.size() - entryStart), '\0');
    appendU16(sector, name.isEmpty() ? 0 : quint16((name.size() + 1) * 2)); // with the terminating zero
    appendU8(sector, type);
    appendU8(sector, type == UnallocatedObject ? 0 : Black);
    appendU32(sector, NoStream); // left sibling
    appendU32(sector, NoStream); // right sibling
    appendU32(sector, child);
    sector.append(16 + 4 + 8 + 8, '\0'); // class id, state bits, creation and modification times
    appendU32(sector, start);
    appendU32(sector, size);
    appendU32(sector, 0); // high half of the size
    Q_ASSERT(sector.size() - entryStart == DirectoryEntrySize);
}

QByteArray directorySector(QStringView streamName, quint32 streamSize)
{
    QByteArray sector;
    sector.reserve(SectorSize);
    // The root has no mini stream, so it starts at EndOfChain with size 0; its one child is entry
    // 1.
    appendDirectoryEntry(sector, u"Root Entry", RootStorageObject, 1, EndOfChain, 0);
    appendDirectoryEntry(sector, streamName, StreamObject, NoStream, 0, streamSize);
    while (sector.size() < SectorSize)
        appendDirectoryEntry(sector, {}, UnallocatedObject, NoStream, 0, 0);
    return sector;
}

} // namespace

bool writeCompoundDocument(BufferedOutput &out, QStringView streamName, qint64 streamSize,
                           const std::function<void(BufferedOutput &)> &writeStream)
{
    Q_ASSERT(streamSize <= MaxCompoundStreamSize && streamName.size() <= 31);
    // Padding to at least MiniStreamCutoff keeps the stream in regular sectors, so no mini FAT or
    // mini stream is needed. The directory records this padded size.
    const qint64 paddedSize = qMax(streamSize, MiniStreamCutoff);
    const Layout layout(paddedSize);

    out.append(headerSector(layout));
    const qint64 streamStart = out.size();
    writeStream(out);
    Q_ASSERT(out.size() - streamStart == streamSize);
    // Zeros cover both the padding up to MiniStreamCutoff and the rest of the last sector.
    out.appendZeros(qint64(layout.streamSectors) * SectorSize - streamSize);
    out.append(directorySector(streamName, quint32(paddedSize)));

    QByteArray sector;
    sector.reserve(SectorSize);
    for (quint32 fatSector = 0; fatSector < layout.fatSectors; ++fatSector) {
        sector.resize(0);
        for (quint32 i = 0; i < IdsPerSector; ++i)
            appendU32(sector, layout.fatEntry(fatSector * IdsPerSector + i));
        out.append(sector);
    }
    for (quint32 difatSector = 0; difatSector < layout.difatSectors; ++difatSector) {
        sector.resize(0);
        // These are the DIFAT entries after the header's 109, 127 to a sector. Each sector ends
        // with the number of the next DIFAT sector, or EndOfChain for the last.
        const quint32 firstIndex = HeaderDifatEntries + difatSector * DifatEntriesPerSector;
        for (quint32 i = 0; i < DifatEntriesPerSector; ++i)
            appendU32(sector, layout.difatEntry(firstIndex + i));
        const bool last = difatSector + 1 == layout.difatSectors;
        appendU32(sector, last ? EndOfChain : layout.firstDifatSector() + difatSector + 1);
        out.append(sector);
    }
    // Returns false when any write failed, earlier or in this flush.
    return out.flush();
}

} // namespace quenvo
