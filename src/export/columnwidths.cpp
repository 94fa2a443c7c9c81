#include "export/columnwidths.h"

#include <QStringDecoder>
#include <QStringView>

#include <algorithm>
#include <type_traits>

namespace quenvo {

namespace {

// The texts' width stops being counted here: the column is as wide as it gets.
constexpr int MaxTextWidth = MaxFittedColumnWidth - 1;

// The blocks of characters that a spreadsheet draws two digits wide: Unicode's East
// Asian Wide and Fullwidth characters, in the blocks where they lie.
constexpr struct
{
    char32_t first;
    char32_t last;
} WideBlocks[] = {
    {0x1100, 0x115F},   // Hangul Jamo initials
    {0x2E80, 0x303E},   // CJK radicals, Kangxi radicals, CJK symbols and punctuation
    {0x3041, 0x33FF},   // kana, Bopomofo, Hangul compatibility Jamo, CJK compatibility
    {0x3400, 0x4DBF},   // CJK unified ideographs extension A
    {0x4E00, 0x9FFF},   // CJK unified ideographs
    {0xA000, 0xA4CF},   // Yi
    {0xAC00, 0xD7A3},   // Hangul syllables
    {0xF900, 0xFAFF},   // CJK compatibility ideographs
    {0xFE30, 0xFE4F},   // CJK compatibility forms
    {0xFF00, 0xFF60},   // fullwidth forms
    {0xFFE0, 0xFFE6},   // fullwidth signs
    {0x1F300, 0x1F64F}, // pictographs and emoticons
    {0x1F900, 0x1F9FF}, // supplemental pictographs
    {0x20000, 0x3FFFD}, // CJK unified ideographs extensions B and on
};

int characterWidth(char32_t c)
{
    if (c < WideBlocks[0].first)
        return 1;
    // Most wide characters in a display's name are common ideographs.
    if (c >= 0x4E00 && c <= 0x9FFF)
        return 2;
    const bool wide = std::any_of(std::begin(WideBlocks), std::end(WideBlocks),
                                  [c](auto block) { return c >= block.first && c <= block.last; });
    return wide ? 2 : 1;
}

// The text's width, counted up to `limit`.
int textWidth(QStringView text, int limit)
{
    int width = 0;
    for (auto it = text.begin(); it != text.end() && width < limit; ++it) {
        char32_t c = it->unicode();
        if (it->isHighSurrogate() && it + 1 != text.end() && (it + 1)->isLowSurrogate()) {
            c = QChar::surrogateToUcs4(*it, *(it + 1));
            ++it;
        }
        width += characterWidth(c);
    }
    return std::min(width, limit);
}

} // namespace

ColumnWidths::ColumnWidths(int columnCount) : m_longest(std::size_t(columnCount), 0) {}

void ColumnWidths::add(int column, QAnyStringView text)
{
    int &longest = m_longest[std::size_t(column)];
    if (longest == MaxTextWidth)
        return;
    // Most cells are no wider than the column's widest so far, which their length alone
    // tells: a character is at most two wide and takes at least one UTF-16 unit, and a
    // wide one takes three bytes of UTF-8.
    const int width = text.visit([&](auto view) -> int {
        using View = decltype(view);
        if constexpr (std::is_same_v<View, QLatin1StringView>) {
            return int(std::min<qsizetype>(view.size(), MaxTextWidth));
        } else if constexpr (std::is_same_v<View, QStringView>) {
            return 2 * view.size() <= longest ? 0 : textWidth(view, MaxTextWidth);
        } else {
            if (view.size() <= longest)
                return 0;
            QStringDecoder decoder(QStringDecoder::Utf8);
            m_decoded.resize(decoder.requiredSpace(view.size()));
            const QChar *end = decoder.appendToBuffer(m_decoded.data(), view);
            return textWidth(QStringView(m_decoded.constData(), end), MaxTextWidth);
        }
    });
    longest = std::max(longest, width);
}

std::optional<int> ColumnWidths::of(int column) const
{
    const int longest = m_longest[std::size_t(column)];
    if (longest == 0)
        return std::nullopt;
    return std::clamp(longest + 1, MinFittedColumnWidth, MaxFittedColumnWidth);
}

} // namespace quenvo
