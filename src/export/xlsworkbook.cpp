#include "export/xlsworkbook.h"

#include "export/biffrecord.h"
#include "export/compounddocument.h"
#include "export/sharedstringtable.h"
#include "export/workbookcontent.h"

#include <algorithm>
#include <array>

namespace quenvo {

namespace {

enum RecordType : quint16
{
    EofRecord = 0x000A,
    CodePageRecord = 0x0042,
    Window1Record = 0x003D,
    FontRecord = 0x0031,
    XfRecord = 0x00E0,
    StyleRecord = 0x0293,
    BoundSheetRecord = 0x0085,
    BofRecord = 0x0809,
    DimensionsRecord = 0x0200,
    Window2Record = 0x023E,
    LabelSstRecord = 0x00FD,
};

enum SubstreamType : quint16
{
    GlobalsSubstream = 0x0005,
    WorksheetSubstream = 0x0010
};

// Excel's own workbooks start with these: fifteen style formats (Normal and the outline
// levels), then the default cell format, which every cell here uses.
constexpr quint16 StyleXfCount = 15;
constexpr quint16 CellXf = StyleXfCount;

const QString SheetName = QStringLiteral("Sheet1");

QByteArray bof(SubstreamType type)
{
    QByteArray data;
    AppendU16(data, 0x0600); // BIFF8
    AppendU16(data, type);
    AppendU16(data, 0x0DBB); // build
    AppendU16(data, 0x07CC); // year
    AppendU32(data, 0);      // file history
    AppendU32(data, 0x0006); // lowest version that reads the file: BIFF8
    return data;
}

QByteArray window1()
{
    QByteArray data;
    AppendU16(data, 0x01E0); // position and size of the window, in twips
    AppendU16(data, 0x005A);
    AppendU16(data, 0x3FCF);
    AppendU16(data, 0x2A4E);
    AppendU16(data, 0x0038); // show the scroll bars and the sheet tabs
    AppendU16(data, 0);      // active sheet
    AppendU16(data, 0);      // first visible tab
    AppendU16(data, 1);      // selected sheets
    AppendU16(data, 0x0258); // width of the tab bar, in thousandths
    return data;
}

QByteArray font()
{
    QByteArray data;
    AppendU16(data, 200);    // 10 points, in twips
    AppendU16(data, 0);      // no italic, strike-out or outline
    AppendU16(data, 0x7FFF); // automatic colour
    AppendU16(data, 400);    // normal weight
    AppendU16(data, 0);      // no super- or subscript
    AppendU8(data, 0);       // no underline
    AppendU8(data, 0);       // family
    AppendU8(data, 0);       // character set
    AppendU8(data, 0);
    const QByteArray name = "Arial";
    AppendU8(data, quint8(name.size()));
    AppendU8(data, 0); // 8-bit characters
    data.append(name);
    return data;
}

QByteArray xf(quint16 fontIndex, bool isStyle, quint8 attributeFlags)
{
    QByteArray data;
    AppendU16(data, fontIndex);
    AppendU16(data, 0);                         // number format General
    AppendU16(data, isStyle ? 0xFFF5 : 0x0001); // locked; a style has no parent, a cell has Normal
    AppendU8(data, 0x20);                       // general alignment, bottom
    AppendU8(data, 0);                          // no rotation
    AppendU8(data, 0);                          // no indent
    AppendU8(data, attributeFlags);
    AppendU32(data, 0); // no borders
    AppendU32(data, 0);
    AppendU16(data, 0x20C0); // pattern colours: the system's window text and background
    return data;
}

void appendFormats(QByteArray &stream)
{
    // Four fonts, as Excel writes: the font indexes that the outline styles name exist.
    for (int i = 0; i < 4; ++i)
        AppendBiffRecord(stream, FontRecord, font());
    for (quint16 i = 0; i < StyleXfCount; ++i) {
        const quint16 fontIndex = i == 0 ? 0 : i <= 2 ? 1 : i <= 4 ? 2 : 0;
        AppendBiffRecord(stream, XfRecord, xf(fontIndex, true, i == 0 ? 0x00 : 0xF4));
    }
    AppendBiffRecord(stream, XfRecord, xf(0, false, 0x00));
    QByteArray normalStyle;
    AppendU16(normalStyle, 0x8000); // built in, format 0
    AppendU8(normalStyle, 0);       // Normal
    AppendU8(normalStyle, 0xFF);    // no outline level
    AppendBiffRecord(stream, StyleRecord, normalStyle);
}

QByteArray boundSheet(quint32 sheetOffset)
{
    QByteArray data;
    AppendU32(data, sheetOffset);
    AppendU8(data, 0); // visible
    AppendU8(data, 0); // worksheet
    AppendU8(data, quint8(SheetName.size()));
    AppendU8(data, 0); // 8-bit characters
    data.append(SheetName.toLatin1());
    return data;
}

// The part of the sheet that the cells span.
struct UsedRange
{
    bool empty = true;
    quint32 firstRow = 0;
    quint32 lastRow = 0;
    quint16 firstColumn = 0;
    quint16 lastColumn = 0;

    void add(quint32 row, quint16 column)
    {
        if (empty) {
            firstRow = row;
            firstColumn = lastColumn = column;
            empty = false;
        }
        lastRow = row;
        firstColumn = std::min(firstColumn, column);
        lastColumn = std::max(lastColumn, column);
    }
};

QByteArray dimensions(const UsedRange &range)
{
    QByteArray data;
    AppendU32(data, range.firstRow);
    AppendU32(data, range.empty ? 0 : range.lastRow + 1);
    AppendU16(data, range.firstColumn);
    AppendU16(data, range.empty ? 0 : range.lastColumn + 1);
    AppendU16(data, 0);
    return data;
}

QByteArray window2()
{
    QByteArray data;
    // Grid lines, headings, zeros and outline symbols shown; default header colour; the
    // sheet selected and shown.
    AppendU16(data, 0x06B6);
    AppendU16(data, 0);      // top row
    AppendU16(data, 0);      // left column
    AppendU16(data, 0x0040); // header colour
    AppendU16(data, 0);
    AppendU16(data, 0); // zoom of the page break preview: default
    AppendU16(data, 0); // zoom of the normal view: default
    AppendU32(data, 0);
    return data;
}

constexpr qsizetype LabelSstDataSize = 10;

void appendLabelSst(QByteArray &stream, quint16 row, quint16 column, quint32 stringIndex)
{
    AppendU16(stream, LabelSstRecord);
    AppendU16(stream, LabelSstDataSize);
    AppendU16(stream, row);
    AppendU16(stream, column);
    AppendU16(stream, CellXf);
    AppendU32(stream, stringIndex);
}

} // namespace

std::optional<QString> WriteXlsWorkbook(QIODevice &out, const std::vector<DeviceRowCells> &rows)
{
    if (rows.size() > MaxXlsRows) {
        return QStringLiteral("表格有 %1 行，而 .xls 文件最多容纳 %2 行；请保存为 .xlsx 文件")
            .arg(rows.size())
            .arg(MaxXlsRows);
    }

    SharedStringTable strings;
    UsedRange range;
    QByteArray cells;
    cells.reserve(qsizetype(rows.size()) * DeviceColumnCount * (4 + LabelSstDataSize));
    const std::optional<QString> failure = ForEachWorkbookCell(
        rows, [&](std::size_t row, int column, const QString &text) -> std::optional<QString> {
            appendLabelSst(cells, quint16(row), quint16(column), strings.add(text));
            range.add(quint32(row), quint16(column));
            return std::nullopt;
        });
    if (failure)
        return failure;

    // The globals come first and tell where the sheet starts, which depends on their own
    // length, shared strings included.
    QByteArray globals;
    AppendBiffRecord(globals, BofRecord, bof(GlobalsSubstream));
    QByteArray codePage;
    AppendU16(codePage, 1200); // strings are UTF-16
    AppendBiffRecord(globals, CodePageRecord, codePage);
    AppendBiffRecord(globals, Window1Record, window1());
    appendFormats(globals);
    const qsizetype sheetOffsetPosition = globals.size() + 4; // the first field after the record header
    AppendBiffRecord(globals, BoundSheetRecord, boundSheet(0));
    const QByteArray sharedStrings = strings.records(quint32(globals.size()));
    QByteArray eof;
    AppendBiffRecord(eof, EofRecord, {});
    const qint64 sheetOffset = globals.size() + sharedStrings.size() + eof.size();
    qToLittleEndian(quint32(sheetOffset), globals.data() + sheetOffsetPosition);

    QByteArray sheetStart;
    AppendBiffRecord(sheetStart, BofRecord, bof(WorksheetSubstream));
    AppendBiffRecord(sheetStart, DimensionsRecord, dimensions(range));
    AppendBiffRecord(sheetStart, Window2Record, window2());

    const std::array<QByteArrayView, 6> stream = {globals, sharedStrings, eof, sheetStart, cells, eof};
    qint64 streamSize = 0;
    for (QByteArrayView piece : stream)
        streamSize += piece.size();
    if (streamSize > MaxCompoundStreamSize)
        return QStringLiteral("表格的内容超过了 .xls 文件能容纳的 4 GB；请保存为 .xlsx 文件");
    if (!WriteCompoundDocument(out, u"Workbook", stream))
        return QStringLiteral("写入文件失败：%1").arg(out.errorString());
    return std::nullopt;
}

} // namespace quenvo
