// The server engine against the same statements straight through the server's own
// client library (support/pgfloor.h), side by side in one run:
// - on the big demo data on the server (support/serverdata.h): the six customer
//   searches, a 500-quote customer's quote list, loading a 25-line quote and the
//   eight reports' reads, through the same core calls bench_customerreads and
//   bench_reports make on the file;
// - on two databases holding the small file's records, one for each side: saving a
//   new and a stored 25-line quote and invoicing one, as bench_writes does on files.
// The server is the one scripts/bench.sh starts, with its writes synced to disk.
#include "core/app/appstate.h"
#include "core/common/clock.h"
#include "core/customers/customerquotelist.h"
#include "core/customers/customersearch.h"
#include "core/data/sharedlists.h"
#include "core/printing/reportbuilder.h"
#include "core/quotes/frozenlinestore.h"
#include "core/quotes/invoicing.h"
#include "core/quotes/pricing.h"
#include "core/quotes/quotestore.h"
#include "support/bigfile.h"
#include "support/openbigfile.h"
#include "support/pgfloor.h"
#include "support/readcases.h"
#include "support/writesample.h"
#include "support/serverdata.h"

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <map>

namespace {

using ReadCases::reports;
using ReadCases::Search;
using ReadCases::searches;

/// The big data as the main window holds it, and a connection of the floor's own.
struct Big : OpenBigFile {
    // Uses the base's ok(), because this struct's own ok() also asks for fullQuote, which is still
    // 0 here. The base is built before floor, so path is set by the time the floor connects with
    // it. ItemTop holds the index of a quote's last line, counted from 0, so 24 means 25 lines.
    Big() : OpenBigFile(ServerData::big()), floor(path)
    {
        // The first quote of 25 lines.
        if (OpenBigFile::ok() && floor.run(QStringLiteral("SELECT QuoteNum FROM quotes WHERE ItemTop = 24 "
                                                          "ORDER BY QuoteNum LIMIT 1")) == 1)
            fullQuote = floor.firstNumber();
    }
    // fullQuote stays 0 when no quote of 25 lines is found, so that case skips the searches and
    // reports too, not just the quote loads.
    bool ok() const { return OpenBigFile::ok() && floor.ok() && fullQuote > 0; }
    PgFloor floor;
    qint64 fullQuote = 0;
};

Big &big()
{
    // Built on the first call and then shared by the read benchmarks. They call big() before their
    // loops, so connecting and finding the full quote are not timed. A failed opening is not tried
    // again.
    static Big b;
    return b;
}

// ---- reads -----------------------------------------------------------------------------------

void bmCoreSearch(benchmark::State &st)
{
    Big &f = big();
    if (!f.ok())
        return st.SkipWithError("no big data on the server");
    const Search &s = searches[st.range(0)];
    // An account search passes its text as find's third argument and the other modes pass it as
    // the second, with the unused one left empty.
    const bool account = s.mode == CustomerSearch::Account;
    const QString text = QString::fromLatin1(s.text);
    qsizetype found = 0;
    for (auto _ : st) {
        // The search object is made anew in each pass, so its construction is part of the measured
        // time.
        const CustomerSearch::Outcome out =
            CustomerSearch(f.state).find(s.mode, account ? QString() : text, account ? text : QString());
        found = out.entries.size();
    }
    st.SetLabel(s.text);
    st.counters["customers"] = double(found);
}

// Sends the core's own statement for the mode over the floor's connection. The program's database
// is used only to build the statement text, which happens inside the loop and so counts towards
// the time.
void bmPgSearch(benchmark::State &st)
{
    Big &f = big();
    if (!f.ok())
        return st.SkipWithError("no big data on the server");
    const Search &s = searches[st.range(0)];
    const QString text = QString::fromLatin1(s.text);
    int found = 0;
    for (auto _ : st) {
        // Made again in every pass, because a quote-number search overwrites it: the first
        // statement is bound to the quote number, and the customer number it returns becomes the
        // value for the second.
        QVariant value = CustomerSearch::boundValue(s.mode, text);
        // The owner's look-up and its customer in one read transaction.
        const bool owner = s.mode == CustomerSearch::QuoteNumber;
        if (owner) {
            f.floor.beginRead();
            if (f.floor.run(CustomerSearch::quoteOwnerStatement(), {value}) != 1)
                return st.SkipWithError("no owner");
            value = f.floor.firstNumber();
        }
        found = f.floor.run(CustomerSearch::statement(f.state.db(), s.mode), {value});
        if (owner)
            f.floor.commit();
    }
    st.SetLabel(s.text);
    st.counters["customers"] = found;
}

void bmCoreQuoteList(benchmark::State &st)
{
    Big &f = big();
    if (!f.ok())
        return st.SkipWithError("no big data on the server");
    QList<QuoteListRow> rows;
    for (auto _ : st) {
        // A true result means failure here, the opposite of loadQuote further down, where true
        // means the quote was loaded.
        if (CustomerQuoteList(f.state).openQuotes(QString::number(BigFile::HeavyCustomer), &rows))
            return st.SkipWithError("the quotes could not be read");
        benchmark::DoNotOptimize(rows.size());
    }
    st.counters["quotes"] = double(rows.size());
}

void bmPgQuoteList(benchmark::State &st)
{
    Big &f = big();
    if (!f.ok())
        return st.SkipWithError("no big data on the server");
    int rows = 0;
    // The same customer as in bmCoreQuoteList, bound as a 64-bit number where the core call takes
    // it as text.
    for (auto _ : st)
        rows = f.floor.run(CustomerQuoteList::listStatement(), {qint64(BigFile::HeavyCustomer)});
    st.counters["quotes"] = rows;
}

void bmCoreLoadQuote(benchmark::State &st)
{
    Big &f = big();
    if (!f.ok())
        return st.SkipWithError("no big data on the server");
    QuoteRec quote;
    for (auto _ : st) {
        // A fresh record for each pass, so no lines from the pass before can be mistaken for
        // loaded ones. Only isNew and quoteNum are set, and they tell the store which quote to
        // read.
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
void bmPgLoadQuote(benchmark::State &st)
{
    Big &f = big();
    if (!f.ok())
        return st.SkipWithError("no big data on the server");
    int lines = 0;
    for (auto _ : st) {
        f.floor.beginRead();
        if (f.floor.run(QuoteStore::loadStatement(), {f.fullQuote}) != 1)
            return st.SkipWithError("no quote");
        // The count of this second statement is the one reported. Passing true asks for the items'
        // present data as well, while the invoicing floor below passes false and reads the frozen
        // lines alone.
        lines = f.floor.run(FrozenLineStore::readStatement(true), {f.fullQuote});
        f.floor.commit();
    }
    st.counters["lines"] = lines;
}

void bmCoreReport(benchmark::State &st)
{
    Big &f = big();
    if (!f.ok())
        return st.SkipWithError("no big data on the server");
    const ReadCases::Report &r = reports[st.range(0)];
    ReportContent content;
    for (auto _ : st) {
        if (!ReportBuilder(f.state).build(r.kind, r.option, content).ok())
            return st.SkipWithError("the report was not built");
        // Nothing else in the loop uses the content, so this keeps the compiler from treating the
        // result as unneeded.
        benchmark::DoNotOptimize(content.repCells.size());
    }
    st.counters["rows"] = content.rowCount();
}

void bmPgReport(benchmark::State &st)
{
    Big &f = big();
    if (!f.ok())
        return st.SkipWithError("no big data on the server");
    const ReadCases::Report &r = reports[st.range(0)];
    QVariantList values;
    // Only a statement with a placeholder gets a value: the date r.option days before today by the
    // program's clock. With an option of 30, it is the date 30 days back. It is worked out once,
    // before the timed loop.
    if (QString::fromLatin1(r.sql).contains(u'?'))
        values << Clock::toStorage(Clock::at(f.state.clock.today().addDays(-r.option)));
    int rows = 0;
    for (auto _ : st) {
        rows = f.floor.run(QString::fromLatin1(r.sql), values);
        // A negative count marks a failed statement; 0 rows is a valid, empty report.
        if (rows < 0)
            return st.SkipWithError("the statement failed");
    }
    st.counters["rows"] = rows;
}

// ---- writes ----------------------------------------------------------------------------------

/// The program on a database of the small file's records, as the main window has it open.
struct Program {
    // Leaves mainDb null if there is no profile, the database does not open or the shared lists
    // fail to load, so ok() vouches for all three. The test of mainDb has to come first, since
    // state.db() needs an open database.
    explicit Program(const QString &name)
    {
        const QString profile = ServerData::small(name);
        DbError e;
        if (!profile.isEmpty())
            state.mainDb = Database::open(profile, Database::Mode::Shared, &e);
        if (!state.mainDb || SharedLists::load(state.db(), state).kind == SharedLists::Outcome::Failed)
            state.mainDb.reset();
    }
    bool ok() const { return state.mainDb != nullptr; }

    AppState state;
};

/// The frozen lines of a quote written as a save writes them: the old ones deleted,
/// the new ones in one statement.
void pgLines(PgFloor &db, qint64 number, const QuoteRec &q)
{
    // Only the price and amount of each line are taken from the result, so a default tax rate is
    // enough; the quote's totals are not written here.
    const Totals priced = Pricing::calcTotals(q, TaxRate());
    // Callers open the transaction and commit it, so the delete and the insert take effect
    // together. The delete also runs for a new quote.
    db.run(QStringLiteral("DELETE FROM QuoteLines WHERE QuoteNum = ?"), {number});
    QString sql = QStringLiteral("INSERT INTO QuoteLines (QuoteNum, LineNum, ItemNum, Category, Description, "
                                 "CostEach, Price, Quantity, Amount) VALUES ");
    QVariantList values;
    // One group of nine placeholders per line, so 25 lines bind 225 values in the order of the
    // column list. LineNum counts from 0. The quote needs at least one line, or the statement
    // would end at VALUES.
    for (int k = 0; k < q.lineCount(); ++k) {
        const QuoteLine &line = q.lines[size_t(k)];
        sql += k ? QStringLiteral(",(?,?,?,?,?,?,?,?,?)") : QStringLiteral("(?,?,?,?,?,?,?,?,?)");
        values << number << k << line.itemNum << line.category << line.description << line.each.raw()
               << priced.lines[size_t(k)].each.raw() << line.quantity << priced.lines[size_t(k)].amount.raw();
    }
    db.run(sql, values);
}

/// A new quote saved as a save stores it: the counter taken, the number checked free,
/// the counter moved on, the row and its lines. Returns the number.
qint64 pgSaveNew(PgFloor &db, const QuoteRec &q, const QVariantList &values, const QString &date)
{
    db.begin();
    // FOR UPDATE holds the Admin row until the commit, so another session that takes the counter
    // the same way waits and cannot get the same number.
    db.run(QStringLiteral("SELECT QuoteNumber FROM Admin LIMIT 1 FOR UPDATE"));
    const qint64 number = db.firstNumber();
    if (db.run(QStringLiteral("SELECT 1 FROM quotes WHERE QuoteNum = ?"), {number}) != 0)
        return -1;
    db.run(QStringLiteral("UPDATE Admin SET QuoteNumber = ?"), {number + 1});
    // The insert expects the saved values first, then the number, then the date. They are appended
    // to a copy, which leaves the caller's list fit for the next pass.
    db.run(QuoteStore::insertStatement(), QVariantList(values) << number << date);
    pgLines(db, number, q);
    db.commit();
    return number;
}

/// The stored quote's row taken for the write; its counter and packed lines.
bool pgTakeStored(PgFloor &db, qint64 number, QStringList *lines)
{
    // The row lock lasts until the caller's transaction ends, so begin() must come before this
    // call.
    if (db.run(QuoteStore::stateQuery() + QStringLiteral(" FOR UPDATE"), {number}) != 1)
        return false;
    // Column 4 is the index of the last line and the packed lines start at column 5. With a top of
    // 24, the loop reads columns 5 to 29, which is 25 lines. A null list skips the reading.
    const int top = QByteArray(PQgetvalue(db.result(), 0, 4)).toInt();
    for (int k = 0; k <= top && lines; ++k)
        *lines << QString::fromUtf8(PQgetvalue(db.result(), 0, 5 + k));
    return true;
}

// Packs each line and builds the column values shared by the insert and the update. Both floor
// benchmarks call it before their loops, so the packing is not in their times, while the program's
// saves do their own work inside theirs.
QVariantList savedValues(const QuoteRec &q, qint64 taxRate)
{
    QStringList packed;
    for (int k = 0; k < q.lineCount(); ++k)
        packed << QuoteStore::storedLine(q, k);
    return QuoteStore::saveValues(q, packed, taxRate);
}

void bmSaveQuote(benchmark::State &st)
{
    const bool stored = st.range(0) == 1;
    Program p(QStringLiteral("write-program"));
    if (!p.ok())
        return st.SkipWithError("no small data on the server");
    QuoteStore store(p.state);
    QuoteRec quote = WriteSample::make(p.state);
    // The stored case needs a row to overwrite, so one save is made before timing starts.
    if (stored && !store.saveQuote(quote))
        return st.SkipWithError("first save failed");
    for (auto _ : st) {
        // Set before every save, so that each pass takes the intended path whatever the previous
        // save left in the record.
        quote.isNew = !stored;
        if (!store.saveQuote(quote))
            return st.SkipWithError("save failed");
    }
    st.SetLabel(stored ? "stored quote" : "new quote");
}

void bmPgSaveQuote(benchmark::State &st)
{
    const bool stored = st.range(0) == 1;
    // The program is opened on the floor's database only to make the sample quote and supply the
    // tax rate; the writes go through db.
    Program p(QStringLiteral("write-floor"));
    PgFloor db(ServerData::profile(QStringLiteral("write-floor")));
    if (!p.ok() || !db.ok())
        return st.SkipWithError("no small data on the server");
    const QuoteRec quote = WriteSample::make(p.state);
    const QVariantList values = savedValues(quote, p.state.adminInfo.taxRate.thousandths());
    const QString date = Clock::toStorage(Clock().now());
    const qint64 number = stored ? pgSaveNew(db, quote, values, date) : 0;
    // The update takes the quote's number after the saved values and has no date. The list is
    // unused for new quotes, where number is 0.
    const QVariantList update = QVariantList(values) << number;
    for (auto _ : st) {
        if (!stored) {
            pgSaveNew(db, quote, values, date);
            continue;
        }
        db.begin();
        if (!pgTakeStored(db, number, nullptr))
            return st.SkipWithError("no stored quote");
        db.run(QuoteStore::updateStatement(), update);
        pgLines(db, number, quote);
        db.commit();
    }
    // The loop does not look at the result of each write; the floor's state is asked once here,
    // outside the timed passes.
    if (!db.ok())
        st.SkipWithError("the floor failed");
    st.SetLabel(stored ? "stored quote" : "new quote");
}

void bmInvoice(benchmark::State &st)
{
    Program p(QStringLiteral("write-program"));
    if (!p.ok())
        return st.SkipWithError("no small data on the server");
    QuoteStore store(p.state);
    Invoicing invoicing(p.state);
    const QuoteRec sample = WriteSample::make(p.state);
    // Each pass invoices a quote of its own, saved from a fresh copy of the sample while the clock
    // is stopped, so only applyInvoice is measured.
    for (auto _ : st) {
        st.PauseTiming();
        QuoteRec quote = sample;
        const bool saved = store.saveQuote(quote).ok();
        st.ResumeTiming();
        if (!saved || !invoicing.applyInvoice(quote, false).ok())
            return st.SkipWithError("invoicing failed");
    }
}

/// The items of an invoiced quote's lines read in one statement and each written once
/// with its lines counted.
void pgCountItems(PgFloor &db, const QStringList &lines, bool tracking)
{
    std::map<QString, qint64> sold;
    QVariantList numbers;
    QString read = QStringLiteral("SELECT ItemNum, Category, NumSold, NumOnHand FROM items WHERE ItemNum IN (");
    for (const QString &line : lines) {
        // A packed line is split at its bars: part 0 is the item number and part 2 the quantity,
        // so at least three parts are required. Quantities add up per item: lines of 2 and 3 of
        // the same item give 5. A repeated number in the IN list still returns its row once.
        const QStringList parts = line.split(u'|');
        sold[parts.at(0)] += parts.at(2).toLongLong();
        read += numbers.isEmpty() ? QStringLiteral("?") : QStringLiteral(",?");
        numbers << parts.at(0);
    }
    const int rows = db.run(read + u')', numbers);
    struct Counts {
        qint64 sold, onHand;
    };
    std::map<QString, Counts> items;
    for (int r = 0; r < rows; ++r) {
        pg_result *res = db.result();
        const QString item = QString::fromUtf8(PQgetvalue(res, r, 0));
        const bool service = qstrcmp(PQgetvalue(res, r, 1), "Service") == 0;
        const qint64 qty = sold[item];
        // With 10 sold, 4 on hand and a quantity of 5, the new counts are 15 and -1: stock may
        // fall below zero. A service item, or any item when tracking is off, keeps its 4.
        items[item] = {QByteArray(PQgetvalue(res, r, 2)).toLongLong() + qty,
                       QByteArray(PQgetvalue(res, r, 3)).toLongLong() - (tracking && !service ? qty : 0)};
    }
    // Runs after every row has been read from the result. ChangeCount goes up by one per item,
    // however many lines named it, and an item number with no row in items is passed over.
    for (const auto &[item, c] : items)
        db.run(QStringLiteral("UPDATE items SET NumSold = ?, NumOnHand = ?, ChangeCount = ChangeCount + 1 "
                              "WHERE ItemNum = ?"),
               {c.sold, c.onHand, item});
}

void bmPgInvoice(benchmark::State &st)
{
    Program p(QStringLiteral("write-floor"));
    PgFloor db(ServerData::profile(QStringLiteral("write-floor")));
    if (!p.ok() || !db.ok())
        return st.SkipWithError("no small data on the server");
    const QuoteRec quote = WriteSample::make(p.state);
    const bool tracking = p.state.adminInfo.invTracking;
    const QVariantList values = savedValues(quote, p.state.adminInfo.taxRate.thousandths());
    const QString date = Clock::toStorage(Clock().now());
    for (auto _ : st) {
        st.PauseTiming();
        const qint64 number = pgSaveNew(db, quote, values, date);
        st.ResumeTiming();
        db.begin();
        QStringList lines;
        // The lines counted below come from the locked row as stored, not from the sample in
        // memory.
        if (!pgTakeStored(db, number, &lines))
            return st.SkipWithError("no stored quote");
        // The frozen lines are read beside the line columns, as the program reads them.
        db.run(FrozenLineStore::readStatement(false), {number});
        db.run(QStringLiteral("UPDATE quotes SET Invoiced = ?, Date = ?, ChangeCount = ChangeCount + 1 "
                              "WHERE QuoteNum = ?"),
               {1, date, number});
        // Done before the commit, so the invoiced mark and the item counts are stored together.
        pgCountItems(db, lines, tracking);
        db.commit();
    }
    if (!db.ok())
        st.SkipWithError("the floor failed");
}

} // namespace

// The range is the index into searches, so it must match the number of entries there. Real time is
// used because the server works in another process, whose time the benchmark's own CPU clock would
// not show.
BENCHMARK(bmCoreSearch)->DenseRange(0, 5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(bmPgSearch)->DenseRange(0, 5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(bmCoreQuoteList)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(bmPgQuoteList)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(bmCoreLoadQuote)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(bmPgLoadQuote)->Unit(benchmark::kMillisecond)->UseRealTime();
// 0 to 7 index the eight reports, and the same range on both sides lets each pair be compared row
// by row.
BENCHMARK(bmCoreReport)->DenseRange(0, 7)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(bmPgReport)->DenseRange(0, 7)->Unit(benchmark::kMillisecond)->UseRealTime();
// 0 saves a new quote in each pass and 1 saves over a stored one.
BENCHMARK(bmSaveQuote)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(bmPgSaveQuote)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(bmInvoice)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(bmPgInvoice)->Unit(benchmark::kMillisecond)->UseRealTime();
