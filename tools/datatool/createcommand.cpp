#include "datatool/createcommand.h"

#include "core/app/appstate.h"
#include "core/data/database.h"
#include "core/data/filesync.h"
#include "core/data/schema.h"
#include "core/data/scratchfile.h"
#include "datatool/demobusiness.h"
#include "datatool/demomessenger.h"
#include "datatool/demoquotes.h"

#include <QCommandLineParser>
#include <QFileInfo>

TALLYMAN_COMMAND(CreateCommand)

namespace {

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
    // failure (or a kill, found by the next create or open) leaves nothing behind.
    const QString base = target.completeBaseName();
    ScratchFile::removeStale(target.absolutePath(), base);
    ScratchFile scratch;
    QString error;
    if (!scratch.make(target.absolutePath(), base, QStringLiteral("create"), SideFile::of(file), &error))
        return fail(error);
    if (const DbError e = Schema::create(scratch.path()))
        return fail(e.description);
    if (demo) {
        if (const DbError e = fillDemo(scratch.path()))
            return fail(QStringLiteral("demo data: %1").arg(e.description));
    }
    bool taken = false;
    if (!FileSync::placeNew(scratch.path(), file, &taken, &error))
        return fail(error);
    scratch.placed();
    return 0;
}
