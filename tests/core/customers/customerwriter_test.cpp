/*
 * Adds and edits customers in a real data file and reads the tables back with plain SQL. An add
 * takes its number from Admin.CustomerNumber, stores the row and moves that counter on; a refused,
 * declined or failed add must leave row and counter as they were. An edit instead carries the
 * ChangeCount its caller read, and goes through only while the stored row still has that count.
 * The table-driven tests run their cases against one file in order, so a case starts from what the
 * one before it left.
 */
#include "core/customers/customerwriter.h"
#include "support/refusedwrite.h"
#include "support/testdatafile.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

// Gives each position a value of its own, so a value stored in the wrong column is noticed. The
// last name sits at position 1, where the tests look for it as Last_Name.
QStringList someFields(const QString &last)
{
    QStringList f;
    for (int i = 0; i < CustomerWriter::FieldCount; ++i)
        f << QStringLiteral("f%1").arg(i);
    f[1] = last;
    f[18] = QStringLiteral("15");
    return f;
}

class CustomerWriterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_db = m_file.open();
        ASSERT_TRUE(m_db);
    }
    int scalar(const QString &sql, const QVariantList &values = {})
    {
        // A null result reads as 0 here, since an empty QVariant converts to 0.
        QVariant v;
        EXPECT_FALSE(m_db->scalar(sql, values, &v));
        return v.toInt();
    }
    int counter() { return scalar(QStringLiteral("SELECT CustomerNumber FROM Admin")); }

    // Declared before the connection so that it is destroyed after it: members go in reverse
    // order, and the database closes before its file is cleaned up.
    TestDataFile m_file;
    std::unique_ptr<Database> m_db;
};

TEST_F(CustomerWriterTest, StoresEveryPositionUnderTheCounterAndAdvancesIt)
{
    int number = 0;
    ASSERT_FALSE(CustomerWriter::add(*m_db, someFields(QStringLiteral("Keller")), QStringLiteral("GENERAL"), true, &number));
    EXPECT_EQ(number, 1);
    EXPECT_EQ(counter(), 2);
    SelectedRows q;
    ASSERT_FALSE(m_db->select(q, QStringLiteral("SELECT * FROM customers WHERE CustomerID = 1")));
    ASSERT_TRUE(q.next());
    const QStringList expected = someFields(QStringLiteral("Keller"));
    // Relies on SELECT * giving the table's first FieldCount columns in the same order as the
    // field list; a column inserted among them would shift the comparison.
    for (int i = 0; i < CustomerWriter::FieldCount; ++i)
        EXPECT_EQ(q.value(i).toString(), expected.at(i)) << "position " << i;
    EXPECT_EQ(q.value(CustomerWriter::IdPosition).toInt(), 1);
    EXPECT_EQ(q.value(q.indexOf(QStringLiteral("AcctName"))).toString(), QStringLiteral("GENERAL"));
    EXPECT_EQ(q.value(q.indexOf(QStringLiteral("Taxable"))).toInt(), 1);
}

TEST_F(CustomerWriterTest, NumberingStartsAgainAtOneAfterTheLast)
{
    // With the counter at 100000 the next customer gets number 1 and the counter goes on to 2, not
    // to 100001.
    ASSERT_FALSE(m_db->execute(QStringLiteral("UPDATE Admin SET CustomerNumber = 100000")));
    int number = 0;
    ASSERT_FALSE(CustomerWriter::add(*m_db, someFields(QStringLiteral("Olsen")), QString(), false, &number));
    EXPECT_EQ(number, 1);
    EXPECT_EQ(counter(), 2);
}

TEST_F(CustomerWriterTest, ANumberInUseIsOverwrittenOnlyWhenTheAnswerIsYes)
{
    int number = 0;
    ASSERT_FALSE(CustomerWriter::add(*m_db, someFields(QStringLiteral("First")), QString(), false, &number));
    // Turns the counter back to the number just given out, so the next add collides with the
    // stored customer.
    ASSERT_FALSE(m_db->execute(QStringLiteral("UPDATE Admin SET CustomerNumber = 1")));

    // The first two cases leave the counter at 1, which lets the following case collide again. The
    // overwriting case must stay last, because it replaces the row and moves the counter to 2.
    const struct {
        const char *name;
        bool ask;
        bool answer;
        bool refused;
        int number;
        const char *lastName;
        int counterAfter;
    } cases[] = {
        {"no question", false, false, true, 0, "First", 1},
        {"declined", true, false, false, 0, "First", 1},
        {"overwritten", true, true, false, 1, "Second", 2},
    };
    for (const auto &c : cases) {
        int asked = 0;
        // Stays empty in the first case: without anyone to ask, a number in use is an error, while
        // a declined question is not an error and just gives number 0.
        CustomerWriter::OverwriteQuestion question;
        if (c.ask)
            question = [&](int n) { asked = n; return c.answer; };
        const DbError e = CustomerWriter::add(*m_db, someFields(QStringLiteral("Second")), QString(), false, &number, question);
        EXPECT_EQ(e.isDuplicate(), c.refused) << c.name;
        EXPECT_EQ(number, c.number) << c.name;
        EXPECT_EQ(asked, c.ask ? 1 : 0) << c.name;
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM customers")), 1) << c.name;
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM customers WHERE Last_Name = ?"),
                         {QString::fromLatin1(c.lastName)}), 1) << c.name;
        EXPECT_EQ(counter(), c.counterAfter) << c.name;
        EXPECT_FALSE(m_db->inTransaction()) << c.name;
    }
}

TEST_F(CustomerWriterTest, AFailedWriteLeavesTheCounterAlone)
{
    // Makes inserts into customers fail with the given text for as long as this object lives, here
    // to the end of the test.
    const RefusedWrite refused(*m_db, QStringLiteral("customers"), QStringLiteral("INSERT"), QStringLiteral("refused"));
    // Starts at a value add could not have left by chance, so the 0 below proves that a failure
    // resets it.
    int number = 7;
    const DbError e = CustomerWriter::add(*m_db, someFields(QStringLiteral("Novak")), QString(), false, &number);
    EXPECT_TRUE(e);
    EXPECT_TRUE(e.description.contains(QStringLiteral("refused"))) << e.description.toStdString();
    EXPECT_EQ(number, 0);
    EXPECT_EQ(counter(), 1);
    EXPECT_FALSE(m_db->inTransaction());
}

TEST_F(CustomerWriterTest, AnEditWritesOnlyOverTheCounterItWasReadWith)
{
    int number = 0;
    ASSERT_FALSE(CustomerWriter::add(*m_db, someFields(QStringLiteral("First")), QStringLiteral("GENERAL"), true, &number));
    ASSERT_FALSE(m_db->execute(QStringLiteral("INSERT INTO quotes (QuoteNum, customerID, Date) VALUES (5, ?, ?)"),
                             {number, QStringLiteral("2024-01-01 09:00:00")}));
    const struct {
        const char *name;
        qint64 readWith;
        qint64 customer;
        CustomerWriter::EditFailure failure;
        const char *lastName;  ///< stored afterwards
        qint64 counterAfter;
    } cases[] = {
        {"current", 0, number, CustomerWriter::EditFailure::None, "Edited", 1},
        {"changed since", 0, number, CustomerWriter::EditFailure::Changed, "Edited", 1},
        {"over the change seen", 1, number, CustomerWriter::EditFailure::None, "Edited", 2},
        {"gone", 2, 99, CustomerWriter::EditFailure::NotFound, "Edited", 2},
    };
    for (const auto &c : cases) {
        qint64 stored = -1;
        // Preset to a failure none of the cases expects, so edit has to set it even when it
        // succeeds.
        CustomerWriter::EditFailure failure = CustomerWriter::EditFailure::Reading;
        const DbError e = CustomerWriter::edit(
            *m_db, c.customer, {someFields(QStringLiteral("Edited")), QStringLiteral("OTHER"), false, std::nullopt},
            c.readWith, &stored, &failure);
        EXPECT_EQ(failure, c.failure) << c.name;
        EXPECT_EQ(bool(e), c.failure != CustomerWriter::EditFailure::None) << c.name;
        // A refused edit hands back the count now stored, 1, which the third case then uses to
        // write over the change.
        if (c.failure == CustomerWriter::EditFailure::Changed) {
            EXPECT_EQ(stored, 1) << c.name;
        }
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM customers WHERE Last_Name = ?"),
                         {QString::fromLatin1(c.lastName)}), 1) << c.name;
        // The last name reads Edited from the first case on, so this count is what tells a write
        // from a refusal.
        EXPECT_EQ(scalar(QStringLiteral("SELECT ChangeCount FROM customers WHERE CustomerID = ?"), {number}),
                  c.counterAfter) << c.name;
        EXPECT_FALSE(m_db->inTransaction()) << c.name;
    }
    // The number, the quotes and the counter of numbers stay as they were.
    EXPECT_EQ(scalar(QStringLiteral("SELECT CustomerID FROM customers")), number);
    // Editing a customer must not touch the quotes that refer to it, so the quote's own
    // ChangeCount is still 0.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM quotes WHERE customerID = ? AND ChangeCount = 0"), {number}), 1);
    EXPECT_EQ(counter(), 2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Taxable FROM customers")), 0);
}

} // namespace
