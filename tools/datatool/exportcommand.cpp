#include "datatool/exportcommand.h"

#include "core/customers/customertransfer.h"
#include "core/data/database.h"
#include "core/inventory/itemtransfer.h"

#include <QCommandLineParser>
#include <cstdio>

TALLYMAN_COMMAND(ExportCommand)

int ExportCommand::run(const QCommandLineParser &line)
{
    const QStringList args = line.positionalArguments();
    const bool items = args.at(1) == QLatin1String("items");
    if (!items && args.at(1) != QLatin1String("customers"))
        return fail(QStringLiteral("export takes items or customers, not %1  usage: tallyman-data %2")
                        .arg(args.at(1), usage()));
    DbError e;
    std::unique_ptr<Database> db = Database::open(args.at(0), Database::Mode::Shared, &e);
    if (!db)
        return fail(e.description);
    QString error;
    if (!(items ? ItemTransfer::exportTo(*db, args.at(2), &error)
                : CustomerTransfer::exportTo(*db, args.at(2), &error)))
        return fail(error);
    std::printf("%s written\n", qPrintable(args.at(2)));
    return 0;
}
