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
#include "ui/inventory/inventorywindow.h"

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

void bmWindowCategory(benchmark::State &st)
{
    OpenBigFile &f = big();
    if (!f.ok())
        return st.SkipWithError("no big file");
    f.state.userSettings.iEditCat = 1;
    InventoryWindow window(*f.ctx);
    window.show();
    auto *cats = window.findChild<QComboBox *>(QStringLiteral("cmbCats"));
    auto *grid = window.findChild<Grid *>(QStringLiteral("grdData"));
    const int big = cats->findText(QString::fromLatin1(BigCategory));
    for (auto _ : st) {
        cats->setCurrentIndex(big);
        QApplication::processEvents();
        st.PauseTiming();
        const int rows = grid->rowCount() - 1;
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
void bmWindowFirstCategory(benchmark::State &st)
{
    OpenBigFile &f = big();
    if (!f.ok())
        return st.SkipWithError("no big file");
    f.state.userSettings.iEditCat = 1;
    int rows = 0;
    for (auto _ : st) {
        st.PauseTiming();
        auto window = std::make_unique<InventoryWindow>(*f.ctx);
        window->show();
        auto *cats = window->findChild<QComboBox *>(QStringLiteral("cmbCats"));
        const int big = cats->findText(QString::fromLatin1(BigCategory));
        QApplication::processEvents();
        st.ResumeTiming();
        cats->setCurrentIndex(big);
        QApplication::processEvents();
        st.PauseTiming();
        rows = window->findChild<Grid *>(QStringLiteral("grdData"))->rowCount() - 1;
        window->close();
        window.reset();
        QApplication::processEvents();
        st.ResumeTiming();
    }
    st.counters["items"] = rows;
}

void bmWindowNumberSearch(benchmark::State &st)
{
    OpenBigFile &f = big();
    if (!f.ok())
        return st.SkipWithError("no big file");
    const Search &s = searches[st.range(0)];
    f.state.userSettings.iEditCat = 0;
    InventoryWindow window(*f.ctx);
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
        st.counters["items"] = grid->rowCount() - 1;
        mode->click();  // back to one blank row
        mode->click();
        QApplication::processEvents();
        st.ResumeTiming();
    }
    st.SetLabel(s.label);
    window.close();
}

// ---- through the core alone (the statement and the rows as the grid shows them) ---------------

void bmCoreCategory(benchmark::State &st)
{
    OpenBigFile &f = big();
    if (!f.ok())
        return st.SkipWithError("no big file");
    QList<ItemRec> rows;
    for (auto _ : st) {
        if (ItemStore(f.state).listCategory(QString::fromLatin1(BigCategory), rows))
            return st.SkipWithError("the category cannot be read");
    }
    st.counters["items"] = double(rows.size());
}

void bmCoreNumberSearch(benchmark::State &st)
{
    OpenBigFile &f = big();
    if (!f.ok())
        return st.SkipWithError("no big file");
    const Search &s = searches[st.range(0)];
    QList<ItemRec> rows;
    for (auto _ : st) {
        if (ItemStore(f.state).listByNumber(QString::fromLatin1(s.prefix), s.filter, rows))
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

void bmSqliteCategory(benchmark::State &st)
{
    if (!big().ok())
        return st.SkipWithError("no big file");
    int rows = 0;
    for (auto _ : st)
        rows = sqliteFloor().run(ItemStore::categoryQuery(), {QString::fromLatin1(BigCategory)});
    st.counters["items"] = rows;
}

void bmSqliteNumberSearch(benchmark::State &st)
{
    if (!big().ok())
        return st.SkipWithError("no big file");
    const Search &s = searches[st.range(0)];
    // A prefix reads its range of the item index; every item (on order or not) is
    // a scan of the table and a sort, not a walk of the whole index.
    QString sql = ItemStore::numberQuery(big().state.db(), s.filter);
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

BENCHMARK(bmWindowCategory)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(bmWindowFirstCategory)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(bmCoreCategory)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(bmSqliteCategory)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(bmWindowNumberSearch)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(bmCoreNumberSearch)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(bmSqliteNumberSearch)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime();
