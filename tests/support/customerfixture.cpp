/*
 * Writes rows with plain SQL, so a test gets its data without going through the editors. Each
 * insert goes through run(), which binds the values and turns a database error into a test
 * failure. A quote needs a second step: its row goes in first, then FrozenLineStore derives the
 * frozen lines from it.
 */
#include "support/customerfixture.h"

#include "core/common/clock.h"
#include "core/common/currency.h"
#include "core/data/database.h"
#include "core/data/schema.h"
#include "core/quotes/frozenlinestore.h"

#include <gtest/gtest.h>

namespace {
// ADD_FAILURE is not fatal: the test is marked failed, but the caller carries on with its next
// statement.
void run(Database &db, const QString &sql, const QVariantList &values)
{
    const DbError e = db.execute(sql, values);
    if (e)
        ADD_FAILURE() << "fixture statement failed: " << e.description.toStdString() << " in " << sql.toStdString();
}
} // namespace

void CustomerFixture::addCustomer(Database &db, const Customer &c)
{
    run(db,
        QStringLiteral("INSERT INTO customers (First_Name, Last_Name, Company, City, AcctName, Margin, Taxable, "
                       "CustomerID) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
        {c.first, c.last, c.company, c.city, c.acct, c.margin, c.taxable ? 1 : 0, c.id});
}

void CustomerFixture::addQuote(Database &db, const Quote &q)
{
    QStringList cols;
    QStringList marks;
    QVariantList values;
    // Every line column gets a value, so names, marks and values stay in step; columns past the
    // quote's last line get an empty, non-null string.
    for (int k = 0; k < Schema::LineColumns; ++k) {
        cols << Schema::lineColumn(k);
        marks << QStringLiteral("?");
        values << (k < q.lines.size() ? q.lines.at(k) : QString(QStringLiteral("")));
    }
    cols << QStringLiteral("QuoteNum") << QStringLiteral("customerID") << QStringLiteral("Date")
         << QStringLiteral("PurchaseOrder") << QStringLiteral("Invoiced") << QStringLiteral("Paid")
         << QStringLiteral("ItemTop") << QStringLiteral("Margin");
    // One mark for each of the eight columns just named; a column added there needs a mark here
    // and a value below, in the same order.
    for (int i = 0; i < 8; ++i)
        marks << QStringLiteral("?");
    // ItemTop is the index of the last line, not the count: three lines give 2, none gives -1.
    values << q.number << q.customerId << Clock::toStorage(q.date) << q.purchaseOrder << (q.invoiced ? 1 : 0)
           << (q.paid ? 1 : 0) << int(q.lines.size()) - 1 << QStringLiteral("0");
    run(db,
        QStringLiteral("INSERT INTO quotes (%1) VALUES (%2)")
            .arg(cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
        values);
    // Its frozen lines, as a save would have written them with the line columns.
    const DbError e = FrozenLineStore::deriveMissing(db);
    ASSERT_FALSE(e) << e.description.toStdString();
}

void CustomerFixture::addItem(Database &db, const QString &itemNum, const QString &category, const QString &cost,
                              int onHand, int sold)
{
    run(db,
        QStringLiteral("INSERT INTO items (ItemNum, Category, Description, Cost, NumOnHand, NumSold) "
                       "VALUES (?, ?, ?, ?, ?, ?)"),
        {itemNum, category, QStringLiteral("Item ") + itemNum, Currency::parse(cost).raw(), onHand, sold});
}

void CustomerFixture::addAccount(Database &db, const QString &name)
{
    run(db, QStringLiteral("INSERT INTO AccountNames (Name) VALUES (?)"), {name});
}

// Can be called repeatedly: each call deletes the service row and inserts it again after the new
// name. When there is no such row yet, the delete matches nothing and the insert creates it.
void CustomerFixture::addCategory(Database &db, const QString &name)
{
    // Keeps "Service" the last row.
    run(db, QStringLiteral("DELETE FROM categories WHERE Name = ?"), {Schema::serviceCategory()});
    run(db, QStringLiteral("INSERT INTO categories (Name) VALUES (?)"), {name});
    run(db, QStringLiteral("INSERT INTO categories (Name) VALUES (?)"), {Schema::serviceCategory()});
}
