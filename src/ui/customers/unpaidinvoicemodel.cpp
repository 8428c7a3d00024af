#include "ui/customers/unpaidinvoicemodel.h"

#include "core/common/clock.h"

#include <utility>

UnpaidInvoiceModel::UnpaidInvoiceModel(QObject *parent)
    : RecordListModel({QStringLiteral("Customer #"), QStringLiteral("Customer"), QStringLiteral("Invoice #"),
                       QStringLiteral("Date"), QStringLiteral("Amount"), QStringLiteral("Pur. Order")},
                      parent)
{
}

void UnpaidInvoiceModel::setInvoices(std::vector<UnpaidInvoice> rows)
{
    QList<UnpaidInvoice> list;
    list.reserve(qsizetype(rows.size()));
    for (UnpaidInvoice &row : rows)
        list.append(std::move(row));
    setRecords(std::move(list));
}

QString UnpaidInvoiceModel::cell(const UnpaidInvoice &row, int col) const
{
    switch (col) {
    case ColCustomer: return QString::number(row.CustomerID);
    case ColName: return row.CustomerName;
    case ColInvoice: return QString::number(row.QuoteNum);
    case ColDate: return row.Date.isValid() ? Clock::formatMdy(row.Date) : QString();
    case ColAmount: return row.Total.format();
    case ColPurchaseOrder: return row.PurchaseOrder;
    default: return QString();
    }
}
