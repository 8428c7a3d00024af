/*
 * Turns figures that have already been read into the words and cells of a chart: a title naming
 * its period or day, and a table whose rows keep the order of the figures. A table begins with the
 * title of the same kind, then gets its columns, its rows and, for money owed and stock, a total.
 * The style chosen at construction decides between the user's locale and bare text, and the small
 * formatting methods apply it, so the rows need no style checks of their own.
 */
#include "core/charts/chartcontent.h"

#include "core/charts/glancefigures.h"

// The figures are held by reference, so they must outlive this object. Plain style swaps the given
// locale for the C locale, which keeps the user's month names and separators out of plain text.
ChartContent::ChartContent(const GlanceFigures &figures, const QLocale &locale, Figures style)
    : m_figures(figures), m_locale(style == Figures::Plain ? QLocale::c() : locale), m_style(style)
{
}

QString ChartContent::month(const QDate &first) const
{
    if (m_style == Figures::Plain)
        return first.toString(QStringLiteral("yyyy-MM"));
    return m_locale.toString(first, QStringLiteral("MMM yyyy"));
}

QString ChartContent::monthName(const QDate &first) const
{
    if (m_style == Figures::Plain)
        return first.toString(QStringLiteral("MM"));
    return m_locale.toString(first, QStringLiteral("MMM"));
}

// The caller says whether this is the last age, since that one has no upper bound: 90 gives "90+
// days" when last and "90 days" otherwise. An age from day 0 is "Current" even when it is the
// last.
QString ChartContent::age(const AgeFigures &age, bool last)
{
    if (age.fromDays == 0)
        return QStringLiteral("Current");
    return last ? QStringLiteral("%1+ days").arg(age.fromDays) : QStringLiteral("%1 days").arg(age.fromDays);
}

QString ChartContent::money(const Currency &amount) const
{
    return m_style == Figures::Plain ? amount.format() : amount.display(m_locale);
}

QString ChartContent::share(qint64 hundredths) const
{
    // Currency counts in ten-thousandths, so one hundredth is 100 raw units: 1234 becomes raw
    // 123400, which reads as 12.34.
    const QString figure = Currency::fromRaw(hundredths * (Currency::Scale / 100)).format();
    if (m_style == Figures::Plain)
        return figure;
    return m_locale.toString(double(hundredths) / 100, 'f', 2) + QStringLiteral(" %");
}

QString ChartContent::count(qint64 n) const
{
    return m_style == Figures::Plain ? QString::number(n) : m_locale.toString(n);
}

QString ChartContent::period(const QDate &start, const QDate &end) const
{
    // The end is the first day after the period, so it steps back a month to name the last one
    // included: an end of 1 January 2027 shows as December 2026.
    return month(start) + QStringLiteral(" – ") + month(end.addMonths(-1));
}

QString ChartContent::title(ChartKind kind) const
{
    const QString ranking = period(m_figures.rankingStart, m_figures.periodEnd);
    switch (kind) {
    case ChartKind::SalesByMonth:
        return QStringLiteral("Sales and profit by month, %1").arg(period(m_figures.salesStart, m_figures.periodEnd));
    case ChartKind::OwedByAge:
        return QStringLiteral("Money owed by age on %1").arg(m_style == Figures::Plain
                                                                 ? m_figures.today.toString(Qt::ISODate)
                                                                 : m_locale.toString(m_figures.today, QLocale::ShortFormat));
    case ChartKind::TopCustomers:
        return QStringLiteral("The ten best customers by sales, %1").arg(ranking);
    case ChartKind::ItemSales:
        // The three values go in with one arg() call, which fills all the places in a single pass,
        // so text already inserted is not searched for markers again.
        return QStringLiteral("Best-selling and slowest items, %1 (%2 of %3 items never sold)")
            .arg(ranking, count(m_figures.items.neverSold), count(m_figures.items.items));
    case ChartKind::StockByCategory:
        return QStringLiteral("Stock value by category on %1").arg(m_style == Figures::Plain
                                                                       ? m_figures.today.toString(Qt::ISODate)
                                                                       : m_locale.toString(m_figures.today, QLocale::ShortFormat));
    }
    return {};
}

ReportContent ChartContent::table(ChartKind kind) const
{
    ReportContent t;
    t.repTitle = title(kind);
    // Cells are kept as one flat list, so the column count taken from the heads is what divides
    // them into rows. Each row below must add exactly that many cells, and each head needs its
    // width.
    auto columns = [&t](QStringList heads, QList<int> chars) {
        t.colHead = heads;
        t.colChars = chars;
        t.colCount = int(heads.size());
    };
    // Must run after the other rows are added, because the bold mark applies to whichever row is
    // last.
    auto total = [&t](QStringList cells) {
        t.repCells << cells;
        t.boldLastRow = true;
    };
    switch (kind) {
    case ChartKind::SalesByMonth:
        columns({QStringLiteral("Month"), QStringLiteral("Invoices"), QStringLiteral("Sales"), QStringLiteral("Profit")},
                {9, 8, 14, 14});
        for (const MonthFigures &m : m_figures.months)
            t.repCells << month(m.month) << count(m.invoices) << money(m.sales) << money(m.profit);
        break;
    case ChartKind::OwedByAge: {
        columns({QStringLiteral("Age"), QStringLiteral("Invoices"), QStringLiteral("Owed")}, {9, 8, 14});
        qint64 invoices = 0;
        Currency owed;
        // Counted by index because the label of an age depends on whether it is the last one.
        for (size_t i = 0; i < m_figures.ages.size(); ++i) {
            const AgeFigures &a = m_figures.ages[i];
            t.repCells << age(a, i + 1 == m_figures.ages.size()) << count(a.invoices) << money(a.owed);
            invoices += a.invoices;
            owed += a.owed;
        }
        total({QStringLiteral("TOTAL"), count(invoices), money(owed)});
        break;
    }
    case ChartKind::TopCustomers:
        columns({QStringLiteral("Customer #"), QStringLiteral("Customer"), QStringLiteral("Sales"), QStringLiteral("Share")},
                {10, 25, 14, 8});
        // The customer number bypasses count(), which would group its digits in the shown style:
        // it is an identifier, not an amount. The name can be empty, and the number then still
        // tells the row apart.
        for (const CustomerFigures &c : m_figures.customers)
            t.repCells << QString::number(c.customerId) << c.name << money(c.sales) << share(c.shareHundredths);
        break;
    case ChartKind::ItemSales:
        columns({QStringLiteral("List"), QStringLiteral("Item #"), QStringLiteral("Description"),
                 QStringLiteral("Quantity"), QStringLiteral("Sales")},
                {8, 20, 30, 8, 14});
        // Both lists share one table, and the first column tells them apart. Nothing is merged, so
        // an item present in both lists gets two rows.
        for (const ItemFigures &i : m_figures.items.best)
            t.repCells << QStringLiteral("Best") << i.itemNum << i.description << count(i.quantity) << money(i.sales);
        for (const ItemFigures &i : m_figures.items.slowest)
            t.repCells << QStringLiteral("Slowest") << i.itemNum << i.description << count(i.quantity) << money(i.sales);
        break;
    case ChartKind::StockByCategory: {
        columns({QStringLiteral("Category"), QStringLiteral("Items"), QStringLiteral("To reorder"),
                 QStringLiteral("Stock value")},
                {18, 6, 10, 14});
        qint64 items = 0, reorder = 0;
        Currency value;
        for (const CategoryFigures &c : m_figures.stock) {
            t.repCells << c.category << count(c.items) << count(c.toReorder) << money(c.value);
            items += c.items;
            reorder += c.toReorder;
            value += c.value;
        }
        total({QStringLiteral("TOTAL"), count(items), count(reorder), money(value)});
        break;
    }
    }
    return t;
}
