/*
 * Makes extra system users with the system's own commands and runs the data tool under their ids.
 * make fills in the name and ids, and use must set the tool's path before through or run, since
 * the command ends with that path. run joins that command with an environment whose home belongs
 * to the user.
 */
#include "support/otheruser.h"

#include "support/datatoolrun.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
/// Runs a system command; its output when it fails.
QString system(const QString &program, const QStringList &args)
{
    // An empty result means exit code 0 within 30 seconds; a timeout, a crash or another code
    // gives the command line with its errors.
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return program + u' ' + args.join(u' ') + QStringLiteral(": ")
             + QString::fromLocal8Bit(p.readAllStandardError()).trimmed() + p.errorString();
    return {};
}
} // namespace

bool OtherUser::make(const QString &name, const QString &group, bool inGroup, OtherUser *user, QString *why)
{
    if (::geteuid() != 0) {
        *why = QStringLiteral("only root can make the other users, and this runs as uid %1").arg(::geteuid());
        return false;
    }
    // Test programs running at once may make them together: what exists afterwards counts.
    // The system's own lock on its user list may refuse one of them for a moment.
    for (int attempt = 0; attempt < 20 && !::getpwnam(name.toLocal8Bit().constData()); ++attempt) {
        // The first attempt runs at once and the other 19 each wait 200 ms, 3.8 seconds of pauses
        // at most.
        if (attempt > 0)
            ::usleep(200000);
        // useradd -G needs an existing group, so the group is made first.
        if (!::getgrnam(group.toLocal8Bit().constData()))
            system(QStringLiteral("groupadd"), {group});
        // No home folder is made here (-M), as environment() makes one; -U gives the user a group
        // of its own name.
        QStringList args{QStringLiteral("-M"), QStringLiteral("-U")};
        if (inGroup)
            args << QStringLiteral("-G") << group;
        *why = system(QStringLiteral("useradd"), args + QStringList{QStringLiteral("-s"), QStringLiteral("/usr/sbin/nologin"), name});
    }
    const passwd *pw = ::getpwnam(name.toLocal8Bit().constData());
    if (!pw) {
        if (why->isEmpty())
            *why = QStringLiteral("the user %1 could not be made").arg(name);
        return false;
    }
    // A refused attempt may have left its error here although the user exists by now.
    why->clear();
    user->m_name = name;
    user->m_uid = pw->pw_uid;
    user->m_gid = pw->pw_gid;
    return true;
}

QString OtherUser::shareTool(const QString &folder)
{
    const QString tool = folder + QStringLiteral("/tallyman-data");
    // A copy already in the folder is used again, so several users can share one.
    if (!QFile::exists(tool) && !QFile::copy(QStringLiteral(TALLYMAN_DATA_TOOL), tool))
        return {};
    ::chmod(QFile::encodeName(folder).constData(), 0755);
    ::chmod(QFile::encodeName(tool).constData(), 0755);
    return tool;
}

QStringList OtherUser::through() const
{
    // The tool comes last so that callers can append its arguments. --init-groups loads the user's
    // supplementary groups, which is how membership of a shared group takes effect.
    return {QStringLiteral("setpriv"), QStringLiteral("--reuid=%1").arg(m_uid), QStringLiteral("--regid=%1").arg(m_gid),
            QStringLiteral("--init-groups"), QStringLiteral("--"), m_tool};
}

QProcessEnvironment OtherUser::environment(const QString &folder) const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The user's name is part of the folder's name, so users sharing `folder` keep separate homes.
    const QString home = folder + QStringLiteral("/.home-") + m_name;
    QDir().mkpath(home);
    ::chown(QFile::encodeName(home).constData(), m_uid, m_gid);
    ::chmod(QFile::encodeName(home).constData(), 0700);
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home);
    env.insert(QStringLiteral("USER"), m_name);
    return env;
}

int OtherUser::run(const QStringList &args, const QString &folder, QString *out, QString *err) const
{
    DataToolRun r(args, environment(folder), through());
    const int code = r.finish();
    if (out)
        *out = r.out();
    if (err)
        *err = r.err();
    return code;
}
