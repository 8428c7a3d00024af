// The reads of the customers window and the quote editor on the demo file of 99,999
// quotes and 99,999 customers (support/bigfile.h): the six customer searches, a
// 500-quote customer's quote list and loading a 25-line quote, through the core and,
// in the same run, the leanest read of the same rows through SQLite's own interface
// on a connection of its own.
#include "core/app/appstate.h"
#include "core/customers/customerquotelist.h"
#include "core/customers/customersearch.h"
#include "core/quotes/quoterec.h"
#include "core/quotes/frozenlinestore.h"
#include "core/quotes/quotestore.h"
#include "support/bigfile.h"
#include "support/openbigfile.h"
#include "support/readcases.h"
#include "support/sqlitefloor.h"

#include <benchmark/benchmark.h>

namespace {

/// The file as the main window holds it, and a connection of SQLite's own beside it.
struct Files : OpenBigFile {
    Files() : OpenBigFile(BigFile::demo()), floor(path)
    {
        // The first quote of 25 lines.
        if (OpenBigFile::ok() && floor.run(QStringLiteral("SELECT QuoteNum FROM quotes WHERE ItemTop = 24 LIMIT 1")) == 1)
            fullQuote = floor.firstNumber();
    }
    bool ok() const { return OpenBigFile::ok() && floor.ok() && fullQuote > 0; }
    SqliteFloor floor;
    qint64 fullQuote = 0;
};

Files &files()
{
    static Files f;
    return f;
}

using ReadCases::searches;
using ReadCases::Search;

void bmCoreSearch(benchmark::State &st)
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
            CustomerSearch(f.state).find(s.mode, account ? QString() : text, account ? text : QString());
        found = out.entries.size();
    }
    st.SetLabel(s.text);
    st.counters["customers"] = double(found);
}

void bmSqliteSearch(benchmark::State &st)
{
    Files &f = files();
    if (!f.ok())
        return st.SkipWithError("no big file");
    const Search &s = searches[st.range(0)];
    const QString text = QString::fromLatin1(s.text);
    int found = 0;
    for (auto _ : st) {
        QVariant value = CustomerSearch::boundValue(s.mode, text);
        // The owner's look-up and its customer in one read transaction.
        f.floor.begin();
        if (s.mode == CustomerSearch::QuoteNumber) {
            if (f.floor.run(CustomerSearch::quoteOwnerStatement(), {value}) != 1)
                return st.SkipWithError("no owner");
            value = f.floor.firstNumber();
        }
        found = f.floor.run(CustomerSearch::statement(f.state.db(), s.mode), {value});
        f.floor.commit();
    }
    st.SetLabel(s.text);
    st.counters["customers"] = found;
}

void bmCoreQuoteList(benchmark::State &st)
{
    Files &f = files();
    if (!f.ok())
        return st.SkipWithError("no big file");
    QList<QuoteListRow> rows;
    for (auto _ : st) {
        if (CustomerQuoteList(f.state).openQuotes(QString::number(BigFile::HeavyCustomer), &rows))
            return st.SkipWithError("the quotes could not be read");
        benchmark::DoNotOptimize(rows.size());
    }
    st.counters["quotes"] = double(rows.size());
}

void bmSqliteQuoteList(benchmark::State &st)
{
    Files &f = files();
    if (!f.ok())
        return st.SkipWithError("no big file");
    int rows = 0;
    for (auto _ : st)
        rows = f.floor.run(CustomerQuoteList::listStatement(), {qint64(BigFile::HeavyCustomer)});
    st.counters["quotes"] = rows;
}

void bmCoreLoadQuote(benchmark::State &st)
{
    Files &f = files();
    if (!f.ok())
        return st.SkipWithError("no big file");
    QuoteRec quote;
    for (auto _ : st) {
        quote = QuoteRec();
        quote.isNew = false;
        quote.quoteNum = QString::number(f.fullQuote);
        if (!QuoteStore(f.state).loadQuote(quote))
            return st.SkipWithError("the quote was not loaded");
    }
    st.counters["lines"] = quote.lineCount();
}

// The quote's row, then its frozen lines with their items as they are now, both
// inside one read transaction.
void bmSqliteLoadQuote(benchmark::State &st)
{
    Files &f = files();
    if (!f.ok())
        return st.SkipWithError("no big file");
    int lines = 0;
    for (auto _ : st) {
        f.floor.begin();
        if (f.floor.run(QuoteStore::loadStatement(), {f.fullQuote}) != 1)
            return st.SkipWithError("no quote");
        lines = f.floor.run(FrozenLineStore::readStatement(true), {f.fullQuote});
        f.floor.commit();
    }
    st.counters["lines"] = lines;
}

} // namespace

BENCHMARK(bmCoreSearch)->DenseRange(0, 5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(bmSqliteSearch)->DenseRange(0, 5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(bmCoreQuoteList)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(bmSqliteQuoteList)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(bmCoreLoadQuote)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(bmSqliteLoadQuote)->Unit(benchmark::kMillisecond)->UseRealTime();
