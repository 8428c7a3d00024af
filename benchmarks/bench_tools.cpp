// Whole-file work: on the demo file of 99,999 quotes, `check` against one scan doing
// the same reads in one read transaction, and `compact` against the engine's
// `VACUUM INTO` alone on a fresh copy; and the open routine's upgrade of a version-5
// copy of the 10,000-quote file against the rows it writes written directly.
#include "core/app/appstate.h"
#include "core/common/clock.h"
#include "core/data/compaction.h"
#include "core/data/file/filedatabase.h"
#include "core/data/schema.h"
#include "core/quotes/consistencycheck.h"
#include "support/bigfile.h"
#include "support/olderschema.h"
#include "support/sqlitefloor.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <sqlite3.h>

namespace {

void bmCheck(benchmark::State &st)
{
    const QString path = BigFile::demo();
    AppState state;
    DbError e;
    state.mainDb = path.isEmpty() ? nullptr : Database::open(path, Database::Mode::Exclusive, &e);
    if (!state.mainDb)
        return st.SkipWithError("no big file");
    ConsistencyCheck::Result result;
    for (auto _ : st)
        result = ConsistencyCheck(state).run();
    if (!result.findings.isEmpty())
        return st.SkipWithError("the file is not clean");
    st.counters["quotes"] = result.quotes;
}

// What the check reads, each table once in the order it compares them: the engine's
// integrity check, the Admin row and the lists, the numbers' duplicates, every quote
// and every frozen line in quote order, the items, the quotes' customers and the
// highest numbers, every cell read in place.
void bmCheckScan(benchmark::State &st)
{
    SqliteFloor floor(BigFile::demo());
    if (!floor.ok())
        return st.SkipWithError("no big file");
    QStringList lineColumns;
    for (int k = 0; k < Schema::LineColumns; ++k)
        lineColumns << Schema::lineColumn(k);
    const QStringList statements = {
        QStringLiteral("PRAGMA integrity_check"),
        QStringLiteral("SELECT COUNT(*), ItemsResetDate, QuoteNumber, CustomerNumber FROM Admin"),
        QStringLiteral("SELECT Name FROM categories ORDER BY rowid"),
        QStringLiteral("SELECT Name FROM AccountNames ORDER BY rowid"),
        QStringLiteral("SELECT QuoteNum, COUNT(*) FROM quotes GROUP BY QuoteNum HAVING COUNT(*) > 1"),
        QStringLiteral("SELECT CustomerID, COUNT(*) FROM customers GROUP BY CustomerID HAVING COUNT(*) > 1"),
        QStringLiteral("SELECT ItemNum, COUNT(*) FROM items GROUP BY ItemNum HAVING COUNT(*) > 1"),
        QStringLiteral("SELECT QuoteNum, Invoiced, Paid, Date, ItemTop, Shipping, SubTotal, tax, total, Profit, Margin, "
                       "Taxable, Adjustment, TaxRate, %1 FROM quotes ORDER BY QuoteNum")
            .arg(lineColumns.join(QStringLiteral(", "))),
        QStringLiteral("SELECT QuoteNum, LineNum, ItemNum, Category, Description, CostEach, Price, Quantity, Amount "
                       "FROM QuoteLines ORDER BY QuoteNum, LineNum"),
        QStringLiteral("SELECT ItemNum, NumSold FROM items ORDER BY ItemNum"),
        QStringLiteral("SELECT q.QuoteNum, q.customerID FROM quotes q WHERE NOT EXISTS "
                       "(SELECT 1 FROM customers c WHERE c.CustomerID = q.customerID) ORDER BY q.QuoteNum"),
        QStringLiteral("SELECT MAX(QuoteNum) FROM quotes"),
        QStringLiteral("SELECT MAX(CustomerID) FROM customers"),
    };
    for (auto _ : st) {
        floor.begin();
        for (const QString &sql : statements) {
            if (floor.run(sql) < 0)
                return st.SkipWithError(qPrintable(sql));
        }
        floor.commit();
    }
    benchmark::DoNotOptimize(floor.sum());
}

/// A scratch folder with a fresh copy of the goals' file for each repetition.
struct Scratch {
    QTemporaryDir dir{BigFile::cacheDir() + QStringLiteral("/scratch-XXXXXX")};
    QString copy()
    {
        QDir d(dir.path());
        for (const QString &f : d.entryList(QDir::Files))
            d.remove(f);
        const QString path = dir.filePath(QStringLiteral("compact.mdb"));
        return QFile::copy(BigFile::demo(), path) ? path : QString();
    }
};

void bmCompact(benchmark::State &st)
{
    Scratch scratch;
    Compaction::Result result;
    for (auto _ : st) {
        st.PauseTiming();
        const QString path = scratch.copy();
        if (path.isEmpty())
            return st.SkipWithError("no big file");
        st.ResumeTiming();
        if (const DbError e = Compaction::run(path, Clock().now(), &result))
            return st.SkipWithError(qPrintable(e.description));
    }
    st.counters["MB"] = double(result.after) / 1e6;
}

// The engine writing the compact copy, and nothing else.
void bmVacuumInto(benchmark::State &st)
{
    Scratch scratch;
    for (auto _ : st) {
        st.PauseTiming();
        const QString path = scratch.copy();
        if (path.isEmpty())
            return st.SkipWithError("no big file");
        st.ResumeTiming();
        sqlite3 *db = nullptr;
        const QByteArray into = "VACUUM INTO '" + scratch.dir.filePath(QStringLiteral("vacuumed.mdb")).toUtf8() + "'";
        const bool ok = sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK
                        && sqlite3_exec(db, into.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
        sqlite3_close(db);
        if (!ok)
            return st.SkipWithError("VACUUM INTO failed");
    }
}

/// Runs `sql` on `db`; false after printing why not.
bool exec(sqlite3 *db, const QString &sql)
{
    char *error = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error) == SQLITE_OK)
        return true;
    std::fprintf(stderr, "%s: %s\n", qPrintable(sql.left(80)), error);
    sqlite3_free(error);
    return false;
}

QStringList columnsOf(sqlite3 *db, const char *schema, const QString &table)
{
    QStringList out;
    sqlite3_stmt *stmt = nullptr;
    const QByteArray sql = QStringLiteral("SELECT name FROM %1.pragma_table_info('%2')").arg(QLatin1String(schema), table).toUtf8();
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr) == SQLITE_OK) {
        while (sqlite3_step(stmt) == SQLITE_ROW)
            out << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
    }
    sqlite3_finalize(stmt);
    return out;
}

/// older-10000.mdb: the 10,000-quote demo file's rows in a file of schema version 5
/// (no frozen lines, no quote tax rates), as an earlier program left it; and
/// older-10000-upgraded.mdb, a copy the open routine brought up to date.
struct OlderFile {
    OlderFile()
    {
        const QString source = BigFile::demo(BigFile::Sizes[0]);
        older = BigFile::cacheDir() + QStringLiteral("/older-10000.mdb");
        upgraded = BigFile::cacheDir() + QStringLiteral("/older-10000-upgraded.mdb");
        if (QFile::exists(older) && QFile::exists(upgraded))
            return;
        QFile::remove(older);
        QFile::remove(upgraded);
        sqlite3 *db = nullptr;
        bool ok = !source.isEmpty() && sqlite3_open(older.toUtf8().constData(), &db) == SQLITE_OK;
        for (const QString &sql : OlderSchema::beforeVersionSix(5))
            ok = ok && exec(db, sql);
        ok = ok && exec(db, QStringLiteral("ATTACH '%1' AS src").arg(source)) && exec(db, QStringLiteral("BEGIN"));
        for (const char *table : {"customers", "quotes", "items", "categories", "AccountNames", "Admin"}) {
            QStringList both;
            const QStringList theirs = columnsOf(db, "src", QString::fromLatin1(table));
            for (const QString &c : columnsOf(db, "main", QString::fromLatin1(table))) {
                if (theirs.contains(c))
                    both << Database::quotedName(c);
            }
            const QString cols = both.join(QStringLiteral(", "));
            ok = ok && exec(db, QStringLiteral("DELETE FROM main.%1").arg(QLatin1String(table)))
                 && exec(db, QStringLiteral("INSERT INTO main.%1 (%2) SELECT %2 FROM src.%1").arg(QLatin1String(table), cols));
        }
        ok = ok && exec(db, QStringLiteral("COMMIT")) && exec(db, QStringLiteral("DETACH src"));
        sqlite3_close(db);
        if (ok && QFile::copy(older, upgraded)) {
            DbError e;
            ok = Database::open(upgraded, Database::Mode::Exclusive, &e) != nullptr;
            QFile::remove(LockFile::pathFor(upgraded));
        }
        if (!ok) {
            QFile::remove(older);
            QFile::remove(upgraded);
        }
    }
    bool ok() const { return QFile::exists(older) && QFile::exists(upgraded); }
    QString older, upgraded;
};

OlderFile &olderFile()
{
    static OlderFile f;
    return f;
}

/// A fresh copy of the older file in `scratch`.
QString olderCopy(Scratch &scratch)
{
    QDir d(scratch.dir.path());
    for (const QString &f : d.entryList(QDir::Files))
        d.remove(f);
    const QString path = scratch.dir.filePath(QStringLiteral("older.mdb"));
    return QFile::copy(olderFile().older, path) ? path : QString();
}

// The open routine finding version 5 and bringing the file up to date.
void bmUpgrade(benchmark::State &st)
{
    if (!olderFile().ok())
        return st.SkipWithError("no older file");
    Scratch scratch;
    for (auto _ : st) {
        st.PauseTiming();
        const QString path = olderCopy(scratch);
        st.ResumeTiming();
        DbError e;
        if (!Database::open(path, Database::Mode::Exclusive, &e))
            return st.SkipWithError(qPrintable(e.description));
    }
}

// What the upgrade writes, written directly in one transaction: the new columns, the
// frozen lines table with the very rows the upgrade derived and its index, every
// quote's tax rate and the version.
void bmUpgradeRows(benchmark::State &st)
{
    if (!olderFile().ok())
        return st.SkipWithError("no older file");
    QStringList statements;
    for (const QString &d : Schema::quoteFigureDefinitions())
        statements << QStringLiteral("ALTER TABLE quotes ADD COLUMN ") + d;
    statements << QStringLiteral("ALTER TABLE customers ADD COLUMN ") + Schema::emailDefinition()
               << QStringLiteral("ALTER TABLE Admin ADD COLUMN ") + Schema::taxRateDefinition()
               << QStringLiteral("ALTER TABLE Admin ADD COLUMN ") + Schema::logoDefinition();
    for (const QString &sql : Schema::statements()) {
        if (sql.startsWith(QStringLiteral("CREATE TABLE %1 ").arg(Schema::quoteLinesTable())))
            statements << sql << QStringLiteral("INSERT INTO QuoteLines SELECT * FROM done.QuoteLines");
    }
    for (const QString &sql : Schema::statements()) {
        if (sql.startsWith(QLatin1String("CREATE INDEX")) && sql.contains(QStringLiteral(" ON %1 ").arg(Schema::quoteLinesTable())))
            statements << sql;
    }
    statements << QStringLiteral("UPDATE quotes SET TaxRate = 0")
               << QStringLiteral("PRAGMA user_version = %1").arg(Database::SchemaVersion);
    Scratch scratch;
    for (auto _ : st) {
        st.PauseTiming();
        const QString path = olderCopy(scratch);
        st.ResumeTiming();
        sqlite3 *db = nullptr;
        bool ok = sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
        for (const QString &setting : FileDatabase::connectionSettings())
            ok = ok && exec(db, setting);
        ok = ok && exec(db, QStringLiteral("ATTACH '%1' AS done").arg(olderFile().upgraded)) && exec(db, QStringLiteral("BEGIN"));
        for (const QString &sql : statements)
            ok = ok && exec(db, sql);
        ok = ok && exec(db, QStringLiteral("COMMIT"));
        sqlite3_close(db);
        if (!ok)
            return st.SkipWithError("the rows were not written");
    }
}

} // namespace

BENCHMARK(bmUpgrade)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(bmUpgradeRows)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(bmCheck)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(bmCheckScan)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(bmCompact)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(bmVacuumInto)->Unit(benchmark::kMillisecond)->UseRealTime();
