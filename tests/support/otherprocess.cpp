/*
 * Starts the data tool with `hold` on a file and waits for its first line of output, so a test
 * goes on only once the file is held or a failure is recorded.
 */
#include "support/otherprocess.h"

#include <gtest/gtest.h>

OtherProcess::OtherProcess(const QString &dataFile, const QProcessEnvironment &env, const QStringList &through)
{
    m_process.setProcessEnvironment(env);
    const QStringList args{QStringLiteral("hold"), dataFile};
    if (through.isEmpty())
        m_process.start(QStringLiteral(TALLYMAN_DATA_TOOL), args);
    else
        m_process.start(through.first(), through.mid(1) + args);
    if (!m_process.waitForStarted(10000)) {
        ADD_FAILURE() << "cannot start " << TALLYMAN_DATA_TOOL;
        return;
    }
    // Output may arrive in pieces, so this waits for a whole line or the process's end.
    while (!m_process.canReadLine() && m_process.state() == QProcess::Running)
        m_process.waitForReadyRead(10000);
    m_holding = m_process.readLine().trimmed() == "held";
    if (!m_holding)
        ADD_FAILURE() << "the other process did not open the file: "
                      << m_process.readAllStandardError().toStdString();
}

void OtherProcess::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    // The end of its input asks the tool to finish; only after ten seconds is it killed.
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished(10000)) {
        m_process.kill();
        m_process.waitForFinished(10000);
    }
    m_holding = false;
}
