#pragma once

#include "core/data/dberror.h"
#include "core/printing/quotedocument.h"

#include <QString>
#include <QStringList>

class Database;

/// A quotation or an invoice handed to the user's mail program: `xdg-email`
/// with the document as a PDF attachment, the customer's address and the subject
/// "Quote 1042 from COMPANY" ("Invoice 1042 from COMPANY").
class QuoteMail {
public:
    enum class Result {
        HandedOff,      ///< the mail program has the message
        NoMailProgram,  ///< xdg-email found no mail program set up
        NoXdgEmail,     ///< xdg-email itself is not installed
        Failed,         ///< xdg-email failed otherwise: `exitCode`
    };
    struct Outcome {
        Result result = Result::HandedOff;
        int exitCode = 0;
    };

    static QString subject(DocumentKind kind, const QString &quoteNum, const QString &company);
    /// "Quote 1042.pdf" / "Invoice 1042.pdf": the attachment's name as the customer sees it.
    static QString attachmentName(DocumentKind kind, const QString &quoteNum);
    /// The command line of xdg-email; an empty address leaves the recipient to the user.
    static QStringList arguments(const QString &address, const QString &subject, const QString &pdf);
    /// Runs xdg-email (found on PATH) with `arguments` and waits for it to hand the
    /// message over.
    static Outcome handOff(const QStringList &arguments);
    /// The stored e-mail address of customer `customerId` ("" when none is stored).
    static DbError customerEmail(Database &db, const QString &customerId, QString *address);
};
