#pragma once

#include <QList>
#include <QString>
#include <QStringList>

/// One report as text: a title line, a heading and a width in characters for each
/// column, and the body cells, row after row. A builder fills it once from the data
/// file; the engine lays it out on any surface and the CSV writer reads it.
struct ReportContent {
    QString repTitle;
    int colCount = 3;
    QList<int> colChars;   ///< width of each column, in "0" characters
    QStringList colHead;
    /// The body, ColCount cells per row, row after row.
    QStringList repCells;
    /// The last row (TOTAL) is printed in bold.
    bool boldLastRow = false;
    /// The row of dashes before the TOTAL row, -1 when there is none.
    int separatorRow = -1;

    int rowCount() const { return colCount > 0 ? int(repCells.size()) / colCount : 0; }
    const QString &cell(int row, int column) const { return repCells.at(row * colCount + column); }
};
