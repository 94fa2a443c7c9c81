/*
 * Turns a SaveFailure into the one sentence the user reads. The switch on its kind picks the text
 * and fills in just the members that kind sets. Every text goes through
 * QCoreApplication::translate under the "SaveFile" or "SaveFailure" context, so a loaded
 * translation replaces it. nativePath shows paths with the platform's separators, and fileTypeText
 * names what a non-regular file is for the NotRegularFile message.
 */
#include "export/savefailure.h"

#include "export/workbookcontent.h"

#include <QCoreApplication>
#include <QDir>

namespace quenvo {

namespace {

QString nativePath(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// Other breaks out of the switch to the same generic text that any value outside the listed ones
// gets.
QString fileTypeText(SaveFailure::FileType type)
{
    switch (type) {
    case SaveFailure::FileType::Fifo:
        return QCoreApplication::translate("SaveFile", "命名管道");
    case SaveFailure::FileType::Device:
        return QCoreApplication::translate("SaveFile", "设备");
    case SaveFailure::FileType::Folder:
        return QCoreApplication::translate("SaveFile", "文件夹");
    case SaveFailure::FileType::Socket:
        return QCoreApplication::translate("SaveFile", "套接字");
    case SaveFailure::FileType::Other:
        break;
    }
    return QCoreApplication::translate("SaveFile", "特殊文件");
}

} // namespace

QString saveFailureText(const SaveFailure &failure)
{
    using Kind = SaveFailure::Kind;
    // Converted once, before the switch, even for kinds such as TooManyRows or CannotWrite that
    // never show a path.
    const QString path = nativePath(failure.path);
    switch (failure.kind) {
    case Kind::TooManyRows:
        // Only the .xls text adds the advice to save as .xlsx. The extension is passed as %2, so
        // translations never carry it. %1 and %3 come from checkRowLimit's rowCount and rowLimit.
        if (failure.format == WorkbookFormat::Xls)
            return QCoreApplication::translate("SaveFailure",
                                               "表格有 %1 行，而 %2 文件最多容纳 %3 行；请保存为 .xlsx 文件")
                .arg(failure.rowCount)
                .arg(QStringLiteral(".xls"))
                .arg(failure.rowLimit);
        return QCoreApplication::translate("SaveFailure", "表格有 %1 行，而 %2 文件最多容纳 %3 行")
            .arg(failure.rowCount)
            .arg(QStringLiteral(".xlsx"))
            .arg(failure.rowLimit);
    case Kind::CannotCreateFile:
        // For this kind, path is the folder that could not be opened, not the file.
        return QCoreApplication::translate("SaveFile", "无法在文件夹“%1”中创建文件：%2")
            .arg(path, failure.reason);
    case Kind::CannotWrite:
        return QCoreApplication::translate("SaveFile", "写入文件失败：%1").arg(failure.reason);
    case Kind::CannotSaveAs:
        return QCoreApplication::translate("SaveFile", "无法以“%1”为名保存：%2").arg(path, failure.reason);
    case Kind::NotRegularFile:
        // %1 is the name the user asked for, and %2 is where its chain of links ended. The two are
        // the same when the name is not a link.
        return QCoreApplication::translate("SaveFile", "无法以“%1”为名保存：“%2”是%3，保存只替换普通文件")
            .arg(path, nativePath(failure.otherPath), fileTypeText(failure.fileType));
    case Kind::LinkToFreeSharedName:
        return QCoreApplication::translate("SaveFile",
                                           "无法以“%1”为名保存：符号链接指向共享文件夹“%2”中还不存在的“%3”")
            .arg(path, nativePath(failure.otherPath), failure.freeName);
    case Kind::OthersLinkInSharedFolder:
        return QCoreApplication::translate(
                   "SaveFile", "无法以“%1”为名保存：“%2”是共享文件夹中属于他人的符号链接，不跟随它")
            .arg(path, nativePath(failure.otherPath));
    case Kind::UnreadableLink:
        return QCoreApplication::translate("SaveFile", "无法以“%1”为名保存：读不出符号链接“%2”")
            .arg(path, nativePath(failure.otherPath));
    case Kind::SeveralHardLinks:
        // Separate arg() calls are used because linkCount is a number, not a string.
        return QCoreApplication::translate(
                   "SaveFile", "无法以“%1”为名保存：这个文件有 %2 个名称（硬链接），替换后其他名称仍是旧内容")
            .arg(path)
            .arg(failure.linkCount);
    case Kind::EndlessLinks:
        return QCoreApplication::translate("SaveFile", "“%1”是一串走不到头的符号链接").arg(path);
    case Kind::CellTooLong:
        // The limit shown is the MaxCellTextLength constant, not a member of the failure.
        // cellAddress turns the row and column into the cell's name.
        return QCoreApplication::translate("SaveFile",
                                           "单元格 %1 有 %2 个字符，超过了单元格能容纳的 %3 个字符")
            .arg(cellAddress(failure.cellRow, failure.cellColumn))
            .arg(failure.cellLength)
            .arg(MaxCellTextLength);
    case Kind::XlsTooLarge:
        return QCoreApplication::translate("SaveFile",
                                           "表格的内容超过了 .xls 文件能容纳的 4 GB；请保存为 .xlsx 文件");
    case Kind::CannotCreateWorkbook:
        return QCoreApplication::translate("SaveFile", "无法创建 xlsx 工作簿");
    case Kind::CannotCreateSheet:
        return QCoreApplication::translate("SaveFile", "无法创建工作表");
    case Kind::XlsxNotWritten:
        return QCoreApplication::translate("SaveFile", "无法写入 xlsx 文件：%1").arg(failure.reason);
    // XlsxIncomplete breaks to the return below. That way every path, including an out-of-range
    // kind, yields a message.
    case Kind::XlsxIncomplete:
        break;
    }
    return QCoreApplication::translate("SaveFile", "xlsx 文件没有完整写出（临时文件夹所在的磁盘可能已满）");
}

} // namespace quenvo
