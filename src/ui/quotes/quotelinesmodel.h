#pragma once

#include "core/quotes/quoteline.h"
#include "ui/common/recordlistmodel.h"

class QuoteLines;

/// The quote editor's line grid: the lines of a QuoteLines, one row each, shown
/// as the grid draws them (the category position hidden).
class QuoteLinesModel : public RecordListModel<QuoteLine> {
public:
    enum Column { ColCategory, ColItemNum, ColDescription, ColEach, ColQty, ColAdj, ColCatIndex, Columns };

    explicit QuoteLinesModel(QObject *parent = nullptr);

    /// Shows the lines as they are now, in one reset.
    void show(const QuoteLines &lines);
    /// Shows line `k` again after it changed in place.
    void showLine(const QuoteLines &lines, int k);

protected:
    QString cell(const QuoteLine &line, int col) const override;
};
