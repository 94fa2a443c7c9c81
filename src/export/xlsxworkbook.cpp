#include "export/xlsxworkbook.h"

#include "export/workbookcontent.h"
#include "export/xlsxpackagecheck.h"

#include <QFile>

#include <xlsxwriter.h>

namespace quenvo {

namespace {

QString xlsxFailure(lxw_error error)
{
    return QStringLiteral("无法写入 xlsx 文件：%1").arg(QString::fromUtf8(lxw_strerror(error)));
}

} // namespace

std::optional<QString> writeXlsxWorkbook(const QString &path, const std::vector<DeviceRowCells> &rows)
{
    // Rows go to disk as they are written, so memory stays flat however long the table.
    lxw_workbook_options options = {};
    options.constant_memory = LXW_TRUE;
    lxw_workbook *workbook = workbook_new_opt(QFile::encodeName(path).constData(), &options);
    if (!workbook)
        return QStringLiteral("无法创建 xlsx 工作簿");
    lxw_worksheet *sheet = workbook_add_worksheet(workbook, nullptr);
    if (!sheet) {
        lxw_workbook_free(workbook);
        return QStringLiteral("无法创建工作表");
    }

    qint64 cellCount = 0;
    const std::optional<QString> failure = forEachWorkbookCell(
        rows, [&](std::size_t row, int column, const QString &text) -> std::optional<QString> {
            const lxw_error error = worksheet_write_string(sheet, lxw_row_t(row), lxw_col_t(column),
                                                           text.toUtf8().constData(), nullptr);
            if (error != LXW_NO_ERROR)
                return xlsxFailure(error);
            ++cellCount;
            return std::nullopt;
        });
    if (failure) {
        lxw_workbook_free(workbook);
        return failure;
    }
    if (const lxw_error error = workbook_close(workbook); error != LXW_NO_ERROR)
        return xlsxFailure(error);
    return checkXlsxPackage(path, cellCount);
}

} // namespace quenvo
