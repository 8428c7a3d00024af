#include "core/charts/businessfigures.h"
#include "core/charts/chartcontent.h"
#include "core/charts/chartkind.h"
#include "core/charts/glancefigures.h"
#include "core/common/clock.h"
#include "core/data/database.h"
#include "core/data/storedrow.h"
#include "support/datatoolrun.h"
#include "support/testdatafile.h"

#include <QMap>
#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <set>

namespace {

/// What the file holds, read by plain statements one table at a time; the model
/// below works the figures out from these rows alone.
struct StoredQuote {
    qint64 customer = 0;
    QDate date;
    bool invoiced = false;
    bool paid = false;
    qint64 total = 0;
};
struct StoredLine {
    qint64 quote = 0;
    QString item;
    qint64 costEach = 0, quantity = 0, amount = 0;
};
struct StoredItem {
    QString number, category;
    qint64 cost = 0, onHand = 0, reorderAt = 0;
};

class BusinessFiguresTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        file = new TestDataFile;
        // A failure here would mark every test skipped, not failed: SetUp fails them.
        made = DataToolRun::run({QStringLiteral("demo"), file->path(), QStringLiteral("--customers"), QStringLiteral("40"),
                                 QStringLiteral("--items"), QStringLiteral("30"), QStringLiteral("--quotes"),
                                 QStringLiteral("400"), QStringLiteral("--seed"), QStringLiteral("7")},
                                nullptr, &madeError)
               == 0;
        if (!made)
            return;
        // An item never sold, below its reorder level.
        file->exec(QStringLiteral("INSERT INTO items (ItemNum, Category, Description, Cost, NumOnHand, ReorderAt) "
                                  "VALUES ('NEVER-SOLD', 'Service', 'Never sold', 123456, 3, 10)"));
        // The customer with the most invoices pays them all.
        file->exec(QStringLiteral("UPDATE quotes SET Paid = 1 WHERE Invoiced <> 0 AND customerID = "
                                  "(SELECT customerID FROM quotes WHERE Invoiced <> 0 GROUP BY customerID "
                                  "ORDER BY COUNT(*) DESC, customerID LIMIT 1)"));
    }
    static void TearDownTestSuite()
    {
        delete file;
        file = nullptr;
    }

    void SetUp() override
    {
        ASSERT_TRUE(made) << "the demonstration business was not made: " << madeError.toStdString();
        m_db = file->open();
        ASSERT_TRUE(m_db);
        read();
    }

    void read()
    {
        ASSERT_FALSE(m_db->readRows(QStringLiteral("SELECT QuoteNum, customerID, Date, Invoiced, Paid, total FROM quotes"), {},
                                  [&](const StoredRow &r) -> DbError {
                                      StoredQuote q{r.value(1).toLongLong(), Clock::dateFromStorage(r.text(2)),
                                                    r.value(3).toLongLong() != 0, r.value(4).toLongLong() != 0,
                                                    r.value(5).toLongLong()};
                                      m_quotes[r.value(0).toLongLong()] = q;
                                      return {};
                                  }));
        ASSERT_FALSE(m_db->readRows(QStringLiteral("SELECT QuoteNum, ItemNum, CostEach, Quantity, Amount FROM QuoteLines"), {},
                                  [&](const StoredRow &r) -> DbError {
                                      m_lines.push_back({r.value(0).toLongLong(), r.text(1), r.value(2).toLongLong(),
                                                       r.value(3).toLongLong(), r.value(4).toLongLong()});
                                      return {};
                                  }));
        ASSERT_FALSE(m_db->readRows(QStringLiteral("SELECT ItemNum, Category, Cost, NumOnHand, ReorderAt FROM items"), {},
                                  [&](const StoredRow &r) -> DbError {
                                      m_items.push_back({r.text(0), r.text(1), r.value(2).toLongLong(),
                                                       r.value(3).toLongLong(), r.value(4).toLongLong()});
                                      return {};
                                  }));
        ASSERT_FALSE(m_db->readRows(QStringLiteral("SELECT CustomerID, Company, First_Name, Last_Name FROM customers"), {},
                                  [&](const StoredRow &r) -> DbError {
                                      const QString company = r.text(1).trimmed();
                                      m_names[r.value(0).toLongLong()] =
                                          company.isEmpty() ? (r.text(2).trimmed() + u' ' + r.text(3).trimmed()).trimmed()
                                                            : company;
                                      return {};
                                  }));
    }

    /// Months counted from the first of `first`; -1 outside [first, first + months).
    static int monthIndex(const QDate &first, const QDate &day, int months)
    {
        if (!day.isValid())
            return -1;
        const int at = (day.year() - first.year()) * 12 + day.month() - first.month();
        return at >= 0 && at < months ? at : -1;
    }
    static QDate firstOfMonthsBack(const QDate &today, int months)
    {
        return QDate(today.year(), today.month(), 1).addMonths(1 - months);
    }
    static qint64 cents(qint64 raw)
    {
        // Half a cent away from zero, as printed figures are rounded.
        const qint64 c = 100;
        return (raw >= 0 ? (raw + c / 2) / c : -((-raw + c / 2) / c)) * c;
    }

    inline static TestDataFile *file = nullptr;
    inline static bool made = false;
    inline static QString madeError;
    std::unique_ptr<Database> m_db;
    std::map<qint64, StoredQuote> m_quotes;
    std::vector<StoredLine> m_lines;
    std::vector<StoredItem> m_items;
    std::map<qint64, QString> m_names;
};

// Five months after the last demo quote: the newest months of the sales chart hold no sales.
const QDateTime laterNow = QDateTime::currentDateTime().addMonths(5);

TEST_F(BusinessFiguresTest, SalesAndProfitByMonthAreTheInvoicedLinesOfEachMonthIncludingEmptyMonths)
{
    for (const QDateTime &now : {QDateTime::currentDateTime(), laterNow}) {
        BusinessFigures figures(*m_db, now);
        std::vector<MonthFigures> months;
        ASSERT_FALSE(figures.salesByMonth(&months));
        const QDate first = firstOfMonthsBack(now.date(), 24);
        std::vector<qint64> amount(24), cost(24);
        std::vector<std::set<qint64>> invoices(24);
        for (const StoredLine &l : m_lines) {
            const StoredQuote &q = m_quotes.at(l.quote);
            const int at = monthIndex(first, q.date, 24);
            if (!q.invoiced || at < 0)
                continue;
            amount[at] += l.amount;
            cost[at] += l.costEach * l.quantity;
            invoices[at].insert(l.quote);
        }
        ASSERT_EQ(months.size(), 24u);
        int empty = 0;
        for (int i = 0; i < 24; ++i) {
            EXPECT_EQ(months[i].month, first.addMonths(i));
            EXPECT_EQ(months[i].sales.raw(), cents(amount[i])) << i;
            EXPECT_EQ(months[i].profit.raw(), cents(amount[i] - cost[i])) << i;
            EXPECT_EQ(months[i].invoices, qint64(invoices[i].size())) << i;
            empty += months[i].invoices == 0;
        }
        if (now == laterNow) {
            EXPECT_GE(empty, 4);
        }
    }
}

TEST_F(BusinessFiguresTest, MoneyOwedByAgeLeavesPaidInvoicesOutAndAgesAsTheUnpaidWindowDoes)
{
    for (const QDateTime &now : {QDateTime::currentDateTime(), laterNow}) {
        std::vector<AgeFigures> ages;
        ASSERT_FALSE(BusinessFigures(*m_db, now).owedByAge(&ages));
        std::vector<qint64> owed(4), count(4);
        for (const auto &[number, q] : m_quotes) {
            if (!q.invoiced || q.paid)
                continue;
            const qint64 days = q.date.daysTo(now.date());
            const int at = days > 90 ? 3 : days > 60 ? 2 : days > 30 ? 1 : 0;
            owed[at] += q.total;
            ++count[at];
        }
        ASSERT_EQ(ages.size(), 4u);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(ages[i].fromDays, i * 30);
            EXPECT_EQ(ages[i].owed.raw(), cents(owed[i])) << i;
            EXPECT_EQ(ages[i].invoices, count[i]) << i;
        }
    }
}

TEST_F(BusinessFiguresTest, TheTenBestCustomersCountPaidInvoicesAsSalesWithTheirShare)
{
    const QDateTime now = QDateTime::currentDateTime();
    std::vector<CustomerFigures> best;
    Currency all;
    ASSERT_FALSE(BusinessFigures(*m_db, now).topCustomers(&best, &all));
    const QDate first = firstOfMonthsBack(now.date(), 12);
    std::map<qint64, qint64> sales;
    qint64 total = 0;
    for (const StoredLine &l : m_lines) {
        const StoredQuote &q = m_quotes.at(l.quote);
        if (q.invoiced && monthIndex(first, q.date, 12) >= 0) {
            sales[q.customer] += l.amount;
            total += l.amount;
        }
    }
    std::vector<std::pair<qint64, qint64>> ranked(sales.begin(), sales.end());
    std::sort(ranked.begin(), ranked.end(), [](auto a, auto b) { return a.second != b.second ? a.second > b.second : a.first < b.first; });
    ranked.resize(std::min<size_t>(ranked.size(), 10));
    ASSERT_EQ(best.size(), ranked.size());
    ASSERT_EQ(best.size(), 10u);
    EXPECT_EQ(all.raw(), cents(total));
    bool payer = false;
    for (size_t i = 0; i < ranked.size(); ++i) {
        EXPECT_EQ(best[i].customerId, ranked[i].first);
        EXPECT_EQ(best[i].name, m_names[ranked[i].first]);
        EXPECT_EQ(best[i].sales.raw(), cents(ranked[i].second));
        EXPECT_EQ(best[i].shareHundredths, qint64(double(cents(ranked[i].second)) * 10000 / double(cents(total)) + 0.5));
        bool unpaid = false;
        for (const auto &[number, q] : m_quotes)
            unpaid |= q.customer == best[i].customerId && q.invoiced && !q.paid;
        payer |= !unpaid;
    }
    // The customer who paid every invoice is among the best.
    EXPECT_TRUE(payer);
}

TEST_F(BusinessFiguresTest, BestAndSlowestItemsCountTheItemsNeverSold)
{
    const QDateTime now = QDateTime::currentDateTime();
    ItemSalesFigures figures;
    ASSERT_FALSE(BusinessFigures(*m_db, now).itemSales(&figures));
    const QDate first = firstOfMonthsBack(now.date(), 12);
    std::map<QString, std::pair<qint64, qint64>> sold;
    for (const StoredItem &i : m_items)
        sold[i.number] = {0, 0};
    for (const StoredLine &l : m_lines) {
        const StoredQuote &q = m_quotes.at(l.quote);
        if (q.invoiced && monthIndex(first, q.date, 12) >= 0 && sold.count(l.item)) {
            sold[l.item].first += l.quantity;
            sold[l.item].second += l.amount;
        }
    }
    std::vector<std::tuple<qint64, qint64, QString>> byQuantity;
    qint64 never = 0;
    for (const auto &[number, s] : sold) {
        byQuantity.emplace_back(s.first, cents(s.second), number);
        never += s.first == 0;
    }
    EXPECT_EQ(figures.items, qint64(m_items.size()));
    EXPECT_EQ(figures.neverSold, never);
    EXPECT_GE(never, 1);
    std::sort(byQuantity.begin(), byQuantity.end());
    ASSERT_EQ(figures.slowest.size(), 10u);
    ASSERT_EQ(figures.best.size(), 10u);
    for (size_t i = 0; i < 10; ++i) {
        EXPECT_EQ(figures.slowest[i].itemNum, std::get<2>(byQuantity[i])) << i;
        EXPECT_EQ(figures.slowest[i].quantity, std::get<0>(byQuantity[i])) << i;
        EXPECT_EQ(figures.slowest[i].sales.raw(), std::get<1>(byQuantity[i])) << i;
        const auto &top = byQuantity[byQuantity.size() - 1 - i];
        EXPECT_EQ(figures.best[i].quantity, std::get<0>(top)) << i;
        EXPECT_EQ(figures.best[i].sales.raw(), std::get<1>(top)) << i;
    }
    EXPECT_EQ(figures.slowest[0].quantity, 0);
}

TEST_F(BusinessFiguresTest, StockValueByCategoryIsOnHandTimesCostWithTheItemsToReorder)
{
    std::vector<CategoryFigures> stock;
    ASSERT_FALSE(BusinessFigures(*m_db, QDateTime::currentDateTime()).stockByCategory(&stock));
    std::map<QString, std::tuple<qint64, qint64, qint64>> model;
    for (const StoredItem &i : m_items) {
        auto &[count, reorder, value] = model[i.category];
        ++count;
        reorder += i.onHand < i.reorderAt;
        value += i.onHand * i.cost;
    }
    ASSERT_EQ(stock.size(), model.size());
    size_t at = 0;
    for (const auto &[category, m] : model) {
        EXPECT_EQ(stock[at].category, category);
        EXPECT_EQ(stock[at].items, std::get<0>(m));
        EXPECT_EQ(stock[at].toReorder, std::get<1>(m));
        EXPECT_EQ(stock[at].value.raw(), cents(std::get<2>(m)));
        ++at;
    }
}

TEST_F(BusinessFiguresTest, EachTableHoldsTheChartsFiguresAndItsTotalAddsUp)
{
    BusinessFigures figures(*m_db, laterNow);
    GlanceFigures all;
    for (ChartKind kind : ChartKinds::all)
        ASSERT_FALSE(figures.read(kind, &all));
    const ChartContent plain(all, QLocale::c(), ChartContent::Figures::Plain);
    const ReportContent sales = plain.table(ChartKind::SalesByMonth);
    ASSERT_EQ(sales.rowCount(), 24);
    for (int i = 0; i < 24; ++i) {
        EXPECT_EQ(sales.cell(i, 0), all.months[i].month.toString(QStringLiteral("yyyy-MM")));
        EXPECT_EQ(Currency::parse(sales.cell(i, 2)), all.months[i].sales);
        EXPECT_EQ(Currency::parse(sales.cell(i, 3)), all.months[i].profit);
    }
    const ReportContent stock = plain.table(ChartKind::StockByCategory);
    Currency sum;
    for (int r = 0; r + 1 < stock.rowCount(); ++r)
        sum += Currency::parse(stock.cell(r, 3));
    EXPECT_EQ(stock.cell(stock.rowCount() - 1, 0), QStringLiteral("TOTAL"));
    EXPECT_EQ(Currency::parse(stock.cell(stock.rowCount() - 1, 3)), sum);
    // Shown figures follow the locale: months named, money grouped.
    const ChartContent shown(all, QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(shown.month(QDate(2026, 3, 1)), QStringLiteral("März 2026"));
    EXPECT_EQ(shown.monthName(QDate(2026, 3, 1)), QStringLiteral("März"));
    EXPECT_EQ(shown.money(Currency::parse(QStringLiteral("1234.5"))), QStringLiteral("1.234,50"));
    EXPECT_EQ(shown.share(1234), QStringLiteral("12,34 %"));
}

TEST(BusinessFiguresWhileWriting, EveryChartIsReadWhileAnotherCopyAddsInvoicesAndNeverHoldsItUp)
{
    TestDataFile file;
    ASSERT_EQ(DataToolRun::run({QStringLiteral("demo"), file.path(), QStringLiteral("--customers"), QStringLiteral("30"),
                                QStringLiteral("--items"), QStringLiteral("20"), QStringLiteral("--quotes"),
                                QStringLiteral("50")}),
              0);
    // Another copy adds quotes, fifty to a transaction, while the charts are read again and again.
    DataToolRun writer({QStringLiteral("demo"), file.path(), QStringLiteral("--quotes"), QStringLiteral("300"),
                        QStringLiteral("--seed"), QStringLiteral("3")});
    std::unique_ptr<Database> db = file.open();
    int reads = 0;
    while (!writer.waitForFinished(0) && reads < 2000) {
        GlanceFigures figures;
        BusinessFigures reader(*db, QDateTime::currentDateTime());
        for (ChartKind kind : ChartKinds::all)
            ASSERT_FALSE(reader.read(kind, &figures));
        // The shares come from the same statement as the sales they divide.
        qint64 shares = 0;
        for (const CustomerFigures &c : figures.customers)
            shares += c.shareHundredths;
        EXPECT_LE(shares, 10000 + qint64(figures.customers.size()));
        ++reads;
    }
    db.reset();
    EXPECT_EQ(writer.finish(), 0) << writer.err().toStdString();
    EXPECT_GT(reads, 0);
}

TEST_F(BusinessFiguresTest, AStoredCostThatIsNoWholeNumberIsReportedNotCharted)
{
    // A column of a data file may hold any type; a server's holds its own type only.
    TALLYMAN_FILE_ONLY();
    TestDataFile damaged;
    damaged.exec(QStringLiteral("INSERT INTO items (ItemNum, Category, Cost, NumOnHand) VALUES ('X', 'Service', 2, 1)"));
    damaged.exec(QStringLiteral("UPDATE items SET Cost = '2.5' WHERE ItemNum = 'X'"));
    std::unique_ptr<Database> other = damaged.open();
    std::vector<CategoryFigures> stock;
    const DbError e = BusinessFigures(*other, QDateTime::currentDateTime()).stockByCategory(&stock);
    EXPECT_TRUE(e);
}

} // namespace
