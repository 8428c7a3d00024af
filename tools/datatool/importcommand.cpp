/*
 * Imports items or customers from a CSV file and reports the result. The table name is checked and
 * the CSV file read before the database is opened; then an ImportPlan is filled by check for a dry
 * run, or by write. What went wrong is looked at in a fixed order: a database error, an unclosed
 * quote, missing columns. After those the plan is printed with its refusals, and the exit code
 * follows from it.
 */
#include "datatool/importcommand.h"

#include "core/common/clock.h"
#include "core/data/database.h"
#include "core/customers/customerimport.h"
#include "core/inventory/itemtransfer.h"

#include <QCommandLineParser>
#include <QFile>
#include <cstdio>
#include <unistd.h>

TALLYMAN_COMMAND(ImportCommand)

namespace {

/// The first refusals printed; the rest are counted.
constexpr int RefusalsListed = 20;
/// Imports of fewer rows end before a progress line would help.
constexpr int ProgressShownFrom = 1000;

// Words one refusal for the text after its line number. The meaning of limit depends on the
// reason: a greatest length for TooLong, a greatest value for TooLarge, the number of the earlier
// line for Repeated.
QString reasonText(const ImportPlan::Refusal &r)
{
    using Reason = ImportPlan::Reason;
    const QString cell = QStringLiteral("%1 '%2'").arg(r.column, r.value);
    switch (r.reason) {
    case Reason::Missing: return r.column + QStringLiteral(" is empty");
    case Reason::TooLong: return cell + QStringLiteral(" is longer than %1 characters").arg(r.limit);
    case Reason::NotANumber: return cell + QStringLiteral(" is not a number");
    case Reason::TooLarge:
        // Three cases share this reason. An empty value means that no customer number could be
        // given out, a positive limit is quoted as the maximum, and a limit of 0 or less leaves
        // the maximum out of the text.
        return r.value.isEmpty() ? QStringLiteral("no customer number is free")
               : r.limit > 0     ? cell + QStringLiteral(" is larger than %1").arg(r.limit)
                                 : cell + QStringLiteral(" is too large");
    case Reason::BarInNumber: return cell + QStringLiteral(" holds \"|\"");
    case Reason::NoCategory: return cell + QStringLiteral(" is not a category (--create-missing adds it)");
    case Reason::BadCategory: return cell + QStringLiteral(" cannot be a category (at most %1 characters, no < or >)").arg(r.limit);
    case Reason::NoAccount: return cell + QStringLiteral(" is not an account (--create-missing adds it)");
    case Reason::BadAccount: return cell + QStringLiteral(" cannot be an account (at most %1 characters on one line)").arg(r.limit);
    case Reason::NoShipTo: return QStringLiteral("no ship-to address");
    case Reason::NotYesOrNo: return cell + QStringLiteral(" is neither Yes nor No");
    case Reason::NotOneLine: return r.column + QStringLiteral(" holds a line break or a control character");
    case Reason::Repeated: return cell + QStringLiteral(" came already on line %1").arg(r.limit);
    }
    return cell;
}

// written picks the wording: "added" and "updated" after a real write, "to add" and "to update"
// when the plan was not carried out, be it for a dry run or because of refusals.
void printPlan(const ImportPlan &plan, bool items, bool written)
{
    if (!plan.unknownHeadings.isEmpty())
        std::printf("ignored columns: %s\n", qPrintable(plan.unknownHeadings.join(QStringLiteral(", "))));
    if (!plan.newNames.isEmpty())
        std::printf("%s: %s\n", items ? "new categories" : "new accounts",
                    qPrintable(plan.newNames.join(QStringLiteral(", "))));
    for (qsizetype i = 0; i < plan.refused.size() && i < RefusalsListed; ++i) {
        const ImportPlan::Refusal &r = plan.refused.at(i);
        std::printf("line %d: %s\n", r.line, qPrintable(reasonText(r)));
    }
    // With 25 refusals the loop prints 20 and this line counts 5 more; with exactly 20 it stays
    // silent.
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
                               QStringLiteral("Write the file's values over items or customers stored already (skipped otherwise).")),
            QCommandLineOption(QStringLiteral("create-missing"),
                               QStringLiteral("Add categories or accounts that are not stored.")),
            QCommandLineOption(QStringLiteral("skip-refused"),
                               QStringLiteral("Write the accepted rows even when some are refused."))};
}

int ImportCommand::run(const QCommandLineParser &line)
{
    const QStringList args = line.positionalArguments();
    const bool items = args.at(1) == QLatin1String("items");
    if (!items && args.at(1) != QLatin1String("customers"))
        return fail(QStringLiteral("import takes items or customers, not %1  usage: tallyman-data %2")
                        .arg(args.at(1), usage()));
    QFile csv(args.at(2));
    if (!csv.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("Can't read %1: %2").arg(args.at(2), csv.errorString()));
    const QByteArray bytes = csv.readAll();
    DbError e;
    std::unique_ptr<Database> db = Database::open(args.at(0), Database::Mode::Shared, &e);
    if (!db)
        return fail(e.description);
    ImportPlan::Options options;
    options.existing = line.isSet(QStringLiteral("update")) ? ImportPlan::Existing::Update : ImportPlan::Existing::Skip;
    options.createMissing = line.isSet(QStringLiteral("create-missing"));
    const bool dryRun = line.isSet(QStringLiteral("dry-run"));
    const bool skipRefused = line.isSet(QStringLiteral("skip-refused"));
    // One line on a terminal, rewritten as the rows are written.
    const bool terminal = isatty(fileno(stderr));
    bool shown = false;
    const ImportPlan::Progress progress = [&](int done, int total) {
        // A total of 1000 rows shows the line, 999 does not.
        if (terminal && total >= ProgressShownFrom) {
            std::fprintf(stderr, "\rwriting %d of %d rows", done, total);
            shown = true;
        }
        return true;
    };
    ImportPlan plan;
    // A dry run passes neither skipRefused nor progress, as it writes no rows.
    if (dryRun)
        e = items ? ItemTransfer::check(*db, bytes, options, &plan) : CustomerImport::check(*db, bytes, options, &plan);
    else
        e = items ? ItemTransfer::write(*db, bytes, options, skipRefused, Clock().now(), &plan, progress)
                  : CustomerImport::write(*db, bytes, options, skipRefused, Clock().now(), &plan, progress);
    // The progress line has no line break of its own; this ends it before other text follows.
    if (shown)
        std::fprintf(stderr, "\n");
    if (e)
        return fail(QStringLiteral("Nothing was changed: ") + e.description);
    // An unclosed quote and missing columns end the run before printPlan, so no counts are shown
    // for such a file.
    if (plan.readError == CsvReader::Error::UnterminatedQuote)
        return fail(QStringLiteral("%1 line %2: a quote is not closed").arg(args.at(2)).arg(plan.readErrorLine));
    if (!plan.missingHeadings.isEmpty())
        return fail(QStringLiteral("%1 has no column %2").arg(args.at(2), plan.missingHeadings.join(QStringLiteral(", "))));
    printPlan(plan, items, plan.written);
    if (!plan.backup.isEmpty())
        std::printf("backup copy: %s\n", qPrintable(plan.backup));
    // Comes after the plan is printed, so the refused lines are already listed. Exit code 1 tells
    // a script that the import did not happen; a dry run with the same refusals ends with 0.
    if (!dryRun && !plan.refused.isEmpty() && !plan.written) {
        std::fprintf(stderr, "tallyman-data: nothing was written: rows were refused (--skip-refused writes the rest)\n");
        return 1;
    }
    return 0;
}
