#include "ui/common/grid.h"

#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

Grid::Grid(QWidget *parent) : QTableWidget(parent)
{
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The user picks one cell; the window turns it into its row's block.
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // Tab leaves the grid, as in every other box of a window.
    setTabKeyNavigation(false);
    verticalHeader()->setVisible(false);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setHighlightSections(false);
    setWordWrap(false);
    setRowCount(1);
    connect(this, &QTableWidget::cellClicked, this, [this](int r, int c) { emit cellClickedAt(r + 1, c); });
    connect(this, &QTableWidget::cellDoubleClicked, this,
            [this](int r, int c) { emit cellDoubleClickedAt(r + 1, c); });
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) { emit cellClickedAt(0, c); });
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int c) {
        if (c != m_stretchCol)
            fitStretchCol();
    });
}

void Grid::setRows(int rows)
{
    setRowCount(qMax(0, rows - 1));
    highlightCurrent();
}

void Grid::setCols(int cols)
{
    setColumnCount(cols);
    fitStretchCol();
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
    if (row >= 1 && row <= rowCount()) {
        setCurrentCell(row - 1, Col(), QItemSelectionModel::NoUpdate);
        highlightCurrent();
    }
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
    const int width = fontMetrics().horizontalAdvance(sample) + 8;
    if (col == m_stretchCol)
        m_stretchLeast = width;
    setColumnWidth(col, width);
    fitStretchCol();
}

void Grid::hideCol(int col, bool hidden)
{
    setColumnHidden(col, hidden);
    fitStretchCol();
}

void Grid::setStretchCol(int col)
{
    m_stretchCol = col;
    m_stretchLeast = columnWidth(col);
    fitStretchCol();
}

void Grid::fitStretchCol()
{
    if (m_stretchCol < 0 || m_stretchCol >= columnCount() || m_fitting)
        return;
    m_fitting = true;
    int others = 0;
    for (int c = 0; c < columnCount(); ++c) {
        if (c != m_stretchCol && !isColumnHidden(c))
            others += columnWidth(c);
    }
    setColumnWidth(m_stretchCol, qMax(m_stretchLeast, viewport()->width() - others));
    m_fitting = false;
}

void Grid::resizeEvent(QResizeEvent *event)
{
    QTableWidget::resizeEvent(event);
    fitStretchCol();
}

void Grid::highlight(int row, int fromCol, int toCol)
{
    if (row < 1 || row > rowCount())
        return;
    m_blockFrom = fromCol;
    m_blockTo = toCol;
    setCurrentCell(row - 1, fromCol, QItemSelectionModel::NoUpdate);
    highlightCurrent();
}

void Grid::highlightCurrent()
{
    const int r = currentRow();
    if (m_blockFrom < 0 || r < 0)
        return;
    const QList<QTableWidgetSelectionRange> ranges = selectedRanges();
    if (ranges.size() == 1 && ranges[0].topRow() == r && ranges[0].bottomRow() == r
        && ranges[0].leftColumn() == m_blockFrom && ranges[0].rightColumn() == m_blockTo)
        return;
    clearSelection();
    setRangeSelected(QTableWidgetSelectionRange(r, m_blockFrom, r, m_blockTo), true);
}

void Grid::collapseSelection()
{
    m_blockFrom = m_blockTo = -1;
    clearSelection();
    if (rowCount() > 0)
        setCurrentCell(qMax(0, currentRow()), 0, QItemSelectionModel::NoUpdate);
}

void Grid::insertRowAt(int row)
{
    insertRow(qBound(0, row - 1, rowCount()));
    highlightCurrent();
}

void Grid::removeRowAt(int row)
{
    if (row >= 1 && row <= rowCount()) {
        removeRow(row - 1);
        highlightCurrent();
    }
}

void Grid::clearRow(int row)
{
    for (int c = 0; c < columnCount(); ++c)
        setTextMatrix(row, c, QString());
}

void Grid::followCurrent(int rowBefore)
{
    highlightCurrent();
    if (Row() != rowBefore)
        emit currentRowMoved(Row());
}

QPoint Grid::currentCellGlobalPos() const
{
    const QRect cell = visualRect(currentIndex());
    return viewport()->mapToGlobal(cell.isValid() ? cell.center() : QPoint(0, 0));
}

void Grid::keyPressEvent(QKeyEvent *event)
{
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const int key = event->key();
    const bool current = currentRow() >= 0;
    const int row = Row(), col = Col();
    if (mods == Qt::NoModifier && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
        event->accept();
        if (current) {
            emit cellClickedAt(row, col);
            emit cellDoubleClickedAt(row, col);
        }
        return;
    }
    if (mods == Qt::NoModifier && key == Qt::Key_Space) {
        event->accept();
        if (current)
            emit cellClickedAt(row, col);
        return;
    }
    if ((mods == Qt::NoModifier && key == Qt::Key_Menu) || (mods == Qt::ShiftModifier && key == Qt::Key_F10)) {
        event->accept();
        const QPoint at = currentCellGlobalPos();
        if (current)
            emit cellClickedAt(row, col);
        emit popupRequested(at);
        return;
    }
    const int before = Row();
    if (mods == Qt::NoModifier && (key == Qt::Key_Home || key == Qt::Key_End)) {
        // Home and End go to the first and last row: rows are what a window acts on.
        QKeyEvent toRow(event->type(), key, Qt::ControlModifier, event->text(), event->isAutoRepeat());
        QTableWidget::keyPressEvent(&toRow);
        event->setAccepted(toRow.isAccepted());
    } else {
        QTableWidget::keyPressEvent(event);
    }
    followCurrent(before);
}

void Grid::mousePressEvent(QMouseEvent *event)
{
    // The right button only opens the popup; it does not move the current row.
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    const int before = Row();
    QTableWidget::mousePressEvent(event);
    followCurrent(before);
}

void Grid::mouseMoveEvent(QMouseEvent *event)
{
    const int before = Row();
    QTableWidget::mouseMoveEvent(event);
    followCurrent(before);
}

void Grid::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton) {
        emit popupRequested(event->globalPosition().toPoint());
        event->accept();
        return;
    }
    const int before = Row();
    QTableWidget::mouseReleaseEvent(event);
    followCurrent(before);
}

void Grid::contextMenuEvent(QContextMenuEvent *event)
{
    // The popup comes from the right button's release and from the keys above; a
    // context menu event the platform makes of the same gesture is not a second one.
    event->accept();
}
