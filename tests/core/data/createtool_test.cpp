/*
 * Runs the tallyman-data program as a separate process and checks the files, messages and exit
 * codes it leaves. The fixture gives each test a temporary folder of its own; create() runs the
 * tool there, checks that tlydata.mdb stands alone, and hands back a shared connection through
 * which column() and direct selects read the schema, the query plans and the rows. Tests about
 * refusals, damage, locks and races start the tool themselves, on a file prepared beforehand or
 * beside a second process that holds it. The test that damages a file closes the connection from
 * create() first, then compares the raw bytes before and after the run.
 */
#include "core/data/database.h"
#include "core/data/schema.h"
#include "core/printing/reportbuilder.h"
#include "support/filedamage.h"
#include "support/otherprocess.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// What `tallyman-data create` writes, checked through the tool itself.
namespace {

struct ToolRun {
    // Starts at -1, the same value runTool() gives for a crash, so a run without a normal end is
    // not taken for success.
    int exitCode = -1;
    QString error;
};

// Blocks until the tool ends or a minute has passed. The exit code counts only after a normal
// exit; a crash gives -1. The error text is trimmed, so the tool's closing line break is gone and
// tests can compare the message with startsWith, endsWith or a search for inner line breaks.
ToolRun runTool(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral(TALLYMAN_DATA_TOOL), args);
    p.waitForFinished(60000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromLocal8Bit(p.readAllStandardError()).trimmed()};
}

class CreateTool : public ::testing::Test {
protected:
    QString path(const char *name) const { return m_dir.filePath(QString::fromLatin1(name)); }
    // Extra arguments go after the path, as in create tlydata.mdb --demo. The checks are EXPECT
    // and not ASSERT because ASSERT can only be used in a function returning void; the pointer may
    // therefore be null, and a caller that goes on to use it has to ASSERT it first.
    std::unique_ptr<Database> create(const QStringList &extra = {})
    {
        const ToolRun r = runTool(QStringList{QStringLiteral("create"), path("tlydata.mdb")} + extra);
        EXPECT_EQ(r.exitCode, 0) << r.error.toStdString();
        // Nothing beside the new file: no temporary file, lock file or journal.
        EXPECT_EQ(entries(), QStringList{QStringLiteral("tlydata.mdb")});
        // Opened only after the folder was listed: a copy that holds the file has a tlydata.ldb
        // beside it, which would spoil the check for a lone file.
        DbError e;
        auto db = Database::open(path("tlydata.mdb"), Database::Mode::Shared, &e);
        EXPECT_TRUE(db) << e.description.toStdString();
        return db;
    }
    QStringList entries() const
    {
        // Hidden and system files are asked for too, so a leftover cannot escape the comparison by
        // its attributes. Sorting by name gives the lists a fixed order to be compared with.
        return QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    }
    // Reads the first column of each row as text, in the order the statement gives. A DbError
    // counts as true when something failed, hence EXPECT_FALSE around the select. A NULL comes out
    // as an empty string, so callers cannot tell the two apart here.
    QStringList column(Database &db, const QString &sql)
    {
        SelectedRows q;
        EXPECT_FALSE(db.select(q, sql)) << sql.toStdString();
        QStringList out;
        while (q.next())
            out << q.value(0).toString();
        return out;
    }
    // Made anew for each test and deleted with the fixture. A connection held in a test's local
    // variable closes before that, when the test body ends.
    QTemporaryDir m_dir;
};

TEST_F(CreateTool, WritesEveryTableWithTheColumnsInTheirPositions)
{
    auto db = create();
    ASSERT_TRUE(db);
    // The names sort by byte value, so those with a capital come before the lower case ones. Views
    // and indexes have another type and stay out, but an additional table of any kind would show
    // up and fail the comparison.
    EXPECT_EQ(column(*db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name")),
              (QStringList{"AccountNames", "Admin", "QuoteLines", "categories", "customers", "items", "quotes"}));
    // cid is the column's position in the table, so the order of this list is the order a reader
    // by position meets.
    const QStringList customers = column(*db, QStringLiteral("SELECT name FROM pragma_table_info('customers') ORDER BY cid"));
    const QStringList expected{"First_Name", "Last_Name", "Company",    "Street",      "City",
                               "State",      "Zip",       "Phone_Home", "Phone_Work",  "Fax",
                               "Notes",      "SFirst_Name", "SLast_Name", "SStreet",   "SCity",
                               "SState",     "SZip",      "SPhone",     "Margin",      "CustomerID"};
    // Only the first twenty positions are pinned. AcctName and Taxable need to exist, wherever
    // they stand after those.
    EXPECT_EQ(customers.mid(0, 20), expected);
    EXPECT_TRUE(customers.contains(QStringLiteral("AcctName")));
    EXPECT_TRUE(customers.contains(QStringLiteral("Taxable")));

    const QStringList quotes = column(*db, QStringLiteral("SELECT name FROM pragma_table_info('quotes') ORDER BY cid"));
    // The line cells fill positions 0 to LineColumns - 1, each under the name that
    // Schema::lineColumn() gives for its position. The named columns checked next must come after
    // them; a missing one fails as well, since indexOf() then gives -1.
    for (int k = 0; k < Schema::LineColumns; ++k)
        EXPECT_EQ(quotes.value(k), Schema::lineColumn(k));
    for (const char *c : {"QuoteNum", "customerID", "Date", "PurchaseOrder", "ShipDate", "ShipVia", "Terms", "FOB",
                          "Comments", "Shipping", "SubTotal", "tax", "total", "Profit", "Margin", "Taxable",
                          "Invoiced", "Paid", "ItemTop"})
        EXPECT_GE(quotes.indexOf(QString::fromLatin1(c)), Schema::LineColumns) << c;
    EXPECT_EQ(column(*db, QStringLiteral("SELECT name FROM pragma_table_info('items') ORDER BY cid")),
              (QStringList{"ItemNum", "Category", "Description", "Cost", "NumOnHand", "ReorderAt", "OnOrder",
                           "NumSold", "update", "ChangeCount"}));
    // The change counter comes after the columns reached by position; in quotes the
    // saved override and the tax rate of the save follow it.
    EXPECT_EQ(customers.last(), Schema::changeCountColumn());
    EXPECT_EQ(quotes.mid(quotes.size() - 3),
              (QStringList{Schema::changeCountColumn(), QStringLiteral("Adjustment"), QStringLiteral("TaxRate")}));
    EXPECT_EQ(column(*db, QStringLiteral("SELECT name FROM pragma_table_info('QuoteLines') ORDER BY cid")),
              (QStringList{"QuoteNum", "LineNum", "ItemNum", "Category", "Description", "CostEach", "Price", "Quantity",
                           "Amount"}));
    // An insert that leaves the counter out must still get 0 and never NULL, so type, NOT NULL and
    // default are checked in all three tables that carry it. The word notnull is quoted because it
    // is a keyword in SQLite, and the default is compared as text because dflt_value holds the
    // expression as written.
    for (const char *table : {"customers", "quotes", "items"}) {
        SelectedRows q;
        ASSERT_FALSE(db->select(q, QStringLiteral("SELECT type, \"notnull\", dflt_value FROM pragma_table_info(?) "
                                                  "WHERE name = ?"),
                                {QString::fromLatin1(table), Schema::changeCountColumn()}));
        ASSERT_TRUE(q.next()) << table;
        EXPECT_EQ(q.value(0).toString(), QStringLiteral("INTEGER")) << table;
        EXPECT_EQ(q.value(1).toInt(), 1) << table;
        EXPECT_EQ(q.value(2).toString(), QStringLiteral("0")) << table;
    }
    QVariant version;
    // SQLite keeps user_version in the file for the application's own use and gives it no meaning
    // itself. Whoever changes the number that the tool writes has to change it here too.
    ASSERT_FALSE(db->scalar(QStringLiteral("PRAGMA user_version"), {}, &version));
    EXPECT_EQ(version.toInt(), 7);
    // Item-number searches, blind to letter case, have an index of their own.
    QVariant itemIndex;
    // sqlite_master keeps the text of the statement, so the comparison covers the collation as
    // well as the column, and even a different spacing in the schema would fail it.
    ASSERT_FALSE(db->scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'ix_items_ItemNum_nocase'"), {},
                            &itemIndex));
    EXPECT_EQ(itemIndex.toString(), QStringLiteral("CREATE INDEX ix_items_ItemNum_nocase ON items (ItemNum COLLATE NOCASE)"));
}

// The names are compared in order and with their letter case. No row is fetched: the columns of a
// prepared select are known before the first next(), so a new file without quotes is enough.
TEST_F(CreateTool, TheSavedQueriesGiveTheColumnsTheReportsRead)
{
    auto db = create();
    ASSERT_TRUE(db);
    const struct {
        const char *view;
        QStringList columns;
    } views[] = {
        {"SalesBYCust", {"customerID", "Last_Name", "Company", "Sumoftotal"}},
        {"SalesBYAcct", {"Name", "totalsales", "totalprofit"}},
        {"ItemsbyCatOrdQTY", {"Category", "tqty", "tCost"}},
        {"ItemsbyCatOrdPRICE", {"Category", "tqty", "tCost"}},
    };
    for (const auto &v : views) {
        SelectedRows q;
        ASSERT_FALSE(db->select(q, QStringLiteral("SELECT * FROM %1").arg(QString::fromLatin1(v.view)))) << v.view;
        QStringList names;
        for (int i = 0; i < q.columnCount(); ++i)
            names << q.columnName(i);
        EXPECT_EQ(names, v.columns) << v.view;
    }
}

TEST_F(CreateTool, HoldsTheSingleAdminRowOneAccountAndServiceLast)
{
    auto db = create();
    ASSERT_TRUE(db);
    SelectedRows q;
    // The subselect counts the rows of Admin in the same read. With a count of 1, the values
    // checked from the one fetched row are those of the whole table.
    ASSERT_FALSE(db->select(q, QStringLiteral("SELECT QuoteNumber, CustomerNumber, tax, InvTracking, company_name, "
                                              "Header, Footer, (SELECT COUNT(*) FROM Admin), TaxRate FROM Admin")));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
    EXPECT_EQ(q.value(1).toInt(), 1);
    EXPECT_EQ(q.value(2).toInt(), 0);
    EXPECT_NE(q.value(3).toInt(), 0);
    // A null QString equals an empty one in Qt, so NULL and empty text both pass for the three
    // texts.
    EXPECT_EQ(q.value(4).toString(), QString());
    EXPECT_EQ(q.value(5).toString(), QString());
    EXPECT_EQ(q.value(6).toString(), QString());
    EXPECT_EQ(q.value(7).toInt(), 1);
    EXPECT_EQ(q.value(8).toString(), QStringLiteral("0"));
    // Ends the read here instead of at the end of the test, so that no row is held open during the
    // queries below.
    q.finish();
    EXPECT_EQ(column(*db, QStringLiteral("SELECT Name FROM AccountNames")), QStringList{Schema::defaultAccount()});
    EXPECT_EQ(column(*db, QStringLiteral("SELECT Name FROM categories ORDER BY rowid")),
              QStringList{Schema::serviceCategory()});
    EXPECT_EQ(column(*db, QStringLiteral("PRAGMA integrity_check")), QStringList{QStringLiteral("ok")});
}

TEST_F(CreateTool, KeepsTheIndexesTheSearchesUse)
{
    auto db = create();
    ASSERT_TRUE(db);
    // Goes from each table to its indexes and on to their columns, keeping the unique ones. An
    // index over two columns gives two entries, which is why QuoteLines appears with both LineNum
    // and QuoteNum: the pair is unique, not either alone.
    const QStringList unique = column(
        *db, QStringLiteral("SELECT m.tbl_name || '.' || i.name FROM sqlite_master m, pragma_index_list(m.name) l, "
                            "pragma_index_info(l.name) i WHERE m.type = 'table' AND l.\"unique\" = 1 ORDER BY 1"));
    EXPECT_EQ(unique, (QStringList{"AccountNames.Name", "QuoteLines.LineNum", "QuoteLines.QuoteNum", "categories.Name",
                                   "customers.CustomerID", "items.ItemNum", "quotes.QuoteNum"}));
    // Begins-with searches and the lookups by number are answered from an index.
    const struct {
        const char *sql;
        const char *index;
    } plans[] = {
        {"SELECT * FROM customers WHERE Company LIKE 'ab%'", "ix_customers_Company"},
        {"SELECT * FROM customers WHERE Last_Name LIKE 'ab%'", "ix_customers_Last_Name"},
        {"SELECT * FROM customers WHERE City LIKE 'ab%'", "ix_customers_City"},
        {"SELECT * FROM customers WHERE AcctName = 'RETAIL'", "ix_customers_AcctName"},
        {"SELECT * FROM customers WHERE CustomerID = 5", "ux_customers_CustomerID"},
        {"SELECT * FROM quotes WHERE customerID = 5 ORDER BY Date", "ix_quotes_customerID"},
        {"SELECT * FROM quotes WHERE QuoteNum = 5", "ux_quotes_QuoteNum"},
        {"SELECT * FROM items WHERE Category = 'Service' ORDER BY ItemNum", "ix_items_Category"},
        // A quote's frozen lines, and the sales of an item by month, read through indexes.
        {"SELECT * FROM QuoteLines WHERE QuoteNum = 5 ORDER BY LineNum", "sqlite_autoindex_QuoteLines_1"},
        {"SELECT substr(q.Date, 1, 7), SUM(l.Quantity), SUM(l.Amount) FROM QuoteLines l JOIN quotes q "
         "ON q.QuoteNum = l.QuoteNum WHERE l.ItemNum = 'PC-1' AND q.Invoiced <> 0 GROUP BY 1",
         "ix_QuoteLines_ItemNum"},
    };
    // SQLite describes one step of the plan per row, with the text in the fourth column; the steps
    // are joined and searched. The named index must appear and no step may be a SCAN, which walks
    // a whole table or index. LIKE 'ab%' can meet this only with an index that ignores letter case
    // as LIKE does: it is then read as a range from 'ab' up to, but not including, 'ac'.
    for (const auto &p : plans) {
        SelectedRows q;
        ASSERT_FALSE(db->select(q, QStringLiteral("EXPLAIN QUERY PLAN ") + QString::fromLatin1(p.sql)));
        QString detail;
        while (q.next())
            detail += q.value(3).toString() + u' ';
        EXPECT_TRUE(detail.contains(QString::fromLatin1(p.index))) << p.sql << ": " << detail.toStdString();
        EXPECT_FALSE(detail.contains(QStringLiteral("SCAN"))) << p.sql << ": " << detail.toStdString();
    }
    // The reports never read the wide quote rows: only indexes that cover their columns,
    // also where they look at the cells they sum.
    const QString sales = QStringLiteral("Invoiced <> 0");
    for (const QString &sql : {QStringLiteral("SELECT * FROM SalesBYCust"), QStringLiteral("SELECT * FROM SalesBYAcct"),
                               QStringLiteral("SELECT customerID, QuoteNum, Date FROM quotes "
                                              "WHERE Date < '2026-01-01' AND Invoiced <> 0 AND Paid = 0 ORDER BY Date"),
                               ReportBuilder::notWholeStatement({QStringLiteral("quotes"), sales, {QStringLiteral("total")}}),
                               ReportBuilder::notWholeStatement({QStringLiteral("quotes"), sales,
                                                                 {QStringLiteral("total"), QStringLiteral("Profit")}})}) {
        SelectedRows q;
        ASSERT_FALSE(db->select(q, QStringLiteral("EXPLAIN QUERY PLAN ") + sql));
        QStringList quotes;
        while (q.next()) {
            // The spaces around the name tell the table from index names such as ix_quotes_Date. A
            // plain read of the table, described as SCAN quotes, ends right after the name, finds
            // no match and fails the count of one. The count also refuses a statement that reads
            // quotes twice. A scan is accepted here as long as it stays inside a covering index.
            if (q.value(3).toString().contains(QStringLiteral(" quotes ")))
                quotes << q.value(3).toString();
        }
        ASSERT_EQ(quotes.size(), 1) << sql.toStdString();
        EXPECT_TRUE(quotes[0].contains(QStringLiteral("USING COVERING INDEX ix_quotes_"))) << sql.toStdString() << ": "
                                                                                           << quotes[0].toStdString();
    }
}

TEST_F(CreateTool, DemoFillsASmallBusiness)
{
    auto db = create({QStringLiteral("--demo")});
    ASSERT_TRUE(db);
    // Exact figures, next to rules written as a count of the rows that break them, which must be
    // 0. The customer lines work together: 120 rows with 120 different whole numbers between 1 and
    // 120 leave no gap and no double, so the next number in Admin has to be 121.
    const struct {
        const char *sql;
        int count;
    } counts[] = {
        {"SELECT COUNT(*) FROM AccountNames", 8},
        {"SELECT COUNT(*) FROM categories", 8},
        {"SELECT COUNT(*) FROM items", 150},
        {"SELECT COUNT(*) FROM customers", 120},
        {"SELECT COUNT(DISTINCT CustomerID) FROM customers WHERE CustomerID BETWEEN 1 AND 120", 120},
        {"SELECT CustomerNumber FROM Admin", 121},
        {"SELECT tax FROM Admin", 7},
        {"SELECT TaxRate FROM Admin", 7000},
        {"SELECT COUNT(*) FROM items WHERE Description NOT LIKE '%|%'", 0},
        {"SELECT COUNT(*) FROM items WHERE Category NOT IN (SELECT Name FROM categories)", 0},
        {"SELECT COUNT(*) FROM customers WHERE AcctName NOT IN (SELECT Name FROM AccountNames)", 0},
        {"SELECT COUNT(*) FROM items WHERE Category = 'Service' AND (NumOnHand <> 0 OR ReorderAt <> 0)", 0},
        {"SELECT COUNT(*) FROM customers WHERE SStreet = '' OR Street = ''", 0},
        {"SELECT COUNT(*) FROM customers WHERE length(Company) > 25 OR length(First_Name) > 12 OR length(Last_Name) > 15", 0},
    };
    for (const auto &c : counts) {
        QVariant v;
        ASSERT_FALSE(db->scalar(QString::fromLatin1(c.sql), {}, &v)) << c.sql;
        EXPECT_EQ(v.toInt(), c.count) << c.sql;
    }
    EXPECT_EQ(column(*db, QStringLiteral("SELECT Name FROM categories ORDER BY rowid")).last(), Schema::serviceCategory());
    // Here only the presence of each kind matters, not how many there are: taxable and untaxed
    // customers, a separate shipping street, goods at or below their reorder level, goods on
    // order, and a filled-in Admin row.
    for (const char *sql : {"SELECT COUNT(*) FROM customers WHERE Taxable <> 0", "SELECT COUNT(*) FROM customers WHERE Taxable = 0",
                            "SELECT COUNT(*) FROM customers WHERE SStreet <> Street",
                            "SELECT COUNT(*) FROM items WHERE NumOnHand <= ReorderAt AND Category <> 'Service'",
                            "SELECT COUNT(*) FROM items WHERE OnOrder > 0",
                            "SELECT COUNT(*) FROM Admin WHERE company_name <> '' AND company_phone <> '' AND Address <> '' "
                            "AND CityStZip <> '' AND Header <> '' AND Footer <> ''"}) {
        QVariant v;
        ASSERT_FALSE(db->scalar(QString::fromLatin1(sql), {}, &v));
        EXPECT_GT(v.toInt(), 0) << sql;
    }
}

// The race is staged: the tool starts its demo, the test creates the target under its final name
// in the meantime, and the tool must then give up without touching it. Both the refusal and the
// clean-up are checked.
TEST_F(CreateTool, ADemoFileNeverReplacesAFileMadeMeanwhile)
{
    const QString target = path("tlydata.mdb");
    QProcess tool;
    tool.start(QStringLiteral(TALLYMAN_DATA_TOOL), {QStringLiteral("create"), target, QStringLiteral("--demo")});
    ASSERT_TRUE(tool.waitForStarted());
    // While the demo is being written, another copy makes a file of that name
    // and works in it.
    while (entries().isEmpty() && !tool.waitForFinished(2)) {
    }
    // Schema::create() refuses a name that is taken, so its success proves that the tool had not
    // yet put anything at the target path.
    ASSERT_FALSE(Schema::create(target));
    {
        DbError e;
        auto db = Database::open(target, Database::Mode::Shared, &e);
        ASSERT_TRUE(db) << e.description.toStdString();
        ASSERT_FALSE(db->execute(QStringLiteral("UPDATE Admin SET company_name = 'Made meanwhile'")));
    }
    {
        // The second process holds the file until the block ends. The folder is listed inside the
        // block, because tlydata.ldb is expected only while that process is there.
        OtherProcess other(target);
        ASSERT_TRUE(other.holding());
        ASSERT_TRUE(tool.waitForFinished(120000));
        EXPECT_NE(tool.exitCode(), 0);
        EXPECT_EQ(QString::fromLocal8Bit(tool.readAllStandardError()).trimmed(),
                  QStringLiteral("tallyman-data: %1 already exists; it is not overwritten").arg(target));
        // The demo's own temporary file and lock file are gone; the other copy's lock stays.
        EXPECT_EQ(entries(), (QStringList{QStringLiteral("tlydata.ldb"), QStringLiteral("tlydata.mdb")}));
    }
    DbError e;
    auto db = Database::open(target, Database::Mode::Shared, &e);
    ASSERT_TRUE(db) << e.description.toStdString();
    // The name set above is still there and there are no customers: the demo neither replaced the
    // file nor added rows to it.
    EXPECT_EQ(column(*db, QStringLiteral("SELECT company_name FROM Admin")), QStringList{QStringLiteral("Made meanwhile")});
    EXPECT_EQ(column(*db, QStringLiteral("SELECT COUNT(*) FROM customers")), QStringList{QStringLiteral("0")});
}

TEST_F(CreateTool, DemoWritesNothingIntoADamagedFile)
{
    // Closes the connection at once, so that the file is not in use while its bytes are changed.
    create({QStringLiteral("--demo")}).reset();
    const QString file = path("tlydata.mdb");
    FileDamage::breakIndex(file, QStringLiteral("ix_quotes_Date"));
    // Taken after the damage, so the later comparison shows what the demo command did and nothing
    // else. This command fills an existing file, unlike create with --demo.
    const QByteArray before = FileDamage::contents(file);
    const ToolRun r = runTool({QStringLiteral("demo"), file, QStringLiteral("--customers"), QStringLiteral("5")});
    EXPECT_NE(r.exitCode, 0);
    // Only the start and the end of the message are fixed; the detail in brackets may vary.
    EXPECT_TRUE(r.error.startsWith(QStringLiteral("tallyman-data: '%1' is damaged (").arg(file))) << r.error.toStdString();
    EXPECT_TRUE(r.error.endsWith(QStringLiteral("Repair it with Admin \u25B8 Repair database."))) << r.error.toStdString();
    EXPECT_EQ(FileDamage::contents(file), before);
    EXPECT_EQ(entries(), QStringList{QStringLiteral("tlydata.mdb")});
}

TEST_F(CreateTool, DemoWaitsForTheDiskWhileOtherCopiesShareTheFile)
{
    create().reset();
    const QString file = path("tlydata.mdb");
    OtherProcess other(file);
    ASSERT_TRUE(other.holding());
    QProcess tool;
    // The amounts asked for keep the tool writing for a while, giving the loop below time to catch
    // its journal.
    tool.start(QStringLiteral(TALLYMAN_DATA_TOOL),
               {QStringLiteral("demo"), file, QStringLiteral("--customers"), QStringLiteral("40"), QStringLiteral("--items"),
                QStringLiteral("40"), QStringLiteral("--quotes"), QStringLiteral("400")});
    ASSERT_TRUE(tool.waitForStarted());
    // Each write transaction starts its rollback journal with a header; a writer
    // that does not wait for the disk marks its page count 0xFFFFFFFF there.
    const QByteArray magic = QByteArray::fromHex("d9d505f920a163d7");
    int headers = 0;
    int unsynced = 0;
    // Looks at the journal about once a millisecond while the tool runs. The journal comes and
    // goes with the transactions, so a failed open, a short read or a header not yet written is
    // skipped and not counted as an error.
    while (!tool.waitForFinished(1)) {
        QFile journal(FileDamage::journal(file));
        if (!journal.open(QIODevice::ReadOnly))
            continue;
        // Twelve bytes are the 8 of the magic and the 4 of the page count, which is why the count
        // is taken from offset 8.
        const QByteArray head = journal.read(12);
        if (head.size() < 12 || !head.startsWith(magic))
            continue;
        ++headers;
        if (head.mid(8, 4) == QByteArray(4, char(0xFF)))
            ++unsynced;
    }
    EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    // Without at least one header seen, the zero for unsynced ones would prove nothing.
    EXPECT_GT(headers, 0);
    EXPECT_EQ(unsynced, 0);
}

TEST_F(CreateTool, RefusesBadArgumentsWithOneLineAndANonZeroExit)
{
    QFile existing(path("kept.mdb"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("keep me");
    existing.close();
    // In order: no path, two paths, an unknown option, a name already taken, and a folder that
    // does not exist.
    const QStringList cases[] = {
        {QStringLiteral("create")},
        {QStringLiteral("create"), path("a.mdb"), path("b.mdb")},
        {QStringLiteral("create"), path("a.mdb"), QStringLiteral("--demos")},
        {QStringLiteral("create"), path("kept.mdb")},
        {QStringLiteral("create"), path("missing/folder.mdb"), QStringLiteral("--demo")},
    };
    for (const QStringList &args : cases) {
        const ToolRun r = runTool(args);
        EXPECT_NE(r.exitCode, 0) << args.join(u' ').toStdString();
        EXPECT_TRUE(r.error.startsWith(QStringLiteral("tallyman-data: "))) << r.error.toStdString();
        // The final line break was trimmed by runTool(), so one found here means a second line.
        EXPECT_FALSE(r.error.contains(u'\n')) << r.error.toStdString();
    }
    // Two of the refused calls name a.mdb; they must stop before creating it.
    EXPECT_FALSE(QFile::exists(path("a.mdb")));
    ASSERT_TRUE(existing.open(QIODevice::ReadOnly));
    EXPECT_EQ(existing.readAll(), QByteArray("keep me"));
}

} // namespace
