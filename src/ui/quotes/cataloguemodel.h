#pragma once

#include "core/quotes/itemcatalog.h"
#include "ui/common/recordlistmodel.h"

/// The catalogue behind the quote editor's item grid: the items of a category or
/// an item-number search, each shown as it is drawn.
class CatalogueModel : public RecordListModel<CatalogItem> {
public:
    /// The category column is hidden; an added line takes its category from there.
    enum Column { ColItemNum, ColDescription, ColEach, ColOnHand, ColCategory, Columns };

    explicit CatalogueModel(QObject *parent = nullptr);

protected:
    QString cell(const CatalogItem &item, int col) const override;
};
