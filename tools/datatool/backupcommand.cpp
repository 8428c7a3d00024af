/*
 * Opens the file shared, has BackupCopy write a copy stamped with the current time, and prints
 * where it went.
 */
#include "datatool/backupcommand.h"

#include "core/common/clock.h"
#include "core/data/backupcopy.h"
#include "core/data/database.h"

#include <QCommandLineParser>
#include <cstdio>

TALLYMAN_COMMAND(BackupCommand)

int BackupCommand::run(const QCommandLineParser &line)
{
    const QStringList args = line.positionalArguments();
    DbError e;
    std::unique_ptr<Database> db = Database::open(args.first(), Database::Mode::Shared, &e);
    if (!db)
        return fail(e.description);
    QString written;
    // value(1) gives an empty string when DIR was left out, where at(1) would be out of range.
    if ((e = BackupCopy::write(*db, args.value(1), Clock().now(), &written)))
        return fail(e.description);
    std::printf("%s\n", qPrintable(written));
    return 0;
}
