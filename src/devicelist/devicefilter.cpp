/*
 * Matches the trimmed filter text, ignoring case, against a row's name, IP, MAC text and model
 * cells. When the text holds only hex digits and MAC separators, it also matches against the raw
 * MAC bytes in hex.
 */
#include "devicelist/devicefilter.h"

#include "devicelink/codepage936.h"
#include "devicelist/devicetablemodel.h"

namespace quenvo {

namespace {

bool isHexDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// The separators a MAC is written with: "00-1A-…", "00:1A:…", "00 1A …". Not the dot: the
// digits of a typed address would otherwise find MACs.
bool isMacSeparator(QChar c)
{
    return c == u'-' || c == u':' || c == u' ';
}

} // namespace

DeviceFilter::DeviceFilter(const QString &text) : m_text(text.trimmed())
{
    QByteArray digits;
    // Any character that is neither a hex digit nor a separator leaves m_macDigits empty, so text
    // such as "lobby" searches the cells only.
    for (const QChar c : std::as_const(m_text)) {
        if (isHexDigit(c))
            digits.append(char(c.toLower().unicode()));
        else if (!isMacSeparator(c))
            return;
    }
    m_macDigits = digits;
}

bool DeviceFilter::matches(const DeviceTableModel &table, int row) const
{
    if (m_text.isEmpty())
        return true;
    if (!table.holdsDevice(row))
        return false;
    const auto holds = [&](const QString &cell) { return cell.contains(m_text, Qt::CaseInsensitive); };
    if (holds(Cp936::decode(table.cellView(row, NameColumn))) ||
        holds(QString::fromLatin1(table.cellView(row, IpColumn))) ||
        holds(QString::fromLatin1(table.cellView(row, MacTextColumn))) ||
        holds(Cp936::decode(table.cellView(row, ModelColumn))))
        return true;
    // The raw bytes become lower-case hex, so bytes 0x4D 0x5E read "4d5e", which is also what
    // "4D:5E" was reduced to.
    return !m_macDigits.isEmpty() &&
           table.cellView(row, MacBytesColumn).toByteArray().toHex().contains(m_macDigits);
}

} // namespace quenvo
