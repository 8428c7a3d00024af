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

const QDateTime Today(QDate(2026, 5, 4), QTime(10, 30, 15));

class Items : public ::testing::Test {
protected:
    Items()
    {
        state.MainDb = file.open();
        state.messenger = &messenger;
        state.clock.setFixed(Today);
        for (const char *c : {"Hardware", "Cables"})
            CustomerFixture::addCategory(state.db(), QString::fromLatin1(c));
        SharedLists::load(state.db(), state);
        add(QStringLiteral("PC-1"), QStringLiteral("Hardware"), QStringLiteral("Desktop|tower"), 125000, 5, 8, 0);
        add(QStringLiteral("PC-2"), QStringLiteral("Hardware"), QStringLiteral("Desktop"), 99999, 10, 2, 4);
        add(QStringLiteral("C5"), QStringLiteral("Cables"), QStringLiteral("Patch"), 20000, 0, 0, 12);
        add(QStringLiteral("50%OFF"), QStringLiteral("Cables"), QStringLiteral("Sale"), 10000, 1, 5, 0);
        add(QStringLiteral("500X"), QStringLiteral("Cables"), QStringLiteral("Bulk"), 10000, 1, 0, 0);
        add(QStringLiteral("A_1"), QStringLiteral("Cables"), QStringLiteral("Under"), 10000, 1, 0, 0);
        add(QStringLiteral("AB1"), QStringLiteral("Cables"), QStringLiteral("Plain"), 10000, 1, 0, 0);
    }

    void add(const QString &num, const QString &cat, const QString &desc, qint64 cost, int onHand, int reorder,
             int onOrder)
    {
        file.exec(QStringLiteral("INSERT INTO items (ItemNum, Category, Description, Cost, NumOnHand, ReorderAt, "
                                 "OnOrder, NumSold, \"update\") VALUES (?, ?, ?, ?, ?, ?, ?, 3, '2025-12-01 08:00:00')"),
                  {num, cat, desc, cost, onHand, reorder, onOrder});
    }
    QVariant value(const QString &sql, const QVariantList &values = {})
    {
        QVariant v;
        EXPECT_FALSE(state.db().scalar(sql, values, &v)) << sql.toStdString();
        return v;
    }
    QStringList numbers(const QList<ItemRec> &rows)
    {
        QStringList out;
        for (const ItemRec &r : rows)
            out << r.ItemNum;
        return out;
    }
    QStringList byNumber(const QString &prefix, ItemStore::StockFilter filter = ItemStore::StockFilter::None)
    {
        QList<ItemRec> rows;
        EXPECT_TRUE(store.ListByNumber(prefix, filter, rows));
        return numbers(rows);
    }
    ItemRec listed(const QString &num)
    {
        QList<ItemRec> rows;
        EXPECT_TRUE(store.ListByNumber(num, ItemStore::StockFilter::None, rows));
        for (const ItemRec &r : rows)
            if (r.ItemNum == num)
                return r;
        ADD_FAILURE() << num.toStdString() << " not listed";
        return {};
    }
    /// The editor's result for a listed item: the texts as the user left them.
    ItemRec edited(const QString &num)
    {
        ItemRec it = listed(num);
        it.Accepted = true;
        it.Cost = QStringLiteral("12.5");
        it.NumOnHand = QStringLiteral("40");
        it.Description = QStringLiteral("Changed|here");
        return it;
    }
    static void other(const QStringList &args)
    {
        QString err;
        ASSERT_EQ(DataToolRun::run(args, nullptr, &err), 0) << err.toStdString();
    }

    TestDataFile file;
    RecordingMessenger messenger;
    AppState state;
    ItemStore store{state};
};

TEST_F(Items, ACategoryListsItsItemsByNumberAsTheGridShowsThem)
{
    QList<ItemRec> rows;
    ASSERT_TRUE(store.ListCategory(QStringLiteral(" Hardware "), rows));
    ASSERT_EQ(numbers(rows), (QStringList{QStringLiteral("PC-1"), QStringLiteral("PC-2")}));
    const ItemRec &a = rows.at(0);
    EXPECT_EQ(a.Description, QStringLiteral("Desktop|tower"));
    EXPECT_EQ(a.Cost, QStringLiteral("12.50"));
    EXPECT_EQ(rows.at(1).Cost, QStringLiteral("10.00"));  // 9.9999 to the cent
    EXPECT_EQ(a.NumOnHand, QStringLiteral("5"));
    EXPECT_EQ(a.ReorderAt, QStringLiteral("8"));
    EXPECT_EQ(a.OnOrder, QStringLiteral("0"));
    EXPECT_EQ(a.Updated, QStringLiteral("12/1/2025"));
    EXPECT_EQ(a.Category, QStringLiteral("Hardware"));
    ASSERT_TRUE(store.ListCategory(QStringLiteral("Service"), rows));
    EXPECT_TRUE(rows.isEmpty());
    EXPECT_TRUE(messenger.shown.isEmpty());
}

struct SearchCase {
    const char *prefix;
    ItemStore::StockFilter filter;
    QStringList found;
};

class ItemSearch : public Items, public ::testing::WithParamInterface<SearchCase> {};

TEST_P(ItemSearch, MatchesTheTypedTextLiterallyWithTheStockFilter)
{
    EXPECT_EQ(byNumber(QString::fromUtf8(GetParam().prefix), GetParam().filter), GetParam().found);
}

using F = ItemStore::StockFilter;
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
        if (c.filter != F::None || QString::fromUtf8(c.prefix).trimmed().isEmpty())
            continue;
        QList<CatalogItem> found;
        ASSERT_FALSE(ItemCatalog::byItemPrefix(state.db(), QString::fromUtf8(c.prefix), found));
        QStringList got;
        for (const CatalogItem &it : found)
            got << it.ItemNum;
        EXPECT_EQ(got, c.found) << c.prefix;
    }
}

TEST_F(Items, SearchesAndCategoryListsUseTheIndexes)
{
    const auto plan = [this](const QString &sql, const QVariant &value) {
        SelectedRows q;
        EXPECT_FALSE(state.db().select(q, QStringLiteral("EXPLAIN QUERY PLAN ") + sql, {value}));
        QStringList details;
        while (q.next())
            details << q.value(3).toString();
        return details.join(QStringLiteral("; "));
    };
    for (F filter : {F::None, F::Reorder, F::OnOrder}) {
        const QString p = plan(ItemStore::numberQuery(filter), Database::likePrefix(QStringLiteral("PC")));
        EXPECT_TRUE(p.contains(QStringLiteral("SEARCH items USING INDEX ix_items_ItemNum_nocase (ItemNum>? AND ItemNum<?)")))
            << p.toStdString();
    }
    const QString p = plan(ItemStore::categoryQuery(), QStringLiteral("Hardware"));
    EXPECT_TRUE(p.contains(QStringLiteral("SEARCH items USING INDEX ix_items_Category (Category=?)"))) << p.toStdString();
    EXPECT_FALSE(p.contains(QStringLiteral("TEMP B-TREE"))) << p.toStdString();  // the index gives the order
}

TEST_F(Items, AnOddStoredValueStopsTheListWithTheReadErrorAndKeepsTheRowsBeforeIt)
{
    file.exec(QStringLiteral("UPDATE items SET Cost = 'lots' WHERE ItemNum = 'PC-2'"));
    file.exec(QStringLiteral("UPDATE items SET NumOnHand = 3000000000 WHERE ItemNum = 'C5'"));
    QList<ItemRec> rows;
    EXPECT_FALSE(store.ListCategory(QStringLiteral("Hardware"), rows));
    EXPECT_EQ(numbers(rows), QStringList{QStringLiteral("PC-1")});
    ASSERT_EQ(messenger.shown.size(), 1);
    EXPECT_EQ(messenger.lastText(), QStringLiteral("Not able to read data:item PC-2: Type mismatch"));
    EXPECT_EQ(messenger.shown.last().title, QStringLiteral("ERROR"));
    EXPECT_EQ(messenger.beeps, 1);
    EXPECT_FALSE(store.ListByNumber(QStringLiteral("C"), F::None, rows));
    EXPECT_EQ(messenger.lastText(), QStringLiteral("Not able to read data:item C5: Overflow"));
    EXPECT_FALSE(messenger.busy);
}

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
        ItemRec it;
        it.Cost = QString::fromLatin1(c.cost);
        it.NumOnHand = QString::fromLatin1(c.onHand);
        it.ReorderAt = QString::fromLatin1(c.reorder);
        it.OnOrder = QString::fromLatin1(c.onOrder);
        ItemStore::Stored s;
        const DbError e = ItemStore::toStored(it, &s);
        EXPECT_EQ(e.description, QString::fromLatin1(c.error)) << c.cost << " " << c.onHand << " " << c.reorder << " " << c.onOrder;
        if (!e) {
            EXPECT_EQ(s.cost, Currency::parse(it.Cost).raw());
            EXPECT_EQ(s.onHand, it.NumOnHand.toLongLong());
            EXPECT_EQ(s.reorderAt, it.ReorderAt.toLongLong());
        }
    }
}

TEST_F(Items, AnEditWritesTheEditorsFieldsDatedNowAndLeavesTheSalesCount)
{
    ItemRec it = edited(QStringLiteral("PC-1"));
    ASSERT_TRUE(store.SaveEdit(it));
    EXPECT_TRUE(messenger.shown.isEmpty());
    QVariantList row;
    bool found = false;
    ASSERT_FALSE(state.db().row(QStringLiteral("SELECT Description, Cost, NumOnHand, ReorderAt, OnOrder, NumSold, "
                                               "\"update\", ChangeCount, Category FROM items WHERE ItemNum = 'PC-1'"),
                                {}, &row, &found));
    ASSERT_TRUE(found);
    EXPECT_EQ(row.at(0).toString(), QStringLiteral("Changed|here"));
    EXPECT_EQ(row.at(1).toLongLong(), 125000);
    EXPECT_EQ(row.at(2).toInt(), 40);
    EXPECT_EQ(row.at(3).toInt(), 8);
    EXPECT_EQ(row.at(5).toInt(), 3);
    EXPECT_EQ(row.at(6).toString(), QStringLiteral("2026-05-04 10:30:15"));
    EXPECT_EQ(row.at(7).toLongLong(), 1);
    EXPECT_EQ(it.ChangeCount, 1);
    // The next edit of the same row carries the new counter and asks nothing.
    it.NumOnHand = QStringLiteral("41");
    ASSERT_TRUE(store.SaveEdit(it));
    EXPECT_TRUE(messenger.shown.isEmpty());
    EXPECT_EQ(value(QStringLiteral("SELECT NumOnHand FROM items WHERE ItemNum = 'PC-1'")).toInt(), 41);
}

TEST_F(Items, PastedLettersInACountAreTheWriteErrorAndWriteNothing)
{
    ItemRec it = edited(QStringLiteral("PC-1"));
    it.OnOrder = QStringLiteral("4x");
    EXPECT_FALSE(store.SaveEdit(it));
    ASSERT_EQ(messenger.shown.size(), 1);
    EXPECT_EQ(messenger.lastText(), QStringLiteral("Type mismatch"));
    EXPECT_EQ(messenger.shown.last().icon, MsgIcon::None);
    EXPECT_EQ(messenger.shown.last().title, QString());
    EXPECT_EQ(value(QStringLiteral("SELECT NumOnHand FROM items WHERE ItemNum = 'PC-1'")).toInt(), 5);
    EXPECT_EQ(value(QStringLiteral("SELECT ChangeCount FROM items WHERE ItemNum = 'PC-1'")).toInt(), 0);

    ItemRec fresh = edited(QStringLiteral("PC-1"));
    fresh.ItemNum = QStringLiteral("NEW1");
    fresh.NumOnHand = QStringLiteral("99999999999");
    EXPECT_FALSE(store.SaveNew(fresh));
    EXPECT_EQ(messenger.lastText(), QStringLiteral("Overflow"));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM items WHERE ItemNum = 'NEW1'")).toInt(), 0);
}

TEST_F(Items, AnItemAnotherCopyChangedIsNotOverwrittenUnlessTheUserSaysSo)
{
    state.AdminInfo.InvTracking = true;
    CustomerFixture::addCustomer(state.db(), {7, "Ann", "Abbot", "ABC", "Boston"});
    CustomerFixture::addQuote(state.db(), {1042, 7, Today.addDays(-1), "", false, false, {QStringLiteral("PC-1|20.00|2")}});
    ItemRec it = edited(QStringLiteral("PC-1"));  // filled from the list: 5 on hand
    // Another copy invoices a quote of two while the editor is open.
    other({QStringLiteral("invoice"), file.path(), QStringLiteral("1042")});
    ASSERT_EQ(value(QStringLiteral("SELECT NumOnHand FROM items WHERE ItemNum = 'PC-1'")).toInt(), 3);

    messenger.answer(MsgAnswer::No);
    EXPECT_FALSE(store.SaveEdit(it));
    ASSERT_EQ(messenger.shown.size(), 1);
    EXPECT_EQ(messenger.lastText(), ItemStore::changedQuestion());
    EXPECT_EQ(messenger.lastText(),
              QStringLiteral("This item was changed by another user since you opened it. Save your version anyway?"));
    EXPECT_EQ(messenger.shown.last().buttons, MsgButtons::YesNo);
    EXPECT_EQ(value(QStringLiteral("SELECT NumOnHand FROM items WHERE ItemNum = 'PC-1'")).toInt(), 3);
    EXPECT_EQ(value(QStringLiteral("SELECT Description FROM items WHERE ItemNum = 'PC-1'")).toString(),
              QStringLiteral("Desktop|tower"));

    messenger.answer(MsgAnswer::Yes);
    EXPECT_TRUE(store.SaveEdit(it));
    EXPECT_EQ(messenger.shown.size(), 2);
    EXPECT_EQ(value(QStringLiteral("SELECT NumOnHand FROM items WHERE ItemNum = 'PC-1'")).toInt(), 40);
    EXPECT_EQ(value(QStringLiteral("SELECT NumSold FROM items WHERE ItemNum = 'PC-1'")).toInt(), 5);  // the sale stays
}

TEST_F(Items, AnItemAnotherCopyDeletedIsReportedNotFoundAndNotWrittenAgain)
{
    ItemRec it = edited(QStringLiteral("PC-2"));
    other({QStringLiteral("item"), file.path(), QStringLiteral("PC-2"), QStringLiteral("--delete")});
    EXPECT_FALSE(store.SaveEdit(it));
    EXPECT_EQ(messenger.lastText(), QStringLiteral("PC-2 not found."));
    EXPECT_EQ(messenger.shown.last().title, QStringLiteral("ERROR"));
    EXPECT_EQ(messenger.shown.last().icon, MsgIcon::Information);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM items WHERE ItemNum = 'PC-2'")).toInt(), 0);

    messenger.answer(MsgAnswer::Yes);
    EXPECT_FALSE(store.Delete(QStringLiteral("PC-2")));
    EXPECT_EQ(messenger.shown.at(1).text, QStringLiteral("Delete Item PC-2"));
    EXPECT_EQ(messenger.shown.at(1).title, QStringLiteral("Wait"));
    EXPECT_EQ(messenger.lastText(), QStringLiteral("Item not found, may already be deleted."));
}

TEST_F(Items, AnExistingNumberIsRefusedWhateverItsCaseNamingItsCategory)
{
    ItemRec it = edited(QStringLiteral("PC-1"));
    it.IsNew = true;
    it.ItemNum = QStringLiteral("pc-1");
    it.Category = QStringLiteral("Cables");
    EXPECT_FALSE(store.SaveNew(it));
    EXPECT_EQ(messenger.lastText(), QStringLiteral("Item:pc-1 currently exists in Category  Hardware"));
    EXPECT_EQ(messenger.shown.last().title, QStringLiteral("ERROR"));
    EXPECT_EQ(messenger.beeps, 1);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM items")).toInt(), 7);

    it.ItemNum = QStringLiteral("PC-3");
    ASSERT_TRUE(store.SaveNew(it));
    QVariantList row;
    bool found = false;
    ASSERT_FALSE(state.db().row(QStringLiteral("SELECT Category, NumSold, \"update\", ChangeCount, NumOnHand FROM items "
                                               "WHERE ItemNum = 'PC-3'"),
                                {}, &row, &found));
    ASSERT_TRUE(found);
    EXPECT_EQ(row.at(0).toString(), QStringLiteral("Cables"));
    EXPECT_EQ(row.at(1).toInt(), 0);
    EXPECT_EQ(row.at(2).toString(), QStringLiteral("2026-05-04 10:30:15"));
    EXPECT_EQ(row.at(3).toInt(), 0);
    EXPECT_EQ(row.at(4).toInt(), 40);
    // What the other copy sees is what this one wrote.
    QString out;
    ASSERT_EQ(DataToolRun::run({QStringLiteral("item"), file.path(), QStringLiteral("PC-3")}, &out), 0);
    EXPECT_EQ(out.trimmed(), QStringLiteral("PC-3\tChanged|here\t12.50\t40\t8\t0\t5/4/2026\tCables"));
}

TEST_F(Items, ANumberHoldingTheQuoteLinesSeparatorIsNeverAdded)
{
    for (const char *number : {"A|B", "|", "AB|", " |A "}) {
        ItemRec it = edited(QStringLiteral("PC-1"));
        it.ItemNum = QString::fromLatin1(number);
        messenger.clear();
        EXPECT_FALSE(store.SaveNew(it)) << number;
        EXPECT_EQ(messenger.texts(), QStringList{ItemStore::numberRefusal()}) << number;
        EXPECT_EQ(messenger.shown.last().title, QStringLiteral("ERROR"));
    }
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM items WHERE ItemNum LIKE '%|%'")).toInt(), 0);
    EXPECT_TRUE(ItemStore::numberAllowed(QStringLiteral("A-1/B_2 %")));
}

TEST_F(Items, TheCostComesListedToTheCentAndWithEveryStoredDecimalWhichAnEditKeeps)
{
    ItemRec it = listed(QStringLiteral("PC-2"));
    EXPECT_EQ(it.Cost, QStringLiteral("10.00"));
    EXPECT_EQ(it.StoredCost, QStringLiteral("9.9999"));
    it.Cost = it.StoredCost;  // the editor's box, left alone
    it.ReorderAt = QStringLiteral("6");
    ASSERT_TRUE(store.SaveEdit(it));
    EXPECT_EQ(value(QStringLiteral("SELECT Cost FROM items WHERE ItemNum = 'PC-2'")).toLongLong(), 99999);
    it.Cost = QStringLiteral("12.5");
    ASSERT_TRUE(store.SaveEdit(it));
    EXPECT_EQ(it.StoredCost, QStringLiteral("12.50"));
}

TEST_F(Items, DeleteAsksFirstAndOnlyYesDeletes)
{
    messenger.answer(MsgAnswer::No);
    EXPECT_FALSE(store.Delete(QStringLiteral("C5")));
    EXPECT_EQ(messenger.shown.last().icon, MsgIcon::Question);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM items WHERE ItemNum = 'C5'")).toInt(), 1);
    messenger.answer(MsgAnswer::Yes);
    EXPECT_TRUE(store.Delete(QStringLiteral("C5")));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM items WHERE ItemNum = 'C5'")).toInt(), 0);
    EXPECT_EQ(messenger.shown.size(), 2);
}

} // namespace
