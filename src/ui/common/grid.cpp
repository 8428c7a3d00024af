#include "ui/common/grid.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QMouseEvent>

Grid::Grid(QWidget *parent) : QTableWidget(parent)
{
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    verticalHeader()->setVisible(false);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setHighlightSections(false);
    setWordWrap(false);
    setRowCount(1);
    connect(this, &QTableWidget::cellClicked, this, [this](int r, int c) { emit cellClickedAt(r + 1, c); });
    connect(this, &QTableWidget::cellDoubleClicked, this,
            [this](int r, int c) { emit cellDoubleClickedAt(r + 1, c); });
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) { emit cellClickedAt(0, c); });
}

void Grid::setRows(int rows)
{
    setRowCount(qMax(0, rows - 1));
}

void Grid::setCols(int cols)
{
    setColumnCount(cols);
}

int Grid::Row() const
{
    return currentRow() < 0 ? 0 : currentRow() + 1;
}

int Grid::Col() const
{
    return qMax(0, currentColumn());
}

void Grid::setRow(int row)
{
    if (row >= 1 && row <= rowCount())
        setCurrentCell(row - 1, Col(), QItemSelectionModel::NoUpdate);
}

void Grid::setCol(int col)
{
    if (currentRow() >= 0 && col >= 0 && col < columnCount())
        setCurrentCell(currentRow(), col, QItemSelectionModel::NoUpdate);
}

QString Grid::TextMatrix(int row, int col) const
{
    if (row == 0) {
        const QTableWidgetItem *h = horizontalHeaderItem(col);
        return h ? h->text() : QString();
    }
    const QTableWidgetItem *it = item(row - 1, col);
    return it ? it->text() : QString();
}

void Grid::setTextMatrix(int row, int col, const QString &text)
{
    if (row == 0) {
        QTableWidgetItem *h = horizontalHeaderItem(col);
        if (!h)
            setHorizontalHeaderItem(col, h = new QTableWidgetItem);
        h->setText(text);
        return;
    }
    QTableWidgetItem *it = item(row - 1, col);
    if (!it)
        setItem(row - 1, col, it = new QTableWidgetItem);
    it->setText(text);
}

void Grid::setHeadings(const QStringList &headings)
{
    if (columnCount() < headings.size())
        setColumnCount(headings.size());
    for (int c = 0; c < headings.size(); ++c)
        setTextMatrix(0, c, headings.at(c));
}

void Grid::setColumnWidthText(int col, const QString &sample)
{
    setColumnWidth(col, fontMetrics().horizontalAdvance(sample) + 8);
}

void Grid::hideCol(int col, bool hidden)
{
    setColumnHidden(col, hidden);
}

void Grid::highlight(int row, int fromCol, int toCol)
{
    if (row < 1 || row > rowCount())
        return;
    clearSelection();
    setCurrentCell(row - 1, fromCol, QItemSelectionModel::NoUpdate);
    setRangeSelected(QTableWidgetSelectionRange(row - 1, fromCol, row - 1, toCol), true);
}

void Grid::collapseSelection()
{
    clearSelection();
    if (rowCount() > 0)
        setCurrentCell(qMax(0, currentRow()), 0, QItemSelectionModel::NoUpdate);
}

void Grid::insertRowAt(int row)
{
    insertRow(qBound(0, row - 1, rowCount()));
}

void Grid::removeRowAt(int row)
{
    if (row >= 1 && row <= rowCount())
        removeRow(row - 1);
}

void Grid::clearRow(int row)
{
    for (int c = 0; c < columnCount(); ++c)
        setTextMatrix(row, c, QString());
}

void Grid::mousePressEvent(QMouseEvent *event)
{
    // The right button only opens the popup; it does not move the current row.
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    QTableWidget::mousePressEvent(event);
}

void Grid::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton) {
        emit rightReleased(event->globalPosition().toPoint());
        event->accept();
        return;
    }
    QTableWidget::mouseReleaseEvent(event);
}
