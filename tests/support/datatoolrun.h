#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

/// One run of `tallyman-data` in its own process: another copy of the program
/// working on the same file. Started at once; finish() waits for it.
class DataToolRun {
public:
    /// `through`, when given, is the command that runs a data tool in its place
    /// (as another user, say): its program, its arguments and the tool.
    explicit DataToolRun(const QStringList &args, const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment(),
                         const QStringList &through = {});
    DataToolRun(const DataToolRun &) = delete;
    DataToolRun &operator=(const DataToolRun &) = delete;

    /// Waits for the end; the exit code, or -1 when it crashed or did not end.
    int finish(int timeoutMs = 180000);
    /// Waits at most `ms` for the end; true when it has ended.
    bool waitForFinished(int ms) { return m_process.state() == QProcess::NotRunning || m_process.waitForFinished(ms); }
    /// Ends it at once with SIGKILL, as a power cut or a crash would, and reaps it.
    void kill();
    /// Stops it where it is (SIGSTOP) and lets it go on (SIGCONT), so that what
    /// another copy's kill left can be looked at before this one touches it.
    void pause();
    void resume();
    QString out() const { return m_out; }
    QString err() const { return m_err; }

    /// Runs to the end; the exit code.
    static int run(const QStringList &args, QString *out = nullptr, QString *err = nullptr);

private:
    QProcess m_process;
    QString m_out;
    QString m_err;
};
