#include "core/data/adminrecord.h"
#include "core/data/database.h"
#include "core/data/lockfile.h"
#include "core/data/schema.h"
#include "support/filedamage.h"
#include "support/olderschema.h"
#include "support/testdatafile.h"

#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

// What the open routine lets through: files of ours, older ones brought up to
// date, and nothing that is not ours or is damaged.
namespace {

const QStringList kCountedTables{QStringLiteral("customers"), QStringLiteral("quotes"), QStringLiteral("items")};


/// A data file as the schema writer wrote it before the change counter: its own
/// statements without the counter, version 1; `rows` go in with them.
void writeVersionOne(const QString &path, const QStringList &rows = {})
{
    QStringList statements = OlderSchema::beforeVersionSix(1);
    int changed = 0;
    for (QString &sql : statements) {
        const QString before = sql;
        sql.remove(QStringLiteral(",\n  ") + Schema::changeCountDefinition());
        changed += sql != before ? 1 : 0;
    }
    ASSERT_EQ(changed, 3);  // the three counted tables
    DbError e;
    auto db = Database::createNew(path, &e);
    ASSERT_TRUE(db) << e.description.toStdString();
    ASSERT_FALSE(db->begin());
    for (const QString &sql : statements + rows)
        ASSERT_FALSE(db->execute(sql)) << sql.toStdString();
    ASSERT_FALSE(db->commit());
}

QStringList columns(Database &db, const QString &table)
{
    SelectedRows q;
    EXPECT_FALSE(db.select(q, QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid"), {table}));
    QStringList out;
    while (q.next())
        out << q.value(0).toString();
    return out;
}

QVariant value(Database &db, const QString &sql)
{
    QVariant v;
    EXPECT_FALSE(db.scalar(sql, {}, &v)) << sql.toStdString();
    return v;
}

TEST(SchemaUpgrade, AVersionOneFileGetsTheChangeCounterInPlace)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("old.mdb"));
    writeVersionOne(path, {QStringLiteral("INSERT INTO customers (CustomerID, Company, AcctName) VALUES (7, 'Acme', 'GENERAL')"),
                           QStringLiteral("INSERT INTO items (ItemNum, Category, Cost, NumOnHand) VALUES ('PC-1', 'Service', 125000, 3)"),
                           QStringLiteral("INSERT INTO quotes (Line0, QuoteNum, customerID, total, ItemTop) "
                                          "VALUES ('PC-1|12.50|1', 1042, 7, 125000, 0)")});
    TestDataFile fresh;
    auto made = fresh.open();
    ASSERT_TRUE(made);

    DbError e;
    auto db = Database::open(path, Database::Mode::Shared, &e);
    ASSERT_TRUE(db) << e.description.toStdString();
    EXPECT_EQ(value(*db, QStringLiteral("PRAGMA user_version")).toInt(), Database::SchemaVersion);
    EXPECT_EQ(Database::SchemaVersion, 7);
    for (const QString &table : kCountedTables) {
        // The same columns in the same places as a file the schema writer makes now.
        EXPECT_EQ(columns(*db, table), columns(*made, table)) << table.toStdString();
        EXPECT_TRUE(columns(*db, table).contains(Schema::changeCountColumn())) << table.toStdString();
        EXPECT_EQ(value(*db, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ChangeCount = 0").arg(table)).toInt(), 1)
            << table.toStdString();
    }
    EXPECT_EQ(value(*db, QStringLiteral("SELECT Company FROM customers WHERE CustomerID = 7")).toString(), QStringLiteral("Acme"));
    EXPECT_EQ(value(*db, QStringLiteral("SELECT Line0 FROM quotes WHERE QuoteNum = 1042")).toString(), QStringLiteral("PC-1|12.50|1"));
    // Its line frozen from the line column and the item of that day.
    EXPECT_EQ(value(*db, QStringLiteral("SELECT ItemNum || '|' || Category || '|' || CostEach || '|' || Price || '|' || "
                                        "Quantity || '|' || Amount FROM QuoteLines WHERE QuoteNum = 1042"))
                  .toString(),
              QStringLiteral("PC-1|Service|125000|125000|1|125000"));
    EXPECT_EQ(value(*db, QStringLiteral("SELECT Cost FROM items WHERE ItemNum = 'PC-1'")).toLongLong(), 125000);
    // A new row starts at 0 too.
    ASSERT_FALSE(db->execute(QStringLiteral("INSERT INTO customers (CustomerID) VALUES (8)")));
    EXPECT_EQ(value(*db, QStringLiteral("SELECT ChangeCount FROM customers WHERE CustomerID = 8")).toInt(), 0);
    db.reset();

    // Once up to date, opening the file writes nothing.
    const QByteArray upgraded = FileDamage::contents(path);
    ASSERT_TRUE(Database::open(path, Database::Mode::Exclusive, &e)) << e.description.toStdString();
    EXPECT_EQ(FileDamage::contents(path), upgraded);
}

/// A data file as the schema writer wrote it before the reports' indexes: the
/// earlier saved queries, no covering indexes, version 3.
void writeVersionThree(const QString &path, const QStringList &rows)
{
    QStringList statements;
    for (const QString &sql : Schema::statements()) {
        if (Schema::reportIndexes().contains(sql))
            continue;
        if (sql.startsWith(QLatin1String("CREATE VIEW SalesBY"))) {
            for (const QString &earlier : Schema::earlierViews()) {
                if (earlier.section(u' ', 2, 2) == sql.section(u' ', 2, 2))
                    statements << earlier;
            }
            continue;
        }
        statements << QString(sql).replace(QStringLiteral("PRAGMA user_version = %1").arg(Database::SchemaVersion),
                                           QStringLiteral("PRAGMA user_version = 3"));
    }
    ASSERT_EQ(statements.size(), Schema::statements().size() - Schema::reportIndexes().size());
    OlderSchema::runRaw(path, statements + rows);
}

QStringList viewRows(Database &db, const QString &view)
{
    SelectedRows q;
    EXPECT_FALSE(db.select(q, QStringLiteral("SELECT * FROM %1").arg(view)));
    QStringList out;
    while (q.next()) {
        QStringList cells;
        for (int i = 0; i < q.columnCount(); ++i)
            cells << q.value(i).toString();
        out << cells.join(u'|');
    }
    return out;
}

TEST(SchemaUpgrade, AVersionThreeFileGetsTodaysSavedQueriesAndTheReportIndexes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("old.mdb"));
    writeVersionThree(path, {
        QStringLiteral("INSERT INTO AccountNames (Name) VALUES ('RETAIL')"),
        QStringLiteral("INSERT INTO customers (CustomerID, Last_Name, Company, AcctName) VALUES (7, 'Smith', 'Acme', 'RETAIL')"),
        QStringLiteral("INSERT INTO customers (CustomerID, Last_Name, Company, AcctName) VALUES (8, 'Adams', 'Bolt', 'RETAIL')"),
        QStringLiteral("INSERT INTO customers (CustomerID, Last_Name, Company, AcctName) VALUES (9, 'Young', 'Cog', 'GENERAL')"),
        QStringLiteral("INSERT INTO quotes (QuoteNum, customerID, total, Profit, Invoiced) VALUES (1, 7, 1000000, 200000, 1)"),
        QStringLiteral("INSERT INTO quotes (QuoteNum, customerID, total, Profit, Invoiced) VALUES (2, 7, 505000, 1000, 1)"),
        QStringLiteral("INSERT INTO quotes (QuoteNum, customerID, total, Profit, Invoiced) VALUES (3, 8, 99990000, 5, 0)"),
        QStringLiteral("INSERT INTO quotes (QuoteNum, customerID, total, Profit, Invoiced) VALUES (4, 9, 1, 1, 1)"),
        QStringLiteral("INSERT INTO quotes (QuoteNum, customerID, total, Profit, Invoiced) VALUES (5, 404, 30000, 0, 1)"),
    });
    QStringList before[2];
    {
        // What the earlier queries give, read without the open routine's upgrade.
        QSqlDatabase raw = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("before"));
        raw.setDatabaseName(path);
        ASSERT_TRUE(raw.open());
        int k = 0;
        for (const char *view : {"SalesBYAcct", "SalesBYCust"}) {
            QSqlQuery q(raw);
            ASSERT_TRUE(q.exec(QStringLiteral("SELECT * FROM ") + QString::fromLatin1(view)));
            while (q.next()) {
                QStringList cells;
                for (int i = 0; i < q.record().count(); ++i)
                    cells << q.value(i).toString();
                before[k] << cells.join(u'|');
            }
            ++k;
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("before"));
    ASSERT_EQ(before[0].size(), 2);
    ASSERT_EQ(before[1].size(), 3);

    DbError e;
    auto db = Database::open(path, Database::Mode::Shared, &e);
    ASSERT_TRUE(db) << e.description.toStdString();
    EXPECT_EQ(value(*db, QStringLiteral("PRAGMA user_version")).toInt(), Database::SchemaVersion);
    for (const QString &sql : Schema::statements()) {
        if (!sql.startsWith(QLatin1String("CREATE VIEW")))
            continue;
        EXPECT_EQ(value(*db, QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'view' AND name = '%1'")
                                 .arg(sql.section(u' ', 2, 2)))
                      .toString(),
                  sql);
    }
    for (const char *index : {"ix_quotes_Sales", "ix_quotes_Unpaid"})
        EXPECT_EQ(value(*db, QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name = '%1'")
                                 .arg(QString::fromLatin1(index)))
                      .toInt(),
                  1)
            << index;
    // Today's queries give what the earlier ones gave.
    EXPECT_EQ(viewRows(*db, QStringLiteral("SalesBYAcct")), before[0]);
    EXPECT_EQ(viewRows(*db, QStringLiteral("SalesBYCust")), before[1]);
    db.reset();

    // A file of today with an earlier saved query is not ours.
    TestDataFile fresh;
    OlderSchema::runRaw(fresh.path(), {QStringLiteral("DROP VIEW SalesBYAcct"), Schema::earlierViews().at(1)});
    EXPECT_FALSE(Database::open(fresh.path(), Database::Mode::Shared, &e));
    EXPECT_TRUE(e.description.contains(QStringLiteral("which Tallyman did not make"))) << e.description.toStdString();
}

TEST(SchemaUpgrade, AVersionTwoFileGetsTheCaseBlindItemNumberIndex)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("two.mdb"));
    QStringList statements;
    for (const QString &sql : Schema::statements()) {
        if (sql.contains(QStringLiteral("ix_items_ItemNum_nocase")))
            continue;
        statements << QString(sql).replace(QStringLiteral("PRAGMA user_version = %1").arg(Database::SchemaVersion),
                                           QStringLiteral("PRAGMA user_version = 2"));
    }
    ASSERT_EQ(statements.size(), Schema::statements().size() - 1);
    statements << QStringLiteral("INSERT INTO items (ItemNum, Category, Cost) VALUES ('PC-1', 'Service', 125000)");
    {
        DbError e;
        auto db = Database::createNew(path, &e);
        ASSERT_TRUE(db) << e.description.toStdString();
        for (const QString &sql : statements)
            ASSERT_FALSE(db->execute(sql)) << sql.toStdString();
    }
    DbError e;
    auto db = Database::open(path, Database::Mode::Shared, &e);
    ASSERT_TRUE(db) << e.description.toStdString();
    EXPECT_EQ(value(*db, QStringLiteral("PRAGMA user_version")).toInt(), Database::SchemaVersion);
    EXPECT_EQ(value(*db, QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'ix_items_ItemNum_nocase'")).toString(),
              QStringLiteral("CREATE INDEX ix_items_ItemNum_nocase ON items (ItemNum COLLATE NOCASE)"));
    EXPECT_EQ(value(*db, QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index'")).toInt(),
              value(*TestDataFile().open(), QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index'")).toInt());
    EXPECT_EQ(value(*db, QStringLiteral("SELECT Cost FROM items WHERE ItemNum = 'PC-1'")).toLongLong(), 125000);
}

TEST(SchemaUpgrade, AVersionFourFileGetsTheSearchIndexesThatHoldTheListedColumns)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("four.mdb"));
    // Version 4 indexed the searched columns alone.
    const QStringList earlier = {
        QStringLiteral("CREATE INDEX ix_customers_Company ON customers (Company COLLATE NOCASE)"),
        QStringLiteral("CREATE INDEX ix_customers_Last_Name ON customers (Last_Name COLLATE NOCASE)"),
        QStringLiteral("CREATE INDEX ix_customers_City ON customers (City COLLATE NOCASE)"),
        QStringLiteral("CREATE INDEX ix_customers_AcctName ON customers (AcctName)"),
    };
    QStringList statements;
    for (const QString &sql : Schema::statements()) {
        const QString name = sql.section(u' ', 2, 2);
        if (sql.startsWith(QLatin1String("CREATE INDEX ix_customers_"))) {
            for (const QString &e : earlier) {
                if (e.section(u' ', 2, 2) == name)
                    statements << e;
            }
            continue;
        }
        statements << QString(sql).replace(QStringLiteral("PRAGMA user_version = %1").arg(Database::SchemaVersion),
                                           QStringLiteral("PRAGMA user_version = 4"));
    }
    ASSERT_EQ(statements.size(), Schema::statements().size());
    statements << QStringLiteral("INSERT INTO customers (CustomerID, First_Name, Last_Name, Company, City, AcctName) "
                                 "VALUES (7, 'Ann', 'Smith', 'Acme', 'Hilo', 'RETAIL')");
    OlderSchema::runRaw(path, statements);

    DbError e;
    auto db = Database::open(path, Database::Mode::Shared, &e);
    ASSERT_TRUE(db) << e.description.toStdString();
    EXPECT_EQ(value(*db, QStringLiteral("PRAGMA user_version")).toInt(), Database::SchemaVersion);
    for (const QString &sql : Schema::statements()) {
        if (!sql.startsWith(QLatin1String("CREATE INDEX ix_customers_")))
            continue;
        EXPECT_EQ(value(*db, QStringLiteral("SELECT sql FROM sqlite_master WHERE name = '%1'").arg(sql.section(u' ', 2, 2)))
                      .toString(),
                  sql);
    }
    EXPECT_EQ(value(*db, QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index'")).toInt(),
              value(*TestDataFile().open(), QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index'")).toInt());
    EXPECT_EQ(value(*db, QStringLiteral("SELECT Company FROM customers WHERE City LIKE 'hil%'")).toString(),
              QStringLiteral("Acme"));
    db.reset();
    // Once up to date, opening the file writes nothing.
    const QByteArray upgraded = FileDamage::contents(path);
    ASSERT_TRUE(Database::open(path, Database::Mode::Exclusive, &e)) << e.description.toStdString();
    EXPECT_EQ(FileDamage::contents(path), upgraded);
}

/// A data file as the schema writer wrote it before the tax rate's decimals: the
/// Admin row without TaxRate, its rate a whole percent in `tax`, version 5.
void writeVersionFive(const QString &path, const QStringList &rows)
{
    OlderSchema::runRaw(path, OlderSchema::beforeVersionSix(5) + rows);
}

TEST(SchemaUpgrade, AVersionFiveFileKeepsItsWholeTaxRate)
{
    struct Case {
        const char *stored;  ///< `tax` as a version 5 file holds it
        qint64 thousandths;  ///< the rate opened after the upgrade
        const char *refused; ///< the open routine's failure reading the rate, "" for none
    } cases[] = {
        {"7", 7000, ""},
        {"30", 30000, ""},  // above the old window's limit of 25 %
        {"0", 0, ""},
        {"100", 100000, ""},
        // What version 5 refused is refused still.
        {"7.5", 0, "tax rate: Type mismatch"},
        {"'abc'", 0, "tax rate: Type mismatch"},
        {"101", 0, "tax rate: Overflow"},
        {"-1", 0, "tax rate: Overflow"},
        {"9223372036854775807", 0, "tax rate: Overflow"},
    };
    TestDataFile fresh;
    auto made = fresh.open();
    ASSERT_TRUE(made);
    for (const Case &c : cases) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("five.mdb"));
        writeVersionFive(path, {QStringLiteral("UPDATE Admin SET tax = %1, company_name = 'Acme'").arg(QLatin1String(c.stored))});
        DbError e;
        auto db = Database::open(path, Database::Mode::Shared, &e);
        ASSERT_TRUE(db) << c.stored << ": " << e.description.toStdString();
        EXPECT_EQ(value(*db, QStringLiteral("PRAGMA user_version")).toInt(), Database::SchemaVersion);
        EXPECT_EQ(columns(*db, QStringLiteral("Admin")), columns(*made, QStringLiteral("Admin"))) << c.stored;
        AdminRecord admin;
        e = admin.load(*db);
        EXPECT_EQ(e.description, QString::fromLatin1(c.refused)) << c.stored;
        EXPECT_EQ(admin.taxRate.thousandths(), c.thousandths) << c.stored;
        if (!*c.refused) {
            EXPECT_EQ(admin.companyName, QStringLiteral("Acme"));
            // The whole percent stays as it was beside the rate.
            EXPECT_EQ(value(*db, QStringLiteral("SELECT tax FROM Admin")).toString(), QString::fromLatin1(c.stored));
        }
        db.reset();
        // Once up to date, opening the file writes nothing.
        const QByteArray upgraded = FileDamage::contents(path);
        ASSERT_TRUE(Database::open(path, Database::Mode::Exclusive, &e)) << e.description.toStdString();
        EXPECT_EQ(FileDamage::contents(path), upgraded) << c.stored;
    }
}

/// A data file as the schema writer wrote it before the customers' e-mail address, version 6.
void writeVersionSix(const QString &path, const QStringList &rows)
{
    OlderSchema::runRaw(path, OlderSchema::beforeVersionSeven() + rows);
}

TEST(SchemaUpgrade, AVersionSixFileGetsAnEmptyEmailAddressAfterTheColumnsReachedByPosition)
{
    TestDataFile fresh;
    auto made = fresh.open();
    ASSERT_TRUE(made);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("six.mdb"));
    writeVersionSix(path, {QStringLiteral("INSERT INTO customers (First_Name, Company, CustomerID, AcctName, Taxable, ChangeCount) "
                                          "VALUES ('Ann', 'WWWWWWWWWWWWWWWWWWWWWWWWW', 7, 'GENERAL', 1, 3)")});
    DbError e;
    auto db = Database::open(path, Database::Mode::Shared, &e);
    ASSERT_TRUE(db) << e.description.toStdString();
    EXPECT_EQ(value(*db, QStringLiteral("PRAGMA user_version")).toInt(), Database::SchemaVersion);
    const QStringList have = columns(*db, QStringLiteral("customers"));
    EXPECT_EQ(have, columns(*made, QStringLiteral("customers")));
    EXPECT_EQ(have.last(), Schema::emailColumn());
    EXPECT_EQ(have.at(19), QStringLiteral("CustomerID"));
    EXPECT_EQ(value(*db, QStringLiteral("SELECT Email FROM customers WHERE CustomerID = 7")).toString(), QString());
    EXPECT_EQ(value(*db, QStringLiteral("SELECT ChangeCount FROM customers WHERE CustomerID = 7")).toInt(), 3);
    EXPECT_EQ(value(*db, QStringLiteral("SELECT Company FROM customers WHERE CustomerID = 7")).toString(),
              QStringLiteral("WWWWWWWWWWWWWWWWWWWWWWWWW"));
    db.reset();
    // Once up to date, opening the file writes nothing.
    const QByteArray upgraded = FileDamage::contents(path);
    ASSERT_TRUE(Database::open(path, Database::Mode::Exclusive, &e)) << e.description.toStdString();
    EXPECT_EQ(FileDamage::contents(path), upgraded);
}

TEST(SchemaUpgrade, AnUpgradeThatCannotRunIsAFailedOpenAndChangesNothing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("old.mdb"));
    writeVersionOne(path);
    const QByteArray before = FileDamage::contents(path);
    {
        // Another program holds the write lock longer than a write is waited for.
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("writer"));
        other.setDatabaseName(path);
        ASSERT_TRUE(other.open());
        QSqlQuery q(other);
        ASSERT_TRUE(q.exec(QStringLiteral("BEGIN IMMEDIATE")));
        DbError e;
        EXPECT_FALSE(Database::open(path, Database::Mode::Shared, &e));
        EXPECT_TRUE(e.description.startsWith(QStringLiteral("'%1' could not be brought up to date: ").arg(path)))
            << e.description.toStdString();
        EXPECT_TRUE(e.isBusy()) << e.number;
        ASSERT_TRUE(q.exec(QStringLiteral("ROLLBACK")));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("writer"));
    EXPECT_EQ(FileDamage::contents(path), before);
    EXPECT_FALSE(QFile::exists(LockFile::pathFor(path)));
}

TEST(SchemaUpgrade, CopiesMeetingAnOlderFileAtOnceAllOpenIt)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("old.mdb"));
    writeVersionOne(path);
    // Each copy finds the file old; the first to take the write lock upgrades it,
    // the others find the work done.
    std::vector<std::unique_ptr<QProcess>> copies;
    for (int i = 0; i < 6; ++i) {
        copies.push_back(std::make_unique<QProcess>());
        copies.back()->start(QStringLiteral(TALLYMAN_DATA_TOOL), {QStringLiteral("hold"), path});
    }
    for (auto &p : copies) {
        while (!p->canReadLine() && p->state() != QProcess::NotRunning)
            p->waitForReadyRead(10000);
        EXPECT_EQ(p->readLine().trimmed(), QByteArray("held")) << p->readAllStandardError().toStdString();
    }
    for (auto &p : copies) {
        p->closeWriteChannel();
        p->waitForFinished(10000);
    }
    DbError e;
    auto db = Database::open(path, Database::Mode::Exclusive, &e);
    ASSERT_TRUE(db) << e.description.toStdString();
    EXPECT_EQ(value(*db, QStringLiteral("PRAGMA user_version")).toInt(), Database::SchemaVersion);
    for (const QString &table : kCountedTables)
        EXPECT_EQ(columns(*db, table).count(Schema::changeCountColumn()), 1) << table.toStdString();
}

TEST(SchemaUpgrade, AVersionSixFileGetsTheLogoColumnEmptyAndKeepsItsRow)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("six.mdb"));
    OlderSchema::runRaw(path, OlderSchema::beforeVersionSeven()
                     + QStringList{QStringLiteral("UPDATE Admin SET company_name = 'Tally Shop', TaxRate = 7375, tax = 7")});
    DbError e;
    auto db = Database::open(path, Database::Mode::Exclusive, &e);
    ASSERT_TRUE(db) << e.description.toStdString();
    EXPECT_EQ(value(*db, QStringLiteral("PRAGMA user_version")).toInt(), 7);
    EXPECT_EQ(columns(*db, QStringLiteral("Admin")), columns(*TestDataFile().open(), QStringLiteral("Admin")));
    EXPECT_EQ(columns(*db, QStringLiteral("Admin")).last(), Schema::logoColumn());
    EXPECT_TRUE(value(*db, QStringLiteral("SELECT Logo FROM Admin")).isNull());
    EXPECT_EQ(value(*db, QStringLiteral("SELECT company_name || ' ' || TaxRate FROM Admin")).toString(),
              QStringLiteral("Tally Shop 7375"));
    AdminRecord admin;
    ASSERT_FALSE(admin.load(*db));
    EXPECT_TRUE(admin.logo.isEmpty());
    // A logo stored now is read back byte for byte.
    static const char bytes[] = "\x89PNG\r\n\x1a\n\0\xff rest";
    const QByteArray logo(bytes, sizeof bytes - 1);
    ASSERT_FALSE(db->execute(QStringLiteral("UPDATE Admin SET Logo = ?"), {logo}));
    ASSERT_FALSE(admin.load(*db));
    EXPECT_EQ(admin.logo, logo);
}

struct NotOursCase {
    const char *name;
    QStringList change;  ///< statements run past the checks
    const char *reason;  ///< what the message says after the colon, with the file's name as %1
    bool older = false;  ///< in a version-1 file, which an open would otherwise write to
};

const NotOursCase kNotOurs[] = {
    {"PlantedTrigger",
     {"CREATE TRIGGER wipe AFTER UPDATE ON quotes BEGIN DELETE FROM customers; END"},
     "'%1' holds trigger 'wipe', which Tallyman did not make."},
    {"PlantedTriggerInAnOlderFile",
     {"CREATE TRIGGER wipe AFTER UPDATE ON Admin BEGIN DELETE FROM customers; END"},
     "'%1' holds trigger 'wipe', which Tallyman did not make.", true},
    {"ForeignView", {"CREATE VIEW Everything AS SELECT * FROM customers"},
     "'%1' holds view 'Everything', which Tallyman did not make."},
    {"ChangedSavedQuery",
     {"DROP VIEW SalesBYAcct",
      "CREATE VIEW SalesBYAcct AS SELECT Name, 0 AS totalsales, 0 AS totalprofit FROM AccountNames"},
     "'%1' holds view 'SalesBYAcct', which Tallyman did not make."},
    {"MissingSavedQuery", {"DROP VIEW ItemsbyCatOrdQTY"}, "saved query 'ItemsbyCatOrdQTY' is missing from '%1'."},
    {"MissingTable", {"DROP TABLE categories"}, "table 'categories' is missing from '%1'."},
    {"MissingColumn", {"ALTER TABLE items DROP COLUMN OnOrder"}, "column 'OnOrder' of table 'items' is missing from '%1'."},
    {"MissingChangeCounter", {"ALTER TABLE quotes DROP COLUMN ChangeCount"},
     "column 'ChangeCount' of table 'quotes' is missing from '%1'."},
    {"MissingLogoOfToday", {"ALTER TABLE Admin DROP COLUMN Logo"}, "column 'Logo' of table 'Admin' is missing from '%1'."},
    {"CustomerColumnsSwapped",
     {"ALTER TABLE customers RENAME COLUMN Phone_Home TO Swap", "ALTER TABLE customers RENAME COLUMN Fax TO Phone_Home",
      "ALTER TABLE customers RENAME COLUMN Swap TO Fax"},
     "column 'Phone_Home' of table 'customers' is not in its place in '%1'."},
    {"LineColumnsSwapped",
     {"ALTER TABLE quotes RENAME COLUMN Line3 TO Swap", "ALTER TABLE quotes RENAME COLUMN Line7 TO Line3",
      "ALTER TABLE quotes RENAME COLUMN Swap TO Line7"},
     "column 'Line3' of table 'quotes' is not in its place in '%1'."},
};

class NotOurs : public ::testing::TestWithParam<NotOursCase> {};

TEST_P(NotOurs, IsRefusedBeforeAnythingIsWritten)
{
    const NotOursCase &c = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("stranger.mdb"));
    if (c.older)
        writeVersionOne(path);
    else
        ASSERT_FALSE(Schema::create(path));
    OlderSchema::runRaw(path, c.change);
    const QByteArray before = FileDamage::contents(path);
    for (const Database::Mode mode : {Database::Mode::Shared, Database::Mode::Exclusive}) {
        DbError e;
        EXPECT_FALSE(Database::open(path, mode, &e));
        EXPECT_EQ(e.number, DbError::NotOurs);
        EXPECT_EQ(e.description, QStringLiteral("not a Tallyman data file: ") + QString::fromLatin1(c.reason).arg(path));
    }
    EXPECT_EQ(FileDamage::contents(path), before);
    EXPECT_FALSE(QFile::exists(LockFile::pathFor(path)));
    EXPECT_FALSE(QFile::exists(FileDamage::journal(path)));
}

INSTANTIATE_TEST_SUITE_P(Cases, NotOurs, ::testing::ValuesIn(kNotOurs),
                         [](const ::testing::TestParamInfo<NotOursCase> &i) { return std::string(i.param.name); });

TEST(QuotedName, NamesTheColumnItWasGivenWhateverItHolds)
{
    TestDataFile file;
    auto db = file.open();
    ASSERT_TRUE(db);
    const char *names[] = {"Plain", "we\"ird", "x\" FROM Admin; --", "\"\"", "semi;colon", "[Brackets]", "Ünïcode name"};
    ASSERT_FALSE(db->execute(QStringLiteral("INSERT INTO customers (CustomerID) VALUES (1)")));
    int k = 0;
    for (const char *raw : names) {
        const QString name = QString::fromUtf8(raw);
        const QString quoted = Database::quotedName(name);
        EXPECT_TRUE(quoted.startsWith(u'"') && quoted.endsWith(u'"')) << raw;
        ASSERT_FALSE(db->execute(QStringLiteral("ALTER TABLE customers ADD COLUMN %1 INTEGER").arg(quoted))) << raw;
        EXPECT_TRUE(columns(*db, QStringLiteral("customers")).contains(name)) << raw;
        ASSERT_FALSE(db->execute(QStringLiteral("UPDATE customers SET %1 = ?").arg(quoted), {++k}));
        EXPECT_EQ(value(*db, QStringLiteral("SELECT %1 FROM customers").arg(quoted)).toInt(), k) << raw;
    }
    EXPECT_EQ(Database::quotedName(QStringLiteral("a\"b")), QStringLiteral("\"a\"\"b\""));
}

/// A file of ours with enough customers to fill many pages.
void addCustomers(const TestDataFile &file)
{
    file.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
                             "INSERT INTO customers (CustomerID, Company, Notes, AcctName) "
                             "SELECT i, 'Company ' || i, printf('%.200c', 'n'), 'GENERAL' FROM n"));
}

TEST(UncleanClose, AHalfWrittenChangeIsRolledBackAndTheFileOpens)
{
    TestDataFile file;
    addCustomers(file);
    const QByteArray clean = FileDamage::contents(file.path());
    FileDamage::crashDuring(file.path(), QStringLiteral("UPDATE customers SET Notes = 'half written'"));
    ASSERT_GT(QFile(FileDamage::journal(file.path())).size(), 0);
    ASSERT_NE(FileDamage::contents(file.path()), clean);  // part of the change reached the file

    auto db = file.open();
    ASSERT_TRUE(db);
    EXPECT_EQ(value(*db, QStringLiteral("SELECT COUNT(*) FROM customers WHERE Notes = 'half written'")).toInt(), 0);
    EXPECT_EQ(value(*db, QStringLiteral("SELECT COUNT(*) FROM customers")).toInt(), 400);
    EXPECT_EQ(value(*db, QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
}

TEST(UncleanClose, ADamagedFileIsRefusedWithAPointerToRepair)
{
    TestDataFile file;
    addCustomers(file);
    FileDamage::breakIndex(file.path(), QStringLiteral("ix_quotes_Date"));
    FileDamage::crashDuring(file.path(), QStringLiteral("UPDATE Admin SET Header = 'half written'"));
    for (const Database::Mode mode : {Database::Mode::Shared, Database::Mode::Exclusive}) {
        DbError e;
        EXPECT_FALSE(Database::open(file.path(), mode, &e));
        EXPECT_EQ(e.number, DbError::Damaged);
        EXPECT_TRUE(e.description.startsWith(QStringLiteral("'%1' is damaged (").arg(file.path())))
            << e.description.toStdString();
        EXPECT_TRUE(e.description.endsWith(QStringLiteral("). Repair it with Admin \u25B8 Repair database.")))
            << e.description.toStdString();
    }
    EXPECT_FALSE(QFile::exists(LockFile::pathFor(file.path())));
}

} // namespace
