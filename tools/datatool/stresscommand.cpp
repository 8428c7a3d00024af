/*
 * Loads a data file with saves for a set time and reports how they went. Quote saves and customer
 * additions alternate, and each is timed on its own. Failures are counted without stopping the
 * run, and the first description is kept for the final message. The summary is printed in either
 * case, before the exit code is decided.
 */
#include "datatool/stresscommand.h"

#include "core/app/appstate.h"
#include "core/demo/demobusiness.h"
#include "core/demo/demoquotes.h"

#include <QCommandLineParser>
#include <QElapsedTimer>
#include <cstdio>

TALLYMAN_COMMAND(StressCommand)

QList<QCommandLineOption> StressCommand::options() const
{
    return {
        QCommandLineOption(QStringLiteral("seconds"), QStringLiteral("How long to write (60 when left out)."),
                           QStringLiteral("N")),
        QCommandLineOption(QStringLiteral("seed"), QStringLiteral("Seed of the generator."), QStringLiteral("S")),
    };
}

int StressCommand::run(const QCommandLineParser &line)
{
    const QString file = line.positionalArguments().first();
    qint64 seconds = 60, seed = 1;
    // Both options share one parser; each pair joins an option name to the variable that keeps its
    // default when the option is missing.
    for (auto [name, out] : {std::pair{"seconds", &seconds}, std::pair{"seed", &seed}}) {
        const QString option = QString::fromLatin1(name);
        if (!line.isSet(option))
            continue;
        bool ok = false;
        *out = line.value(option).toLongLong(&ok);
        // The upper bound is 604800, a week in seconds. It applies to the seed too, so the casts
        // to quint32 below lose nothing.
        if (!ok || *out < 0 || *out > 86400 * 7)
            return fail(QStringLiteral("stress: --%1 needs a number").arg(option));
    }

    AppState state;
    QString error;
    if (!openWithLists(state, file, &error))
        return fail(error);

    DemoBusiness business(quint32(seed), state.clock);
    DemoQuotes quotes(state, quint32(seed));
    int quoteSaves = 0, customerSaves = 0, failures = 0;
    qint64 slowest = 0;
    QString firstFailure;
    QElapsedTimer running;
    running.start();
    // The time is checked only between saves, so the last one may run past the end. With 0 seconds
    // nothing is saved and the command succeeds.
    for (int k = 0; running.elapsed() < seconds * 1000; ++k) {
        const bool quote = k % 2 == 0;
        QElapsedTimer save;
        save.start();
        const DbError e = quote ? quotes.saveOne() : business.addCustomer(state.db(), 1);
        // Measured before the result is looked at, so a save that waited long and then failed
        // counts as well.
        slowest = qMax(slowest, save.elapsed());
        if (e) {
            if (firstFailure.isEmpty())
                firstFailure = e.description;
            ++failures;
        } else {
            // The conditional picks the counter itself, and the increment then changes that one.
            ++(quote ? quoteSaves : customerSaves);
        }
    }
    std::printf("%s: %d saves (%d quotes, %d customers), %d failures, slowest %lld ms\n", qPrintable(file),
                quoteSaves + customerSaves, quoteSaves, customerSaves, failures, slowest);
    if (failures > 0)
        return fail(QStringLiteral("stress: first failure: %1").arg(firstFailure));
    return 0;
}
