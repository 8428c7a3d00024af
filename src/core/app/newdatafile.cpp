#include "core/app/newdatafile.h"

#include "core/app/appstate.h"
#include "core/data/database.h"
#include "core/data/lockfile.h"
#include "core/data/schema.h"
#include "core/demo/demobusiness.h"
#include "core/demo/demomessenger.h"
#include "core/demo/demoquotes.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

/// A name in the target's folder that the data-file dialog does not list and no
/// other copy uses.
QString temporaryName(const QFileInfo &target)
{
    return target.absolutePath() + QStringLiteral("/.%1-%2-%3.tmp")
                                       .arg(target.completeBaseName())
                                       .arg(QCoreApplication::applicationPid())
                                       .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
}

/// The temporary file and whatever the engine and the lock left beside it.
void removeTemporary(const QString &temp)
{
    QFile::remove(temp);
    QFile::remove(temp + QStringLiteral("-journal"));
    QFile::remove(LockFile::pathFor(temp));
}

/// Gives `temp` the name `target` only while no file has that name, in one step,
/// so a file another copy may have opened in the meantime is never replaced.
NewDataFile::Outcome moveIntoPlace(const QString &temp, const QString &target)
{
    const QByteArray from = QFile::encodeName(temp);
    const QByteArray to = QFile::encodeName(target);
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return {};
    int err = errno;
    if (err == EINVAL || err == ENOSYS) {
        // A file system without the no-replace rename: a second name for the new
        // file fails just the same when the target exists.
        if (::link(from.constData(), to.constData()) == 0) {
            ::unlink(from.constData());
            return {};
        }
        err = errno;
    }
    if (err == EEXIST)
        return {NewDataFile::Result::Exists, QString()};
    return {NewDataFile::Result::Failed,
            QStringLiteral("cannot name the new file %1: %2").arg(target, QString::fromLocal8Bit(std::strerror(err)))};
}

DbError fillDemo(const QString &file)
{
    AppState state;
    DemoMessenger messenger;
    state.messenger = &messenger;
    DbError e;
    state.MainDb = Database::open(file, Database::Mode::Exclusive, &e);
    if (state.MainDb)
        e = DemoBusiness().fill(state.db());
    if (state.MainDb && !e)
        e = DemoQuotes::addTo(state, DemoQuotes::NewFileQuotes, 1);
    return e;
}

} // namespace

NewDataFile::Outcome NewDataFile::create(const QString &path, Kind kind)
{
    const QFileInfo target(path);
    if (target.exists() || target.isSymLink())
        return {Result::Exists, QString()};
    const QFileInfo folder(target.absolutePath());
    if (!folder.isDir())
        return {Result::NoFolder, QString()};
    if (!folder.isWritable())
        return {Result::FolderNotWritable, QString()};

    const QString temp = temporaryName(target);
    if (const DbError e = Schema::create(temp)) {
        removeTemporary(temp);
        return {Result::Failed, e.description};
    }
    if (kind == Kind::Demo) {
        if (const DbError e = fillDemo(temp)) {
            removeTemporary(temp);
            return {Result::Failed, QStringLiteral("demo data: %1").arg(e.description)};
        }
    }
    const Outcome placed = moveIntoPlace(temp, target.absoluteFilePath());
    if (placed)
        removeTemporary(temp);
    return placed;
}

QString NewDataFile::fileNameFor(const QString &typed)
{
    QString name = typed.trimmed();
    if (name.contains(u'/') || name.contains(QChar(0)))
        return {};
    if (!name.endsWith(QStringLiteral(".mdb"), Qt::CaseInsensitive))
        name += QStringLiteral(".mdb");
    // ".mdb" alone would be a hidden file the dialog does not list.
    if (name.startsWith(u'.'))
        return {};
    return name;
}
