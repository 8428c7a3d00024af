#include "datatool/repaircommand.h"

#include "core/common/clock.h"
#include "core/data/repair.h"

#include <QCommandLineParser>
#include <cstdio>

TALLYMAN_COMMAND(RepairCommand)

int RepairCommand::run(const QCommandLineParser &line)
{
    const QStringList args = line.positionalArguments();
    Repair::Report report;
    if (const DbError e = Repair::run(args.first(), Clock().now(), &report))
        return fail(e.description);
    std::printf("%s: %s\n", qPrintable(args.first()), qPrintable(report.text()));
    return 0;
}
