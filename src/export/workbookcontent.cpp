#include "export/workbookcontent.h"

#include "devicelink/codepage936.h"

namespace quenvo {

namespace {

constexpr char16_t ControlPicturesBase = 0x2400;

// XML 1.0, which holds the text of an .xlsx file, has no way to write most C0 controls.
// Both writers get the same text, so an .xls file shows what an .xlsx file shows. (The
// decoder yields no surrogates and no noncharacters, the other characters XML lacks.)
QString carriableText(QString text)
{
    for (QChar &c : text) {
        const char16_t unit = c.unicode();
        if (unit < 0x20 && unit != u'\t' && unit != u'\n')
            c = QChar(char16_t(ControlPicturesBase + unit));
    }
    return text;
}

} // namespace

QString workbookCellText(const DeviceRowCells &row, int column)
{
    const QByteArray &cell = row[column];
    if (column == MacBytesColumn)
        return QString::fromLatin1(cell.toHex().toUpper());
    if (!cell.contains('\r'))
        return carriableText(Cp936::decode(cell));
    QByteArray withoutCarriageReturns = cell;
    withoutCarriageReturns.removeIf([](char byte) { return byte == '\r'; });
    return carriableText(Cp936::decode(withoutCarriageReturns));
}

QString cellAddress(std::size_t row, int column)
{
    return QChar(char16_t(u'A' + column)) + QString::number(row + 1);
}

QString cellTooLongReason(std::size_t row, int column, qsizetype length)
{
    return QStringLiteral("单元格 %1 有 %2 个字符，超过了单元格能容纳的 %3 个字符")
        .arg(cellAddress(row, column))
        .arg(length)
        .arg(MaxCellTextLength);
}

} // namespace quenvo
