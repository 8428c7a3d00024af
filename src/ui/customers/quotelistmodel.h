#pragma once

#include "core/customers/customerquotelist.h"
#include "ui/common/recordlistmodel.h"

/// A customer's quotes and invoices behind the customers window's grid, newest first.
class QuoteListModel : public RecordListModel<QuoteListRow> {
public:
    enum Column { ColNumber, ColDate, ColPurchaseOrder, ColInvoiced, ColPaid, Columns };

    explicit QuoteListModel(QObject *parent = nullptr);

    /// The row (0-based) listing a quote number, -1 when none does.
    int rowOf(const QString &quoteNum) const;

protected:
    QString cell(const QuoteListRow &quote, int col) const override;
};
