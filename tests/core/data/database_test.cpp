/*
 * Exercises Database, Schema and Transaction against small files made by TestDataFile. Many tests
 * open a second connection to the same file and let it write: if the first has left a read lock or
 * the turn to write behind, that write fails. The tests for transactions check that an inner
 * change can be undone alone and that an outer failure takes the inner one with it. The last group
 * goes below the adapter to SQLite's own handle, to count prepared statements and to end
 * transactions the adapter believes are open.
 */
#include "core/data/database.h"
#include "core/data/schema.h"
#include "core/data/transaction.h"
#include "support/testdatafile.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <sqlite3.h>

namespace {

// Any number of shared holders is not the point here, but that two can coexist and that one
// exclusive holder shuts out both kinds of latecomer's opposite: while a and b live, the exclusive
// open gives LockRefused; while x lives, a shared open gives null.
TEST(Database, OpensAFileOfOursSharedTwiceButNotExclusivelyMeanwhile)
{
    TestDataFile file;
    auto a = file.open();
    auto b = file.open();
    ASSERT_TRUE(a && b);
    DbError e;
    EXPECT_EQ(Database::open(file.path(), Database::Mode::Exclusive, &e), nullptr);
    EXPECT_EQ(e.number, DbError::LockRefused);
    // Both shared connections have to go; one left open would still stand in the way of the
    // exclusive open.
    a.reset();
    b.reset();
    auto x = Database::open(file.path(), Database::Mode::Exclusive, &e);
    ASSERT_NE(x, nullptr) << e.description.toStdString();
    EXPECT_EQ(Database::open(file.path(), Database::Mode::Shared, &e), nullptr);
}

// SQLite's default way of opening makes a missing file, so a mistyped path would turn into a new,
// empty database. The open must fail with a description and leave the folder as it was.
TEST(Database, NeverCreatesAMissingFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("nothere.mdb"));
    DbError e;
    EXPECT_EQ(Database::open(path, Database::Mode::Shared, &e), nullptr);
    EXPECT_FALSE(e.description.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST(Database, RefusesFilesThatAreNotOursAndLeavesThemUnchanged)
{
    QTemporaryDir dir;
    // The empty file matters because SQLite itself accepts zero bytes as a database without
    // tables. The text is repeated to 6200 bytes, well beyond the size of a database header.
    struct { const char *name; QByteArray content; } cases[] = {
        {"text.mdb", QByteArray("just some text, not a database\n").repeated(200)},
        {"empty.mdb", QByteArray()},
    };
    for (const auto &c : cases) {
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.content);
        f.close();
        DbError e;
        EXPECT_EQ(Database::open(path, Database::Mode::Shared, &e), nullptr) << c.name;
        EXPECT_FALSE(e.description.isEmpty()) << c.name;
        QFile back(path);
        ASSERT_TRUE(back.open(QIODevice::ReadOnly));
        EXPECT_EQ(back.readAll(), c.content) << c.name;
    }
}

// A new file already holds the category Service, so this insert breaks the unique index and the
// error has to be told from other failures.
TEST(Database, DuplicateKeyIsRecognised)
{
    TestDataFile file;
    auto db = file.open();
    ASSERT_TRUE(db);
    const DbError e = db->execute(QStringLiteral("INSERT INTO categories (Name) VALUES (?)"), {QStringLiteral("Service")});
    EXPECT_TRUE(e.isDuplicate()) << e.number << " " << e.description.toStdString();
}

// SQLite does not enforce a length in a column's type; definedSize() gives the number for callers
// that want to limit input. The second call writes the table name in lower case and must still
// find Admin.
TEST(Database, DefinedSizeReadsTheDeclaredLength)
{
    TestDataFile file;
    auto db = file.open();
    ASSERT_TRUE(db);
    EXPECT_EQ(db->definedSize(QStringLiteral("Admin"), QStringLiteral("Footer")), 140);
    EXPECT_EQ(db->definedSize(QStringLiteral("admin"), QStringLiteral("company_name")), 25);
}

TEST(Database, LikePrefixMatchesTheTypedTextLiterally)
{
    TestDataFile file;
    file.exec(QStringLiteral("INSERT INTO customers (CustomerID, Company) VALUES (1, '50% Off'), (2, '500 Club'), (3, 'a_b'), (4, 'axb')"));
    auto db = file.open();
    ASSERT_TRUE(db);
    // The typed text is a literal beginning: 50% finds only '50% Off', while 50 finds that and
    // '500 Club'. a_ finds 'a_b' but not 'axb', since the underscore is no wildcard. A finds both
    // of these, as LIKE ignores the case of ASCII letters.
    struct { const char *typed; int count; } cases[] = {{"50%", 1}, {"50", 2}, {"a_", 1}, {"A", 2}};
    for (const auto &c : cases) {
        QVariant n;
        ASSERT_FALSE(db->scalar(QStringLiteral("SELECT COUNT(*) FROM customers WHERE Company LIKE ? ESCAPE '\\'"),
                                {Database::likePrefix(QString::fromLatin1(c.typed))}, &n));
        EXPECT_EQ(n.toInt(), c.count) << c.typed;
    }
}

TEST(Database, TextBeginningWithAByteOrderMarkIsStoredAndMatchedAsTheUserSeesIt)
{
    // Pasted text may begin with an invisible mark; the engine would take it for a
    // byte-order mark and read the rest with its bytes swapped.
    TestDataFile file;
    auto db = file.open();
    ASSERT_TRUE(db);
    // Holds an accented letter and the three characters with a meaning in the pattern, percent,
    // underscore and backslash, so the removal of the mark and the escaping are tested together.
    const QString seen = QStringLiteral("Caf\u00e9 50%_\\");
    for (const QChar mark : {QChar(0xFFFE), QChar(0xFEFF)}) {
        const QString pasted = QString(mark) + seen;
        ASSERT_FALSE(db->execute(QStringLiteral("UPDATE Admin SET company_name = ?"), {pasted}));
        QVariant stored;
        ASSERT_FALSE(db->scalar(QStringLiteral("SELECT company_name FROM Admin"), {}, &stored));
        EXPECT_EQ(stored.toString(), seen) << int(mark.unicode());
        QVariant matches;
        // The same pasted text goes in as value and as pattern; they match only if both are
        // treated alike.
        ASSERT_FALSE(db->scalar(QStringLiteral("SELECT ? LIKE ? ESCAPE '\\'"), {pasted, Database::likePrefix(pasted)},
                                &matches));
        EXPECT_EQ(matches.toInt(), 1) << int(mark.unicode());
    }
}

TEST(Database, ReadRowsBindsEachKindOfValueAndGivesTheValuesAsStored)
{
    TestDataFile file;
    auto db = file.open();
    ASSERT_TRUE(db);
    // Each value is of another kind: text with an accent and quotes, a null, a whole number too
    // large for 32 bits, and a fraction. In the select, the lone AND ? holds only if true is bound
    // as a nonzero number.
    ASSERT_FALSE(db->execute(QStringLiteral("INSERT INTO items (ItemNum, Category, Cost, \"update\") VALUES (?, ?, ?, ?)"),
                             {QStringLiteral("\u00c5-1 'x'"), QVariant(), qint64(5000000000LL), 2.5}));
    QList<QVariantList> rows;
    const DbError e = db->readRows(
        QStringLiteral("SELECT ItemNum, Category, Cost, \"update\" FROM items WHERE ItemNum = ? AND Cost > ? AND ? "),
        {QStringLiteral("\u00c5-1 'x'"), 4999999999LL, true}, [&](const StoredRow &r) -> DbError {
            rows << QVariantList{r.value(0), r.value(1), r.value(2), r.value(3)};
            return {};
        });
    ASSERT_FALSE(e) << e.description.toStdString();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0][0], QVariant(QStringLiteral("\u00c5-1 'x'")));
    EXPECT_TRUE(rows[0][1].isNull());
    EXPECT_EQ(rows[0][2].toLongLong(), 5000000000LL);
    EXPECT_EQ(rows[0][3].toDouble(), 2.5);

    // The reader's own failure ends the read; the engine's is given with its description.
    int seen = 0;
    ASSERT_FALSE(db->execute(QStringLiteral("INSERT INTO items (ItemNum) VALUES ('B'), ('C')")));
    // Three rows are there by now, but the reader fails on the first, so seen stays at 1 and its
    // error is the one returned.
    const DbError stop = db->readRows(QStringLiteral("SELECT ItemNum FROM items"), {}, [&](const StoredRow &) {
        ++seen;
        return DbError::make(13, QStringLiteral("Type mismatch"));
    });
    EXPECT_EQ(stop.description, QStringLiteral("Type mismatch"));
    EXPECT_EQ(seen, 1);
    const DbError bad = db->readRows(QStringLiteral("SELECT NoSuchColumn FROM items"), {}, [](const StoredRow &) {
        return DbError();
    });
    EXPECT_TRUE(bad.description.contains(QStringLiteral("no such column"))) << bad.description.toStdString();
    // Nothing is left open: another connection can write at once.
    auto other = file.open();
    EXPECT_FALSE(other->execute(QStringLiteral("DELETE FROM items")));
}

// Two readers of one text need two statements. Were the inner read given the outer's, it would
// bind a new value and start it over, and the outer loop would lose its place.
TEST(Database, AStatementBeingReadIsNotLentToASecondReaderOfTheSameText)
{
    TestDataFile file;
    auto db = file.open();
    ASSERT_TRUE(db);
    ASSERT_FALSE(db->execute(QStringLiteral("INSERT INTO items (ItemNum) VALUES ('A'), ('B'), ('C')")));
    const QString sql = QStringLiteral("SELECT ItemNum FROM items WHERE ItemNum >= ? ORDER BY ItemNum");
    // Each outer row reads the same statement text again, from that row on.
    QStringList pairs;
    // From A the inner read gives A, B and C, from B it gives B and C, from C only C: six pairs in
    // that order.
    const DbError e = db->readRows(sql, {QStringLiteral("A")}, [&](const StoredRow &outer) -> DbError {
        const QString from = outer.text(0);
        return db->readRows(sql, {from}, [&](const StoredRow &inner) {
            pairs << from + inner.text(0);
            return DbError();
        });
    });
    ASSERT_FALSE(e) << e.description.toStdString();
    EXPECT_EQ(pairs, (QStringList{"AA", "AB", "AC", "BB", "BC", "CC"}));

    // A select left mid-way gives its read lock back when it goes out of scope.
    auto other = file.open();
    {
        SelectedRows rows;
        ASSERT_FALSE(db->select(rows, sql, {QStringLiteral("A")}));
        ASSERT_TRUE(rows.next());
        // A row has been fetched but the select is not finished, so its read lock keeps the other
        // connection from completing the delete. The same delete succeeds once rows is gone.
        EXPECT_TRUE(other->execute(QStringLiteral("DELETE FROM items WHERE ItemNum = 'A'")).isBusy());
    }
    EXPECT_FALSE(other->execute(QStringLiteral("DELETE FROM items WHERE ItemNum = 'A'")));
    QVariant left;
    ASSERT_FALSE(db->scalar(QStringLiteral("SELECT COUNT(*) FROM items"), {}, &left));
    EXPECT_EQ(left.toInt(), 2);
}

// Whatever a column holds, its text is the text of its value; a null text is Null.
TEST(Database, ATextIsTheTextOfTheValueWhateverTheFileHolds)
{
    TestDataFile file;
    auto db = file.open();
    ASSERT_TRUE(db);
    // Null values of several types must be stored as Null, while a text that is empty but not null
    // must not. The numbers include both ends of the 64-bit range and the step from three to four
    // digits, and the byte array has a zero in the middle, where a text ended by zero would be cut
    // short.
    const struct {
        QVariant bound;
        bool null;
    } cases[] = {
        {QVariant(), true}, {QString(), true}, {QByteArray(), true}, {QDateTime(), true},
        {QStringLiteral(""), false}, {qint64(0), false}, {qint64(-7), false}, {qint64(999), false},
        {qint64(1000), false}, {std::numeric_limits<qint64>::min(), false}, {std::numeric_limits<qint64>::max(), false},
        {2.5, false}, {-0.1, false}, {1e20, false}, {QStringLiteral("\u00c5 b"), false},
        {QByteArray("x\0y", 3), false}, {QStringLiteral("2026-12-22 00:00:00"), false}, {true, false},
    };
    for (const auto &c : cases) {
        // The statement hands the bound value straight back, so no column type has a chance to
        // convert it.
        const DbError e = db->readRows(QStringLiteral("SELECT ?"), {c.bound}, [&](const StoredRow &r) -> DbError {
            EXPECT_EQ(r.text(0), r.value(0).toString()) << c.bound.toString().toStdString();
            EXPECT_EQ(r.isNull(0), c.null) << c.bound.toString().toStdString();
            return {};
        });
        ASSERT_FALSE(e) << e.description.toStdString();
    }
}

TEST(Database, TextHoldingTwoStatementsRunsNeither)
{
    TestDataFile file;
    auto db = file.open();
    ASSERT_TRUE(db);
    ASSERT_FALSE(db->execute(QStringLiteral("INSERT INTO items (ItemNum) VALUES ('A')")));
    // The whole text must be refused before its first half runs; the count of 1 below shows that
    // the item survived. A closing semicolon with blanks after it is still a single statement, as
    // the next line checks.
    EXPECT_TRUE(db->execute(QStringLiteral("DELETE FROM items; DELETE FROM customers")));
    EXPECT_FALSE(db->execute(QStringLiteral("DELETE FROM customers WHERE 0;  ")));
    QVariant left;
    ASSERT_FALSE(db->scalar(QStringLiteral("SELECT COUNT(*) FROM items"), {}, &left));
    EXPECT_EQ(left.toInt(), 1);
    // A wrong number of values is refused before anything runs.
    EXPECT_TRUE(db->execute(QStringLiteral("DELETE FROM items WHERE ItemNum = ?"), {}));
    ASSERT_FALSE(db->scalar(QStringLiteral("SELECT COUNT(*) FROM items"), {}, &left));
    EXPECT_EQ(left.toInt(), 1);
}

TEST(Schema, CreateRefusesToOverwrite)
{
    TestDataFile file;
    const DbError e = Schema::create(file.path());
    EXPECT_TRUE(e);
    // The refused create must leave the existing file usable, not just present.
    EXPECT_NE(file.open(), nullptr);
}

} // namespace

namespace {

// Gives 0 if the count fails, after recording the failure. A new file counts 1, the category
// Service.
int countCategories(Database &db)
{
    QVariant n;
    EXPECT_FALSE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM categories"), {}, &n));
    return n.toInt();
}

TEST(Transaction, AChangeInsideALargerOneRollsBackAloneOrWithIt)
{
    TestDataFile file;
    auto db = file.open();
    ASSERT_TRUE(db);
    const QString add = QStringLiteral("INSERT INTO categories (Name) VALUES (?)");
    // The inner change fails: only it is undone.
    DbError outer = Transaction::run(*db, [&]() -> DbError {
        EXPECT_FALSE(db->execute(add, {QStringLiteral("Tools")}));
        const DbError inner = Transaction::run(*db, [&]() -> DbError {
            EXPECT_FALSE(db->execute(add, {QStringLiteral("Paint")}));
            return db->execute(add, {QStringLiteral("Service")});  // duplicate
        });
        EXPECT_TRUE(inner.isDuplicate());
        return {};
    });
    EXPECT_FALSE(outer);
    EXPECT_EQ(countCategories(*db), 2);  // Service and Tools
    // The outer change fails after the inner one committed: both are undone.
    outer = Transaction::run(*db, [&]() -> DbError {
        // The inner run succeeds, but its commit is final only with the outer one. The outer
        // failure removes Paint, and the count stays at 2.
        EXPECT_FALSE(Transaction::run(*db, [&] { return db->execute(add, {QStringLiteral("Paint")}); }));
        return DbError::make(DbError::General, QStringLiteral("stop"));
    });
    EXPECT_TRUE(outer);
    EXPECT_EQ(countCategories(*db), 2);
    EXPECT_FALSE(db->inTransaction());
}

} // namespace

namespace {

// Gives SQLite's own handle of the connection. It is borrowed: the connection owns it, so it must
// not be closed here or used after the Database is gone.
sqlite3 *engineOf(Database &db)
{
    // The driver's QVariant holds the pointer, and constData() points into that temporary. The
    // value is read within the same expression, before the temporary ends.
    return *static_cast<sqlite3 *const *>(db.connection().driver()->handle().constData());
}

/// How many statements the connection has prepared, and whether one of them is
/// mid-way (holding its read lock).
std::pair<int, bool> statementsOf(Database &db)
{
    int count = 0;
    bool midway = false;
    // Walks the engine's list of all statements not yet finalized, including those kept for reuse.
    // Busy means stepped at least once and neither run to its end nor reset.
    for (sqlite3_stmt *s = sqlite3_next_stmt(engineOf(db), nullptr); s; s = sqlite3_next_stmt(engineOf(db), s)) {
        ++count;
        midway = midway || sqlite3_stmt_busy(s);
    }
    return {count, midway};
}

TEST(Database, AStatementLentGoesBackOnEveryWayOut)
{
    TestDataFile file;
    auto db = file.open();
    auto other = file.open();
    ASSERT_TRUE(db && other);
    ASSERT_FALSE(db->execute(QStringLiteral("INSERT INTO items (ItemNum) VALUES ('A'), ('B'), ('C')")));
    const QString items = QStringLiteral("SELECT ItemNum FROM items ORDER BY ItemNum");
    const struct {
        const char *way;
        // Is run three times for each way, so it has to leave the items in a state in which it can
        // run again with the same result.
        std::function<void()> run;
    } ways[] = {
        {"a reader that fails at the first row", [&] {
             EXPECT_TRUE(db->readRows(items, {}, [](const StoredRow &) {
                 return DbError::make(DbError::General, QStringLiteral("stop"));
             }));
         }},
        {"a select left mid-way", [&] {
             SelectedRows rows;
             ASSERT_FALSE(db->select(rows, items));
             EXPECT_TRUE(rows.next());
         }},
        {"a select started again mid-way", [&] {
             SelectedRows rows;
             ASSERT_FALSE(db->select(rows, items));
             EXPECT_TRUE(rows.next());
             // Starting over on the same SelectedRows must give back the half-read statement
             // first, or it would stay mid-way.
             ASSERT_FALSE(db->select(rows, items));
             EXPECT_TRUE(rows.next());
         }},
        {"the first row of many", [&] {
             // scalar() takes one row of three, so it has to end the statement itself, before the
             // engine has reached the last row.
             QVariant first;
             ASSERT_FALSE(db->scalar(items, {}, &first));
             EXPECT_EQ(first.toString(), QStringLiteral("A"));
         }},
        {"values that do not fit the statement", [&] {
             EXPECT_TRUE(db->execute(QStringLiteral("DELETE FROM items WHERE ItemNum = ?"), {1, 2}));
         }},
        {"a change the engine refuses", [&] {
             EXPECT_TRUE(db->execute(QStringLiteral("INSERT INTO categories (Name) VALUES (?)"),
                                     {QStringLiteral("Service")}).isDuplicate());
         }},
    };
    for (const auto &w : ways) {
        w.run();
        // Counted after the first run, since that may prepare a statement not met before. From
        // then on the number must stay the same; one more per run would mean that statements pile
        // up.
        const std::pair<int, bool> once = statementsOf(*db);
        EXPECT_FALSE(once.second) << w.way;
        // Again and again, the same statement serves: none is kept aside or made anew.
        w.run();
        w.run();
        EXPECT_EQ(statementsOf(*db), once) << w.way;
        // No read lock is left behind: another copy writes at once.
        EXPECT_FALSE(other->execute(QStringLiteral("UPDATE items SET Description = ?"), {QString::fromLatin1(w.way)}))
            << w.way;
    }
}

TEST(Database, BeginCommitAndRollbackReportTheirFailures)
{
    TestDataFile file;
    auto db = file.open();
    auto other = file.open();
    ASSERT_TRUE(db && other);
    // Nothing was begun, so there is nothing to commit or roll back, and both have to say so.
    EXPECT_TRUE(db->commit());
    EXPECT_TRUE(db->rollback());
    // A begin the engine refuses is reported, and the turn to write goes on to others.
    ASSERT_FALSE(db->execute(QStringLiteral("BEGIN")));
    EXPECT_TRUE(db->begin());
    EXPECT_FALSE(db->inTransaction());
    ASSERT_FALSE(db->execute(QStringLiteral("ROLLBACK")));
    // Succeeds only if the failed begin() above did not keep the turn to write.
    ASSERT_FALSE(other->begin());
    ASSERT_FALSE(other->rollback());
    // A savepoint gone behind the adapter's back: its rollback fails and says why,
    // and the transaction around it is still there to roll back.
    ASSERT_FALSE(db->begin());
    ASSERT_FALSE(db->begin());
    ASSERT_FALSE(db->execute(QStringLiteral("RELEASE tly1")));
    const DbError e = db->rollback();
    EXPECT_TRUE(e);
    EXPECT_TRUE(e.description.contains(QStringLiteral("tly1"))) << e.description.toStdString();
    EXPECT_TRUE(db->inTransaction());
    // A transaction the engine ended itself leaves nothing to roll back.
    ASSERT_FALSE(db->execute(QStringLiteral("ROLLBACK")));
    EXPECT_FALSE(db->rollback());
    EXPECT_FALSE(db->inTransaction());
    ASSERT_FALSE(other->begin());
    EXPECT_FALSE(other->commit());
}

} // namespace
