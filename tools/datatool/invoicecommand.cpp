#include "datatool/invoicecommand.h"

#include "core/app/appstate.h"
#include "core/data/sharedlists.h"
#include "core/quotes/invoicing.h"
#include "core/quotes/quotestore.h"
#include "datatool/consolemessenger.h"

#include <cstdio>

TALLYMAN_COMMAND(InvoiceCommand)

int InvoiceCommand::run(const QStringList &args)
{
    QString file, number;
    bool undo = false;
    if (!fileNumberAndFlag(args, QStringLiteral("--undo"), &file, &number, &undo))
        return fail(QStringLiteral("usage: tallyman-data ") + usage());
    ConsoleMessenger messenger;
    AppState state;
    QString error;
    if (!openShared(state, messenger, file, &error))
        return fail(error);
    const SharedLists::Outcome lists = SharedLists::load(state.db(), state);
    if (lists.kind == SharedLists::Outcome::Failed)
        return fail(lists.error.description);

    QuoteRec &quote = state.CurrentQuote;
    quote.QuoteNum = number;
    if (!QuoteStore(state).LoadQuote(quote))
        return 1;
    if (quote.ItemsMissing)
        return fail(QStringLiteral("Item(s) missing, edit to correct"));
    if (!Invoicing(state).ApplyInvoice(quote, undo))
        return 1;
    std::printf("quote %s %s\n", qPrintable(quote.QuoteNum), undo ? "taken back" : "invoiced");
    return 0;
}
