/*
 * Checks the decisions inside saving and loading a quote without a database, by handing
 * QuoteStore's functions the values a query would have returned. They cover the first number to
 * try, whether a stored quote conflicts with the one being saved, and how frozen lines are merged
 * with today's catalogue. Each group is a table of named cases run through one test body.
 */
#include "core/quotes/quotestore.h"
#include "support/quotelinetexts.h"

#include <gtest/gtest.h>

namespace {

struct CounterCase {
    const char *name;
    QVariant counter;
    qint64 first;
};

class NumberFromCounter : public ::testing::TestWithParam<CounterCase> {};

// A counter from 1 to 99999 is used as it is. Past the end, at zero, negative or not a number,
// numbering starts at 1.
TEST_P(NumberFromCounter, IsTheCounterOrOneAfterTheLastNumber)
{
    EXPECT_EQ(QuoteStore::numberFromCounter(GetParam().counter), GetParam().first);
}

INSTANTIATE_TEST_SUITE_P(
    QuoteStoreSteps, NumberFromCounter,
    ::testing::Values(CounterCase{"Plain", QVariant(41), 41}, CounterCase{"Highest", QVariant(99999), 99999},
                      CounterCase{"PastTheLast", QVariant(100000), 1}, CounterCase{"Zero", QVariant(0), 1},
                      CounterCase{"Negative", QVariant(-7), 1}, CounterCase{"Text", QVariant(QStringLiteral("x")), 1}),
    [](const auto &info) { return std::string(info.param.name); });

// Builds the quote being saved. It differs from the stored one only in what a case varies: the
// quantity against the stored 3, and the counter it was read at.
QuoteRec oneLine(const char *qty, qint64 changeCount)
{
    QuoteRec q;
    q.lines.push_back(QuoteLineTexts::line(QStringLiteral("A1"), QStringLiteral("4.00"), QString::fromLatin1(qty)));
    q.changeCount = changeCount;
    return q;
}

struct ConflictCase {
    const char *name;
    bool invoiced;
    const char *qty;        ///< the quote's quantity; the stored line has 3
    qint64 storedCount;     ///< the quote was read at counter 4
    QuoteStore::Conflict expected;
};

class ConflictWith : public ::testing::TestWithParam<ConflictCase> {};

// An invoiced quote whose lines differ is Invoiced, whatever the counters say. Otherwise a stored
// counter other than the one read gives Changed, and equal counters give None.
TEST_P(ConflictWith, DecidesFromTheStoredState)
{
    const ConflictCase &c = GetParam();
    QuoteStore::StoredState stored;
    stored.found = true;
    stored.invoiced = c.invoiced;
    stored.changeCount = c.storedCount;
    // The frozen line carries its cost, its price with margin and its amount: 4.00 plus 10 % is
    // 4.40, and 3 of them make 13.20.
    stored.lines.push_back({QStringLiteral("A1"), QStringLiteral("Hardware"), QStringLiteral("Item A1"),
                            Currency::parse(QStringLiteral("4.00")), Currency::parse(QStringLiteral("4.40")), 3,
                            Currency::parse(QStringLiteral("13.20"))});
    EXPECT_EQ(QuoteStore::conflictWith(stored, oneLine(c.qty, 4)), c.expected);
}

// Different lines alone are no conflict for a plain quote, since they are what the user edited. On
// an invoice the same difference is refused, and with quantity 5 and counter 5 against 4 Invoiced
// wins over Changed.
INSTANTIATE_TEST_SUITE_P(
    QuoteStoreSteps, ConflictWith,
    ::testing::Values(ConflictCase{"Unchanged", false, "3", 4, QuoteStore::Conflict::None},
                      ConflictCase{"ChangedElsewhere", false, "3", 5, QuoteStore::Conflict::Changed},
                      ConflictCase{"OtherLinesOfAQuote", false, "5", 4, QuoteStore::Conflict::None},
                      ConflictCase{"InvoiceWithTheSameLines", true, "3", 4, QuoteStore::Conflict::None},
                      ConflictCase{"InvoiceWithTheSameLinesChanged", true, "3", 5, QuoteStore::Conflict::Changed},
                      ConflictCase{"InvoiceWithOtherLines", true, "5", 4, QuoteStore::Conflict::Invoiced},
                      ConflictCase{"InvoiceWithOtherLinesChanged", true, "5", 5, QuoteStore::Conflict::Invoiced}),
    [](const auto &info) { return std::string(info.param.name); });

struct LoadedLine {
    const char *item;
    bool found;
    const char *costNow;  ///< the item's cost now; frozen at 8.00 each, priced 8.80
};

struct LoadCase {
    const char *name;
    bool copy;
    std::vector<LoadedLine> lines;
    QStringList items;   ///< the item numbers loaded, in order
    QStringList each;    ///< their Each cells
    QStringList adj;     ///< their Adj. cells
    const char *missing;
};

class LinesAsLoaded : public ::testing::TestWithParam<LoadCase> {};

// frozen and now run in parallel: entry k of both describes the same line. An item no longer found
// is left out of the quote's lines and named in missingList, so the loaded lines can be fewer than
// the frozen ones.
TEST_P(LinesAsLoaded, KeepWhatWasSavedAndListWhatLeftTheCatalogue)
{
    const LoadCase &c = GetParam();
    std::vector<FrozenLine> frozen;
    std::vector<ItemNow> now;
    for (const LoadedLine &l : c.lines) {
        const QString item = QString::fromLatin1(l.item);
        frozen.push_back({item, QStringLiteral("Cables"), QStringLiteral("Saved ") + item,
                          Currency::parse(QStringLiteral("8.00")), Currency::parse(QStringLiteral("8.80")), 2,
                          Currency::parse(QStringLiteral("17.60"))});
        now.push_back({l.found, QStringLiteral("Hardware"), QStringLiteral("Now ") + item,
                       Currency::parse(QString::fromLatin1(l.costNow))});
    }
    QuoteRec q;
    // isNew marks a copy. A copy takes category, cost and description source from the catalogue as
    // it is now, while a saved quote keeps its frozen values.
    q.isNew = c.copy;
    // The list's order gives the positions checked below: Hardware is 0 and Cables is 1. A
    // returned value would be an error.
    ASSERT_FALSE(QuoteStore::linesAsLoaded(frozen, now, {"Hardware", "Cables", "Service"}, q));
    // Stops the test on a wrong count, because the loop indexes the expected lists by the same k.
    ASSERT_EQ(q.lineCount(), c.items.size());
    for (int k = 0; k < q.lineCount(); ++k) {
        const QuoteLine &line = q.lines[size_t(k)];
        EXPECT_EQ(line.itemNum, c.items[k]);
        EXPECT_EQ(line.eachText, c.each[k]);
        EXPECT_EQ(line.adjustment ? line.adjustment->format() : QString(), c.adj[k]);
        EXPECT_EQ(line.quantity, 2);
        EXPECT_EQ(line.category, c.copy ? QStringLiteral("Hardware") : QStringLiteral("Cables"));
        EXPECT_EQ(line.categoryPosition, c.copy ? 0 : 1);
        // A saved quote brings back its frozen amount, 2 at 8.80 = 17.60. A copy starts at zero,
        // not yet priced.
        EXPECT_EQ(q.prices[size_t(k)].amount, c.copy ? Currency() : Currency::parse(QStringLiteral("17.60")));
    }
    EXPECT_EQ(q.missingList, QString::fromLatin1(c.missing));
    EXPECT_EQ(q.itemsMissing, !q.missingList.isEmpty());
}

// Adj. is the cost now less the frozen cost: 9.25 - 8.00 = 1.25 and 7.50 - 8.00 = -0.50, and it
// stays empty when they are equal. A copy takes the new cost as its own, so it has no adjustment.
// Later missing items go in front, so C is listed before A.
INSTANTIATE_TEST_SUITE_P(
    QuoteStoreSteps, LinesAsLoaded,
    ::testing::Values(
        LoadCase{"AsSaved", false, {{"A", true, "8.00"}}, {"A"}, {"8.00"}, {""}, ""},
        LoadCase{"CostMovedShowsInAdj", false, {{"A", true, "9.25"}, {"B", true, "7.5"}}, {"A", "B"},
                 {"8.00", "8.00"}, {"1.25", "-0.50"}, ""},
        LoadCase{"MissingNewestFirst", false, {{"A", false, "0"}, {"B", true, "8.00"}, {"C", false, "0"}}, {"B"},
                 {"8.00"}, {""}, "Item missing:C\nItem missing:A\n"},
        LoadCase{"CopyTakesTheItemsAsTheyAreNow", true, {{"A", true, "9.1234"}, {"B", false, "0"}}, {"A"},
                 {"9.1234"}, {""}, "Item missing:B\n"},
        LoadCase{"NoLines", false, {}, {}, {}, {}, ""}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
