// The inventory's reading and writing of items on a real data file, with another
// real process (the data tool) changing the same items in between.
#include "core/app/appstate.h"
#include "core/data/sharedlists.h"
#include "core/inventory/itemstore.h"
#include "core/quotes/itemcatalog.h"
#include "support/customerfixture.h"
#include "support/datatoolrun.h"
#include "support/recordingmessenger.h"
#include "support/testdatafile.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

// Later than the date the seeded items carry, and with seconds, so a stamp written by a save can
// be told from the seeded one to the second.
const QDateTime Today(QDate(2026, 5, 4), QTime(10, 30, 15));

// A fresh data file with seven items for each test, an application state connected to it and a
// store working on that state. Tests take a record with `listed` or `edited`, may let another
// process change the file with `other`, save, and then read the columns back with SQL rather than
// through the store.
class Items : public ::testing::Test {
protected:
    Items()
    {
        // The connection comes first because everything below writes or reads through it; the
        // categories go in before the shared lists are loaded, so the load can find them.
        m_state.mainDb = m_file.open();
        m_state.clock.setFixed(Today);
        for (const char *c : {"Hardware", "Cables"})
            CustomerFixture::addCategory(m_state.db(), QString::fromLatin1(c));
        SharedLists::load(m_state.db(), m_state);
        // Costs are whole ten-thousandths, so 125000 is 12.50 and 99999 is 9.9999. The last three
        // numbers are on hand, reorder level and on order: PC-1 is short with 5 against 8, PC-2 is
        // not with 10 against 2 but has 4 on order.
        add(QStringLiteral("PC-1"), QStringLiteral("Hardware"), QStringLiteral("Desktop|tower"), 125000, 5, 8, 0);
        add(QStringLiteral("PC-2"), QStringLiteral("Hardware"), QStringLiteral("Desktop"), 99999, 10, 2, 4);
        add(QStringLiteral("C5"), QStringLiteral("Cables"), QStringLiteral("Patch"), 20000, 0, 0, 12);
        // This item and the next, and A_1 and AB1 after them, are pairs that a search taking "%"
        // or "_" as a LIKE wildcard would confuse: "50%" would then find 500X too, and "A_" would
        // find AB1.
        add(QStringLiteral("50%OFF"), QStringLiteral("Cables"), QStringLiteral("Sale"), 10000, 1, 5, 0);
        add(QStringLiteral("500X"), QStringLiteral("Cables"), QStringLiteral("Bulk"), 10000, 1, 0, 0);
        add(QStringLiteral("A_1"), QStringLiteral("Cables"), QStringLiteral("Under"), 10000, 1, 0, 0);
        add(QStringLiteral("AB1"), QStringLiteral("Cables"), QStringLiteral("Plain"), 10000, 1, 0, 0);
    }

    void add(const QString &num, const QString &cat, const QString &desc, qint64 cost, int onHand, int reorder,
             int onOrder)
    {
        // Every item starts with 3 sold, which shows later whether a save touched that count.
        // ChangeCount is not given and starts at 0. The column named update needs its quotes,
        // being an SQL keyword.
        m_file.exec(QStringLiteral("INSERT INTO items (ItemNum, Category, Description, Cost, NumOnHand, ReorderAt, "
                                 "OnOrder, NumSold, \"update\") VALUES (?, ?, ?, ?, ?, ?, ?, 3, '2025-12-01 08:00:00')"),
                  {num, cat, desc, cost, onHand, reorder, onOrder});
    }
    QVariant value(const QString &sql, const QVariantList &values = {})
    {
        QVariant v;
        EXPECT_FALSE(m_state.db().scalar(sql, values, &v)) << sql.toStdString();
        return v;
    }
    QStringList numbers(const QList<ItemRec> &rows)
    {
        QStringList out;
        for (const ItemRec &r : rows)
            out << r.itemNum;
        return out;
    }
    QStringList byNumber(const QString &prefix, ItemStore::StockFilter filter = ItemStore::StockFilter::None)
    {
        QList<ItemRec> rows;
        EXPECT_FALSE(m_store.listByNumber(prefix, filter, rows));
        return numbers(rows);
    }
    ItemRec listed(const QString &num)
    {
        QList<ItemRec> rows;
        EXPECT_FALSE(m_store.listByNumber(num, ItemStore::StockFilter::None, rows));
        // The search goes by prefix, so "PC-1" would find a "PC-10" as well; only the exact number
        // is wanted.
        for (const ItemRec &r : rows)
            if (r.itemNum == num)
                return r;
        // ADD_FAILURE does not end the test, so an empty record is returned and the checks after
        // it may fail as well.
        ADD_FAILURE() << num.toStdString() << " not listed";
        return {};
    }
    /// The editor's result for a listed item: the values as the user left them.
    ItemRec edited(const QString &num)
    {
        // Starting from the listed row keeps what the editor's values below do not replace: the
        // reorder level, the quantity on order and the change counter that the save compares with
        // the stored one.
        ItemRec it = listed(num);
        it.accepted = true;
        it.cost = Currency::parse(QStringLiteral("12.5"));
        it.shownCost = QStringLiteral("12.5");
        it.onHand = 40;
        it.description = QStringLiteral("Changed|here");
        return it;
    }
    /// A save as the inventory window makes it: another copy's change is kept
    /// unless the scripted answer is Yes.
    ItemStore::Saved saveEdit(ItemRec &it)
    {
        DbError e;
        // The question goes through the recording messenger, so the size of m_messenger.shown
        // tells how often the store asked; it stays empty when nobody else changed the row.
        const ItemStore::Saved saved = m_store.saveEdit(it, [this] { return m_messenger.show(QStringLiteral("?"), QString(),
                                                                                         MsgIcon::Question, MsgButtons::YesNo) == MsgAnswer::Yes; },
                                                      &e);
        // Replaced after every save, successful or not, so a test never sees the error of an
        // earlier one.
        m_lastError = e;
        return saved;
    }
    ItemStore::Saved saveNew(ItemRec &it)
    {
        // Emptied first, so a category found here afterwards was set by this call.
        m_existing.clear();
        return m_store.saveNew(it, &m_existing, &m_lastError);
    }
    // Runs the data tool as a process of its own and waits for it, so its change is in the file on
    // return. The assertion ends only this helper, not the calling test, which is why a test may
    // check the stored value next.
    static void other(const QStringList &args)
    {
        QString err;
        ASSERT_EQ(DataToolRun::run(args, nullptr, &err), 0) << err.toStdString();
    }

    // Members are destroyed in reverse order: the store, which is built on the state, goes before
    // it, and the state with its connection goes before the data file. Keep this order when adding
    // members.
    TestDataFile m_file;
    RecordingMessenger m_messenger;
    AppState m_state;
    ItemStore m_store{m_state};
    DbError m_lastError;
    QString m_existing;  ///< the category of the stored item a new number matched
};
using S = ItemStore::Saved;

TEST_F(Items, ACategoryListsItsItemsByNumberAsTheGridShowsThem)
{
    QList<ItemRec> rows;
    // The blanks around the name are dropped before the comparison.
    ASSERT_FALSE(m_store.listCategory(QStringLiteral(" Hardware "), rows));
    ASSERT_EQ(numbers(rows), (QStringList{QStringLiteral("PC-1"), QStringLiteral("PC-2")}));
    const ItemRec &a = rows.at(0);
    EXPECT_EQ(a.description, QStringLiteral("Desktop|tower"));
    EXPECT_EQ(a.shownCost, QStringLiteral("12.50"));
    EXPECT_EQ(a.cost.raw(), 125000);
    EXPECT_EQ(rows.at(1).shownCost, QStringLiteral("10.00"));  // 9.9999 to the cent
    EXPECT_EQ(a.onHand, 5);
    EXPECT_EQ(a.reorderAt, 8);
    EXPECT_EQ(a.onOrder, 0);
    EXPECT_EQ(a.updated, QStringLiteral("12/1/2025"));
    EXPECT_EQ(a.category, QStringLiteral("Hardware"));
    // The list still holds the two Hardware items here, so finding it empty shows that the call
    // clears what it is given even when nothing matches.
    ASSERT_FALSE(m_store.listCategory(QStringLiteral("Service"), rows));
    EXPECT_TRUE(rows.isEmpty());
    EXPECT_TRUE(m_messenger.shown.isEmpty());
}

struct SearchCase {
    const char *prefix;
    ItemStore::StockFilter filter;
    QStringList found;
};

// The fixture is an ordinary one that TEST_F uses too, so the parameter is added through the
// interface class instead of TestWithParam.
class ItemSearch : public Items, public ::testing::WithParamInterface<SearchCase> {};

TEST_P(ItemSearch, MatchesTheTypedTextLiterallyWithTheStockFilter)
{
    EXPECT_EQ(byNumber(QString::fromUtf8(GetParam().prefix), GetParam().filter), GetParam().found);
}

using F = ItemStore::StockFilter;
// Results are compared in order, which goes by character code: "%" comes before "0", so 50%OFF
// precedes 500X, and "B" comes before "_", so AB1 precedes A_1. For Reorder, C5 with 0 on hand and
// a level of 0 stays out, because equal is not below. The catalogue test further down reads the
// same table.
const SearchCase searchCases[] = {
    {"", F::None, {"50%OFF", "500X", "AB1", "A_1", "C5", "PC-1", "PC-2"}},  // every item, by number
    {"  ", F::None, {"50%OFF", "500X", "AB1", "A_1", "C5", "PC-1", "PC-2"}},
    {"pc", F::None, {"PC-1", "PC-2"}},           // blind to letter case
    {"50%", F::None, {"50%OFF"}},                // "%" is a plain character
    {"A_", F::None, {"A_1"}},                    // so is "_"
    {"PC-1", F::None, {"PC-1"}},
    {"Z", F::None, {}},
    {"", F::Reorder, {"50%OFF", "PC-1"}},        // on hand below the reorder level
    {"PC", F::Reorder, {"PC-1"}},
    {"", F::OnOrder, {"C5", "PC-2"}},            // a positive quantity on order
    {"C", F::OnOrder, {"C5"}},
    {"A", F::OnOrder, {}},
};
INSTANTIATE_TEST_SUITE_P(Inventory, ItemSearch, ::testing::ValuesIn(searchCases));

TEST_F(Items, TheQuoteEditorsCatalogueMatchesItemNumbersByTheSameRule)
{
    for (const SearchCase &c : searchCases) {
        // The catalogue takes a prefix but no stock filter, and blank prefixes are not compared,
        // which leaves five cases of the table.
        if (c.filter != F::None || QString::fromUtf8(c.prefix).trimmed().isEmpty())
            continue;
        QList<CatalogItem> found;
        ASSERT_FALSE(ItemCatalog::byItemPrefix(m_state.db(), QString::fromUtf8(c.prefix), found));
        QStringList got;
        for (const CatalogItem &it : found)
            got << it.itemNum;
        EXPECT_EQ(got, c.found) << c.prefix;
    }
}

TEST_F(Items, SearchesAndCategoryListsUseTheIndexes)
{
    // The file engine's own plans; a server plans by its own statistics.
    TALLYMAN_FILE_ONLY();
    // SQLite describes each step of a plan in the fourth column of EXPLAIN QUERY PLAN, hence value
    // 3. The steps are joined so that one search covers them all.
    const auto plan = [this](const QString &sql, const QVariant &value) {
        SelectedRows q;
        EXPECT_FALSE(m_state.db().select(q, QStringLiteral("EXPLAIN QUERY PLAN ") + sql, {value}));
        QStringList details;
        while (q.next())
            details << q.value(3).toString();
        return details.join(QStringLiteral("; "));
    };
    // Each filter has a query text of its own, so each is checked: an added stock condition must
    // not lead the planner away from the index. The expected text is a range over the index,
    // meaning that only the numbers with the prefix are visited instead of the whole table.
    for (F filter : {F::None, F::Reorder, F::OnOrder}) {
        const QString p = plan(ItemStore::numberQuery(m_state.db(), filter), Database::likePrefix(QStringLiteral("PC")));
        EXPECT_TRUE(p.contains(QStringLiteral("SEARCH items USING INDEX ix_items_ItemNum_nocase (ItemNum>? AND ItemNum<?)")))
            << p.toStdString();
    }
    const QString p = plan(ItemStore::categoryQuery(), QStringLiteral("Hardware"));
    EXPECT_TRUE(p.contains(QStringLiteral("SEARCH items USING INDEX ix_items_Category (Category=?)"))) << p.toStdString();
    // SQLite names a temporary B-tree in the plan when it has to sort the rows itself.
    EXPECT_FALSE(p.contains(QStringLiteral("TEMP B-TREE"))) << p.toStdString();  // the index gives the order
}

TEST_F(Items, AnOddStoredValueStopsTheListWithTheReadErrorAndKeepsTheRowsBeforeIt)
{
    // A column of a data file may hold any type; a server's holds its own type only.
    TALLYMAN_FILE_ONLY();
    // SQLite keeps text that is no number even in a numeric column, and integers of up to 64 bits,
    // so both odd values are really stored as given.
    m_file.exec(QStringLiteral("UPDATE items SET Cost = 'lots' WHERE ItemNum = 'PC-2'"));
    m_file.exec(QStringLiteral("UPDATE items SET NumOnHand = 3000000000 WHERE ItemNum = 'C5'"));
    QList<ItemRec> rows;
    // Items are read in number order, so PC-1 is already in the list when PC-2 stops it. The error
    // names the item, and the store returns it without showing a message.
    EXPECT_EQ(m_store.listCategory(QStringLiteral("Hardware"), rows).description, QStringLiteral("item PC-2: Type mismatch"));
    EXPECT_EQ(numbers(rows), QStringList{QStringLiteral("PC-1")});
    EXPECT_EQ(m_store.listByNumber(QStringLiteral("C"), F::None, rows).description, QStringLiteral("item C5: Overflow"));
    EXPECT_TRUE(m_messenger.shown.isEmpty());
}

TEST_F(Items, StoredCountsAndCostsAreListedAsStoredToTheirLimitsAndWrittenBackSo)
{
    // Stock sold below zero, the largest 32-bit count, and the widest cost the editor's box holds.
    m_file.exec(QStringLiteral("UPDATE items SET NumOnHand = -3, ReorderAt = 2147483647, OnOrder = -2147483648, "
                             "Cost = 999999999999 WHERE ItemNum = 'PC-2'"));
    ItemRec it = listed(QStringLiteral("PC-2"));
    EXPECT_EQ(it.onHand, -3);
    EXPECT_EQ(it.reorderAt, 2147483647);
    EXPECT_EQ(it.onOrder, -2147483648LL);
    // 999999999999 ten-thousandths make 99999999.9999, with all four decimals kept.
    EXPECT_EQ(it.cost.formatPrice(), QStringLiteral("99999999.9999"));
    // Only the description changes, so the save must pass the extreme counts through its own range
    // check and write them back unaltered.
    it.description = QStringLiteral("Changed");
    ASSERT_EQ(saveEdit(it), S::Stored) << m_lastError.description.toStdString();
    QVariantList row;
    bool found = false;
    ASSERT_FALSE(m_state.db().row(QStringLiteral("SELECT NumOnHand, ReorderAt, OnOrder, Cost FROM items WHERE ItemNum = 'PC-2'"),
                                {}, &row, &found));
    // Tells a missing row from a failed query; without this stop the row.at calls below would
    // index an empty list.
    ASSERT_TRUE(found);
    EXPECT_EQ(row.at(0).toLongLong(), -3);
    EXPECT_EQ(row.at(1).toLongLong(), 2147483647);
    EXPECT_EQ(row.at(2).toLongLong(), -2147483648LL);
    EXPECT_EQ(row.at(3).toLongLong(), 999999999999LL);
}

// One set of editor texts, converted in the order of the fields, and the description of the first
// error that results.
struct StoredCase {
    const char *cost, *onHand, *reorder, *onOrder;
    const char *error;  ///< "" when the texts convert
};

TEST(ItemTexts, AreConvertedOnlyWhenTheyAreNumbersInTheirRange)
{
    const StoredCase cases[] = {
        {"12.5", "40", "0", "3", ""},
        {"12", "2147483647", "0", "0", ""},        // the largest 32-bit count
        {"0.0001", "-3", "0", "0", ""},             // stock sold below zero stays editable
        {"99999999", "99999999", "99999999", "99999999", ""},
        {"12a", "1", "1", "1", "Type mismatch"},    // pasted letters
        {"", "1", "1", "1", "Type mismatch"},
        {"12", "2147483648", "0", "0", "Overflow"}, // never wrapped
        {"12", "0", "-2147483649", "0", "Overflow"},
        {"12", "0", "0", "1.5", "Type mismatch"},
        {"12", "0", "0", "1e3", "Type mismatch"},
        {"1..2", "0", "0", "0", "Type mismatch"},
    };
    for (const StoredCase &c : cases) {
        Currency cost;
        qint64 counts[3] = {};
        const char *texts[3] = {c.onHand, c.reorder, c.onOrder};
        DbError e = ItemStore::costFromText(QString::fromLatin1(c.cost), &cost);
        // Stops at the first text that does not convert, so the error compared below belongs to
        // that one and any counts after it stay 0.
        for (int i = 0; !e && i < 3; ++i)
            e = ItemStore::countFromText(QString::fromLatin1(texts[i]), &counts[i]);
        // A successful conversion has an empty description, which is what "" in the table matches.
        EXPECT_EQ(e.description, QString::fromLatin1(c.error)) << c.cost << " " << c.onHand << " " << c.reorder << " " << c.onOrder;
        if (!e) {
            EXPECT_EQ(cost.raw(), Currency::parse(QString::fromLatin1(c.cost)).raw());
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(counts[i], QString::fromLatin1(texts[i]).toLongLong());
        }
    }
}

TEST_F(Items, AnEditWritesTheEditorsFieldsDatedNowAndLeavesTheSalesCount)
{
    ItemRec it = edited(QStringLiteral("PC-1"));
    ASSERT_EQ(saveEdit(it), S::Stored);
    EXPECT_TRUE(m_messenger.shown.isEmpty());
    QVariantList row;
    bool found = false;
    ASSERT_FALSE(m_state.db().row(QStringLiteral("SELECT Description, Cost, NumOnHand, ReorderAt, OnOrder, NumSold, "
                                               "\"update\", ChangeCount, Category FROM items WHERE ItemNum = 'PC-1'"),
                                {}, &row, &found));
    ASSERT_TRUE(found);
    EXPECT_EQ(row.at(0).toString(), QStringLiteral("Changed|here"));
    // The text 12.5 is stored as 12.5 times 10000.
    EXPECT_EQ(row.at(1).toLongLong(), 125000);
    EXPECT_EQ(row.at(2).toInt(), 40);
    EXPECT_EQ(row.at(3).toInt(), 8);
    // Still the 3 it was seeded with: sales are counted elsewhere, and a save must not put them
    // back to an older value.
    EXPECT_EQ(row.at(5).toInt(), 3);
    EXPECT_EQ(row.at(6).toString(), QStringLiteral("2026-05-04 10:30:15"));
    EXPECT_EQ(row.at(7).toLongLong(), 1);
    // The save raises the counter in the record as well as in the row. If the record stayed at 0,
    // the next save would take this copy's own change for another's and ask about it.
    EXPECT_EQ(it.changeCount, 1);
    // The next edit of the same row carries the new counter and asks nothing.
    it.onHand = 41;
    ASSERT_EQ(saveEdit(it), S::Stored);
    EXPECT_TRUE(m_messenger.shown.isEmpty());
    EXPECT_EQ(value(QStringLiteral("SELECT NumOnHand FROM items WHERE ItemNum = 'PC-1'")).toInt(), 41);
}

TEST_F(Items, ACountPastWhatIsStoredIsTheWriteErrorAndWritesNothing)
{
    ItemRec it = edited(QStringLiteral("PC-1"));
    // One past the largest 32-bit count. The record's field is wider than that, so the value
    // arrives whole and can be refused instead of wrapping to a negative number.
    it.onOrder = 2147483648LL;
    EXPECT_EQ(saveEdit(it), S::Failed);
    EXPECT_EQ(m_lastError.description, QStringLiteral("Overflow"));
    // The other edited fields were within range, yet none is written: on hand stays 5, not the
    // editor's 40, and the counter does not move.
    EXPECT_EQ(value(QStringLiteral("SELECT NumOnHand FROM items WHERE ItemNum = 'PC-1'")).toInt(), 5);
    EXPECT_EQ(value(QStringLiteral("SELECT ChangeCount FROM items WHERE ItemNum = 'PC-1'")).toInt(), 0);

    ItemRec fresh = edited(QStringLiteral("PC-1"));
    fresh.itemNum = QStringLiteral("NEW1");
    fresh.onHand = 99999999999LL;
    EXPECT_EQ(saveNew(fresh), S::Failed);
    EXPECT_EQ(m_lastError.description, QStringLiteral("Overflow"));
    // One below the smallest 32-bit count, so the lower limit is checked for new items too.
    fresh.onHand = -2147483649LL;
    EXPECT_EQ(saveNew(fresh), S::Failed);
    EXPECT_EQ(m_lastError.description, QStringLiteral("Overflow"));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM items WHERE ItemNum = 'NEW1'")).toInt(), 0);
    EXPECT_TRUE(m_messenger.shown.isEmpty());
}

TEST_F(Items, AnItemAnotherCopyChangedIsNotOverwrittenUnlessTheUserSaysSo)
{
    m_state.adminInfo.invTracking = true;
    CustomerFixture::addCustomer(m_state.db(), {7, "Ann", "Abbot", "ABC", "Boston"});
    // The last part of the quote line is the quantity, 2, which the invoice below takes from stock
    // and adds to the sales.
    CustomerFixture::addQuote(m_state.db(), {1042, 7, Today.addDays(-1), "", false, false, {QStringLiteral("PC-1|20.00|2")}});
    ItemRec it = edited(QStringLiteral("PC-1"));  // filled from the list: 5 on hand
    // Another copy invoices a quote of two while the editor is open.
    other({QStringLiteral("invoice"), m_file.path(), QStringLiteral("1042")});
    // 5 less the 2 invoiced. Checked before the save, since without a real change by the other
    // process the question would have no cause.
    ASSERT_EQ(value(QStringLiteral("SELECT NumOnHand FROM items WHERE ItemNum = 'PC-1'")).toInt(), 3);

    m_messenger.answer(MsgAnswer::No);
    EXPECT_EQ(saveEdit(it), S::Declined);
    ASSERT_EQ(m_messenger.shown.size(), 1);  // asked once
    EXPECT_EQ(value(QStringLiteral("SELECT NumOnHand FROM items WHERE ItemNum = 'PC-1'")).toInt(), 3);
    EXPECT_EQ(value(QStringLiteral("SELECT Description FROM items WHERE ItemNum = 'PC-1'")).toString(),
              QStringLiteral("Desktop|tower"));

    // The same record is saved again. Declining left its counter as it was, so the store sees the
    // conflict once more and asks a second time.
    m_messenger.answer(MsgAnswer::Yes);
    EXPECT_EQ(saveEdit(it), S::Stored);
    EXPECT_EQ(m_messenger.shown.size(), 2);
    // The editor's count replaces the stored one as it stands; the two sold meanwhile are not
    // taken off the 40.
    EXPECT_EQ(value(QStringLiteral("SELECT NumOnHand FROM items WHERE ItemNum = 'PC-1'")).toInt(), 40);
    // The 3 seeded and the 2 from the invoice: even an agreed overwrite leaves the sales count
    // alone.
    EXPECT_EQ(value(QStringLiteral("SELECT NumSold FROM items WHERE ItemNum = 'PC-1'")).toInt(), 5);  // the sale stays
}

TEST_F(Items, AnItemAnotherCopyDeletedIsReportedNotFoundAndNotWrittenAgain)
{
    ItemRec it = edited(QStringLiteral("PC-2"));
    other({QStringLiteral("item"), m_file.path(), QStringLiteral("PC-2"), QStringLiteral("--delete")});
    // A vanished item is a result of its own and not an error, so the error stays empty and no
    // question is asked; the save must not insert the row again either.
    EXPECT_EQ(saveEdit(it), S::NotFound);
    EXPECT_FALSE(m_lastError);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM items WHERE ItemNum = 'PC-2'")).toInt(), 0);

    DbError e;
    // Removing an item that is already gone gives the same kind of answer: not found, without an
    // error.
    EXPECT_EQ(m_store.remove(QStringLiteral("PC-2"), &e), ItemStore::Removed::NotFound);
    EXPECT_FALSE(e);
    EXPECT_TRUE(m_messenger.shown.isEmpty());
}

TEST_F(Items, AnExistingNumberIsRefusedWhateverItsCaseNamingItsCategory)
{
    ItemRec it = edited(QStringLiteral("PC-1"));
    it.isNew = true;
    it.itemNum = QStringLiteral("pc-1");
    // Unlike the stored item's category, so the name reported below can only have come from the
    // stored row.
    it.category = QStringLiteral("Cables");
    EXPECT_EQ(saveNew(it), S::Exists);
    EXPECT_EQ(m_existing, QStringLiteral("Hardware"));
    // The seven seeded items and no more: the refused number was not added.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM items")).toInt(), 7);

    it.itemNum = QStringLiteral("PC-3");
    ASSERT_EQ(saveNew(it), S::Stored);
    QVariantList row;
    bool found = false;
    ASSERT_FALSE(m_state.db().row(QStringLiteral("SELECT Category, NumSold, \"update\", ChangeCount, NumOnHand FROM items "
                                               "WHERE ItemNum = 'PC-3'"),
                                {}, &row, &found));
    ASSERT_TRUE(found);
    EXPECT_EQ(row.at(0).toString(), QStringLiteral("Cables"));
    // A new item starts with no sales and a change counter of 0, although the record was filled
    // from PC-1, which has 3 sold.
    EXPECT_EQ(row.at(1).toInt(), 0);
    EXPECT_EQ(row.at(2).toString(), QStringLiteral("2026-05-04 10:30:15"));
    EXPECT_EQ(row.at(3).toInt(), 0);
    EXPECT_EQ(row.at(4).toInt(), 40);
    // What the other copy sees is what this one wrote.
    QString out;
    ASSERT_EQ(DataToolRun::run({QStringLiteral("item"), m_file.path(), QStringLiteral("PC-3")}, &out), 0);
    // Fields are separated by tabs; the reorder level 8 and the 0 on order come from PC-1's
    // listing, the rest from the editor's values and the fixed clock.
    EXPECT_EQ(out.trimmed(), QStringLiteral("PC-3\tChanged|here\t12.50\t40\t8\t0\t5/4/2026\tCables"));
}

TEST_F(Items, ANumberHoldingTheQuoteLinesSeparatorIsNeverAdded)
{
    // A quote line joins its fields with "|", as in "PC-1|20.00|2", so a number such as A|B would
    // shift every field after it. The separator is tried in the middle, alone, at the end and
    // behind a blank.
    for (const char *number : {"A|B", "|", "AB|", " |A "}) {
        ItemRec it = edited(QStringLiteral("PC-1"));
        it.itemNum = QString::fromLatin1(number);
        EXPECT_EQ(saveNew(it), S::Refused) << number;
    }
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM items WHERE ItemNum LIKE '%|%'")).toInt(), 0);
    // Other punctuation is allowed, including the LIKE wildcards, which searches treat as plain
    // characters.
    EXPECT_TRUE(ItemStore::numberAllowed(QStringLiteral("A-1/B_2 %")));
}

TEST_F(Items, TheCostComesListedToTheCentAndWithEveryStoredDecimalWhichAnEditKeeps)
{
    ItemRec it = listed(QStringLiteral("PC-2"));
    EXPECT_EQ(it.shownCost, QStringLiteral("10.00"));
    EXPECT_EQ(it.cost.formatPrice(), QStringLiteral("9.9999"));
    it.reorderAt = 6;
    ASSERT_EQ(saveEdit(it), S::Stored);
    // Saving the shown 10.00 would have stored 100000; the save has to write the record's exact
    // cost, not its text for the grid.
    EXPECT_EQ(value(QStringLiteral("SELECT Cost FROM items WHERE ItemNum = 'PC-2'")).toLongLong(), 99999);
    // A newly typed cost does replace the stored one, and is then listed with two decimals because
    // the last two are zero.
    ASSERT_FALSE(ItemStore::costFromText(QStringLiteral("12.5"), &it.cost));
    ASSERT_EQ(saveEdit(it), S::Stored);
    EXPECT_EQ(listed(QStringLiteral("PC-2")).cost.formatPrice(), QStringLiteral("12.50"));
}

TEST_F(Items, RemoveDeletesOnlyTheItemNamed)
{
    DbError e;
    // Blanks around the number are dropped here too, so the item C5 is the one deleted and six of
    // the seven remain.
    EXPECT_EQ(m_store.remove(QStringLiteral(" C5 "), &e), ItemStore::Removed::Removed);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM items WHERE ItemNum = 'C5'")).toInt(), 0);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM items")).toInt(), 6);
    EXPECT_TRUE(m_messenger.shown.isEmpty());
}

} // namespace
