/*
 * Starts the tool in the constructor and gathers its output in finish(), so out() and err() stay
 * empty until then. Signals hold, continue or end the process in between.
 */
#include "support/datatoolrun.h"

#include <csignal>

DataToolRun::DataToolRun(const QStringList &args, const QProcessEnvironment &env, const QStringList &through)
{
    m_process.setProcessEnvironment(env);
    // With a wrapper, its first entry is the program and the rest go before the tool's own
    // arguments: {p, x, tool} with {check, f} starts p with x tool check f.
    if (through.isEmpty())
        m_process.start(QStringLiteral(TALLYMAN_DATA_TOOL), args);
    else
        m_process.start(through.first(), through.mid(1) + args);
}

int DataToolRun::finish(int timeoutMs)
{
    // It may have ended already, seen by waitForFinished().
    const bool ended = m_process.error() != QProcess::FailedToStart
                       && (m_process.state() == QProcess::NotRunning || m_process.waitForFinished(timeoutMs));
    if (!ended)
        m_process.kill();
    m_out += QString::fromLocal8Bit(m_process.readAllStandardOutput());
    m_err += QString::fromLocal8Bit(m_process.readAllStandardError());
    if (!ended || m_process.exitStatus() != QProcess::NormalExit)
        return -1;
    return m_process.exitCode();
}

void DataToolRun::kill()
{
    m_process.kill();
    m_process.waitForFinished(30000);
}

void DataToolRun::pause()
{
    // A process that is not running has id 0, and kill() with 0 would signal the test's own
    // process group. The leading :: is needed because the member kill() hides the system call.
    if (m_process.state() == QProcess::Running)
        ::kill(pid_t(m_process.processId()), SIGSTOP);
}

void DataToolRun::resume()
{
    if (m_process.state() == QProcess::Running)
        ::kill(pid_t(m_process.processId()), SIGCONT);
}

int DataToolRun::run(const QStringList &args, QString *out, QString *err)
{
    DataToolRun r(args);
    const int code = r.finish();
    if (out)
        *out = r.out();
    if (err)
        *err = r.err();
    return code;
}
