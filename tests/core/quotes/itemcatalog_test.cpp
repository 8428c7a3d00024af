/*
 * Tests the two catalogue listings, by category and by item number prefix, on a small items table.
 * SetUp writes the rows through the data file and then opens the database that the listings read.
 * A listing fills the caller's list and returns an error object, so the tests look at both.
 */
#include "core/quotes/itemcatalog.h"
#include "support/testdatafile.h"

#include <gtest/gtest.h>

namespace {

class ItemCatalogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Stored out of order, so that the sorting shows, and with cost in ten-thousandths: 12500
        // is 1.25. AX2 is there to be caught if the underscore of A_2 were taken as a wildcard.
        addItem(QStringLiteral("B200"), QStringLiteral("Hardware"), QStringLiteral("Bracket"), 12500, 4);
        addItem(QStringLiteral("A100"), QStringLiteral("Hardware  "), QStringLiteral("Angle"), 9900, -2);
        addItem(QStringLiteral("AB10"), QStringLiteral("Paint"), QStringLiteral("Primer"), 100000, 0);
        addItem(QStringLiteral("A%1"), QStringLiteral("Paint"), QStringLiteral("Percent"), 0, 0);
        addItem(QStringLiteral("A_2"), QStringLiteral("Paint"), QStringLiteral("Underscore"), 0, 0);
        addItem(QStringLiteral("AX2"), QStringLiteral("Paint"), QStringLiteral("Plain"), 0, 0);
        addItem(QStringLiteral("ab7"), QStringLiteral("Service"), QStringLiteral("Lower case"), 0, 0);
        m_db = m_file.open();
        ASSERT_TRUE(m_db);
    }

    void addItem(const QString &num, const QString &cat, const QString &desc, qint64 costRaw, int onHand)
    {
        m_file.exec(QStringLiteral("INSERT INTO items (ItemNum, Category, Description, Cost, NumOnHand) "
                                 "VALUES (?, ?, ?, ?, ?)"),
                  {num, cat, desc, costRaw, onHand});
    }

    static QStringList numbers(const QList<CatalogItem> &items)
    {
        QStringList out;
        for (const CatalogItem &it : items)
            out << it.itemNum;
        return out;
    }

    // Declared before m_db and so destroyed after it: the connection closes before its file goes.
    TestDataFile m_file;
    std::unique_ptr<Database> m_db;
};

TEST_F(ItemCatalogTest, CategoryListsItsItemsByNumberWithEveryColumn)
{
    QList<CatalogItem> items;
    // Blanks around the name asked for are ignored, those in the stored name are not, so A100
    // under "Hardware  " stays out.
    ASSERT_TRUE(ItemCatalog::byCategory(*m_db, QStringLiteral("  Hardware "), items).ok());
    EXPECT_EQ(numbers(items), (QStringList{QStringLiteral("B200")}))
        << "a stored name with trailing blanks is a different category";
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0].description, QStringLiteral("Bracket"));
    EXPECT_EQ(items[0].cost.format(), QStringLiteral("1.25"));
    EXPECT_EQ(items[0].numOnHand, 4);
    EXPECT_EQ(items[0].category, QStringLiteral("Hardware"));

    // The same list is passed again, and the earlier B200 must be gone from it.
    ASSERT_TRUE(ItemCatalog::byCategory(*m_db, QStringLiteral("Paint"), items).ok());
    EXPECT_EQ(numbers(items), (QStringList{QStringLiteral("A%1"), QStringLiteral("AB10"), QStringLiteral("AX2"),
                                           QStringLiteral("A_2")}));
}

// As a wildcard, "A%" would match every number beginning with A. The order is by character code,
// so A_2 follows AX2 and the lower-case ab7 comes last.
TEST_F(ItemCatalogTest, PrefixMatchesWildcardsLiterallyAndIgnoresCase)
{
    struct Case {
        const char *prefix;
        QStringList expected;
    };
    const Case cases[] = {
        {"A%", {QStringLiteral("A%1")}},
        {"A_", {QStringLiteral("A_2")}},
        {"ab", {QStringLiteral("AB10"), QStringLiteral("ab7")}},
        {"a1", {QStringLiteral("A100")}},
        {"A", {QStringLiteral("A%1"), QStringLiteral("A100"), QStringLiteral("AB10"), QStringLiteral("AX2"),
               QStringLiteral("A_2"), QStringLiteral("ab7")}},
        {"Z", {}},
    };
    for (const Case &c : cases) {
        QList<CatalogItem> items;
        ASSERT_TRUE(ItemCatalog::byItemPrefix(*m_db, QString::fromUtf8(c.prefix), items).ok());
        EXPECT_EQ(numbers(items), c.expected) << "prefix " << c.prefix;
    }
}

TEST_F(ItemCatalogTest, FailureIsReportedWithTheEnginesDescriptionAndNoRows)
{
    m_file.exec(QStringLiteral("ALTER TABLE items RENAME TO items_gone"));
    // Starts with one entry, so that the empty list at the end shows that a failed listing clears
    // it.
    QList<CatalogItem> items{CatalogItem{}};
    const DbError e = ItemCatalog::byCategory(*m_db, QStringLiteral("Paint"), items);
    EXPECT_FALSE(e.ok());
    EXPECT_FALSE(e.description.isEmpty());
    EXPECT_TRUE(items.isEmpty());
}

} // namespace
