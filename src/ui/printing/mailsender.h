#pragma once

#include "core/printing/quotedocument.h"

struct QuoteRec;
struct UiContext;

/// "Send by e-mail...": the document written as a PDF into a folder of its own
/// under the temporary folder (the mail program attaches it later) and handed to
/// the user's mail program with the customer's address. What went wrong is told.
class MailSender {
public:
    /// Sends `document` as `kind`; false after telling the user why not.
    static bool send(UiContext &ctx, QuoteDocument &document, DocumentKind kind);
    /// The customers window's popup: the quote prepared as for printing, sent as
    /// the invoice once invoiced, else as the quotation.
    static bool sendQuote(UiContext &ctx, QuoteRec &quote);

    static QString noMailProgram()
    {
        return QStringLiteral("No mail program is set up on this computer, so the document was not sent. Choose "
                              "an e-mail program as the desktop's default for e-mail, or save the document as a "
                              "PDF and attach it yourself.");
    }
    static QString noXdgEmail()
    {
        return QStringLiteral("Tallyman hands e-mail to the desktop's mail program through xdg-email, which is "
                              "not installed (it comes with the package xdg-utils).");
    }
};
