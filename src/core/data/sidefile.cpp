#include "core/data/sidefile.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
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
    return owner == ::geteuid() || owner == model.owner || owner == 0 || group == model.group;
}

void SideFile::shape(int fd, const Model &model)
{
    // The owner can be given by root alone; the group by any member of it.
    if (::fchown(fd, ::geteuid() == 0 ? model.owner : uid_t(-1), model.group) != 0)
        ::fchown(fd, uid_t(-1), model.group);
    ::fchmod(fd, model.mode);
}

int SideFile::open(const QString &path, const Model &model, bool *writable, QString *error)
{
    const QByteArray native = QFile::encodeName(path);
    // No link is followed and no FIFO or device waits for a partner: what is
    // there is looked at before it is used.
    constexpr int flags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    bool made = false;
    int fd = ::open(native.constData(), O_RDWR | O_CREAT | O_EXCL | flags, 0600);
    if (fd >= 0) {
        made = true;
    } else if (errno == EEXIST) {
        fd = ::open(native.constData(), O_RDWR | flags);
        *writable = fd >= 0;
        if (fd < 0 && errno == EACCES)
            fd = ::open(native.constData(), O_RDONLY | flags);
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
    if (made) {
        *writable = true;
        shape(fd, model);
    } else if (!trusted(st.st_uid, st.st_gid, model)) {
        *error = QStringLiteral("it belongs to another user (uid %1) who does not share the data file")
                                   .arg(st.st_uid);
        ::close(fd);
        return -1;
    }
    return fd;
}

bool SideFile::makeFolder(const QString &path, const Model &model, QString *error)
{
    const QByteArray native = QFile::encodeName(path);
    // Search rights wherever the data file may be read.
    const mode_t mode = model.mode | ((model.mode & 0444) >> 2);
    if (::mkdir(native.constData(), 0700) == 0) {
        const int fd = ::open(native.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd >= 0) {
            shape(fd, Model{model.owner, model.group, mode});
            ::close(fd);
        }
        return true;
    }
    if (errno != EEXIST) {
        *error = systemReason(errno);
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
