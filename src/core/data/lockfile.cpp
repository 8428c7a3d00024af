#include "core/data/lockfile.h"

#include "core/data/writeturn.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
/// A copy letting go holds the exclusive lock for a moment to remove the file;
/// an open meeting that moment (or the file's removal) tries again this many
/// times before it is refused.
constexpr int ReleaseAttempts = 20;
constexpr useconds_t ReleasePause = 1000;

/// True when `path` still names the file open as `fd` (it was not removed and
/// made anew by another copy).
bool namesFile(const QByteArray &path, int fd)
{
    struct stat locked {}, named {};
    return ::fstat(fd, &locked) == 0 && ::lstat(path.constData(), &named) == 0 && locked.st_dev == named.st_dev
        && locked.st_ino == named.st_ino;
}
} // namespace

QString LockFile::pathFor(const QString &dataFile)
{
    const QFileInfo fi(dataFile);
    QString real = fi.canonicalFilePath();
    if (real.isEmpty()) {
        // Not there yet: beside it in the real folder.
        const QString folder = QFileInfo(fi.absolutePath()).canonicalFilePath();
        real = (folder.isEmpty() ? fi.absolutePath() : folder) + u'/' + fi.fileName();
    }
    const QFileInfo target(real);
    return target.path() + u'/' + target.completeBaseName() + QStringLiteral(".ldb");
}

bool LockFile::acquire(const QString &path, Kind kind, const SideFile::Model &model, QString *error)
{
    release();
    const QByteArray native = QFile::encodeName(path);
    const int op = (kind == Kind::Exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB;
    int err = 0;
    for (int attempt = 1; attempt <= ReleaseAttempts; ++attempt) {
        // A lock needs no write access: a user who may only read the file shares it too.
        bool writable = false;
        QString why;
        const int fd = SideFile::open(path, model, &writable, &why);
        if (fd < 0) {
            if (error)
                *error = QStringLiteral("Cannot open lock file %1: %2").arg(path, why);
            return false;
        }
        const bool locked = ::flock(fd, op) == 0;
        err = locked ? 0 : errno;
        // The last copy may have removed the file between our open and our lock:
        // a lock on a removed file is seen by nobody, so take the new one.
        const bool current = namesFile(native, fd);
        if (locked && current) {
            m_fd = fd;
            m_path = native;
            m_model = model;
            return true;
        }
        ::close(fd);
        if (!locked && err != EWOULDBLOCK)
            break;
        if (!locked && current)
            ::usleep(ReleasePause);
    }
    if (error)
        *error = err == EWOULDBLOCK || err == 0 ? QStringLiteral("File already in use")
                                                : QString::fromLocal8Bit(std::strerror(err));
    return false;
}

void LockFile::release()
{
    if (m_fd < 0)
        return;
    // Granted at once only when no other copy holds the file: then this copy is
    // the last, and the lock file goes, unless another copy already made a new one.
    if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0 && namesFile(m_path, m_fd)) {
        // Copies take turns only while they hold the file, so the turn file goes too.
        // Only a turn file: whatever else a stranger put under its name stays.
        const QByteArray turn = QFile::encodeName(WriteTurn::pathFor(QFile::decodeName(m_path)));
        struct stat st {};
        if (::lstat(turn.constData(), &st) == 0 && S_ISREG(st.st_mode) && SideFile::trusted(st.st_uid, st.st_gid, m_model))
            ::unlink(turn.constData());
        ::unlink(m_path.constData());
    }
    ::flock(m_fd, LOCK_UN);
    ::close(m_fd);
    m_fd = -1;
    m_path.clear();
}
