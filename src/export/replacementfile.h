#pragma once

#include "export/savefailure.h"
#include "export/savetarget.h"

#include <QString>

namespace quenvo {

// The new content of a file, written beside it and put in its place only when complete,
// so that a save that fails or is killed never damages what was there.
//
// Saving under the name of a symbolic link replaces the file the link leads to and keeps
// the link, as editors do; only a regular file is ever replaced (findSaveTarget() says
// which links are followed). Where the system allows it (Linux, O_TMPFILE) the new file has
// no name until it is complete, so a killed save leaves nothing behind. Elsewhere it is
// written under a name of its own, ".quenvo-XXXXXXXX.tmp", locked while it is written;
// a later save in the same folder removes such files that nobody holds locked any more.
// The system's calls live in one file per platform (replacementfile_posix.cpp; see
// docs/porting.md).
class ReplacementFile final
{
public:
    ReplacementFile() = default;
    // Discards the new content unless it was committed.
    ~ReplacementFile();
    Q_DISABLE_COPY_MOVE(ReplacementFile)

    // Starts the replacement of `fileName`, which need not exist yet.
    SaveOutcome open(const QString &fileName);

    // The file being written, as a C library file descriptor.
    int descriptor() const { return m_descriptor; }
    // A name that opens the file being written, for writers that open by name.
    QString path() const { return m_path; }

    // Makes the written content reach the disk and puts it in the target's place, with the
    // target's permissions. When it cannot, the target is as it was.
    SaveOutcome commit();

private:
    // False where the system or its file system has no unnamed files.
    bool createUnnamed();
    SaveOutcome createNamed();
    void discard();

    QString m_fileName; // as the user named it, for messages
    SaveTarget m_target;
    QByteArray m_temporaryName; // in the target's folder; empty while the file has no name
    QString m_path;
    int m_descriptor = -1;
};

// Removes what killed saves left in `folder`: files named as ReplacementFile names them
// that no live save holds locked.
void removeStaleTemporaries(const QString &folder);

} // namespace quenvo
