#pragma once

#include "core/inventory/itemrec.h"

#include <QAbstractTableModel>
#include <QList>

/// The items behind the inventory browser's grid, one row per item with the
/// change counter it was read with, so a list of any length is shown at once.
/// An empty list shows one blank row.
class ItemListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { ColItemNum, ColDescription, ColCost, ColOnHand, ColReorderAt, ColOnOrder, ColUpdated, ColCategory, Columns };

    using QAbstractTableModel::QAbstractTableModel;

    /// The items to show, in one reset.
    void setItems(QList<ItemRec> items);
    int itemCount() const { return int(m_items.size()); }
    /// The item of a row (0-based), as listed.
    ItemRec item(int row) const { return m_items.value(row); }
    void setItem(int row, const ItemRec &item);
    /// Puts an item on top; on an empty list it fills the blank row.
    void prependItem(const ItemRec &item);
    /// Takes a row out; the last one leaves the blank row.
    void removeItem(int row);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    void rowChanged(int row);

    QList<ItemRec> m_items;
};
