/*
 * Runs ConsistencyCheck over the exclusively opened file and turns its findings into error lines
 * and the exit code.
 */
#include "datatool/checkcommand.h"

#include "core/app/appstate.h"
#include "core/quotes/consistencycheck.h"

#include <QCommandLineParser>
#include <cstdio>

TALLYMAN_COMMAND(CheckCommand)

int CheckCommand::run(const QCommandLineParser &line)
{
    const QString file = line.positionalArguments().first();
    AppState state;
    // Nobody else may write while the figures are compared.
    DbError e;
    state.mainDb = Database::open(file, Database::Mode::Exclusive, &e);
    if (!state.mainDb)
        return fail(e.description);
    const ConsistencyCheck::Result result = ConsistencyCheck(state).run();
    // fail() serves only as the printer here and its result is dropped, so every finding is listed
    // before the exit code 1. Each is a copy, which lets its line breaks become spaces.
    for (QString finding : result.findings)
        fail(QStringLiteral("check: ") + finding.replace(u'\n', u' '));
    if (!result.findings.isEmpty())
        return 1;
    std::printf("%s: clean (%d quotes, %d items)\n", qPrintable(file), result.quotes, result.items);
    return 0;
}
