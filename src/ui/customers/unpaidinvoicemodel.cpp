#include "ui/customers/unpaidinvoicemodel.h"

#include "core/common/clock.h"

void UnpaidInvoiceModel::setInvoices(std::vector<UnpaidInvoice> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

int UnpaidInvoiceModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : qMax(1, int(m_rows.size()));
}

int UnpaidInvoiceModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : Columns;
}

QVariant UnpaidInvoiceModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || size_t(index.row()) >= m_rows.size())
        return role == Qt::DisplayRole ? QVariant(QString()) : QVariant();
    if (role == Qt::TextAlignmentRole && index.column() == ColAmount)
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return QVariant();
    const UnpaidInvoice &row = m_rows[size_t(index.row())];
    switch (index.column()) {
    case ColCustomer: return QString::number(row.CustomerID);
    case ColInvoice: return QString::number(row.QuoteNum);
    case ColDate: return row.Date.isValid() ? Clock::formatMdy(row.Date) : QString();
    case ColAmount: return row.Total.format();
    case ColPurchaseOrder: return row.PurchaseOrder;
    default: return QVariant();
    }
}

QVariant UnpaidInvoiceModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    static const QStringList headings{QStringLiteral("Customer #"), QStringLiteral("Invoice #"),
                                      QStringLiteral("Date"), QStringLiteral("Amount"),
                                      QStringLiteral("Pur. Order")};
    return headings.value(section);
}
