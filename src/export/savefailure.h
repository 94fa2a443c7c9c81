#pragma once

#include "result/result.h"

#include <QString>

namespace quenvo {

enum class WorkbookFormat
{
    Xlsx,
    Xls
};

// Why a file was not saved: what went wrong, and the details its message names. The text
// the user reads is saveFailureText()'s.
struct SaveFailure
{
    enum class Kind
    {
        TooManyRows,              // refused before anything was written: rowCount over rowLimit of format
        CannotCreateFile,         // nothing could be created in the folder `path`: reason
        CannotWrite,              // the content could not be written: reason
        CannotSaveAs,             // the name `path` could not be given to the file: reason
        NotRegularFile,           // `path` is, or leads to, `otherPath`, which is a fileType
        LinkToFreeSharedName,     // `path` leads to the free name `freeName` in the shared folder `otherPath`
        OthersLinkInSharedFolder, // `path` passes through `otherPath`, another user's link in a shared folder
        UnreadableLink,           // `path` passes through the link `otherPath`, which cannot be read
        EndlessLinks,             // `path` starts a chain of links that does not end
        SeveralHardLinks,         // `path` is one of linkCount names of one file
        CellTooLong,              // the cell at cellRow, cellColumn holds cellLength characters
        XlsTooLarge,              // the content is more than an .xls file holds
        CannotCreateWorkbook,     // the .xlsx writer could not start a workbook
        CannotCreateSheet,        // ...or a sheet in it
        XlsxNotWritten,           // the .xlsx writer failed: reason, its own words or the system's
        XlsxIncomplete,           // the package read back is damaged or cut short
    };
    // What a name that is no regular file is.
    enum class FileType
    {
        Fifo,
        Device,
        Folder,
        Socket,
        Other,
    };

    // Every member has an initializer: a failure names only the members its kind uses.
    Kind kind = Kind::CannotWrite;
    QString path{};
    QString otherPath{};
    QString freeName{};
    QString reason{}; // the system's or the writer's own description
    FileType fileType = FileType::Other;
    WorkbookFormat format = WorkbookFormat::Xlsx;
    qsizetype rowCount = 0;
    qsizetype rowLimit = 0;
    qsizetype cellRow = 0;
    int cellColumn = 0;
    qsizetype cellLength = 0;
    qsizetype linkCount = 0;

    friend bool operator==(const SaveFailure &, const SaveFailure &) = default;
};

// What a save, or one of its steps, gives back.
using SaveOutcome = Result<void, SaveFailure>;

// The failure as the window and the command line show it.
QString saveFailureText(const SaveFailure &failure);

} // namespace quenvo
