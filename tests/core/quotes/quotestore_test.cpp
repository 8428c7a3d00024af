/*
 * Saves quotes to a real data file, then reads the raw columns and the loaded quote to check that
 * both agree. Lines go out as item|each|quantity texts beside frozen copies, and a load compares
 * the two. Around that round trip the tests cover the number counter in Admin, a file held by
 * another connection, and dates the storage format or the local time zone makes awkward. Failed
 * saves are checked for what they leave behind as well as for their message.
 */
#include "core/data/transaction.h"
#include "support/quotelinetexts.h"
#include "quotefixture.h"

#include <gtest/gtest.h>

namespace {

using Line = QuoteFixture::Line;

class QuoteStorage : public ::testing::Test, public QuoteFixture {
protected:
    void SetUp() override
    {
        addItem(QStringLiteral("A1"), QStringLiteral("Hardware"), QStringLiteral("12.50"));
        addItem(QStringLiteral("B7"), QStringLiteral("Cables"), QStringLiteral("0.99"));
        addItem(QStringLiteral("S1"), QStringLiteral("Service"), QStringLiteral("40.00"));
    }
    const std::vector<Line> m_threeLines{{QStringLiteral("A1"), QStringLiteral("12.50"), QStringLiteral("2")},
                                       {QStringLiteral("B7"), QStringLiteral("0.99"), QStringLiteral("10")},
                                       {QStringLiteral("S1"), QStringLiteral("40.00"), QStringLiteral("1")}};

    // Overwrites one line column directly, bypassing the store, so the column no longer matches
    // the frozen line. k is zero-based and becomes part of the column name, which SQL cannot bind
    // as a parameter; the values themselves are bound. itemTop is the index of the last line, not
    // a count.
    void setLine(qint64 number, int k, const QString &text, int itemTop)
    {
        file.exec(QStringLiteral("UPDATE quotes SET Line%1 = ?, ItemTop = ? WHERE QuoteNum = ?").arg(k),
                  {text, itemTop, number});
    }
};

TEST_F(QuoteStorage, ThreeLinesAreStoredAsItemPriceQuantityAndReadBackWithTheCatalogue)
{
    const qint64 n = saveNew(m_threeLines);
    ASSERT_EQ(n, 1);
    const QStringList row = storedRow(n);
    // The row is 25 line columns followed by ItemTop at index 25. Three lines fill indexes 0 to 2,
    // so ItemTop is 2 and the columns from 3 on are empty.
    ASSERT_EQ(row.size(), 26);
    EXPECT_EQ(row.mid(0, 3), (QStringList{"A1|12.50|2", "B7|0.99|10", "S1|40.00|1"}));
    for (int k = 3; k < 25; ++k)
        EXPECT_EQ(row[k], QString()) << k;
    EXPECT_EQ(row[25], QStringLiteral("2"));
    // The counter holds the next number to give: the quote took 1, which leaves 2.
    EXPECT_EQ(value(QStringLiteral("SELECT QuoteNumber FROM Admin")).toInt(), 2);
    EXPECT_EQ(value(QStringLiteral("SELECT Date FROM quotes")).toString(), QStringLiteral("2024-03-15 10:30:00"));

    const QuoteRec q = load(n);
    ASSERT_EQ(q.lineCount(), 3);
    EXPECT_TRUE(q.loaded);
    EXPECT_FALSE(q.itemsMissing);
    EXPECT_EQ(q.date, QStringLiteral("3/15/2024"));
    EXPECT_EQ(q.terms, QStringLiteral("Net 30"));
    EXPECT_EQ(q.customerId, QStringLiteral("7"));
    const QStringList first{"Hardware", "Item A1", "A1", "12.50", "2", "", "0"};
    const QStringList third{"Service", "Item S1", "S1", "40.00", "1", "", "2"};
    EXPECT_EQ(QuoteLineTexts::texts(q.lines[0]), first);
    EXPECT_EQ(QuoteLineTexts::texts(q.lines[2]), third);
}

struct RoundTrip {
    const char *name;
    int lines;
};

class QuoteLineCounts : public QuoteStorage, public ::testing::WithParamInterface<RoundTrip> {};

TEST_P(QuoteLineCounts, SurviveSaveAndLoad)
{
    std::vector<Line> lines;
    for (int k = 0; k < GetParam().lines; ++k)
        lines.push_back({k % 2 ? QStringLiteral("B7") : QStringLiteral("A1"), QStringLiteral("1.%1").arg(k, 2, 10, QChar(u'0')),
                         QString::number(k + 1)});
    const qint64 n = saveNew(lines);
    ASSERT_GE(n, 0);
    const QStringList row = storedRow(n);
    // ItemTop is one less than the number of lines, so a quote without lines stores -1.
    EXPECT_EQ(row[25].toInt(), GetParam().lines - 1);
    EXPECT_EQ(row.mid(0, 25).count(QString()), 25 - GetParam().lines);
    const QuoteRec q = load(n);
    ASSERT_EQ(q.lineCount(), GetParam().lines);
    for (int k = 0; k < GetParam().lines; ++k) {
        EXPECT_EQ(q.lines[size_t(k)].itemNum, lines[k].item);
        EXPECT_EQ(q.lines[size_t(k)].eachText, lines[k].each);
        EXPECT_EQ(QString::number(q.lines[size_t(k)].quantity), lines[k].qty);
    }
}

INSTANTIATE_TEST_SUITE_P(Quotes, QuoteLineCounts,
                         ::testing::Values(RoundTrip{"NoLines", 0}, RoundTrip{"ThreeLines", 3},
                                           RoundTrip{"TwentyFiveLines", 25}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(QuoteStorage, ALineColumnTheProgramNeverWritesIsTheLoadsError)
{
    // The frozen lines and the line columns are written together; a column changed
    // behind the program's back is reported, never read as some other line.
    addItem(QStringLiteral("X9"), QStringLiteral("Hardware"), QStringLiteral("5.00"));
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("A1"), QStringLiteral("Error filling quote:line 1 \"A1\" is not item|each|quantity")},
        {QStringLiteral("X9|5"), QStringLiteral("Error filling quote:line 1 \"X9|5\" is not item|each|quantity")},
        {QStringLiteral("X9|5.00|1"), QStringLiteral("Error filling quote:line 1 is not the line its line column holds")},
    };
    for (const auto &[line, message] : cases) {
        // A fresh quote for each case keeps the previous case's damage out of this one.
        const qint64 n = saveNew(m_threeLines);
        setLine(n, 0, line, 0);
        QuoteRec q;
        q.quoteNum = QString::number(n);
        messenger.clear();
        EXPECT_FALSE(loadTelling(q)) << line.toStdString();
        EXPECT_EQ(messenger.lastText(), message);
    }
}

// One state of the counter and the numbers in use before a save, with the number given and the
// counter left afterwards.
struct Numbering {
    const char *name;
    int counter;
    std::vector<int> stored;  ///< numbers already taken
    int expectedNumber;
    int expectedCounter;
};

class QuoteNumbering : public QuoteStorage, public ::testing::WithParamInterface<Numbering> {};

TEST_P(QuoteNumbering, GivesTheNextFreeNumberAndAdvancesTheCounter)
{
    // The comment marks these rows, so the count at the end shows that the new quote neither
    // replaced nor removed one of them.
    for (int taken : GetParam().stored)
        file.exec(QStringLiteral("INSERT INTO quotes (QuoteNum, customerID, Comments) VALUES (?, 1, 'kept')"), {taken});
    file.exec(QStringLiteral("UPDATE Admin SET QuoteNumber = ?"), {GetParam().counter});
    EXPECT_EQ(saveNew(m_threeLines), GetParam().expectedNumber) << messenger.lastText().toStdString();
    EXPECT_EQ(value(QStringLiteral("SELECT QuoteNumber FROM Admin")).toInt(), GetParam().expectedCounter);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM quotes WHERE Comments = 'kept'")).toInt(),
              int(GetParam().stored.size()));
}

// Numbers run from 1 to 99999. With counter 5 and 5, 6 and 8 taken, the quote gets 7 and the
// counter becomes 8, although 8 is taken; the search for a free number happens at the save. From
// 99998 with the top two taken it wraps to 1, finds that taken too and gives 2. After 99999 the
// counter rests at 100000, which the next save reads as 1.
INSTANTIATE_TEST_SUITE_P(
    Quotes, QuoteNumbering,
    ::testing::Values(Numbering{"Plain", 41, {}, 41, 42}, Numbering{"AfterTheLastNumberStartsAtOne", 100000, {}, 1, 2},
                      Numbering{"ACounterAtZeroGivesOne", 0, {}, 1, 2},
                      Numbering{"Highest", 99999, {}, 99999, 100000},
                      Numbering{"TakenNumberPassedOver", 5, {5, 6, 8}, 7, 8},
                      Numbering{"TakenUpToTheTopWrapsToTheFirstFree", 99998, {99998, 99999, 0, 1}, 2, 3}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(QuoteStorage, SaveWhileAnotherCopyHoldsTheFileChangesNothing)
{
    // A transaction begun holds the whole file for its writes; a server locks rows.
    TALLYMAN_FILE_ONLY();
    std::unique_ptr<Database> other = file.open();
    // begin returns an error, so false means the other connection now has its transaction open.
    ASSERT_FALSE(other->begin());
    QuoteRec q = newQuote(m_threeLines);
    EXPECT_FALSE(saveTelling(q));
    EXPECT_TRUE(messenger.lastText().startsWith(QStringLiteral("Information may be busy :: ")))
        << messenger.lastText().toStdString();
    EXPECT_TRUE(store.lastError().isBusy());
    // The refused quote has no number, so it is still an unsaved quote in memory as well as in the
    // file.
    EXPECT_TRUE(q.quoteNum.isEmpty());
    // The other transaction is ended first, so the counts below are read from a file no longer
    // held.
    EXPECT_FALSE(other->rollback());
    EXPECT_EQ(value(QStringLiteral("SELECT QuoteNumber FROM Admin")).toInt(), 1);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM quotes")).toInt(), 0);
}

TEST_F(QuoteStorage, CategoryIndexIsThePositionOrZero)
{
    EXPECT_EQ(store.categoryIndex(QStringLiteral("Cables")), QStringLiteral("1"));
    // An unknown category gives the same "0" as the first one in the list, so callers cannot tell
    // the two apart from this result.
    EXPECT_EQ(store.categoryIndex(QStringLiteral("Nowhere")), QStringLiteral("0"));
    state.categoryList = QStringList{QStringLiteral("Service")};
    EXPECT_EQ(store.categoryIndex(QStringLiteral("Service")), QStringLiteral("0"));
}

} // namespace

namespace {

// Runs the test body in a zone where clocks go forward at midnight: in
// Santiago, 6 September 2026 has no 00:00.
class ClocksForwardAtMidnight : public QuoteStorage {
protected:
    // The zone is set before the base set-up, so everything done there already runs in it. tzset
    // makes the C library take up the changed variable.
    void SetUp() override
    {
        m_oldZone = qgetenv("TZ");
        qputenv("TZ", "America/Santiago");
        tzset();
        QuoteStorage::SetUp();
    }
    // The variable belongs to the whole process, so it is put back for the tests that follow. An
    // empty saved value stands for a variable that was not set.
    void TearDown() override
    {
        if (m_oldZone.isEmpty())
            qunsetenv("TZ");
        else
            qputenv("TZ", m_oldZone);
        tzset();
    }
    QByteArray m_oldZone;
};

TEST_F(ClocksForwardAtMidnight, QuotesOfThatDaySaveLoadAndInvoice)
{
    // The zone really skips the hour in this environment: that local midnight is no time at all.
    ASSERT_FALSE(QDateTime(QDate(2026, 9, 6), QTime(0, 0)).isValid());
    // A quote dated on the clock's own day is stored with the clock's time, here 10:15.
    state.clock.setFixed(Clock::at(QDate(2026, 9, 6), QTime(10, 15)));
    const qint64 today = saveNew(m_threeLines);
    ASSERT_GE(today, 0) << messenger.lastText().toStdString();
    EXPECT_EQ(value(QStringLiteral("SELECT Date FROM quotes WHERE QuoteNum = ?"), {today}).toString(),
              QStringLiteral("2026-09-06 10:15:00"));

    // A quote dated that day but saved the next keeps the bare date.
    state.clock.setFixed(Clock::at(QDate(2026, 9, 7), QTime(9, 0)));
    QuoteRec q = newQuote(m_threeLines);
    q.date = QStringLiteral("9/6/2026");
    ASSERT_TRUE(store.saveQuote(q)) << messenger.lastText().toStdString();
    const qint64 other = q.quoteNum.toLongLong();
    // This stored midnight does not exist in the local zone. Treating it as local time would give
    // an invalid date, so the load has to return the day without going through the zone.
    EXPECT_EQ(value(QStringLiteral("SELECT Date FROM quotes WHERE QuoteNum = ?"), {other}).toString(),
              QStringLiteral("2026-09-06 00:00:00"));
    EXPECT_EQ(load(other).date, QStringLiteral("9/6/2026"));

    // Taken back after a sales reset at that midnight: the order still holds.
    state.adminInfo.itemsResetDate = Clock::fromStorage(QStringLiteral("2026-09-06 00:00:00"));
    // The reset moment is that same missing midnight. It has to be valid before it is compared, or
    // the order checked below would mean nothing.
    ASSERT_TRUE(state.adminInfo.itemsResetDate.isValid());
    EXPECT_LT(Clock::fromStorage(QStringLiteral("2026-09-05 23:59:59")), state.adminInfo.itemsResetDate);
}

TEST_F(QuoteStorage, ADateTheFileCannotHoldIsRefusedAndNothingIsStored)
{
    // The file keeps four-digit years; a longer or signed year would never read back.
    struct Typed {
        const char *date;
        bool saves;
    };
    // Years of six digits, below zero and zero are refused; 9999 is the last that fits. The leap
    // day is a real date and passes.
    for (const Typed &t : {Typed{"11/1/202603 1:30:00", false}, Typed{"11/1/-5", false}, Typed{"11/1/0", false},
                           Typed{"12/31/9999", true}, Typed{"2/29/2024", true}}) {
        // Counted anew on each pass, because the cases that save add a row of their own.
        const QVariant before = value(QStringLiteral("SELECT COUNT(*) FROM quotes"));
        QuoteRec q = newQuote(m_threeLines);
        q.date = QString::fromLatin1(t.date);
        EXPECT_EQ(store.saveQuote(q).ok(), t.saves) << t.date;
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM quotes")).toInt(), before.toInt() + (t.saves ? 1 : 0))
            << t.date;
        if (t.saves) {
            EXPECT_EQ(load(q.quoteNum.toLongLong()).date, QString::fromLatin1(t.date)) << t.date;
        }
    }
}

// Rounding the price to cents at either step would show: at 12.35 instead of 12.345, a thousand
// pieces cost 5.00 more.
TEST_F(QuoteStorage, APriceWithMoreDecimalsKeepsItsValueThroughLoadAndSave)
{
    addItem(QStringLiteral("P"), QStringLiteral("Hardware"), QStringLiteral("12.345"));
    const qint64 n = saveNew({{QStringLiteral("P"), QStringLiteral("12.345"), QStringLiteral("1000")}});
    QuoteRec q = load(n);
    ASSERT_EQ(q.lineCount(), 1);
    EXPECT_EQ(q.lines[0].eachText, QStringLiteral("12.345"));
    // The catalogue price equals the saved one, so the load has no difference to report.
    EXPECT_FALSE(q.lines[0].adjustment.has_value());
    // Saving the loaded quote again writes to the same number, so row n shows what a full load and
    // save did to the price.
    ASSERT_TRUE(store.saveQuote(q));
    EXPECT_EQ(storedRow(n).first(), QStringLiteral("P|12.345|1000"));
    EXPECT_EQ(load(n).lines.at(0).eachText, QStringLiteral("12.345"));
}

} // namespace
