#include "ui/quotes/cataloguemodel.h"

CatalogueModel::CatalogueModel(QObject *parent)
    : RecordListModel({QStringLiteral("Item #"), QStringLiteral("Description"), QStringLiteral("Each"),
                       QStringLiteral("On hand"), QString()},
                      parent)
{
}

QString CatalogueModel::cell(const CatalogItem &item, int col) const
{
    switch (col) {
    case ColItemNum: return item.ItemNum;
    case ColDescription: return item.Description;
    case ColEach: return item.Cost.format();
    case ColOnHand: return QString::number(item.NumOnHand);
    case ColCategory: return item.Category;
    default: return QString();
    }
}
