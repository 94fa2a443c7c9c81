#pragma once

#include "export/savefailure.h"

#include <QByteArray>
#include <QString>

#include <optional>

#include <sys/stat.h>

namespace quenvo {

// The file a save replaces or creates: a name in a folder held open, so that every later
// step acts on that folder whatever happens to the path that led to it.
struct SaveTarget
{
    int folder = -1;                     // an O_PATH descriptor of the folder; the caller closes it
    QString folderPath;                  // for messages and the clean-up of stale temporaries
    QByteArray name;                     // the file's name in the folder, never a symbolic link
    std::optional<struct stat> existing; // the regular file that is replaced, if there is one
};

// Follows the chain of symbolic links that starts at `fileName`, one link at a time, to
// the file a save replaces. Refused: a chain that ends at anything but a
// regular file or a free name (a FIFO, a device, a folder), a link in a shared sticky
// folder (as /tmp) that belongs neither to this user nor to the folder's owner (the
// rule the kernel applies to the links it follows itself), and a link that leads to a free
// name in such a folder, where anyone could put something under that name first.
Result<SaveTarget, SaveFailure> findSaveTarget(const QString &fileName);

// What a name that is no regular file is, for the messages that refuse it.
SaveFailure::FileType saveFileType(mode_t mode);

// Whether the file that `target` names is still one a save may replace: nothing, or a
// regular file.
SaveOutcome checkSaveTargetUnchanged(const SaveTarget &target, const QString &fileName);

} // namespace quenvo
