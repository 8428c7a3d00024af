// The inventory window on a catalogue of 50,000 items: listing a category of about
// 5,000 items (warm, and the first in a newly opened window) and item-number
// searches, through the real window (query, grid fill),
// through the core alone, and, in the same run, the leanest read of the same rows
// straight through SQLite's own interface.
//
// The file is made once and kept in $TALLYMAN_BENCH_DIR (default /tmp/tallyman-bench)
// as inventory-big.mdb, by `tallyman-data demo --items 50000`. Delete it to make it again.
#include "core/app/appstate.h"
#include "core/data/database.h"
#include "core/inventory/itemstore.h"
#include "support/bigfile.h"
#include "support/openbigfile.h"
#include "support/sqlitefloor.h"
#include "ui/common/grid.h"
#include "ui/inventory/inventory.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int Items = 50000;
const char *const BigCategory = "Software";  // about a tenth of the demo catalogue

OpenBigFile &big()
{
    static OpenBigFile file(BigFile::inventory(Items));
    return file;
}

struct Search {
    const char *label;
    const char *prefix;
    ItemStore::StockFilter filter;
};
const Search searches[] = {
    {"S", "S", ItemStore::StockFilter::None},                 // SFF, SRV, SSD, SW: about 5,000 items
    {"PC-1", "PC-1", ItemStore::StockFilter::None},           // a few hundred
    {"all, on order", "", ItemStore::StockFilter::OnOrder},   // about 9,000 items
    {"all", "", ItemStore::StockFilter::None},                // the whole catalogue
};

// ---- through the window ------------------------------------------------------------------

void BM_WindowCategory(benchmark::State &st)
{
    OpenBigFile &f = big();
    if (!f.ok())
        return st.SkipWithError("no big file");
    f.state.UserSettings.IEditCat = 1;
    Inventory window(*f.ctx);
    window.show();
    auto *cats = window.findChild<QComboBox *>(QStringLiteral("cmbCats"));
    auto *grid = window.findChild<Grid *>(QStringLiteral("grdData"));
    const int big = cats->findText(QString::fromLatin1(BigCategory));
    for (auto _ : st) {
        cats->setCurrentIndex(big);
        QApplication::processEvents();
        st.PauseTiming();
        const int rows = grid->Rows() - 1;
        cats->setCurrentIndex(-1);
        window.findChild<QCheckBox *>(QStringLiteral("ckUseItemCats"))->click();  // back to one blank row
        window.findChild<QCheckBox *>(QStringLiteral("ckUseItemCats"))->click();
        QApplication::processEvents();
        st.counters["items"] = rows;
        st.ResumeTiming();
    }
    window.close();
}

// The first category listed in a window just opened (and shown), against the warm one above.
void BM_WindowFirstCategory(benchmark::State &st)
{
    OpenBigFile &f = big();
    if (!f.ok())
        return st.SkipWithError("no big file");
    f.state.UserSettings.IEditCat = 1;
    int rows = 0;
    for (auto _ : st) {
        st.PauseTiming();
        auto window = std::make_unique<Inventory>(*f.ctx);
        window->show();
        auto *cats = window->findChild<QComboBox *>(QStringLiteral("cmbCats"));
        const int big = cats->findText(QString::fromLatin1(BigCategory));
        QApplication::processEvents();
        st.ResumeTiming();
        cats->setCurrentIndex(big);
        QApplication::processEvents();
        st.PauseTiming();
        rows = window->findChild<Grid *>(QStringLiteral("grdData"))->Rows() - 1;
        window->close();
        window.reset();
        QApplication::processEvents();
        st.ResumeTiming();
    }
    st.counters["items"] = rows;
}

void BM_WindowNumberSearch(benchmark::State &st)
{
    OpenBigFile &f = big();
    if (!f.ok())
        return st.SkipWithError("no big file");
    const Search &s = searches[st.range(0)];
    f.state.UserSettings.IEditCat = 0;
    Inventory window(*f.ctx);
    window.show();
    window.findChild<QRadioButton *>(QStringLiteral("opFind_%1").arg(int(s.filter)))->click();
    window.findChild<QLineEdit *>(QStringLiteral("txtItemstrg"))->setText(QString::fromLatin1(s.prefix));
    auto *find = window.findChild<QPushButton *>(QStringLiteral("cmdFindItems"));
    auto *grid = window.findChild<Grid *>(QStringLiteral("grdData"));
    auto *mode = window.findChild<QCheckBox *>(QStringLiteral("ckUseItemCats"));
    for (auto _ : st) {
        find->click();
        QApplication::processEvents();
        st.PauseTiming();
        st.counters["items"] = grid->Rows() - 1;
        mode->click();  // back to one blank row
        mode->click();
        QApplication::processEvents();
        st.ResumeTiming();
    }
    st.SetLabel(s.label);
    window.close();
}

// ---- through the core alone (the statement and the rows as the grid shows them) ---------------

void BM_CoreCategory(benchmark::State &st)
{
    OpenBigFile &f = big();
    if (!f.ok())
        return st.SkipWithError("no big file");
    QList<ItemRec> rows;
    for (auto _ : st) {
        if (ItemStore(f.state).ListCategory(QString::fromLatin1(BigCategory), rows))
            return st.SkipWithError("the category cannot be read");
    }
    st.counters["items"] = double(rows.size());
}

void BM_CoreNumberSearch(benchmark::State &st)
{
    OpenBigFile &f = big();
    if (!f.ok())
        return st.SkipWithError("no big file");
    const Search &s = searches[st.range(0)];
    QList<ItemRec> rows;
    for (auto _ : st) {
        if (ItemStore(f.state).ListByNumber(QString::fromLatin1(s.prefix), s.filter, rows))
            return st.SkipWithError("the items cannot be read");
    }
    st.counters["items"] = double(rows.size());
    st.SetLabel(s.label);
}

// ---- straight through SQLite ---------------------------------------------------------------

/// One connection of its own for the whole run, set up as the program sets up its own.
SqliteFloor &sqliteFloor()
{
    static SqliteFloor floor(BigFile::inventory(Items));
    return floor;
}

void BM_SqliteCategory(benchmark::State &st)
{
    if (!big().ok())
        return st.SkipWithError("no big file");
    int rows = 0;
    for (auto _ : st)
        rows = sqliteFloor().run(ItemStore::categoryQuery(), {QString::fromLatin1(BigCategory)});
    st.counters["items"] = rows;
}

void BM_SqliteNumberSearch(benchmark::State &st)
{
    if (!big().ok())
        return st.SkipWithError("no big file");
    const Search &s = searches[st.range(0)];
    // A prefix reads its range of the item index; every item (on order or not) is
    // a scan of the table and a sort, not a walk of the whole index.
    QString sql = ItemStore::numberQuery(s.filter);
    QVariantList values = {Database::likePrefix(QString::fromLatin1(s.prefix))};
    if (!*s.prefix) {
        sql = QStringLiteral("SELECT ItemNum, Description, Cost, NumOnHand, ReorderAt, OnOrder, \"update\", Category, "
                             "ChangeCount FROM items NOT INDEXED WHERE ItemNum IS NOT NULL%1 ORDER BY ItemNum")
                  .arg(s.filter == ItemStore::StockFilter::OnOrder ? QStringLiteral(" AND OnOrder > 0") : QString());
        values.clear();
    }
    int rows = 0;
    for (auto _ : st)
        rows = sqliteFloor().run(sql, values);
    st.counters["items"] = rows;
    st.SetLabel(s.label);
}

} // namespace

BENCHMARK(BM_WindowCategory)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WindowFirstCategory)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CoreCategory)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SqliteCategory)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WindowNumberSearch)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CoreNumberSearch)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SqliteNumberSearch)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime();
