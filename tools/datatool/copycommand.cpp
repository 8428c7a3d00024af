/*
 * Copies one data source into another and turns the outcome into printed lines and an exit code.
 * The source is opened first, and a failure there ends the run. DataSourceCopy then does the work
 * and hands back one outcome. A failed outcome goes through refused, which picks a message by
 * result; a good one is printed as rows per table, followed by the figures compared.
 */
#include "datatool/copycommand.h"

#include "core/common/currency.h"
#include "core/data/database.h"
#include "core/data/datasourcecopy.h"

#include <QCommandLineParser>
#include <QLocale>
#include <cstdio>

TALLYMAN_COMMAND(CopyCommand)

namespace {
int refused(const DataSourceCopy::Outcome &copied, const QString &source, const QString &target)
{
    switch (copied.result) {
    case DataSourceCopy::Result::TargetExists:
        return Command::fail(QStringLiteral("%1 already exists; it is not overwritten").arg(target));
    case DataSourceCopy::Result::TargetNotEmpty:
        return Command::fail(QStringLiteral("the database %1 names is not empty; nothing was copied").arg(target));
    case DataSourceCopy::Result::Mismatch:
        return Command::fail(QStringLiteral("the copy did not agree with %1 (%2); nothing was copied")
                                 .arg(source, copied.error.description));
    // Copied stands here to keep the switch complete; run does not come here with a finished copy.
    case DataSourceCopy::Result::Copied:
    case DataSourceCopy::Result::Failed:
        break;
    }
    return Command::fail(QStringLiteral("copy: %1; nothing was copied").arg(copied.error.description));
}
} // namespace

int CopyCommand::run(const QCommandLineParser &line)
{
    const QString source = line.positionalArguments().at(0);
    const QString target = line.positionalArguments().at(1);
    DbError e;
    // Other copies may go on working in the source: the copy reads it in one transaction.
    std::unique_ptr<Database> db = Database::open(source, Database::Mode::Shared, &e);
    if (!db)
        return fail(e.description);
    const DataSourceCopy::Outcome copied = DataSourceCopy::run(*db, target);
    // An outcome tests true when the copy failed, the same way round as a DbError.
    if (copied)
        return refused(copied, source, target);
    const QLocale words(QLocale::English);
    std::printf("copied %s to %s:\n", qPrintable(source), qPrintable(target));
    for (const DataSourceCopy::Table &t : copied.tables)
        std::printf("  %-14s %s %s\n", qPrintable(t.table), qPrintable(words.toString(t.rows)), t.rows == 1 ? "row" : "rows");
    std::printf("checked alike in both:\n");
    for (const DataSourceCopy::Figure &f : copied.figures) {
        // Money figures are raw currency values and get the price format; the others are plain
        // numbers grouped the English way, 12345 as 12,345.
        const QString value = f.money ? Currency::fromRaw(f.value).formatPrice() : words.toString(f.value);
        std::printf("  %-22s %s\n", qPrintable(f.name), qPrintable(value));
    }
    return 0;
}
