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
    return syncPath(folder, O_RDONLY | O_DIRECTORY, error);
}

bool FileSync::copyPermissions(const QString &model, const QString &path, QString *error)
{
    struct stat st {};
    if (::stat(QFile::encodeName(model).constData(), &st) != 0
        || ::chmod(QFile::encodeName(path).constData(), st.st_mode & 07777) != 0) {
        *error = QStringLiteral("cannot give '%1' the permissions of '%2': %3")
                     .arg(path, model, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    return true;
}

bool FileSync::replace(const QString &source, const QString &target, QString *error)
{
    if (!syncFile(source, error))
        return false;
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
