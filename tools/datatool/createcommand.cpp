#include "datatool/createcommand.h"

#include "core/app/appstate.h"
#include "core/data/database.h"
#include "core/data/lockfile.h"
#include "core/data/schema.h"
#include "datatool/demobusiness.h"
#include "datatool/demomessenger.h"
#include "datatool/demoquotes.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

TALLYMAN_COMMAND(CreateCommand)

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
QString moveIntoPlace(const QString &temp, const QString &target)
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
        return QStringLiteral("%1 already exists; it is not overwritten").arg(target);
    return QStringLiteral("cannot name the new file %1: %2").arg(target, QString::fromLocal8Bit(std::strerror(err)));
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

QList<QCommandLineOption> CreateCommand::options() const
{
    return {QCommandLineOption(QStringLiteral("demo"), QStringLiteral("Fill it with the demonstration business."))};
}

int CreateCommand::run(const QCommandLineParser &line)
{
    const QString file = line.positionalArguments().first();
    const bool demo = line.isSet(QStringLiteral("demo"));
    const QFileInfo target(file);
    if (target.exists())
        return fail(QStringLiteral("%1 already exists; it is not overwritten").arg(file));
    const QFileInfo folder(target.absolutePath());
    if (!folder.isDir())
        return fail(QStringLiteral("folder %1 does not exist").arg(folder.filePath()));
    if (!folder.isWritable())
        return fail(QStringLiteral("folder %1 is not writable").arg(folder.filePath()));

    // The new file is made and filled under a name of its own and takes its name
    // only when complete: no other copy can have opened it half made, and a
    // failure leaves nothing behind.
    const QString temp = temporaryName(target);
    if (const DbError e = Schema::create(temp)) {
        removeTemporary(temp);
        return fail(e.description);
    }
    if (demo) {
        if (const DbError e = fillDemo(temp)) {
            removeTemporary(temp);
            return fail(QStringLiteral("demo data: %1").arg(e.description));
        }
    }
    if (const QString error = moveIntoPlace(temp, file); !error.isEmpty()) {
        removeTemporary(temp);
        return fail(error);
    }
    return 0;
}
