#pragma once

#include "core/customers/unpaidinvoices.h"
#include "ui/common/recordlistmodel.h"

#include <vector>

/// The unpaid list behind the grid of the unpaid-invoices window: one row per
/// invoice, formatted as it is drawn.
class UnpaidInvoiceModel : public RecordListModel<UnpaidInvoice> {
public:
    enum Column { ColCustomer, ColName, ColInvoice, ColDate, ColAmount, ColPurchaseOrder, Columns };

    explicit UnpaidInvoiceModel(QObject *parent = nullptr);

    /// The invoices to show, in one reset.
    void setInvoices(std::vector<UnpaidInvoice> rows);

protected:
    QString cell(const UnpaidInvoice &row, int col) const override;
};
