#include "core/data/writeturn.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

namespace {

/// The two bytes locked: the gate, held while waiting for the turn, and the turn.
constexpr off_t GateByte = 0;
constexpr off_t TurnByte = 1;
/// A waiting copy is woken this often to see whether its time is up.
constexpr long WakeMs = 50;

void wakeOnly(int) {}

/// The signal that interrupts a wait; its handler does nothing and, installed
/// without SA_RESTART, makes the waiting call return.
int wakeSignal()
{
    static const int signal = [] {
        const int s = SIGRTMIN + 7;
        struct sigaction sa {};
        sa.sa_handler = wakeOnly;
        sigemptyset(&sa.sa_mask);
        ::sigaction(s, &sa, nullptr);
        return s;
    }();
    return signal;
}

bool lockByte(int fd, off_t byte, short type, int cmd)
{
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = byte;
    fl.l_len = 1;
    return ::fcntl(fd, cmd, &fl) == 0;
}

void unlockByte(int fd, off_t byte)
{
    lockByte(fd, byte, F_UNLCK, F_OFD_SETLK);
}

enum class Wait { Locked, TimedOut, Failed };

/// Takes the byte, waiting until `clock` has run `timeoutMs` at most.
Wait lockWithin(int fd, off_t byte, const QElapsedTimer &clock, int timeoutMs)
{
    if (lockByte(fd, byte, F_WRLCK, F_OFD_SETLK))
        return Wait::Locked;
    if (errno != EAGAIN && errno != EACCES)
        return Wait::Failed;
    // A periodic wake-up, to this thread alone: a wake-up that comes just before
    // the wait starts is followed by the next one.
    sigevent ev {};
    ev.sigev_notify = SIGEV_THREAD_ID;
    ev.sigev_signo = wakeSignal();
    ev._sigev_un._tid = ::gettid();
    timer_t timer;
    if (::timer_create(CLOCK_MONOTONIC, &ev, &timer) != 0)
        return Wait::Failed;
    const timespec period{0, WakeMs * 1000000L};
    const itimerspec every{period, period};
    if (::timer_settime(timer, 0, &every, nullptr) != 0) {
        // Without its wake-up the wait could outlast its time; the reason is the system's.
        const int err = errno;
        ::timer_delete(timer);
        errno = err;
        return Wait::Failed;
    }
    Wait result = Wait::Failed;
    for (;;) {
        if (lockByte(fd, byte, F_WRLCK, F_OFD_SETLKW)) {
            result = Wait::Locked;
            break;
        }
        if (errno != EINTR)
            break;
        if (clock.elapsed() >= timeoutMs) {
            result = Wait::TimedOut;
            break;
        }
    }
    ::timer_delete(timer);
    return result;
}

} // namespace

QString WriteTurn::pathFor(const QString &lockFile)
{
    const QFileInfo fi(lockFile);
    return fi.path() + u'/' + fi.completeBaseName() + QStringLiteral(".wlk");
}

void WriteTurn::use(const QString &path, const SideFile::Model &model, bool writes)
{
    close();
    m_path = writes ? path : QString();
    m_model = model;
}

WriteTurn::Turn WriteTurn::take(int timeoutMs, QString *error)
{
    if (m_held || m_path.isEmpty())
        return Turn::Taken;
    if (m_fd < 0) {
        bool writable = false;
        QString why;
        const int fd = SideFile::open(m_path, m_model, &writable, &why);
        if (fd >= 0 && !writable) {
            ::close(fd);
            why = QStringLiteral("it cannot be written");
        }
        if (fd < 0 || !writable) {
            *error = QStringLiteral("cannot open turn file %1: %2").arg(m_path, why);
            return Turn::Failed;
        }
        m_fd = fd;
    }
    QElapsedTimer clock;
    clock.start();
    Wait wait = lockWithin(m_fd, GateByte, clock, timeoutMs);
    int err = errno;
    if (wait == Wait::Locked) {
        wait = lockWithin(m_fd, TurnByte, clock, timeoutMs);
        err = errno;
        unlockByte(m_fd, GateByte);
    }
    m_held = wait == Wait::Locked;
    if (wait == Wait::Failed)
        *error = QString::fromLocal8Bit(std::strerror(err));
    return wait == Wait::Locked ? Turn::Taken : wait == Wait::TimedOut ? Turn::TimedOut : Turn::Failed;
}

void WriteTurn::give()
{
    if (!m_held)
        return;
    unlockByte(m_fd, TurnByte);
    m_held = false;
}

void WriteTurn::close()
{
    give();
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}
