#pragma once

#include <QAbstractListModel>
#include <QString>
#include <vector>

/// The lines of the customers window's drop-down list: one text per customer found,
/// in list order, each carrying its entry's index as item data (Qt::UserRole). A
/// line is a text and a number, not an item object, so a list of any length costs
/// little more than its texts.
class CustomerLinesModel : public QAbstractListModel {
    Q_OBJECT
public:
    struct Line {
        QString text;
        int index;
    };

    using QAbstractListModel::QAbstractListModel;

    /// The lines to show, in one reset.
    void setLines(std::vector<Line> lines);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    bool removeRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;

private:
    std::vector<Line> m_lines;
};
