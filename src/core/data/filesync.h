#pragma once

#include <QString>

/// What a replacement of the data file needs of the disk: a new file flushed
/// before it takes the data file's name, the folder flushed after, and the new
/// file given the data file's permissions (copies of other users share it).
class FileSync {
public:
    /// Flushes a file's contents to the disk; false with the system's reason.
    static bool syncFile(const QString &path, QString *error);
    /// Flushes a folder, so a rename in it survives a power cut.
    static bool syncFolder(const QString &folder, QString *error);
    /// Gives `path` the permission bits of `model`.
    static bool copyPermissions(const QString &model, const QString &path, QString *error);
    /// Replaces `target` by `source` in one step (both in one folder); the
    /// folder is flushed afterwards. `target` is never removed first.
    static bool replace(const QString &source, const QString &target, QString *error);
};
