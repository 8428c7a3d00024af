/*
 * Holds headings and cell texts in lists that may be shorter than the table is wide: m_cols alone
 * gives the width, and a row's list grows when a cell in it is written. Reads beyond a short list
 * give an empty string, and texts set outside the table are ignored. Changes of shape run between
 * the model's begin and end calls, which keeps attached views in step.
 */
#include "ui/common/texttablemodel.h"

int TextTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int TextTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_cols;
}

QVariant TextTableModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid())
        return {};
    return text(index.row(), index.column());
}

QVariant TextTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return {};
    return heading(section);
}

void TextTableModel::setRowCount(int rows)
{
    rows = qMax(0, rows);
    const int now = int(m_rows.size());
    if (rows < now) {
        // Both ends are inclusive: going from 5 rows to 3 removes rows 3 to 4.
        beginRemoveRows({}, rows, now - 1);
        m_rows.resize(rows);
        endRemoveRows();
    } else if (rows > now) {
        beginInsertRows({}, now, rows - 1);
        m_rows.resize(rows);
        endInsertRows();
    }
}

void TextTableModel::setColumnCount(int cols)
{
    cols = qMax(0, cols);
    if (cols < m_cols) {
        beginRemoveColumns({}, cols, m_cols - 1);
        m_cols = cols;
        // The texts are cut as well as the width, or widening the table later would bring the old
        // ones back.
        for (QStringList &r : m_rows) {
            if (r.size() > cols)
                r.resize(cols);
        }
        if (m_headings.size() > cols)
            m_headings.resize(cols);
        endRemoveColumns();
    } else if (cols > m_cols) {
        beginInsertColumns({}, m_cols, cols - 1);
        m_cols = cols;
        endInsertColumns();
    }
}

QString TextTableModel::text(int row, int col) const
{
    return row >= 0 && row < m_rows.size() ? m_rows.at(row).value(col) : QString();
}

void TextTableModel::setText(int row, int col, const QString &text)
{
    if (row < 0 || row >= m_rows.size() || col < 0 || col >= m_cols)
        return;
    QStringList &r = m_rows[row];
    // Writing column 3 of a blank row first makes its list 4 long, with empty texts before it.
    if (r.size() <= col)
        r.resize(col + 1);
    // An equal text, such as an empty one for a blank cell, sends no signal to the views.
    if (r.at(col) == text)
        return;
    r[col] = text;
    const QModelIndex at = index(row, col);
    emit dataChanged(at, at, {Qt::DisplayRole});
}

void TextTableModel::setHeading(int col, const QString &text)
{
    if (col < 0 || col >= m_cols)
        return;
    if (m_headings.size() <= col)
        m_headings.resize(col + 1);
    m_headings[col] = text;
    emit headerDataChanged(Qt::Horizontal, col, col);
}

void TextTableModel::insertBlankRow(int row)
{
    // With 4 rows, -1 inserts at the top and 9 appends.
    row = qBound(0, row, int(m_rows.size()));
    beginInsertRows({}, row, row);
    m_rows.insert(row, QStringList());
    endInsertRows();
}

void TextTableModel::removeRowAt(int row)
{
    if (row < 0 || row >= m_rows.size())
        return;
    beginRemoveRows({}, row, row);
    m_rows.removeAt(row);
    endRemoveRows();
}
