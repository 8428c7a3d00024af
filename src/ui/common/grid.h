#pragma once

#include <QPoint>
#include <QTableWidget>

/// The grid the windows are written in: row 0 is the heading row (shown as the
/// header), data rows start at 1. `Rows` counts the heading row too, so a grid
/// with one blank data row has Rows() == 2.
class Grid : public QTableWidget {
    Q_OBJECT
public:
    explicit Grid(QWidget *parent = nullptr);

    int Rows() const { return rowCount() + 1; }
    void setRows(int rows);
    int Cols() const { return columnCount(); }
    void setCols(int cols);

    /// Current row (0 when no data row is current) and column.
    int Row() const;
    int Col() const;
    void setRow(int row);
    void setCol(int col);

    QString TextMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString &text);

    /// Heading texts and widths in characters of the grid's font ("a" × n or a sample text).
    void setHeadings(const QStringList &headings);
    void setColumnWidthText(int col, const QString &sample);
    void hideCol(int col, bool hidden = true);

    /// Highlights columns from..to of a row (the block a click leaves selected).
    void highlight(int row, int fromCol, int toCol);
    /// Collapses the selection to the current cell's first column.
    void collapseSelection();

    /// Inserts a blank data row before `row` (or appends when row == Rows()).
    void insertRowAt(int row);
    void removeRowAt(int row);
    /// Blanks every cell of a data row.
    void clearRow(int row);

signals:
    void cellClickedAt(int row, int col);
    void cellDoubleClickedAt(int row, int col);
    /// Right mouse button released over the grid, at a global position.
    void rightReleased(const QPoint &globalPos);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
};
