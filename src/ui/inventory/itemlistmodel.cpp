#include "ui/inventory/itemlistmodel.h"

#include <utility>

void ItemListModel::setItems(QList<ItemRec> items)
{
    beginResetModel();
    m_items = std::move(items);
    endResetModel();
}

void ItemListModel::setItem(int row, const ItemRec &item)
{
    if (row < 0 || row >= m_items.size())
        return;
    m_items[row] = item;
    rowChanged(row);
}

void ItemListModel::prependItem(const ItemRec &item)
{
    if (m_items.isEmpty()) {
        m_items.append(item);
        rowChanged(0);
        return;
    }
    beginInsertRows({}, 0, 0);
    m_items.prepend(item);
    endInsertRows();
}

void ItemListModel::removeItem(int row)
{
    if (row < 0 || row >= m_items.size())
        return;
    if (m_items.size() == 1) {
        m_items.clear();
        rowChanged(0);
        return;
    }
    beginRemoveRows({}, row, row);
    m_items.removeAt(row);
    endRemoveRows();
}

void ItemListModel::rowChanged(int row)
{
    emit dataChanged(index(row, 0), index(row, Columns - 1), {Qt::DisplayRole});
}

int ItemListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : qMax(1, int(m_items.size()));
}

int ItemListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : Columns;
}

QVariant ItemListModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= m_items.size())
        return {};
    const ItemRec &item = m_items.at(index.row());
    switch (index.column()) {
    case ColItemNum: return item.ItemNum;
    case ColDescription: return item.Description;
    case ColCost: return item.Cost;
    case ColOnHand: return item.NumOnHand;
    case ColReorderAt: return item.ReorderAt;
    case ColOnOrder: return item.OnOrder;
    case ColUpdated: return item.Updated;
    case ColCategory: return item.Category;
    default: return {};
    }
}

QVariant ItemListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return {};
    static const QStringList headings{QStringLiteral("Item #"),   QStringLiteral("Desc."),
                                      QStringLiteral("Cost"),     QStringLiteral("On hand"),
                                      QStringLiteral("Reorder at"), QStringLiteral("On order"),
                                      QStringLiteral("Updated"),  QStringLiteral("Category")};
    return headings.value(section);
}
