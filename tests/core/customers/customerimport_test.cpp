// The customer list in from CSV on a real data file: the editor's rules, numbers
// from the counter, all or nothing.
#include "core/customers/customerimport.h"
#include "core/customers/customertransfer.h"
#include "core/customers/customerwriter.h"
#include "core/data/backupcopy.h"
#include "core/inventory/itemtransfer.h"
#include "support/customerfixture.h"
#include "support/datatoolrun.h"
#include "support/testdatafile.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Handed to each write as the current time, so that the imports here do not depend on the clock.
const QDateTime Now(QDate(2026, 5, 4), QTime(10, 30, 15));
using Reason = ImportPlan::Reason;
// Rows joined to this heading give eight fields in this order. It carries its own line end, so a
// row can follow it directly; an empty first field leaves the customer's number to the counter.
const QByteArray Heading = "Customer #,First name,Last name,Ship to street,Margin (%),Account,Taxable,E-mail\r\n";

// Gives each test a new data file holding one customer, whose number the counter chose. The tests
// take a picture of the table with stored(), run an import, and compare the picture afterwards.
class Import : public ::testing::Test {
protected:
    Import() : m_db(m_file.open())
    {
        // Makes FieldCount empty texts at once, so the fields can be set by position and the ones
        // not set below stay empty.
        QStringList fields(CustomerWriter::FieldCount);
        fields[0] = QStringLiteral("Ann");
        fields[1] = QStringLiteral("Stored");
        // A stored name past the editor's box comes back as it is.
        fields[2] = QString(40, u'W');
        fields[13] = QStringLiteral("1 Main St");
        fields[18] = QStringLiteral("15");
        // A DbError is true when something went wrong, so EXPECT_FALSE means the customer was
        // stored. The number it got comes back in m_stored1.
        EXPECT_FALSE(CustomerWriter::add(*m_db, fields, QStringLiteral("GENERAL"), false, &m_stored1));
    }
    /// Every stored customer, one text each, change counter included; then the counter.
    QStringList stored()
    {
        // The cells are joined with a slash and split at it again by the tests, so a test value
        // with a slash in it would shift the cells after it.
        QStringList out;
        EXPECT_FALSE(m_db->readRows(QStringLiteral("SELECT * FROM customers ORDER BY CustomerID"), {},
                                  [&](const StoredRow &r) -> DbError {
                                      QStringList cells;
                                      for (int i = 0; i < r.columnCount(); ++i)
                                          cells << r.text(i);
                                      out << cells.join(u'/');
                                      return {};
                                  }));
        // The counter goes in as the last entry: the list is one longer than the number of
        // customers, and an import that moved only the counter would still show up as a
        // difference.
        QVariant counter;
        EXPECT_FALSE(m_db->scalar(QStringLiteral("SELECT CustomerNumber FROM Admin"), {}, &counter));
        return out << counter.toString();
    }
    QStringList accounts()
    {
        QStringList out;
        EXPECT_FALSE(m_db->readRows(QStringLiteral("SELECT Name FROM AccountNames ORDER BY Name"), {},
                                  [&](const StoredRow &r) -> DbError {
                                      out << r.text(0);
                                      return {};
                                  }));
        return out;
    }
    // A folder that does not exist lists no files, so the count is 0 until a first backup is made.
    int backups() const { return int(QDir(BackupCopy::folderFor(m_file.path())).entryList(QDir::Files).size()); }

    // Declared before m_db because the constructor opens the database from it; members are
    // destroyed in reverse order, so the database is closed before the file object goes.
    TestDataFile m_file;
    std::unique_ptr<Database> m_db;
    // The new numbers expected in the tests are worked out from this one, not written as fixed
    // values.
    int m_stored1 = 0;
};

// Puts sixteen faulty rows into one CSV, so that one check has to refuse each of them for its own
// reason and go on to the next. Refusals come in file order, which lets refusal i be compared with
// case i.
TEST_F(Import, EveryRowIsCheckedByTheEditorsRules)
{
    const struct {
        const char *row;
        const char *column;
        Reason reason;
    } cases[] = {
        {",,Doe,1 Elm,10,GENERAL,Yes,", "First name", Reason::Missing},
        {",Ann,,1 Elm,10,GENERAL,Yes,", "Last name", Reason::Missing},
        {",WWWWWWWWWWWWW,Doe,1 Elm,10,GENERAL,Yes,", "First name", Reason::TooLong},
        {",Ann,Doe,,10,GENERAL,Yes,", "Ship to first name", Reason::NoShipTo},
        {",Ann,Doe,1 Elm,,GENERAL,Yes,", "Margin (%)", Reason::Missing},
        {",Ann,Doe,1 Elm,1.,GENERAL,Yes,", "Margin (%)", Reason::NotANumber},
        {",Ann,Doe,1 Elm,x,GENERAL,Yes,", "Margin (%)", Reason::NotANumber},
        {",Ann,Doe,1 Elm,100,GENERAL,Yes,", "Margin (%)", Reason::TooLong},
        {",Ann,Doe,1 Elm,10,,Yes,", "Account", Reason::Missing},
        {",Ann,Doe,1 Elm,10,RETAIL,Yes,", "Account", Reason::NoAccount},
        {",Ann,Doe,1 Elm,10,GENERAL,maybe,", "Taxable", Reason::NotYesOrNo},
        {",Ann,\"Do\ne\",1 Elm,10,GENERAL,Yes,", "Last name", Reason::NotOneLine},
        {",Ann,Doe,1 Elm,10,GENERAL,Yes,WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW", "E-mail",
         Reason::TooLong},
        {"C-7,Ann,Doe,1 Elm,10,GENERAL,Yes,", "Customer #", Reason::NotANumber},
        {"100000,Ann,Doe,1 Elm,10,GENERAL,Yes,", "Customer #", Reason::TooLarge},
        {"500,Ann,Doe,1 Elm,10,GENERAL,Yes,", "Customer #", Reason::Repeated},
    };
    QByteArray csv = Heading;
    int line = 2;
    std::vector<int> lines;
    for (const auto &k : cases) {
        // The repeated number comes first on a line of its own, which is taken.
        if (k.reason == Reason::Repeated) {
            // The account and the "no" are in lower case and still accepted. This is the only row
            // taken, hence the plan.added of 1 at the end.
            csv += "500,Bob,Doe,1 Elm,10,general,no,\r\n";
            ++line;
        }
        csv += QByteArray(k.row) + "\r\n";
        lines.push_back(line);
        line += QByteArray(k.row).count('\n') + 1;
    }
    ImportPlan plan;
    // With the default options an unknown account is not created, which is why the RETAIL row
    // counts as refused.
    ASSERT_FALSE(CustomerImport::check(*m_db, csv, {}, &plan));
    ASSERT_EQ(plan.refused.size(), qsizetype(std::size(cases)));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const ImportPlan::Refusal &r = plan.refused.at(qsizetype(i));
        EXPECT_EQ(r.line, lines[i]) << cases[i].row;
        EXPECT_EQ(r.column, QString::fromLatin1(cases[i].column)) << cases[i].row;
        EXPECT_EQ(r.reason, cases[i].reason) << cases[i].row;
    }
    EXPECT_EQ(plan.added, 1);
}

// Runs the same three rows twice: first without leave to create the missing account, where one
// refused row holds back the other two, then with it, where all three are stored.
TEST_F(Import, NewCustomersTakeTheCountersNumbersAndMissingAccountsAreMadeWhenAsked)
{
    // The counter's next number is taken by a number the file gives: the counter's rows go round it.
    const QByteArray csv = Heading + ",Bob,New,2 Elm,5,retail,No,bob@example.com\r\n" +
                           QByteArray::number(m_stored1 + 1) + ",Cid,Given,3 Elm,0,GENERAL,,\r\n" +
                           ",Dee,New,4 Elm,7,GENERAL,yes,\r\n";
    // Taken before the first write, to show that a refused import leaves both the customers and
    // the counter as they were.
    const QStringList before = stored();
    ImportPlan plan;
    ASSERT_FALSE(CustomerImport::write(*m_db, csv, {}, false, Now, &plan));
    EXPECT_FALSE(plan.written);
    ASSERT_EQ(plan.refused.size(), 1);
    EXPECT_EQ(plan.refused.at(0).reason, Reason::NoAccount);
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(backups(), 0);

    ImportPlan::Options create;
    create.createMissing = true;
    ASSERT_FALSE(CustomerImport::write(*m_db, csv, create, false, Now, &plan));
    EXPECT_TRUE(plan.written);
    EXPECT_EQ(plan.added, 3);
    // The file says "retail"; the account is made in capitals, and Bob's row below holds it in
    // that form too.
    EXPECT_EQ(plan.newNames, QStringList{QStringLiteral("RETAIL")});
    EXPECT_EQ(accounts(), (QStringList{QStringLiteral("GENERAL"), QStringLiteral("RETAIL")}));
    EXPECT_EQ(backups(), 1);
    const QStringList after = stored();
    // One customer from the fixture, three imported, and the counter as the last entry.
    ASSERT_EQ(after.size(), 5);
    // Entries are in order of number, not of the file: Cid, who brings the first number after the
    // stored customer, comes before Bob. Cells 19, 20 and 21 hold the number, the account and the
    // taxable mark.
    auto row = [&](int i) { return after.at(i).split(u'/'); };
    EXPECT_EQ(row(1).at(19), QString::number(m_stored1 + 1));
    EXPECT_EQ(row(1).at(0), QStringLiteral("Cid"));
    EXPECT_EQ(row(1).at(21), QStringLiteral("1"));  // taxable, as the editor starts a new customer
    EXPECT_EQ(row(2).at(19), QString::number(m_stored1 + 2));
    EXPECT_EQ(row(2).at(0), QStringLiteral("Bob"));
    EXPECT_EQ(row(2).at(20), QStringLiteral("RETAIL"));
    EXPECT_EQ(row(2).at(21), QStringLiteral("0"));
    EXPECT_TRUE(after.at(2).contains(QStringLiteral("bob@example.com")));
    EXPECT_EQ(row(3).at(19), QString::number(m_stored1 + 3));
    // If the stored customer is number n, Cid has n+1, Bob n+2 and Dee n+3, so the counter must
    // stand at n+4.
    EXPECT_EQ(after.last(), QString::number(m_stored1 + 4));

    // The editor goes on from the counter.
    int next = 0;
    ASSERT_FALSE(CustomerWriter::add(*m_db, QStringList{QStringLiteral("Eve")}, QStringLiteral("GENERAL"), true, &next));
    EXPECT_EQ(next, m_stored1 + 4);
}

// Sends an export straight back through the import, then a file with just three columns, once with
// the default options and once with updating asked for.
TEST_F(Import, AnExportReadBackChangesNothingAndStoredNumbersAreSkippedOrUpdated)
{
    const QString out = m_file.folder() + QStringLiteral("customers.csv");
    QString error;
    ASSERT_TRUE(CustomerTransfer::exportTo(*m_db, out, &error)) << error.toStdString();
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray exported = f.readAll();
    const QStringList before = stored();
    ImportPlan::Options update;
    update.existing = ImportPlan::Existing::Update;
    ImportPlan plan;
    ASSERT_FALSE(CustomerImport::write(*m_db, exported, update, false, Now, &plan));
    EXPECT_TRUE(plan.refused.isEmpty()) << int(plan.refused.value(0).reason);
    // Updating is asked for, but a row equal to the stored customer counts as skipped, not
    // updated. With no changes to write, no backup is made either.
    EXPECT_EQ(plan.skipped, 1);
    EXPECT_EQ(plan.changes(), 0);
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(backups(), 0);

    // The headings differ in case from those of the other tests, "customerid" stands in for
    // "Customer #", and the lines end in a bare line feed; all of this must be accepted.
    const QByteArray changed = "customerid,LAST NAME,e-mail\n" + QByteArray::number(m_stored1) + ",Changed,a@b.c\n";
    ASSERT_FALSE(CustomerImport::write(*m_db, changed, {}, false, Now, &plan));
    // The default options leave a customer whose number is already stored alone, even though the
    // last name differs.
    EXPECT_EQ(plan.skipped, 1);
    EXPECT_EQ(stored(), before);
    ASSERT_FALSE(CustomerImport::write(*m_db, changed, update, false, Now, &plan));
    EXPECT_EQ(plan.updated, 1);
    const QStringList row = stored().at(0).split(u'/');
    EXPECT_EQ(row.at(0), QStringLiteral("Ann"));  // the columns the file leaves out stay
    EXPECT_EQ(row.at(1), QStringLiteral("Changed"));
    EXPECT_EQ(row.at(2), QString(40, u'W'));
    EXPECT_TRUE(stored().at(0).contains(QStringLiteral("a@b.c")));
}

// Provokes an engine error after hundreds of rows have gone in, for customers and then for items,
// and checks that the rows, the counter and the newly made account or category are all gone again.
TEST_F(Import, AFailureHalfWayWritesNothing)
{
    QByteArray customers = Heading, items = "Item #,Category,Desc.,Cost\n";
    for (int i = 0; i < 600; ++i) {
        customers += ",N" + QByteArray::number(i) + ",Doe,1 Elm,10,NEWACCT,Yes,\r\n";
        items += "N" + QByteArray::number(i) + ",NewCat,Bolt,1\n";
    }
    // Half-way through, a row the import is about to write appears in the open
    // transaction: the engine refuses the import's own row when it comes.
    const auto clash = [&](const QString &sql) {
        // The inner function is called after clash has returned, so it keeps its own copy of the
        // SQL. It returns true at each call, so that the import goes on until it meets the planted
        // row.
        return [this, sql](int done, int) {
            if (done == 250) {
                EXPECT_FALSE(m_db->execute(sql));
            }
            return true;
        };
    };
    const QStringList before = stored();
    const QStringList accountsBefore = accounts();
    ImportPlan::Options create;
    create.createMissing = true;
    ImportPlan plan;
    // Row N0 takes the number after the stored customer, so m_stored1 + 400 belongs to N399, the
    // 400th row: after the report at 250, where the clash is planted, and before the one at 500.
    const DbError e = CustomerImport::write(
        *m_db, customers, create, false, Now, &plan,
        clash(QStringLiteral("INSERT INTO customers (CustomerID) VALUES (%1)").arg(m_stored1 + 400)));
    EXPECT_TRUE(e.isDuplicate()) << e.description.toStdString();
    EXPECT_FALSE(plan.written);
    // The planted row was inserted inside the import's transaction, so the rollback removes it as
    // well and the old picture matches exactly.
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(accounts(), accountsBefore);

    const DbError itemError = ItemTransfer::write(
        *m_db, items, create, false, Now, &plan,
        clash(QStringLiteral("INSERT INTO items (ItemNum, Category) VALUES ('N400', 'Service')")));
    EXPECT_TRUE(itemError.isDuplicate()) << itemError.description.toStdString();
    EXPECT_FALSE(plan.written);
    QVariant count;
    ASSERT_FALSE(m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM items"), {}, &count));
    EXPECT_EQ(count.toInt(), 0);
    ASSERT_FALSE(m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM categories WHERE Name = 'NewCat'"), {}, &count));
    EXPECT_EQ(count.toInt(), 0);
}

// A progress function that returns false stops the import. That is not an error: write returns no
// DbError and the plan says cancelled.
TEST_F(Import, CancelWritesNothing)
{
    QByteArray customers = Heading, items = "Item #,Category,Desc.,Cost\n";
    for (int i = 0; i < 600; ++i) {
        customers += ",N" + QByteArray::number(i) + ",Doe,1 Elm,10,GENERAL,Yes,\r\n";
        items += "N" + QByteArray::number(i) + ",Service,Labour,1\n";
    }
    const QStringList before = stored();
    QList<int> seen;
    const ImportPlan::Progress cancelLate = [&](int done, int total) {
        seen << done;
        EXPECT_EQ(total, 600);
        // Reports come at 0, 250 and 500 rows, so the answer turns false at the third, with 100 of
        // the 600 rows still to go.
        return done < 500;
    };
    ImportPlan plan;
    ASSERT_FALSE(CustomerImport::write(*m_db, customers, {}, false, Now, &plan, cancelLate));
    EXPECT_TRUE(plan.cancelled);
    EXPECT_FALSE(plan.written);
    // Checked before the items run, which adds its own reports to the same list.
    EXPECT_EQ(seen, (QList<int>{0, 250, 500}));
    EXPECT_EQ(stored(), before);

    ASSERT_FALSE(ItemTransfer::write(*m_db, items, {}, false, Now, &plan, cancelLate));
    EXPECT_TRUE(plan.cancelled);
    QVariant count;
    ASSERT_FALSE(m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM items"), {}, &count));
    EXPECT_EQ(count.toInt(), 0);
}

// Runs the command-line tool on one good and one faulty row in three ways: a dry run, a plain
// import, and an import that leaves refused rows out.
TEST_F(Import, TheToolImportsCustomersAndListsRefusalsWithTheirLines)
{
    const QString csv = m_file.folder() + QStringLiteral("in.csv");
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Heading + ",Bob,New,2 Elm,5,GENERAL,No,\r\n,Cid,New,3 Elm,x,GENERAL,No,\r\n");
    // Closing writes out what is still buffered, so the tool finds the whole file.
    f.close();
    const QStringList before = stored();
    QString out, err;
    const QStringList import = {QStringLiteral("import"), m_file.path(), QStringLiteral("customers"), csv};
    EXPECT_EQ(DataToolRun::run(import + QStringList{QStringLiteral("--dry-run")}, &out, &err), 0);
    EXPECT_TRUE(out.contains(QStringLiteral("line 3: Margin (%) 'x' is not a number"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("to add 1, to update 0, skipped 0, refused 1"))) << out.toStdString();
    // The dry run ended with 0 despite the refusal, but a real import with a refused row ends with
    // 1 and stores nothing, not even the good row.
    EXPECT_EQ(DataToolRun::run(import, &out, &err), 1);
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(DataToolRun::run(import + QStringList{QStringLiteral("--skip-refused")}, &out, &err), 0)
        << err.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("added 1, updated 0, skipped 0, refused 1"))) << out.toStdString();
    EXPECT_EQ(stored().size(), before.size() + 1);
}

} // namespace
