/*
 * Turns unpaid invoices into grid text, one record per row, with the headings in the order of the
 * Column enum.
 */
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
    // The vector came by value, so its strings can be moved into the QList that setRecords takes.
    for (UnpaidInvoice &row : rows)
        list.append(std::move(row));
    setRecords(std::move(list));
}

QString UnpaidInvoiceModel::cell(const UnpaidInvoice &row, int col) const
{
    switch (col) {
    // Plain digits without group separators, since the window reads this text back as the customer
    // number: 1042 gives "1042".
    case ColCustomer: return QString::number(row.customerId);
    case ColName: return row.customerName;
    case ColInvoice: return QString::number(row.quoteNum);
    // An invalid date leaves the cell empty.
    case ColDate: return row.date.isValid() ? Clock::formatMdy(row.date) : QString();
    case ColAmount: return row.total.format();
    case ColPurchaseOrder: return row.purchaseOrder;
    default: return QString();
    }
}
