#include "core/quotes/consistencycheck.h"

#include "core/app/appstate.h"
#include "core/common/clock.h"
#include "core/data/sharedlists.h"
#include "core/data/storedvalue.h"
#include "core/quotes/invoicing.h"
#include "core/quotes/pricing.h"
#include "core/quotes/quotestore.h"

#include <QSqlError>
#include <limits>
#include <vector>

namespace {

constexpr qint64 HighestNumber = 99999;

QString shown(const QVariant &value)
{
    return value.isNull() ? QStringLiteral("Null") : u'"' + value.toString().left(40) + u'"';
}

} // namespace

ConsistencyCheck::ConsistencyCheck(AppState &state) : m_state(state) {}

ConsistencyCheck::Result ConsistencyCheck::run()
{
    m_result = {};
    m_invoiced.clear();
    // A damaged file gives no figures worth comparing: Repair comes first.
    if (!checkIntegrity() || !loadShared())
        return m_result;
    checkDuplicates();
    checkQuotes();
    checkSales();
    checkCustomers();
    checkCounters();
    return m_result;
}

bool ConsistencyCheck::checkIntegrity()
{
    SelectedRows q;
    DbError e = m_state.db().select(q, QStringLiteral("PRAGMA integrity_check"));
    QStringList problems;
    while (!e && q.next())
        problems << q.text(0);
    if (!e)
        e = q.error();
    q.finish();
    if (e) {
        add(QStringLiteral("integrity check failed: ") + e.description);
        return false;
    }
    if (problems == QStringList{QStringLiteral("ok")})
        return true;
    for (const QString &p : problems)
        add(QStringLiteral("integrity: ") + p);
    return false;
}

bool ConsistencyCheck::loadShared()
{
    QVariant rows;
    if (DbError e = m_state.db().scalar(QStringLiteral("SELECT COUNT(*) FROM Admin"), {}, &rows)) {
        add(QStringLiteral("the Admin row cannot be read: ") + e.description);
        return false;
    }
    if (rows.toLongLong() > 1)
        add(QStringLiteral("Admin holds %1 rows; it must hold one").arg(rows.toLongLong()));
    QVariant reset;
    if (DbError e = m_state.db().scalar(QStringLiteral("SELECT ItemsResetDate FROM Admin LIMIT 1"), {}, &reset))
        add(QStringLiteral("Admin.ItemsResetDate: ") + e.description);
    else if (!reset.isNull() && reset.isValid() && !Clock::fromStorage(reset.toString()).isValid())
        add(QStringLiteral("Admin.ItemsResetDate %1 is not a date").arg(shown(reset)));

    const SharedLists::Outcome lists = SharedLists::load(m_state.db(), m_state);
    if (lists.categoryError)
        add(QStringLiteral("categories cannot be read: ") + lists.categoryError.description);
    switch (lists.kind) {
    case SharedLists::Outcome::Failed:
        add((lists.step == 1 ? QStringLiteral("the Admin row cannot be read: ")
                             : QStringLiteral("the account names cannot be read: "))
            + lists.error.description);
        return false;
    case SharedLists::Outcome::NoAccounts:
        add(QStringLiteral("the file has no account names"));
        break;
    case SharedLists::Outcome::Loaded:
        break;
    }
    return true;
}

void ConsistencyCheck::checkDuplicates()
{
    const std::pair<QString, QString> numbers[] = {
        {QStringLiteral("quote"), QStringLiteral("SELECT QuoteNum, COUNT(*) FROM quotes GROUP BY QuoteNum "
                                                 "HAVING COUNT(*) > 1")},
        {QStringLiteral("customer"), QStringLiteral("SELECT CustomerID, COUNT(*) FROM customers GROUP BY CustomerID "
                                                    "HAVING COUNT(*) > 1")},
        {QStringLiteral("item"), QStringLiteral("SELECT ItemNum, COUNT(*) FROM items GROUP BY ItemNum "
                                                "HAVING COUNT(*) > 1")},
    };
    for (const auto &[what, sql] : numbers) {
        SelectedRows q;
        DbError e = m_state.db().select(q, sql);
        while (!e && q.next())
            add(QStringLiteral("%1 number %2 is held by %3 records").arg(what, shown(q.value(0))).arg(q.value(1).toLongLong()));
        if (!e)
            e = q.error();
        q.finish();
        if (e)
            add(QStringLiteral("%1 numbers cannot be read: %2").arg(what, e.description));
    }
}

void ConsistencyCheck::checkQuotes()
{
    std::vector<qint64> numbers;
    {
        SelectedRows q;
        DbError e = m_state.db().select(q, QStringLiteral("SELECT DISTINCT QuoteNum FROM quotes ORDER BY QuoteNum"));
        while (!e && q.next()) {
            qint64 n = 0;
            if (StoredValue::whole(q, 0, 0, HighestNumber, &n) || q.isNull(0))
                add(QStringLiteral("quote number %1 is not a number from 0 to 99999").arg(shown(q.value(0))));
            else
                numbers.push_back(n);
        }
        if (!e)
            e = q.error();
        q.finish();
        if (e) {
            add(QStringLiteral("the quotes cannot be read: ") + e.description);
            return;
        }
    }
    for (const qint64 n : numbers)
        checkQuote(n);
}

void ConsistencyCheck::checkQuote(qint64 number)
{
    ++m_result.quotes;
    const QString name = QStringLiteral("quote %1: ").arg(number);
    QuoteStore store(m_state);
    QuoteStore::StoredState stored;
    if (DbError e = store.readStoredState(number, stored)) {
        add(name + e.description);
        return;
    }

    if (!stored.date.isValid())
        add(name + QStringLiteral("its date is not a stored date"));

    // The frozen lines, read and checked by the quote reader.
    QHash<QString, qint64> quantities;
    for (const FrozenLine &line : stored.lines)
        quantities[line.itemNum] += line.quantity;

    QuoteRec quote;
    quote.QuoteNum = QString::number(number);
    if (!store.LoadQuote(quote)) {
        add(name + store.lastError().description);
        return;
    }
    if (stored.invoiced) {
        for (auto it = quantities.cbegin(); it != quantities.cend(); ++it)
            m_invoiced[it.key()] += it.value();
    }
    // A line whose item has left the catalogue cannot be priced again.
    if (quote.ItemsMissing)
        return;
    const Totals totals = Pricing::CalcTotals(quote, Pricing::taxFraction(quote.TaxRate));
    if (!totals.ok()) {
        add(name + totals.message());
        return;
    }
    // A quote without lines is all zeros.
    const std::pair<const char *, std::pair<Currency, Currency>> figures[] = {
        {"Sub Total", {quote.SubTotal, totals.subTotal.value_or(Currency())}},
        {"Profit", {quote.Profit, totals.profit.value_or(Currency())}},
    };
    for (const auto &[label, pair] : figures) {
        if (pair.first != pair.second)
            add(name + QStringLiteral("stored %1 %2, its lines give %3")
                           .arg(QLatin1String(label), pair.first.format(), pair.second.format()));
    }
    try {
        const Currency total = quote.SubTotal + quote.Shipping + quote.Tax;
        if (total != quote.Total)
            add(name + QStringLiteral("stored Total %1 is not Sub Total + Shipping + Tax = %2")
                           .arg(quote.Total.format(), total.format()));
    } catch (const NumberError &e) {
        add(name + QStringLiteral("Sub Total + Shipping + Tax: ") + QString::fromUtf8(e.what()));
    }
}

void ConsistencyCheck::checkSales()
{
    // After a reset the counts start again from the reset and no longer match every invoice.
    const bool compare = !m_state.AdminInfo.ItemsResetDate.isValid();
    SelectedRows q;
    DbError e = m_state.db().select(q, QStringLiteral("SELECT ItemNum, NumSold FROM items ORDER BY ItemNum"));
    while (!e && q.next()) {
        ++m_result.items;
        const QString itemNum = q.text(0);
        qint64 sold = 0;
        if (DbError bad = StoredValue::count(q, 1, &sold)) {
            add(QStringLiteral("item %1: NumSold %2: %3").arg(itemNum, shown(q.value(1)), bad.description));
            continue;
        }
        const qint64 invoiced = m_invoiced.value(itemNum);
        // Counters at or beyond the bound are not maintained.
        const bool maintained = sold > -Invoicing::CounterBound && sold < Invoicing::CounterBound
                                && invoiced < Invoicing::CounterBound;
        if (compare && maintained && sold != invoiced)
            add(QStringLiteral("item %1: NumSold %2, the invoiced lines hold %3").arg(itemNum).arg(sold).arg(invoiced));
    }
    if (!e)
        e = q.error();
    q.finish();
    if (e)
        add(QStringLiteral("the items cannot be read: ") + e.description);
}

void ConsistencyCheck::checkCustomers()
{
    SelectedRows q;
    DbError e = m_state.db().select(q, QStringLiteral("SELECT q.QuoteNum, q.customerID FROM quotes q WHERE NOT EXISTS "
                                                      "(SELECT 1 FROM customers c WHERE c.CustomerID = q.customerID) "
                                                      "ORDER BY q.QuoteNum"));
    while (!e && q.next())
        add(QStringLiteral("quote %1: its customer %2 is not on file").arg(shown(q.value(0)), shown(q.value(1))));
    if (!e)
        e = q.error();
    q.finish();
    if (e)
        add(QStringLiteral("the quotes' customers cannot be read: ") + e.description);
}

void ConsistencyCheck::checkCounters()
{
    const struct {
        const char *counter;
        const char *highest;
        const char *what;
    } counters[] = {
        {"QuoteNumber", "SELECT MAX(QuoteNum) FROM quotes", "quote"},
        {"CustomerNumber", "SELECT MAX(CustomerID) FROM customers", "customer"},
    };
    for (const auto &c : counters) {
        QVariant counterValue, highestValue;
        DbError e = m_state.db().scalar(QStringLiteral("SELECT %1 FROM Admin LIMIT 1").arg(QLatin1String(c.counter)), {},
                                        &counterValue);
        if (!e)
            e = m_state.db().scalar(QString::fromLatin1(c.highest), {}, &highestValue);
        if (e) {
            add(QStringLiteral("Admin.%1: %2").arg(QLatin1String(c.counter), e.description));
            continue;
        }
        qint64 counter = 0, highest = 0;
        if (StoredValue::whole(counterValue, 0, HighestNumber + 1, &counter) || counterValue.isNull()) {
            add(QStringLiteral("Admin.%1 %2 is not a number from 0 to 100000")
                    .arg(QLatin1String(c.counter), shown(counterValue)));
            continue;
        }
        if (StoredValue::whole(highestValue, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max(),
                               &highest))
            continue;  // reported with the records themselves
        // After 99999 the numbers start again from the lowest free one.
        if (!highestValue.isNull() && highest < HighestNumber && counter <= highest)
            add(QStringLiteral("Admin.%1 %2 is not ahead of the highest %3 number %4")
                    .arg(QLatin1String(c.counter)).arg(counter).arg(QLatin1String(c.what)).arg(highest));
    }
}
