#include "core/data/scratchfile.h"

#include "core/data/lockfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr int NameAttempts = 100;

/// The hold on a scratch file: a lock on its first byte, which the engine never
/// locks. It belongs to the open file description, as the presence lock does.
bool hold(int fd)
{
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = 0;
    fl.l_len = 1;
    return ::fcntl(fd, F_OFD_SETLK, &fl) == 0;
}

/// True when `path` still names the file open as `fd`.
bool names(const QByteArray &path, int fd)
{
    struct stat open {}, named {};
    return ::fstat(fd, &open) == 0 && ::lstat(path.constData(), &named) == 0 && open.st_dev == named.st_dev
        && open.st_ino == named.st_ino;
}
} // namespace

bool ScratchFile::make(const QString &folder, const QString &baseName, const QString &purpose,
                       const SideFile::Model &model, QString *error)
{
    discard();
    for (int attempt = 0; attempt < NameAttempts; ++attempt) {
        const QString path = QDir(folder).absoluteFilePath(
            QStringLiteral(".%1-%2-%3-%4.tmp")
                .arg(baseName, purpose)
                .arg(QCoreApplication::applicationPid())
                .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')));
        const QByteArray native = QFile::encodeName(path);
        const int fd = ::open(native.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            *error = QStringLiteral("cannot make a scratch file in '%1': %2")
                         .arg(folder, QString::fromLocal8Bit(std::strerror(errno)));
            return false;
        }
        // Another copy clearing stale files may have taken it between the two steps.
        if (!hold(fd) || !names(native, fd)) {
            ::close(fd);
            continue;
        }
        // The engine must be able to write it, whatever the data file's mode.
        SideFile::shape(fd, SideFile::Model{model.owner, model.group, mode_t(model.mode | S_IRUSR | S_IWUSR)});
        m_path = path;
        m_fd = fd;
        return true;
    }
    *error = QStringLiteral("cannot make a scratch file in '%1'").arg(folder);
    return false;
}

void ScratchFile::placed()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_path.clear();
}

void ScratchFile::discard()
{
    if (m_fd < 0)
        return;
    removeWithCompanions(m_path);
    placed();
}

void ScratchFile::removeWithCompanions(const QString &path)
{
    QFile::remove(path + QStringLiteral("-journal"));
    QFile::remove(LockFile::pathFor(path));
    QFile::remove(path);
}

void ScratchFile::removeStale(const QString &folder, const QString &baseName)
{
    // Its own, and those made for the side files of its own (the lock file beside
    // a scratch file is made under a scratch name of that scratch file's).
    const QRegularExpression scratch(
        QStringLiteral("^\\.\\.?%1-(?:[a-z]+-\\d+-[0-9a-f]{8}-)?[a-z]+-\\d+-[0-9a-f]{8}\\.tmp$")
            .arg(QRegularExpression::escape(baseName)));
    const QDir dir(folder);
    const QStringList entries = dir.entryList({QStringLiteral(".*.tmp")}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : entries) {
        if (!scratch.match(name).hasMatch())
            continue;
        const QString path = dir.absoluteFilePath(name);
        const QByteArray native = QFile::encodeName(path);
        // One this user may not write is another user's to clear.
        const int fd = ::open(native.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && hold(fd) && names(native, fd))
            removeWithCompanions(path);
        ::close(fd);
    }
    // A side folder being made (SideFile::makeFolder) is held with flock while it is.
    static const QRegularExpression folderScratch(QStringLiteral("^\\..+-folder-\\d+-[0-9a-f]{8}\\.tmp$"));
    for (const QString &name : dir.entryList({QStringLiteral(".*-folder-*.tmp")}, QDir::Dirs | QDir::Hidden | QDir::NoSymLinks)) {
        if (!folderScratch.match(name).hasMatch())
            continue;
        const QByteArray native = QFile::encodeName(dir.absoluteFilePath(name));
        const int fd = ::open(native.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && names(native, fd))
            ::rmdir(native.constData());
        ::close(fd);
    }
}
