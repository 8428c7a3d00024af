#include "datatool/compactcommand.h"

#include "core/common/clock.h"
#include "core/data/compaction.h"

#include <cstdio>

TALLYMAN_COMMAND(CompactCommand)

int CompactCommand::run(const QStringList &args)
{
    if (args.size() != 1 || args.first().startsWith(QLatin1String("--")))
        return fail(QStringLiteral("compact needs exactly one FILE"));
    Compaction::Result result;
    if (const DbError e = Compaction::run(args.first(), Clock().now(), &result))
        return fail(e.description);
    std::printf("%s: compacted from %lld to %lld bytes; backup copy %s\n", qPrintable(args.first()),
                static_cast<long long>(result.before), static_cast<long long>(result.after), qPrintable(result.backup));
    return 0;
}
