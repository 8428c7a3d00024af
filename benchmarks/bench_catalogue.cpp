// Filling the quote editor's catalogue from a category of 5,000 items, through the
// real window on a real data file: the query, the grid fill and the reset.
#include "core/app/appstate.h"
#include "core/data/database.h"
#include "support/ui/testui.h"
#include "ui/quotes/quotedit.h"
#include "ui/common/grid.h"
#include "ui/quotes/quoteeditorhost.h"

#include <QApplication>
#include <QListWidget>
#include <QSettings>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int ItemCount = 5000;

void BM_CatalogueCategoryFill(benchmark::State &state)
{
    TestUi ui;
    Database &db = ui.state.db();
    db.execute(QStringLiteral("DELETE FROM categories"));
    db.execute(QStringLiteral("INSERT INTO categories (Name) VALUES ('Empty'), ('Big'), ('Service')"));
    db.begin();
    for (int i = 0; i < ItemCount; ++i)
        db.execute(QStringLiteral("INSERT INTO items (ItemNum, Category, Description, Cost, NumOnHand) "
                                  "VALUES (?, 'Big', ?, ?, ?)"),
                   {QStringLiteral("BG%1").arg(i, 5, 10, QChar(u'0')),
                    QStringLiteral("Bulk item number %1|second line").arg(i), qint64(i) * 1234, i % 40});
    db.commit();
    ui.reload();

    ui.state.CurrentQuote = QuoteRec{};
    ui.state.CurrentQuote.IsNew = true;
    QuotEdit *editor = ui.ctx->quoteEditors->quoteEditor();
    editor->SetUp();
    editor->show();
    auto *cats = editor->findChild<QListWidget *>(QStringLiteral("lstCats"));
    auto *grid = editor->findChild<Grid *>(QStringLiteral("gridProd"));
    for (auto _ : state) {
        cats->setCurrentRow(1);  // "Big": query and fill
        state.PauseTiming();
        if (grid->Rows() != ItemCount + 1) {
            state.SkipWithError("the catalogue was not filled");
            break;
        }
        cats->setCurrentRow(0);  // "Empty": back to one blank row
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["items"] = ItemCount;
}

} // namespace

BENCHMARK(BM_CatalogueCategoryFill)->Unit(benchmark::kMillisecond)->UseRealTime();
