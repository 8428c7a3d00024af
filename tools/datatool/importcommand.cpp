#include "datatool/importcommand.h"

#include "core/common/clock.h"
#include "core/data/database.h"
#include "core/inventory/itemtransfer.h"

#include <QCommandLineParser>
#include <QFile>
#include <cstdio>

TALLYMAN_COMMAND(ImportCommand)

namespace {

/// The first refusals printed; the rest are counted.
constexpr int RefusalsListed = 20;

QString reasonText(const ItemTransfer::Refusal &r)
{
    using Reason = ItemTransfer::Reason;
    const QString cell = QStringLiteral("%1 '%2'").arg(r.column, r.value);
    switch (r.reason) {
    case Reason::Missing: return r.column + QStringLiteral(" is empty");
    case Reason::TooLong: return cell + QStringLiteral(" is longer than %1 characters").arg(r.limit);
    case Reason::NotANumber: return cell + QStringLiteral(" is not a number");
    case Reason::TooLarge: return cell + QStringLiteral(" is too large");
    case Reason::BarInNumber: return cell + QStringLiteral(" holds \"|\"");
    case Reason::NoCategory: return cell + QStringLiteral(" is not a category (--create-missing adds it)");
    case Reason::BadCategory: return cell + QStringLiteral(" cannot be a category (at most %1 characters, no < or >)").arg(r.limit);
    case Reason::Repeated: return cell + QStringLiteral(" came already on line %1").arg(r.limit);
    }
    return cell;
}

void printPlan(const ItemTransfer::Plan &plan, bool written)
{
    if (!plan.unknownHeadings.isEmpty())
        std::printf("ignored columns: %s\n", qPrintable(plan.unknownHeadings.join(QStringLiteral(", "))));
    if (!plan.newCategories.isEmpty())
        std::printf("new categories: %s\n", qPrintable(plan.newCategories.join(QStringLiteral(", "))));
    for (qsizetype i = 0; i < plan.refused.size() && i < RefusalsListed; ++i) {
        const ItemTransfer::Refusal &r = plan.refused.at(i);
        std::printf("line %d: %s\n", r.line, qPrintable(reasonText(r)));
    }
    if (plan.refused.size() > RefusalsListed)
        std::printf("... and %lld more refused\n", qlonglong(plan.refused.size() - RefusalsListed));
    std::printf("%s %d, %s %d, skipped %d, refused %lld\n", written ? "added" : "to add", plan.added,
                written ? "updated" : "to update", plan.updated, plan.skipped, qlonglong(plan.refused.size()));
}

} // namespace

QList<QCommandLineOption> ImportCommand::options() const
{
    return {QCommandLineOption(QStringLiteral("dry-run"), QStringLiteral("Check and print the counts; write nothing.")),
            QCommandLineOption(QStringLiteral("update"),
                               QStringLiteral("Write the file's values over items stored already (skipped otherwise).")),
            QCommandLineOption(QStringLiteral("create-missing"), QStringLiteral("Add categories that are not stored.")),
            QCommandLineOption(QStringLiteral("skip-refused"),
                               QStringLiteral("Write the accepted rows even when some are refused."))};
}

int ImportCommand::run(const QCommandLineParser &line)
{
    const QStringList args = line.positionalArguments();
    if (args.at(1) != QLatin1String("items"))
        return fail(QStringLiteral("import takes items, not %1  usage: tallyman-data %2").arg(args.at(1), usage()));
    QFile csv(args.at(2));
    if (!csv.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("Can't read %1: %2").arg(args.at(2), csv.errorString()));
    const QByteArray bytes = csv.readAll();
    DbError e;
    std::unique_ptr<Database> db = Database::open(args.at(0), Database::Mode::Shared, &e);
    if (!db)
        return fail(e.description);
    ItemTransfer::Options options;
    options.existing = line.isSet(QStringLiteral("update")) ? ItemTransfer::Existing::Update : ItemTransfer::Existing::Skip;
    options.createMissing = line.isSet(QStringLiteral("create-missing"));
    const bool dryRun = line.isSet(QStringLiteral("dry-run"));
    ItemTransfer::Plan plan;
    e = dryRun ? ItemTransfer::check(*db, bytes, options, &plan)
               : ItemTransfer::write(*db, bytes, options, line.isSet(QStringLiteral("skip-refused")), Clock().now(), &plan);
    if (e)
        return fail(QStringLiteral("Nothing was changed: ") + e.description);
    if (plan.readError == CsvReader::Error::UnterminatedQuote)
        return fail(QStringLiteral("%1 line %2: a quote is not closed").arg(args.at(2)).arg(plan.readErrorLine));
    if (!plan.missingHeadings.isEmpty())
        return fail(QStringLiteral("%1 has no column %2").arg(args.at(2), plan.missingHeadings.join(QStringLiteral(", "))));
    printPlan(plan, plan.written);
    if (!plan.backup.isEmpty())
        std::printf("backup copy: %s\n", qPrintable(plan.backup));
    if (!dryRun && !plan.refused.isEmpty() && !plan.written) {
        std::fprintf(stderr, "tallyman-data: nothing was written: rows were refused (--skip-refused writes the rest)\n");
        return 1;
    }
    return 0;
}
