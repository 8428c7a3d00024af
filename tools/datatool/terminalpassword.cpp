#include "datatool/terminalpassword.h"

#include "core/data/server/serverprofile.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace {

// What a signal handler needs to give the terminal its echo back before the tool ends.
int g_tty = -1;
termios g_saved{};

void restoreAndEnd(int signal)
{
    ::tcsetattr(g_tty, TCSAFLUSH, &g_saved);
    // The handler was reset to the default action: the signal ends the tool once it returns.
    ::raise(signal);
}

constexpr int kEnding[] = {SIGINT, SIGQUIT, SIGTERM, SIGHUP};

/// Echo off on `tty` for its lifetime; an ending signal puts it back first.
class QuietTerminal {
public:
    explicit QuietTerminal(int tty) : m_tty(tty)
    {
        if (::tcgetattr(tty, &m_old) != 0)
            return;
        g_tty = tty;
        g_saved = m_old;
        struct sigaction onEnd {};
        onEnd.sa_handler = restoreAndEnd;
        onEnd.sa_flags = SA_RESETHAND;
        sigemptyset(&onEnd.sa_mask);
        for (int i = 0; i < int(std::size(kEnding)); ++i)
            ::sigaction(kEnding[i], &onEnd, &m_previous[i]);
        termios quiet = m_old;
        quiet.c_lflag &= ~tcflag_t(ECHO | ECHOE | ECHOK | ECHONL);
        m_quiet = ::tcsetattr(tty, TCSAFLUSH, &quiet) == 0;
    }
    ~QuietTerminal()
    {
        if (g_tty < 0)
            return;
        ::tcsetattr(m_tty, TCSAFLUSH, &m_old);
        for (int i = 0; i < int(std::size(kEnding)); ++i)
            ::sigaction(kEnding[i], &m_previous[i], nullptr);
        g_tty = -1;
    }
    QuietTerminal(const QuietTerminal &) = delete;
    QuietTerminal &operator=(const QuietTerminal &) = delete;

    /// True when echo is off.
    bool quiet() const { return m_quiet; }

private:
    int m_tty;
    termios m_old{};
    struct sigaction m_previous[std::size(kEnding)] {};
    bool m_quiet = false;
};

void writeAll(int fd, const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        done += n;
    }
}

/// One line from `fd` without its end; false when the input ends first.
bool readLine(int fd, QByteArray *line)
{
    for (;;) {
        char c = 0;
        const ssize_t n = ::read(fd, &c, 1);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        if (c == '\n' || c == '\r')
            return true;
        line->append(c);
    }
}

} // namespace

QString TerminalPassword::prompt(const QString &profile, const QString &user)
{
    const QString name = ServerProfile::isProfile(profile) ? ServerProfile::nameOf(profile) : profile;
    QString text = user.isEmpty() ? QStringLiteral("Password on the server of %1: ").arg(name)
                                  : QStringLiteral("Password of %1 on the server of %2: ").arg(user, name);
    // A file name is no way to send the terminal its control sequences.
    for (QChar &c : text) {
        if (c.category() == QChar::Other_Control)
            c = u'?';
    }
    return text;
}

bool TerminalPassword::ask(const QString &profile, const QString &user, QString *password)
{
    const int tty = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (tty < 0)
        return false;
    QByteArray typed;
    bool answered = false;
    {
        const QuietTerminal quiet(tty);
        // A password is never read where it would be shown.
        if (quiet.quiet()) {
            writeAll(tty, prompt(profile, user).toLocal8Bit());
            answered = readLine(tty, &typed);
            writeAll(tty, "\n");
        }
    }
    ::close(tty);
    if (answered)
        *password = QString::fromLocal8Bit(typed);
    typed.fill('\0');
    return answered;
}
