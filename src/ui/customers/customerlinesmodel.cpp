/*
 * Serves the lines to a view through Qt's list model calls: setLines() swaps in a whole list, and
 * the other methods read, change or remove lines in it, signalling views so that they stay in
 * step.
 */
#include "ui/customers/customerlinesmodel.h"

void CustomerLinesModel::setLines(std::vector<Line> lines)
{
    beginResetModel();
    m_lines = std::move(lines);
    endResetModel();
}

int CustomerLinesModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a line, and lines have no children in a flat list.
    return parent.isValid() ? 0 : int(m_lines.size());
}

QVariant CustomerLinesModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_lines.size()))
        return {};
    const Line &line = m_lines[size_t(index.row())];
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return line.text;
    if (role == Qt::UserRole)
        return line.index;
    return {};
}

bool CustomerLinesModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.row() >= int(m_lines.size()))
        return false;
    Line &line = m_lines[size_t(index.row())];
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        line.text = value.toString();
    else if (role == Qt::UserRole)
        line.index = value.toInt();
    else
        return false;
    emit dataChanged(index, index, {role});
    return true;
}

bool CustomerLinesModel::removeRows(int row, int count, const QModelIndex &parent)
{
    if (parent.isValid() || row < 0 || count <= 0 || row + count > int(m_lines.size()))
        return false;
    // Qt takes the last row inclusively: 3 rows from row 2 are rows 2 to 4.
    beginRemoveRows(parent, row, row + count - 1);
    m_lines.erase(m_lines.begin() + row, m_lines.begin() + row + count);
    endRemoveRows();
    return true;
}
