#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QStringView>
#include <QtGlobal>

#include <array>
#include <optional>

namespace quenvo {

// A display's MAC address: the six raw bytes its frames carry. A frame cut short carries
// fewer, and those are kept as they are.
class MacAddress final
{
public:
    static constexpr qsizetype Size = 6;
    // Room for the longest text, "00-1A-2B-3C-4D-5E".
    using Text = std::array<char, 3 * Size - 1>;

    // At most Size bytes; a longer view is read up to Size.
    explicit MacAddress(QByteArrayView bytes);

    // "00-1A-2B-3C-4D-5E", "00:1a:2b:3c:4d:5e" or twelve hexadecimal digits
    // ("001A2B3C4D5E", as a saved workbook holds it), in any case; blanks around it are
    // ignored. Anything else is no MAC address.
    static std::optional<MacAddress> fromText(QStringView text);

    // The bytes and their count as one number, distinct for every MAC: a display is looked
    // up by it without building a byte array.
    quint64 key() const { return m_key; }
    QByteArray bytes() const;

    // Two upper-case hexadecimal digits a byte joined by "-", "00-1A-2B-3C-4D-5E": how the
    // list, the logs and the command line show a MAC.
    QByteArray text() const;
    // The same in `text`, for a caller that writes many and allocates nothing.
    QByteArrayView write(Text &text) const;
    // The digits alone, "001A2B3C4D5E": how a saved workbook holds a MAC.
    QByteArrayView writeDigits(Text &text) const;

private:
    explicit MacAddress(quint64 key) : m_key(key) {}
    qsizetype size() const { return qsizetype(m_key >> 56); }
    quint8 byte(qsizetype index) const { return quint8(m_key >> (8 * (size() - 1 - index))); }
    QByteArrayView writeHex(Text &text, char separator) const;

    quint64 m_key = 0;
};

} // namespace quenvo
