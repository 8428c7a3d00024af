#include "datatool/pdfcommand.h"

#include "core/app/appstate.h"
#include "core/data/sharedlists.h"
#include "core/printing/printpreparation.h"
#include "core/printing/quotedocument.h"
#include "datatool/consolemessenger.h"
#include "paint/pdfexport.h"

TALLYMAN_COMMAND(PdfCommand)

int PdfCommand::run(const QStringList &args)
{
    QStringList plain;
    bool invoice = false;
    for (const QString &a : args) {
        if (a == QLatin1String("--invoice"))
            invoice = true;
        else if (a.startsWith(QLatin1String("--")))
            return fail(QStringLiteral("pdf: unknown option %1").arg(a));
        else
            plain << a;
    }
    if (plain.size() != 3)
        return fail(QStringLiteral("pdf needs FILE NUMBER OUT.pdf"));
    const QString &file = plain[0];
    const QString &number = plain[1];
    const QString &out = plain[2];
    bool numeric = false;
    number.toLongLong(&numeric);
    if (!numeric)
        return fail(QStringLiteral("pdf: %1 is not a quote number").arg(number));

    ConsoleMessenger messenger;
    AppState state;
    QString error;
    if (!openShared(state, messenger, file, &error))
        return fail(error);
    const SharedLists::Outcome lists = SharedLists::load(*state.MainDb, state);
    if (lists.kind == SharedLists::Outcome::Failed)
        return fail(QStringLiteral("reading the company information failed: %1").arg(lists.error.description));

    QuoteRec &quote = state.CurrentQuote;
    quote.QuoteNum = number;
    if (!PrintPreparation(state).PrepareByNumber(quote))
        return 1;
    if (invoice && !quote.Invoiced)
        return fail(QStringLiteral("quote %1 is not invoiced; it can be written as a quotation only").arg(number));

    QuoteDocument document(quote, state.AdminInfo, state.clock, messenger);
    const DocumentKind kind = invoice ? DocumentKind::Invoice : DocumentKind::Quotation;
    const bool written = PdfExport::write(out, PdfExport::defaultLayout(), 1, messenger,
                                          [&](DrawTarget &t) { return document.draw(kind, t); });
    return written ? 0 : 1;
}
