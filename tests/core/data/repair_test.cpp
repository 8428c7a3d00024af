#include "core/common/clock.h"
#include "core/data/database.h"
#include "core/data/repair.h"
#include "support/datatoolrun.h"
#include "support/filedamage.h"
#include "support/otherprocess.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Repair of a closed data file: a sound one gets its indexes rebuilt; a damaged
// one keeps every row that can still be read, in a fresh file.
namespace {

class RepairTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString err;
        ASSERT_EQ(DataToolRun::run({QStringLiteral("create"), path(), QStringLiteral("--demo")}, nullptr, &err), 0)
            << err.toStdString();
        for (const char *table : {"customers", "quotes", "items", "categories", "AccountNames"})
            counts[QString::fromLatin1(table)] = number(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table)));
    }
    QString path() const { return m_dir.filePath(QStringLiteral("tlydata.mdb")); }
    qint64 number(const QString &sql) const
    {
        DbError e;
        auto db = Database::open(path(), Database::Mode::Exclusive, &e);
        EXPECT_TRUE(db) << e.description.toStdString();
        QVariant v;
        if (db) {
            EXPECT_FALSE(db->scalar(sql, {}, &v)) << sql.toStdString();
        }
        return v.toLongLong();
    }
    /// A leaf page of `table` holding rows, and how many.
    std::pair<int, int> leafPage(const QString &table, int offset = 3) const
    {
        DbError e;
        auto db = Database::open(path(), Database::Mode::Exclusive, &e);
        EXPECT_TRUE(db);
        QVariantList row;
        bool found = false;
        EXPECT_FALSE(db->row(QStringLiteral("SELECT pageno, ncell FROM dbstat WHERE name = ? AND pagetype = 'leaf' "
                                            "AND ncell > 0 ORDER BY pageno LIMIT 1 OFFSET ?"),
                             {table, offset}, &row, &found));
        EXPECT_TRUE(found);
        return found ? std::pair{row[0].toInt(), row[1].toInt()} : std::pair{0, 0};
    }
    const Repair::Table *table(const Repair::Report &r, const QString &label) const
    {
        for (const Repair::Table &t : r.tables) {
            if (t.label == label)
                return &t;
        }
        return nullptr;
    }

    QTemporaryDir m_dir;
    QHash<QString, qint64> counts;
    const QDateTime now = Clock::at(QDate(2026, 12, 22), QTime(14, 30, 5));
};

TEST_F(RepairTest, ASoundFileKeepsEveryRowAndSaysSo)
{
    Repair::Report report;
    const DbError e = Repair::run(path(), now, &report);
    ASSERT_FALSE(e) << e.description.toStdString();
    EXPECT_TRUE(report.wasSound);
    EXPECT_EQ(report.text(), QStringLiteral("The data file is sound; its indexes were rebuilt."));
    EXPECT_TRUE(QFileInfo::exists(m_dir.filePath(QStringLiteral("Backups/tlydata 2026-12-22 143005.mdb"))));
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM quotes")), counts[QStringLiteral("quotes")]);
}

TEST_F(RepairTest, AZeroedPageOfQuotesLosesOnlyItsRowsAndTheCountsAreReported)
{
    const auto [page, rows] = leafPage(QStringLiteral("quotes"));
    ASSERT_GT(page, 1);
    FileDamage::zeroPage(path(), page);
    const QByteArray damaged = FileDamage::contents(path());

    Repair::Report report;
    const DbError e = Repair::run(path(), now, &report);
    ASSERT_FALSE(e) << e.description.toStdString();
    EXPECT_FALSE(report.wasSound);

    const Repair::Table *quotes = table(report, QStringLiteral("quotes"));
    ASSERT_TRUE(quotes);
    EXPECT_EQ(quotes->total, counts[QStringLiteral("quotes")]);
    EXPECT_EQ(quotes->recovered, counts[QStringLiteral("quotes")] - rows);
    const Repair::Table *customers = table(report, QStringLiteral("Customers"));
    ASSERT_TRUE(customers);
    EXPECT_EQ(customers->recovered, counts[QStringLiteral("customers")]);
    EXPECT_TRUE(report.text().contains(QStringLiteral("quotes %1 of %2")
                                           .arg(QLocale(QLocale::English).toString(quotes->recovered),
                                                QLocale(QLocale::English).toString(quotes->total))))
        << report.text().toStdString();

    // The damaged original is kept as it was; the data file opens and is whole.
    EXPECT_EQ(report.backup, m_dir.filePath(QStringLiteral("Backups/tlydata 2026-12-22 143005 damaged.mdb")));
    EXPECT_EQ(FileDamage::contents(report.backup), damaged);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM quotes")), quotes->recovered);
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("tlydata.mdb")});
    DbError openError;
    auto db = Database::open(path(), Database::Mode::Shared, &openError);
    ASSERT_TRUE(db) << openError.description.toStdString();
    EXPECT_EQ(db->integrityProblems(), QString());
    QVariant next, highest;
    ASSERT_FALSE(db->scalar(QStringLiteral("SELECT QuoteNumber FROM Admin"), {}, &next));
    ASSERT_FALSE(db->scalar(QStringLiteral("SELECT MAX(QuoteNum) FROM quotes"), {}, &highest));
    EXPECT_GT(next.toLongLong(), highest.toLongLong());
}

TEST_F(RepairTest, AZeroedIndexPageLosesNothing)
{
    const auto [page, rows] = leafPage(QStringLiteral("ux_quotes_QuoteNum"), 1);
    ASSERT_GT(page, 1);
    FileDamage::zeroPage(path(), page);

    Repair::Report report;
    const DbError e = Repair::run(path(), now, &report);
    ASSERT_FALSE(e) << e.description.toStdString();
    EXPECT_FALSE(report.wasSound);
    for (const Repair::Table &t : report.tables) {
        EXPECT_EQ(t.recovered, t.total) << t.label.toStdString();
    }
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM customers")), counts[QStringLiteral("customers")]);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM AccountNames")), counts[QStringLiteral("AccountNames")]);
    QString out, err;
    EXPECT_EQ(DataToolRun::run({QStringLiteral("check"), path()}, &out, &err), 0) << err.toStdString();
}

TEST_F(RepairTest, ADamagedFileFromBeforeTheRatesDecimalsKeepsItsWholeRate)
{
    // Damaged first: an open of the file through the program brings it up to date.
    FileDamage::zeroPage(path(), leafPage(QStringLiteral("quotes")).first);
    // The Admin row as schema version 5 held it: the rate a whole percent in `tax`.
    {
        QSqlDatabase raw = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("five"));
        raw.setDatabaseName(path());
        ASSERT_TRUE(raw.open());
        QSqlQuery q(raw);
        for (const char *sql : {"ALTER TABLE Admin DROP COLUMN TaxRate", "UPDATE Admin SET tax = 8", "PRAGMA user_version = 5"})
            ASSERT_TRUE(q.exec(QString::fromLatin1(sql))) << sql << ": " << q.lastError().text().toStdString();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("five"));

    Repair::Report report;
    const DbError e = Repair::run(path(), now, &report);
    ASSERT_FALSE(e) << e.description.toStdString();
    EXPECT_FALSE(report.wasSound);
    EXPECT_EQ(number(QStringLiteral("SELECT TaxRate FROM Admin")), 8000);
    EXPECT_EQ(number(QStringLiteral("SELECT tax FROM Admin")), 8);
}

TEST_F(RepairTest, ASecondCopyHoldingTheFileRefusesIt)
{
    FileDamage::zeroPage(path(), leafPage(QStringLiteral("quotes")).first);
    const QByteArray before = FileDamage::hash(path());
    OtherProcess other(path());
    ASSERT_TRUE(other.holding());
    Repair::Report report;
    const DbError e = Repair::run(path(), now, &report);
    EXPECT_EQ(e.number, DbError::LockRefused);
    QString out, err;
    EXPECT_EQ(DataToolRun::run({QStringLiteral("repair"), path()}, &out, &err), 1);
    EXPECT_TRUE(err.contains(QStringLiteral("in use"))) << err.toStdString();
    other.stop();
    EXPECT_EQ(FileDamage::hash(path()), before);
    EXPECT_FALSE(QFileInfo::exists(m_dir.filePath(QStringLiteral("Backups"))));
}

TEST_F(RepairTest, TheToolRepairsAFileTheProgramRefuses)
{
    // A damaged file left with a journal after a crash is refused at every open.
    FileDamage::zeroPage(path(), leafPage(QStringLiteral("customers")).first);
    FileDamage::crashDuring(path(), QStringLiteral("UPDATE quotes SET tax = 5"));
    DbError refused;
    EXPECT_FALSE(Database::open(path(), Database::Mode::Shared, &refused));
    EXPECT_EQ(refused.number, DbError::Damaged);

    QString out, err;
    ASSERT_EQ(DataToolRun::run({QStringLiteral("repair"), path()}, &out, &err), 0) << err.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("Customers "))) << out.toStdString();
    EXPECT_FALSE(QFileInfo::exists(FileDamage::journal(path())));
    DbError e;
    EXPECT_TRUE(Database::open(path(), Database::Mode::Shared, &e)) << e.description.toStdString();
    // The crashed write was rolled back before anything was read.
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM quotes WHERE tax = 5")), 0);
}

} // namespace
