#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>
#include <utility>

/// Records behind a grid, one row each, read where they are drawn, so a list of
/// any length is shown at once. An empty list shows one blank row. A subclass
/// says what each column of a record shows.
template <typename Rec> class RecordListModel : public QAbstractTableModel {
public:
    RecordListModel(QStringList headings, QObject *parent) : QAbstractTableModel(parent), m_headings(std::move(headings))
    {
    }

    /// The records to show, in one reset.
    void setRecords(QList<Rec> records)
    {
        beginResetModel();
        m_records = std::move(records);
        endResetModel();
    }
    int count() const { return int(m_records.size()); }
    /// The record of a row (0-based), as listed; a blank one outside the list.
    Rec record(int row) const { return m_records.value(row); }
    void setRecord(int row, const Rec &record)
    {
        if (row < 0 || row >= m_records.size())
            return;
        m_records[row] = record;
        rowChanged(row);
    }
    /// Puts a record on top; on an empty list it fills the blank row.
    void prependRecord(const Rec &record)
    {
        if (m_records.isEmpty()) {
            m_records.append(record);
            rowChanged(0);
            return;
        }
        beginInsertRows({}, 0, 0);
        m_records.prepend(record);
        endInsertRows();
    }
    /// Takes a row out; the last one leaves the blank row.
    void removeRecord(int row)
    {
        if (row < 0 || row >= m_records.size())
            return;
        if (m_records.size() == 1) {
            m_records.clear();
            rowChanged(0);
            return;
        }
        beginRemoveRows({}, row, row);
        m_records.removeAt(row);
        endRemoveRows();
    }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : qMax(1, int(m_records.size()));
    }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(m_headings.size());
    }
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override
    {
        if (!index.isValid() || index.row() >= m_records.size())
            return {};
        if (role == Qt::TextAlignmentRole) {
            const Qt::Alignment align = alignment(index.column());
            return align ? QVariant(int(align)) : QVariant();
        }
        if (role != Qt::DisplayRole)
            return {};
        return cell(m_records.at(index.row()), index.column());
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override
    {
        if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
            return {};
        return m_headings.value(section);
    }

protected:
    /// What column `col` shows of a record.
    virtual QString cell(const Rec &record, int col) const = 0;
    /// How a column's texts are aligned when not as the grid's default.
    virtual Qt::Alignment alignment(int col) const
    {
        Q_UNUSED(col);
        return {};
    }

private:
    void rowChanged(int row) { emit dataChanged(index(row, 0), index(row, columnCount() - 1), {Qt::DisplayRole}); }

    QStringList m_headings;
    QList<Rec> m_records;
};
