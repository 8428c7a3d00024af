/*
 * Supplies the headings and cell texts of the quote grid and finds a quote's row by its number.
 */
#include "ui/customers/quotelistmodel.h"

QuoteListModel::QuoteListModel(QObject *parent)
    : RecordListModel({QStringLiteral("Number"), QStringLiteral("Date"), QStringLiteral("Pur. Order"),
                       QStringLiteral("Invoiced?"), QStringLiteral("Paid?")},
                      parent)
{
}

int QuoteListModel::rowOf(const QString &quoteNum) const
{
    // A linear search where the first match wins; an empty list gives -1. With "12", "11", "10"
    // listed, "11" gives row 1.
    for (int row = 0; row < count(); ++row) {
        if (record(row).quoteNum == quoteNum)
            return row;
    }
    return -1;
}

QString QuoteListModel::cell(const QuoteListRow &quote, int col) const
{
    const auto yesOrEmpty = [](bool flag) { return flag ? QStringLiteral("Yes") : QString(); };
    // The cases must keep the order of the headings passed in the constructor.
    switch (col) {
    case ColNumber: return quote.quoteNum;
    case ColDate: return quote.date;
    case ColPurchaseOrder: return quote.purchaseOrder;
    case ColInvoiced: return yesOrEmpty(quote.invoiced);
    case ColPaid: return yesOrEmpty(quote.paid);
    default: return QString();
    }
}
