#include "ui/inventory/itemlistmodel.h"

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
    case ColItemNum: return item.ItemNum;
    case ColDescription: return item.Description;
    case ColCost: return item.Cost;
    case ColOnHand: return item.NumOnHand;
    case ColReorderAt: return item.ReorderAt;
    case ColOnOrder: return item.OnOrder;
    case ColUpdated: return item.Updated;
    case ColCategory: return item.Category;
    default: return QString();
    }
}
