// The reads of the customers window and the quote editor on the big file (99,999
// customers, about 1,000,000 quotes): the six customer searches and loading a
// 25-line quote, through the core and, in the same run, the same statements through
// SQLite's own API on a connection of its own; and the floors of the quote list and
// of the unpaid invoices.
#include "core/app/appstate.h"
#include "core/common/clock.h"
#include "core/customers/customerquotelist.h"
#include "core/customers/customersearch.h"
#include "core/customers/unpaidinvoices.h"
#include "core/quotes/quoterec.h"
#include "core/quotes/frozenlinestore.h"
#include "core/quotes/frozenlinestore.h"
#include "core/quotes/quotestore.h"
#include "support/bigfile.h"
#include "support/openbigfile.h"
#include "support/sqlitefloor.h"

#include <benchmark/benchmark.h>

namespace {

/// The file as the main window holds it, and a connection of SQLite's own beside it.
struct Files : OpenBigFile {
    Files() : OpenBigFile(BigFile::customers()), floor(path)
    {
        // The first quote of 25 lines.
        if (OpenBigFile::ok() && floor.run(QStringLiteral("SELECT QuoteNum FROM quotes WHERE ItemTop = 24 LIMIT 1")) == 1)
            fullQuote = QString::fromStdString(floor.rows()[0][0]);
    }
    bool ok() const { return OpenBigFile::ok() && floor.ok() && !fullQuote.isEmpty(); }
    SqliteFloor floor;
    QString fullQuote;
};

Files &files()
{
    static Files f;
    return f;
}

struct Search {
    CustomerSearch::Mode mode;
    const char *text;
};
// In the order of the window's choices: 3,675 companies, about 2,500 last names and
// 8,300 cities, one customer, the 12,734 customers of an account, a quote's owner.
const Search searches[] = {
    {CustomerSearch::Company, "Sum"},   {CustomerSearch::LastName, "Ba"},     {CustomerSearch::City, "Hil"},
    {CustomerSearch::CustNumber, "4242"}, {CustomerSearch::Account, "MEDICAL"}, {CustomerSearch::QuoteNumber, "249"},
};

void BM_CoreSearch(benchmark::State &st)
{
    Files &f = files();
    if (!f.ok())
        return st.SkipWithError("no big file");
    const Search &s = searches[st.range(0)];
    const bool account = s.mode == CustomerSearch::Account;
    const QString text = QString::fromLatin1(s.text);
    qsizetype found = 0;
    for (auto _ : st) {
        const CustomerSearch::Outcome out =
            CustomerSearch(f.state).Find(s.mode, account ? QString() : text, account ? text : QString());
        found = out.entries.size();
    }
    st.SetLabel(s.text);
    st.counters["customers"] = double(found);
}

void BM_SqliteSearch(benchmark::State &st)
{
    Files &f = files();
    if (!f.ok())
        return st.SkipWithError("no big file");
    const Search &s = searches[st.range(0)];
    const QString text = QString::fromLatin1(s.text);
    int found = 0;
    for (auto _ : st) {
        QVariant value = CustomerSearch::boundValue(s.mode, text);
        if (s.mode == CustomerSearch::QuoteNumber) {
            if (f.floor.run(CustomerSearch::quoteOwnerStatement(), {value}) != 1)
                return st.SkipWithError("no owner");
            value = QString::fromStdString(f.floor.rows()[0][0]).toLongLong();
        }
        found = f.floor.run(CustomerSearch::statement(s.mode), {value});
    }
    st.SetLabel(s.text);
    st.counters["customers"] = found;
}

void BM_SqliteQuoteList(benchmark::State &st)
{
    Files &f = files();
    if (!f.ok())
        return st.SkipWithError("no big file");
    int rows = 0;
    for (auto _ : st)
        rows = f.floor.run(CustomerQuoteList::listStatement(), {qint64(BigFile::HeavyCustomer)});
    st.counters["quotes"] = rows;
}

void BM_SqliteUnpaid(benchmark::State &st)
{
    Files &f = files();
    if (!f.ok())
        return st.SkipWithError("no big file");
    const QString cut = Clock::toStorage(UnpaidInvoices::cutoff(f.state.clock.now(), 30));
    int rows = 0;
    for (auto _ : st)
        rows = f.floor.run(UnpaidInvoices::statement(), {cut});
    st.counters["invoices"] = rows;
}

void BM_CoreLoadQuote(benchmark::State &st)
{
    Files &f = files();
    if (!f.ok())
        return st.SkipWithError("no big file");
    QuoteRec quote;
    for (auto _ : st) {
        quote = QuoteRec();
        quote.IsNew = false;
        quote.QuoteNum = f.fullQuote;
        if (!QuoteStore(f.state).LoadQuote(quote))
            return st.SkipWithError("the quote was not loaded");
    }
    st.counters["lines"] = quote.ItemTop + 1;
}

void BM_SqliteLoadQuote(benchmark::State &st)
{
    Files &f = files();
    if (!f.ok())
        return st.SkipWithError("no big file");
    int lines = 0;
    for (auto _ : st) {
        if (f.floor.run(QuoteStore::loadStatement(), {f.fullQuote.toLongLong()}) != 1)
            return st.SkipWithError("no quote");
        // Then the frozen lines with their items as they are now, in one statement.
        lines = f.floor.run(FrozenLineStore::readStatement(true), {f.fullQuote.toLongLong()});
    }
    st.counters["lines"] = lines;
}

} // namespace

BENCHMARK(BM_CoreSearch)->DenseRange(0, 5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SqliteSearch)->DenseRange(0, 5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SqliteQuoteList)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SqliteUnpaid)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CoreLoadQuote)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SqliteLoadQuote)->Unit(benchmark::kMillisecond)->UseRealTime();
