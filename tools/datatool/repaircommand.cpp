/*
 * Repairs a data file and prints what was done. The repair gets a callback that decides whether a
 * copy with heavy loss may replace the file, so the question comes up in the middle of the run.
 * Errors, a declined loss and success are then told apart by the returned error and the report.
 */
#include "datatool/repaircommand.h"

#include "core/common/clock.h"
#include "core/data/repair.h"

#include <QCommandLineParser>
#include <cstdio>
#include <unistd.h>

TALLYMAN_COMMAND(RepairCommand)

QList<QCommandLineOption> RepairCommand::options() const
{
    return {QCommandLineOption(QStringLiteral("accept-loss"),
                               QStringLiteral("Replace the data file even when the repaired copy lost most of a table."))};
}

int RepairCommand::run(const QCommandLineParser &line)
{
    const QString file = line.positionalArguments().first();
    const bool accept = line.isSet(QStringLiteral("accept-loss"));
    // Asked on the terminal when there is one; otherwise only --accept-loss says yes.
    const auto acceptLoss = [accept](const Repair::Report &loss) {
        if (accept)
            return true;
        // Without a terminal on standard input the answer is no, so a script neither hangs nor has
        // piped data taken as consent.
        if (!::isatty(STDIN_FILENO))
            return false;
        std::fprintf(stderr, "tallyman-data: %s Replace the data file with what could be read? [y/N] ",
                     qPrintable(loss.lossText()));
        std::fflush(stderr);
        // Only the first character counts: "yes" and "Y" accept, while an empty line or the end of
        // input declines.
        char answer[16] = {};
        return std::fgets(answer, sizeof answer, stdin) && (answer[0] == 'y' || answer[0] == 'Y');
    };
    Repair::Report report;
    if (const DbError e = Repair::run(file, Clock().now(), acceptLoss, &report))
        return fail(e.description);
    // Declining is not an error of the repair, so it is looked up in the report separately.
    if (report.declined)
        return fail(report.lossText() + QStringLiteral(" The data file was left as it is; run again with --accept-loss "
                                                       "to replace it with what could be read."));
    std::printf("%s: %s\n", qPrintable(file), qPrintable(report.text()));
    return 0;
}
