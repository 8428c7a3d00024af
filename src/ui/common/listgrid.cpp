/*
 * Turns a table view into a read-only list that is worked by whole rows. Callers count data rows
 * from 1 with the heading as row 0, while the model counts from 0, so the methods convert at this
 * border. Mouse and keyboard handlers lead to the same two signals, one for activating a row and
 * one for asking for a popup. The accessors and setRow also work before a model is set.
 */
#include "ui/common/listgrid.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

ListGrid::ListGrid(QWidget *parent) : QTableView(parent)
{
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setTabKeyNavigation(false);
    setWordWrap(false);
    // Rows of one height: a list of a million rows lays out without measuring any.
    verticalHeader()->setVisible(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The height is taken from the font at construction, 22 pixels for a font 16 high; a font set
    // later does not change it.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setHighlightSections(false);
}

int ListGrid::Row() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() + 1 : 0;
}

// Counts the heading even without a model, so the last data row is Rows() - 1.
int ListGrid::Rows() const
{
    return model() ? model()->rowCount() + 1 : 1;
}

// A row outside 1 to the model's row count is ignored and the current row stays.
void ListGrid::setRow(int row)
{
    if (!model() || row < 1 || row > model()->rowCount())
        return;
    // Grid row 5 is model row 4. The current column is kept; qMax turns the -1 of a missing
    // current cell into the first column.
    const QModelIndex at = model()->index(row - 1, qMax(0, currentIndex().column()));
    selectionModel()->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(at);
}

// A row or column for which the model returns an invalid index gives an empty text.
QString ListGrid::TextMatrix(int row, int col) const
{
    if (!model())
        return QString();
    if (row == 0)
        return model()->headerData(col, Qt::Horizontal).toString();
    return model()->index(row - 1, col).data().toString();
}

// The 8 extra pixels leave room around the sample: one 60 pixels wide makes a column of 68.
void ListGrid::setColumnWidthText(int col, const QString &sample)
{
    setColumnWidth(col, fontMetrics().horizontalAdvance(sample) + 8);
}

void ListGrid::keyPressEvent(QKeyEvent *event)
{
    // The keypad flag is dropped so that the keypad's Enter, Home and End count as keys without a
    // modifier.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const int key = event->key();
    const int rows = model() ? model()->rowCount() : 0;
    if (mods == Qt::NoModifier && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
        // Accepted even when no row is current, so that Enter does not travel on to the parent and
        // press a dialog's default button.
        event->accept();
        if (Row() > 0)
            emit rowActivated(Row());
        return;
    }
    if ((mods == Qt::NoModifier && key == Qt::Key_Menu) || (mods == Qt::ShiftModifier && key == Qt::Key_F10)) {
        event->accept();
        const QRect cell = visualRect(currentIndex());
        // With no current cell the rectangle is empty and the popup is asked for at the viewport's
        // top left corner.
        emit popupRequested(viewport()->mapToGlobal(cell.isValid() ? cell.center() : QPoint(0, 0)));
        return;
    }
    // An empty list leaves these keys to the base class, as there is no row to go to.
    if (mods == Qt::NoModifier && (key == Qt::Key_Home || key == Qt::Key_End) && rows > 0) {
        // Rows are what the window acts on: Home and End go to the first and last one.
        event->accept();
        setRow(key == Qt::Key_Home ? 1 : rows);
        return;
    }
    QTableView::keyPressEvent(event);
}

void ListGrid::mousePressEvent(QMouseEvent *event)
{
    // The right button only opens the popup; it does not move the current row.
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    QTableView::mousePressEvent(event);
}

void ListGrid::mouseReleaseEvent(QMouseEvent *event)
{
    // The base class does not see the right button's release, just as it did not see the press.
    if (event->button() == Qt::RightButton) {
        event->accept();
        emit popupRequested(event->globalPosition().toPoint());
        return;
    }
    QTableView::mouseReleaseEvent(event);
}

void ListGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    QTableView::mouseDoubleClickEvent(event);
    // Looked up after the base class has run, because slots on its double-click signal may change
    // the model. A double click below the last row finds no valid index and activates nothing.
    const QModelIndex at = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && at.isValid())
        emit rowActivated(at.row() + 1);
}

// Accepting the event here also keeps it from reaching the parent widget, which could otherwise
// open a second menu for the same click.
void ListGrid::contextMenuEvent(QContextMenuEvent *event)
{
    // The popup comes from the right button's release and the keys above.
    event->accept();
}
