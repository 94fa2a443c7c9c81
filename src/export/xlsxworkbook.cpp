#include "export/xlsxworkbook.h"

#include "export/columnwidths.h"
#include "export/workbookcontent.h"
#include "export/xlsxpackagecheck.h"

#include <QFile>
#include <QStringEncoder>

#include <cerrno>
#include <string>
#include <system_error>
#include <type_traits>

#include <xlsxwriter.h>

namespace quenvo {

namespace {

// The writer's own words for a failed write of its zip package are only "Zip generic
// error ZIP_ERRNO"; the system's reason (a full disk) is in errno, set by the failed call.
Failed<SaveFailure> xlsxFailure(lxw_error error, int systemError = 0)
{
    const bool zipError = error >= LXW_ERROR_ZIP_FILE_OPERATION && error <= LXW_ERROR_ZIP_CLOSE;
    return failed(
        SaveFailure{.kind = SaveFailure::Kind::XlsxNotWritten,
                    .reason = zipError && systemError != 0
                                  ? QString::fromStdString(std::generic_category().message(systemError))
                                  : QString::fromUtf8(lxw_strerror(error))});
}

// A cell's text as the writer takes it: UTF-8 with a terminating zero, in one buffer
// used again for every cell.
class Utf8Text final
{
public:
    const char *of(QAnyStringView text)
    {
        text.visit([this](auto view) {
            if constexpr (std::is_same_v<decltype(view), QStringView>) {
                m_bytes.resize(std::size_t(m_encoder.requiredSpace(view.size())));
                char *const end = m_encoder.appendToBuffer(m_bytes.data(), view);
                m_bytes.resize(std::size_t(end - m_bytes.data()));
            } else { // ASCII, which is its own UTF-8
                m_bytes.assign(view.data(), std::size_t(view.size()));
            }
        });
        return m_bytes.c_str();
    }

private:
    QStringEncoder m_encoder{QStringEncoder::Utf8};
    std::string m_bytes;
};

} // namespace

SaveOutcome writeXlsxWorkbook(const QString &path, const SheetRows &rows)
{
    Q_ASSERT(rows.rowCount <= MaxXlsxRows);
    // Rows go to disk as they are written, so memory stays flat however long the table.
    lxw_workbook_options options = {};
    options.constant_memory = LXW_TRUE;
    lxw_workbook *workbook = workbook_new_opt(QFile::encodeName(path).constData(), &options);
    if (!workbook)
        return failed(SaveFailure{.kind = SaveFailure::Kind::CannotCreateWorkbook});
    lxw_worksheet *sheet = workbook_add_worksheet(workbook, nullptr);
    if (!sheet) {
        lxw_workbook_free(workbook);
        return failed(SaveFailure{.kind = SaveFailure::Kind::CannotCreateSheet});
    }

    qint64 cellCount = 0;
    Utf8Text utf8;
    ColumnWidths widths(rows.columnCount);
    const SaveOutcome cellsWritten =
        forEachWorkbookCell(rows, [&](qsizetype row, int column, QAnyStringView text) -> SaveOutcome {
            const lxw_error error =
                worksheet_write_string(sheet, lxw_row_t(row), lxw_col_t(column), utf8.of(text), nullptr);
            if (error != LXW_NO_ERROR)
                return xlsxFailure(error);
            ++cellCount;
            widths.add(column, text);
            return {};
        });
    if (!cellsWritten) {
        lxw_workbook_free(workbook);
        return cellsWritten;
    }
    // The column widths go into the sheet when the workbook is closed, rows already
    // written or not, so they are measured while the rows are written.
    for (int column = 0; column < rows.columnCount; ++column) {
        if (const std::optional<int> width = widths.of(column)) {
            const lxw_error error =
                worksheet_set_column(sheet, lxw_col_t(column), lxw_col_t(column), *width, nullptr);
            if (error != LXW_NO_ERROR) {
                lxw_workbook_free(workbook);
                return xlsxFailure(error);
            }
        }
    }
    errno = 0;
    if (const lxw_error error = workbook_close(workbook); error != LXW_NO_ERROR)
        return xlsxFailure(error, errno);
    return checkXlsxPackage(path, cellCount);
}

} // namespace quenvo
