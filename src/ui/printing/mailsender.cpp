#include "ui/printing/mailsender.h"

#include "core/app/appstate.h"
#include "paint/messenger.h"
#include "core/printing/printpreparation.h"
#include "core/printing/quotemail.h"
#include "paint/pdfexport.h"
#include "paint/printmessages.h"
#include "ui/common/printersetup.h"
#include "ui/common/uicontext.h"

#include <QDir>
#include <QPrinter>
#include <QTemporaryDir>

bool MailSender::send(UiContext &ctx, QuoteDocument &document, DocumentKind kind)
{
    Messenger &msg = ctx.messenger;
    const QuoteRec &quote = document.quote();
    QString address;
    if (const DbError e = QuoteMail::customerEmail(ctx.state.db(), quote.customerId, &address)) {
        msg.alert(QStringLiteral("Could not read the customer's e-mail address: ") + e.description);
        return false;
    }
    // Kept after this call: the mail program reads the attachment when it sends.
    QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/tallyman-mail-XXXXXX"));
    if (!folder.isValid()) {
        msg.alert(QStringLiteral("No room for the attachment in %1: %2").arg(QDir::tempPath(), folder.errorString()));
        return false;
    }
    const QString pdf = folder.filePath(QuoteMail::attachmentName(kind, quote.quoteNum));
    if (!PdfExport::write(pdf, ctx.printers.printer().pageLayout(), 1, msg,
                          [&document, kind](DrawTarget &t) { return document.tryDraw(kind, t); }))
        return false;

    BusyPointer busy(msg);
    const QuoteMail::Outcome sent = QuoteMail::handOff(
        QuoteMail::arguments(address, QuoteMail::subject(kind, quote.quoteNum, ctx.state.adminInfo.companyName), pdf));
    busy.restore();
    switch (sent.result) {
    case QuoteMail::Result::HandedOff:
        folder.setAutoRemove(false);
        return true;
    case QuoteMail::Result::NoMailProgram:
        msg.alert(noMailProgram(), QString(), MsgIcon::Information);
        return false;
    case QuoteMail::Result::NoXdgEmail:
        msg.alert(noXdgEmail(), QString(), MsgIcon::Information);
        return false;
    case QuoteMail::Result::Failed:
        msg.alert(QStringLiteral("The mail program could not take the document (xdg-email ended with %1).")
                      .arg(sent.exitCode),
                  QString(), MsgIcon::Exclamation);
        return false;
    }
    return false;
}

bool MailSender::sendQuote(UiContext &ctx, QuoteRec &quote)
{
    const PrintPreparation::Outcome ready = PrintPreparation(ctx.state).prepareQuoteForPrint(quote);
    if (!ready.ok()) {
        PrintMessages::tell(ctx.messenger, ready, quote.quoteNum);
        return false;
    }
    ctx.state.currentQuote = quote;
    QuoteDocument document(ctx.state.currentQuote, ctx.state.adminInfo, ctx.state.clock);
    return send(ctx, document, quote.invoiced ? DocumentKind::Invoice : DocumentKind::Quotation);
}
