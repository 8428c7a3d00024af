#include "ui/customers/quotelistmodel.h"

QuoteListModel::QuoteListModel(QObject *parent)
    : RecordListModel({QStringLiteral("Number"), QStringLiteral("Date"), QStringLiteral("Pur. Order"),
                       QStringLiteral("Invoiced?"), QStringLiteral("Paid?")},
                      parent)
{
}

int QuoteListModel::rowOf(const QString &quoteNum) const
{
    for (int row = 0; row < count(); ++row) {
        if (record(row).QuoteNum == quoteNum)
            return row;
    }
    return -1;
}

QString QuoteListModel::cell(const QuoteListRow &quote, int col) const
{
    const auto yesOrEmpty = [](bool flag) { return flag ? QStringLiteral("Yes") : QString(); };
    switch (col) {
    case ColNumber: return quote.QuoteNum;
    case ColDate: return quote.Date;
    case ColPurchaseOrder: return quote.PurchaseOrder;
    case ColInvoiced: return yesOrEmpty(quote.Invoiced);
    case ColPaid: return yesOrEmpty(quote.Paid);
    default: return QString();
    }
}
