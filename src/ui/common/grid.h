#pragma once

#include "ui/common/showntext.h"

#include <QPoint>
#include <QTableView>

class GridCellDelegate;
class TextTableModel;

/// The grid every window lists in: row 0 is the heading row (the model's header),
/// data rows start at 1. `Rows` counts the heading row too, so a grid with one
/// blank data row has rowCount() == 2.
///
/// A grid starts with a small table of texts of its own, written cell by cell
/// (setTextMatrix and the row calls). A list that can grow long is a model of the
/// window's own, given with setModel; the grid then reads it, and the calls that
/// write texts or rows leave it alone.
///
/// What the user sees is what a window acts on: once a window has highlighted a
/// block of a row, the highlight is always that block of the current row, however
/// the current row moves (arrow keys, Page Up/Down, Home/End, a click, a drag, or
/// the program). The keyboard does what the mouse does: Enter is a double click on
/// the current cell, Space a click, and the Menu key or Shift+F10 a click followed
/// by the popup.
class Grid : public QTableView {
    Q_OBJECT
public:
    explicit Grid(QWidget *parent = nullptr);

    void setModel(QAbstractItemModel *model) override;
    /// Wide enough for every visible column at the width it was given.
    QSize sizeHint() const override;

    int rowCount() const;
    void setRows(int rows);
    int columnCount() const;
    void setCols(int cols);

    /// Current row (0 when no data row is current) and column.
    int currentRow() const;
    int currentColumn() const;
    /// Makes a row current; the highlighted block moves with it.
    void setRow(int row);

    /// A cell's display text; row 0 is the heading row.
    QString textMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString &text);

    /// Heading texts and widths in characters of the grid's font ("a" × n or a sample text).
    void setHeadings(const QStringList &headings);
    void setColumnWidthText(int col, const QString &sample);
    void hideCol(int col, bool hidden = true);
    /// How a column's texts are shown (money in the user's way, right-aligned; a
    /// description on one line); TextMatrix still reads the stored text.
    void showColAs(int col, ShownText::Kind kind);
    /// The column takes whatever width the other visible columns leave free, never
    /// less than the width it has now.
    void setStretchCol(int col);

    /// Highlights columns from..to of a row and makes it current; from then on the
    /// highlight follows the current row.
    void highlight(int row, int fromCol, int toCol);
    /// Removes the highlight (no row is highlighted until the next highlight) and
    /// makes the current cell's first column current.
    void collapseSelection();

    /// Inserts a blank data row before `row` (or appends when row == rowCount()).
    void insertRowAt(int row);
    void removeRowAt(int row);
    /// Blanks every cell of a data row.
    void clearRow(int row);

signals:
    /// A click on a cell (or Space on the current cell); row 0 is a heading click.
    void cellClickedAt(int row, int col);
    /// A double click on a cell, or Enter on the current cell.
    void cellDoubleClickedAt(int row, int col);
    /// The user moved the current row (keys, a click, a drag); not sent for the
    /// program's own moves.
    void currentRowMoved(int row);
    /// The popup is asked for, at a global position: the right mouse button released
    /// over the grid, or the Menu key or Shift+F10 (at the current cell).
    void popupRequested(const QPoint &globalPos);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    /// The grid's own texts while they are what it shows, else null.
    TextTableModel *texts() const;
    void setCurrentCell(int row, int col);
    /// After a user's key or mouse event: the highlight to the current row, and
    /// currentRowMoved when the row changed from `rowBefore`.
    void followCurrent(int rowBefore);
    /// The highlighted block on the current row, when a window set one.
    void highlightCurrent();
    void fitStretchCol();
    QPoint currentCellGlobalPos() const;

    TextTableModel *m_texts = nullptr;
    GridCellDelegate *m_cells = nullptr;
    int m_blockFrom = -1;
    int m_blockTo = -1;
    int m_stretchCol = -1;
    int m_stretchLeast = 0;
    bool m_fitting = false;
};
