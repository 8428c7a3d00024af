#pragma once

#include "core/customers/unpaidinvoices.h"

#include <QAbstractTableModel>
#include <vector>

/// The unpaid list behind the grid of the unpaid-invoices window: one row per
/// invoice, formatted as it is drawn, so any number of rows is shown at once. An
/// empty list shows one blank row.
class UnpaidInvoiceModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { ColCustomer, ColInvoice, ColDate, ColAmount, ColPurchaseOrder, Columns };

    using QAbstractTableModel::QAbstractTableModel;

    /// The invoices to show, in one reset.
    void setInvoices(std::vector<UnpaidInvoice> rows);
    const std::vector<UnpaidInvoice> &invoices() const { return m_rows; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    std::vector<UnpaidInvoice> m_rows;
};
