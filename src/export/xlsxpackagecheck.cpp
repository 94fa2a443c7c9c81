#include "export/xlsxpackagecheck.h"

#include <QByteArray>
#include <QFile>
#include <QScopeGuard>

#include <cstring>

#include <unzip.h>

namespace quenvo {

namespace {

const QByteArray SheetPart = "xl/worksheets/sheet1.xml";
// Every cell element starts so; inside text a "<" is always escaped.
const QByteArray CellStart = "<c ";
constexpr qsizetype HeadSize = 512;
constexpr qsizetype TailSize = 64;

Failed<SaveFailure> damaged()
{
    return failed(SaveFailure{.kind = SaveFailure::Kind::XlsxIncomplete});
}

// The name of the first element, the root of the part.
QByteArray rootName(const QByteArray &head)
{
    qsizetype start = 0;
    while ((start = head.indexOf('<', start)) >= 0 && start + 1 < head.size() &&
           (head[start + 1] == '?' || head[start + 1] == '!'))
        ++start;
    if (start < 0)
        return {};
    qsizetype end = start + 1;
    while (end < head.size() && !QByteArrayView(" \t\r\n/>").contains(head[end]))
        ++end;
    return head.mid(start + 1, end - start - 1);
}

// glibc's memmem scans many times faster than a general substring search here, where the
// sheet of a long table holds a cell start every few dozen bytes.
qint64 occurrences(QByteArrayView text, QByteArrayView needle)
{
    qint64 found = 0;
    const char *from = text.data();
    const char *const end = from + text.size();
    for (;;) {
#ifdef _WIN32
        // Windows' C library has no memmem.
        const qsizetype at = QByteArrayView(from, end - from).indexOf(needle);
        const char *hit = at < 0 ? nullptr : from + at;
#else
        const auto *hit = static_cast<const char *>(
            ::memmem(from, std::size_t(end - from), needle.data(), std::size_t(needle.size())));
#endif
        if (!hit)
            break;
        ++found;
        from = hit + needle.size();
    }
    return found;
}

struct PartSummary
{
    QByteArray head;
    QByteArray tail;
    qint64 cellStarts = 0;
};

// Reads the current part to its end; nothing when it cannot be read or its checksum fails.
std::optional<PartSummary> readPart(unzFile zip, bool countCells)
{
    if (unzOpenCurrentFile(zip) != UNZ_OK)
        return std::nullopt;
    PartSummary part;
    QByteArray buffer(1 << 18, Qt::Uninitialized);
    QByteArray carried; // the end of the previous chunk, where a cell start may begin
    int count = 0;
    while ((count = unzReadCurrentFile(zip, buffer.data(), unsigned(buffer.size()))) > 0) {
        const QByteArrayView chunk(buffer.constData(), count);
        if (part.head.size() < HeadSize)
            part.head += chunk.first(qMin<qsizetype>(count, HeadSize - part.head.size()));
        part.tail.append(chunk.last(qMin<qsizetype>(count, TailSize)));
        part.tail = part.tail.right(TailSize);
        if (countCells) {
            // A cell start that spans the two chunks lies within these few bytes.
            carried.append(chunk.first(qMin<qsizetype>(count, CellStart.size() - 1)));
            part.cellStarts += occurrences(carried, CellStart) + occurrences(chunk, CellStart);
            carried = chunk.last(qMin<qsizetype>(count, CellStart.size() - 1)).toByteArray();
        }
    }
    // Closing checks the CRC of everything read.
    if (unzCloseCurrentFile(zip) != UNZ_OK || count < 0)
        return std::nullopt;
    return part;
}

} // namespace

SaveOutcome checkXlsxPackage(const QString &path, qint64 cellCount)
{
    unzFile zip = unzOpen64(QFile::encodeName(path).constData());
    if (!zip)
        return damaged();
    auto closeZip = qScopeGuard([zip] { unzClose(zip); });

    bool sheetSeen = false;
    int status = unzGoToFirstFile(zip);
    for (; status == UNZ_OK; status = unzGoToNextFile(zip)) {
        char name[256];
        if (unzGetCurrentFileInfo64(zip, nullptr, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK)
            return damaged();
        const bool isSheet = SheetPart == name;
        const std::optional<PartSummary> part = readPart(zip, isSheet);
        if (!part)
            return damaged();
        // Every part is XML and ends with its root element's end tag.
        const QByteArray root = rootName(part->head);
        if (root.isEmpty() || !part->tail.trimmed().endsWith("</" + root + ">"))
            return damaged();
        if (isSheet) {
            if (part->cellStarts != cellCount)
                return damaged();
            sheetSeen = true;
        }
    }
    if (status != UNZ_END_OF_LIST_OF_FILE || !sheetSeen)
        return damaged();
    return {};
}

} // namespace quenvo
