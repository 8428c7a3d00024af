/*
 * Turns quote lines into the cell texts of the grid. The model works on copies of the lines, so a
 * changed quote appears only after show() or showLine() is called.
 */
#include "ui/quotes/quotelinesmodel.h"

#include "core/quotes/quotelines.h"

// The titles follow the order of the Column enum; the empty last one belongs to ColCatIndex.
QuoteLinesModel::QuoteLinesModel(QObject *parent)
    : RecordListModel({QStringLiteral("Category"), QStringLiteral("Item #"), QStringLiteral("Description"),
                       QStringLiteral("Each"), QStringLiteral("Q'ty"), QStringLiteral("Adj."), QString()},
                      parent)
{
}

void QuoteLinesModel::show(const QuoteLines &lines)
{
    setRecords(QList<QuoteLine>(lines.lines().cbegin(), lines.lines().cend()));
}

void QuoteLinesModel::showLine(const QuoteLines &lines, int k)
{
    setRecord(k, lines.at(k));
}

QString QuoteLinesModel::cell(const QuoteLine &line, int col) const
{
    switch (col) {
    case ColCategory: return line.category;
    case ColItemNum: return line.itemNum;
    case ColDescription: return line.description;
    case ColEach: return line.eachText;
    case ColQty: return QString::number(line.quantity);
    // A line without an adjustment gets a blank cell, not a zero.
    case ColAdj: return line.adjustment ? line.adjustment->format() : QString();
    case ColCatIndex: return QString::number(line.categoryPosition);
    default: return QString();
    }
}
