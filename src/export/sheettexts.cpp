#include "export/sheettexts.h"

#include "export/compounddocument.h"
#include "export/workbookcontent.h"

#include <algorithm>
#include <vector>

namespace quenvo {

SaveOutcome readSheetTexts(const SheetRows &rows, qint64 bytesPerCell, SharedStringTable &table,
                           SheetTexts &texts)
{
    const std::size_t columnCount = std::size_t(rows.columnCount);
    std::fill_n(texts.indexes.get(), std::size_t(rows.rowCount) * columnCount, SheetTexts::Blank);
    table.reserve(qint64(rows.rowCount) * rows.columnCount);
    // Room for the longest text a cell may hold: a longer one fails before it comes here.
    std::vector<char> entry(std::size_t(stringEntrySizeBound(MaxCellTextLength)));
    return forEachWorkbookCell(rows, [&](qsizetype row, int column, QAnyStringView text) -> SaveOutcome {
        const qsizetype size = SharedStringTable::writeEntry(text, entry.data());
        const std::optional<quint32> index = table.add(QByteArrayView(entry.data(), size));
        ++texts.count;
        // Stopped here rather than after the whole sheet has been read.
        if (!index || table.size() + texts.count * bytesPerCell > MaxCompoundStreamSize)
            return failed(SaveFailure{.kind = SaveFailure::Kind::XlsTooLarge});
        texts.indexes[std::size_t(row) * columnCount + std::size_t(column)] = *index;
        texts.widths.add(column, text);
        texts.range.add(quint32(row), quint16(column));
        return {};
    });
}

} // namespace quenvo
