#include "core/quotes/invoicing.h"
#include "quotefixture.h"

#include <gtest/gtest.h>

namespace {

struct InvoiceCase {
    const char *name;
    bool tracking;
    const char *category;
    int sold, onHand;
    bool takeBack;        ///< invoice, then take it back
    bool resetBetween;    ///< the sales counts were reset after the invoice
    int expectSold, expectOnHand;
    int expectWarnings;
};

class InvoicingEffect : public ::testing::TestWithParam<InvoiceCase>, public QuoteFixture {};

TEST_P(InvoicingEffect, MovesTheCountersInOneTransaction)
{
    const InvoiceCase &c = GetParam();
    state.AdminInfo.InvTracking = c.tracking;
    addItem(QStringLiteral("A"), QString::fromLatin1(c.category), QStringLiteral("4.00"), c.sold, c.onHand);
    const qint64 n = saveNew({{QStringLiteral("A"), QStringLiteral("4.00"), QStringLiteral("3")}});
    Invoicing invoicing(state);
    QuoteRec q = load(n);
    state.clock.setFixed(QDateTime(QDate(2024, 5, 1), QTime(14, 0)));
    ASSERT_TRUE(invoicing.ApplyInvoice(q, false));
    EXPECT_TRUE(q.Invoiced);
    EXPECT_EQ(q.Date, QStringLiteral("5/1/2024"));
    if (c.takeBack) {
        if (c.resetBetween)
            state.AdminInfo.ItemsResetDate = QDateTime(QDate(2024, 6, 1), QTime(0, 0));
        state.clock.setFixed(QDateTime(QDate(2024, 7, 1), QTime(9, 0)));
        q = load(n);
        ASSERT_TRUE(invoicing.ApplyInvoice(q, true));
    }
    EXPECT_EQ(value(QStringLiteral("SELECT NumSold FROM items")).toInt(), c.expectSold);
    EXPECT_EQ(value(QStringLiteral("SELECT NumOnHand FROM items")).toInt(), c.expectOnHand);
    EXPECT_EQ(value(QStringLiteral("SELECT Invoiced FROM quotes")).toInt(), c.takeBack ? 0 : 1);
    // Taking back keeps the invoicing date.
    EXPECT_EQ(value(QStringLiteral("SELECT Date FROM quotes")).toString(), QStringLiteral("2024-05-01 14:00:00"));
    EXPECT_EQ(messenger.texts().count(Invoicing::warningText()), c.expectWarnings);
    EXPECT_FALSE(messenger.busy);
}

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

INSTANTIATE_TEST_SUITE_P(Quotes, InvoicingEffect, ::testing::ValuesIn(invoiceCases),
                         [](const auto &info) { return std::string(info.param.name); });

class InvoicingSeveralLines : public ::testing::Test, public QuoteFixture {
protected:
    void SetUp() override
    {
        state.AdminInfo.InvTracking = true;
        addItem(QStringLiteral("A"), QStringLiteral("Hardware"), QStringLiteral("1.00"), 0, -200000);
        addItem(QStringLiteral("B"), QStringLiteral("Hardware"), QStringLiteral("1.00"), 0, 150000);
        addItem(QStringLiteral("C"), QStringLiteral("Cables"), QStringLiteral("1.00"), 0, 10);
    }
    Invoicing invoicing{state};
};

TEST_F(InvoicingSeveralLines, WarningShownOnceAfterTheCommitForManyItems)
{
    const qint64 n = saveNew({{QStringLiteral("A"), QStringLiteral("1.00"), QStringLiteral("1")},
                              {QStringLiteral("B"), QStringLiteral("1.00"), QStringLiteral("1")},
                              {QStringLiteral("C"), QStringLiteral("1.00"), QStringLiteral("1")}});
    QuoteRec q = load(n);
    messenger.clear();
    ASSERT_TRUE(invoicing.ApplyInvoice(q, false));
    ASSERT_EQ(messenger.shown.size(), 1);
    EXPECT_EQ(messenger.shown[0].title, QStringLiteral("WARNING"));
    EXPECT_EQ(messenger.beeps, 1);
    EXPECT_EQ(value(QStringLiteral("SELECT NumOnHand FROM items WHERE ItemNum = 'C'")).toInt(), 9);
}

TEST_F(InvoicingSeveralLines, ItemDeletedSinceTheLoadIsSkipped)
{
    const qint64 n = saveNew({{QStringLiteral("A"), QStringLiteral("1.00"), QStringLiteral("1")},
                              {QStringLiteral("C"), QStringLiteral("1.00"), QStringLiteral("2")}});
    QuoteRec q = load(n);
    file.exec(QStringLiteral("DELETE FROM items WHERE ItemNum = 'A'"));
    messenger.clear();
    ASSERT_TRUE(invoicing.ApplyInvoice(q, false));
    EXPECT_TRUE(messenger.shown.isEmpty());
    EXPECT_EQ(value(QStringLiteral("SELECT NumSold FROM items WHERE ItemNum = 'C'")).toInt(), 2);
}

TEST_F(InvoicingSeveralLines, AnItemOnSeveralLinesMovesByEveryOneOfThem)
{
    const qint64 n = saveNew({{QStringLiteral("C"), QStringLiteral("1.00"), QStringLiteral("2")},
                              {QStringLiteral("B"), QStringLiteral("1.00"), QStringLiteral("1")},
                              {QStringLiteral("C"), QStringLiteral("1.00"), QStringLiteral("3")}});
    QuoteRec q = load(n);
    ASSERT_TRUE(invoicing.ApplyInvoice(q, false));
    EXPECT_EQ(value(QStringLiteral("SELECT NumSold FROM items WHERE ItemNum = 'C'")).toInt(), 5);
    EXPECT_EQ(value(QStringLiteral("SELECT NumOnHand FROM items WHERE ItemNum = 'C'")).toInt(), 5);
    EXPECT_EQ(value(QStringLiteral("SELECT NumSold FROM items WHERE ItemNum = 'B'")).toInt(), 1);
    EXPECT_EQ(value(QStringLiteral("SELECT NumOnHand FROM items WHERE ItemNum = 'B'")).toInt(), 150000);  // not maintained
    q = load(n);
    ASSERT_TRUE(invoicing.ApplyInvoice(q, true));
    EXPECT_EQ(value(QStringLiteral("SELECT NumSold FROM items WHERE ItemNum = 'C'")).toInt(), 0);
    EXPECT_EQ(value(QStringLiteral("SELECT NumOnHand FROM items WHERE ItemNum = 'C'")).toInt(), 10);
}

TEST_F(InvoicingSeveralLines, FailureRollsEverythingBackAndShowsTheDescription)
{
    const qint64 n = saveNew({{QStringLiteral("C"), QStringLiteral("1.00"), QStringLiteral("2")},
                              {QStringLiteral("B"), QStringLiteral("1.00"), QStringLiteral("1")}});
    QuoteRec q = load(n);
    // The stored lines are what invoicing reads, whatever the caller holds.
    file.exec(QStringLiteral("UPDATE quotes SET Line1 = 'B|1.00|two'"));
    messenger.clear();
    EXPECT_FALSE(invoicing.ApplyInvoice(q, false));
    ASSERT_EQ(messenger.shown.size(), 1);
    EXPECT_EQ(messenger.shown[0].text,
              QStringLiteral("line 2: Quantity \"two\" of item B is not a whole number; edit the quote to correct it."));
    EXPECT_EQ(messenger.shown[0].icon, MsgIcon::None);
    EXPECT_EQ(messenger.shown[0].title, QString());
    EXPECT_FALSE(messenger.busy);
    EXPECT_FALSE(q.Invoiced);
    EXPECT_EQ(value(QStringLiteral("SELECT Invoiced FROM quotes")).toInt(), 0);
    EXPECT_EQ(value(QStringLiteral("SELECT NumSold FROM items WHERE ItemNum = 'C'")).toInt(), 0);
    EXPECT_EQ(value(QStringLiteral("SELECT NumOnHand FROM items WHERE ItemNum = 'C'")).toInt(), 10);
}

TEST_F(InvoicingSeveralLines, PaidFlagIsStoredAndAVanishedQuoteReported)
{
    const qint64 n = saveNew({{QStringLiteral("C"), QStringLiteral("1.00"), QStringLiteral("2")}});
    QuoteRec q = load(n);
    ASSERT_TRUE(invoicing.ApplyInvoice(q, false));
    EXPECT_FALSE(invoicing.SetPaid(q, true));
    EXPECT_TRUE(q.Paid);
    EXPECT_EQ(value(QStringLiteral("SELECT Paid FROM quotes")).toInt(), 1);
    EXPECT_FALSE(invoicing.SetPaid(q, false));
    EXPECT_EQ(value(QStringLiteral("SELECT Paid FROM quotes")).toInt(), 0);
    q.QuoteNum = QStringLiteral("999");
    EXPECT_EQ(invoicing.SetPaid(q, true).description, QStringLiteral("No current record."));
}

} // namespace
