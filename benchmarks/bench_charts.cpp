// The business at a glance on the goals' demo file of support/bigfile.h (99,999
// quotes with their lines): each chart's figures through the core against the same
// statement with the same values run by SQLite directly, and the whole window
// made and drawn.
#include "core/charts/businessfigures.h"
#include "core/charts/chartkind.h"
#include "core/charts/glancefigures.h"
#include "core/data/database.h"
#include "core/data/file/filedatabase.h"
#include "support/bigfile.h"
#include "support/openbigfile.h"
#include "ui/charts/businessglancewindow.h"

#include <QApplication>
#include <QPixmap>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

// The static opens the demo file on the first call, and every benchmark here then shares that one
// object. Callers fetch it before their timed loop, so opening is not measured, and must test ok()
// before using it.
OpenBigFile &file()
{
    static OpenBigFile big(BigFile::demo());
    return big;
}

// The benchmark's argument is an index into ChartKinds::all. DenseRange(0, 4) at the registrations
// supplies 0 to 4, so a change to the number of kinds must be carried to both ranges and to the
// switch in bmSqliteChart.
ChartKind kindOf(benchmark::State &st)
{
    return ChartKinds::all[st.range(0)];
}

void bmCoreChart(benchmark::State &st)
{
    OpenBigFile &f = file();
    if (!f.ok())
        return st.SkipWithError("no big file");
    GlanceFigures figures;
    for (auto _ : st) {
        // A true result means the read failed. The reader is built anew on each pass, so its
        // construction is timed with the read.
        if (BusinessFigures(f.state.db(), f.state.clock.now()).read(kindOf(st), &figures))
            return st.SkipWithError("the figures were not read");
        benchmark::DoNotOptimize(figures.months.size());
    }
    st.SetLabel(ChartKinds::name(kindOf(st)).toStdString());
}

void bmSqliteChart(benchmark::State &st)
{
    OpenBigFile &f = file();
    if (!f.ok())
        return st.SkipWithError("no big file");
    // Used only for its SQL texts and values, taken once before the loop, so both sides run the
    // same statement.
    const BusinessFigures figures(f.state.db(), f.state.clock.now());
    QString sql;
    QVariantList values;
    switch (kindOf(st)) {
    case ChartKind::SalesByMonth: sql = BusinessFigures::salesStatement(); values = figures.salesValues(); break;
    case ChartKind::OwedByAge: sql = BusinessFigures::owedStatement(); values = figures.owedValues(); break;
    case ChartKind::TopCustomers: sql = BusinessFigures::customersStatement(); values = figures.rankingValues(); break;
    case ChartKind::ItemSales: sql = BusinessFigures::itemsStatement(); values = figures.rankingValues(); break;
    // This statement takes no parameters: `values` stays empty and the bind loop below does
    // nothing.
    case ChartKind::StockByCategory: sql = BusinessFigures::stockStatement(); break;
    }
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(f.path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails, and it must still be closed.
        sqlite3_close(db);
        return st.SkipWithError("sqlite3_open_v2 failed");
    }
    // The program's own connection settings, so only the reading differs.
    for (const QString &setting : FileDatabase::connectionSettings())
        sqlite3_exec(db, setting.toUtf8().constData(), nullptr, nullptr, nullptr);
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return st.SkipWithError("prepare failed");
    }
    // SQLITE_STATIC makes SQLite keep the pointers without copying, so these bytes must stay alive
    // and unchanged until the statement is finalized.
    std::vector<QByteArray> bound;
    for (const QVariant &v : values)
        bound.push_back(v.toString().toUtf8());
    int rows = 0;
    for (auto _ : st) {
        // A statement that has been stepped must be reset before it takes new bindings; otherwise
        // the binds are refused.
        sqlite3_reset(stmt);
        for (size_t i = 0; i < bound.size(); ++i)
            sqlite3_bind_text(stmt, int(i) + 1, bound[i].constData(), int(bound[i].size()), SQLITE_STATIC);
        rows = 0;
        const int columns = sqlite3_column_count(stmt);
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            for (int c = 0; c < columns; ++c)
                benchmark::DoNotOptimize(sqlite3_column_int64(stmt, c));
            ++rows;
        }
    }
    // The statement goes first, because sqlite3_close refuses to close a connection that still has
    // one.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    st.SetLabel(ChartKinds::name(kindOf(st)).toStdString());
    st.counters["rows"] = rows;
}

// The window as the menu opens it: every figure read, the five charts and their
// tables made, and the whole window drawn once.
void bmWindowDrawn(benchmark::State &st)
{
    OpenBigFile &f = file();
    if (!f.ok())
        return st.SkipWithError("no big file");
    for (auto _ : st) {
        BusinessGlanceWindow window(*f.ctx, [](const QString &) -> QWidget * { return nullptr; });
        // The window lives on the stack, so Qt must not delete it on close.
        window.setAttribute(Qt::WA_DeleteOnClose, false);
        window.resize(1366, 768);
        if (!window.loaded())
            return st.SkipWithError("the figures were not read");
        // grab() renders the window into a pixmap without showing it.
        benchmark::DoNotOptimize(window.grab().size());
    }
}

} // namespace

BENCHMARK(bmCoreChart)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(bmSqliteChart)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(bmWindowDrawn)->Unit(benchmark::kMillisecond)->UseRealTime();
