/*
 * Drives Database directly and checks what callers rely on whichever engine is behind it. The
 * fixture gives each test its own data file and one open connection; addCompany() writes customers
 * and column() reads them back as text. Transactions nest on that connection, so the order of
 * begin, rollback and commit matters. The presence test does without the fixture, because it has
 * to decide itself when each connection opens and closes.
 */
#include "core/data/database.h"
#include "core/data/transaction.h"
#include "support/otherprocess.h"
#include "support/testdatafile.h"

#include <QByteArray>
#include <gtest/gtest.h>
#include <limits>

// What every engine gives the core alike: the values it stores and reads back,
// its transactions, its case-blind searches and order, and its presence lock.
namespace {

class Engine : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_db = m_file.open();
        // A fatal failure in SetUp keeps the test body from running, so the tests may use m_db
        // without checking it.
        ASSERT_TRUE(m_db);
    }
    // Gives the first column of each row, in the order of the query. A failed read is recorded as
    // a test failure, and the rows gathered until then are still returned.
    QStringList column(const QString &sql, const QVariantList &values = {})
    {
        QStringList out;
        EXPECT_FALSE(m_db->readRows(sql, values, [&out](const StoredRow &r) {
            out << r.text(0);
            return DbError{};
        })) << sql.toStdString();
        return out;
    }
    // The assertion leaves only this helper, so the calling test goes on after a failed insert.
    void addCompany(int id, const QString &company)
    {
        ASSERT_FALSE(m_db->execute(QStringLiteral("INSERT INTO customers (CustomerID, Company, AcctName) VALUES (?, ?, 'GENERAL')"),
                                   {id, company}));
    }

    // The file is declared before the connection because members are destroyed in reverse: the
    // connection closes first, then the file goes.
    TestDataFile m_file;
    std::unique_ptr<Database> m_db;
};

TEST_F(Engine, StoresAndReadsBackEveryKindOfValueAsItWasGiven)
{
    // The length must be given, since the first byte is zero and would otherwise end the text at
    // once. Nine takes the eight bytes written here and the zero that ends the literal.
    const QByteArray bytes("\x00\x01\xff PNG\x00", 9);
    // What is read may differ from what was stored: an int comes back as a 64-bit number, and a
    // leading byte-order mark is gone.
    struct Case {
        const char *name;
        QVariant stored;
        QVariant read;
    } cases[] = {
        {"largest whole number", QVariant(std::numeric_limits<qint64>::max()), QVariant(std::numeric_limits<qint64>::max())},
        {"negative", QVariant(-42), QVariant(qint64(-42))},
        {"no value", QVariant(), QVariant()},
        {"text with quotes and a question mark", QVariant(QStringLiteral("O'Brien \"?\"")),
         QVariant(QStringLiteral("O'Brien \"?\""))},
        {"text beyond the box", QVariant(QString(300, u'W')), QVariant(QString(300, u'W'))},
        {"letters of every script", QVariant(QStringLiteral("Ärger ש 漢字 😀")), QVariant(QStringLiteral("Ärger ש 漢字 😀"))},
        {"byte-order mark left off", QVariant(QStringLiteral("\uFEFFAcme")), QVariant(QStringLiteral("Acme"))},
        {"bytes with zeros", QVariant(bytes), QVariant(bytes)},
    };
    for (const Case &c : cases) {
        // The type of the stored value picks a column that can hold it. The case without a value
        // has neither type and so lands in Footer with the texts.
        const bool blob = c.stored.typeId() == QMetaType::QByteArray;
        const bool whole = c.stored.typeId() == QMetaType::Int || c.stored.typeId() == QMetaType::LongLong;
        const QString column = blob ? QStringLiteral("Logo") : whole ? QStringLiteral("QuoteNumber")
                                                                     : QStringLiteral("Footer");
        ASSERT_FALSE(m_db->execute(QStringLiteral("UPDATE Admin SET %1 = ?").arg(column), {c.stored})) << c.name;
        QVariant back;
        ASSERT_FALSE(m_db->scalar(QStringLiteral("SELECT %1 FROM Admin").arg(column), {}, &back)) << c.name;
        // isNull() accepts both an invalid variant and a typed null, so either way of reporting no
        // value passes.
        if (!c.read.isValid()) {
            EXPECT_TRUE(back.isNull()) << c.name;
            continue;
        }
        // The type is compared on its own because QVariant treats equal numbers of different types
        // as equal: an int -42 would pass the next check.
        EXPECT_EQ(back.typeId(), c.read.typeId()) << c.name;
        EXPECT_EQ(back, c.read) << c.name;
    }
}

TEST_F(Engine, ASumOfWholeNumbersIsAWholeNumberAndAQuestionMarkInATextIsNoValue)
{
    // The totals are 1, 2 and 3 million million, so their sum of 6,000,000,000,000 is far beyond
    // 32 bits.
    for (int i = 1; i <= 3; ++i)
        ASSERT_FALSE(m_db->execute(QStringLiteral("INSERT INTO quotes (QuoteNum, customerID, total) VALUES (?, 1, ?)"),
                                   {i, qint64(1'000'000'000'000) * i}));
    bool found = false;
    QVariantList row;
    // Only one value is passed, for the comparison with total. Were the quoted question mark
    // counted as well, two values would be wanted and the call would fail.
    ASSERT_FALSE(m_db->row(QStringLiteral("SELECT SUM(total), COUNT(*), '?' FROM quotes WHERE total > ?"), {0}, &row,
                           &found));
    ASSERT_TRUE(found);
    EXPECT_EQ(row.at(0), QVariant(qint64(6'000'000'000'000)));
    EXPECT_EQ(row.at(1), QVariant(qint64(3)));
    EXPECT_EQ(row.at(2), QVariant(QStringLiteral("?")));
    // Two places and one value: the call must be refused, not run with a gap.
    const DbError e = m_db->execute(QStringLiteral("UPDATE quotes SET total = ? WHERE QuoteNum = ?"), {1});
    EXPECT_TRUE(e);
    EXPECT_EQ(e.description, QStringLiteral("Parameter count mismatch"));
}

TEST_F(Engine, ASavepointRolledBackLeavesTheRestOfTheTransaction)
{
    ASSERT_FALSE(m_db->begin());
    addCompany(1, QStringLiteral("Kept"));
    // A begin inside an open transaction sets a savepoint, and the next rollback or commit applies
    // to that inner level only.
    ASSERT_FALSE(m_db->begin());
    addCompany(2, QStringLiteral("Undone"));
    // A failure inside the savepoint: the savepoint is undone, not the transaction.
    const DbError duplicate = m_db->execute(QStringLiteral("INSERT INTO customers (CustomerID) VALUES (1)"));
    EXPECT_TRUE(duplicate.isDuplicate()) << duplicate.description.toStdString();
    ASSERT_FALSE(m_db->rollback());
    addCompany(3, QStringLiteral("Also kept"));
    // The rollback has already closed the inner level, so this single commit ends the whole
    // transaction.
    ASSERT_FALSE(m_db->commit());
    EXPECT_FALSE(m_db->inTransaction());
    EXPECT_EQ(column(QStringLiteral("SELECT Company FROM customers ORDER BY CustomerID")),
              (QStringList{"Kept", "Also kept"}));
    // A transaction whose body fails leaves nothing.
    const DbError failed = Transaction::run(*m_db, [this] {
        // Customer 4 goes in without trouble; the duplicate of customer 3 then returns an error,
        // which makes Transaction undo both. The count stays at 2, customers 1 and 3.
        addCompany(4, QStringLiteral("Gone"));
        return m_db->execute(QStringLiteral("INSERT INTO customers (CustomerID) VALUES (3)"));
    });
    EXPECT_TRUE(failed.isDuplicate());
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM customers")), QStringList{"2"});
}

TEST_F(Engine, SearchesAreBlindToTheCaseOfAToZOnlyAndOrderToItsCase)
{
    const QStringList companies{"apple", "Banana", "50% off", "50x off", "ab_c", "abxc", "ÄRGER", "ärger", "cherry"};
    for (int i = 0; i < companies.size(); ++i)
        addCompany(i + 1, companies.at(i));
    // beginsWith() supplies the condition with its placeholder and likePrefix() the value for it;
    // the two belong together.
    const auto search = [this](const QString &prefix) {
        return column(QStringLiteral("SELECT Company FROM customers WHERE %1 ORDER BY CustomerID")
                          .arg(m_db->beginsWith(QStringLiteral("Company"))),
                      {Database::likePrefix(prefix)});
    };
    EXPECT_EQ(search(QStringLiteral("AP")), QStringList{"apple"});
    EXPECT_EQ(search(QStringLiteral("bAn")), QStringList{"Banana"});
    // Percent and underscore are wildcards in LIKE. Taken as such, "50%" would also find "50x
    // off", and "ab_" would also find "abxc".
    EXPECT_EQ(search(QStringLiteral("50%")), QStringList{"50% off"});
    EXPECT_EQ(search(QStringLiteral("ab_")), QStringList{"ab_c"});
    // The lower-case "ärger" must not be found, since only A to Z are matched without regard to
    // case.
    EXPECT_EQ(search(QStringLiteral("ÄR")), QStringList{"ÄRGER"});
    // Letters beyond A-Z take the engine's own order; those of A-Z are ordered blind to case.
    EXPECT_EQ(column(QStringLiteral("SELECT Company FROM customers WHERE CustomerID <= 6 ORDER BY Company")),
              (QStringList{"50% off", "50x off", "ab_c", "abxc", "apple", "Banana"}));
}

TEST_F(Engine, SizesAndColumnsAreTheSchemaWritersOwn)
{
    EXPECT_EQ(m_db->definedSize(QStringLiteral("customers"), QStringLiteral("Company")), 25);
    // Table and column names are found whatever their case.
    EXPECT_EQ(m_db->definedSize(QStringLiteral("Customers"), QStringLiteral("notes")), 250);
    EXPECT_EQ(m_db->definedSize(QStringLiteral("quotes"), QStringLiteral("Line24")), 40);
    // A column that holds a number has no text length, which is reported as 0.
    EXPECT_EQ(m_db->definedSize(QStringLiteral("quotes"), QStringLiteral("total")), 0);
    QStringList names;
    ASSERT_FALSE(m_db->columnNames(QStringLiteral("customers"), &names));
    // Guards the access to index 19 below.
    ASSERT_GE(names.size(), 20);
    // As the engine finds them quoted: a server keeps them in lower case.
    EXPECT_EQ(names.at(0).toLower(), QStringLiteral("first_name"));
    EXPECT_EQ(names.at(19).toLower(), QStringLiteral("customerid"));
    // No customer has been added, so the update changes no row; it shows that a name from
    // columnNames() works once quoted.
    ASSERT_FALSE(m_db->execute(QStringLiteral("UPDATE customers SET %1 = 'x'").arg(Database::quotedName(names.at(0)))));
}

TEST(EnginePresence, AdministrationIsRefusedWhileAnotherCopyIsOpenAndTakenOnceItCloses)
{
    TestDataFile file;
    {
        // The inner block sets how long the other process and the shared connection live: both are
        // gone at its end, before exclusive use is tried again.
        OtherProcess other(file.path());
        // The other process must really have the file open first, or the refusal below would prove
        // nothing.
        ASSERT_TRUE(other.holding());
        DbError e;
        EXPECT_FALSE(Database::open(file.path(), Database::Mode::Exclusive, &e));
        EXPECT_EQ(e.number, DbError::LockRefused);
        EXPECT_EQ(e.description, QStringLiteral("Couldn't use '%1'; file already in use.").arg(file.path()));
        std::unique_ptr<Database> shared = Database::open(file.path(), Database::Mode::Shared, &e);
        EXPECT_TRUE(shared) << e.description.toStdString();
    }
    DbError e;
    std::unique_ptr<Database> admin = Database::open(file.path(), Database::Mode::Exclusive, &e);
    ASSERT_TRUE(admin) << e.description.toStdString();
    // The lock works the other way too: while admin is alive, even a shared open from this same
    // process is refused.
    EXPECT_FALSE(Database::open(file.path(), Database::Mode::Shared, &e));
    EXPECT_EQ(e.number, DbError::LockRefused);
}

} // namespace
