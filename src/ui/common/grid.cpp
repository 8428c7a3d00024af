/*
 * Presents a table view through row numbers that count the heading as row 0, so most calls shift
 * by one between grid rows and model rows. User events go to the base view first; the highlight is
 * then moved to the current row and a change of row is announced. The block columns are the shared
 * state behind this: -1 means no highlight, and otherwise the code that moves the current row
 * selects the block again. A second thread of state keeps one column stretched, and it is refitted
 * whenever widths, columns, the model or the viewport change.
 */
#include "ui/common/grid.h"

#include "ui/common/gridcelldelegate.h"
#include "ui/common/texttablemodel.h"

#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>

Grid::Grid(QWidget *parent) : QTableView(parent), m_texts(new TextTableModel(this))
{
    QTableView::setModel(m_texts);
    m_cells = new GridCellDelegate(this);
    setItemDelegate(m_cells);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The user picks one cell; the window turns it into its row's block.
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // Tab leaves the grid, as in every other box of a window.
    setTabKeyNavigation(false);
    setWordWrap(false);
    // Rows of one height: a list of any length lays out without measuring any.
    verticalHeader()->setVisible(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setHighlightSections(false);
    // One blank data row under the heading, so rowCount() starts at 2.
    m_texts->setRowCount(1);
    // Model row 0 is grid row 1. The heading's own clicks are sent below as row 0.
    connect(this, &QAbstractItemView::clicked, this,
            [this](const QModelIndex &at) { emit cellClickedAt(at.row() + 1, at.column()); });
    connect(this, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex &at) { emit cellDoubleClickedAt(at.row() + 1, at.column()); });
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) { emit cellClickedAt(0, c); });
    // A change of the stretch column's own width is left out, since it is mostly the result of a
    // fit and would only ask for another.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int c) {
        if (c != m_stretchCol)
            fitStretchCol();
    });
}

void Grid::setModel(QAbstractItemModel *model)
{
    // The view makes a selection model per model and leaves the old one to its owner.
    QItemSelectionModel *old = selectionModel();
    QTableView::setModel(model);
    // Setting the model already in place keeps the selection model, and deleting it then would
    // leave the view with a dangling pointer.
    if (old != selectionModel())
        delete old;
    fitStretchCol();
}

TextTableModel *Grid::texts() const
{
    // Null while a window's own model is shown, which is how the writing calls come to do nothing
    // for such a list.
    return model() == m_texts ? m_texts : nullptr;
}

int Grid::rowCount() const
{
    return model() ? model()->rowCount() + 1 : 1;
}

void Grid::setRows(int rows)
{
    // `rows` includes the heading, so setRows(1) leaves no data row.
    if (TextTableModel *t = texts())
        t->setRowCount(rows - 1);
    highlightCurrent();
}

int Grid::columnCount() const
{
    return model() ? model()->columnCount() : 0;
}

void Grid::setCols(int cols)
{
    if (TextTableModel *t = texts())
        t->setColumnCount(cols);
    fitStretchCol();
}

int Grid::currentRow() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() + 1 : 0;
}

int Grid::currentColumn() const
{
    // An invalid index has column -1, which becomes 0 so that setRow can use the result without a
    // current cell.
    return qMax(0, currentIndex().column());
}

void Grid::setCurrentCell(int row, int col)
{
    // Takes model rows, counted from 0, unlike the public calls. NoUpdate moves the current cell
    // and leaves the selection alone, so a caller that wants the block to follow calls
    // highlightCurrent next.
    selectionModel()->setCurrentIndex(model()->index(row, col), QItemSelectionModel::NoUpdate);
}

void Grid::setRow(int row)
{
    // With rowCount() == 5 the data rows are 1 to 4; the heading and anything outside are ignored.
    if (row >= 1 && row < rowCount()) {
        setCurrentCell(row - 1, currentColumn());
        highlightCurrent();
    }
}

QString Grid::textMatrix(int row, int col) const
{
    if (!model())
        return QString();
    if (row == 0)
        return model()->headerData(col, Qt::Horizontal).toString();
    return model()->index(row - 1, col).data().toString();
}

void Grid::setTextMatrix(int row, int col, const QString &text)
{
    TextTableModel *t = texts();
    if (!t)
        return;
    if (row == 0)
        t->setHeading(col, text);
    else
        t->setText(row - 1, col, text);
}

void Grid::setHeadings(const QStringList &headings)
{
    // Columns are only added, never removed, so a shorter list of headings leaves the further
    // columns as they are.
    if (columnCount() < headings.size())
        setCols(int(headings.size()));
    for (int c = 0; c < headings.size(); ++c)
        setTextMatrix(0, c, headings.at(c));
}

void Grid::setColumnWidthText(int col, const QString &sample)
{
    const int width = fontMetrics().horizontalAdvance(sample) + 8;
    // For the stretch column the sample sets the least width, and the fit below may widen it
    // again.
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

QSize Grid::sizeHint() const
{
    QSize hint = QTableView::sizeHint();
    int width = 2 * frameWidth() + style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    if (verticalHeader()->isVisible())
        width += verticalHeader()->sizeHint().width();
    for (int c = 0; c < horizontalHeader()->count(); ++c) {
        // The stretch column counts with its least width. Its present width depends on the space
        // the grid already has, and using it would keep the grid from asking for less.
        if (!isColumnHidden(c))
            width += c == m_stretchCol ? m_stretchLeast : columnWidth(c);
    }
    hint.setWidth(qMax(hint.width(), width));
    return hint;
}

void Grid::showColAs(int col, ShownText::Kind kind)
{
    m_cells->showColumnAs(col, kind);
    viewport()->update();
}

void Grid::setStretchCol(int col)
{
    m_stretchCol = col;
    // The present width becomes the lower limit, so the column should have its width before this
    // call.
    m_stretchLeast = columnWidth(col);
    fitStretchCol();
}

void Grid::fitStretchCol()
{
    // The flag stops a nested call: setting the width can change the viewport, for instance when a
    // scroll bar comes or goes, and the resize event would lead back here.
    if (m_stretchCol < 0 || m_stretchCol >= columnCount() || m_fitting)
        return;
    m_fitting = true;
    int others = 0;
    for (int c = 0; c < columnCount(); ++c) {
        if (c != m_stretchCol && !isColumnHidden(c))
            others += columnWidth(c);
    }
    // With a viewport of 500, other columns of 320 and a least width of 120, the column gets 180.
    // At a viewport of 400 only 80 is left, so it stays at 120 and the grid scrolls sideways.
    setColumnWidth(m_stretchCol, qMax(m_stretchLeast, viewport()->width() - others));
    m_fitting = false;
}

void Grid::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    fitStretchCol();
}

void Grid::highlight(int row, int fromCol, int toCol)
{
    if (row < 1 || row >= rowCount())
        return;
    // The block is stored before the current cell moves, so highlightCurrent below already selects
    // the new columns.
    m_blockFrom = fromCol;
    m_blockTo = toCol;
    setCurrentCell(row - 1, fromCol);
    highlightCurrent();
}

void Grid::highlightCurrent()
{
    const int r = currentIndex().row();
    if (m_blockFrom < 0 || r < 0)
        return;
    const QItemSelection now = selectionModel()->selection();
    // Leaves a selection that is already exactly this block untouched, which spares a repaint and
    // selection signals on every event that did not change the row.
    if (now.size() == 1 && now[0].top() == r && now[0].bottom() == r && now[0].left() == m_blockFrom
        && now[0].right() == m_blockTo)
        return;
    selectionModel()->select(QItemSelection(model()->index(r, m_blockFrom), model()->index(r, m_blockTo)),
                             QItemSelectionModel::ClearAndSelect);
}

void Grid::collapseSelection()
{
    // Forgetting the block comes first; with it still set, the next call of highlightCurrent would
    // bring the highlight back.
    m_blockFrom = m_blockTo = -1;
    clearSelection();
    // Only the heading is left, so there is no cell to make current.
    if (rowCount() <= 1)
        return;
    if (currentIndex().isValid()) {
        setCurrentCell(currentIndex().row(), 0);
        return;
    }
    // A list just set, drawn whole anyway: its first cell is current and shown at the
    // top left without laying the grid out now, before the list is even drawn.
    {
        // With the signals blocked the view does not hear of the new current cell and does not
        // scroll to it, which is why both scroll bars are set by hand below. Other listeners to
        // the selection model hear nothing of this move either.
        const QSignalBlocker quiet(selectionModel());
        setCurrentCell(0, 0);
    }
    verticalScrollBar()->setValue(verticalScrollBar()->minimum());
    horizontalScrollBar()->setValue(horizontalScrollBar()->minimum());
}

void Grid::insertRowAt(int row)
{
    // Grid row 1 inserts before the first data row, and row == rowCount() gives the model's row
    // count, which appends.
    if (TextTableModel *t = texts())
        t->insertBlankRow(row - 1);
    highlightCurrent();
}

void Grid::removeRowAt(int row)
{
    TextTableModel *t = texts();
    if (t && row >= 1 && row < rowCount()) {
        t->removeRowAt(row - 1);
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
    // The highlight moves before the signal goes out, so a slot that looks at the grid finds the
    // block on the new row.
    highlightCurrent();
    if (currentRow() != rowBefore)
        emit currentRowMoved(currentRow());
}

QPoint Grid::currentCellGlobalPos() const
{
    const QRect cell = visualRect(currentIndex());
    // Without a current cell the rectangle is not valid, and the popup then opens at the
    // viewport's top left corner.
    return viewport()->mapToGlobal(cell.isValid() ? cell.center() : QPoint(0, 0));
}

void Grid::keyPressEvent(QKeyEvent *event)
{
    // Enter on the number pad carries the keypad modifier; removing it lets both Enter keys pass
    // the same test.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const int key = event->key();
    const bool current = currentIndex().isValid();
    // Row and column are read once, before any signal. A slot of the click may move the current
    // cell, and the double click that follows must still name the cell the key was pressed on.
    const int row = currentRow(), col = currentColumn();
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
        // The position is taken before the click is sent, since its slot may move the current cell
        // or refill the list.
        const QPoint at = currentCellGlobalPos();
        if (current)
            emit cellClickedAt(row, col);
        emit popupRequested(at);
        return;
    }
    const int before = currentRow();
    if (mods == Qt::NoModifier && (key == Qt::Key_Home || key == Qt::Key_End)) {
        // Home and End go to the first and last row: rows are what a window acts on.
        QKeyEvent toRow(event->type(), key, Qt::ControlModifier, event->text(), event->isAutoRepeat());
        // For the base view the plain keys move within the row, and it is Ctrl that takes them to
        // another row.
        QTableView::keyPressEvent(&toRow);
        // The base view saw only the copy, so its answer is carried back; the original event
        // otherwise would not tell whether the key was used.
        event->setAccepted(toRow.isAccepted());
    } else {
        QTableView::keyPressEvent(event);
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
    const int before = currentRow();
    QTableView::mousePressEvent(event);
    // A press that changes the row announces it here, before the click signal, which Qt sends on
    // release.
    followCurrent(before);
}

void Grid::mouseMoveEvent(QMouseEvent *event)
{
    const int before = currentRow();
    QTableView::mouseMoveEvent(event);
    // A drag with the left button can move the current cell, so a move is followed like a press.
    followCurrent(before);
}

void Grid::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton) {
        // The popup opens at the pointer, which need not be over the current cell, and no click is
        // sent first as it is for the Menu key.
        emit popupRequested(event->globalPosition().toPoint());
        event->accept();
        return;
    }
    const int before = currentRow();
    QTableView::mouseReleaseEvent(event);
    followCurrent(before);
}

void Grid::contextMenuEvent(QContextMenuEvent *event)
{
    // The popup comes from the right button's release and from the keys above; a
    // context menu event the platform makes of the same gesture is not a second one.
    event->accept();
}
