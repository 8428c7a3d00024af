/*
 * Drives Repair::run, and in places the data tool, against demo files that are first damaged on
 * purpose. The fixture makes a fresh file per test and records its row counts and page size. A
 * test then reads from the sound file what it needs, such as page numbers, rows or a hash, closes
 * it, spoils chosen bytes and repairs. What comes back is compared with those notes, so the notes
 * must be taken before the damage. Connections are kept in short scopes because damage and repair
 * both work on a file that nobody holds open.
 */
#include "core/admin/companylogo.h"
#include "core/common/clock.h"
#include "core/data/adminrecord.h"
#include "core/data/database.h"
#include "core/data/repair.h"
#include "support/datatoolrun.h"
#include "support/filedamage.h"
#include "support/otherprocess.h"

#include <QDir>
#include <QFile>
#include <QtEndian>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

// Repair of a closed data file: a sound one gets its indexes rebuilt; a damaged
// one keeps every row that can still be read, in a fresh file.
namespace {

/// A demo file whose quotes need a b-tree of three levels (10,000 quotes on some 660 pages).
class BaseFile {
public:
    // Builds the file on the first call and shares it for the rest of the run, since filling it is
    // slow work compared with copying it. Tests must damage a copy and leave this one alone.
    static const BaseFile &get()
    {
        static BaseFile base;
        return base;
    }
    QString path() const { return m_dir.filePath(QStringLiteral("base.mdb")); }

private:
    // EXPECT is used because a constructor cannot hold an ASSERT, which returns from its function.
    // A failed build is therefore reported, yet the object still exists and later copies of its
    // file may fail.
    BaseFile()
    {
        QString err;
        EXPECT_EQ(DataToolRun::run({QStringLiteral("create"), path(), QStringLiteral("--demo")}, nullptr, &err), 0)
            << err.toStdString();
        EXPECT_EQ(DataToolRun::run({QStringLiteral("demo"), path(), QStringLiteral("--customers"), QStringLiteral("200"),
                                    QStringLiteral("--items"), QStringLiteral("0"), QStringLiteral("--quotes"), QStringLiteral("9400"), QStringLiteral("--seed"),
                                    QStringLiteral("5")},
                                   nullptr, &err),
                  0)
            << err.toStdString();
        QFile::remove(m_dir.filePath(QStringLiteral("base.ldb")));
    }
    QTemporaryDir m_dir;
};

/// Every row of a table as text, its kinds of value kept: what a repair must give back unchanged.
QSet<QString> rowsOf(const QString &path, const QString &table)
{
    QSet<QString> out;
    DbError e;
    auto db = Database::openForRepair(path, &e);
    EXPECT_TRUE(db) << e.description.toStdString();
    if (!db)
        return out;
    // A DbError tests true when it holds an error, so EXPECT_FALSE means success here and
    // throughout. Returning an empty one from the row callback lets the reading go on.
    EXPECT_FALSE(db->readRows(QStringLiteral("SELECT * FROM %1").arg(table), {}, [&out](const StoredRow &r) {
        QStringList row;
        // The type number in front keeps values of different types apart even when their text is
        // equal. A null carries no such prefix, so a text that happens to read <null> is not
        // mistaken for one.
        for (int i = 0; i < r.columnCount(); ++i)
            row << (r.isNull(i) ? QStringLiteral("<null>") : QString::number(r.value(i).typeId()) + u':' + r.text(i));
        // The separator keeps column borders visible: "ab","c" and "a","bc" give different
        // strings. Identical rows fall together in the set, so its size equals the row count only
        // while the rows differ.
        out.insert(row.join(u'\x1f'));
        return DbError();
    }));
    return out;
}

// Holds one demo file in a temporary folder of its own, with the figures taken from it while it
// was sound. The helpers open the file afresh for each question and close it again on return.
class RepairTest : public ::testing::Test {
protected:
    // A failed ASSERT here keeps the test body from running, so no test goes on with a file that
    // was not made.
    void SetUp() override
    {
        QString err;
        ASSERT_EQ(DataToolRun::run({QStringLiteral("create"), path(), QStringLiteral("--demo")}, nullptr, &err), 0)
            << err.toStdString();
        count();
    }
    // Must run again whenever a test puts another file in place, or the expected counts belong to
    // the old one. The keys are the SQL names as spelled here, which differ from some of the
    // report's labels.
    void count()
    {
        for (const char *table : {"customers", "quotes", "items", "categories", "AccountNames"})
            m_counts[QString::fromLatin1(table)] = number(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table)));
        m_pageSize = int(number(QStringLiteral("PRAGMA page_size")));
    }
    QString path() const { return m_dir.filePath(QStringLiteral("tlydata.mdb")); }
    // Takes the file exclusively and lets it go on return, so a caller must not hold it open at
    // the same time. A failed open or a null result reads as 0.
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
    /// Pages of `table` of one kind ("leaf", "internal") with how many cells each holds.
    QList<std::pair<int, int>> pages(const QString &table, const char *kind) const
    {
        DbError e;
        auto db = Database::open(path(), Database::Mode::Exclusive, &e);
        EXPECT_TRUE(db);
        QList<std::pair<int, int>> out;
        // SQLite's dbstat gives a row per page, and its name column covers indexes as well as
        // tables, so an index name works too. On a table's leaf page the cell count is the row
        // count. The order is by page number, which need not be key order.
        EXPECT_FALSE(db->readRows(QStringLiteral("SELECT pageno, ncell FROM dbstat WHERE name = ? AND pagetype = ? ORDER BY pageno"),
                                  {table, QString::fromLatin1(kind)}, [&out](const StoredRow &r) {
                                      out << std::pair{int(r.value(0).toInt()), int(r.value(1).toInt())};
                                      return DbError();
                                  }));
        return out;
    }
    /// A leaf page of `table` holding rows, and how many.
    std::pair<int, int> leafPage(const QString &table, int offset = 3) const
    {
        // Offset 3 is the fourth leaf by page number. With too few leaves the result is {0, 0},
        // and the failed EXPECT does not stop the caller, which is why some callers also check
        // that the page is above 1.
        const auto leaves = pages(table, "leaf");
        EXPECT_GT(leaves.size(), offset);
        return leaves.value(offset);
    }
    int rootPage(const QString &name) const
    {
        // Answers for indexes as well as tables. It reads the schema from the file, so it has to
        // be asked before the pages it names are zeroed.
        return int(number(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = '%1'").arg(name)));
    }
    // Looks a table up by the report's label, such as "Customers", not by its SQL name. The
    // pointer reaches into the report and is good only while that report lives unchanged; an
    // unknown label gives null.
    const Repair::Table *table(const Repair::Report &r, const QString &label) const
    {
        for (const Repair::Table &t : r.tables) {
            if (t.label == label)
                return &t;
        }
        return nullptr;
    }
    /// Runs the repair, accepting any loss; whether it was asked.
    DbError repair(Repair::Report *report, bool *asked = nullptr)
    {
        bool questioned = false;
        // The assignment inside the return does two jobs: it notes that the question was put, and
        // its value, true, accepts the loss.
        const DbError e = Repair::run(path(), m_now, [&questioned](const Repair::Report &) { return questioned = true; }, report);
        if (asked)
            *asked = questioned;
        return e;
    }
    // Lists files, hidden ones too, but no folders. A journal or a half-made copy left behind
    // would show up, while the Backups folder does not and needs a check of its own.
    QStringList folderEntries() const { return QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden); }

    QTemporaryDir m_dir;
    QHash<QString, qint64> m_counts;
    int m_pageSize = 0;
    // A fixed time makes the backup's name predictable: 14:30:05 on 22 December 2026 becomes
    // "2026-12-22 143005".
    const QDateTime m_now = Clock::at(QDate(2026, 12, 22), QTime(14, 30, 5));
};

// With nothing lost there must be no question, and the backup's name lacks the word "damaged" that
// a damaged file's backup carries.
TEST_F(RepairTest, ASoundFileKeepsEveryRowAndSaysSo)
{
    Repair::Report report;
    bool asked = false;
    const DbError e = repair(&report, &asked);
    ASSERT_FALSE(e) << e.description.toStdString();
    EXPECT_TRUE(report.wasSound);
    EXPECT_FALSE(asked);
    EXPECT_EQ(report.text(), QStringLiteral("The data file is sound; its indexes were rebuilt."));
    EXPECT_TRUE(QFileInfo::exists(m_dir.filePath(QStringLiteral("Backups/tlydata 2026-12-22 143005.mdb"))));
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM quotes")), m_counts[QStringLiteral("quotes")]);
}

TEST_F(RepairTest, EachKindOfDamageGivesBackEveryRowItsLeafPagesStillHoldAsItWas)
{
    const QString base = BaseFile::get().path();
    // The fixture's small file gives way to the large one, so the counts are taken again before
    // anything is compared with them.
    QFile::remove(path());
    ASSERT_TRUE(QFile::copy(base, path()));
    count();
    const QSet<QString> quotesBefore = rowsOf(base, QStringLiteral("quotes"));
    const QSet<QString> customersBefore = rowsOf(base, QStringLiteral("customers"));
    const qint64 size = QFileInfo(base).size();
    const int pagesInFile = int(size / m_pageSize);
    const QList<std::pair<int, int>> quoteLeaves = pages(QStringLiteral("quotes"), "leaf");
    const QList<std::pair<int, int>> customerLeaves = pages(QStringLiteral("customers"), "leaf");
    const QList<std::pair<int, int>> quoteInterior = pages(QStringLiteral("quotes"), "internal");
    // The list holds the root as well, so two entries are the least that leave an interior page
    // other than the root to zero.
    ASSERT_GE(quoteInterior.size(), 2) << "the quotes need a tree of more than one level";
    const int quotesRoot = rootPage(QStringLiteral("quotes"));
    // Picks an interior page that is not the root: the last if the first is the root, else the
    // first. Zeroing it cuts off one branch while the root still stands.
    const int interior = quoteInterior.first().first == quotesRoot ? quoteInterior.last().first : quoteInterior.first().first;

    struct Damage {
        const char *name;
        qint64 cutTo;         ///< bytes kept, or 0
        QList<int> zeroed;    ///< pages overwritten with zeros
    };
    // Built while the copy is whole, so the root pages can still be looked up. The quarter is
    // rounded down to whole pages: 1,001 pages of 4,096 bytes are 4,100,096 bytes, a quarter is
    // 1,025,024, and the division and multiplication bring it to 1,024,000, or 250 pages.
    const QList<Damage> cases = {
        {"cut by its last page", size - m_pageSize, {}},
        {"cut by its last 10 pages", size - 10 * m_pageSize, {}},
        {"cut to a quarter", size / 4 / m_pageSize * m_pageSize, {}},
        {"cut in the middle of a page", size - 3 * m_pageSize - 1000, {}},
        {"the quotes' root page zeroed", 0, {quotesRoot}},
        {"an interior page of the quotes zeroed", 0, {interior}},
        {"the customers' root page zeroed", 0, {rootPage(QStringLiteral("customers"))}},
        {"the quotes' root and their number index zeroed", 0, {quotesRoot, rootPage(QStringLiteral("ux_quotes_QuoteNum"))}},
        {"the categories' only page zeroed", 0, {rootPage(QStringLiteral("categories"))}},
        {"a leaf of the quotes and the customers' root zeroed", 0, {quoteLeaves[5].first, rootPage(QStringLiteral("customers"))}},
    };
    for (const Damage &d : cases) {
        SCOPED_TRACE(d.name);
        QFile::remove(path());
        // The clock stands still, so the backups of all cases would bear the same time; the
        // previous case's are cleared first.
        QDir(m_dir.filePath(QStringLiteral("Backups"))).removeRecursively();
        ASSERT_TRUE(QFile::copy(base, path()));
        // QFile::copy carries the source's permissions over, and both the damage and the repair
        // have to write to the copy.
        QFile::setPermissions(path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        if (d.cutTo)
            FileDamage::cutTo(path(), d.cutTo);
        for (const int page : d.zeroed)
            FileDamage::zeroPage(path(), page);
        // What is still there: the rows of every leaf page the damage left whole.
        const int kept = d.cutTo ? int(d.cutTo / m_pageSize) : pagesInFile;
        // Page numbers start at 1, so a page survives when its number is at most the count kept.
        // With 250 pages kept and page 30 zeroed, leaves of 15 rows on page 10, 16 on page 30 and
        // 14 on page 251 give 15.
        const auto readable = [&](const QList<std::pair<int, int>> &leaves) {
            qint64 n = 0;
            for (const auto &[page, cells] : leaves)
                n += page <= kept && !d.zeroed.contains(page) ? cells : 0;
            return n;
        };

        Repair::Report report;
        bool asked = false;
        const DbError e = repair(&report, &asked);
        ASSERT_FALSE(e) << e.description.toStdString();
        EXPECT_FALSE(report.wasSound);
        const Repair::Table *quotes = table(report, QStringLiteral("quotes"));
        const Repair::Table *customers = table(report, QStringLiteral("Customers"));
        const Repair::Table *categories = table(report, QStringLiteral("categories"));
        ASSERT_TRUE(quotes && customers && categories);
        // Equality works both ways: a row missed on a sound leaf fails the test, and so does a row
        // counted twice or taken from elsewhere.
        EXPECT_EQ(quotes->recovered, readable(quoteLeaves));
        EXPECT_EQ(customers->recovered, readable(customerLeaves));
        EXPECT_EQ(categories->recovered, m_counts[QStringLiteral("categories")]) << "the index holds every category";
        for (const Repair::Table &t : report.tables) {
            // A negative total means the repair could not tell how many rows there were. Two
            // labels are turned into the SQL names used as keys; for a table that was not counted,
            // the default is its own total, so the comparison passes.
            EXPECT_TRUE(t.total < 0 || t.total == m_counts.value(t.label == QLatin1String("Customers") ? QStringLiteral("customers")
                                                              : t.label == QLatin1String("accounts") ? QStringLiteral("AccountNames")
                                                                                                     : t.label,
                                                              t.total))
                << t.label.toStdString() << " " << t.total;
        }
        // Lost numbers can be expected in the text only when the total is known and exceeds what
        // came back.
        if (quotes->total >= 0 && quotes->recovered < quotes->total) {
            EXPECT_TRUE(report.text().contains(QStringLiteral("Could not be read: quote number"))) << report.text().toStdString();
        }
        // Losing most of the quotes is asked about; losing nothing is not.
        if (readable(quoteLeaves) * 2 < m_counts[QStringLiteral("quotes")]) {
            EXPECT_TRUE(asked);
        }
        if (readable(quoteLeaves) == m_counts[QStringLiteral("quotes")] && readable(customerLeaves) == m_counts[QStringLiteral("customers")]) {
            EXPECT_FALSE(asked) << report.text().toStdString();
        }

        // Every row kept is a row the file held, as it held it; the file opens and is whole.
        const QSet<QString> quotesAfter = rowsOf(path(), QStringLiteral("quotes"));
        // The set merges equal rows, so matching sizes also show that no row was written twice.
        // The set passed to contains below makes that a subset test.
        EXPECT_EQ(quotesAfter.size(), quotes->recovered);
        EXPECT_TRUE(quotesBefore.contains(quotesAfter));
        EXPECT_TRUE(customersBefore.contains(rowsOf(path(), QStringLiteral("customers"))));
        DbError openError;
        auto db = Database::open(path(), Database::Mode::Shared, &openError);
        ASSERT_TRUE(db) << openError.description.toStdString();
        EXPECT_EQ(db->integrityProblems(), QString());
        // Closed before the folder is listed, so that only what the repair itself left behind can
        // appear.
        db.reset();
        EXPECT_EQ(folderEntries(), QStringList{QStringLiteral("tlydata.mdb")});
        // For the log only: prints the report up to its first " recovered." and checks nothing.
        std::printf("repair, %s: %s\n", d.name, qPrintable(report.text().section(QStringLiteral(" recovered."), 0, 0)));
    }
}

TEST_F(RepairTest, AZeroedPageOfQuotesLosesOnlyItsRowsAndNamesThem)
{
    const auto [page, rows] = leafPage(QStringLiteral("quotes"));
    ASSERT_GT(page, 1);
    QList<qint64> numbers;
    qint64 before = 0;
    // Counts the rows on leaves with lower page numbers. Leaves of 16, 15 and 14 rows before a
    // chosen one of 15 give an offset of 45, and the query below then reads rows 46 to 60. This
    // holds because the demo's leaves lie in row order.
    for (const auto &[p, n] : pages(QStringLiteral("quotes"), "leaf"))
        before += p < page ? n : 0;
    {
        DbError e;
        auto db = Database::open(path(), Database::Mode::Exclusive, &e);
        ASSERT_TRUE(db);
        // The rows of one leaf are the quotes with the neighbouring row numbers.
        ASSERT_FALSE(db->readRows(QStringLiteral("SELECT QuoteNum FROM quotes ORDER BY rowid LIMIT ? OFFSET ?"), {rows, before},
                                  [&numbers](const StoredRow &r) {
                                      numbers << r.value(0).toLongLong();
                                      return DbError();
                                  }));
    }
    FileDamage::zeroPage(path(), page);
    // Taken after the damage, because the backup must equal the damaged file and not the sound
    // one.
    const QByteArray damaged = FileDamage::contents(path());

    Repair::Report report;
    const DbError e = repair(&report);
    ASSERT_FALSE(e) << e.description.toStdString();
    const Repair::Table *quotes = table(report, QStringLiteral("quotes"));
    ASSERT_TRUE(quotes);
    EXPECT_EQ(quotes->total, m_counts[QStringLiteral("quotes")]);
    EXPECT_EQ(quotes->recovered, m_counts[QStringLiteral("quotes")] - rows);
    std::sort(numbers.begin(), numbers.end());
    // The loss is reported as one range, which is right only if the numbers have no gap: 1,046 to
    // 1,060 is 1,060 - 1,046 + 1 = 15 rows.
    ASSERT_EQ(numbers.last() - numbers.first() + 1, rows) << "the demo numbers its quotes in order";
    // The report groups thousands in the English way, so the expected text is formatted with a
    // fixed locale and not the machine's.
    const QLocale english(QLocale::English);
    EXPECT_EQ(quotes->lost, QStringLiteral("quote numbers %1 to %2").arg(english.toString(numbers.first()), english.toString(numbers.last())));
    EXPECT_TRUE(report.text().contains(QStringLiteral("quotes %1 of %2").arg(english.toString(quotes->recovered), english.toString(quotes->total))))
        << report.text().toStdString();
    EXPECT_TRUE(report.text().contains(QStringLiteral("Could not be read: ") + quotes->lost)) << report.text().toStdString();

    // The damaged original is kept as it was; the counters stay ahead of the numbers kept.
    EXPECT_EQ(report.backup, m_dir.filePath(QStringLiteral("Backups/tlydata 2026-12-22 143005 damaged.mdb")));
    EXPECT_EQ(FileDamage::contents(report.backup), damaged);
    EXPECT_EQ(QDir(m_dir.filePath(QStringLiteral("Backups"))).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("tlydata 2026-12-22 143005 damaged.mdb")});
    EXPECT_GT(number(QStringLiteral("SELECT QuoteNumber FROM Admin")), number(QStringLiteral("SELECT MAX(QuoteNum) FROM quotes")));
}

TEST_F(RepairTest, TheLogoOnItsOverflowPagesComesBackByteForByte)
{
    // Near the largest logo taken: hundreds of overflow pages behind the Admin row.
    QByteArray logo(int(CompanyLogo::MaxBytes) - 16, '\0');
    // The cast keeps the low eight bits: index 1 gives 7919 >> 3 = 989, stored as 221, and index 2
    // gives 1979, stored as 187. The pattern repeats every 2,048 bytes, but an overflow page of
    // 4,096 bytes carries 4,092 of them, so neighbouring pages differ and a swapped pair would
    // show.
    for (qsizetype i = 0; i < logo.size(); ++i)
        logo[i] = char((i * 7919) >> 3);
    {
        DbError e;
        auto db = Database::open(path(), Database::Mode::Exclusive, &e);
        ASSERT_TRUE(db);
        ASSERT_FALSE(db->execute(QStringLiteral("UPDATE Admin SET Logo = ?"), {logo}));
    }
    // The damage lies in another table. It is there to make the repair carry the rows over to a
    // fresh file, logo included, and not merely rebuild indexes.
    FileDamage::zeroPage(path(), leafPage(QStringLiteral("quotes")).first);
    Repair::Report report;
    const DbError e = repair(&report);
    ASSERT_FALSE(e) << e.description.toStdString();
    ASSERT_FALSE(report.wasSound);
    DbError opened;
    auto db = Database::open(path(), Database::Mode::Exclusive, &opened);
    ASSERT_TRUE(db) << opened.description.toStdString();
    AdminRecord admin;
    ASSERT_FALSE(admin.load(*db));
    EXPECT_EQ(admin.logo, logo);
}

TEST_F(RepairTest, RowsDeletedLongAgoNeverComeBack)
{
    // Deleted quotes leave their pages on the free list, their rows maybe still in them. With
    // the list's first page lost as well as the quotes' root, those pages are reached by
    // nothing; the quote number index, read whole, tells which quotes the file has.
    {
        DbError e;
        auto db = Database::open(path(), Database::Mode::Exclusive, &e);
        ASSERT_TRUE(db) << e.description.toStdString();
        // As an engine built without secure deletion leaves them.
        ASSERT_FALSE(db->execute(QStringLiteral("PRAGMA secure_delete = OFF")));
        // Takes out 301 neighbouring row numbers, enough to empty whole leaf pages and not just
        // thin them out. Only emptied pages go to the free list.
        ASSERT_FALSE(db->execute(QStringLiteral("DELETE FROM quotes WHERE rowid BETWEEN 100 AND 400")));
    }
    // Read after the deletion and before the damage: this is exactly the set the repair has to
    // give back.
    const QSet<QString> kept = rowsOf(path(), QStringLiteral("quotes"));
    const QByteArray header = FileDamage::contents(path()).left(40);
    // Bytes 32 to 35 of an SQLite header hold the first page of the free list, high byte first: 00
    // 00 01 2C is page 300. Zero means the list is empty, and then the test would prove nothing.
    const int trunk = int(qFromBigEndian<quint32>(header.constData() + 32));
    ASSERT_GT(trunk, 1) << "the deleted quotes freed no page";
    FileDamage::zeroPage(path(), rootPage(QStringLiteral("quotes")));
    FileDamage::zeroPage(path(), trunk);

    Repair::Report report;
    const DbError e = repair(&report);
    ASSERT_FALSE(e) << e.description.toStdString();
    const QSet<QString> after = rowsOf(path(), QStringLiteral("quotes"));
    // Equal sets rule out both a lost quote and a revived one; the message counts the revived ones
    // apart.
    EXPECT_TRUE(after == kept) << after.size() << " quotes after the repair, " << kept.size() << " before it, "
                               << QSet<QString>(after).subtract(kept).size() << " of them deleted long ago";
    EXPECT_EQ(table(report, QStringLiteral("quotes"))->recovered, kept.size());
}

TEST_F(RepairTest, SchemaTextThatWouldRunForEverIsStoppedAndTheRowsFoundByTheirShape)
{
    // The items' definition replaced by a query without end, as a hostile file may hold it.
    {
        // A plain Qt connection is used because the schema has to be altered behind the back of
        // the program's own Database class.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("hostile"));
        db.setDatabaseName(path());
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        // SQLite refuses an UPDATE of sqlite_master until writable_schema is on, so the order of
        // the two statements matters.
        for (const char *sql : {"PRAGMA writable_schema = ON",
                                "UPDATE sqlite_master SET sql = 'CREATE TABLE items AS WITH RECURSIVE c(x) AS "
                                "(SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT x FROM c' WHERE name = 'items'"})
            ASSERT_TRUE(q.exec(QString::fromLatin1(sql))) << sql;
        q.finish();
        db.close();
    }
    // Qt wants a connection removed only when no query or database object uses it any more, so
    // this stands outside the block that held them.
    QSqlDatabase::removeDatabase(QStringLiteral("hostile"));

    Repair::Report report;
    const DbError e = repair(&report);
    ASSERT_FALSE(e) << e.description.toStdString();
    EXPECT_EQ(table(report, QStringLiteral("items"))->recovered, m_counts[QStringLiteral("items")]);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM items")), m_counts[QStringLiteral("items")]);
}

TEST_F(RepairTest, AStrangersTriggerGoesAndEveryRowStays)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("stranger"));
        db.setDatabaseName(path());
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE TRIGGER wipe AFTER UPDATE ON quotes BEGIN DELETE FROM customers; END")));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("stranger"));
    DbError refused;
    // Shows that the trigger alone makes the program refuse the file, although no page of it is
    // damaged.
    ASSERT_FALSE(Database::open(path(), Database::Mode::Shared, &refused));

    Repair::Report report;
    bool asked = true;
    const DbError e = repair(&report, &asked);
    ASSERT_FALSE(e) << e.description.toStdString();
    EXPECT_FALSE(report.wasSound);
    EXPECT_FALSE(asked);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'trigger'")), 0);
    // Had the trigger fired while quotes were being written, the customers would be gone; the
    // counts would show it.
    for (const char *t : {"customers", "quotes", "items"})
        EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(t))), m_counts[QLatin1String(t)]) << t;
}

TEST_F(RepairTest, AFileOfANewerVersionIsLeftAsItIs)
{
    {
        DbError e;
        auto db = Database::open(path(), Database::Mode::Exclusive, &e);
        ASSERT_TRUE(db);
        // The version is all that changes; the file is otherwise sound. The repair must turn it
        // away before it writes anything, hence the equal hash below.
        ASSERT_FALSE(db->execute(QStringLiteral("PRAGMA user_version = 99")));
    }
    const QByteArray before = FileDamage::hash(path());
    Repair::Report report;
    const DbError e = repair(&report);
    EXPECT_TRUE(e.description.contains(QStringLiteral("newer version"))) << e.description.toStdString();
    EXPECT_EQ(FileDamage::hash(path()), before);
    EXPECT_EQ(folderEntries(), QStringList{QStringLiteral("tlydata.mdb")});
}

TEST_F(RepairTest, AZeroedIndexPageLosesNothing)
{
    // The pages helper takes index names as well; offset 1 is the index's second leaf by page
    // number.
    const auto [page, rows] = leafPage(QStringLiteral("ux_quotes_QuoteNum"), 1);
    ASSERT_GT(page, 1);
    FileDamage::zeroPage(path(), page);

    Repair::Report report;
    bool asked = true;
    const DbError e = repair(&report, &asked);
    ASSERT_FALSE(e) << e.description.toStdString();
    EXPECT_FALSE(report.wasSound);
    EXPECT_FALSE(asked);
    for (const Repair::Table &t : report.tables) {
        // Index pages hold copies of what the table has, so nothing may be missing. An unknown,
        // negative total would fail here too.
        EXPECT_EQ(t.recovered, t.total) << t.label.toStdString();
    }
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM customers")), m_counts[QStringLiteral("customers")]);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM AccountNames")), m_counts[QStringLiteral("AccountNames")]);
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
    const DbError e = repair(&report);
    ASSERT_FALSE(e) << e.description.toStdString();
    EXPECT_FALSE(report.wasSound);
    // The old whole percent becomes thousandths of a percent: 8 times 1,000 is 8000. The old
    // column keeps its 8.
    EXPECT_EQ(number(QStringLiteral("SELECT TaxRate FROM Admin")), 8000);
    EXPECT_EQ(number(QStringLiteral("SELECT tax FROM Admin")), 8);
}

TEST_F(RepairTest, ACopyThatLosesMostOfATableReplacesTheFileOnlyWhenAccepted)
{
    // With the schema page gone, the tables are found by the shape of their rows, and
    // nothing can tell how many rows they held.
    QByteArray b = FileDamage::contents(path());
    // The first 100 bytes are SQLite's file header and stay, so the page size can still be read.
    // The rest of page 1, where the schema table begins, is cleared: 3,996 bytes with pages of
    // 4,096. The file's length does not change.
    b.replace(100, m_pageSize - 100, QByteArray(m_pageSize - 100, '\0'));
    QFile f(path());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(b);
    f.close();
    const QByteArray before = FileDamage::hash(path());

    Repair::Report asked;
    int questions = 0;
    Repair::Report report;
    // Calls Repair::run directly because the repair helper accepts any loss, while this answer is
    // no. The report shown with the question is copied, since its text is checked after the call.
    DbError e = Repair::run(path(), m_now, [&](const Repair::Report &r) { asked = r; ++questions; return false; }, &report);
    // Declining is not an error: the call succeeds and report.declined tells what happened.
    ASSERT_FALSE(e) << e.description.toStdString();
    EXPECT_EQ(questions, 1);
    EXPECT_TRUE(report.declined);
    EXPECT_EQ(report.text(), QStringLiteral("The data file was left as it is."));
    EXPECT_TRUE(asked.lossText().startsWith(QStringLiteral("Repair could read only part of the data file: Customers ")))
        << asked.lossText().toStdString();
    EXPECT_FALSE(asked.lossText().contains(QStringLiteral("malformed")));
    EXPECT_EQ(FileDamage::hash(path()), before);
    EXPECT_EQ(folderEntries(), QStringList{QStringLiteral("tlydata.mdb")});
    // A declined repair leaves no backup folder either; folderEntries would not have shown one.
    EXPECT_FALSE(QFileInfo::exists(m_dir.filePath(QStringLiteral("Backups"))));

    // The data tool asks on a terminal only; elsewhere it needs --accept-loss.
    QString out, err;
    EXPECT_EQ(DataToolRun::run({QStringLiteral("repair"), path()}, &out, &err), 1);
    EXPECT_TRUE(err.contains(QStringLiteral("--accept-loss"))) << err.toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("left as it is"))) << err.toStdString();
    EXPECT_EQ(FileDamage::hash(path()), before);
    ASSERT_EQ(DataToolRun::run({QStringLiteral("repair"), path(), QStringLiteral("--accept-loss")}, &out, &err), 0)
        << err.toStdString();
    // The question came from not knowing the totals, not from a real loss: once accepted, the full
    // counts are back.
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM quotes")), m_counts[QStringLiteral("quotes")]);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM customers")), m_counts[QStringLiteral("customers")]);
}

TEST_F(RepairTest, AFileWithNoRowLeftIsLeftAsItWasInPlainWords)
{
    // Only page 1 is left, which holds the schema but no row of the tables. The repair ends with
    // an error here and does not offer an empty file for acceptance.
    FileDamage::cutTo(path(), m_pageSize);
    const QByteArray before = FileDamage::hash(path());
    Repair::Report report;
    const DbError e = repair(&report);
    EXPECT_EQ(e.description, QStringLiteral("The data file could not be repaired: no record in it could be read; it was "
                                            "left as it is."));
    EXPECT_EQ(FileDamage::hash(path()), before);
    EXPECT_EQ(folderEntries(), QStringList{QStringLiteral("tlydata.mdb")});
}

TEST_F(RepairTest, ASecondCopyHoldingTheFileRefusesIt)
{
    FileDamage::zeroPage(path(), leafPage(QStringLiteral("quotes")).first);
    // The hash is taken before the other process opens the file, and compared only after that
    // process has stopped.
    const QByteArray before = FileDamage::hash(path());
    OtherProcess other(path());
    ASSERT_TRUE(other.holding());
    Repair::Report report;
    const DbError e = repair(&report);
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
    // Works without --accept-loss, as one lost leaf of customers is too little to raise the
    // question.
    ASSERT_EQ(DataToolRun::run({QStringLiteral("repair"), path()}, &out, &err), 0) << err.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("Customers "))) << out.toStdString();
    EXPECT_FALSE(QFileInfo::exists(FileDamage::journal(path())));
    DbError e;
    EXPECT_TRUE(Database::open(path(), Database::Mode::Shared, &e)) << e.description.toStdString();
    // The crashed write was rolled back before anything was read.
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM quotes WHERE tax = 5")), 0);
}

} // namespace
