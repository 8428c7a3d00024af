// The customers window on a big file: 99,999 customers (every number there is) and
// about 1,000,000 quotes. A begins-with search of a few letters and choosing a
// customer with 500 quotes, through the core alone and through the real window;
// and the unpaid-invoices window's Find (about 110,000 unpaid invoices, some 93,000
// of them older than 30 days), against the same statement read through the driver
// alone.
//
// The file is made once and kept in $TALLYMAN_BENCH_DIR (default /tmp/tallyman-bench)
// as customers-big.mdb: the data tool writes a demo business with 99,999 customers,
// 2,000 items and 50,000 quotes through the program's own storage; the quotes are
// then copied 19 times over to other customers (quote numbers above the counter's
// range, which only the program's numbering is bound to), and customer 4242 gets
// exactly 500 quotes. Delete the file to make it again.
#include "core/app/appstate.h"
#include "core/customers/customerquotelist.h"
#include "core/customers/customersearch.h"
#include "core/customers/unpaidinvoices.h"
#include "core/data/database.h"
#include "core/data/schema.h"
#include "core/data/sharedlists.h"
#include "support/ui/windowcontext.h"
#include "ui/common/grid.h"
#include "ui/customers/customers.h"
#include "ui/customers/ovdueinv.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

constexpr int HeavyCustomer = 4242;
constexpr int HeavyQuotes = 500;
constexpr int ToolQuotes = 50000;
constexpr int Copies = 19;

QString cacheDir()
{
    const QString dir = qEnvironmentVariable("TALLYMAN_BENCH_DIR", QStringLiteral("/tmp/tallyman-bench"));
    QDir().mkpath(dir);
    return dir;
}

QString bigFile()
{
    return cacheDir() + QStringLiteral("/customers-big.mdb");
}

bool runTool(const QStringList &args)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(QStringLiteral(TALLYMAN_DATA_TOOL), args);
    return p.waitForFinished(-1) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

bool fail(const QString &what, const DbError &e)
{
    std::fprintf(stderr, "%s: %s\n", qPrintable(what), qPrintable(e.description));
    return false;
}

bool multiplyQuotes(Database &db)
{
    QStringList cols;
    {
        QSqlQuery q;
        if (DbError e = db.select(q, QStringLiteral("SELECT name FROM pragma_table_info('quotes') ORDER BY cid")))
            return fail(QStringLiteral("columns"), e);
        while (q.next())
            cols << q.value(0).toString();
    }
    auto selectList = [&cols](const QString &number, const QString &customer, const QString &date) {
        QStringList out;
        for (const QString &c : cols) {
            if (c.compare(QStringLiteral("QuoteNum"), Qt::CaseInsensitive) == 0)
                out << number;
            else if (c.compare(QStringLiteral("customerID"), Qt::CaseInsensitive) == 0)
                out << customer;
            else if (c.compare(QStringLiteral("Date"), Qt::CaseInsensitive) == 0)
                out << date;
            else
                out << QStringLiteral("q.") + Database::quotedName(c);
        }
        return out.join(QStringLiteral(", "));
    };
    QStringList quoted;
    for (const QString &c : cols)
        quoted << Database::quotedName(c);
    const QString into = QStringLiteral("INSERT INTO quotes (%1) ").arg(quoted.join(QStringLiteral(", ")));

    if (DbError e = db.begin())
        return fail(QStringLiteral("begin"), e);
    for (int k = 1; k <= Copies; ++k) {
        const QString sql = into + QStringLiteral("SELECT %1 FROM quotes q WHERE q.QuoteNum < 100000")
                                       .arg(selectList(QStringLiteral("q.QuoteNum + %1").arg(k * 100000),
                                                       QStringLiteral("((q.customerID - 1 + %1) % 99999) + 1")
                                                           .arg(k * 7919),
                                                       QStringLiteral("q.Date")));
        if (DbError e = db.execute(sql))
            return fail(QStringLiteral("copies"), e);
    }
    if (DbError e = db.execute(QStringLiteral("DELETE FROM quotes WHERE customerID = ?"), {HeavyCustomer}))
        return fail(QStringLiteral("heavy customer"), e);
    const QString heavy =
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ")
            .arg(HeavyQuotes - 1) +
        into +
        QStringLiteral("SELECT %1 FROM n, (SELECT * FROM quotes WHERE QuoteNum < 100000 LIMIT 1) q")
            .arg(selectList(QStringLiteral("3000000 + n.i"), QString::number(HeavyCustomer),
                            QStringLiteral("datetime('2023-01-01 09:00:00', '+' || n.i || ' days')")));
    if (DbError e = db.execute(heavy))
        return fail(QStringLiteral("heavy quotes"), e);
    if (DbError e = db.commit())
        return fail(QStringLiteral("commit"), e);
    return true;
}

bool makeBigFile()
{
    const QString target = bigFile();
    if (QFile::exists(target))
        return true;
    const QString building = cacheDir() + QStringLiteral("/customers-big.building.mdb");
    for (const QString &f : {building, building + QStringLiteral("-journal"), cacheDir() + QStringLiteral("/customers-big.building.ldb")})
        QFile::remove(f);
    std::fprintf(stderr, "making %s once (a few minutes)...\n", qPrintable(target));
    if (!runTool({QStringLiteral("create"), building}) ||
        !runTool({QStringLiteral("demo"), building, QStringLiteral("--customers"), QStringLiteral("99999"),
                  QStringLiteral("--items"), QStringLiteral("2000"), QStringLiteral("--quotes"),
                  QString::number(ToolQuotes), QStringLiteral("--seed"), QStringLiteral("7")}))
        return false;
    {
        DbError e;
        std::unique_ptr<Database> db = Database::open(building, Database::Mode::Exclusive, &e);
        if (!db)
            return fail(QStringLiteral("open"), e);
        if (!multiplyQuotes(*db))
            return false;
    }
    QFile::remove(cacheDir() + QStringLiteral("/customers-big.building.ldb"));
    return QFile::rename(building, target);
}

/// The window's surroundings on the big file, as the main window hands them over.
struct BigFile : WindowContext {
    BigFile()
    {
        if (!makeBigFile())
            return;
        DbError e;
        std::unique_ptr<Database> db = Database::open(bigFile(), Database::Mode::Shared, &e);
        if (!db) {
            fail(QStringLiteral("open"), e);
            return;
        }
        attach(std::move(db), cacheDir() + u'/', QFileInfo(bigFile()).fileName());
    }
    bool ok() const { return state.MainDb != nullptr; }
};

BigFile &big()
{
    static BigFile file;
    return file;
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

void BM_CoreFind(benchmark::State &st)
{
    BigFile &f = big();
    if (!f.ok())
        return st.SkipWithError("no big file");
    const Search &s = searches[st.range(0)];
    qsizetype found = 0;
    for (auto _ : st) {
        const CustomerSearch::Outcome out = CustomerSearch(f.state).Find(s.mode, QString::fromUtf8(s.text), QString());
        found = out.entries.size();
        benchmark::DoNotOptimize(found);
    }
    st.SetLabel(std::string(s.text));
    st.counters["customers"] = double(found);
}

void BM_WindowFind(benchmark::State &st)
{
    BigFile &f = big();
    if (!f.ok())
        return st.SkipWithError("no big file");
    const Search &s = searches[st.range(0)];
    Customers window(*f.ctx);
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

void BM_CoreQuoteList(benchmark::State &st)
{
    BigFile &f = big();
    if (!f.ok())
        return st.SkipWithError("no big file");
    QList<QuoteListRow> rows;
    for (auto _ : st) {
        CustomerQuoteList(f.state).OpenQuotes(QString::number(HeavyCustomer), &rows);
        benchmark::DoNotOptimize(rows.size());
    }
    st.counters["quotes"] = double(rows.size());
}

// Cust# search shows the customer at once: reread it and list its 500 quotes.
void BM_WindowChooseCustomer(benchmark::State &st)
{
    BigFile &f = big();
    if (!f.ok())
        return st.SkipWithError("no big file");
    Customers window(*f.ctx);
    window.show();
    window.findChild<QRadioButton *>(QStringLiteral("opSrch_3"))->click();
    window.findChild<QLineEdit *>(QStringLiteral("txtCust"))->setText(QString::number(HeavyCustomer));
    auto *find = window.findChild<QPushButton *>(QStringLiteral("cmdFindCust"));
    auto *grid = window.findChild<Grid *>(QStringLiteral("Grid"));
    for (auto _ : st) {
        find->click();
        QApplication::processEvents();
    }
    st.counters["quotes"] = grid->Rows() - 1;
    if (grid->Rows() - 1 != HeavyQuotes)
        st.SkipWithError("the customer's quotes were not listed");
    window.close();
}

// The statement alone: every row read through the driver, nothing converted.
void BM_EngineUnpaid(benchmark::State &st)
{
    BigFile &f = big();
    if (!f.ok())
        return st.SkipWithError("no big file");
    const QVariant cut = Clock::toStorage(UnpaidInvoices::cutoff(f.state.clock.now(), 30));
    qint64 rows = 0;
    for (auto _ : st) {
        QSqlQuery q;
        if (f.state.db().select(q, UnpaidInvoices::statement(), {cut}))
            return st.SkipWithError("statement failed");
        rows = 0;
        while (q.next())
            ++rows;
    }
    st.counters["invoices"] = double(rows);
}

void BM_CoreUnpaidFind(benchmark::State &st)
{
    BigFile &f = big();
    if (!f.ok())
        return st.SkipWithError("no big file");
    std::vector<UnpaidInvoice> rows;
    Currency total;
    for (auto _ : st) {
        if (UnpaidInvoices(f.state).Find(int(st.range(0)), &rows, &total) != UnpaidInvoices::Outcome::Found)
            return st.SkipWithError("nothing found");
        benchmark::DoNotOptimize(total);
    }
    st.counters["invoices"] = double(rows.size());
}

// Find in the real window until the list is on screen, first rows drawn.
void BM_WindowUnpaidFind(benchmark::State &st)
{
    BigFile &f = big();
    if (!f.ok())
        return st.SkipWithError("no big file");
    OvDueInv window(*f.ctx);
    window.resize(800, 600);
    window.show();
    auto *find = window.findChild<QPushButton *>(QStringLiteral("cmdFind"));
    auto *grid = window.findChild<Grid *>(QStringLiteral("grid"));
    for (auto _ : st) {
        find->click();
        grid->viewport()->repaint();
        QApplication::processEvents();
    }
    st.counters["invoices"] = grid->Rows() - 1;
    if (grid->Rows() < 1000)
        st.SkipWithError("the invoices were not listed");
    window.close();
}

} // namespace

BENCHMARK(BM_EngineUnpaid)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CoreUnpaidFind)->Arg(30)->Arg(90)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WindowUnpaidFind)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CoreFind)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WindowFind)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CoreQuoteList)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WindowChooseCustomer)->Unit(benchmark::kMillisecond)->UseRealTime();
