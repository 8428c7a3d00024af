#pragma once

#include <QList>
#include <QString>
#include <QStringList>

/// One report as text: a title line, a heading and a width in characters for each
/// column, and the body cells, row after row. A builder fills it once from the data
/// file; the engine lays it out on any surface and the CSV writer reads it.
struct ReportContent {
    QString RepTitle;
    int ColCount = 3;
    QList<int> ColChars;   ///< width of each column, in "0" characters
    QStringList ColHead;
    /// The body, ColCount cells per row, row after row.
    QStringList RepCells;
    /// The last row (TOTAL) is printed in bold.
    bool BoldLastRow = false;
    /// The row of dashes before the TOTAL row, -1 when there is none.
    int separatorRow = -1;

    int rowCount() const { return ColCount > 0 ? int(RepCells.size()) / ColCount : 0; }
    const QString &cell(int row, int column) const { return RepCells.at(row * ColCount + column); }
};
