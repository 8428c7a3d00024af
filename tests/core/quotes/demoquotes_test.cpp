/*
 * Tests the quotes the data tool generates, including when several copies of it write to one file
 * at once. The tests run the tool as separate processes, wait for them to end, then open the file
 * in this process and compare its contents with what the runs should have left. Each test finishes
 * by pricing the stored quotes again and comparing the totals, so a quote saved with wrong or
 * mixed-up lines shows up even if the counts are right.
 */
#include "core/app/appstate.h"
#include "core/data/sharedlists.h"
#include "core/quotes/pricing.h"
#include "core/quotes/quotestore.h"
#include "support/recordingmessenger.h"
#include "support/testdatafile.h"

#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

int runTool(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral(TALLYMAN_DATA_TOOL), args);
    p.waitForFinished(120000);
    // A crash becomes -1, so it can't be confused with the exit code 0 the callers expect.
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// Every stored figure is what the pricing gives for the stored lines, rounded as shown.
void expectStoredTotalsAgreeWithPricing(AppState &state)
{
    QuoteStore store(state);
    SelectedRows q;
    ASSERT_FALSE(state.db().select(q, QStringLiteral("SELECT QuoteNum FROM quotes ORDER BY QuoteNum")));
    QStringList numbers;
    while (q.next())
        numbers << q.value(0).toString();
    // The numbers are collected and the query ended before the first quote is loaded, so no read
    // stays open on the file during the loop below.
    q.finish();
    // With no quotes the loop would check nothing and pass.
    ASSERT_FALSE(numbers.isEmpty());
    for (const QString &n : numbers) {
        QuoteRec rec;
        rec.quoteNum = n;
        ASSERT_TRUE(store.loadQuote(rec));
        std::vector<PriceLine> lines;
        for (const QuoteLine &line : rec.lines)
            lines.push_back({line.category, line.eachText, QString::number(line.quantity)});
        // The tax rate comes from state, so callers load the shared lists before calling this.
        const Totals t = Pricing::calcTotals(
            lines, PriceTerms{rec.shipping.toPlainText(), rec.margin, rec.taxable, state.adminInfo.taxRate});
        // The totals are dereferenced below, which is only valid when the pricing succeeded.
        ASSERT_TRUE(t.ok()) << n.toStdString();
        EXPECT_EQ(rec.subTotal.format(), t.subTotal->format()) << "quote " << n.toStdString();
        EXPECT_EQ(rec.tax.format(), t.tax->format()) << "quote " << n.toStdString();
        EXPECT_EQ(rec.total.format(), t.total->format()) << "quote " << n.toStdString();
        EXPECT_EQ(rec.profit.format(), t.profit->format()) << "quote " << n.toStdString();
    }
}

struct OpenFile {
    explicit OpenFile(const TestDataFile &file)
    {
        state.mainDb = file.open();
        SharedLists::load(state.db(), state);
    }
    // Declared ahead of state, so it is built first and destroyed last, and is there for as long
    // as state is.
    RecordingMessenger messenger;
    AppState state;
};

TEST(DemoQuotes, FourProcessesAtOnceGiveEveryQuoteItsOwnNumber)
{
    TestDataFile file;
    ASSERT_EQ(runTool({QStringLiteral("demo"), file.path(), QStringLiteral("--customers"), QStringLiteral("20"),
                       QStringLiteral("--items"), QStringLiteral("40")}),
              0);
    constexpr int each = 60;
    std::vector<std::unique_ptr<QProcess>> runs;
    for (int i = 0; i < 4; ++i) {
        // All four are started before the first wait, so that they compete for quote numbers. The
        // seeds 10 to 13 give each run its own random sequence.
        runs.push_back(std::make_unique<QProcess>());
        runs.back()->start(QStringLiteral(TALLYMAN_DATA_TOOL),
                           {QStringLiteral("demo"), file.path(), QStringLiteral("--quotes"), QString::number(each),
                            QStringLiteral("--seed"), QString::number(i + 10)});
    }
    for (auto &p : runs) {
        ASSERT_TRUE(p->waitForFinished(120000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
    }

    OpenFile open(file);
    SelectedRows q;
    ASSERT_FALSE(open.state.db().select(q, QStringLiteral("SELECT QuoteNum FROM quotes")));
    QSet<int> numbers;
    while (q.next())
        numbers.insert(q.value(0).toInt());
    q.finish();
    // A set drops duplicates, so 240 entries mean that no number was given twice. The loop below
    // then rules out gaps by looking for each of 1 to 240.
    EXPECT_EQ(numbers.size(), 4 * each);
    for (int n = 1; n <= 4 * each; ++n)
        EXPECT_TRUE(numbers.contains(n)) << n;
    QVariant counter;
    ASSERT_FALSE(open.state.db().scalar(QStringLiteral("SELECT QuoteNumber FROM Admin"), {}, &counter));
    // The counter holds the next number to give out: 241 after 240 quotes.
    EXPECT_EQ(counter.toInt(), 4 * each + 1);
    expectStoredTotalsAgreeWithPricing(open.state);
}

TEST(DemoQuotes, StressCopiesStoreEverySaveTheyCountAndNoMore)
{
    TestDataFile file;
    ASSERT_EQ(runTool({QStringLiteral("demo"), file.path(), QStringLiteral("--customers"), QStringLiteral("20"),
                       QStringLiteral("--items"), QStringLiteral("40")}),
              0);
    std::vector<std::unique_ptr<QProcess>> runs;
    for (int i = 0; i < 3; ++i) {
        runs.push_back(std::make_unique<QProcess>());
        runs.back()->start(QStringLiteral(TALLYMAN_DATA_TOOL),
                           {QStringLiteral("stress"), file.path(), QStringLiteral("--seconds"), QStringLiteral("1"),
                            QStringLiteral("--seed"), QString::number(i + 1)});
    }
    // The 0 before "failures" is part of the pattern, so a run that reports failed saves doesn't
    // match and stops the test. The captures are all saves, quotes and customers.
    static const QRegularExpression figures(
        QStringLiteral("(\\d+) saves \\((\\d+) quotes, (\\d+) customers\\), 0 failures, slowest \\d+ ms"));
    int quotes = 0, customers = 0;
    for (auto &p : runs) {
        ASSERT_TRUE(p->waitForFinished(120000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        const QString out = QString::fromUtf8(p->readAllStandardOutput());
        const QRegularExpressionMatch m = figures.match(out);
        ASSERT_TRUE(m.hasMatch()) << out.toStdString();
        EXPECT_EQ(m.captured(1).toInt(), m.captured(2).toInt() + m.captured(3).toInt());
        // A run that saved no quote would add nothing to the contest for the file.
        EXPECT_GT(m.captured(2).toInt(), 0);
        quotes += m.captured(2).toInt();
        customers += m.captured(3).toInt();
    }
    EXPECT_EQ(runTool({QStringLiteral("check"), file.path()}), 0);

    OpenFile open(file);
    QVariant stored;
    ASSERT_FALSE(open.state.db().scalar(QStringLiteral("SELECT COUNT(*) FROM quotes"), {}, &stored));
    // A lost save would make the stored count smaller than the sum of the reports; one stored but
    // not counted would make it larger.
    EXPECT_EQ(stored.toInt(), quotes);
    ASSERT_FALSE(open.state.db().scalar(QStringLiteral("SELECT COUNT(*) FROM customers"), {}, &stored));
    // The first 20 customers come from the demo run that prepared the file.
    EXPECT_EQ(stored.toInt(), 20 + customers);
    expectStoredTotalsAgreeWithPricing(open.state);
}

TEST(DemoQuotes, NewDemoFileHoldsQuotesPricedAsTheEditorPricesThem)
{
    const TestDataFile file(QStringLiteral("demo.mdb"), TestDataFile::Made::Demo);
    // A constructor can't return an error, so look for failures recorded while the file was being
    // made and stop before using it.
    ASSERT_FALSE(::testing::Test::HasFailure());
    RecordingMessenger messenger;
    AppState state;
    state.mainDb = file.open();
    ASSERT_TRUE(state.mainDb);
    SharedLists::load(state.db(), state);
    QVariant counts;
    // A comparison is 1 or 0 in a data file but true or false on a server; CASE is 1 or 0 on both.
    ASSERT_FALSE(state.db().scalar(QStringLiteral("SELECT COUNT(*) || '/' || CASE WHEN SUM(Invoiced) > 0 THEN 1 ELSE 0 END "
                                                  "|| '/' || CASE WHEN SUM(Paid) > 0 THEN 1 ELSE 0 END || '/' || "
                                                  "CASE WHEN MAX(ItemTop) > MIN(ItemTop) THEN 1 ELSE 0 END FROM quotes"),
                                   {}, &counts));
    // 600 quotes, at least one invoiced, at least one paid, and not all with the same number of
    // lines.
    EXPECT_EQ(counts.toString(), QStringLiteral("600/1/1/1"));
    expectStoredTotalsAgreeWithPricing(state);
}

} // namespace
