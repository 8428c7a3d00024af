#include "core/printing/quotemail.h"

#include "core/data/database.h"
#include "core/data/schema.h"

#include <QCoreApplication>
#include <QProcess>

QString QuoteMail::subject(DocumentKind kind, const QString &quoteNum, const QString &company)
{
    const QString what = kind == DocumentKind::Invoice ? QStringLiteral("Invoice") : QStringLiteral("Quote");
    const QString from = company.trimmed();
    return from.isEmpty() ? QStringLiteral("%1 %2").arg(what, quoteNum)
                          : QStringLiteral("%1 %2 from %3").arg(what, quoteNum, from);
}

QString QuoteMail::attachmentName(DocumentKind kind, const QString &quoteNum)
{
    return (kind == DocumentKind::Invoice ? QStringLiteral("Invoice ") : QStringLiteral("Quote ")) + quoteNum +
           QStringLiteral(".pdf");
}

QStringList QuoteMail::arguments(const QString &address, const QString &subject, const QString &pdf)
{
    QStringList args{QStringLiteral("--utf8"), QStringLiteral("--subject"), subject, QStringLiteral("--attach"), pdf};
    // An address is never taken for an option of xdg-email.
    const QString to = address.trimmed();
    if (!to.isEmpty() && !to.startsWith(u'-'))
        args << to;
    return args;
}

QuoteMail::Outcome QuoteMail::handOff(const QStringList &arguments)
{
    // Owned by the application, so a mail program that keeps xdg-email waiting is
    // not ended when the window goes on.
    auto *process = new QProcess(QCoreApplication::instance());
    QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->setStandardOutputFile(QProcess::nullDevice());
    process->start(QStringLiteral("xdg-email"), arguments);
    if (!process->waitForStarted()) {
        process->deleteLater();
        return {Result::NoXdgEmail, 0};
    }
    // A mail program that opens its own window before xdg-email returns has the message.
    if (!process->waitForFinished(30000))
        return {Result::HandedOff, 0};
    const int code = process->exitStatus() == QProcess::NormalExit ? process->exitCode() : -1;
    switch (code) {
    case 0:
        return {Result::HandedOff, 0};
    case 3:  // no tool to hand the message to
    case 4:  // the mail program could not be started
        return {Result::NoMailProgram, code};
    default:
        return {Result::Failed, code};
    }
}

DbError QuoteMail::customerEmail(Database &db, const QString &customerId, QString *address)
{
    address->clear();
    QVariantList row;
    bool found = false;
    if (DbError e = db.row(QStringLiteral("SELECT %1 FROM customers WHERE CustomerID = ?").arg(Schema::emailColumn()),
                           {customerId.toLongLong()}, &row, &found))
        return e;
    if (found && !row.isEmpty())
        *address = row.at(0).toString();
    return {};
}
