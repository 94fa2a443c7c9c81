#include "export/xlsworkbook.h"

#include "export/biffrecord.h"
#include "export/compounddocument.h"
#include "export/sharedstringtable.h"
#include "export/sheettexts.h"
#include "export/workbookcontent.h"

#include <algorithm>
#include <vector>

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
    ColInfoRecord = 0x007D,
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
    appendU16(data, 0x0600); // BIFF8
    appendU16(data, type);
    appendU16(data, 0x0DBB); // build
    appendU16(data, 0x07CC); // year
    appendU32(data, 0);      // file history
    appendU32(data, 0x0006); // lowest version that reads the file: BIFF8
    return data;
}

QByteArray window1()
{
    QByteArray data;
    appendU16(data, 0x01E0); // position and size of the window, in twips
    appendU16(data, 0x005A);
    appendU16(data, 0x3FCF);
    appendU16(data, 0x2A4E);
    appendU16(data, 0x0038); // show the scroll bars and the sheet tabs
    appendU16(data, 0);      // active sheet
    appendU16(data, 0);      // first visible tab
    appendU16(data, 1);      // selected sheets
    appendU16(data, 0x0258); // width of the tab bar, in thousandths
    return data;
}

QByteArray font()
{
    QByteArray data;
    appendU16(data, 200);    // 10 points, in twips
    appendU16(data, 0);      // no italic, strike-out or outline
    appendU16(data, 0x7FFF); // automatic colour
    appendU16(data, 400);    // normal weight
    appendU16(data, 0);      // no super- or subscript
    appendU8(data, 0);       // no underline
    appendU8(data, 0);       // family
    appendU8(data, 0);       // character set
    appendU8(data, 0);
    const QByteArray name = "Arial";
    appendU8(data, quint8(name.size()));
    appendU8(data, 0); // 8-bit characters
    data.append(name);
    return data;
}

QByteArray xf(quint16 fontIndex, bool isStyle, quint8 attributeFlags)
{
    QByteArray data;
    appendU16(data, fontIndex);
    appendU16(data, 0);                         // number format General
    appendU16(data, isStyle ? 0xFFF5 : 0x0001); // locked; a style has no parent, a cell has Normal
    appendU8(data, 0x20);                       // general alignment, bottom
    appendU8(data, 0);                          // no rotation
    appendU8(data, 0);                          // no indent
    appendU8(data, attributeFlags);
    appendU32(data, 0); // no borders
    appendU32(data, 0);
    appendU16(data, 0x20C0); // pattern colours: the system's window text and background
    return data;
}

void appendFormats(QByteArray &stream)
{
    // Four fonts, as Excel writes: the font indexes that the outline styles name exist.
    for (int i = 0; i < 4; ++i)
        appendBiffRecord(stream, FontRecord, font());
    for (quint16 i = 0; i < StyleXfCount; ++i) {
        const quint16 fontIndex = i == 0 ? 0 : i <= 2 ? 1 : i <= 4 ? 2 : 0;
        appendBiffRecord(stream, XfRecord, xf(fontIndex, true, i == 0 ? 0x00 : 0xF4));
    }
    appendBiffRecord(stream, XfRecord, xf(0, false, 0x00));
    QByteArray normalStyle;
    appendU16(normalStyle, 0x8000); // built in, format 0
    appendU8(normalStyle, 0);       // Normal
    appendU8(normalStyle, 0xFF);    // no outline level
    appendBiffRecord(stream, StyleRecord, normalStyle);
}

QByteArray boundSheet(quint32 sheetOffset)
{
    QByteArray data;
    appendU32(data, sheetOffset);
    appendU8(data, 0); // visible
    appendU8(data, 0); // worksheet
    appendU8(data, quint8(SheetName.size()));
    appendU8(data, 0); // 8-bit characters
    data.append(SheetName.toLatin1());
    return data;
}

QByteArray dimensions(const UsedRange &range)
{
    QByteArray data;
    appendU32(data, range.firstRow);
    appendU32(data, range.empty ? 0 : range.lastRow + 1);
    appendU16(data, range.firstColumn);
    appendU16(data, range.empty ? 0 : range.lastColumn + 1);
    appendU16(data, 0);
    return data;
}

// One column's width, in 1/256 of a character. The stored width includes the cell's
// margins (five pixels of a seven-pixel digit), as an .xlsx writer adds them, so a
// column is as wide in either format.
QByteArray colInfo(quint16 column, int width)
{
    QByteArray data;
    appendU16(data, column); // first column
    appendU16(data, column); // last column
    appendU16(data, quint16((width * 7 + 5) * 256 / 7));
    appendU16(data, CellXf);
    appendU16(data, 0); // shown, not collapsed, no outline level
    appendU16(data, 0);
    return data;
}

QByteArray window2()
{
    QByteArray data;
    // Grid lines, headings, zeros and outline symbols shown; default header colour; the
    // sheet selected and shown.
    appendU16(data, 0x06B6);
    appendU16(data, 0);      // top row
    appendU16(data, 0);      // left column
    appendU16(data, 0x0040); // header colour
    appendU16(data, 0);
    appendU16(data, 0); // zoom of the page break preview: default
    appendU16(data, 0); // zoom of the normal view: default
    appendU32(data, 0);
    return data;
}

constexpr qsizetype LabelSstDataSize = 10;
constexpr qsizetype LabelSstSize = 4 + LabelSstDataSize;

// Writes the record in place: a sheet has hundreds of thousands of them.
char *writeLabelSst(char *out, quint16 row, quint16 column, quint32 stringIndex)
{
    qToLittleEndian(quint16(LabelSstRecord), out);
    qToLittleEndian(quint16(LabelSstDataSize), out + 2);
    qToLittleEndian(row, out + 4);
    qToLittleEndian(column, out + 6);
    qToLittleEndian(CellXf, out + 8);
    qToLittleEndian(stringIndex, out + 10);
    return out + LabelSstSize;
}

// The LABELSST record of every cell that shows a string.
void writeCellRecords(BufferedOutput &out, const SheetTexts &texts)
{
    const std::size_t columnCount = std::size_t(texts.columnCount);
    std::vector<char> records(columnCount * LabelSstSize);
    for (std::size_t first = 0; first < std::size_t(texts.rowCount) * columnCount; first += columnCount) {
        char *end = records.data();
        for (std::size_t column = 0; column < columnCount; ++column) {
            if (const quint32 index = texts.indexes[first + column]; index != SheetTexts::Blank)
                end = writeLabelSst(end, quint16(first / columnCount), quint16(column), index);
        }
        out.append(QByteArrayView(records.data(), end - records.data()));
    }
}

Failed<SaveFailure> tooLarge()
{
    return failed(SaveFailure{.kind = SaveFailure::Kind::XlsTooLarge});
}

} // namespace

SaveOutcome writeXlsWorkbook(QIODevice &out, const SheetRows &rows)
{
    Q_ASSERT(rows.rowCount <= qsizetype(MaxXlsRows));

    SharedStringTable strings;
    SheetTexts cells(rows);
    if (SaveOutcome read = readSheetTexts(rows, LabelSstSize, strings, cells); !read)
        return read;

    // The globals come first and tell where the sheet starts, which depends on their own
    // length, shared strings included.
    QByteArray globals;
    appendBiffRecord(globals, BofRecord, bof(GlobalsSubstream));
    QByteArray codePage;
    appendU16(codePage, 1200); // strings are UTF-16
    appendBiffRecord(globals, CodePageRecord, codePage);
    appendBiffRecord(globals, Window1Record, window1());
    appendFormats(globals);
    const qsizetype sheetOffsetPosition = globals.size() + 4; // the first field after the record header
    appendBiffRecord(globals, BoundSheetRecord, boundSheet(0));
    const qint64 sharedStringsSize = strings.recordsSize();
    QByteArray eof;
    appendBiffRecord(eof, EofRecord, {});
    const qint64 sheetOffset = globals.size() + sharedStringsSize + eof.size();
    qToLittleEndian(quint32(sheetOffset), globals.data() + sheetOffsetPosition);

    QByteArray sheetStart;
    appendBiffRecord(sheetStart, BofRecord, bof(WorksheetSubstream));
    // The column records precede the sheet's dimensions.
    for (int column = 0; column < rows.columnCount; ++column) {
        if (const std::optional<int> width = cells.widths.of(column))
            appendBiffRecord(sheetStart, ColInfoRecord, colInfo(quint16(column), *width));
    }
    appendBiffRecord(sheetStart, DimensionsRecord, dimensions(cells.range));
    appendBiffRecord(sheetStart, Window2Record, window2());

    const qint64 streamSize = sheetOffset + sheetStart.size() + cells.count * LabelSstSize + eof.size();
    if (streamSize > MaxCompoundStreamSize)
        return tooLarge();
    BufferedOutput file(out);
    const bool written = writeCompoundDocument(file, u"Workbook", streamSize, [&](BufferedOutput &stream) {
        stream.append(globals);
        strings.writeRecords(quint32(globals.size()),
                             [&stream](QByteArrayView piece) { stream.append(piece); });
        stream.append(eof);
        stream.append(sheetStart);
        writeCellRecords(stream, cells);
        stream.append(eof);
    });
    if (!written)
        return failed(SaveFailure{.kind = SaveFailure::Kind::CannotWrite, .reason = file.errorString()});
    return {};
}

} // namespace quenvo
