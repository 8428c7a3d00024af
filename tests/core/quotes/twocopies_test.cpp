// Two copies of the program on one file: another real process invoices, pays or
// adds records while this one works on the same quote.
#include "core/quotes/invoicing.h"
#include "core/quotes/pricing.h"
#include "core/quotes/quotesavesequence.h"
#include "quotefixture.h"
#include "support/datatoolrun.h"

#include <QSet>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Checks that work based on an outdated row never moves stock twice or overwrites an invoice. The
// fixture saves one quote for one item; the tests load it, let the data tool change the same file
// in another process, and then act on the row loaded earlier. Refusals are checked three ways: the
// error or message shown, the caller's row, and the stored columns. The editor tests run the whole
// save sequence with a prepared answer, and the last test drops the fixture and lets eight
// processes fill one file.
class TwoCopies : public ::testing::Test, public QuoteFixture {
protected:
    // The item starts with 92 sold and 500 on hand and the quote asks for 22, so one invoice gives
    // 114 and 478. Invoicing twice would show as 136 and 456.
    void SetUp() override
    {
        state.adminInfo.invTracking = true;
        addItem(QStringLiteral("A"), QStringLiteral("Hardware"), QStringLiteral("4.00"), 92, 500);
        m_number = saveNew({{QStringLiteral("A"), QStringLiteral("4.00"), QStringLiteral("22")}});
    }
    QString num() const { return QString::number(m_number); }
    // Reads the file and not a loaded record, so it sees what other processes wrote. It needs no
    // WHERE because the fixture adds a single item.
    int sold() const { return value(QStringLiteral("SELECT NumSold FROM items")).toInt(); }
    int onHand() const { return value(QStringLiteral("SELECT NumOnHand FROM items")).toInt(); }
    // Runs the data tool to its end, so its change is in the file before the next line of the
    // test. ASSERT_EQ leaves only this helper: a failed run is reported, but the calling test goes
    // on.
    void other(const QStringList &args)
    {
        QString err;
        ASSERT_EQ(DataToolRun::run(args, nullptr, &err), 0) << err.toStdString();
    }

    qint64 m_number = -1;
    // The initializer may use state because it comes from a base class, and bases are built before
    // members.
    Invoicing m_invoicing{state};
};

TEST_F(TwoCopies, TwoProcessesInvoicingTheSameQuoteAtOnceMoveTheStockOnce)
{
    DataToolRun first({QStringLiteral("invoice"), file.path(), num()});
    // Both runs are created before either is finished, so that they can overlap.
    DataToolRun second({QStringLiteral("invoice"), file.path(), num()});
    const int a = first.finish();
    const int b = second.finish();
    // Which process wins is not fixed, so the test counts results: exactly one 0 and, below,
    // exactly one 1.
    EXPECT_EQ((a == 0) + (b == 0), 1) << first.err().toStdString() << second.err().toStdString();
    EXPECT_EQ((a == 1) + (b == 1), 1);
    // The two error texts are joined because the loser may be either run.
    EXPECT_TRUE((first.err() + second.err()).contains(QStringLiteral("Quote %1 was already invoiced by another user.").arg(m_number)))
        << (first.err() + second.err()).toStdString();
    EXPECT_EQ(sold(), 114);
    EXPECT_EQ(onHand(), 478);
}

TEST_F(TwoCopies, InvoicingWhatAnotherCopyInvoicedMeanwhileChangesNothingAndSaysWhy)
{
    QuoteRec q = load(m_number);  // the row this copy shows: not invoiced
    other({QStringLiteral("invoice"), file.path(), num()});
    const Invoicing::Outcome again = m_invoicing.applyInvoice(q, false);
    // isChanged sets a conflict with another user apart from an ordinary database error.
    EXPECT_TRUE(again.error.isChanged());
    EXPECT_EQ(again.error.description, QStringLiteral("Quote %1 was already invoiced by another user.").arg(m_number));
    EXPECT_TRUE(q.invoiced);  // the caller's row now shows the stored state
    EXPECT_EQ(sold(), 114);
    EXPECT_EQ(onHand(), 478);

    // Taken back elsewhere, then taken back here: once.
    other({QStringLiteral("invoice"), file.path(), num(), QStringLiteral("--undo")});
    // The refused call above set q.invoiced to true, so q now shows an invoice that the other copy
    // has since taken back. That makes the same record outdated a second time, in the other
    // direction.
    const Invoicing::Outcome back = m_invoicing.applyInvoice(q, true);
    EXPECT_TRUE(back.error.isChanged());
    EXPECT_EQ(back.error.description, QStringLiteral("Invoice %1 was already taken back by another user.").arg(m_number));
    EXPECT_FALSE(q.invoiced);
    EXPECT_EQ(sold(), 92);
    EXPECT_EQ(onHand(), 500);
}

TEST_F(TwoCopies, AnInvoicePaidMeanwhileIsNotTakenBackAndNotPaidTwice)
{
    // The record behind the pointer lives until the end of this statement, long enough for the
    // call. It is then dropped, and q is loaded fresh as an invoiced, unpaid quote.
    ASSERT_TRUE(m_invoicing.applyInvoice(*std::make_unique<QuoteRec>(load(m_number)), false).ok());
    QuoteRec q = load(m_number);
    other({QStringLiteral("paid"), file.path(), num()});
    const Invoicing::Outcome back = m_invoicing.applyInvoice(q, true);
    EXPECT_TRUE(back.error.isChanged());
    EXPECT_EQ(back.error.description,
              QStringLiteral("Invoice %1 was marked paid by another user; set it as not paid first.").arg(m_number));
    EXPECT_TRUE(q.paid);
    // The refusal must come before any change: the quote is still invoiced and its 22 pieces still
    // count as sold.
    EXPECT_EQ(value(QStringLiteral("SELECT Invoiced FROM quotes")).toInt(), 1);
    EXPECT_EQ(sold(), 114);

    q.paid = false;  // the stale row offers "Set as paid"
    // The stored mark decides, not the q.paid that the caller passes in; the refusal also puts
    // q.paid right.
    const DbError e = m_invoicing.setPaid(q, true);
    EXPECT_TRUE(e.isChanged());
    EXPECT_EQ(e.description, QStringLiteral("Invoice %1 was already marked paid by another user.").arg(m_number));
    EXPECT_TRUE(q.paid);
}

// One editor save and what it must lead to. A question can still end in a save, depending on the
// answer; a refusal cannot.
struct StaleSave {
    const char *name;
    bool otherInvoices;   ///< the other copy invoices the quote while it is open here
    bool changeLines;     ///< this copy changes a quantity
    MsgAnswer answer;     ///< to "changed by another user"
    bool expectQuestion;
    bool expectRefusal;
    bool expectSaved;
};

// Takes the parameter through WithParamInterface because TwoCopies already derives from
// ::testing::Test; TestWithParam would bring in a second copy of that base.
class StaleEditorSave : public TwoCopies, public ::testing::WithParamInterface<StaleSave> {};

TEST_P(StaleEditorSave, AsksBeforeOverwritingAndNeverTouchesTheInvoiceMarks)
{
    const StaleSave &c = GetParam();
    // Must come before the other copy's invoice, so that the editor holds the row as it was before
    // that change.
    state.currentQuote = load(m_number);  // the editor opens the quote
    QuoteEditorValues v;
    const QuoteRec &q = state.currentQuote;
    v.lines = QuoteLines::fromQuote(q);
    // The flag sits in the loop condition, so no line is touched when it is off. Otherwise each
    // quantity goes from 22 to 5.
    for (int k = 0; c.changeLines && k < v.lines.count(); ++k) {
        QuoteLine line = v.lines.at(k);
        line.quantity = 5;
        v.lines.change(k, line);
    }
    v.margin = q.margin;
    v.comments = QStringLiteral("Deliver Friday");
    if (c.otherInvoices)
        other({QStringLiteral("invoice"), file.path(), num()});
    // Taken after the other copy's invoice, so the later comparison measures only what this save
    // does to the stock.
    const int soldBefore = sold();

    messenger.clear();
    // The answer is set before the sequence runs, because the question is asked inside run().
    messenger.answer(c.answer);
    QuoteSaveSequence sequence(state, store, words);
    const QuoteSaveSequence::Outcome outcome = sequence.run(v);
    const QString question = QStringLiteral("This quote was changed by another user since you opened it. "
                                            "Save your version anyway?");
    const QString refusal = QuoteMessages::conflictMessage(QuoteStore::Conflict::Invoiced);
    EXPECT_EQ(messenger.texts().contains(question), c.expectQuestion) << messenger.texts().join(u'/').toStdString();
    EXPECT_EQ(messenger.texts().contains(refusal), c.expectRefusal);
    // Hide goes with a finished save; Stay covers both a refusal and the answer No.
    EXPECT_EQ(outcome, c.expectSaved ? QuoteSaveSequence::Outcome::Hide : QuoteSaveSequence::Outcome::Stay);
    // The new comment shows whether the save reached the file: the quote was stored without one,
    // so an unsaved edit leaves an empty text.
    EXPECT_EQ(value(QStringLiteral("SELECT Comments FROM quotes")).toString(),
              c.expectSaved ? QStringLiteral("Deliver Friday") : QString());
    // The marks and the stock stay exactly as the other copy left them.
    EXPECT_EQ(value(QStringLiteral("SELECT Invoiced FROM quotes")).toInt(), c.otherInvoices ? 1 : 0);
    EXPECT_EQ(sold(), soldBefore);
    if (!c.expectSaved) {
        // The line text is item, price and quantity, so 22 proves that the 5 was not written.
        EXPECT_EQ(storedRow(m_number).first(), QStringLiteral("A|4.00|22"));
    }
}

// With the same lines, an invoice made meanwhile leads to the question, and the answer decides.
// With changed lines the save is refused without asking, although Yes is prepared: the stock has
// already moved by the stored lines.
INSTANTIATE_TEST_SUITE_P(
    Saves, StaleEditorSave,
    ::testing::Values(StaleSave{"NobodyElseNoQuestion", false, true, MsgAnswer::Yes, false, false, true},
                      StaleSave{"InvoicedMeanwhileSameLinesSavedOnYes", true, false, MsgAnswer::Yes, true, false, true},
                      StaleSave{"InvoicedMeanwhileSameLinesKeptOnNo", true, false, MsgAnswer::No, true, false, false},
                      StaleSave{"InvoicedMeanwhileChangedLinesRefused", true, true, MsgAnswer::Yes, false, true, false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(TwoCopies, SaveAnywayOverAnInvoiceAnotherCopyChangedNeverWritesItsOldLinesBack)
{
    // A file that checks clean: the quote's customer on file, no sales counted yet.
    file.exec(QStringLiteral("INSERT INTO customers (CustomerID, Last_Name, AcctName) VALUES (7, 'Lee', 'GENERAL')"));
    // This is the next number to give out, one past customer 7.
    file.exec(QStringLiteral("UPDATE Admin SET CustomerNumber = 8"));
    file.exec(QStringLiteral("UPDATE items SET NumSold = 0"));
    // A line changed as the editor changes it: the figures priced again with it.
    const auto setQuantity = [&](QuoteRec &q, qint64 qty) {
        // The totals are stored beside the lines, so a new quantity alone would leave them wrong.
        // With 4 pieces at 4.00 the Sub Total is 16.00, with 5 it is 20.00.
        q.lines.at(0).quantity = qty;
        const Totals t = Pricing::calcTotals(q, state.adminInfo.taxRate);
        q.subTotal = *t.subTotal;
        q.profit = *t.profit;
        q.tax = *t.tax;
        q.total = *t.total;
    };
    // The quote is invoiced with 4, and this copy opens the invoice in the editor.
    QuoteRec four = load(m_number);
    setQuantity(four, 4);
    ASSERT_TRUE(store.saveQuote(four));
    other({QStringLiteral("invoice"), file.path(), num()});
    const int soldBefore = sold();
    EXPECT_EQ(soldBefore, 4);
    // From here on the editor's record is an invoice for 4 pieces, and it is not loaded again.
    state.currentQuote = load(m_number);
    ASSERT_TRUE(state.currentQuote.invoiced);

    // Another copy takes the invoice back, makes it 5 and invoices it again.
    other({QStringLiteral("invoice"), file.path(), num(), QStringLiteral("--undo")});
    {
        // A second state with its own connection plays the other user inside this process. The
        // block ends its life before the data tool invoices the quote again.
        AppState second;
        RecordingMessenger quiet;
        second.mainDb = file.open();
        QuoteStore theirs(second);
        QuoteRec five;
        five.quoteNum = num();
        ASSERT_TRUE(theirs.loadQuote(five));
        setQuantity(five, 5);
        ASSERT_TRUE(theirs.saveQuote(five));
    }
    other({QStringLiteral("invoice"), file.path(), num()});
    // The undo takes 4 off and the new invoice adds 5: 4 - 4 + 5 = 5.
    EXPECT_EQ(sold(), soldBefore + 1);

    // Here: a new note, Save, and "Save anyway" to every question.
    QuoteEditorValues v;
    const QuoteRec &q = state.currentQuote;
    // These lines still say 4. The user changed none of them, but they differ from the stored 5,
    // so writing them would part the invoice from the stock.
    v.lines = QuoteLines::fromQuote(q);
    v.margin = q.margin;
    v.comments = QStringLiteral("Deliver Friday");
    messenger.clear();
    messenger.answer(MsgAnswer::Yes);
    // Yes to every question is not enough here: the sequence must stay in the editor.
    EXPECT_EQ(QuoteSaveSequence(state, store, words).run(v), QuoteSaveSequence::Outcome::Stay);
    EXPECT_TRUE(messenger.texts().contains(QuoteMessages::conflictMessage(QuoteStore::Conflict::Invoiced)))
        << messenger.texts().join(u'/').toStdString();

    // The stored lines are the ones the stock moved by, and the file checks clean.
    EXPECT_EQ(storedRow(m_number).first(), QStringLiteral("A|4.00|5"));
    // The frozen copy of the line in QuoteLines must agree with the line text in quotes.
    EXPECT_EQ(value(QStringLiteral("SELECT Quantity FROM QuoteLines WHERE QuoteNum = ?"), {m_number}).toInt(), 5);
    EXPECT_EQ(value(QStringLiteral("SELECT Comments FROM quotes")).toString(), QString());
    EXPECT_EQ(sold(), soldBefore + 1);
    EXPECT_EQ(sold(), 5);
    // Closes this program's connection before another process checks the file.
    state.mainDb.reset();
    QString out, err;
    EXPECT_EQ(DataToolRun::run({QStringLiteral("check"), file.path()}, &out, &err), 0)
        << out.toStdString() << err.toStdString();
}

TEST_F(TwoCopies, ASaveAfterAnotherCopysSaveAsksAgainOnlyForANewerChange)
{
    QuoteRec mine = load(m_number);
    // Both records are loaded before either is saved, so they start with the same change count.
    QuoteRec theirs = load(m_number);
    theirs.comments = QStringLiteral("theirs");
    ASSERT_TRUE(store.saveQuote(theirs));
    mine.comments = QStringLiteral("mine");
    // The save of theirs moved the stored count, so mine no longer matches it and is refused,
    // leaving the file as it was.
    EXPECT_FALSE(store.saveQuote(mine));
    EXPECT_EQ(store.conflict(), QuoteStore::Conflict::Changed);
    EXPECT_EQ(value(QStringLiteral("SELECT Comments FROM quotes")).toString(), QStringLiteral("theirs"));
    // Taking over the stored count is how a caller says "save anyway": it accepts the changes up
    // to that count, and a later one would be refused again.
    mine.changeCount = store.storedChangeCount();
    ASSERT_TRUE(store.saveQuote(mine));
    EXPECT_EQ(value(QStringLiteral("SELECT Comments FROM quotes")).toString(), QStringLiteral("mine"));
    mine.comments = QStringLiteral("mine again");
    EXPECT_TRUE(store.saveQuote(mine));  // its own save moved the counter with it
}

TEST(EightCopies, AddingCustomersAndQuotesAtOnceAllSucceed)
{
    TestDataFile file;
    QString err;
    // The items are made first by a single run, so that the eight runs sell from the same 40
    // items.
    ASSERT_EQ(DataToolRun::run({QStringLiteral("demo"), file.path(), QStringLiteral("--items"), QStringLiteral("40")},
                               nullptr, &err),
              0)
        << err.toStdString();
    std::vector<std::unique_ptr<DataToolRun>> runs;
    // All eight are created before the first finish(), so that they compete for customer and quote
    // numbers.
    for (int i = 0; i < 8; ++i)
        runs.push_back(std::make_unique<DataToolRun>(
            QStringList{QStringLiteral("demo"), file.path(), QStringLiteral("--customers"), QStringLiteral("15"),
                        QStringLiteral("--quotes"), QStringLiteral("60"), QStringLiteral("--seed"), QString::number(i + 1)}));
    for (auto &r : runs)
        EXPECT_EQ(r->finish(), 0) << r->err().toStdString();

    std::unique_ptr<Database> db = file.open();
    const auto count = [&](const char *sql) {
        QVariant v;
        // scalar returns an error that tests true on failure. The expectation reports it, and the
        // count then comes back as 0 from the empty value.
        EXPECT_FALSE(db->scalar(QString::fromLatin1(sql), {}, &v));
        return v.toInt();
    };
    EXPECT_EQ(count("SELECT COUNT(*) FROM customers"), 120);
    // Equal total and distinct counts show that no number was given twice: 8 x 15 = 120 customers
    // and 8 x 60 = 480 quotes.
    EXPECT_EQ(count("SELECT COUNT(DISTINCT CustomerID) FROM customers"), 120);
    EXPECT_EQ(count("SELECT COUNT(*) FROM quotes"), 480);
    EXPECT_EQ(count("SELECT COUNT(DISTINCT QuoteNum) FROM quotes"), 480);
    // The next free number, one past the 120 given out; a lost update would leave it lower.
    EXPECT_EQ(count("SELECT CustomerNumber FROM Admin"), 121);

    // Every sale counted once: the items' sales equal the invoiced lines.
    qint64 invoicedQty = 0;
    SelectedRows q;
    // The inner lambda builds the column list Line0 to Line24, so column k of the result is line k
    // of the quote.
    ASSERT_FALSE(db->select(q, QStringLiteral("SELECT %1 FROM quotes WHERE Invoiced <> 0").arg([] {
        QStringList cols;
        for (int k = 0; k < 25; ++k)
            cols << QStringLiteral("Line%1").arg(k);
        return cols.join(u',');
    }())));
    while (q.next()) {
        for (int k = 0; k < 25; ++k) {
            const QStringList parts = q.value(k).toString().split(u'|');
            // A filled line such as "A|4.00|22" splits into three parts and adds 22; an empty slot
            // gives a single part and is passed over.
            if (parts.size() == 3)
                invoicedQty += parts[2].toLongLong();
        }
    }
    q.finish();
    // Without this the comparison below could pass as 0 = 0, with nothing invoiced at all.
    EXPECT_GT(invoicedQty, 0);
    EXPECT_EQ(count("SELECT SUM(NumSold) FROM items"), invoicedQty);
}

} // namespace
