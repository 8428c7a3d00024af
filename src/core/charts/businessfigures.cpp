/*
 * Computes the figures behind the business charts, one query per chart, from invoices, their lines
 * and the items. Each chart has a statement method, most with a matching method for its bound
 * values, and a reader that turns rows into figures; read picks the reader for a chart kind. The
 * periods derive from the one time given to the constructor, so they agree with each other.
 * Amounts are summed in raw Currency units and taken to cents only after the sum.
 */
#include "core/charts/businessfigures.h"

#include "core/charts/chartkind.h"
#include "core/charts/glancefigures.h"
#include "core/common/clock.h"
#include "core/customers/unpaidinvoices.h"
#include "core/data/database.h"
#include "core/data/storedrow.h"

#include <algorithm>

namespace {
/// A sum or count as stored: Null (nothing summed) is 0; anything but a whole number is damage.
DbError whole(const StoredRow &row, int column, qint64 *out)
{
    *out = 0;
    // A Null leaves the 0 set above. It comes from a sum over no rows, such as an item without
    // sales in the period.
    if (row.isNull(column) || row.integer(column, out))
        return {};
    return DbError::make(BusinessFigures::BadStoredValue, QStringLiteral("Type mismatch"));
}

// The stored number is already in Currency's raw units, so it is taken over without scaling. `out`
// is written even on an error, so callers look at the result first.
DbError money(const StoredRow &row, int column, Currency *out)
{
    qint64 raw = 0;
    DbError e = whole(row, column, &raw);
    *out = Currency::fromRaw(raw);
    return e;
}

/// The catalogue's items never sold go to the end of the best and the start of the slowest.
bool soldMore(const ItemFigures &a, const ItemFigures &b)
{
    if (a.quantity != b.quantity)
        return a.quantity > b.quantity;
    if (a.sales != b.sales)
        return a.sales > b.sales;
    return a.itemNum < b.itemNum;
}

// Not the exact reverse of soldMore: items equal in quantity and sales go by rising item number in
// both, which keeps the order the same from run to run.
bool soldLess(const ItemFigures &a, const ItemFigures &b)
{
    if (a.quantity != b.quantity)
        return a.quantity < b.quantity;
    if (a.sales != b.sales)
        return a.sales < b.sales;
    return a.itemNum < b.itemNum;
}

QString storedDay(const QDate &day)
{
    return Clock::toStorage(Clock::at(day));
}
} // namespace

BusinessFigures::BusinessFigures(Database &db, const QDateTime &now) : m_db(db), m_now(now) {}

// The current month counts as one of the months. On 17 May 2024 with 12 months, 1 May goes back 11
// months to 1 June 2023; with 1 month it stays 1 May.
QDate BusinessFigures::periodStart(int months) const
{
    const QDate today = m_now.date();
    return QDate(today.year(), today.month(), 1).addMonths(1 - months);
}

// The first day after the period, compared with "<" in the statements. On 17 May 2024 it is 1
// June, so the whole current month is inside.
QDate BusinessFigures::periodEnd() const
{
    const QDate today = m_now.date();
    return QDate(today.year(), today.month(), 1).addMonths(1);
}

// The join yields a row for each invoice line, so an invoice with three lines would count three
// times without DISTINCT. An invoice without lines is not counted.
QString BusinessFigures::salesStatement()
{
    // Through the index on the invoice date, then each invoice's lines by its number.
    return QStringLiteral("SELECT SUBSTR(q.Date, 1, 7), COUNT(DISTINCT q.QuoteNum), SUM(l.Amount), "
                          "SUM(l.CostEach * l.Quantity) FROM quotes q "
                          "JOIN QuoteLines l ON l.QuoteNum = q.QuoteNum "
                          "WHERE q.Invoiced <> 0 AND q.Date >= ? AND q.Date < ? "
                          "GROUP BY SUBSTR(q.Date, 1, 7)");
}

QVariantList BusinessFigures::salesValues() const
{
    return {storedDay(periodStart(SalesMonths)), storedDay(periodEnd())};
}

DbError BusinessFigures::salesByMonth(std::vector<MonthFigures> *out)
{
    out->clear();
    const QDate first = periodStart(SalesMonths);
    // Each month gets its entry before the query runs, because a month without invoices yields no
    // row and must still appear with zeros.
    for (int i = 0; i < SalesMonths; ++i)
        out->push_back(MonthFigures{first.addMonths(i), 0, {}, {}});
    return m_db.readRows(salesStatement(), salesValues(), [&](const StoredRow &row) -> DbError {
        const QDate month = QDate::fromString(row.text(0) + QStringLiteral("-01"), Qt::ISODate);
        // The distance in months from the first one. With first June 2023, a row of "2024-03"
        // gives 1 * 12 + 3 - 6 = 9, the tenth entry.
        const int at = (month.year() - first.year()) * 12 + month.month() - first.month();
        if (!month.isValid() || at < 0 || at >= SalesMonths)
            return {};  // a date the file holds as no date: not in any month
        MonthFigures &m = (*out)[size_t(at)];
        Currency amount, cost;
        if (DbError e = whole(row, 1, &m.invoices))
            return e;
        if (DbError e = money(row, 2, &amount))
            return e;
        if (DbError e = money(row, 3, &cost))
            return e;
        m.sales = amount.cents();
        // Taken from the unrounded difference, so the cost is not brought to cents on its own
        // first.
        m.profit = (amount - cost).cents();
        return {};
    });
}

// The first WHEN that fits wins, so the cutoffs must come newest first. The three placeholders
// belong to Ages[1] to Ages[3]; another age band needs a further WHEN here too.
QString BusinessFigures::owedStatement()
{
    // Through the index that holds the unpaid invoices alone.
    return QStringLiteral("SELECT CASE WHEN Date >= ? THEN 0 WHEN Date >= ? THEN 1 WHEN Date >= ? THEN 2 "
                          "ELSE 3 END AS age, COUNT(*), SUM(total) FROM quotes "
                          "WHERE Invoiced <> 0 AND Paid = 0 GROUP BY 1");
}

QVariantList BusinessFigures::owedValues() const
{
    QVariantList values;
    // Starts at 1 because the youngest band has no cutoff of its own: it takes whatever is not
    // older than Ages[1].
    for (int i = 1; i < int(std::size(Ages)); ++i)
        values << Clock::toStorage(UnpaidInvoices::cutoff(m_now, Ages[i]));
    return values;
}

DbError BusinessFigures::owedByAge(std::vector<AgeFigures> *out)
{
    out->clear();
    for (int days : Ages)
        out->push_back(AgeFigures{days, 0, {}});
    return m_db.readRows(owedStatement(), owedValues(), [&](const StoredRow &row) -> DbError {
        qint64 age = 0;
        if (DbError e = whole(row, 0, &age))
            return e;
        // `age` is the band's index from the CASE, not a number of days. The clamp keeps it inside
        // the vector filled above.
        AgeFigures &a = (*out)[size_t(std::clamp<qint64>(age, 0, qint64(std::size(Ages)) - 1))];
        Currency owed;
        if (DbError e = whole(row, 1, &a.invoices))
            return e;
        if (DbError e = money(row, 2, &owed))
            return e;
        a.owed = owed.cents();
        return {};
    });
}

// The window sum is formed over all customers before LIMIT cuts the list, so allSales also covers
// those not ranked. The LEFT JOIN keeps a customer number that has no customer row. The outer
// ORDER BY is needed because a join does not promise to keep the order of the subquery.
QString BusinessFigures::customersStatement()
{
    // The period's sales per customer with the period's total beside them; the
    // names of the ten found by the unique customer number. Grouped by an
    // expression, so that the engine reads the period's invoices through the
    // index on the date (three times faster on a big file) rather than every
    // invoice ever through the index of sales by customer.
    return QStringLiteral("SELECT s.customerID, c.Company, c.First_Name, c.Last_Name, s.sales, s.allSales FROM "
                          "(SELECT q.customerID + 0 AS customerID, SUM(l.Amount) AS sales, "
                          "SUM(SUM(l.Amount)) OVER () AS allSales FROM quotes q "
                          "JOIN QuoteLines l ON l.QuoteNum = q.QuoteNum "
                          "WHERE q.Invoiced <> 0 AND q.Date >= ? AND q.Date < ? "
                          "GROUP BY q.customerID + 0 ORDER BY sales DESC, customerID LIMIT %1) s "
                          "LEFT JOIN customers c ON c.CustomerID = s.customerID "
                          "ORDER BY s.sales DESC, s.customerID")
        .arg(Ranked);
}

QVariantList BusinessFigures::rankingValues() const
{
    return {storedDay(periodStart(RankingMonths)), storedDay(periodEnd())};
}

DbError BusinessFigures::topCustomers(std::vector<CustomerFigures> *out, Currency *periodSales)
{
    out->clear();
    Currency all;
    DbError e = m_db.readRows(customersStatement(), rankingValues(), [&](const StoredRow &row) -> DbError {
        CustomerFigures c;
        Currency sales;
        if (DbError e = whole(row, 0, &c.customerId))
            return e;
        if (DbError e = money(row, 4, &sales))
            return e;
        // Each row carries the same total, so it does not matter which one sets it last.
        if (DbError e = money(row, 5, &all))
            return e;
        c.name = UnpaidInvoices::customerName(row.text(1), row.text(2), row.text(3));
        c.sales = sales.cents();
        out->push_back(c);
        return {};
    });
    all = all.cents();
    // Shares are in hundredths of a percent: sales of 250 out of 2000 give 1250, that is 12.50 %.
    // Adding 0.5 rounds a positive share to the nearest whole number, and long double keeps the
    // product with 10000 from overflowing a qint64. A total of 0 gives a share of 0 instead of a
    // division by zero.
    for (CustomerFigures &c : *out)
        c.shareHundredths = all.raw() > 0 ? qint64(((long double)c.sales.raw() * 10000) / all.raw() + 0.5L) : 0;
    if (periodSales)
        *periodSales = all;
    return e;
}

// Starting from items means that lines whose item number is not in the catalogue are left out.
QString BusinessFigures::itemsStatement()
{
    // The period's lines per item number through the index on the invoice date,
    // then every item of the catalogue with its sums, none for an item never sold.
    return QStringLiteral("SELECT i.ItemNum, i.Description, s.quantity, s.sales FROM items i LEFT JOIN "
                          "(SELECT l.ItemNum AS ItemNum, SUM(l.Quantity) AS quantity, SUM(l.Amount) AS sales "
                          "FROM quotes q JOIN QuoteLines l ON l.QuoteNum = q.QuoteNum "
                          "WHERE q.Invoiced <> 0 AND q.Date >= ? AND q.Date < ? GROUP BY l.ItemNum) s "
                          "ON s.ItemNum = i.ItemNum");
}

DbError BusinessFigures::itemSales(ItemSalesFigures *out)
{
    *out = ItemSalesFigures();
    std::vector<ItemFigures> all;
    DbError e = m_db.readRows(itemsStatement(), rankingValues(), [&](const StoredRow &row) -> DbError {
        ItemFigures item{row.text(0), row.text(1), 0, {}};
        Currency sales;
        if (DbError e = whole(row, 2, &item.quantity))
            return e;
        if (DbError e = money(row, 3, &sales))
            return e;
        item.sales = sales.cents();
        all.push_back(item);
        return {};
    });
    if (e)
        return e;
    out->items = qint64(all.size());
    // Counts a quantity of 0 within the ranking period, whether the item had no lines or lines
    // that add up to 0.
    out->neverSold = std::count_if(all.begin(), all.end(), [](const ItemFigures &i) { return i.quantity == 0; });
    const size_t ranked = std::min(all.size(), size_t(Ranked));
    // partial_sort puts only the first `ranked` places in order but keeps every item in the
    // vector, so the second sort can work on the same one. In a small catalogue an item can be in
    // both lists.
    std::partial_sort(all.begin(), all.begin() + qsizetype(ranked), all.end(), soldMore);
    out->best.assign(all.begin(), all.begin() + qsizetype(ranked));
    std::partial_sort(all.begin(), all.begin() + qsizetype(ranked), all.end(), soldLess);
    out->slowest.assign(all.begin(), all.begin() + qsizetype(ranked));
    return {};
}

// An item is due for reorder only below its mark: with ReorderAt 5, a stock of 4 counts and a
// stock of 5 does not.
QString BusinessFigures::stockStatement()
{
    // Through the index on the category.
    return QStringLiteral("SELECT Category, COUNT(*), SUM(CASE WHEN NumOnHand < ReorderAt THEN 1 ELSE 0 END), "
                          "SUM(NumOnHand * Cost) FROM items GROUP BY Category ORDER BY Category");
}

DbError BusinessFigures::stockByCategory(std::vector<CategoryFigures> *out)
{
    out->clear();
    return m_db.readRows(stockStatement(), {}, [&](const StoredRow &row) -> DbError {
        CategoryFigures c;
        c.category = row.text(0);
        Currency value;
        if (DbError e = whole(row, 1, &c.items))
            return e;
        if (DbError e = whole(row, 2, &c.toReorder))
            return e;
        if (DbError e = money(row, 3, &value))
            return e;
        c.value = value.cents();
        out->push_back(c);
        return {};
    });
}

// The period dates are set for every kind, but only the part belonging to `kind` is read; the
// other parts of `figures` stay as they were.
DbError BusinessFigures::read(ChartKind kind, GlanceFigures *figures)
{
    figures->salesStart = periodStart(SalesMonths);
    figures->rankingStart = periodStart(RankingMonths);
    figures->periodEnd = periodEnd();
    figures->today = m_now.date();
    switch (kind) {
    case ChartKind::SalesByMonth: return salesByMonth(&figures->months);
    case ChartKind::OwedByAge: return owedByAge(&figures->ages);
    case ChartKind::TopCustomers: return topCustomers(&figures->customers, &figures->customerSales);
    case ChartKind::ItemSales: return itemSales(&figures->items);
    case ChartKind::StockByCategory: return stockByCategory(&figures->stock);
    }
    return {};
}
