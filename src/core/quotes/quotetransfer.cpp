/*
 * Turns the quotes table into a comma-separated file. One table pairs each heading with its
 * database column and a kind; the headings, the SELECT list and the per-row switch all walk it in
 * the same order, so a cell belongs to its heading by position alone. The rows gather in one flat
 * list of cells, and the writer is called only after the read has ended without an error.
 */
#include "core/quotes/quotetransfer.h"

#include "core/common/clock.h"
#include "core/common/currency.h"
#include "core/data/database.h"
#include "core/data/storedrow.h"
#include "core/data/storedvalue.h"
#include "core/printing/reportcontent.h"
#include "core/printing/reportcsv.h"

namespace {

enum Kind { Text, Number, Date, Money, Mark };

// QuoteNum has to stay first: the message for unreadable money takes the quote's number from cell
// 0.
const struct {
    const char *label;
    const char *name;
    Kind kind;
} columns[] = {
    {"Number", "QuoteNum", Number},        {"Customer #", "customerID", Number}, {"Date", "Date", Date},
    {"Pur. Order", "PurchaseOrder", Text}, {"Ship. Date", "ShipDate", Text},     {"Ship Via", "ShipVia", Text},
    {"Terms", "Terms", Text},              {"F.O.B.", "FOB", Text},              {"Notes", "Comments", Text},
    {"Margin", "Margin", Text},            {"Shipping", "Shipping", Money},      {"Sub Tot", "SubTotal", Money},
    {"Tax", "tax", Money},                 {"Total", "total", Money},            {"Profit", "Profit", Money},
    {"Taxable", "Taxable", Mark},          {"Invoiced?", "Invoiced", Mark},      {"Paid?", "Paid", Mark},
};

} // namespace

QStringList QuoteTransfer::headings()
{
    QStringList out;
    for (const auto &c : columns)
        out << QString::fromLatin1(c.label);
    return out;
}

bool QuoteTransfer::exportTo(Database &db, const QString &fileName, QString *error)
{
    QStringList names;
    for (const auto &c : columns)
        names << Database::ownName(QString::fromLatin1(c.name));
    ReportContent content;
    content.colHead = headings();
    content.colCount = int(content.colHead.size());
    const QString yes = QStringLiteral("Yes"), no = QStringLiteral("No");
    const DbError e = db.readRows(
        QStringLiteral("SELECT %1 FROM quotes ORDER BY QuoteNum").arg(names.join(u',')), {},
        [&](const StoredRow &r) -> DbError {
            // Each kind must add exactly one cell, or all later cells shift. With these 18
            // columns, cell 20 counted from 0 is the second quote's Date.
            for (int i = 0; i < content.colCount; ++i) {
                qint64 whole = 0;
                switch (columns[i].kind) {
                case Text: content.repCells << r.text(i); break;
                // A number that does not read as an integer goes out as its stored text instead of
                // stopping the export.
                case Number: content.repCells << (r.integer(i, &whole) ? QString::number(whole) : r.text(i)); break;
                case Date: {
                    // The date as the windows show it, in ISO form; a text that is no date as it is.
                    const QDate date = Clock::dateFromStorage(r.text(i).trimmed());
                    content.repCells << (date.isValid() ? date.toString(Qt::ISODate) : r.text(i));
                    break;
                }
                case Money: {
                    Currency money;
                    // Money that can't be read ends this row with an error, which keeps its number
                    // and gains the quote it came from.
                    if (DbError e = StoredValue::money(r, i, &money))
                        return DbError::make(e.number, QStringLiteral("quote %1: %2").arg(r.text(0), e.description));
                    content.repCells << money.formatPrice();
                    break;
                }
                // Zero and a value that is no integer both come out as "No".
                case Mark: content.repCells << (r.integer(i, &whole) && whole != 0 ? yes : no); break;
                }
            }
            return {};
        });
    if (e) {
        *error = e.description;
        return false;
    }
    return ReportCsv::write(content, fileName, error);
}
