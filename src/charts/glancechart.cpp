/*
 * Turns the computed figures into a QChart. make() sets up what the charts share and passes a
 * category axis to one builder for each kind. Months and ages are drawn as upright bars by their
 * own functions; customers, items and stock are first gathered into Rows and then drawn by
 * addRows() as horizontal bars. Clicks on bars are translated back from bar index to table row, so
 * the order of the bars and that translation must change together.
 */
#include "charts/glancechart.h"

#include "core/charts/chartcontent.h"
#include "core/charts/glancefigures.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QBarSeries>
#include <QChart>
#include <QHorizontalStackedBarSeries>
#include <QLineSeries>
#include <QFont>
#include <QPen>
#include <QValueAxis>

namespace {
// Dark and light, so that the two stay apart printed in grey; the pattern marks
// what needs attention without colour.
const QColor dark(31, 78, 121);
const QColor light(244, 177, 131);
const QColor line(0, 0, 0);

// The set has no owner until it is appended to a series, which then deletes it.
QBarSet *barSet(const QString &name, const QBrush &brush)
{
    auto *set = new QBarSet(name);
    set->setBrush(brush);
    set->setPen(QPen(Qt::black, 0.5));
    return set;
}

void connectClicks(QBarSet *set, ChartKind kind, int offset, const GlanceChart::Clicked &clicked)
{
    // The lambda copies the callback and lives as long as the set, so the caller's function object
    // need not outlive the call.
    if (clicked)
        QObject::connect(set, &QBarSet::clicked, set, [=](int index) { clicked(kind, offset + index); });
}

QValueAxis *valueAxis(QChart *chart, Qt::Alignment where, qreal top)
{
    auto *axis = new QValueAxis;
    // Without any positive value the range would be empty, so it becomes 0 to 1.
    axis->setRange(0, top > 0 ? top : 1);
    axis->applyNiceNumbers();
    axis->setLabelFormat(QStringLiteral("%.0f"));
    // The chart owns the axis from here, but a series follows it only once the caller attaches it.
    chart->addAxis(axis, where);
    return axis;
}

double units(const Currency &c)
{
    return c.toDouble();
}
// This year's twelve months beside the same months of the year before.
void addSalesByMonth(QChart *chart, QBarCategoryAxis *categories, const GlanceFigures &figures,
                     const ChartContent &words, const GlanceChart::Clicked &clicked)
{
    const ChartKind kind = ChartKind::SalesByMonth;
    auto *series = new QBarSeries;
    QBarSet *before = barSet(QStringLiteral("Sales, year before"), light);
    QBarSet *now = barSet(QStringLiteral("Sales"), dark);
    auto *profitBefore = new QLineSeries;
    auto *profitNow = new QLineSeries;
    profitBefore->setName(QStringLiteral("Profit, year before"));
    profitNow->setName(QStringLiteral("Profit"));
    profitBefore->setPen(QPen(Qt::gray, 2, Qt::DashLine));
    profitNow->setPen(QPen(line, 2.5, Qt::SolidLine));
    // The list holds the older year first and needs an even length. With 24 months half is 12, so
    // entry 13 goes to the current year at position 13 % 12 = 1, above the second category.
    const size_t half = figures.months.size() / 2;
    qreal top = 0, bottom = 0;
    for (size_t i = 0; i < figures.months.size(); ++i) {
        const MonthFigures &m = figures.months[i];
        (i < half ? before : now)->append(units(m.sales));
        (i < half ? profitBefore : profitNow)->append(qreal(i % half), units(m.profit));
        top = std::max({top, units(m.sales), units(m.profit)});
        // Starts at 0, so the axis reaches below zero only when a month made a loss.
        bottom = std::min(bottom, units(m.profit));
        if (i >= half)
            categories->append(words.monthName(m.month));
    }
    connectClicks(before, kind, 0, clicked);
    // Bars of the second set count from 0 again; with 24 months its bar 2 is row 12 + 2 = 14.
    connectClicks(now, kind, int(half), clicked);
    series->append(before);
    series->append(now);
    chart->addSeries(series);
    chart->addSeries(profitBefore);
    chart->addSeries(profitNow);
    chart->addAxis(categories, Qt::AlignBottom);
    QValueAxis *values = valueAxis(chart, Qt::AlignLeft, top);
    // valueAxis() starts at 0, so the lower end is moved down for losses and the range is rounded
    // again.
    values->setMin(bottom);
    values->applyNiceNumbers();
    // Bars and profit lines share both axes; a series left out would not be placed on the same
    // scale.
    for (QAbstractSeries *s : chart->series()) {
        s->attachAxis(categories);
        s->attachAxis(values);
    }
}

void addOwedByAge(QChart *chart, QBarCategoryAxis *categories, const GlanceFigures &figures, const ChartContent &words,
                  const GlanceChart::Clicked &clicked)
{
    const ChartKind kind = ChartKind::OwedByAge;
    auto *series = new QBarSeries;
    QBarSet *owed = barSet(QStringLiteral("Owed"), dark);
    qreal top = 0;
    for (size_t i = 0; i < figures.ages.size(); ++i) {
        owed->append(units(figures.ages[i].owed));
        top = std::max(top, units(figures.ages[i].owed));
        categories->append(ChartContent::age(figures.ages[i], i + 1 == figures.ages.size()));
    }
    const ReportContent table = words.table(kind);
    // Replaces the plain title set by make() with one that adds the third cell of the table's last
    // row, so the table must keep its sum there.
    chart->setTitle(words.title(kind) + QStringLiteral(": ") + table.cell(table.rowCount() - 1, 2));
    connectClicks(owed, kind, 0, clicked);
    series->append(owed);
    chart->addSeries(series);
    chart->addAxis(categories, Qt::AlignBottom);
    series->attachAxis(categories);
    series->attachAxis(valueAxis(chart, Qt::AlignLeft, top));
    chart->legend()->hide();
}

/// A ranking or the categories: one bar a row, the second set (when there is
/// one) patterned, the rows named by `labels`, the longest bar `top`.
struct Rows {
    // Both sets and the labels are filled in table order, top row first; addRows() turns them
    // round.
    QBarSet *first = nullptr;
    // Null when the chart has a single set, which also hides the legend.
    QBarSet *second = nullptr;
    qreal top = 0;
    // One label for each bar; a set of another length would put bars and clicks on the wrong rows.
    QStringList labels;
};

Rows customerRows(const GlanceFigures &figures, const ChartContent &words)
{
    Rows rows;
    rows.first = barSet(QStringLiteral("Sales"), dark);
    for (const CustomerFigures &c : figures.customers) {
        rows.first->append(units(c.sales));
        rows.top = std::max(rows.top, units(c.sales));
        // A customer without a name is shown by number. Both texts go into one arg() call, so a
        // "%2" inside a name is left alone.
        rows.labels << QStringLiteral("%1 (%2)").arg(c.name.isEmpty() ? QString::number(c.customerId) : c.name,
                                                     words.share(c.shareHundredths));
    }
    return rows;
}

Rows itemRows(const GlanceFigures &figures)
{
    Rows rows;
    rows.first = barSet(QStringLiteral("Best-selling, quantity"), dark);
    rows.second = barSet(QStringLiteral("Slowest, quantity"), QBrush(Qt::black, Qt::BDiagPattern));
    for (const ItemFigures &i : figures.items.best) {
        rows.first->append(qreal(i.quantity));
        // The zero keeps both sets equally long, so that the stacked bars show one value in each
        // row.
        rows.second->append(0);
        rows.top = std::max(rows.top, qreal(i.quantity));
        rows.labels << i.itemNum;
    }
    // These rows follow the best sellers: after ten of those, the first one here is row 10. The
    // axis drops a repeated category, hence the trailing space in the label.
    for (const ItemFigures &i : figures.items.slowest) {
        rows.first->append(0);
        rows.second->append(qreal(i.quantity));
        rows.top = std::max(rows.top, qreal(i.quantity));
        rows.labels << i.itemNum + QStringLiteral(" ");  // an item in both lists keeps two rows
    }
    return rows;
}

Rows stockRows(const GlanceFigures &figures, const ChartContent &words)
{
    Rows rows;
    rows.first = barSet(QStringLiteral("Stock value"), dark);
    rows.second = barSet(QStringLiteral("Stock value, items to reorder"), QBrush(Qt::black, Qt::BDiagPattern));
    for (const CategoryFigures &c : figures.stock) {
        // The whole value goes to the patterned set as soon as one item needs reordering; the
        // other set gets 0.
        const bool reorder = c.toReorder > 0;
        rows.first->append(reorder ? 0 : units(c.value));
        rows.second->append(reorder ? units(c.value) : 0);
        rows.top = std::max(rows.top, units(c.value));
        rows.labels << (reorder ? QStringLiteral("%1 (%2 to reorder)").arg(c.category, words.count(c.toReorder))
                                : c.category);
    }
    return rows;
}

void reverseValues(QBarSet *set)
{
    QList<qreal> values;
    // Collected before the set is emptied: 5, 2, 9 becomes 9, 2, 5.
    for (int i = set->count() - 1; i >= 0; --i)
        values << set->at(i);
    set->remove(0, set->count());
    set->append(values);
}

// Named on the left, where long names fit.
void addRows(QChart *chart, QBarCategoryAxis *categories, ChartKind kind, Rows rows,
             const GlanceChart::Clicked &clicked)
{
    auto *series = new QHorizontalStackedBarSeries;
    // The rows read from the top: the first row is drawn last.
    std::reverse(rows.labels.begin(), rows.labels.end());
    // Taken by value for the click handlers, which outlive this function.
    const int count = int(rows.labels.size());
    for (QBarSet *set : {rows.first, rows.second}) {
        if (!set)
            continue;
        reverseValues(set);
        // Undoes the reversal: with 20 rows, bar 0 at the bottom is table row 19 and bar 19 is row
        // 0.
        if (clicked)
            QObject::connect(set, &QBarSet::clicked, set, [=](int index) { clicked(kind, count - 1 - index); });
        series->append(set);
    }
    categories->append(rows.labels);
    // Twenty rows of items need their room.
    if (kind == ChartKind::ItemSales) {
        QFont small = categories->labelsFont();
        small.setPointSizeF(small.pointSizeF() * 0.8);
        categories->setLabelsFont(small);
    }
    chart->addSeries(series);
    chart->addAxis(categories, Qt::AlignLeft);
    series->attachAxis(categories);
    series->attachAxis(valueAxis(chart, Qt::AlignBottom, rows.top));
    if (!rows.second)
        chart->legend()->hide();
}
} // namespace

QChart *GlanceChart::make(ChartKind kind, const GlanceFigures &figures, const ChartContent &words, const Clicked &clicked)
{
    auto *chart = new QChart;
    // Comes before the builders, because addOwedByAge() overwrites it.
    chart->setTitle(words.title(kind));
    chart->setLocalizeNumbers(true);
    // ChartDrawing renders a chart right after making it, so the bars must stand at full length at
    // once.
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->legend()->setAlignment(Qt::AlignBottom);
    // Has no owner yet; the builder chosen below fills it and adds it to the chart, which then
    // deletes it. A new kind needs a builder that does the same.
    auto *categories = new QBarCategoryAxis;
    categories->setTruncateLabels(false);
    switch (kind) {
    case ChartKind::SalesByMonth:
        addSalesByMonth(chart, categories, figures, words, clicked);
        break;
    case ChartKind::OwedByAge:
        addOwedByAge(chart, categories, figures, words, clicked);
        break;
    case ChartKind::TopCustomers:
        addRows(chart, categories, kind, customerRows(figures, words), clicked);
        break;
    case ChartKind::ItemSales:
        addRows(chart, categories, kind, itemRows(figures), clicked);
        break;
    case ChartKind::StockByCategory:
        addRows(chart, categories, kind, stockRows(figures, words), clicked);
        break;
    }
    return chart;
}
