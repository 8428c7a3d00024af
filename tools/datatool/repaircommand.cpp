#include "datatool/repaircommand.h"

#include "core/common/clock.h"
#include "core/data/repair.h"

#include <cstdio>

TALLYMAN_COMMAND(RepairCommand)

int RepairCommand::run(const QStringList &args)
{
    if (args.size() != 1 || args.first().startsWith(QLatin1String("--")))
        return fail(QStringLiteral("repair needs exactly one FILE"));
    Repair::Report report;
    if (const DbError e = Repair::run(args.first(), Clock().now(), &report))
        return fail(e.description);
    std::printf("%s: %s\n", qPrintable(args.first()), qPrintable(report.text()));
    return 0;
}
