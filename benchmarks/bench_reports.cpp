// The eight reports on the big files of support/bigfile.h (99,999 customers, about
// 1,000,000 quotes and 22,000 items; and the same with 100,000 quotes): building
// each report's content through the core, against the best SQL found for it run
// by SQLite directly on the same file in the same run, and laying every page of
// the longest report out and writing them as a PDF file.
#include "core/common/clock.h"
#include "core/data/database.h"
#include "core/printing/reportbuilder.h"
#include "core/printing/reportengine.h"
#include "paint/paperarea.h"
#include "paint/pdfexport.h"
#include "paint/surfacetarget.h"
#include "support/bigfile.h"
#include "support/openbigfile.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

struct Report {
    int kind;
    int option;
    /// The fastest statement found for the same rows.
    const char *sql;
};

const Report reports[] = {
    {1, 0,
     "SELECT a.Name, COALESCE(t.sales, 0), COALESCE(t.profit, 0) FROM AccountNames a LEFT JOIN "
     "(SELECT c.AcctName AS AcctName, SUM(s.sales) AS sales, SUM(s.profit) AS profit FROM "
     "(SELECT customerID, SUM(total) AS sales, SUM(Profit) AS profit FROM quotes WHERE Invoiced <> 0 "
     "GROUP BY customerID) s JOIN customers c ON c.CustomerID = s.customerID GROUP BY c.AcctName) t "
     "ON t.AcctName = a.Name ORDER BY a.Name"},
    {2, 0, "SELECT NumSold, ItemNum, Category FROM items WHERE NumSold >= 0 ORDER BY NumSold, rowid"},
    {3, 0, "SELECT Category, SUM(NumSold), SUM(NumSold * Cost) FROM items GROUP BY Category ORDER BY 2 DESC, 1"},
    {4, 0, "SELECT Category, SUM(NumSold), SUM(NumSold * Cost) FROM items GROUP BY Category ORDER BY 3 DESC, 1"},
    {5, 30,
     "SELECT customerID, QuoteNum, Date FROM quotes WHERE Date < ? AND Invoiced <> 0 AND Paid = 0 ORDER BY Date"},
    {6, 0, "SELECT ReorderAt, OnOrder, NumOnHand, ItemNum FROM items WHERE NumOnHand < ReorderAt ORDER BY ItemNum"},
    {7, 0, "SELECT OnOrder, NumOnHand, ItemNum FROM items WHERE OnOrder > 0 ORDER BY ItemNum"},
    {8, 0,
     "SELECT s.customerID, c.Last_Name, c.Company, s.Sumoftotal FROM (SELECT customerID, SUM(total) AS Sumoftotal "
     "FROM quotes WHERE Invoiced <> 0 GROUP BY customerID) s LEFT JOIN customers c ON c.CustomerID = s.customerID "
     "ORDER BY c.Last_Name, s.customerID"},
};

OpenBigFile &file(int which)
{
    static OpenBigFile big(BigFile::reports());
    static OpenBigFile small(BigFile::reports100k());
    return which == 0 ? big : small;
}

const char *fileLabel(int which)
{
    return which == 0 ? "1,000,000 quotes" : "100,000 quotes";
}

void BM_BuildReport(benchmark::State &st)
{
    OpenBigFile &f = file(int(st.range(1)));
    if (!f.ok())
        return st.SkipWithError("no big file");
    const Report &r = reports[st.range(0)];
    ReportContent content;
    for (auto _ : st) {
        if (!ReportBuilder(f.state, f.messenger).build(r.kind, r.option, content))
            return st.SkipWithError("the report was not built");
        benchmark::DoNotOptimize(content.RepCells.size());
    }
    st.SetLabel(fileLabel(int(st.range(1))));
    st.counters["rows"] = content.rowCount();
}

void BM_DirectSql(benchmark::State &st)
{
    OpenBigFile &f = file(int(st.range(1)));
    if (!f.ok())
        return st.SkipWithError("no big file");
    const Report &r = reports[st.range(0)];
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(f.path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return st.SkipWithError("sqlite3_open_v2 failed");
    }
    // The program's own connection settings, so only the reading differs.
    for (const QString &setting : Database::connectionSettings())
        sqlite3_exec(db, setting.toUtf8().constData(), nullptr, nullptr, nullptr);
    const QByteArray cutoff =
        Clock::toStorage(Clock::at(f.state.clock.today().addDays(-r.option))).toUtf8();
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db, r.sql, -1, &stmt, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return st.SkipWithError("prepare failed");
    }
    int rows = 0;
    for (auto _ : st) {
        sqlite3_reset(stmt);
        if (sqlite3_bind_parameter_count(stmt) > 0)
            sqlite3_bind_text(stmt, 1, cutoff.constData(), int(cutoff.size()), SQLITE_STATIC);
        rows = 0;
        const int columns = sqlite3_column_count(stmt);
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            // Every cell as text, as the report shows it.
            for (int c = 0; c < columns; ++c)
                benchmark::DoNotOptimize(sqlite3_column_text(stmt, c));
            ++rows;
        }
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    st.SetLabel(fileLabel(int(st.range(1))));
    st.counters["rows"] = rows;
}

// The longest report: every page laid out, then written as the PDF file prints.
void BM_ItemSalesPdf(benchmark::State &st)
{
    OpenBigFile &f = file(0);
    if (!f.ok())
        return st.SkipWithError("no big file");
    ReportContent content;
    if (!ReportBuilder(f.state, f.messenger).build(2, 0, content))
        return st.SkipWithError("the report was not built");
    ReportEngine engine(content);
    QTemporaryDir dir;
    int pages = 0;
    for (auto _ : st) {
        // Letter, as the figures in docs/benchmarks.md were measured on.
        const QPageLayout layout = PaperArea::pageLayout(Paper::Size::Letter);
        SurfaceTarget paper(layout, 1200);
        pages = int(engine.paginate(paper, ReportSurface::Printer).size());
        if (!PdfExport::write(dir.filePath(QStringLiteral("items.pdf")), layout, 1, f.messenger,
                              [&](DrawTarget &t) {
                                  return engine.RenderReport(t, ReportSurface::Printer, f.messenger);
                              }))
            return st.SkipWithError("the PDF file was not written");
    }
    st.counters["rows"] = content.rowCount();
    st.counters["pages"] = pages;
}

} // namespace

BENCHMARK(BM_BuildReport)->ArgsProduct({benchmark::CreateDenseRange(0, 7, 1), {0, 1}})
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DirectSql)->ArgsProduct({benchmark::CreateDenseRange(0, 7, 1), {0, 1}})
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ItemSalesPdf)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
