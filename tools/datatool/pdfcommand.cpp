/*
 * Writes one stored quote as a PDF, either as a quotation or as an invoice. The arguments are
 * checked before the data file is opened. Then the shared lists are loaded, the quote is prepared
 * inside the application state, and a document built from that state draws itself into the PDF
 * writer. A failure at one step ends the command before the next.
 */
#include "datatool/pdfcommand.h"

#include "core/app/appstate.h"
#include "core/data/sharedlists.h"
#include "core/printing/printpreparation.h"
#include "core/printing/quotedocument.h"
#include "datatool/consolemessenger.h"
#include "datatool/paperoption.h"
#include "paint/paperarea.h"
#include "paint/pdfexport.h"
#include "paint/printmessages.h"

#include <QCommandLineParser>

TALLYMAN_COMMAND(PdfCommand)

QList<QCommandLineOption> PdfCommand::options() const
{
    return {QCommandLineOption(QStringLiteral("invoice"), QStringLiteral("Write the invoice, not the quotation.")),
            PaperOption::option()};
}

int PdfCommand::run(const QCommandLineParser &line)
{
    const bool invoice = line.isSet(QStringLiteral("invoice"));
    const QString file = line.positionalArguments().at(0);
    const QString number = line.positionalArguments().at(1);
    const QString out = line.positionalArguments().at(2);
    bool numeric = false;
    // Only the success flag matters: the number stays text for the lookup, and 12a is refused here
    // before a file is opened.
    number.toLongLong(&numeric);
    if (!numeric)
        return fail(QStringLiteral("pdf: %1 is not a quote number").arg(number));
    const std::optional<Paper::Size> paper = PaperOption::read(line);
    if (!paper)
        return fail(QStringLiteral("pdf: the paper is a4 or letter"));

    ConsoleMessenger messenger;
    AppState state;
    QString error;
    if (!openShared(state, file, &error))
        return fail(error);
    // Only Failed stops the command; other outcomes go on to the printing.
    const SharedLists::Outcome lists = SharedLists::load(*state.mainDb, state);
    if (lists.kind == SharedLists::Outcome::Failed)
        return fail(QStringLiteral("reading the company information failed: %1").arg(lists.error.description));

    // A reference, so the preparation works on the state's own quote and the document below draws
    // that same object.
    QuoteRec &quote = state.currentQuote;
    quote.quoteNum = number;
    const PrintPreparation::Outcome ready = PrintPreparation(state).prepareByNumber(quote);
    if (!ready.ok()) {
        PrintMessages::tell(messenger, ready, number);
        return 1;
    }
    // Comes after the preparation because the stored quote's invoiced flag is not known earlier.
    if (invoice && !quote.invoiced)
        return fail(QStringLiteral("quote %1 is not invoiced; it can be written as a quotation only").arg(number));

    QuoteDocument document(quote, state.adminInfo, state.clock);
    const DocumentKind kind = invoice ? DocumentKind::Invoice : DocumentKind::Quotation;
    const bool written = PdfExport::write(out, PaperArea::pageLayout(*paper), 1, messenger,
                                          [&](DrawTarget &t) { return document.tryDraw(kind, t); });
    return written ? 0 : 1;
}
