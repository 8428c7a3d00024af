/*
 * Makes one seeded database by running the data tool, and hands out copies of it for benchmarks to
 * write to.
 */
#include "support/smallfile.h"

#include <QFile>
#include <QProcess>

SmallFile &SmallFile::get()
{
    // The tool runs on the first call only; its outcome stays in m_ok for the whole run.
    static SmallFile file;
    return file;
}

SmallFile::SmallFile()
{
    m_ok = m_dir.isValid()
           && runTool({QStringLiteral("create"), base()})
           && runTool({QStringLiteral("demo"), base(), QStringLiteral("--customers"), QStringLiteral("200"),
                       QStringLiteral("--items"), QStringLiteral("300"), QStringLiteral("--seed"), QStringLiteral("5")});
}

QString SmallFile::base() const
{
    return m_dir.path() + QStringLiteral("/base.mdb");
}

QString SmallFile::copy(const QString &name) const
{
    const QString path = m_dir.path() + u'/' + name + QStringLiteral(".mdb");
    // QFile::copy does not overwrite, and SQLite could replay a leftover journal into the fresh
    // copy.
    for (const QString &f : {path, path + QStringLiteral("-journal")})
        QFile::remove(f);
    return QFile::copy(base(), path) ? path : QString();
}

bool SmallFile::runTool(const QStringList &args, QString *out)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QStringLiteral(TALLYMAN_DATA_TOOL), args);
    // No time limit; a tool that cannot start or that crashes counts as a failure too.
    const bool ok = p.waitForFinished(-1) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (out)
        *out = QString::fromUtf8(p.readAllStandardOutput());
    return ok;
}
