#include "devicelist/tablesheet.h"

#include "devicelink/codepage936.h"
#include "devicelist/devicetablemodel.h"
#include "ipaddress/macaddress.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

namespace quenvo {

namespace {

constexpr int sheetColumnCount()
{
    int count = 0;
    for (const DeviceColumnInfo &column : DeviceColumns)
        count = std::max(count, column.workbookColumn + 1);
    return count;
}

// The header row as a saved list holds it, in code page 936 like the cells.
const DeviceRowCells &headerCells()
{
    static const DeviceRowCells cells = [] {
        DeviceRowCells titles;
        for (const DeviceColumnInfo &column : DeviceColumns) {
            if (column.titledInWorkbook)
                titles[column.column] = Cp936::encode(columnSourceTitle(column.column));
        }
        return titles;
    }();
    return cells;
}

// Hands out savedCellText() without converting what needs no conversion: plain ASCII,
// most of what a display reports, comes out as the cell's own bytes (Latin-1), anything
// else as UTF-16. Saving a long table is then mostly copying. A row's texts stay valid
// together until the next row.
class SavedCells final
{
public:
    template <typename CellOf> void fillRow(CellOf cellOf, std::span<QAnyStringView> cells)
    {
        for (const DeviceColumnInfo &column : DeviceColumns) {
            const QByteArrayView cell = cellOf(column.column);
            cells[std::size_t(column.workbookColumn)] = text(cell, column.column);
        }
    }

    QAnyStringView text(QByteArrayView cell, DeviceColumn column)
    {
        if (column == MacBytesColumn)
            return QLatin1StringView(MacAddress(cell).writeDigits(m_macDigits));
        if (QtPrivate::isAscii(QLatin1StringView(cell)))
            return QLatin1StringView(cell);
        // A column such as DHCP holds a few texts over and over: each is decoded once, not
        // once a row. Buffers are reused, so a long table allocates next to nothing here.
        RecentTexts &recent = m_recent[std::size_t(column)];
        for (std::size_t i = 0; i < RecentTexts::Count; ++i) {
            // Compared in place: a column of names, each new, compares every one of them.
            const QByteArray &source = recent.sources[i];
            if (source.size() == cell.size() &&
                std::memcmp(source.constData(), cell.data(), std::size_t(cell.size())) == 0)
                return recent.decoded[i];
        }
        const std::size_t slot = std::exchange(recent.next, (recent.next + 1) % RecentTexts::Count);
        recent.sources[slot].resize(cell.size());
        std::memcpy(recent.sources[slot].data(), cell.data(), std::size_t(cell.size()));
        return Cp936::decode(cell, recent.decoded[slot]);
    }

private:
    // The texts a column decoded last, with the bytes they came from.
    struct RecentTexts
    {
        static constexpr std::size_t Count = 4;
        std::array<QByteArray, Count> sources;
        std::array<QString, Count> decoded;
        std::size_t next = 0;
    };

    MacAddress::Text m_macDigits;
    std::array<RecentTexts, DeviceColumnCount> m_recent;
};

} // namespace

SheetRows tableSheet(const DeviceTableModel &table)
{
    return {qsizetype(table.rowCount()) + 1, sheetColumnCount(), [&table]() -> SheetRowReader {
                auto saved = std::make_shared<SavedCells>();
                auto cellReader = std::make_shared<DeviceTableModel::CellReader>(table);
                return [saved, cellReader](qsizetype row, std::span<QAnyStringView> cells) {
                    if (row == 0)
                        saved->fillRow(
                            [](DeviceColumn column) { return QByteArrayView(headerCells()[column]); }, cells);
                    else
                        saved->fillRow(
                            [&](DeviceColumn column) { return cellReader->cell(int(row - 1), column); },
                            cells);
                };
            }};
}

SheetRows cellRowsSheet(const std::vector<DeviceRowCells> &rows)
{
    return {qsizetype(rows.size()), sheetColumnCount(), [&rows]() -> SheetRowReader {
                auto saved = std::make_shared<SavedCells>();
                return [&rows, saved](qsizetype row, std::span<QAnyStringView> cells) {
                    saved->fillRow(
                        [&](DeviceColumn column) { return QByteArrayView(rows[std::size_t(row)][column]); },
                        cells);
                };
            }};
}

QString savedCellText(QByteArrayView cell, int column)
{
    SavedCells saved;
    return saved.text(cell, DeviceColumn(column)).toString();
}

} // namespace quenvo
