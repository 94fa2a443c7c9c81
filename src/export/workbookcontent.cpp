#include "export/workbookcontent.h"

#include "export/controlpicture.h"

#include <QtEndian>

#include <algorithm>
#include <type_traits>

namespace quenvo {

namespace {

// XML 1.0, which holds the text of an .xlsx file, has no way to write most C0 controls.
// (Texts carry no surrogates and no noncharacters, the other characters XML lacks: the
// code page decoder yields none.)
bool carriable(char16_t c)
{
    return c >= 0x20 || c == u'\t' || c == u'\n';
}

// A code unit of any of the views' kinds; a byte of UTF-8 above ASCII is never a control.
template <typename Unit> bool carriableUnit(Unit unit)
{
    return carriable(char16_t(std::make_unsigned_t<Unit>(unit)));
}

// Whether `count` code units (8- or 16-bit) are all carriable, a 64-bit word at a time: a
// save reads hundreds of thousands of short texts, nearly all free of controls. In
// `word - 0x20` per unit, a unit below 0x20 sets its top bit where its own is clear; a
// word where that happens is looked at unit by unit, since tab and line feed are
// carriable. The last units are looked at as the word that ends with them.
template <typename Unit> bool carriableUnits(const Unit *units, qsizetype count)
{
    constexpr qsizetype PerWord = 8 / sizeof(Unit);
    constexpr quint64 EachUnit = sizeof(Unit) == 1 ? 0x0101010101010101 : 0x0001000100010001;
    constexpr quint64 TopBits = EachUnit << (8 * sizeof(Unit) - 1);
    const auto plainWord = [](const Unit *at) {
        const quint64 word = qFromUnaligned<quint64>(at);
        return ((word - EachUnit * 0x20) & ~word & TopBits) == 0;
    };
    const auto unitByUnit = [](const Unit *from, const Unit *to) {
        return std::all_of(from, to, carriableUnit<Unit>);
    };
    const Unit *end = units + count;
    if (count < PerWord)
        return unitByUnit(units, end);
    for (; end - units >= PerWord; units += PerWord) {
        if (!plainWord(units))
            return unitByUnit(units, end);
    }
    return units == end || plainWord(end - PerWord) || unitByUnit(end - PerWord, end);
}

} // namespace

QAnyStringView CarriableText::of(QAnyStringView text)
{
    const bool asItIs = text.visit([](auto view) {
        if constexpr (std::is_same_v<decltype(view), QStringView>)
            return carriableUnits(view.utf16(), view.size());
        else
            return carriableUnits(reinterpret_cast<const char *>(view.data()), view.size());
    });
    if (asItIs)
        return text;
    m_changed = text.toString();
    m_changed.removeIf([](QChar c) { return c == u'\r'; });
    for (QChar &c : m_changed) {
        if (!carriable(c.unicode()))
            c = QChar(controlPicture(c.unicode()));
    }
    return m_changed;
}

QString carriableText(QAnyStringView text)
{
    CarriableText carriable;
    return carriable.of(text).toString();
}

QString cellAddress(qsizetype row, int column)
{
    return QChar(char16_t(u'A' + column)) + QString::number(row + 1);
}

} // namespace quenvo
