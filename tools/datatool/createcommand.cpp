#include "datatool/createcommand.h"

#include "core/app/appstate.h"
#include "core/data/database.h"
#include "core/data/lockfile.h"
#include "core/data/schema.h"
#include "datatool/demobusiness.h"
#include "datatool/demomessenger.h"
#include "datatool/demoquotes.h"

#include <QFile>
#include <QFileInfo>

TALLYMAN_COMMAND(CreateCommand)

int CreateCommand::run(const QStringList &args)
{
    QString file;
    bool demo = false;
    for (const QString &a : args) {
        if (a == QLatin1String("--demo"))
            demo = true;
        else if (a.startsWith(QLatin1String("--")))
            return fail(QStringLiteral("create: unknown option %1").arg(a));
        else if (file.isEmpty())
            file = a;
        else
            return fail(QStringLiteral("create needs exactly one FILE"));
    }
    if (file.isEmpty())
        return fail(QStringLiteral("create needs exactly one FILE"));
    const QFileInfo target(file);
    if (target.exists())
        return fail(QStringLiteral("%1 already exists; it is not overwritten").arg(file));
    const QFileInfo folder(target.absolutePath());
    if (!folder.isDir())
        return fail(QStringLiteral("folder %1 does not exist").arg(folder.filePath()));
    if (!folder.isWritable())
        return fail(QStringLiteral("folder %1 is not writable").arg(folder.filePath()));

    if (const DbError e = Schema::create(file))
        return fail(e.description);
    if (!demo)
        return 0;

    DbError e;
    {
        AppState state;
        DemoMessenger messenger;
        state.messenger = &messenger;
        state.MainDb = Database::open(file, Database::Mode::Exclusive, &e);
        if (state.MainDb)
            e = DemoBusiness().fill(state.db());
        if (state.MainDb && !e)
            e = DemoQuotes::addTo(state, DemoQuotes::NewFileQuotes, 1);
    }
    if (e) {
        // A half-filled demo file is of no use: nothing is left behind.
        QFile::remove(file);
        QFile::remove(LockFile::pathFor(file));
        return fail(QStringLiteral("demo data: %1").arg(e.description));
    }
    QFile::remove(LockFile::pathFor(file));
    return 0;
}
