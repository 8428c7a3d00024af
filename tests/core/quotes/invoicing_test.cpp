/*
 * Tests how invoicing a quote, and taking the invoice back, moves the sold and on-hand counters of
 * its items. The first two groups save a quote to a data file, load it, pass it to applyInvoice
 * and read the counters back by SQL; the last calls moveCounts on counters in memory, with no
 * file. The file tests share the fixture's state, whose tracking switch, clock and reset date
 * steer the result. Invoicing hands warnings and errors back to its caller and shows no message
 * itself.
 */
#include "core/quotes/invoicing.h"
#include "quotefixture.h"
#include "support/datatoolrun.h"

#include <gtest/gtest.h>

namespace {

// One row of the table below, filled by position, so a new field has to be added to every row or
// at the end. The quantity is 3 in each case, set in the test body.
struct InvoiceCase {
    const char *name;
    bool tracking;
    const char *category;
    int sold, onHand;
    bool takeBack;        ///< invoice, then take it back
    bool resetBetween;    ///< the sales counts were reset after the invoice
    // The counters after the last step, which is the take-back if there is one.
    int expectSold, expectOnHand;
    // Summed over the invoice and the take-back, each of which adds at most one.
    int expectWarnings;
};

class InvoicingEffect : public ::testing::TestWithParam<InvoiceCase>, public QuoteFixture {};

TEST_P(InvoicingEffect, MovesTheCountersInOneTransaction)
{
    const InvoiceCase &c = GetParam();
    state.adminInfo.invTracking = c.tracking;
    addItem(QStringLiteral("A"), QString::fromLatin1(c.category), QStringLiteral("4.00"), c.sold, c.onHand);
    const qint64 n = saveNew({{QStringLiteral("A"), QStringLiteral("4.00"), QStringLiteral("3")}});
    Invoicing invoicing(state);
    QuoteRec q = load(n);
    // Fixed only after the quote is saved and loaded, so the date tested below is that of the
    // invoicing and not of the save.
    state.clock.setFixed(QDateTime(QDate(2024, 5, 1), QTime(14, 0)));
    const Invoicing::Outcome invoiced = invoicing.applyInvoice(q, false);
    ASSERT_TRUE(invoiced.ok()) << invoiced.error.description.toStdString();
    int warnings = invoiced.stockWarning;
    // applyInvoice updates the caller's record as well as the file: the flag, and the date in its
    // display form.
    EXPECT_TRUE(q.invoiced);
    EXPECT_EQ(q.date, QStringLiteral("5/1/2024"));
    if (c.takeBack) {
        // The reset on 1 June falls between the invoice of 1 May and the take-back of 1 July. The
        // three sold were wiped from the count by that reset, so taking them off again would count
        // them twice; the stock was not reset and still gets them back.
        if (c.resetBetween)
            state.adminInfo.itemsResetDate = QDateTime(QDate(2024, 6, 1), QTime(0, 0));
        state.clock.setFixed(QDateTime(QDate(2024, 7, 1), QTime(9, 0)));
        // Loaded again, so that the take-back starts from what invoicing stored.
        q = load(n);
        const Invoicing::Outcome back = invoicing.applyInvoice(q, true);
        ASSERT_TRUE(back.ok());
        warnings += back.stockWarning;
    }
    // The file has a single item and a single quote, so these queries need no WHERE.
    EXPECT_EQ(value(QStringLiteral("SELECT NumSold FROM items")).toInt(), c.expectSold);
    EXPECT_EQ(value(QStringLiteral("SELECT NumOnHand FROM items")).toInt(), c.expectOnHand);
    EXPECT_EQ(value(QStringLiteral("SELECT Invoiced FROM quotes")).toInt(), c.takeBack ? 0 : 1);
    // Taking back keeps the invoicing date.
    EXPECT_EQ(value(QStringLiteral("SELECT Date FROM quotes")).toString(), QStringLiteral("2024-05-01 14:00:00"));
    EXPECT_EQ(warnings, c.expectWarnings);
    EXPECT_TRUE(messenger.shown.isEmpty());
}

// Invoicing 3 turns 10 sold and 5 on hand into 13 and 2. The two bounds differ at the edge: stock
// of -100000 is still counted, to -100003, and only -100001 stays put with a warning, while sales
// already at 100000 are no longer counted. Taking back adds to stock even beyond the bound,
// -100001 to -99998, and the one warning in that row comes from the invoice.
const InvoiceCase invoiceCases[] = {
    {"TrackingOnInvoice", true, "Hardware", 10, 5, false, false, 13, 2, 0},
    {"TrackingOnTakeBackRestores", true, "Hardware", 10, 5, true, false, 10, 5, 0},
    {"TrackingOffMovesSalesOnly", false, "Hardware", 10, 5, false, false, 13, 5, 0},
    {"TrackingOffTakeBackBeforeResetMovesNothing", false, "Hardware", 10, 5, true, true, 13, 5, 0},
    {"TrackingOnTakeBackBeforeResetRestoresStockOnly", true, "Hardware", 10, 5, true, true, 13, 5, 0},
    {"ServiceNeverMovesStock", true, "Service", 10, 5, false, false, 13, 5, 0},
    {"StockBeyondBoundWarnsAndStays", true, "Hardware", 10, -100001, false, false, 13, -100001, 1},
    {"StockBeyondBoundTakeBackStillAdds", true, "Hardware", 10, -100001, true, false, 10, -99998, 1},
    {"StockAtBoundIsStillCounted", true, "Hardware", 10, -100000, false, false, 13, -100003, 0},
    {"SalesAtBoundNotMaintained", true, "Hardware", 100000, 5, false, false, 100000, 2, 0},
};

// The row's name becomes the test's name, so it must be unique and hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(Quotes, InvoicingEffect, ::testing::ValuesIn(invoiceCases),
                         [](const auto &info) { return std::string(info.param.name); });

// Three items around the stock bounds: A is below the lower one, B above the upper one, and C
// within both, so C is the one whose stock should move.
class InvoicingSeveralLines : public ::testing::Test, public QuoteFixture {
protected:
    void SetUp() override
    {
        state.adminInfo.invTracking = true;
        addItem(QStringLiteral("A"), QStringLiteral("Hardware"), QStringLiteral("1.00"), 0, -200000);
        addItem(QStringLiteral("B"), QStringLiteral("Hardware"), QStringLiteral("1.00"), 0, 150000);
        addItem(QStringLiteral("C"), QStringLiteral("Cables"), QStringLiteral("1.00"), 0, 10);
    }
    // Built before SetUp turns tracking on, but after the QuoteFixture base that provides state.
    Invoicing m_invoicing{state};
};

// A and B are both out of bounds, yet the outcome carries one flag for the whole quote. C going
// from 10 to 9 shows that a warning stops neither the other items nor the commit.
TEST_F(InvoicingSeveralLines, OneWarningAfterTheCommitForManyItems)
{
    const qint64 n = saveNew({{QStringLiteral("A"), QStringLiteral("1.00"), QStringLiteral("1")},
                              {QStringLiteral("B"), QStringLiteral("1.00"), QStringLiteral("1")},
                              {QStringLiteral("C"), QStringLiteral("1.00"), QStringLiteral("1")}});
    QuoteRec q = load(n);
    // Cleared here, so that only messages raised by applyInvoice itself could fail the test below.
    messenger.clear();
    const Invoicing::Outcome done = m_invoicing.applyInvoice(q, false);
    ASSERT_TRUE(done.ok());
    EXPECT_TRUE(done.stockWarning);
    EXPECT_TRUE(messenger.shown.isEmpty());
    EXPECT_EQ(value(QStringLiteral("SELECT Invoiced FROM quotes")).toInt(), 1);
    EXPECT_EQ(value(QStringLiteral("SELECT NumOnHand FROM items WHERE ItemNum = 'C'")).toInt(), 9);
}

TEST_F(InvoicingSeveralLines, TheDataToolTellsTheWarningAndAnyRefusalInTheWindowsWords)
{
    const qint64 n = saveNew({{QStringLiteral("A"), QStringLiteral("1.00"), QStringLiteral("1")}});
    const QStringList invoice{QStringLiteral("invoice"), file.path(), QString::number(n)};
    QString out, err;
    ASSERT_EQ(DataToolRun::run(invoice, &out, &err), 0) << err.toStdString();
    // Split into lines and compared whole, so the wording, the prefix and the line's own ending
    // are all fixed. A warning still leaves the exit code at 0.
    EXPECT_TRUE(err.split(u'\n').contains(QStringLiteral(
        "tallyman-data: WARNING: One or more items have -100000 On Hand. If your not doing inventory tracking, shut it "
        "off (Admin/System/Inventory).")))
        << err.toStdString();
    EXPECT_EQ(value(QStringLiteral("SELECT Invoiced FROM quotes")).toInt(), 1);

    // Emptied so that the second run is judged by its own output.
    err.clear();
    EXPECT_EQ(DataToolRun::run(invoice, &out, &err), 1);
    EXPECT_TRUE(err.split(u'\n').contains(
        QStringLiteral("tallyman-data: Quote %1 was already invoiced by another user.").arg(n)))
        << err.toStdString();
    // Still 1 and not 2: the refused second run moved no counter.
    EXPECT_EQ(value(QStringLiteral("SELECT NumSold FROM items WHERE ItemNum = 'A'")).toInt(), 1);
}

// The quote still names A after the item is gone. Its line is passed over without an error, and
// without a warning too, as A was the only item here beyond a bound; C is counted as usual.
TEST_F(InvoicingSeveralLines, ItemDeletedSinceTheLoadIsSkipped)
{
    const qint64 n = saveNew({{QStringLiteral("A"), QStringLiteral("1.00"), QStringLiteral("1")},
                              {QStringLiteral("C"), QStringLiteral("1.00"), QStringLiteral("2")}});
    QuoteRec q = load(n);
    file.exec(QStringLiteral("DELETE FROM items WHERE ItemNum = 'A'"));
    messenger.clear();
    const Invoicing::Outcome done = m_invoicing.applyInvoice(q, false);
    ASSERT_TRUE(done.ok());
    EXPECT_FALSE(done.stockWarning);
    EXPECT_EQ(value(QStringLiteral("SELECT NumSold FROM items WHERE ItemNum = 'C'")).toInt(), 2);
}

// C stands on the first and the third line with B between them, so its quantities must add up to 5
// though the lines are not neighbours. Taking back must undo both, to 0 sold and 10 on hand.
TEST_F(InvoicingSeveralLines, AnItemOnSeveralLinesMovesByEveryOneOfThem)
{
    const qint64 n = saveNew({{QStringLiteral("C"), QStringLiteral("1.00"), QStringLiteral("2")},
                              {QStringLiteral("B"), QStringLiteral("1.00"), QStringLiteral("1")},
                              {QStringLiteral("C"), QStringLiteral("1.00"), QStringLiteral("3")}});
    QuoteRec q = load(n);
    ASSERT_TRUE(m_invoicing.applyInvoice(q, false).ok());
    EXPECT_EQ(value(QStringLiteral("SELECT NumSold FROM items WHERE ItemNum = 'C'")).toInt(), 5);
    EXPECT_EQ(value(QStringLiteral("SELECT NumOnHand FROM items WHERE ItemNum = 'C'")).toInt(), 5);
    EXPECT_EQ(value(QStringLiteral("SELECT NumSold FROM items WHERE ItemNum = 'B'")).toInt(), 1);
    EXPECT_EQ(value(QStringLiteral("SELECT NumOnHand FROM items WHERE ItemNum = 'B'")).toInt(), 150000);  // not maintained
    q = load(n);
    ASSERT_TRUE(m_invoicing.applyInvoice(q, true).ok());
    EXPECT_EQ(value(QStringLiteral("SELECT NumSold FROM items WHERE ItemNum = 'C'")).toInt(), 0);
    EXPECT_EQ(value(QStringLiteral("SELECT NumOnHand FROM items WHERE ItemNum = 'C'")).toInt(), 10);
}

// The good line for C comes before the broken one, so the test shows that nothing of a quote is
// kept when a later line fails. The flag in the caller's record must stay false as well, or it
// would disagree with the file.
TEST_F(InvoicingSeveralLines, FailureRollsEverythingBackAndReturnsTheDescription)
{
    const qint64 n = saveNew({{QStringLiteral("C"), QStringLiteral("1.00"), QStringLiteral("2")},
                              {QStringLiteral("B"), QStringLiteral("1.00"), QStringLiteral("1")}});
    QuoteRec q = load(n);
    // The stored lines are what invoicing reads, whatever the caller holds.
    file.exec(QStringLiteral("UPDATE quotes SET Line1 = 'B|1.00|two'"));
    messenger.clear();
    const Invoicing::Outcome done = m_invoicing.applyInvoice(q, false);
    EXPECT_FALSE(done.ok());
    EXPECT_FALSE(done.error.isChanged());
    EXPECT_EQ(done.error.description,
              QStringLiteral("line 2: Quantity \"two\" of item B is not a whole number; edit the quote to correct it."));
    EXPECT_TRUE(messenger.shown.isEmpty());
    EXPECT_FALSE(q.invoiced);
    EXPECT_EQ(value(QStringLiteral("SELECT Invoiced FROM quotes")).toInt(), 0);
    EXPECT_EQ(value(QStringLiteral("SELECT NumSold FROM items WHERE ItemNum = 'C'")).toInt(), 0);
    EXPECT_EQ(value(QStringLiteral("SELECT NumOnHand FROM items WHERE ItemNum = 'C'")).toInt(), 10);
}

// setPaid returns an error that converts to false on success, and writes the flag to both q and
// the file. A number without a row must be reported as not found by setPaid and applyInvoice
// alike, not pass as an update of nothing.
TEST_F(InvoicingSeveralLines, PaidFlagIsStoredAndAVanishedQuoteReported)
{
    const qint64 n = saveNew({{QStringLiteral("C"), QStringLiteral("1.00"), QStringLiteral("2")}});
    QuoteRec q = load(n);
    ASSERT_TRUE(m_invoicing.applyInvoice(q, false).ok());
    EXPECT_FALSE(m_invoicing.setPaid(q, true));
    EXPECT_TRUE(q.paid);
    EXPECT_EQ(value(QStringLiteral("SELECT Paid FROM quotes")).toInt(), 1);
    EXPECT_FALSE(m_invoicing.setPaid(q, false));
    EXPECT_EQ(value(QStringLiteral("SELECT Paid FROM quotes")).toInt(), 0);
    q.quoteNum = QStringLiteral("999");
    const DbError gone = m_invoicing.setPaid(q, true);
    EXPECT_EQ(gone.description, QStringLiteral("No current record."));
    EXPECT_TRUE(gone.isNotFound());
    const Invoicing::Outcome invoicedGone = m_invoicing.applyInvoice(q, false);
    EXPECT_EQ(invoicedGone.error.description, QStringLiteral("No current record."));
    EXPECT_TRUE(invoicedGone.error.isNotFound());
}

// The counters' moves alone, without a file: a table of lines on stored counters.
struct Line {
    const char *item;
    qint64 quantity;
};
// Input and result of one moveCounts call. The stored counters stand for the catalogue, so a line
// may name an item that is not among them. An item's values are given as number, service flag,
// sold and on hand.
struct MoveCase {
    const char *name;
    // The switches of Invoicing::Move: undo takes back, while sales and tracking let the sold and
    // the on-hand count move at all.
    bool undo, sales, tracking;
    std::vector<Line> lines;
    std::vector<Invoicing::ItemCounts> stored;
    std::vector<Invoicing::ItemCounts> expected;  ///< in the order the lines first name them
    bool warning;
    int error;  ///< the failure's number, 0 for none
};

class CounterMoves : public ::testing::TestWithParam<MoveCase> {};

TEST_P(CounterMoves, MoveEachNamedItemOnceByAllItsLines)
{
    const MoveCase &c = GetParam();
    std::vector<FrozenLine> lines;
    for (const Line &l : c.lines) {
        FrozenLine line;
        line.itemNum = QString::fromLatin1(l.item);
        line.quantity = l.quantity;
        lines.push_back(line);
    }
    // Keyed by item number, which is how a line finds its counters.
    QHash<QString, Invoicing::ItemCounts> items;
    for (const Invoicing::ItemCounts &item : c.stored)
        items.insert(item.itemNum, item);
    Invoicing::Move move;
    move.undo = c.undo;
    move.sales = c.sales;
    move.tracking = c.tracking;

    const Invoicing::CountMoves moved = Invoicing::moveCounts(lines, items, move);
    EXPECT_EQ(moved.error.number, c.error);
    EXPECT_EQ(moved.stockWarning, c.warning);
    // After a failure only the error and the warning are tested; the items are not looked at.
    if (c.error)
        return;
    // The size is asserted first because the loop indexes both lists. It also shows that items no
    // line names are left out of the result.
    ASSERT_EQ(moved.items.size(), c.expected.size());
    for (size_t k = 0; k < c.expected.size(); ++k) {
        EXPECT_EQ(moved.items[k].itemNum, c.expected[k].itemNum) << k;
        EXPECT_EQ(moved.items[k].sold, c.expected[k].sold) << k;
        EXPECT_EQ(moved.items[k].onHand, c.expected[k].onHand) << k;
    }
}

// These must stay above moveCases, which copies them: globals in one file are initialized in the
// order they are written.
const Invoicing::ItemCounts itemA{QStringLiteral("A"), false, 10, 5};
const Invoicing::ItemCounts serviceS{QStringLiteral("S"), true, 10, 5};
const Invoicing::ItemCounts itemB{QStringLiteral("B"), false, 0, 150000};

// The bound is tested line by line on the running count: from -100000 the first piece still goes
// off, to -100001, and the second only warns, though both are sold. Taking back has no such bound,
// so 2147483647 + 1 ends in error 6. An invoice on the lowest 32-bit value is already past the
// bound, so nothing is subtracted and nothing overflows. That value is written as -2147483647 - 1
// to keep each literal within int.
const MoveCase moveCases[] = {
    {"InvoiceSellsAndTakesFromStock", false, true, true, {{"A", 3}}, {itemA}, {{QStringLiteral("A"), false, 13, 2}}, false, 0},
    {"TakeBackRestoresBoth", true, true, true, {{"A", 3}}, {itemA}, {{QStringLiteral("A"), false, 7, 8}}, false, 0},
    {"TrackingOffMovesSalesOnly", false, true, false, {{"A", 3}}, {itemA}, {{QStringLiteral("A"), false, 13, 5}}, false, 0},
    {"SalesOffMovesStockOnly", true, false, true, {{"A", 3}}, {itemA}, {{QStringLiteral("A"), false, 10, 8}}, false, 0},
    {"ServiceNeverMovesStock", false, true, true, {{"S", 3}}, {serviceS}, {{QStringLiteral("S"), true, 13, 5}}, false, 0},
    {"StockBeyondBoundWarnsAndStays", false, true, true, {{"A", 3}}, {{QStringLiteral("A"), false, 10, -100001}},
     {{QStringLiteral("A"), false, 13, -100001}}, true, 0},
    {"StockBeyondBoundTakeBackStillAdds", true, true, true, {{"A", 3}}, {{QStringLiteral("A"), false, 10, -100001}},
     {{QStringLiteral("A"), false, 7, -99998}}, false, 0},
    {"StockAtBoundIsCounted", false, true, true, {{"A", 3}}, {{QStringLiteral("A"), false, 10, -100000}},
     {{QStringLiteral("A"), false, 13, -100003}}, false, 0},
    {"SecondLineFindsStockPastTheBound", false, true, true, {{"A", 1}, {"A", 1}},
     {{QStringLiteral("A"), false, 0, -100000}}, {{QStringLiteral("A"), false, 2, -100001}}, true, 0},
    {"SalesAtEitherBoundNotMaintained", false, true, true, {{"A", 3}, {"B", 2}},
     {{QStringLiteral("A"), false, 100000, 5}, {QStringLiteral("B"), false, -100000, 5}},
     {{QStringLiteral("A"), false, 100000, 2}, {QStringLiteral("B"), false, -100000, 3}}, false, 0},
    {"SeveralLinesOfOneItemInFirstNamedOrder", false, true, true, {{"B", 1}, {"A", 2}, {"B", 3}}, {itemA, itemB},
     {{QStringLiteral("B"), false, 4, 150000}, {QStringLiteral("A"), false, 12, 3}}, true, 0},
    {"ItemGoneFromTheCatalogueIsSkipped", false, true, true, {{"X", 4}, {"A", 1}}, {itemA},
     {{QStringLiteral("A"), false, 11, 4}}, false, 0},
    {"NoLinesMoveNothing", false, true, true, {}, {itemA}, {}, false, 0},
    {"StockPastThirtyTwoBitsIsOverflow", true, true, true, {{"A", 1}},
     {{QStringLiteral("A"), false, 10, 2147483647}}, {}, false, 6},
    {"InvoiceOnStockAtTheThirtyTwoBitFloorOnlyWarns", false, false, true, {{"A", 1}},
     {{QStringLiteral("A"), false, 10, -2147483647 - 1}}, {{QStringLiteral("A"), false, 10, -2147483647 - 1}}, true, 0},
};

INSTANTIATE_TEST_SUITE_P(Quotes, CounterMoves, ::testing::ValuesIn(moveCases),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
