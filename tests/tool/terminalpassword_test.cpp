#include "datatool/terminalpassword.h"

#include <QByteArray>
#include <cerrno>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <gtest/gtest.h>

namespace {

const QString kProfile = QStringLiteral("/srv/shop.tlyserver");
const QString kUser = QStringLiteral("clerk");

/// What the asker in a child process gave: its exit status says so.
enum Outcome { Declined = 10, Answered = 11, AnsweredOtherText = 12, EchoLeftOff = 13 };

[[noreturn]] void askAndExit(const char *expected)
{
    QString password = QStringLiteral("untouched");
    const bool answered = TerminalPassword::ask(kProfile, kUser, &password);
    if (!answered)
        _exit(password == QLatin1String("untouched") ? Declined : AnsweredOtherText);
    termios now{};
    if (::tcgetattr(STDIN_FILENO, &now) == 0 && !(now.c_lflag & ECHO))
        _exit(EchoLeftOff);
    _exit(password == QLatin1String(expected) ? Answered : AnsweredOtherText);
}

int statusOf(pid_t child)
{
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

/// Reads what the terminal shows until `text` has appeared (or the child is gone).
QByteArray readUntil(int master, const QByteArray &text)
{
    QByteArray shown;
    while (!shown.contains(text)) {
        char buffer[256];
        const ssize_t n = ::read(master, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        shown.append(buffer, n);
    }
    return shown;
}

TEST(TerminalPassword, WithoutATerminalItDeclines)
{
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A new session has no controlling terminal, as under cron or a service.
        ::setsid();
        askAndExit("");
    }
    EXPECT_EQ(statusOf(child), Declined);
}

TEST(TerminalPassword, ReadsALineAtTheTerminalWithoutEchoAndGivesTheEchoBack)
{
    int master = -1;
    const pid_t child = ::forkpty(&master, nullptr, nullptr, nullptr);
    ASSERT_GE(child, 0);
    if (child == 0)
        askAndExit("s3cret WW");
    const QByteArray prompt = TerminalPassword::prompt(kProfile, kUser).toLocal8Bit();
    EXPECT_EQ(prompt, QByteArray("Password of clerk on the server of shop: "));
    QByteArray shown = readUntil(master, prompt);
    ASSERT_TRUE(shown.contains(prompt)) << shown.toStdString();
    // The prompt comes once echo is off: what is typed now is not shown.
    termios settings{};
    ASSERT_EQ(::tcgetattr(master, &settings), 0);
    EXPECT_FALSE(settings.c_lflag & ECHO);
    ASSERT_EQ(::write(master, "s3cret WW\n", 10), 10);
    shown += readUntil(master, QByteArray("\x01 never shown"));
    ::close(master);
    EXPECT_EQ(statusOf(child), Answered);
    EXPECT_FALSE(shown.contains("s3cret")) << shown.toStdString();
}

TEST(TerminalPassword, TheProfilesNameCannotSendTheTerminalControlSequences)
{
    const QString prompt = TerminalPassword::prompt(QStringLiteral("/srv/\x1b]0;owned\x07shop.tlyserver"), kUser);
    EXPECT_EQ(prompt, QStringLiteral("Password of clerk on the server of ?]0;owned?shop: "));
}

TEST(TerminalPassword, InputEndingBeforeALineDeclines)
{
    int master = -1;
    const pid_t child = ::forkpty(&master, nullptr, nullptr, nullptr);
    ASSERT_GE(child, 0);
    if (child == 0)
        askAndExit("");
    const QByteArray prompt = TerminalPassword::prompt(kProfile, kUser).toLocal8Bit();
    ASSERT_TRUE(readUntil(master, prompt).contains(prompt));
    // Ctrl+D on an empty line: the end of the input, not an empty password.
    ASSERT_EQ(::write(master, "\x04", 1), 1);
    readUntil(master, QByteArray("\x01 never shown"));
    ::close(master);
    EXPECT_EQ(statusOf(child), Declined);
}

} // namespace
