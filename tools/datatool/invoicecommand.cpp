/*
 * Marks a stored quote as invoiced or takes the mark back. The file is opened together with its
 * lists, the quote is loaded by number into the state's current quote, and Invoicing then applies
 * the change to it. A step that fails ends the run with a message.
 */
#include "datatool/invoicecommand.h"

#include "core/app/appstate.h"
#include "core/quotes/invoicing.h"
#include "core/quotes/quotestore.h"
#include "datatool/consolemessenger.h"
#include "paint/quotemessages.h"

#include <QCommandLineParser>
#include <cstdio>

TALLYMAN_COMMAND(InvoiceCommand)

QList<QCommandLineOption> InvoiceCommand::options() const
{
    return {QCommandLineOption(QStringLiteral("undo"), QStringLiteral("Take the invoiced mark back."))};
}

int InvoiceCommand::run(const QCommandLineParser &line)
{
    const QString file = line.positionalArguments().at(0);
    const QString number = line.positionalArguments().at(1);
    const bool undo = line.isSet(QStringLiteral("undo"));
    ConsoleMessenger messenger;
    AppState state;
    QString error;
    if (!openWithLists(state, file, &error))
        return fail(error);

    // A reference, so loadQuote and applyInvoice work on the record the state holds and not on a
    // copy.
    QuoteRec &quote = state.currentQuote;
    quote.quoteNum = number;
    if (const QuoteStore::LoadOutcome loaded = QuoteStore(state).loadQuote(quote); !loaded) {
        QuoteMessages::tellLoadFailure(messenger, loaded, number);
        return 1;
    }
    // Stops before applyInvoice, so a quote with missing items is not marked.
    if (quote.itemsMissing)
        return fail(QStringLiteral("Item(s) missing, edit to correct"));
    const Invoicing::Outcome done = Invoicing(state).applyInvoice(quote, undo);
    if (done.error) {
        messenger.alert(done.error.description);
        return 1;
    }
    // A warning alone: applyInvoice has reported no error, and the run still returns 0.
    if (done.stockWarning)
        messenger.alert(QStringLiteral("One or more items have -100000 On Hand. If your not doing inventory "
                                       "tracking, shut it off (Admin/System/Inventory)."),
                        QStringLiteral("WARNING"), MsgIcon::Exclamation);
    std::printf("quote %s %s\n", qPrintable(quote.quoteNum), undo ? "taken back" : "invoiced");
    return 0;
}
