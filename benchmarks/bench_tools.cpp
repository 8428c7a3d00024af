// The data tool's whole-file work on the demo file of 99,999 quotes: `check` against
// one scan doing the same reads in one read transaction, and `compact` against the
// engine's `VACUUM INTO` alone, each on a fresh copy of the file.
#include "core/app/appstate.h"
#include "core/common/clock.h"
#include "core/data/compaction.h"
#include "core/data/schema.h"
#include "core/demo/demomessenger.h"
#include "core/quotes/consistencycheck.h"
#include "support/bigfile.h"
#include "support/sqlitefloor.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

void BM_Check(benchmark::State &st)
{
    const QString path = BigFile::demo();
    AppState state;
    DemoMessenger messenger;
    state.messenger = &messenger;
    DbError e;
    state.MainDb = path.isEmpty() ? nullptr : Database::open(path, Database::Mode::Exclusive, &e);
    if (!state.MainDb)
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
void BM_CheckScan(benchmark::State &st)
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

void BM_Compact(benchmark::State &st)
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
void BM_VacuumInto(benchmark::State &st)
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

} // namespace

BENCHMARK(BM_Check)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CheckScan)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Compact)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_VacuumInto)->Unit(benchmark::kMillisecond)->UseRealTime();
