// Writes against the same statements run straight through SQLite's own API, side by
// side in one run, each side on its own copy of one small file made fresh in a
// temporary folder by the data tool (200 customers, 300 items):
// - saving a new 25-line quote, and saving it again as a stored quote;
// - invoicing a 25-line quote (the stock and sales counts of every line moved);
// - `tallyman-data demo --quotes 5000`, against the very rows it wrote written
//   directly, in the same transactions of 50 quotes: each row once as it ended, and
//   (for comparison) with the demo's own writes.
// Both sides write to the disk with the same durability and connection settings; the
// floor prepares each statement once, as the program keeps its statements prepared.
#include "core/app/appstate.h"
#include "core/common/clock.h"
#include "core/data/database.h"
#include "core/data/file/filedatabase.h"
#include "core/data/schema.h"
#include "core/data/sharedlists.h"
#include "core/quotes/invoicing.h"
#include "core/quotes/pricing.h"
#include "core/quotes/frozenlinestore.h"
#include "core/quotes/quotestore.h"
#include "support/writesample.h"
#include "support/smallfile.h"

#include <QFile>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace {

constexpr int DemoQuotesWritten = 5000;
constexpr int DemoBatch = 50;  // quotes per transaction, as the data tool writes them

/// The program on a copy of the file, as the main window has it open.
struct Program {
    explicit Program(const QString &name)
    {
        const QString path = SmallFile::get().copy(name);
        DbError e;
        state.mainDb = Database::open(path, Database::Mode::Shared, &e);
        if (!state.mainDb || SharedLists::load(state.db(), state).kind == SharedLists::Outcome::Failed)
            state.mainDb.reset();
    }
    bool ok() const { return state.mainDb != nullptr; }

    AppState state;
};

// ---- straight through SQLite -----------------------------------------------------------------

using Value = std::variant<sqlite3_int64, std::string>;

/// One connection of its own, set up as the program's, with every statement prepared once.
class Direct {
public:
    explicit Direct(const QString &path)
    {
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            close();
            return;
        }
        // The program's own connection settings, so only the writing differs.
        for (const QString &setting : FileDatabase::connectionSettings())
            sqlite3_exec(m_db, setting.toUtf8().constData(), nullptr, nullptr, nullptr);
    }
    ~Direct() { close(); }
    bool ok() const { return m_db != nullptr && !m_failed; }
    sqlite3 *handle() const { return m_db; }

    /// The statement `sql`, reset, with `values` bound.
    sqlite3_stmt *statement(const std::string &sql, const std::vector<Value> &values = {})
    {
        sqlite3_stmt *&s = m_statements[sql];
        if (!s && sqlite3_prepare_v3(m_db, sql.c_str(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &s, nullptr)
                      != SQLITE_OK)
            fail();
        sqlite3_reset(s);
        for (size_t i = 0; i < values.size(); ++i) {
            if (const auto *n = std::get_if<sqlite3_int64>(&values[i]))
                sqlite3_bind_int64(s, int(i) + 1, *n);
            else {
                const std::string &t = std::get<std::string>(values[i]);
                sqlite3_bind_text(s, int(i) + 1, t.data(), int(t.size()), SQLITE_STATIC);
            }
        }
        return s;
    }
    /// Runs a statement to its end (a pragma's answer is passed over).
    void run(const std::string &sql, const std::vector<Value> &values = {})
    {
        sqlite3_stmt *s = statement(sql, values);
        int rc;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        }
        if (rc != SQLITE_DONE)
            fail();
    }
    void fail()
    {
        if (!m_failed)
            std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(m_db));
        m_failed = true;
    }

private:
    void close()
    {
        for (auto &[sql, s] : m_statements)
            sqlite3_finalize(s);
        m_statements.clear();
        sqlite3_close(m_db);
        m_db = nullptr;
    }

    sqlite3 *m_db = nullptr;
    bool m_failed = false;
    std::map<std::string, sqlite3_stmt *> m_statements;
};

std::string text(const QString &s)
{
    return s.toStdString();
}

std::string columnText(sqlite3_stmt *s, int column)
{
    const unsigned char *t = sqlite3_column_text(s, column);
    return t ? std::string(reinterpret_cast<const char *>(t)) : std::string();
}

/// The values a save binds, in the order of QuoteStore's statements: the header
/// values and the lines.
std::vector<Value> savedValues(const QuoteRec &q)
{
    std::vector<Value> v{text(q.terms), text(q.fob), q.shipping.raw(), text(q.shipVia), text(q.customerId),
                         text(q.margin), text(q.shipDate), text(q.purchaseOrder), text(q.comments),
                         sqlite3_int64(q.taxable ? 1 : 0), q.subTotal.raw(), q.tax.raw(), q.total.raw(),
                         q.profit.raw(), sqlite3_int64(q.lineCount() - 1), q.adjustment.raw(),
                         sqlite3_int64(q.taxRate)};
    for (int k = 0; k < Schema::LineColumns; ++k)
        v.push_back(k < q.lineCount() ? text(QuoteStore::storedLine(q, k)) : std::string());
    return v;
}

/// The stored state a save or an invoice reads first: invoiced, paid, counter and lines.
struct DirectState {
    bool found = false;
    bool invoiced = false;
    sqlite3_int64 changeCount = 0;
    std::vector<std::string> lines;
};

DirectState readState(Direct &db, sqlite3_int64 number)
{
    DirectState out;
    sqlite3_stmt *s = db.statement(text(QuoteStore::stateQuery()), {number});
    if (sqlite3_step(s) == SQLITE_ROW) {
        out.found = true;
        out.invoiced = sqlite3_column_int(s, 0) != 0;
        out.changeCount = sqlite3_column_int64(s, 3);
        const int top = sqlite3_column_int(s, 4);
        for (int k = 0; k <= top && k < Schema::LineColumns; ++k)
            out.lines.push_back(columnText(s, 5 + k));
    }
    sqlite3_reset(s);
    return out;
}

/// The frozen lines of a quote written as a save writes them: the old ones
/// deleted, the new ones in one statement.
void directLines(Direct &db, sqlite3_int64 number, const QuoteRec &q)
{
    const Totals priced = Pricing::calcTotals(q, TaxRate());
    db.run("DELETE FROM QuoteLines WHERE QuoteNum = ?", {number});
    std::string sql = "INSERT INTO QuoteLines (QuoteNum, LineNum, ItemNum, Category, Description, CostEach, Price, "
                      "Quantity, Amount) VALUES ";
    std::vector<Value> values;
    for (int k = 0; k < q.lineCount(); ++k) {
        const QuoteLine &line = q.lines[size_t(k)];
        sql += k ? ",(?,?,?,?,?,?,?,?,?)" : "(?,?,?,?,?,?,?,?,?)";
        values.insert(values.end(), {number, sqlite3_int64(k), text(line.itemNum), text(line.category),
                                     text(line.description), line.each.raw(), priced.lines[size_t(k)].each.raw(),
                                     sqlite3_int64(line.quantity),
                                     priced.lines[size_t(k)].amount.raw()});
    }
    db.run(sql, values);
}

/// A new quote saved as SaveQuote saves it: the counter, the number checked free,
/// the counter moved on, the row. Returns the number.
sqlite3_int64 directSaveNew(Direct &db, const QuoteRec &q, const std::vector<Value> &values, const std::string &date)
{
    db.run("BEGIN IMMEDIATE");
    sqlite3_stmt *s = db.statement("SELECT QuoteNumber FROM Admin LIMIT 1");
    const sqlite3_int64 number = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int64(s, 0) : -1;
    sqlite3_reset(s);
    s = db.statement("SELECT 1 FROM quotes WHERE QuoteNum = ?", {number});
    if (sqlite3_step(s) == SQLITE_ROW)
        db.fail();
    sqlite3_reset(s);
    db.run("UPDATE Admin SET QuoteNumber = ?", {number + 1});
    std::vector<Value> row = values;
    row.push_back(number);
    row.push_back(date);
    db.run(text(QuoteStore::insertStatement()), row);
    directLines(db, number, q);
    db.run("COMMIT");
    return number;
}

// ---- saving a quote --------------------------------------------------------------------------

void bmSaveQuote(benchmark::State &st)
{
    const bool stored = st.range(0) == 1;
    Program p(QStringLiteral("save-program"));
    if (!p.ok())
        return st.SkipWithError("no file");
    QuoteStore store(p.state);
    QuoteRec quote = WriteSample::make(p.state);
    if (stored && !store.saveQuote(quote))
        return st.SkipWithError("first save failed");
    for (auto _ : st) {
        quote.isNew = !stored;
        if (!store.saveQuote(quote))
            return st.SkipWithError("save failed");
    }
    st.SetLabel(stored ? "stored quote" : "new quote");
}

void bmSqliteSaveQuote(benchmark::State &st)
{
    const bool stored = st.range(0) == 1;
    QuoteRec quote;
    {
        Program p(QStringLiteral("save-direct"));
        if (!p.ok())
            return st.SkipWithError("no file");
        quote = WriteSample::make(p.state);
    }
    Direct db(SmallFile::get().copy(QStringLiteral("save-direct")));
    const std::vector<Value> values = savedValues(quote);
    const std::string date = text(Clock::toStorage(Clock().now()));
    const sqlite3_int64 number = stored ? directSaveNew(db, quote, values, date) : 0;
    std::vector<Value> update = values;
    update.push_back(number);
    for (auto _ : st) {
        if (!stored) {
            directSaveNew(db, quote, values, date);
            continue;
        }
        db.run("BEGIN IMMEDIATE");
        const DirectState now = readState(db, number);
        if (!now.found)
            db.fail();
        db.run(text(QuoteStore::updateStatement()), update);
        directLines(db, number, quote);
        db.run("COMMIT");
    }
    if (!db.ok())
        st.SkipWithError("sqlite failed");
    st.SetLabel(stored ? "stored quote" : "new quote");
}

// ---- invoicing -------------------------------------------------------------------------------

void bmInvoice(benchmark::State &st)
{
    Program p(QStringLiteral("invoice-program"));
    if (!p.ok())
        return st.SkipWithError("no file");
    QuoteStore store(p.state);
    Invoicing invoicing(p.state);
    const QuoteRec sample = WriteSample::make(p.state);
    for (auto _ : st) {
        st.PauseTiming();
        QuoteRec quote = sample;
        const bool saved = store.saveQuote(quote).ok();
        st.ResumeTiming();
        if (!saved || !invoicing.applyInvoice(quote, false).ok())
            return st.SkipWithError("invoicing failed");
    }
}

void bmSqliteInvoice(benchmark::State &st)
{
    QuoteRec quote;
    bool tracking = true;
    {
        Program p(QStringLiteral("invoice-direct"));
        if (!p.ok())
            return st.SkipWithError("no file");
        quote = WriteSample::make(p.state);
        tracking = p.state.adminInfo.invTracking;
    }
    Direct db(SmallFile::get().copy(QStringLiteral("invoice-direct")));
    const std::vector<Value> values = savedValues(quote);
    const std::string date = text(Clock::toStorage(Clock().now()));
    for (auto _ : st) {
        st.PauseTiming();
        const sqlite3_int64 number = directSaveNew(db, quote, values, date);
        st.ResumeTiming();
        db.run("BEGIN IMMEDIATE");
        const DirectState now = readState(db, number);
        if (!now.found || now.invoiced)
            db.fail();
        // The frozen lines are read beside the line columns, as the program reads them.
        sqlite3_stmt *frozen = db.statement(text(FrozenLineStore::readStatement(false)), {number});
        while (sqlite3_step(frozen) == SQLITE_ROW) {
        }
        sqlite3_reset(frozen);
        db.run("UPDATE quotes SET Invoiced = ?, Date = ?, ChangeCount = ChangeCount + 1 WHERE QuoteNum = ?",
               {sqlite3_int64(1), date, number});
        // The lines' items read in one statement, each written once with its lines counted.
        std::vector<Value> numbers;
        std::vector<std::pair<std::string, sqlite3_int64>> lines;
        for (const std::string &line : now.lines) {
            const size_t bar = line.find('|'), second = line.find('|', bar + 1);
            lines.emplace_back(line.substr(0, bar), std::stoll(line.substr(second + 1)));
            numbers.push_back(lines.back().first);
        }
        std::string itemsRead = "SELECT ItemNum, Category, NumSold, NumOnHand FROM items WHERE ItemNum IN (?";
        for (size_t k = 1; k < numbers.size(); ++k)
            itemsRead += ",?";
        itemsRead += ')';
        sqlite3_stmt *s = db.statement(itemsRead, numbers);
        struct Counts {
            bool service;
            sqlite3_int64 sold, onHand;
        };
        std::map<std::string, Counts> items;
        while (sqlite3_step(s) == SQLITE_ROW)
            items[columnText(s, 0)] = {columnText(s, 1) == "Service", sqlite3_column_int64(s, 2),
                                       sqlite3_column_int64(s, 3)};
        sqlite3_reset(s);
        for (const auto &[item, qty] : lines) {
            Counts &c = items[item];
            c.sold += qty;
            c.onHand -= tracking && !c.service ? qty : 0;
        }
        for (const auto &[item, c] : items)
            db.run("UPDATE items SET NumSold = ?, NumOnHand = ?, ChangeCount = ChangeCount + 1 WHERE ItemNum = ?",
                   {c.sold, c.onHand, item});
        db.run("COMMIT");
    }
    if (!db.ok())
        st.SkipWithError("sqlite failed");
}

// ---- the data tool's demo --------------------------------------------------------------------

QStringList demoArguments(const QString &path)
{
    return {QStringLiteral("demo"), path, QStringLiteral("--quotes"), QString::number(DemoQuotesWritten),
            QStringLiteral("--seed"), QStringLiteral("9")};
}

/// What a file holds after the writes, to tell that both sides wrote the same.
std::string contentOf(const QString &path)
{
    Direct db(path);
    std::string out;
    for (const char *sql : {"SELECT count(*), sum(total), sum(ChangeCount), sum(Invoiced), sum(Paid) FROM quotes",
                            "SELECT sum(NumSold), sum(NumOnHand), sum(ChangeCount) FROM items",
                            "SELECT QuoteNumber FROM Admin"}) {
        sqlite3_stmt *s = db.statement(sql);
        if (sqlite3_step(s) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(s); ++c)
                out += columnText(s, c) + ' ';
        }
        sqlite3_reset(s);
    }
    return out;
}

void bmDemo(benchmark::State &st)
{
    if (!SmallFile::get().ok())
        return st.SkipWithError("no file");
    for (auto _ : st) {
        st.PauseTiming();
        const QString path = SmallFile::get().copy(QStringLiteral("demo-program"));
        st.ResumeTiming();
        if (!SmallFile::runTool(demoArguments(path)))
            return st.SkipWithError("demo failed");
    }
    st.counters["quotes/s"] = benchmark::Counter(double(DemoQuotesWritten) * double(st.iterations()),
                                                 benchmark::Counter::kIsRate);
}

/// The rows one demo run writes: each quote's row as stored in the end, and the
/// item counts its lines move when it was invoiced.
struct DemoRows {
    struct Quote {
        std::vector<Value> row;  ///< every column
        std::vector<std::pair<std::string, sqlite3_int64>> moves;  ///< item, quantity
        sqlite3_int64 number = 0;
    };
    std::vector<std::string> columns;
    size_t invoicedColumn = 0, paidColumn = 0, changeColumn = 0;
    std::vector<Quote> quotes;
    std::string content;
};

const DemoRows &demoRows()
{
    static const DemoRows rows = [] {
        DemoRows out;
        const QString path = SmallFile::get().copy(QStringLiteral("demo-rows"));
        if (path.isEmpty() || !SmallFile::runTool(demoArguments(path)))
            return out;
        out.content = contentOf(path);
        Direct db(path);
        sqlite3_stmt *s = db.statement("SELECT * FROM quotes ORDER BY QuoteNum");
        for (int c = 0; c < sqlite3_column_count(s); ++c) {
            out.columns.push_back(sqlite3_column_name(s, c));
            const std::string &name = out.columns.back();
            if (name == "Invoiced")
                out.invoicedColumn = size_t(c);
            else if (name == "Paid")
                out.paidColumn = size_t(c);
            else if (name == "ChangeCount")
                out.changeColumn = size_t(c);
        }
        while (sqlite3_step(s) == SQLITE_ROW) {
            DemoRows::Quote q;
            int invoiced = 0, itemTop = -1;
            for (int c = 0; c < sqlite3_column_count(s); ++c) {
                if (sqlite3_column_type(s, c) == SQLITE_INTEGER)
                    q.row.emplace_back(std::in_place_type<sqlite3_int64>, sqlite3_column_int64(s, c));
                else
                    q.row.emplace_back(std::in_place_type<std::string>, columnText(s, c));
                if (out.columns[size_t(c)] == "Invoiced")
                    invoiced = sqlite3_column_int(s, c);
                else if (out.columns[size_t(c)] == "ItemTop")
                    itemTop = sqlite3_column_int(s, c);
                else if (out.columns[size_t(c)] == "QuoteNum")
                    q.number = sqlite3_column_int64(s, c);
            }
            for (int k = 0; invoiced && k <= itemTop; ++k) {
                const auto at = std::find(out.columns.begin(), out.columns.end(), text(Schema::lineColumn(k)));
                const std::string line = std::get<std::string>(q.row[size_t(at - out.columns.begin())]);
                const size_t bar = line.find('|'), second = line.find('|', bar + 1);
                const std::string item = line.substr(0, bar);
                const sqlite3_int64 qty = std::stoll(line.substr(second + 1));
                // Invoicing writes each item once, with all its lines.
                const auto same = std::find_if(q.moves.begin(), q.moves.end(),
                                               [&item](const auto &m) { return m.first == item; });
                if (same == q.moves.end())
                    q.moves.emplace_back(item, qty);
                else
                    same->second += qty;
            }
            out.quotes.push_back(std::move(q));
        }
        sqlite3_reset(s);
        return out;
    }();
    return rows;
}

/// The rows the demo wrote, straight through SQLite in the same transactions of 50
/// quotes. /0: each quote's row once as it ended, an UPDATE of each invoiced item and
/// of the counter per transaction. /1: the demo's own writes: each quote inserted as
/// saved and the counter moved, then marked invoiced with its date and its items
/// moved, then marked paid.
void bmSqliteDemo(benchmark::State &st)
{
    const bool ownWrites = st.range(0) == 1;
    const DemoRows &rows = demoRows();
    if (rows.quotes.empty())
        return st.SkipWithError("no demo rows");
    std::string insert = "INSERT INTO quotes (", marks;
    for (const std::string &c : rows.columns) {
        insert += (marks.empty() ? "\"" : ", \"") + c + '"';
        marks += marks.empty() ? "?" : ", ?";
    }
    insert += ") VALUES (" + marks + ')';
    size_t dateColumn = 0, numberColumn = 0;
    for (size_t c = 0; c < rows.columns.size(); ++c) {
        if (rows.columns[c] == "Date")
            dateColumn = c;
        else if (rows.columns[c] == "QuoteNum")
            numberColumn = c;
    }
    QString path;
    for (auto _ : st) {
        st.PauseTiming();
        path = SmallFile::get().copy(QStringLiteral("demo-direct"));
        st.ResumeTiming();
        Direct db(path);
        // As the data tool writes its demo records.
        db.run("PRAGMA journal_mode = TRUNCATE");
        db.run("PRAGMA temp_store = MEMORY");
        for (size_t first = 0; first < rows.quotes.size(); first += DemoBatch) {
            db.run("BEGIN IMMEDIATE");
            const size_t end = std::min(rows.quotes.size(), first + DemoBatch);
            for (size_t i = first; i < end; ++i) {
                const DemoRows::Quote &q = rows.quotes[i];
                const bool invoiced = std::get<sqlite3_int64>(q.row[rows.invoicedColumn]) != 0;
                const bool paid = std::get<sqlite3_int64>(q.row[rows.paidColumn]) != 0;
                if (ownWrites) {
                    std::vector<Value> saved = q.row;
                    saved[rows.invoicedColumn] = sqlite3_int64(0);
                    saved[rows.paidColumn] = sqlite3_int64(0);
                    saved[rows.changeColumn] = sqlite3_int64(0);
                    db.run(insert, saved);
                    db.run("UPDATE Admin SET QuoteNumber = ?", {q.number + 1});
                    if (invoiced)
                        db.run("UPDATE quotes SET Invoiced = 1, Date = ?, ChangeCount = ChangeCount + 1 "
                               "WHERE QuoteNum = ?",
                               {q.row[dateColumn], q.row[numberColumn]});
                } else {
                    db.run(insert, q.row);
                }
                for (const auto &[item, qty] : q.moves)
                    db.run("UPDATE items SET NumSold = NumSold + ?1, NumOnHand = NumOnHand - "
                           "CASE WHEN Category = 'Service' THEN 0 ELSE ?1 END, ChangeCount = ChangeCount + 1 "
                           "WHERE ItemNum = ?2",
                           {qty, item});
                if (ownWrites && paid)
                    db.run("UPDATE quotes SET Paid = 1, ChangeCount = ChangeCount + 1 WHERE QuoteNum = ?",
                           {q.row[numberColumn]});
            }
            if (!ownWrites)
                db.run("UPDATE Admin SET QuoteNumber = ?", {rows.quotes[end - 1].number + 1});
            db.run("COMMIT");
        }
        db.run("PRAGMA journal_mode = DELETE");
        if (!db.ok())
            return st.SkipWithError("sqlite failed");
    }
    if (contentOf(path) != rows.content)
        return st.SkipWithError("the direct writes differ from the demo's");
    st.counters["quotes/s"] = benchmark::Counter(double(rows.quotes.size()) * double(st.iterations()),
                                                 benchmark::Counter::kIsRate);
    st.SetLabel(ownWrites ? "the demo's own writes" : "each row once");
}

} // namespace

BENCHMARK(bmSaveQuote)->DenseRange(0, 1)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(bmSqliteSaveQuote)->DenseRange(0, 1)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(bmInvoice)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(bmSqliteInvoice)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(bmDemo)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(bmSqliteDemo)->DenseRange(0, 1)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
