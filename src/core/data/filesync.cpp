/*
 * Flushes files and folders to the disk and renames finished files into place. replace() and
 * placeNew() share one order: flush the source, rename it, then flush the target's folder; a
 * failed first flush stops them before any name changes. replace() takes over the target's name,
 * while placeNew() goes through nameNew(), which refuses a name in use. A false result comes with
 * the reason in `error`.
 */
#include "core/data/filesync.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
bool syncPath(const QString &path, int flags, QString *error)
{
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
    if (fd < 0) {
        *error = QStringLiteral("cannot open '%1': %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    // The message is built before close(), which may itself change errno.
    const bool ok = ::fsync(fd) == 0;
    if (!ok)
        *error = QStringLiteral("cannot write '%1' to the disk: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
    ::close(fd);
    return ok;
}
} // namespace

bool FileSync::syncFile(const QString &path, QString *error)
{
    return syncPath(path, O_RDONLY, error);
}

bool FileSync::syncFolder(const QString &folder, QString *error)
{
    // O_DIRECTORY makes the open fail when the path names something other than a folder.
    return syncPath(folder, O_RDONLY | O_DIRECTORY, error);
}

bool FileSync::replace(const QString &source, const QString &target, QString *error)
{
    if (!syncFile(source, error))
        return false;
    // The system swaps the name in one step, so others see either the old file or the whole new
    // one. If it fails, both files keep their names.
    if (std::rename(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) != 0) {
        *error = QStringLiteral("cannot rename '%1' to '%2': %3")
                     .arg(source, target, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    // The new file has its name now; a folder that cannot be flushed does not undo that.
    QString ignored;
    syncFolder(QFileInfo(target).absolutePath(), &ignored);
    return true;
}

bool FileSync::placeNew(const QString &source, const QString &target, bool *taken, QString *error)
{
    *taken = false;
    // A failed flush leaves `taken` false, so a caller that tries another name after a collision
    // gives up here instead of looping.
    if (!syncFile(source, error) || !nameNew(source, target, taken, error))
        return false;
    QString ignored;
    syncFolder(QFileInfo(target).absolutePath(), &ignored);
    return true;
}

bool FileSync::nameNew(const QString &source, const QString &target, bool *taken, QString *error)
{
    *taken = false;
    const QByteArray from = QFile::encodeName(source);
    const QByteArray to = QFile::encodeName(target);
    int err = 0;
    // The test for a free name and the rename are one system call, so no other copy can take the
    // name in between.
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) != 0) {
        err = errno;
        if (err == EINVAL || err == ENOSYS) {
            // A file system without the no-replace rename: a second name for the
            // new file fails just the same when the name is taken.
            err = ::link(from.constData(), to.constData()) == 0 ? 0 : errno;
            // The file has both names at this point; dropping the old one completes the move.
            if (err == 0)
                ::unlink(from.constData());
        }
    }
    if (err == 0)
        return true;
    *taken = err == EEXIST;
    *error = *taken ? QStringLiteral("%1 already exists; it is not overwritten").arg(target)
                    : QStringLiteral("cannot name the new file %1: %2").arg(target, QString::fromLocal8Bit(std::strerror(err)));
    return false;
}
