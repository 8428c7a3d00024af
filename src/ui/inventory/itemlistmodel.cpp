#include "ui/inventory/itemlistmodel.h"

#include "core/common/numbertext.h"

ItemListModel::ItemListModel(QObject *parent)
    : RecordListModel({QStringLiteral("Item #"), QStringLiteral("Desc."), QStringLiteral("Cost"),
                       QStringLiteral("On hand"), QStringLiteral("Reorder at"), QStringLiteral("On order"),
                       QStringLiteral("Updated"), QStringLiteral("Category")},
                      parent)
{
}

QString ItemListModel::cell(const ItemRec &item, int col) const
{
    switch (col) {
    case ColItemNum: return item.itemNum;
    case ColDescription: return item.description;
    case ColCost: return item.shownCost;
    case ColOnHand: return NumberText::of(item.onHand);
    case ColReorderAt: return NumberText::of(item.reorderAt);
    case ColOnOrder: return NumberText::of(item.onOrder);
    case ColUpdated: return item.updated;
    case ColCategory: return item.category;
    default: return QString();
    }
}
