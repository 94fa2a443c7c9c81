#include "export/workbookcontent.h"

#include "export/controlpicture.h"

#include <algorithm>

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
bool carriableUnit(QChar c)
{
    return carriable(c.unicode());
}

template <typename Byte> bool carriableUnit(Byte byte)
{
    return carriable(char16_t(quint8(byte)));
}

} // namespace

QAnyStringView CarriableText::of(QAnyStringView text)
{
    const bool asItIs = text.visit([](auto view) {
        return std::all_of(view.begin(), view.end(), [](auto unit) { return carriableUnit(unit); });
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
