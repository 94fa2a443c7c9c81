#pragma once

#include <QAnyStringView>
#include <QString>

#include <optional>
#include <vector>

namespace quenvo {

// Column widths in a spreadsheet's character units (the width of the digit zero in the
// sheet's font). The narrowest fitted column is about as wide as a default one, so that
// short headers stay readable; the widest stops well below the 255 a sheet allows, so
// that one long name does not push the other columns off the screen (its cell still
// holds the whole text).
inline constexpr int MinFittedColumnWidth = 8;
inline constexpr int MaxFittedColumnWidth = 60;

// The width each column of a sheet needs to show its longest text: an East Asian wide
// character (Chinese, for one) counts as two, every other as one, plus one for the
// cell's margins. Told every cell as it is written; allocates nothing per cell.
class ColumnWidths final
{
public:
    explicit ColumnWidths(int columnCount);

    void add(int column, QAnyStringView text);

    // The width the column gets, or nothing when it holds no text and keeps the sheet's
    // default width.
    std::optional<int> of(int column) const;

private:
    std::vector<int> m_longest; // widest text so far, 0 for a column without text
    QString m_decoded;          // a UTF-8 text as UTF-16, kept for the next one
};

} // namespace quenvo
