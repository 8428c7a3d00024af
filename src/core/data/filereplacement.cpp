/*
 * Puts a finished copy in the place of an existing file while keeping that file's owner, group and
 * mode. mayReplace() tells whether the current user could do this, without changing anything, and
 * replace() asks it again before it acts. The copy is given its attributes first and only then
 * handed to FileSync::replace, so a refusal before that step leaves the existing file untouched.
 */
#include "core/data/filereplacement.h"

#include "core/data/filesync.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {
// An id without an entry in the user database is shown as its number.
QString userName(uid_t uid)
{
    const passwd *pw = ::getpwuid(uid);
    return pw ? QString::fromLocal8Bit(pw->pw_name) : QString::number(uid);
}

QString groupName(gid_t gid)
{
    const group *gr = ::getgrgid(gid);
    return gr ? QString::fromLocal8Bit(gr->gr_name) : QString::number(gid);
}

bool memberOf(gid_t gid)
{
    // The effective group is tested by itself because getgroups() need not list it.
    if (::getegid() == gid)
        return true;
    // A size of 0 only asks for the number of groups. If the second call fails or gives another
    // number, the answer is no, which leads to a refusal rather than a failed change of group
    // later.
    const int n = ::getgroups(0, nullptr);
    std::vector<gid_t> groups(std::size_t(n > 0 ? n : 0));
    if (n > 0 && ::getgroups(n, groups.data()) == n) {
        for (const gid_t g : groups) {
            if (g == gid)
                return true;
        }
    }
    return false;
}

DbError refused(const QString &why)
{
    return DbError::make(DbError::General, why);
}
} // namespace

DbError FileReplacement::mayReplace(const QString &realFile)
{
    const QByteArray native = QFile::encodeName(realFile);
    struct stat st {};
    if (::stat(native.constData(), &st) != 0)
        return refused(QStringLiteral("cannot look at '%1': %2").arg(realFile, QString::fromLocal8Bit(std::strerror(errno))));
    // AT_EACCESS tests with the effective ids, the ones that opening and changing files go by, and
    // not with the real ids.
    if (::faccessat(AT_FDCWD, native.constData(), W_OK, AT_EACCESS) != 0)
        return refused(QStringLiteral("you may not write '%1', so it cannot be replaced by a new file").arg(realFile));
    if (::geteuid() == 0)
        return {};
    // A new file belongs to the user who makes it; only root can give it to another.
    if (st.st_uid != ::geteuid())
        return refused(QStringLiteral("'%1' belongs to the user %2, and a new file made by %3 could not be given "
                                      "to %2; only %2 (or root) can do this")
                           .arg(realFile, userName(st.st_uid), userName(::geteuid())));
    // An owner who is not root may give a file only to a group they belong to.
    if (!memberOf(st.st_gid))
        return refused(QStringLiteral("'%1' belongs to the group %2, and a new file made by %3 could not be given "
                                      "that group; only a member of %2 (or root) can do this")
                           .arg(realFile, groupName(st.st_gid), userName(::geteuid())));
    return {};
}

DbError FileReplacement::replace(const QString &copy, const QString &realFile)
{
    // A journal the engine would play back belongs to the old contents; under the
    // new file's name it would be played into the wrong pages. One whose header the
    // engine never finished (its first byte zero) is never played back, and stays.
    QFile journal(realFile + QStringLiteral("-journal"));
    // An empty journal reads as an empty array, which also differs from one zero byte, so the size
    // test is what lets it pass.
    if (journal.open(QIODevice::ReadOnly) && journal.read(1) != QByteArray(1, '\0') && journal.size() > 0)
        return refused(QStringLiteral("a journal lies beside '%1', so it was left as it is").arg(realFile));
    journal.close();
    if (DbError e = mayReplace(realFile))
        return e;

    struct stat st {};
    if (::stat(QFile::encodeName(realFile).constData(), &st) != 0)
        return refused(QStringLiteral("cannot look at '%1': %2").arg(realFile, QString::fromLocal8Bit(std::strerror(errno))));
    // O_NOFOLLOW refuses a copy whose name is a symbolic link, and the open descriptor makes sure
    // that the owner and the mode go to one and the same file.
    const int fd = ::open(QFile::encodeName(copy).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return refused(QStringLiteral("cannot open '%1': %2").arg(copy, QString::fromLocal8Bit(std::strerror(errno))));
    // The owner first: giving it away clears the set-id bits the mode then puts back.
    int err = 0;
    // The owner is changed only where it differs. Each failure keeps errno in err at once, because
    // close() may overwrite it before the message is built.
    struct stat now {};
    if (::fstat(fd, &now) != 0)
        err = errno;
    else if ((now.st_uid != st.st_uid || now.st_gid != st.st_gid) && ::fchown(fd, st.st_uid, st.st_gid) != 0)
        err = errno;
    else if (::fchmod(fd, st.st_mode & 07777) != 0)
        err = errno;
    ::close(fd);
    // The mask keeps the permission, set-id and sticky bits and drops the file type: 0100640 &
    // 07777 is 0640, shown as 640.
    if (err)
        return refused(QStringLiteral("the new file could not be given the owner %1, group %2 and mode %3 of '%4' (%5), "
                                      "so it was left as it is")
                           .arg(userName(st.st_uid), groupName(st.st_gid), QString::number(st.st_mode & 07777, 8),
                                realFile, QString::fromLocal8Bit(std::strerror(err))));
    QString error;
    if (!FileSync::replace(copy, realFile, &error))
        return refused(error);
    return {};
}
