/*
 * Opens the data source shared and writes one of three tables to a CSV path through the matching
 * transfer class. The table name is checked before the source is opened, so a mistyped one fails
 * without opening it.
 */
#include "datatool/exportcommand.h"

#include "core/customers/customertransfer.h"
#include "core/data/database.h"
#include "core/inventory/itemtransfer.h"
#include "core/quotes/quotetransfer.h"

#include <QCommandLineParser>
#include <cstdio>

TALLYMAN_COMMAND(ExportCommand)

int ExportCommand::run(const QCommandLineParser &line)
{
    const QStringList args = line.positionalArguments();
    const QString &table = args.at(1);
    if (table != QLatin1String("items") && table != QLatin1String("customers") && table != QLatin1String("quotes"))
        return fail(QStringLiteral("export takes items, customers or quotes, not %1  usage: tallyman-data %2")
                        .arg(table, usage()));
    DbError e;
    std::unique_ptr<Database> db = Database::open(args.at(0), Database::Mode::Shared, &e);
    if (!db)
        return fail(e.description);
    QString error;
    // The last branch stands for quotes without testing for it, which holds because other names
    // were turned away above. A further table needs both places changed.
    const bool written = table == QLatin1String("items")     ? ItemTransfer::exportTo(*db, args.at(2), &error)
                         : table == QLatin1String("customers") ? CustomerTransfer::exportTo(*db, args.at(2), &error)
                                                               : QuoteTransfer::exportTo(*db, args.at(2), &error);
    if (!written)
        return fail(error);
    std::printf("%s written\n", qPrintable(args.at(2)));
    return 0;
}
