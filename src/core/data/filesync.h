#pragma once

#include <QString>

/// What a new file needs of the disk before it takes its name: the file flushed
/// before the rename, the folder flushed after.
class FileSync {
public:
    /// Flushes a file's contents to the disk; false with the system's reason.
    static bool syncFile(const QString &path, QString *error);
    /// Flushes a folder, so a rename in it survives a power cut.
    static bool syncFolder(const QString &folder, QString *error);
    /// Replaces `target` by `source` in one step (both in one folder); the
    /// folder is flushed afterwards. `target` is never removed first.
    static bool replace(const QString &source, const QString &target, QString *error);
    /// Gives `source` the name `target` in one step only while no file has that
    /// name, so a file another copy made meanwhile is never replaced; flushed like
    /// replace(). `taken` tells whether the name was in use.
    static bool placeNew(const QString &source, const QString &target, bool *taken, QString *error);
    /// placeNew() without flushing: for files whose contents do not matter.
    static bool nameNew(const QString &source, const QString &target, bool *taken, QString *error);
};
