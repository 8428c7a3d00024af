/*
 * Judges the journal beside a data file by its file type and access rights, and words the message
 * for each state that stops an open.
 */
#include "core/data/journalfile.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

JournalFile::State JournalFile::of(const QString &dataFile)
{
    const QByteArray path = QFile::encodeName(pathFor(dataFile));
    struct stat st {};
    // lstat looks at a link itself, so a dangling one is not mistaken for a missing journal.
    // Errors other than ENOENT count as no access, because a journal may still be there.
    if (::lstat(path.constData(), &st) != 0)
        return errno == ENOENT ? State::Absent : State::NoAccess;
    if (S_ISLNK(st.st_mode))
        return State::Link;
    if (!S_ISREG(st.st_mode))
        return State::NotAFile;
    // AT_EACCESS asks for the effective user, whose rights a real open would use.
    return ::faccessat(AT_FDCWD, path.constData(), R_OK | W_OK, AT_EACCESS) == 0 ? State::Usable : State::NoAccess;
}

QString JournalFile::problem(const QString &realFile, const QString &dataFile, State state)
{
    // The journal's path comes from the real file, but the message names the data file as the user
    // gave it; the two differ when that was a link.
    const QString journal = pathFor(realFile);
    switch (state) {
    case State::Absent:
    case State::Usable:
        break;
    case State::Link:
        return QStringLiteral("'%1' beside the data file is a link, not the file's own journal, and Tallyman will "
                              "not follow it. Move the link away, then open '%2' again.")
            .arg(journal, dataFile);
    case State::NotAFile:
        return QStringLiteral("'%1' beside the data file is a folder or a device, not the file's own journal, so "
                              "'%2' cannot be opened safely. Move it away, then open the file again.")
            .arg(journal, dataFile);
    case State::NoAccess:
        return QStringLiteral("'%1', the journal of the data file, cannot be read and written by you, so '%2' "
                              "cannot be opened: it may hold a change to roll back. Ask its owner or an "
                              "administrator to give you read and write access to it; never delete it.")
            .arg(journal, dataFile);
    }
    return {};
}
