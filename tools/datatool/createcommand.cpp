/*
 * Creates a data file, or fills an empty server database, and maps the outcome to a message and an
 * exit code. The --server option and the kind of name given are checked against each other before
 * NewDataFile::create is called, which takes either target. Success prints nothing here and
 * returns 0.
 */
#include "datatool/createcommand.h"

#include "core/app/newdatafile.h"
#include "core/data/server/serverprofile.h"

#include <QCommandLineParser>
#include <QFileInfo>

TALLYMAN_COMMAND(CreateCommand)

QList<QCommandLineOption> CreateCommand::options() const
{
    return {QCommandLineOption(QStringLiteral("demo"), QStringLiteral("Fill it with the demonstration business.")),
            QCommandLineOption(QStringLiteral("server"),
                               QStringLiteral("Write the schema into the empty database the profile names."))};
}

int CreateCommand::run(const QCommandLineParser &line)
{
    const QString file = line.positionalArguments().first();
    const bool server = line.isSet(QStringLiteral("server"));
    // Catches both mismatches: --server with a plain file, and a profile without --server. The
    // second message holds %1 twice, and the one arg call fills both places.
    if (server != ServerProfile::isProfile(file)) {
        return fail(server ? QStringLiteral("--server needs a server profile NAME%1").arg(QLatin1String(ServerProfile::Suffix))
                           : QStringLiteral("%1 is a server profile: create --server %1").arg(file));
    }
    const NewDataFile::Kind kind =
        line.isSet(QStringLiteral("demo")) ? NewDataFile::Kind::Demo : NewDataFile::Kind::Empty;
    const NewDataFile::Outcome made = NewDataFile::create(file, kind);
    // The absolute folder, so a bare shop.db is reported with the working directory and not with
    // an empty path.
    const QString folder = QFileInfo(QFileInfo(file).absolutePath()).filePath();
    switch (made.result) {
    case NewDataFile::Result::Made:
        return 0;
    case NewDataFile::Result::Exists:
        return fail(server ? QStringLiteral("the database %1 names is not empty; nothing was written").arg(file)
                           : QStringLiteral("%1 already exists; it is not overwritten").arg(file));
    case NewDataFile::Result::NoFolder:
        return fail(QStringLiteral("folder %1 does not exist").arg(folder));
    case NewDataFile::Result::FolderNotWritable:
        return fail(QStringLiteral("folder %1 is not writable").arg(folder));
    case NewDataFile::Result::Failed:
        break;
    }
    return fail(made.error);
}
