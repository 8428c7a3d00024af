/*
 * Writes report rows into a test data file with plain INSERTs, past the program's own saving code.
 * Money is bound as its raw integer, flags as 1 or 0 and dates in the storage form that Clock
 * gives.
 */
#include "support/reportfixture.h"

#include "core/common/clock.h"
#include "support/testdatafile.h"

#include <gtest/gtest.h>
#include <memory>


void ReportFixture::account(const QString &name) const
{
    m_file.exec(QStringLiteral("INSERT INTO AccountNames (Name) VALUES (?)"), {name});
}

void ReportFixture::customer(int id, const QString &lastName, const QString &company, const QString &account) const
{
    // A null last name is stored as NULL, an empty one as empty text, so a test can have either.
    m_file.exec(QStringLiteral("INSERT INTO customers (CustomerID, Last_Name, Company, AcctName) VALUES (?, ?, ?, ?)"),
                {id, lastName.isNull() ? QVariant() : QVariant(lastName), company, account});
}

void ReportFixture::quote(int number, int customer, const QDateTime &date, Currency total, Currency profit,
                          bool invoiced, bool paid) const
{
    m_file.exec(QStringLiteral("INSERT INTO quotes (QuoteNum, customerID, Date, total, Profit, Invoiced, Paid) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                {number, customer, Clock::toStorage(date), total.raw(), profit.raw(), invoiced ? 1 : 0, paid ? 1 : 0});
}

void ReportFixture::item(const QString &number, const QString &category, Currency cost, int onHand, int reorderAt,
                         int onOrder, int sold) const
{
    m_file.exec(QStringLiteral("INSERT INTO items (ItemNum, Category, Cost, NumOnHand, ReorderAt, OnOrder, NumSold) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                {number, category, cost.raw(), onHand, reorderAt, onOrder, sold});
}

void ReportFixture::manyItems(int count) const
{
    std::unique_ptr<Database> db = m_file.open();
    ASSERT_TRUE(db);
    // begin, execute and commit return an error that is true on failure, hence ASSERT_FALSE. One
    // transaction spares SQLite a commit for each row, which matters with many items.
    ASSERT_FALSE(db->begin());
    // Numbers are padded to five digits, so item 12 is "I00012" and text order matches number
    // order up to 99999. NumSold is i % 7: item 6 sold 6, item 7 sold 0 and item 8 sold 1.
    for (int i = 1; i <= count; ++i)
        ASSERT_FALSE(db->execute(QStringLiteral("INSERT INTO items (ItemNum, Category, Cost, NumOnHand, ReorderAt, "
                                                "OnOrder, NumSold) VALUES (?, 'Parts', 10000, 5, 1, 2, ?)"),
                                 {QStringLiteral("I%1").arg(i, 5, 10, QChar(u'0')), i % 7}));
    ASSERT_FALSE(db->commit());
}
