// CSV imports and the quotes' export:
// - importing 20,000 items and 20,000 customers from a CSV text (read, checked by
//   the editors' rules, the backup copy, one transaction), each against the same
//   rows inserted through SQLite's own interface in one transaction, on fresh
//   copies of the small file (200 customers, 300 items);
// - exporting the 99,999 quotes of the demo file to a CSV file (goal: 2 s,
//   the `ms` counter).
#include "core/customers/customerimport.h"
#include "core/data/database.h"
#include "core/data/file/filedatabase.h"
#include "core/inventory/itemtransfer.h"
#include "core/quotes/quotetransfer.h"
#include "support/bigfile.h"
#include "support/smallfile.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace {

// The 21000 in bmSqliteCustomerImport is worked out from this by hand (1000 + 20000), so change
// the two together.
constexpr int Rows = 20000;
// A fixed moment gives every run the same time to write. bmSqliteItemImport spells the same moment
// out as text.
const QDateTime Now(QDate(2026, 5, 4), QTime(10, 30, 15));

// Row 1000, for example, is "IMP-1000,Imported part 1000|second line,3.20,0,5,0,Service": 1000 %
// 997 is 3 and 10 + 1000 % 90 is 20. The cents run from 10 to 99, so they always have two digits.
// No cell may hold a comma or a quote, because cells() splits on bare commas.
QByteArray itemCsv()
{
    QByteArray csv = "Item #,Desc.,Cost,On hand,Reorder at,On order,Category\r\n";
    for (int i = 0; i < Rows; ++i)
        csv += "IMP-" + QByteArray::number(i) + ",Imported part " + QByteArray::number(i) + "|second line," +
               QByteArray::number(i % 997) + "." + QByteArray::number(10 + i % 90) + "," +
               QByteArray::number(i % 50) + ",5,0,Service\r\n";
    return csv;
}

// Fourteen cells a row, in the heading's order. bmSqliteCustomerImport picks them by position, so
// a column moved here must be moved there too.
QByteArray customerCsv()
{
    QByteArray csv = "First name,Last name,Company,Street,City,State,Zip code,Phone,Ship to street,Ship to city,"
                     "Margin (%),Account,Taxable,E-mail\r\n";
    for (int i = 0; i < Rows; ++i) {
        const QByteArray n = QByteArray::number(i);
        csv += "First" + n + ",Last" + n + ",Company " + n + "," + n + " Main Street,Springfield,IL,62701,555-" + n +
               "," + n + " Dock Road,Springfield,15,GENERAL,Yes,c" + n + "@example.com\r\n";
    }
    return csv;
}

/// The rows a CSV text holds, past its heading, as UTF-8 cells.
std::vector<std::vector<std::string>> cells(const QByteArray &csv)
{
    std::vector<std::vector<std::string>> out;
    const QList<QByteArray> lines = csv.split('\n');
    // Starts at 1 to pass over the heading.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        // The text ends in a line break, so the split leaves an empty last piece.
        if (lines.at(i).trimmed().isEmpty())
            continue;
        std::vector<std::string> row;
        // Trimming drops the '\r' left by the split on '\n', which would otherwise become part of
        // the last cell.
        for (const QByteArray &c : lines.at(i).trimmed().split(','))
            row.push_back(c.toStdString());
        out.push_back(row);
    }
    return out;
}

/// SQLite's own interface on a copy of the small file, with the program's connection settings.
class Direct {
public:
    explicit Direct(const QString &path)
    {
        // Without SQLITE_OPEN_CREATE a missing file is an error, not a new empty database. The
        // constructor does not report a failure; it shows when insertAll returns false.
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            return;
        for (const QString &setting : FileDatabase::connectionSettings())
            sqlite3_exec(m_db, setting.toUtf8().constData(), nullptr, nullptr, nullptr);
    }
    ~Direct() { sqlite3_close(m_db); }
    bool exec(const char *sql) { return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
    /// Runs `sql` once per row, the row's values bound by `bind`, in one transaction.
    template <typename Bind>
    bool insertAll(const char *sql, size_t rows, Bind bind)
    {
        sqlite3_stmt *s = nullptr;
        // BEGIN IMMEDIATE takes the write lock at once instead of at the first insert. The
        // statement is prepared once and reused for every row.
        bool ok = exec("BEGIN IMMEDIATE") && sqlite3_prepare_v2(m_db, sql, -1, &s, nullptr) == SQLITE_OK;
        for (size_t i = 0; ok && i < rows; ++i) {
            bind(s, i);
            ok = sqlite3_step(s) == SQLITE_DONE;
            // Readies the statement for the next row's bindings.
            sqlite3_reset(s);
        }
        // Also right when preparing failed, as finalizing a null statement does nothing.
        sqlite3_finalize(s);
        // After a failed row there is no COMMIT; the transaction stays open until the destructor
        // closes the connection, which rolls it back.
        return ok && exec("COMMIT");
    }

private:
    sqlite3 *m_db = nullptr;
};

// Parameters count from 1. The string is not copied, so it must outlive the step that uses it;
// callers pass cells of static rows or a string declared outside the loop.
void text(sqlite3_stmt *s, int i, const std::string &t)
{
    sqlite3_bind_text(s, i, t.data(), int(t.size()), SQLITE_STATIC);
}

// The timed body shared by both program imports; `import` is the call that differs. Copying and
// opening the file are kept off the clock, while closing the database at the end of each pass is
// on it.
template <typename Import>
void programImport(benchmark::State &st, const QByteArray &csv, Import import)
{
    for (auto _ : st) {
        st.PauseTiming();
        // A new copy for each pass, so that no import meets the rows of the one before.
        const QString path = SmallFile::get().copy(QStringLiteral("import-program"));
        DbError e;
        std::unique_ptr<Database> db = Database::open(path, Database::Mode::Shared, &e);
        if (!db)
            return st.SkipWithError(e.description.toStdString().c_str());
        st.ResumeTiming();
        ImportPlan plan;
        e = import(*db, csv, &plan);
        // An import that left rows out would look fast, so anything short of all 20,000 added ends
        // the benchmark with an error.
        if (e || !plan.written || plan.added != Rows)
            return st.SkipWithError("the import did not write every row");
    }
}

void bmItemImport(benchmark::State &st)
{
    // Static, so the text is built once even if the library calls this function again, and before
    // the timed loop.
    static const QByteArray csv = itemCsv();
    programImport(st, csv, [](Database &db, const QByteArray &bytes, ImportPlan *plan) {
        return ItemTransfer::write(db, bytes, {}, false, Now, plan);
    });
}

void bmSqliteItemImport(benchmark::State &st)
{
    static const auto rows = cells(itemCsv());
    const std::string stamp = "2026-05-04 10:30:15";
    for (auto _ : st) {
        st.PauseTiming();
        const QString path = SmallFile::get().copy(QStringLiteral("import-direct"));
        Direct db(path);
        st.ResumeTiming();
        const bool ok = db.insertAll("INSERT INTO items (Category, ItemNum, Description, Cost, NumOnHand, ReorderAt, "
                                     "OnOrder, NumSold, \"update\") VALUES (?, ?, ?, ?, ?, ?, ?, 0, ?)",
                                     rows.size(), [&](sqlite3_stmt *s, size_t i) {
                                         const auto &r = rows[i];
                                         // The statement begins with Category, which is the CSV's
                                         // last cell, so the cells are not bound in CSV order.
                                         text(s, 1, r[6]);
                                         text(s, 2, r[0]);
                                         text(s, 3, r[1]);
                                         // Cost is stored as a whole number of ten-thousandths:
                                         // 3.20 becomes 32000. Adding 0.5 before the cast rounds
                                         // to nearest, so a product a hair under 32000 is not cut
                                         // to 31999. This holds for costs of zero or more.
                                         sqlite3_bind_int64(s, 4, sqlite3_int64(std::stod(r[2]) * 10000 + 0.5));
                                         sqlite3_bind_int64(s, 5, 1);
                                         sqlite3_bind_int64(s, 6, 0);
                                         sqlite3_bind_int64(s, 7, 0);
                                         text(s, 8, stamp);
                                     });
        if (!ok)
            return st.SkipWithError("the direct insert failed");
    }
}

void bmCustomerImport(benchmark::State &st)
{
    static const QByteArray csv = customerCsv();
    programImport(st, csv, [](Database &db, const QByteArray &bytes, ImportPlan *plan) {
        return CustomerImport::write(db, bytes, {}, false, Now, plan);
    });
}

void bmSqliteCustomerImport(benchmark::State &st)
{
    static const auto rows = cells(customerCsv());
    for (auto _ : st) {
        st.PauseTiming();
        const QString path = SmallFile::get().copy(QStringLiteral("import-direct"));
        Direct db(path);
        st.ResumeTiming();
        // The rows get the numbers 1000 to 20999.
        const int first = 1000;
        const bool ok = db.insertAll(
            "INSERT INTO customers (First_Name, Last_Name, Company, Street, City, State, Zip, Phone_Home, "
            "SStreet, SCity, Margin, AcctName, Taxable, Email, CustomerID) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?, ?)",
            rows.size(), [&](sqlite3_stmt *s, size_t i) {
                const auto &r = rows[i];
                // The first twelve cells match the first twelve columns. Cell 12, Taxable, is
                // skipped because the statement writes a literal 1 for it, so parameter 13 takes
                // cell 13, the e-mail, and 14 the customer number.
                for (int c = 0; c < 12; ++c)
                    text(s, c + 1, r[size_t(c)]);
                text(s, 13, r[13]);
                sqlite3_bind_int64(s, 14, first + sqlite3_int64(i));
            });
        // Leaves the counter one past the last number given out. It runs only if the rows went in,
        // after their COMMIT, and is timed with them.
        if (!ok || !db.exec("UPDATE Admin SET CustomerNumber = 21000"))
            return st.SkipWithError("the direct insert failed");
    }
}

void bmQuoteExport(benchmark::State &st)
{
    std::unique_ptr<Database> db = BigFile::open(BigFile::demo());
    if (!db)
        return st.SkipWithError("no big file");
    // Removed with the exported file when the function returns; each pass writes to the same path.
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("quotes.csv"));
    double ms = 0;
    for (auto _ : st) {
        QElapsedTimer timer;
        timer.start();
        QString error;
        if (!QuoteTransfer::exportTo(*db, out, &error))
            return st.SkipWithError(error.toStdString().c_str());
        // Sums wall time over all passes; kAvgIterations then divides by their number, so three
        // passes totalling 4500 ms report 1500.
        ms += double(timer.nsecsElapsed()) / 1e6;
    }
    st.counters["ms"] = benchmark::Counter(ms, benchmark::Counter::kAvgIterations);
}

} // namespace

// Three passes are fixed for the imports, since each needs its own untimed copy of the file.
BENCHMARK(bmItemImport)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(bmSqliteItemImport)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(bmCustomerImport)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(bmSqliteCustomerImport)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
// Without UseRealTime the library goes by CPU time here; the `ms` counter carries the wall time.
BENCHMARK(bmQuoteExport)->Unit(benchmark::kMillisecond);
