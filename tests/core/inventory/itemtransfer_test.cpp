// The catalogue in and out as CSV on a real data file.
#include "core/data/backupcopy.h"
#include "core/data/sharedlists.h"
#include "core/inventory/itemtransfer.h"
#include "support/customerfixture.h"
#include "support/datatoolrun.h"
#include "support/testdatafile.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// A fixed time given to every write, so the date column of a new or changed item can be compared
// as exact text.
const QDateTime Now(QDate(2026, 5, 4), QTime(10, 30, 15));
using Reason = ItemTransfer::Reason;

// Each test starts with the category Hardware and two items in it. PC-1 is an ordinary item; W2
// holds values that a new row would be refused for, which lets the export test show that such an
// item can still be read back. The tests compare stored() before and after a call, so a write to
// any of its columns shows up.
class Transfer : public ::testing::Test {
protected:
    Transfer() : m_db(m_file.open())
    {
        CustomerFixture::addCategory(*m_db, QStringLiteral("Hardware"));
        // Cost is kept in ten-thousandths: 125000 is the 12.50 that the export test expects.
        add(QStringLiteral("PC-1"), QStringLiteral("Hardware"), QStringLiteral("Desktop|tower"), 125000, 5, 8, 0);
        // Stored values past the editor's boxes and a count that went below zero.
        add(QStringLiteral("W2"), QStringLiteral("Hardware"), QString(60, u'W') + u'|' + QString(50, u'W'), 1250, -3, 0,
            2);
    }
    // Inserts straight by SQL, past the checks under test, so values they would refuse can be
    // stored. NumSold 3 and the 2025 date are the same for each item, which makes it visible when
    // an import touches them. ChangeCount is left to the table.
    void add(const QString &num, const QString &cat, const QString &desc, qint64 cost, int onHand, int reorder,
             int onOrder)
    {
        m_file.exec(QStringLiteral("INSERT INTO items (ItemNum, Category, Description, Cost, NumOnHand, ReorderAt, "
                                 "OnOrder, NumSold, \"update\") VALUES (?, ?, ?, ?, ?, ?, ?, 3, '2025-12-01 08:00:00')"),
                  {num, cat, desc, cost, onHand, reorder, onOrder});
    }
    /// Every stored item, one text each, change counter and date included.
    QStringList stored()
    {
        QStringList out;
        // The order by ItemNum is what lets tests pick items by position: N1 and N3 sort before
        // PC-1, and PC-1 before W2.
        EXPECT_FALSE(m_db->readRows(QStringLiteral("SELECT ItemNum, Category, Description, Cost, NumOnHand, ReorderAt, "
                                                 "OnOrder, NumSold, \"update\", ChangeCount FROM items ORDER BY ItemNum"),
                                  {}, [&](const StoredRow &r) -> DbError {
                                      QStringList cells;
                                      for (int i = 0; i < r.columnCount(); ++i)
                                          cells << r.text(i);
                                      out << cells.join(u'/');
                                      return {};
                                  }));
        return out;
    }
    QStringList categories()
    {
        QStringList out;
        EXPECT_FALSE(SharedLists::loadCategories(*m_db, out));
        return out;
    }
    // Counts the copies made for this data file. A folder that does not exist lists no files, so 0
    // also covers the case where no copy was ever made.
    int backups() const
    {
        return int(QDir(BackupCopy::folderFor(m_file.path())).entryList(QDir::Files).size());
    }

    // Must stay above m_db: the constructor opens the database from it, and members are destroyed
    // in reverse order, so the connection goes before the file it belongs to.
    TestDataFile m_file;
    std::unique_ptr<Database> m_db;
};

TEST_F(Transfer, EveryRowIsCheckedByTheEditorsRules)
{
    const struct {
        const char *row;
        int line;
        const char *column;
        Reason reason;
    } cases[] = {
        {",Hardware,Bolt,1", 2, "Item #", Reason::Missing},
        {"WWWWWWWWWWWWWWWWWWWWW,Hardware,Bolt,1", 3, "Item #", Reason::TooLong},
        {"A|1,Hardware,Bolt,1", 4, "Item #", Reason::BarInNumber},
        {"N1,,Bolt,1", 5, "Category", Reason::Missing},
        {"N2,Nowhere,Bolt,1", 6, "Category", Reason::NoCategory},
        {"N3,Hardware,,1", 7, "Desc.", Reason::Missing},
        {"N4,Hardware,|second,1", 8, "Desc.", Reason::Missing},
        {"N5,Hardware,WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW|WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW,1",
         9, "Desc.", Reason::TooLong},
        {"N6,Hardware,Bolt,abc", 10, "Cost", Reason::NotANumber},
        {"N7,Hardware,Bolt,-1", 11, "Cost", Reason::NotANumber},
        {"N8,Hardware,Bolt,", 12, "Cost", Reason::Missing},
        {"N9,Hardware,Bolt,99999999999999999", 13, "Cost", Reason::TooLarge},
        {"N10,Hardware,Bolt,1,x", 14, "On hand", Reason::NotANumber},
        {"N11,Hardware,Bolt,1,123456789", 15, "On hand", Reason::TooLong},
        {"N12,Hardware,Bolt,1,-2", 16, "On hand", Reason::NotANumber},
        {"pc-1,Hardware,Bolt,1,1", 17, "Item #", Reason::Repeated},
    };
    // On hand is the last column, so rows that end after the cost simply leave it out and are not
    // refused for that.
    QByteArray csv = "Item #,Category,Desc.,Cost,On hand\r\n";
    for (const auto &k : cases)
        csv += QByteArray(k.row) + "\r\n";
    // The first spelling of a number is taken; a later one is refused.
    csv.replace("pc-1,", "PC-1,Hardware,Desktop|tower,12.5,5\r\npc-1,");
    ItemTransfer::Plan plan;
    ASSERT_FALSE(ItemTransfer::check(*m_db, csv, {}, &plan));
    // Stops here on a wrong count, because the loop below reads refusals by index and relies on
    // them coming in file order.
    ASSERT_EQ(plan.refused.size(), qsizetype(std::size(cases)));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const ItemTransfer::Refusal &r = plan.refused.at(qsizetype(i));
        EXPECT_EQ(r.line, cases[i].line + (i + 1 == std::size(cases) ? 1 : 0)) << cases[i].row;
        EXPECT_EQ(r.column, QString::fromLatin1(cases[i].column)) << cases[i].row;
        EXPECT_EQ(r.reason, cases[i].reason) << cases[i].row;
    }
    // The inserted PC-1 row is valid but already stored, and the default options skip such items.
    EXPECT_EQ(plan.skipped, 1);
    EXPECT_EQ(plan.added + plan.updated, 0);
}

TEST_F(Transfer, ARefusedRowWritesNothingUnlessTheRestIsAskedFor)
{
    const QStringList before = stored();
    // Semicolons, headings in other cases and DESCRIPTION for Desc. are all accepted, so Category
    // is the only heading reported as missing.
    const QByteArray csv = "item #;DESCRIPTION;cost;Colour\nN1;Bolt;1.5;red\nN2;Nut;abc;blue\n";
    ItemTransfer::Plan plan;
    ItemTransfer::Options options;
    // The fourth argument asks for the good rows to be written in spite of refusals. Refused
    // content is not an error of the call: the result stays empty and plan.written tells whether
    // anything was stored.
    ASSERT_FALSE(ItemTransfer::write(*m_db, csv, options, false, Now, &plan));
    EXPECT_EQ(plan.missingHeadings, QStringList{QStringLiteral("Category")});
    EXPECT_FALSE(plan.written);

    const QByteArray withCategory = "item #;DESCRIPTION;cost;Colour;category\nN1;Bolt;1.5;red;Parts\n"
                                    "N2;Nut;abc;blue;Parts\nN3;Labour;40;;Service\n";
    ASSERT_FALSE(ItemTransfer::write(*m_db, withCategory, options, false, Now, &plan));
    EXPECT_FALSE(plan.written);
    // N2 has both an unknown category and a bad cost but is counted once. N3 passes, since Service
    // is stored.
    EXPECT_EQ(plan.refused.size(), 2); // Parts is not stored
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(backups(), 0);

    options.createMissing = true;
    ASSERT_FALSE(ItemTransfer::write(*m_db, withCategory, options, false, Now, &plan));
    EXPECT_FALSE(plan.written);
    ASSERT_EQ(plan.refused.size(), 1);
    EXPECT_EQ(plan.refused.at(0).line, 3);
    EXPECT_EQ(plan.unknownHeadings, QStringList{QStringLiteral("Colour")});
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(categories(), (QStringList{QStringLiteral("Hardware"), QStringLiteral("Service")}));

    ASSERT_FALSE(ItemTransfer::write(*m_db, withCategory, options, true, Now, &plan));
    EXPECT_TRUE(plan.written);
    EXPECT_EQ(plan.added, 2);
    EXPECT_EQ(backups(), 1);
    EXPECT_EQ(plan.backup.isEmpty(), false);
    // The new category goes before "Service"; a service has one on hand and nothing to reorder.
    EXPECT_EQ(categories(),
              (QStringList{QStringLiteral("Hardware"), QStringLiteral("Parts"), QStringLiteral("Service")}));
    // 1.5 is stored as 15000 and 40 as 400000. N1 and N3 sort first, so they are at positions 0
    // and 1.
    const QStringList after = stored();
    ASSERT_EQ(after.size(), before.size() + 2);
    EXPECT_EQ(after.at(0), QStringLiteral("N1/Parts/Bolt/15000/0/0/0/0/2026-05-04 10:30:15/0"));
    EXPECT_EQ(after.at(1), QStringLiteral("N3/Service/Labour/400000/1/0/0/0/2026-05-04 10:30:15/0"));
}

TEST_F(Transfer, StoredNumbersAreSkippedOrUpdatedAndAnExportReadBackChangesNothing)
{
    const QString out = m_file.folder() + QStringLiteral("items.csv");
    QString error;
    ASSERT_TRUE(ItemTransfer::exportTo(*m_db, out, &error)) << error.toStdString();
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray exported = f.readAll();
    EXPECT_TRUE(exported.startsWith("\xEF\xBB\xBFItem #,Desc.,Cost,On hand,Reorder at,On order,Updated,Category\r\n"));
    // The time of day is not exported: 2025-12-01 08:00:00 becomes 2025-12-01. Reading the file
    // back must therefore not take that shorter date for a change.
    EXPECT_TRUE(exported.contains("\r\nPC-1,Desktop|tower,12.50,5,8,0,2025-12-01,Hardware\r\n"));

    const QStringList before = stored();
    ItemTransfer::Options update;
    update.existing = ItemTransfer::Existing::Update;
    ItemTransfer::Plan plan;
    ASSERT_FALSE(ItemTransfer::write(*m_db, exported, update, false, Now, &plan));
    // W2 goes out with a count of -3 and an overlong description, yet is not refused when it comes
    // back unchanged. Both items count as skipped even under Update, so no date, change counter or
    // backup results.
    EXPECT_TRUE(plan.refused.isEmpty()) << plan.refused.value(0).line;
    EXPECT_EQ(plan.skipped, 2);
    EXPECT_EQ(plan.added + plan.updated, 0);
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(backups(), 0);

    // The number is spelled in lower case to show that it still finds PC-1.
    const QByteArray changed = "Item #,Desc.,Cost,Category\npc-1,Desktop|mini,99,Hardware\n";
    ASSERT_FALSE(ItemTransfer::write(*m_db, changed, {}, false, Now, &plan));
    EXPECT_EQ(plan.skipped, 1);
    EXPECT_EQ(stored(), before);
    // With Update the same bytes now change the item: 99 becomes 990000, the date becomes Now and
    // the change counter goes from 0 to 1.
    ASSERT_FALSE(ItemTransfer::write(*m_db, changed, update, false, Now, &plan));
    EXPECT_EQ(plan.updated, 1);
    // The stored spelling of the number stays, and so do the counts the file leaves out.
    EXPECT_EQ(stored().at(0), QStringLiteral("PC-1/Hardware/Desktop|mini/990000/5/8/0/3/2026-05-04 10:30:15/1"));
}

TEST_F(Transfer, AnUnterminatedQuoteWritesNothingAndTheToolNamesItsLine)
{
    const QString csv = m_file.folder() + QStringLiteral("bad.csv");
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("Item #,Category,Desc.,Cost\nN1,Hardware,Bolt,1\nN2,Hardware,\"Nut,2\nN3,Hardware,Pin,3\n");
    // Closing flushes the text to disk before the tool opens the file by its path.
    f.close();
    const QStringList before = stored();
    QString out, err;
    EXPECT_EQ(DataToolRun::run({QStringLiteral("import"), m_file.path(), QStringLiteral("items"), csv}, &out, &err), 1);
    EXPECT_TRUE(err.contains(QStringLiteral("line 3: a quote is not closed"))) << err.toStdString();
    EXPECT_EQ(stored(), before);
}

TEST_F(Transfer, TheToolListsRefusalsAndWritesOnlyWhenTold)
{
    const QString csv = m_file.folder() + QStringLiteral("in.csv");
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("Item #,Category,Desc.,Cost\nN1,Hardware,Bolt,1\nN2,Hardware,Nut,abc\n");
    f.close();
    const QStringList before = stored();
    QString out, err;
    // Both runs below share these arguments, so the added switch alone accounts for the different
    // result.
    const QStringList import = {QStringLiteral("import"), m_file.path(), QStringLiteral("items"), csv};
    EXPECT_EQ(DataToolRun::run(import, &out, &err), 1);
    EXPECT_TRUE(out.contains(QStringLiteral("line 3: Cost 'abc' is not a number"))) << out.toStdString();
    EXPECT_EQ(stored(), before);
    // Once told to skip refused rows, the tool returns 0 even though one row was refused; N1 is
    // the one item added.
    EXPECT_EQ(DataToolRun::run(import + QStringList{QStringLiteral("--skip-refused")}, &out, &err), 0)
        << err.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("added 1, updated 0, skipped 0, refused 1"))) << out.toStdString();
    EXPECT_EQ(stored().size(), before.size() + 1);
}

} // namespace
