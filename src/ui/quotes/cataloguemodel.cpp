/*
 * Turns catalogue items into the texts of the grid, with one heading and one cell case for each
 * column.
 */
#include "ui/quotes/cataloguemodel.h"

// The headings must keep the order of Column; the hidden category column has an empty one.
CatalogueModel::CatalogueModel(QObject *parent)
    : RecordListModel({QStringLiteral("Item #"), QStringLiteral("Description"), QStringLiteral("Each"),
                       QStringLiteral("On hand"), QString()},
                      parent)
{
}

QString CatalogueModel::cell(const CatalogItem &item, int col) const
{
    switch (col) {
    case ColItemNum: return item.itemNum;
    case ColDescription: return item.description;
    case ColEach: return item.cost.format();
    case ColOnHand: return QString::number(item.numOnHand);
    case ColCategory: return item.category;
    default: return QString();
    }
}
