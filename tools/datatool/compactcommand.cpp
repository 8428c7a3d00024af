/*
 * Passes the path, not an open database, to Compaction, then prints the sizes before and after and
 * the backup's place.
 */
#include "datatool/compactcommand.h"

#include "core/common/clock.h"
#include "core/data/compaction.h"

#include <QCommandLineParser>
#include <cstdio>

TALLYMAN_COMMAND(CompactCommand)

int CompactCommand::run(const QCommandLineParser &line)
{
    const QStringList args = line.positionalArguments();
    Compaction::Result result;
    if (const DbError e = Compaction::run(args.first(), Clock().now(), &result))
        return fail(e.description);
    // The casts give %lld the exact type it requires, whatever integer type the sizes have.
    std::printf("%s: compacted from %lld to %lld bytes; backup copy %s\n", qPrintable(args.first()),
                static_cast<long long>(result.before), static_cast<long long>(result.after), qPrintable(result.backup));
    return 0;
}
