// The customers window on the demo file of 99,999 quotes: 99,999 customers (every
// number there is; support/bigfile.h). A begins-with search of a few letters and
// choosing a customer with 500 quotes, through the core alone and through the real
// window; and the unpaid-invoices window's Find against the core call it makes, and
// that against the leanest read of the same rows (on the files of 10,000, 50,000 and
// 99,999 quotes).
#include "core/app/appstate.h"
#include "core/common/clock.h"
#include "core/customers/customerquotelist.h"
#include "core/customers/customerrecords.h"
#include "core/customers/customersearch.h"
#include "core/customers/unpaidinvoices.h"
#include "core/data/database.h"
#include "support/bigfile.h"
#include "support/openbigfile.h"
#include "support/sqlitefloor.h"
#include "ui/common/grid.h"
#include "ui/customers/customerswindow.h"
#include "ui/customers/unpaidinvoiceswindow.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int HeavyCustomer = BigFile::HeavyCustomer;
constexpr int HeavyQuotes = BigFile::HeavyQuotes;

OpenBigFile &big(int size = BigFile::Goal)
{
    return OpenBigFile::sized(size);
}

struct Search {
    CustomerSearch::Mode mode;
    const char *text;
};
const Search searches[] = {
    {CustomerSearch::LastName, "Ba"},     // a few letters of a last name
    {CustomerSearch::Company, "Sum"},     // a company stem
    {CustomerSearch::City, "Hil"},        // a city
};

void bmCoreFind(benchmark::State &st)
{
    OpenBigFile &f = big();
    if (!f.ok())
        return st.SkipWithError("no big file");
    const Search &s = searches[st.range(0)];
    qsizetype found = 0;
    for (auto _ : st) {
        const CustomerSearch::Outcome out = CustomerSearch(f.state).find(s.mode, QString::fromUtf8(s.text), QString());
        found = out.entries.size();
        benchmark::DoNotOptimize(found);
    }
    st.SetLabel(std::string(s.text));
    st.counters["customers"] = double(found);
}

void bmWindowFind(benchmark::State &st)
{
    OpenBigFile &f = big();
    if (!f.ok())
        return st.SkipWithError("no big file");
    const Search &s = searches[st.range(0)];
    CustomersWindow window(*f.ctx);
    window.show();
    window.findChild<QRadioButton *>(QStringLiteral("opSrch_%1").arg(int(s.mode)))->click();
    window.findChild<QLineEdit *>(QStringLiteral("txtCust"))->setText(QString::fromUtf8(s.text));
    auto *find = window.findChild<QPushButton *>(QStringLiteral("cmdFindCust"));
    auto *list = window.findChild<QComboBox *>(QStringLiteral("cmbCust"));
    for (auto _ : st) {
        find->click();
        QApplication::processEvents();
    }
    st.SetLabel(std::string(s.text));
    st.counters["customers"] = list->count();
    window.close();
}

// The first search in a window just opened (and shown), against the warm one above.
void bmWindowFirstFind(benchmark::State &st)
{
    OpenBigFile &f = big();
    if (!f.ok())
        return st.SkipWithError("no big file");
    const Search &s = searches[st.range(0)];
    int listed = 0;
    for (auto _ : st) {
        st.PauseTiming();
        auto window = std::make_unique<CustomersWindow>(*f.ctx);
        window->show();
        window->findChild<QRadioButton *>(QStringLiteral("opSrch_%1").arg(int(s.mode)))->click();
        window->findChild<QLineEdit *>(QStringLiteral("txtCust"))->setText(QString::fromUtf8(s.text));
        auto *find = window->findChild<QPushButton *>(QStringLiteral("cmdFindCust"));
        QApplication::processEvents();
        st.ResumeTiming();
        find->click();
        QApplication::processEvents();
        st.PauseTiming();
        listed = window->findChild<QComboBox *>(QStringLiteral("cmbCust"))->count();
        window->close();
        window.reset();
        QApplication::processEvents();
        st.ResumeTiming();
    }
    st.SetLabel(std::string(s.text));
    st.counters["customers"] = listed;
}

// What choosing the customer by its number asks of the core: the number search, the
// customer reread and its 500 quotes listed.
void bmCoreChooseCustomer(benchmark::State &st)
{
    OpenBigFile &f = big();
    if (!f.ok())
        return st.SkipWithError("no big file");
    const QString number = QString::number(HeavyCustomer);
    QList<QuoteListRow> rows;
    for (auto _ : st) {
        const CustomerSearch::Outcome found = CustomerSearch(f.state).find(CustomerSearch::CustNumber, number, QString());
        CustomerSummary customer;
        DbError e;
        if (found.entries.size() != 1
            || CustomerRecords(f.state).read(found.entries.at(0).listNumber, &customer, &e)
                   != CustomerRecords::Read::Found)
            return st.SkipWithError("the customer was not found");
        if (CustomerQuoteList(f.state).openQuotes(customer.customerId, &rows))
            return st.SkipWithError("the quotes could not be read");
        benchmark::DoNotOptimize(rows.size());
    }
    st.counters["quotes"] = double(rows.size());
}

// Cust# search shows the customer at once: reread it and list its 500 quotes.
void bmWindowChooseCustomer(benchmark::State &st)
{
    OpenBigFile &f = big();
    if (!f.ok())
        return st.SkipWithError("no big file");
    CustomersWindow window(*f.ctx);
    window.show();
    window.findChild<QRadioButton *>(QStringLiteral("opSrch_3"))->click();
    window.findChild<QLineEdit *>(QStringLiteral("txtCust"))->setText(QString::number(HeavyCustomer));
    auto *find = window.findChild<QPushButton *>(QStringLiteral("cmdFindCust"));
    auto *grid = window.findChild<Grid *>(QStringLiteral("Grid"));
    for (auto _ : st) {
        find->click();
        QApplication::processEvents();
    }
    st.counters["quotes"] = grid->rowCount() - 1;
    if (grid->rowCount() - 1 < HeavyQuotes)
        st.SkipWithError("the customer's quotes were not listed");
    window.close();
}

// The invoices unpaid for 30 days, on the file of Sizes[range(0)] quotes.
void bmCoreUnpaidFind(benchmark::State &st)
{
    OpenBigFile &f = big(int(st.range(0)));
    if (!f.ok())
        return st.SkipWithError("no big file");
    std::vector<UnpaidInvoice> rows;
    Currency total;
    DbError e;
    for (auto _ : st) {
        if (UnpaidInvoices(f.state).find(30, &rows, &total, &e) != UnpaidInvoices::Outcome::Found)
            return st.SkipWithError("nothing found");
        benchmark::DoNotOptimize(total);
    }
    st.counters["invoices"] = double(rows.size());
}

void bmSqliteUnpaid(benchmark::State &st)
{
    OpenBigFile &f = big(int(st.range(0)));
    SqliteFloor floor(f.path);
    if (!f.ok() || !floor.ok())
        return st.SkipWithError("no big file");
    const QString cut = Clock::toStorage(UnpaidInvoices::cutoff(f.state.clock.now(), 30));
    int rows = 0;
    for (auto _ : st)
        rows = floor.run(UnpaidInvoices::statement(), {cut});
    st.counters["invoices"] = rows;
}

// Find in the real window until the list is on screen, first rows drawn.
void bmWindowUnpaidFind(benchmark::State &st)
{
    OpenBigFile &f = big();
    if (!f.ok())
        return st.SkipWithError("no big file");
    UnpaidInvoicesWindow window(*f.ctx);
    window.resize(800, 600);
    window.show();
    auto *find = window.findChild<QPushButton *>(QStringLiteral("cmdFind"));
    auto *grid = window.findChild<Grid *>(QStringLiteral("grid"));
    for (auto _ : st) {
        find->click();
        grid->viewport()->repaint();
        QApplication::processEvents();
    }
    st.counters["invoices"] = grid->rowCount() - 1;
    if (grid->rowCount() < 1000)
        st.SkipWithError("the invoices were not listed");
    window.close();
}

} // namespace

BENCHMARK(bmCoreUnpaidFind)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(bmSqliteUnpaid)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(bmWindowUnpaidFind)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(bmCoreFind)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(bmWindowFind)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(bmWindowFirstFind)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(bmCoreChooseCustomer)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(bmWindowChooseCustomer)->Unit(benchmark::kMillisecond)->UseRealTime();
