/*
 * Creates a data file, or fills a server database, and reports the result as an Outcome that is
 * true on failure. create checks the target, builds the file under a scratch name and places it
 * last, while a server profile is passed on to onServer. For the demonstration business onServer
 * calls create again for a temporary file and copies that into the server database.
 */
#include "core/app/newdatafile.h"

#include "core/app/appstate.h"
#include "core/data/database.h"
#include "core/data/datasourcecopy.h"
#include "core/data/filesync.h"
#include "core/data/schema.h"
#include "core/data/scratchfile.h"
#include "core/data/server/serverprofile.h"
#include "core/data/sidefile.h"
#include "core/demo/demobusiness.h"
#include "core/demo/demoquotes.h"

#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// The state is local, so the database it holds is closed on return and the caller can go on to
// place the file. When the open fails both fill steps are skipped and `e` carries the reason.
DbError fillDemo(const QString &file)
{
    AppState state;
    DbError e;
    state.mainDb = Database::open(file, Database::Mode::Exclusive, &e);
    if (state.mainDb)
        e = DemoBusiness().fill(state.db());
    if (state.mainDb && !e)
        e = DemoQuotes::addTo(state, DemoQuotes::NewFileQuotes, 1);
    return e;
}

} // namespace

NewDataFile::Outcome NewDataFile::onServer(const QString &profile, Kind kind)
{
    if (kind == Kind::Empty) {
        if (const DbError e = Schema::create(profile))
            return {Result::Failed, e.description};
        return {};
    }
    QTemporaryDir folder;
    if (!folder.isValid())
        return {Result::Failed, folder.errorString()};
    const QString file = folder.filePath(QStringLiteral("demo.mdb"));
    if (Outcome made = create(file, Kind::Demo))
        return made;
    DbError e;
    // Declared after `folder`, so it is destroyed first: the database is closed before the
    // temporary folder and the file in it are deleted.
    const std::unique_ptr<Database> demo = Database::open(file, Database::Mode::Exclusive, &e);
    if (!demo)
        return {Result::Failed, e.description};
    const DataSourceCopy::Outcome copied = DataSourceCopy::run(*demo, profile);
    // Tested before the general failure, so that a server database already in use is reported as
    // Exists and not as a demo data error.
    if (copied.result == DataSourceCopy::Result::TargetNotEmpty)
        return {Result::Exists, QString()};
    if (copied)
        return {Result::Failed, QStringLiteral("demo data: %1").arg(copied.error.description)};
    return {};
}

NewDataFile::Outcome NewDataFile::create(const QString &path, Kind kind)
{
    if (ServerProfile::isProfile(path))
        return onServer(path, kind);
    const QFileInfo target(path);
    // exists() follows a link and is false when its target is gone. The second test catches such a
    // dangling link, whose name is taken all the same.
    if (target.exists() || target.isSymLink())
        return {Result::Exists, QString()};
    const QFileInfo folder(target.absolutePath());
    if (!folder.isDir())
        return {Result::NoFolder, QString()};
    if (!folder.isWritable())
        return {Result::FolderNotWritable, QString()};

    // The new file is made and filled under a name of its own and takes its name
    // only when complete: no other copy can have opened it half made, and a
    // failure (or a kill, found by the next create or open) leaves nothing behind.
    const QString base = target.completeBaseName();
    ScratchFile::removeStale(target.absolutePath(), base);
    ScratchFile scratch;
    QString error;
    if (!scratch.make(target.absolutePath(), base, QStringLiteral("create"), SideFile::of(path), &error))
        return {Result::Failed, error};
    if (const DbError e = Schema::create(scratch.path()))
        return {Result::Failed, e.description};
    if (kind == Kind::Demo) {
        if (const DbError e = fillDemo(scratch.path()))
            return {Result::Failed, QStringLiteral("demo data: %1").arg(e.description)};
    }
    // Tells a name taken since the check at the top, which gives Exists, from a real failure,
    // which gives Failed with its reason.
    bool taken = false;
    if (!FileSync::placeNew(scratch.path(), target.absoluteFilePath(), &taken, &error))
        return {taken ? Result::Exists : Result::Failed, taken ? QString() : error};
    scratch.placed();
    return {};
}

QString NewDataFile::fileNameFor(const QString &typed)
{
    QString name = typed.trimmed();
    if (name.contains(u'/') || name.contains(QChar(0)))
        return {};
    // " Shop " becomes "Shop.mdb" and "shop.MDB" stays as typed. An empty name becomes ".mdb" and
    // "..", with the ending added, still starts with a dot, so the test below refuses both.
    if (!name.endsWith(QStringLiteral(".mdb"), Qt::CaseInsensitive))
        name += QStringLiteral(".mdb");
    // ".mdb" alone would be a hidden file the dialog does not list.
    if (name.startsWith(u'.'))
        return {};
    return name;
}
