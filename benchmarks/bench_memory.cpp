// Resident memory of the customers window on the demo file of 99,999 quotes (support/bigfile.h), in a
// process of its own so that nothing measured before is counted: what the account
// search's list costs per customer listed, and the whole program's resident size with
// an account's customers listed and the customer with 500 quotes chosen from them.
// Resident sizes are VmRSS of /proc/self/status. Per customer listed: the growth of the
// heap in use over the search less the growth of SQLite's own memory, which is its page
// cache (bounded by the connection's cache size, however many customers are listed);
// the growth of VmRSS over the search, cache and all, is shown beside it.
#include "core/app/appstate.h"
#include "support/bigfile.h"
#include "support/openbigfile.h"
#include "ui/common/grid.h"
#include "ui/customers/customerswindow.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sqlite3.h>

namespace {

/// VmRSS in bytes, 0 when it cannot be read.
double residentBytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() * 1024;
    }
    return 0;
}

/// The heap in use, without what SQLite holds of it.
double heapBesideSqlite()
{
    const struct mallinfo2 m = mallinfo2();
    return double(m.uordblks + m.hblkhd) - double(sqlite3_memory_used());
}

struct CustomersWindowFixture {
    OpenBigFile context{BigFile::demo()};
    std::unique_ptr<CustomersWindow> window;

    CustomersWindowFixture()
    {
        if (!context.ok())
            return;
        window = std::make_unique<CustomersWindow>(*context.ctx);
        window->show();
        window->findChild<QRadioButton *>(QStringLiteral("opSrch_4"))->click();
        QApplication::processEvents();
    }
    /// Lists an account's customers; the number listed.
    int listAccount(const QString &account)
    {
        window->findChild<QComboBox *>(QStringLiteral("cmbAcct"))->setCurrentText(account);
        window->findChild<QPushButton *>(QStringLiteral("cmdFindCust"))->click();
        QApplication::processEvents();
        return list()->count();
    }
    QComboBox *list() const { return window->findChild<QComboBox *>(QStringLiteral("cmbCust")); }
};

// Once: the process has read nothing of the customers before the first search.
void bmMemoryCustomersWindow(benchmark::State &st)
{
    CustomersWindowFixture w;
    if (!w.window)
        return st.SkipWithError("no big file");
    double resident = 0, heap = 0;
    int listed = 0;
    for (auto _ : st) {
        resident = residentBytes();
        heap = heapBesideSqlite();
        listed = w.listAccount(QStringLiteral("MEDICAL"));
        resident = residentBytes() - resident;
        heap = heapBesideSqlite() - heap;
    }
    if (listed == 0 || resident == 0)
        return st.SkipWithError("nothing listed");
    st.counters["customers"] = listed;
    st.counters["bytes_per_customer"] = heap / listed;
    st.counters["resident_growth_per_customer"] = resident / listed;

    // The account of the customer with 500 quotes, and that customer chosen among them.
    QVariant account;
    if (w.context.state.db().scalar(QStringLiteral("SELECT AcctName FROM customers WHERE CustomerID = ?"),
                                    {BigFile::HeavyCustomer}, &account))
        return st.SkipWithError("the customer with 500 quotes was not read");
    const int others = w.listAccount(account.toString());
    const int line = w.list()->findText(QStringLiteral("[C#%1]").arg(BigFile::HeavyCustomer), Qt::MatchContains);
    w.list()->setCurrentIndex(line);
    QApplication::processEvents();
    const int quotes = w.window->findChild<Grid *>(QStringLiteral("Grid"))->rowCount() - 1;
    if (line < 0 || quotes < BigFile::HeavyQuotes)
        return st.SkipWithError("the customer with 500 quotes was not chosen");
    st.counters["then_customers"] = others;
    st.counters["then_quotes"] = quotes;
    st.counters["resident_MB"] = residentBytes() / (1024 * 1024);
}

} // namespace

BENCHMARK(bmMemoryCustomersWindow)->Iterations(1)->Unit(benchmark::kMillisecond);
