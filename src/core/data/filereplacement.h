#pragma once

#include "core/data/dberror.h"

#include <QString>

/// The step that compaction and repair end with: a finished copy takes the data
/// file's place by an atomic rename, with the data file's owner, group and mode,
/// so every user who shared the file still can. A user who may not write the
/// data file, or whose new file could not be given its owner and group, may not
/// replace it: that is known before any work is done, and told with the reason.
class FileReplacement {
public:
    /// Whether this user may replace `realFile` by a file of its own making.
    static DbError mayReplace(const QString &realFile);
    /// Replaces `realFile` by the finished `copy` (in the same folder): refused
    /// while a journal the engine would play back lies beside the data file, or
    /// when the copy cannot be given the data file's owner, group and mode.
    static DbError replace(const QString &copy, const QString &realFile);
};
