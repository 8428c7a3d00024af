/*
 * Reads a data file and collects its contradictions as text findings, ending early when the file
 * or its shared settings cannot be read. The integrity check and the shared lists come first; then
 * each quote row is read, its packed columns are matched with its frozen lines, and its figures
 * are priced again. Along the way checkQuote adds up the quantities on counted invoices in
 * m_invoiced, which checkSales then holds against each item's count. A bad value in one quote,
 * item or counter becomes a finding, and the scan goes on with the next.
 */
#include "core/quotes/consistencycheck.h"

#include "core/app/appstate.h"
#include "core/common/clock.h"
#include "core/data/readtransaction.h"
#include "core/data/schema.h"
#include "core/data/sharedlists.h"
#include "core/data/storedvalue.h"
#include "core/quotes/invoicing.h"
#include "core/quotes/pricing.h"
#include "core/quotes/quotestore.h"

#include <QSqlError>
#include <algorithm>
#include <iterator>
#include <limits>
#include <vector>

namespace {

// Quote numbers run from 0 to this; a counter in Admin may stand one above it, once the last
// number is given out.
constexpr qint64 HighestNumber = 99999;

// Null is told apart from an empty text, which shows as a bare pair of quotes; long values are cut
// to 40 characters.
QString shown(const QVariant &value)
{
    return value.isNull() ? QStringLiteral("Null") : u'"' + value.toString().left(40) + u'"';
}

/// The lines as the pricing reads them: in the category they were saved in.
std::vector<PriceLine> priceLines(const std::vector<FrozenLine> &lines)
{
    std::vector<PriceLine> out;
    out.reserve(lines.size());
    for (const FrozenLine &line : lines)
        out.push_back({line.category, line.costEach.toPlainText(), QString::number(line.quantity)});
    return out;
}

/// The tax the pricing gives a Sub Total and Shipping at `rate`: that of a quote of one
/// service line of the Sub Total.
Currency taxOf(Currency subTotal, Currency shipping, TaxRate rate)
{
    // The Sub Total goes in as one line of quantity 1 with an empty margin: 250.00 is priced as
    // 250.00 x 1. A pricing error is thrown on as NumberError, which the try block of
    // compareFigures turns into a finding.
    const Totals t = Pricing::calcTotals({{Schema::serviceCategory(), subTotal.toPlainText(), QStringLiteral("1")}},
                                         PriceTerms{shipping.toPlainText(), QString(), true, rate});
    if (!t.ok())
        throw NumberError(t.error.toStdString());
    return t.tax.value_or(Currency());
}

} // namespace

ConsistencyCheck::ConsistencyCheck(AppState &state) : m_state(state) {}

// Both members start empty, so a second run on the same object does not add to the first.
// checkQuotes has to come before checkSales, which reads the quantities it gathered, and
// loadShared before both, since they use the reset date kept in m_state.
ConsistencyCheck::Result ConsistencyCheck::run()
{
    m_result = {};
    m_invoiced.clear();
    // One state of the data throughout; the scan of the quotes holds the file's
    // read lock for its length anyway, so the lock taken once costs nobody more.
    const ReadTransaction reads(m_state.db());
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
    QStringList problems;
    if (DbError e = m_state.db().integrityFindings(&problems)) {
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
    // Null is accepted, as it means no reset: checkQuote then counts invoices of whatever valid
    // date.
    if (DbError e = m_state.db().scalar(QStringLiteral("SELECT ItemsResetDate FROM Admin LIMIT 1"), {}, &reset))
        add(QStringLiteral("Admin.ItemsResetDate: ") + e.description);
    else if (!reset.isNull() && reset.isValid() && !Clock::fromStorage(reset.toString()).isValid())
        add(QStringLiteral("Admin.ItemsResetDate %1 is not a date").arg(shown(reset)));

    const SharedLists::Outcome lists = SharedLists::load(m_state.db(), m_state);
    if (lists.categoryError)
        add(QStringLiteral("categories cannot be read: ") + lists.categoryError.description);
    // Failed is the one outcome that ends the run; a category error or a file without account
    // names is told and the checks go on.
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
    // The loop over the rows ends both when they run out and on a failure, so error() is asked
    // afterwards. A table that cannot be read does not keep the others from being checked.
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
    QStringList lineColumns;
    for (int k = 0; k < Schema::LineColumns; ++k)
        lineColumns << Schema::lineColumn(k);
    SelectedRows q;
    // The order of this list is tied to the Column enum: QuoteNum is 0, Invoiced is CInvoiced = 1,
    // and so on to TaxRate at 13, with line column k at CLines + k, that is 14 + k. A column added
    // here has to be added there in the same place.
    DbError e = m_state.db().select(q, QStringLiteral("SELECT QuoteNum, Invoiced, Paid, Date, ItemTop, Shipping, SubTotal, "
                                                      "tax, total, Profit, Margin, Taxable, Adjustment, TaxRate, %1 FROM quotes ORDER BY QuoteNum")
                                           .arg(lineColumns.join(QStringLiteral(", "))));
    while (!e && q.next()) {
        qint64 n = 0;
        // A row without a usable number is told and skipped: checkQuote needs the number to find
        // the frozen lines, and only rows that reach it are counted in Result::quotes.
        if (StoredValue::whole(q, 0, 0, HighestNumber, &n) || q.isNull(0))
            add(QStringLiteral("quote number %1 is not a number from 0 to 99999").arg(shown(q.value(0))));
        else
            checkQuote(n, q);
    }
    if (!e)
        e = q.error();
    q.finish();
    if (e)
        add(QStringLiteral("the quotes cannot be read: ") + e.description);
}

ConsistencyCheck::Lines ConsistencyCheck::readLines(qint64 number, const QStringList &packed) const
{
    Lines out;
    // read may have put good lines into the list before it met a bad one. They are dropped, so
    // that a quote with a problem adds no partial quantities to m_invoiced.
    if (DbError e = FrozenLineStore::read(m_state.db(), number, packed, out.lines)) {
        out.lines.clear();
        out.problems << e.description;
    }
    return out;
}

namespace {

// The columns of a quote row as checkQuotes() reads them.
enum Column { CInvoiced = 1, CPaid, CDate, CItemTop, CShipping, CSubTotal, CTax, CTotal, CProfit, CMargin,
              CTaxable, CAdjustment, CTaxRate, CLines };

} // namespace

bool ConsistencyCheck::packedLines(const QString &name, const StoredRow &row, QStringList *packed)
{
    // The index is read in the full 32-bit range, wider than the columns allow, so that a number
    // such as 30 is told by checkLastLine and the quote is still examined. Only a value that does
    // not read as such a number ends it.
    qint64 itemTop = -1;
    if (DbError e = StoredValue::whole(row, CItemTop, std::numeric_limits<qint32>::min(),
                                       std::numeric_limits<qint32>::max(), &itemTop)) {
        add(name + QStringLiteral("ItemTop %1: %2").arg(shown(row.value(CItemTop)), e.description));
        return false;
    }
    if (DbError e = FrozenLineStore::checkLastLine(itemTop))
        add(name + e.description);
    // Clamped so that the loop can go on after a bad index: 30 packs every line column, while -5
    // becomes -1, where no column is packed and each filled one is told as lying beyond the last
    // line.
    const int last = int(std::clamp<qint64>(itemTop, -1, Schema::LineColumns - 1));
    for (int k = 0; k < Schema::LineColumns; ++k) {
        const QString text = row.text(CLines + k).trimmed();
        if (k <= last)
            *packed << text;
        else if (!text.isEmpty())
            add(name + QStringLiteral("line %1 \"%2\" lies beyond its last line").arg(k + 1).arg(text.left(60)));
    }
    return true;
}

bool ConsistencyCheck::readFigures(const QString &name, const StoredRow &row, Figures *out)
{
    const std::pair<Column, Currency *> money[] = {{CShipping, &out->shipping}, {CSubTotal, &out->subTotal},
                                                   {CTax, &out->tax},           {CTotal, &out->total},
                                                   {CProfit, &out->profit},     {CAdjustment, &out->adjustment}};
    // Reading goes on after a failure, so one pass tells every unreadable amount; the flag then
    // keeps compareFigures from working with figures that were not filled in.
    bool readable = true;
    for (const auto &[column, value] : money) {
        if (DbError e = StoredValue::money(row, column, value)) {
            add(name + QStringLiteral("%1 %2: %3").arg(row.columnName(column), shown(row.value(column)), e.description));
            readable = false;
        }
    }
    qint64 thousandths = 0;
    if (DbError e = StoredValue::whole(row, CTaxRate, 0, TaxRate::Highest, &thousandths)) {
        add(name + QStringLiteral("%1 %2: %3").arg(row.columnName(CTaxRate), shown(row.value(CTaxRate)), e.description));
        readable = false;
    } else {
        TaxRate::fromThousandths(thousandths, &out->rate);
    }
    out->margin = row.text(CMargin);
    // These findings are added only while all figures have been read, so a shipping amount that
    // failed to read is not judged a second time. The first of them also silences the second.
    for (const DbError &e : {QuoteStore::checkShipping(out->shipping), QuoteStore::checkMargin(out->margin)}) {
        if (readable && e) {
            add(name + e.description);
            readable = false;
        }
    }
    out->taxable = row.value(CTaxable).toInt() != 0;
    return readable;
}

// Past the Sub Total, each figure is checked against the stored ones it rests on, so one error is
// not told again further down. With lines worth 100.00 that cost 60.00, a stored Sub Total of
// 110.00 is a finding, but a Profit of 50.00 agrees with it and is not.
void ConsistencyCheck::compareFigures(const QString &name, const Figures &f, const std::vector<FrozenLine> &lines)
{
    const Totals priced = Pricing::calcTotals(
        priceLines(lines), PriceTerms{f.shipping.toPlainText(), f.margin, f.taxable, f.rate, f.adjustment});
    if (!priced.ok()) {
        add(name + priced.message());
        return;
    }
    try {
        // A quote without lines is all zeros.
        const Currency pricedSubTotal = priced.subTotal.value_or(Currency());
        if (f.subTotal != pricedSubTotal)
            add(name + QStringLiteral("stored Sub Total %1, its lines give %2").arg(f.subTotal.format(), pricedSubTotal.format()));
        const Currency cost = priced.stdCost.value_or(Currency());
        if (f.profit != f.subTotal - cost)
            add(name + QStringLiteral("stored Profit %1 is not Sub Total %2 less the lines' cost %3")
                           .arg(f.profit.format(), f.subTotal.format(), cost.format()));

        // A quote without lines is expected to hold no tax, even if it is marked taxable and has
        // shipping, so the pricing is not asked.
        const Currency expectedTax = f.taxable && !lines.empty() ? taxOf(f.subTotal, f.shipping, f.rate) : Currency();
        if (f.tax != expectedTax) {
            if (!f.taxable)
                add(name + QStringLiteral("stored tax %1, but it is not marked taxable").arg(f.tax.format()));
            else
                add(name + QStringLiteral("stored tax %1, its Sub Total and Shipping at %2 % give %3")
                               .arg(f.tax.format(), f.rate.format(), expectedTax.format()));
        }

        const Currency sum = f.subTotal + f.shipping + f.tax;
        if (sum != f.total)
            add(name + QStringLiteral("stored Total %1 is not Sub Total + Shipping + Tax = %2").arg(f.total.format(), sum.format()));
    } catch (const NumberError &e) {
        add(name + QStringLiteral("its figures: ") + QString::fromUtf8(e.what()));
    }
}

// Each step needs the one before: without a readable last line there are no columns to match, and
// without sound frozen lines there is nothing to price the figures against.
void ConsistencyCheck::checkQuote(qint64 number, const StoredRow &row)
{
    ++m_result.quotes;
    const QString name = QStringLiteral("quote %1: ").arg(number);
    const bool invoiced = row.value(CInvoiced).toInt() != 0;
    const QDateTime date = row.isNull(CDate) ? QDateTime() : Clock::fromStorage(row.text(CDate));
    if (!date.isValid())
        add(name + QStringLiteral("its date is not a stored date"));
    // Only an invoice is paid: taking an invoice back asks for the paid mark to go first.
    if (row.value(CPaid).toInt() != 0 && !invoiced)
        add(name + QStringLiteral("it is marked paid but not invoiced"));

    QStringList packed;
    if (!packedLines(name, row, &packed))
        return;
    const Lines lines = readLines(number, packed);
    for (const QString &problem : lines.problems)
        add(name + problem);
    // NumSold counts the invoices since the last reset of the sales counts.
    const QDateTime reset = m_state.adminInfo.itemsResetDate;
    // The date has to lie after the reset; an invoice stamped at the same moment is not counted.
    // Leaving out such an invoice, or one whose date or lines cannot be read, only lowers the sum,
    // and a lower sum cannot cause a finding in checkSales.
    if (invoiced && date.isValid() && (!reset.isValid() || date > reset)) {
        for (const FrozenLine &line : lines.lines)
            m_invoiced[line.itemNum] += line.quantity;
    }
    if (!lines.problems.isEmpty())
        return;
    Figures figures;
    if (readFigures(name, row, &figures))
        compareFigures(name, figures, lines.lines);
}

void ConsistencyCheck::checkSales()
{
    // Deleted and purged invoices leave their counts behind, and a reset starts them
    // again: a count may be above what the invoices on file hold, never below.
    const bool reset = m_state.adminInfo.itemsResetDate.isValid();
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
        // value() gives 0 for an item on no counted invoice. Quantities of item numbers that are
        // not on file stay in the hash and are not compared, since the loop goes by the items.
        const qint64 invoiced = m_invoiced.value(itemNum);
        // Counters at or beyond the bound are not maintained.
        const bool maintained = sold > -Invoicing::CounterBound && sold < Invoicing::CounterBound
                                && invoiced < Invoicing::CounterBound;
        // With 5 on the invoices, a count of 3 is a finding and a count of 7 is not.
        if (maintained && sold < invoiced)
            add(QStringLiteral("item %1: NumSold %2, the invoiced lines%3 hold %4")
                    .arg(itemNum)
                    .arg(sold)
                    .arg(reset ? QStringLiteral(" since the last reset") : QString())
                    .arg(invoiced));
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
    // A quote whose customerID is Null is listed too: in SQL a comparison with Null is not true,
    // so NOT EXISTS holds.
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
        // MAX over a table without rows gives Null, which the last test lets pass. With 412 as the
        // highest number, a counter of 412 or less is a finding and 413 is not; with 99999 on file
        // the comparison is left out.
        if (StoredValue::whole(highestValue, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max(),
                               &highest))
            continue;  // reported with the records themselves
        // After 99999 the numbers start again from the lowest free one.
        if (!highestValue.isNull() && highest < HighestNumber && counter <= highest)
            add(QStringLiteral("Admin.%1 %2 is not ahead of the highest %3 number %4")
                    .arg(QLatin1String(c.counter)).arg(counter).arg(QLatin1String(c.what)).arg(highest));
    }
}
