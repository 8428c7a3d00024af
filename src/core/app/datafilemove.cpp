/*
 * Moves data files from one folder to another by renaming them, or by copy and rename when the
 * folders lie on different file systems. moveAll locks each file, hands it to moveFile, and lets
 * its backup copies follow once the file itself has moved. A file that cannot be moved gets its
 * reason in its own outcome, and the loop goes on with the next.
 */
#include "core/app/datafilemove.h"

#include "core/app/appfolder.h"
#include "core/data/filesync.h"
#include "core/data/lockfile.h"
#include "core/data/sidefile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

QString systemError(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
}

/// Gives `from` the name `to` only while no file has it; errno on failure.
int renameNoReplace(const QString &from, const QString &to)
{
    const QByteArray a = QFile::encodeName(from);
    const QByteArray b = QFile::encodeName(to);
    // The kernel tests the name and renames in one step, so a file that appears after moveFile's
    // own exists() test gives EEXIST and is not overwritten.
    if (::renameat2(AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    return errno;
}

} // namespace

DataFileMove::Result DataFileMove::moveFile(const QString &path, const QString &toFolder, QString *error)
{
    const QString target = AppFolder::withSlash(toFolder) + QFileInfo(path).fileName();
    if (QFileInfo::exists(target))
        return Result::NameTaken;
    int err = renameNoReplace(path, target);
    if (err == 0)
        return Result::Moved;
    if (err == EEXIST)
        return Result::NameTaken;
    // Only EXDEV, two different file systems, leads on to the copy. After any other error the
    // original is still in place under its old name.
    if (err != EXDEV) {
        *error = systemError(err);
        return Result::Failed;
    }
    // Another file system: a whole, flushed copy under a hidden name takes the name,
    // and only then does the original go.
    const QString temp = AppFolder::withSlash(toFolder) + QStringLiteral(".%1-%2.tmp")
                                                              .arg(QFileInfo(path).fileName())
                                                              .arg(QCoreApplication::applicationPid());
    // QFile::copy refuses to overwrite, so a leftover of the same name has to go first. For
    // "Shop.mdb" and process 4711 the name is ".Shop.mdb-4711.tmp".
    QFile::remove(temp);
    if (!QFile::copy(path, temp) || !FileSync::syncFile(temp, error) || !QFile::setPermissions(temp, QFile::permissions(path))) {
        if (error->isEmpty())
            *error = QStringLiteral("cannot copy %1 to %2").arg(path, toFolder);
        QFile::remove(temp);
        return Result::Failed;
    }
    err = renameNoReplace(temp, target);
    if (err != 0) {
        QFile::remove(temp);
        if (err == EEXIST)
            return Result::NameTaken;
        *error = systemError(err);
        return Result::Failed;
    }
    // The new name must be on disk before the original is removed. When this flush fails the
    // original stays.
    if (!FileSync::syncFolder(toFolder, error))
        return Result::Failed;
    QFile::remove(path);
    return Result::Moved;
}

QList<DataFileMove::Outcome> DataFileMove::moveAll(const QString &from, const QString &to)
{
    QList<Outcome> outcomes;
    const QDir source(from);
    const bool made = QDir().mkpath(to);
    for (const QString &name : AppFolder::dataFiles(from)) {
        Outcome o;
        o.name = name;
        const QString path = source.absoluteFilePath(name);
        // Without the target folder each data file still gets an outcome, so the caller can name
        // the files that stayed behind.
        if (!made) {
            o.result = Result::Failed;
            o.error = QStringLiteral("cannot make the folder %1").arg(to);
            outcomes.append(o);
            continue;
        }
        // Held alone while it moves: a copy of the program using it keeps it where it is.
        LockFile lock;
        if (!lock.acquire(LockFile::pathFor(path), LockFile::Kind::Exclusive, SideFile::of(path), &o.error)) {
            o.result = Result::InUse;
            outcomes.append(o);
            continue;
        }
        o.result = moveFile(path, to, &o.error);
        lock.release();
        if (o.result == Result::Moved) {
            // Its backup copies follow it; one whose name is taken there stays.
            const QDir backups(source.absoluteFilePath(QStringLiteral("Backups")));
            // "Shop.mdb" gives the pattern "Shop *.mdb". The space keeps "Shopping 1.mdb" out.
            const QString base = QFileInfo(name).completeBaseName();
            const QStringList copies =
                backups.entryList({base + QStringLiteral(" *.mdb")}, QDir::Files, QDir::Name);
            const QString targetBackups = QDir(to).absoluteFilePath(QStringLiteral("Backups"));
            if (!copies.isEmpty() && QDir().mkpath(targetBackups)) {
                // The outcome speaks for the data file alone, so a backup copy that fails to move
                // does not change it.
                QString ignored;
                for (const QString &copy : copies)
                    moveFile(backups.absoluteFilePath(copy), targetBackups, &ignored);
            }
        }
        outcomes.append(o);
    }
    return outcomes;
}
