#include "datatool/createcommand.h"

#include "core/app/newdatafile.h"

#include <QCommandLineParser>
#include <QFileInfo>

TALLYMAN_COMMAND(CreateCommand)

QList<QCommandLineOption> CreateCommand::options() const
{
    return {QCommandLineOption(QStringLiteral("demo"), QStringLiteral("Fill it with the demonstration business."))};
}

int CreateCommand::run(const QCommandLineParser &line)
{
    const QString file = line.positionalArguments().first();
    const NewDataFile::Kind kind =
        line.isSet(QStringLiteral("demo")) ? NewDataFile::Kind::Demo : NewDataFile::Kind::Empty;
    const NewDataFile::Outcome made = NewDataFile::create(file, kind);
    const QString folder = QFileInfo(QFileInfo(file).absolutePath()).filePath();
    switch (made.result) {
    case NewDataFile::Result::Made:
        return 0;
    case NewDataFile::Result::Exists:
        return fail(QStringLiteral("%1 already exists; it is not overwritten").arg(file));
    case NewDataFile::Result::NoFolder:
        return fail(QStringLiteral("folder %1 does not exist").arg(folder));
    case NewDataFile::Result::FolderNotWritable:
        return fail(QStringLiteral("folder %1 is not writable").arg(folder));
    case NewDataFile::Result::Failed:
        break;
    }
    return fail(made.error);
}
