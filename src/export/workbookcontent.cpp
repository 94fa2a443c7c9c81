#include "export/workbookcontent.h"

#include "devicelink/codepage936.h"

#include <algorithm>

#include <QCoreApplication>

namespace quenvo {

namespace {

constexpr char16_t ControlPicturesBase = 0x2400;

// XML 1.0, which holds the text of an .xlsx file, has no way to write most C0 controls.
// Both writers get the same text, so an .xls file shows what an .xlsx file shows. (The
// decoder yields no surrogates and no noncharacters, the other characters XML lacks.)
void makeCarriable(QString &text)
{
    for (QChar &c : text) {
        const char16_t unit = c.unicode();
        if (unit < 0x20 && unit != u'\t' && unit != u'\n')
            c = QChar(char16_t(ControlPicturesBase + unit));
    }
}

// True when the cell's text is its bytes as they are: ASCII without carriage returns
// and without controls other than tab and line feed.
bool isPlainText(QByteArrayView cell)
{
    return std::all_of(cell.begin(), cell.end(), [](char byte) {
        return (byte >= 0x20 && byte <= 0x7E) || byte == '\t' || byte == '\n';
    });
}

void setHexDigits(QByteArray &digits, QByteArrayView bytes)
{
    static constexpr char Hex[] = "0123456789ABCDEF";
    digits.resize(bytes.size() * 2);
    char *out = digits.data();
    for (char byte : bytes) {
        *out++ = Hex[quint8(byte) >> 4];
        *out++ = Hex[quint8(byte) & 0xF];
    }
}

} // namespace

QString workbookCellText(QByteArrayView cell, int column)
{
    WorkbookCellReader reader;
    return reader.text(cell, column).toString();
}

QAnyStringView WorkbookCellReader::text(QByteArrayView cell, int column)
{
    if (column == MacBytesColumn) {
        setHexDigits(m_hexDigits, cell);
        return QLatin1StringView(m_hexDigits);
    }
    if (isPlainText(cell))
        return QLatin1StringView(cell);
    if (!cell.contains('\r')) {
        m_decoded = Cp936::decode(cell);
    } else {
        QByteArray withoutCarriageReturns = cell.toByteArray();
        withoutCarriageReturns.removeIf([](char byte) { return byte == '\r'; });
        m_decoded = Cp936::decode(withoutCarriageReturns);
    }
    makeCarriable(m_decoded);
    return m_decoded;
}

QString cellAddress(qsizetype row, int column)
{
    return QChar(char16_t(u'A' + column)) + QString::number(row + 1);
}

QString cellTooLongReason(qsizetype row, int column, qsizetype length)
{
    return QCoreApplication::translate("SaveFile", "单元格 %1 有 %2 个字符，超过了单元格能容纳的 %3 个字符")
        .arg(cellAddress(row, column))
        .arg(length)
        .arg(MaxCellTextLength);
}

} // namespace quenvo
