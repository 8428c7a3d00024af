#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>

/// A small table of texts written cell by cell, as a grid's own model: headings
/// for the heading row and rows of texts, a cell never written reading empty.
/// Lists that can grow long have models of their own over their records.
class TextTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    void setRowCount(int rows);
    void setColumnCount(int cols);
    QString text(int row, int col) const;
    void setText(int row, int col, const QString &text);
    QString heading(int col) const { return m_headings.value(col); }
    void setHeading(int col, const QString &text);
    /// Inserts a blank row before `row` (0-based; rowCount() appends).
    void insertBlankRow(int row);
    void removeRowAt(int row);

private:
    QStringList m_headings;
    QList<QStringList> m_rows;
    int m_cols = 0;
};
