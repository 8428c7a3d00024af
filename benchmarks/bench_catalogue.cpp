// Filling the quote editor's catalogue from a category of 5,000 items, through the
// real window on a real data file (the query, the grid fill, the grid drawn), and
// the catalogue query alone, which is the window's floor.
#include "core/app/appstate.h"
#include "core/data/database.h"
#include "core/quotes/itemcatalog.h"
#include "support/ui/testui.h"
#include "ui/quotes/quoteeditor.h"
#include "ui/common/grid.h"
#include "ui/quotes/quoteeditorhost.h"

#include <QApplication>
#include <QListWidget>
#include <QSettings>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int ItemCount = 5000;

/// A data file of the test kind with one category of 5,000 items beside an empty one.
bool fillCatalogue(TestUi &ui)
{
    Database &db = ui.state.db();
    DbError e = db.execute(QStringLiteral("DELETE FROM categories"));
    if (!e)
        e = db.execute(QStringLiteral("INSERT INTO categories (Name) VALUES ('Empty'), ('Big'), ('Service')"));
    if (!e)
        e = db.begin();
    for (int i = 0; !e && i < ItemCount; ++i)
        e = db.execute(QStringLiteral("INSERT INTO items (ItemNum, Category, Description, Cost, NumOnHand) "
                                      "VALUES (?, 'Big', ?, ?, ?)"),
                       {QStringLiteral("BG%1").arg(i, 5, 10, QChar(u'0')),
                        QStringLiteral("Bulk item number %1|second line").arg(i), qint64(i) * 1234, i % 40});
    if (!e)
        e = db.commit();
    if (e)
        return false;
    ui.reload();
    return true;
}

void bmCatalogueCategoryFill(benchmark::State &state)
{
    TestUi ui;
    if (!fillCatalogue(ui))
        return state.SkipWithError("the catalogue could not be written");

    ui.state.currentQuote = QuoteRec{};
    ui.state.currentQuote.isNew = true;
    QuoteEditor *editor = ui.ctx->quoteEditors->quoteEditor();
    editor->setUp();
    editor->show();
    auto *cats = editor->findChild<QListWidget *>(QStringLiteral("lstCats"));
    auto *grid = editor->findChild<Grid *>(QStringLiteral("gridProd"));
    for (auto _ : state) {
        cats->setCurrentRow(1);  // "Big": query and fill
        QApplication::processEvents();
        state.PauseTiming();
        if (grid->rowCount() != ItemCount + 1) {
            state.SkipWithError("the catalogue was not filled");
            break;
        }
        cats->setCurrentRow(0);  // "Empty": back to one blank row
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["items"] = ItemCount;
}

void bmCoreCatalogueCategory(benchmark::State &state)
{
    TestUi ui;
    if (!fillCatalogue(ui))
        return state.SkipWithError("the catalogue could not be written");
    QList<CatalogItem> items;
    for (auto _ : state) {
        if (ItemCatalog::byCategory(ui.state.db(), QStringLiteral("Big"), items)) {
            state.SkipWithError("the catalogue query failed");
            break;
        }
        benchmark::DoNotOptimize(items.size());
    }
    state.counters["items"] = double(items.size());
}

} // namespace

BENCHMARK(bmCatalogueCategoryFill)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(bmCoreCatalogueCategory)->Unit(benchmark::kMillisecond)->UseRealTime();
