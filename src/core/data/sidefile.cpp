#include "core/data/sidefile.h"

#include "core/data/filesync.h"
#include "core/data/scratchfile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
QString systemReason(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
}

/// What a thing that is not a regular file is, in a user's words.
QString kindOf(mode_t mode)
{
    if (S_ISLNK(mode))
        return QStringLiteral("a symbolic link");
    if (S_ISFIFO(mode))
        return QStringLiteral("a FIFO");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("a device");
    if (S_ISDIR(mode))
        return QStringLiteral("a folder");
    if (S_ISSOCK(mode))
        return QStringLiteral("a socket");
    if (S_ISREG(mode))
        return QStringLiteral("a file");
    return QStringLiteral("not a plain file");
}

/// The process's file mode mask, read without changing it (umask() would, for a moment).
mode_t currentUmask()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("Umask:"))
                return mode_t(line.mid(6).trimmed().toUInt(nullptr, 8));
        }
    }
    return 022;
}
} // namespace

SideFile::Model SideFile::of(const QString &dataFile)
{
    struct stat st {};
    if (::stat(QFile::encodeName(dataFile).constData(), &st) == 0)
        return {st.st_uid, st.st_gid, mode_t(st.st_mode & 0666)};
    return {::geteuid(), ::getegid(), mode_t(0666 & ~currentUmask())};
}

bool SideFile::trusted(uid_t owner, gid_t group, const Model &model)
{
    // Whoever may read the data file may make them; a stranger is one who may not.
    return owner == ::geteuid() || owner == model.owner || owner == 0 || (group == model.group && (model.mode & 0040))
        || (model.mode & 0004);
}

void SideFile::shape(int fd, const Model &model)
{
    // The owner can be given by root alone; the group by any member of it.
    if (::fchown(fd, ::geteuid() == 0 ? model.owner : uid_t(-1), model.group) != 0)
        ::fchown(fd, uid_t(-1), model.group);
    ::fchmod(fd, model.mode);
}

bool SideFile::make(const QString &path, const Model &model, QString *error)
{
    const QFileInfo fi(path);
    ScratchFile scratch;
    if (!scratch.make(fi.absolutePath(), fi.completeBaseName(), QStringLiteral("side"), model, error))
        return false;
    bool taken = false;
    if (FileSync::nameNew(scratch.path(), path, &taken, error)) {
        scratch.placed();
        return true;
    }
    // Another copy made it meanwhile: theirs is used.
    return taken;
}

int SideFile::open(const QString &path, const Model &model, bool *writable, QString *error)
{
    const QByteArray native = QFile::encodeName(path);
    // No link is followed and no FIFO or device waits for a partner: what is
    // there is looked at before it is used.
    constexpr int flags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    int fd = -1;
    // The last copy of another user may remove it just after it was made: made again.
    constexpr int attempts = 3;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        fd = ::open(native.constData(), O_RDWR | flags);
        *writable = fd >= 0;
        if (fd < 0 && errno == EACCES)
            fd = ::open(native.constData(), O_RDONLY | flags);
        if (fd >= 0 || errno != ENOENT || attempt == attempts - 1)
            break;
        // A missing one is made whole under a scratch name and then given its
        // name, so no other copy meets it before it has its group and mode.
        if (!make(path, model, error))
            return -1;
    }
    if (fd < 0) {
        const int err = errno;
        struct stat st {};
        if (err == ELOOP || err == ENXIO || (::lstat(native.constData(), &st) == 0 && !S_ISREG(st.st_mode)))
            *error = QStringLiteral("it is %1, not a file").arg(kindOf(err == ELOOP ? S_IFLNK : st.st_mode));
        else
            *error = systemReason(err);
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        *error = QStringLiteral("it is %1, not a file").arg(kindOf(st.st_mode));
        ::close(fd);
        return -1;
    }
    if (!trusted(st.st_uid, st.st_gid, model)) {
        *error = QStringLiteral("it belongs to another user (uid %1) who does not share the data file").arg(st.st_uid);
        ::close(fd);
        return -1;
    }
    return fd;
}

SideFile::Attempt SideFile::placeFolder(const QByteArray &native, const QFileInfo &fi, const Model &folder)
{
    const QByteArray scratch = QFile::encodeName(
        fi.absolutePath()
        + QStringLiteral("/.%1-folder-%2-%3.tmp")
              .arg(fi.fileName())
              .arg(QCoreApplication::applicationPid())
              .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')));
    if (::mkdir(scratch.constData(), 0700) != 0)
        return Attempt::Failed;
    const int fd = ::open(scratch.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat made {}, named {};
    const bool held = fd >= 0 && ::flock(fd, LOCK_EX) == 0 && ::fstat(fd, &made) == 0
                   && ::lstat(scratch.constData(), &named) == 0 && made.st_ino == named.st_ino;
    if (!held) {
        // Another copy clearing stale folders took it between the two steps.
        if (fd >= 0)
            ::close(fd);
        ::rmdir(scratch.constData());
        return Attempt::Lost;
    }
    // The set-group-id bit a group's folder passes on is kept.
    shape(fd, Model{folder.owner, folder.group, mode_t(folder.mode | (made.st_mode & S_ISGID))});
    int err = ::renameat2(AT_FDCWD, scratch.constData(), AT_FDCWD, native.constData(), RENAME_NOREPLACE) == 0 ? 0 : errno;
    if (err == EINVAL || err == ENOSYS) {
        // A file system without the no-replace rename: a plain one, which
        // still refuses to replace a folder that holds anything.
        err = ::lstat(native.constData(), &named) == 0 ? EEXIST
            : ::rename(scratch.constData(), native.constData()) == 0 ? 0 : errno;
    }
    if (err != 0)
        ::rmdir(scratch.constData());
    ::close(fd);
    if (err == 0)
        return Attempt::Made;
    errno = err;
    return Attempt::Failed;
}

bool SideFile::usableFolder(int err, const QByteArray &native, const Model &model, QString *error)
{
    if (err != EEXIST && err != ENOTEMPTY) {
        *error = systemReason(err);
        return false;
    }
    struct stat st {};
    if (::lstat(native.constData(), &st) != 0) {
        *error = systemReason(errno);
        return false;
    }
    if (!S_ISDIR(st.st_mode)) {
        *error = QStringLiteral("it is %1, not a folder").arg(kindOf(st.st_mode));
        return false;
    }
    if (!trusted(st.st_uid, st.st_gid, model)) {
        *error = QStringLiteral("it belongs to another user (uid %1) who does not share the data file")
                                   .arg(st.st_uid);
        return false;
    }
    return true;
}

bool SideFile::makeFolder(const QString &path, const Model &model, QString *error)
{
    const QByteArray native = QFile::encodeName(path);
    // Search rights wherever the data file may be read.
    const Model folder{model.owner, model.group, mode_t(model.mode | ((model.mode & 0444) >> 2))};
    // Made and shaped under a scratch name, then given its name in one step. The
    // maker holds a lock on it meanwhile, so one a killed copy left is known.
    const QFileInfo fi(path);
    struct stat there {};
    const bool missing = ::lstat(native.constData(), &there) != 0 && errno == ENOENT;
    errno = EEXIST;
    for (int attempt = 0; missing && attempt < 3; ++attempt) {
        const Attempt a = placeFolder(native, fi, folder);
        if (a == Attempt::Made)
            return true;
        if (a == Attempt::Failed)
            break;
    }
    return usableFolder(errno, native, model, error);
}
