#pragma once

#include "core/inventory/itemrec.h"
#include "ui/common/recordlistmodel.h"

/// The items behind the inventory browser's grid, each with the change counter it
/// was read with.
class ItemListModel : public RecordListModel<ItemRec> {
public:
    enum Column { ColItemNum, ColDescription, ColCost, ColOnHand, ColReorderAt, ColOnOrder, ColUpdated, ColCategory, Columns };

    explicit ItemListModel(QObject *parent = nullptr);

protected:
    QString cell(const ItemRec &item, int col) const override;
};
