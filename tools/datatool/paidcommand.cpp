#include "datatool/paidcommand.h"

#include "core/app/appstate.h"
#include "core/quotes/invoicing.h"
#include "datatool/consolemessenger.h"

#include <cstdio>

TALLYMAN_COMMAND(PaidCommand)

int PaidCommand::run(const QStringList &args)
{
    QString file, number;
    bool notPaid = false;
    if (!fileNumberAndFlag(args, QStringLiteral("--not"), &file, &number, &notPaid))
        return fail(QStringLiteral("usage: tallyman-data ") + usage());
    ConsoleMessenger messenger;
    AppState state;
    QString error;
    if (!openShared(state, messenger, file, &error))
        return fail(error);
    QuoteRec quote;
    quote.QuoteNum = number;
    if (const DbError e = Invoicing(state).SetPaid(quote, !notPaid))
        return fail(e.description);
    std::printf("invoice %s marked %s\n", qPrintable(quote.QuoteNum), notPaid ? "not paid" : "paid");
    return 0;
}
