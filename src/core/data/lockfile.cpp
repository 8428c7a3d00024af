#include "core/data/lockfile.h"

#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

QString LockFile::pathFor(const QString &dataFile)
{
    const QFileInfo fi(dataFile);
    return fi.path() + u'/' + fi.completeBaseName() + QStringLiteral(".ldb");
}

bool LockFile::acquire(const QString &path, Kind kind, QString *error)
{
    release();
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
        if (error)
            *error = QStringLiteral("Cannot open lock file %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    const int op = (kind == Kind::Exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB;
    if (::flock(fd, op) != 0) {
        const int err = errno;
        ::close(fd);
        if (error)
            *error = err == EWOULDBLOCK ? QStringLiteral("File already in use")
                                        : QString::fromLocal8Bit(std::strerror(err));
        return false;
    }
    m_fd = fd;
    return true;
}

void LockFile::release()
{
    if (m_fd >= 0) {
        ::flock(m_fd, LOCK_UN);
        ::close(m_fd);
        m_fd = -1;
    }
}
