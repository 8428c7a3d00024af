/*
 * Sets or clears the paid mark of one invoice in a data file opened as shared, then prints the
 * result.
 */
#include "datatool/paidcommand.h"

#include "core/app/appstate.h"
#include "core/quotes/invoicing.h"

#include <QCommandLineParser>
#include <cstdio>

TALLYMAN_COMMAND(PaidCommand)

QList<QCommandLineOption> PaidCommand::options() const
{
    return {QCommandLineOption(QStringLiteral("not"), QStringLiteral("Mark the invoice not paid."))};
}

int PaidCommand::run(const QCommandLineParser &line)
{
    const QString file = line.positionalArguments().at(0);
    const QString number = line.positionalArguments().at(1);
    const bool notPaid = line.isSet(QStringLiteral("not"));
    AppState state;
    QString error;
    if (!openShared(state, file, &error))
        return fail(error);
    QuoteRec quote;
    quote.quoteNum = number;
    // The error converts to true when the call failed. Only a not-found error is reworded to name
    // the number; others keep their own description. With --not the value passed is false.
    if (const DbError e = Invoicing(state).setPaid(quote, !notPaid))
        return fail(e.isNotFound() ? QStringLiteral("Quote %1 not found.").arg(number) : e.description);
    std::printf("invoice %s marked %s\n", qPrintable(quote.quoteNum), notPaid ? "not paid" : "paid");
    return 0;
}
