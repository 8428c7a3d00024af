#pragma once

#include <QPoint>
#include <QTableView>

/// A read-only list of any length over a table model: the model's header is the
/// heading row, data rows count from 1 as in Grid, and the whole current row is
/// highlighted however it moves. The keyboard does what the mouse does: Enter is
/// a double click on the current row, Home and End go to the first and last row,
/// and the Menu key or Shift+F10 asks for the popup as the right button does.
class ListGrid : public QTableView {
    Q_OBJECT
public:
    explicit ListGrid(QWidget *parent = nullptr);

    /// Current data row (1-based), 0 when none is current.
    int Row() const;
    /// Makes a data row current and highlights it.
    void setRow(int row);
    /// Rows of the model plus the heading row.
    int Rows() const;
    /// A cell's display text; row 0 is the heading row.
    QString TextMatrix(int row, int col) const;
    /// Width of a column in the grid's font: the width of a sample text.
    void setColumnWidthText(int col, const QString &sample);

signals:
    /// A double click on a data row, or Enter on the current one.
    void rowActivated(int row);
    /// The right mouse button released over the grid, or the Menu key or Shift+F10
    /// (at the current row); a global position.
    void popupRequested(const QPoint &globalPos);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
};
