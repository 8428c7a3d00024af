/*
 * Builds a seeded trading history and saves it through QuoteStore and Invoicing, so the rows come
 * about as a user's would. Customers and items are read into memory first, then makeQuote draws
 * from them with one random generator. For dated runs the clock in the shared AppState is fixed at
 * each quote's moment before the quote is made, moved again for its invoice, and released at the
 * end. Tax rate and category positions come from that same state, so the shared lists must be
 * loaded before a quote is made.
 */
#include "core/demo/demoquotes.h"

#include "core/demo/demobusiness.h"

#include "core/app/appstate.h"
#include "core/data/sharedlists.h"
#include "core/data/transaction.h"
#include "core/quotes/invoicing.h"
#include "core/quotes/pricing.h"
#include "core/quotes/quotestore.h"

#include <algorithm>

namespace {

// In seconds: 730 * 86,400 = 63,072,000.
constexpr qint64 TwoYears = 730LL * 24 * 3600;

const char *const kMargins[] = {"0", "10", "12.5", "15", "20", "25", "30", "35"};
// Entries are drawn with equal chance, so the repeated "Net 30" comes up two times in six.
const char *const kTerms[] = {"Net 30", "Net 30", "Net 15", "COD", "Due on receipt", "2% 10 Net 30"};
const char *const kFob[] = {"Origin", "Destination", "Shipping point", ""};
const char *const kShipVia[] = {"UPS Ground", "FedEx 2Day", "Our truck", "Will call", "USPS Priority"};
const char *const kComments[] = {"Prices valid for 30 days.", "Installation on site included.",
                                 "Deliver to the loading dock at the rear.", "Call before delivery.",
                                 "Replaces quote of last month; new prices."};

} // namespace

DemoQuotes::DemoQuotes(AppState &state, quint32 seed) : m_state(state), m_rng(seed) {}

DbError DemoQuotes::addTo(AppState &state, int count, quint32 seed, Counts *done, const CommitLog &log)
{
    const SharedLists::Outcome lists = SharedLists::load(state.db(), state);
    // Only a failed load stops the run; other outcomes go on to add the quotes.
    if (lists.kind == SharedLists::Outcome::Failed)
        return lists.error;
    return DemoQuotes(state, seed).add(count, state.clock.now(), done, log);
}

// Runs inside the transaction of add, so an error returned here undoes the whole batch. Counts and
// entries describe this attempt alone.
DbError DemoQuotes::addBatch(const std::vector<qint64> &offsets, const QDateTime &end, Counts &counts,
                             QStringList &entries)
{
    QuoteStore store(m_state);
    Invoicing invoicing(m_state);
    for (const qint64 back : offsets) {
        const QDateTime moment = end.addSecs(-back);
        // Must come before makeQuote, which takes the quote date and ship date from this clock.
        m_state.clock.setFixed(moment);
        QuoteRec quote = makeQuote(m_customers[size_t(pick(int(m_customers.size())))]);
        if (!store.saveQuote(quote))
            return store.lastError();
        ++counts.quotes;

        const qint64 ageDays = moment.daysTo(end);
        // Older quotes are more often invoiced: at 61 days the chance is 70 in 100, at 60 days it
        // is 35.
        if (pick(100) < (ageDays > 60 ? 70 : 35)) {
            // The invoice follows 0 to 20 days later, but no more days than the quote is old, plus
            // up to an hour. For a quote 3 days old the draw is 0 to 3 days; the added seconds
            // could still pass the end, so qMin cuts the moment there.
            const QDateTime invoiced = qMin(end, moment.addDays(pick(int(qMin<qint64>(ageDays, 20)) + 1)).addSecs(pick(3600)));
            m_state.clock.setFixed(invoiced);
            if (DbError e = invoicing.applyInvoice(quote, false).error)
                return e;
            ++counts.invoices;
            // Payment depends on the age of the invoice, not of the quote: 85 in 100 after more
            // than 30 days, otherwise 30. Only invoiced quotes get here.
            if (pick(100) < (invoiced.daysTo(end) > 30 ? 85 : 30)) {
                if (DbError e = invoicing.setPaid(quote, true))
                    return e;
                ++counts.paid;
            }
        }
        // Paid is tested first because a paid quote has been invoiced too.
        const QChar status = quote.paid ? u'P' : quote.invoiced ? u'I' : u'Q';
        entries << QStringLiteral("%1:%2:%3").arg(quote.quoteNum, QString(status), quote.total.format());
    }
    return {};
}

// Both lists are read in key order, since customers and items are later picked by position: the
// same seed on the same data then picks the same ones.
DbError DemoQuotes::readFile()
{
    Database &db = m_state.db();
    QuoteStore store(m_state);
    SelectedRows q;
    if (DbError e = db.select(q, QStringLiteral("SELECT CustomerID, Margin, Taxable FROM customers ORDER BY CustomerID")))
        return e;
    // Trimming makes a margin of blanks count as none in makeQuote.
    while (q.next())
        m_customers.push_back({q.text(0), q.text(1).trimmed(), q.value(2).toInt() != 0});
    q.finish();
    if (DbError e = db.select(q, QStringLiteral("SELECT ItemNum, Category, Description, Cost FROM items ORDER BY ItemNum")))
        return e;
    while (q.next()) {
        const QString category = q.text(1).trimmed();
        Item item{q.text(0), category, q.text(2).trimmed(), Currency::fromRaw(q.value(3).toLongLong()).format(),
                  store.categoryIndex(category).toInt()};
        (category == QLatin1String("Service") ? m_services : m_goods).push_back(item);
    }
    q.finish();
    // The callers of makeQuote index the customer list without a check, so an empty one has to end
    // here. For items, one of the two pools is enough.
    if (m_customers.empty())
        return DbError::make(DbError::General, QStringLiteral("the file has no customers to quote for"));
    if (m_goods.empty() && m_services.empty())
        return DbError::make(DbError::General, QStringLiteral("the file has no items to quote"));
    return {};
}

// Makes the quote in memory only; saving is left to the caller. The order of the draws is part of
// the result: one pick added or moved changes everything drawn after it for a given seed.
QuoteRec DemoQuotes::makeQuote(const Customer &customer)
{
    QuoteRec q;
    q.isNew = true;
    q.customerId = customer.id;
    q.date = Clock::formatMdy(m_state.clock.now());
    q.taxable = customer.taxable;

    // Six quotes in ten get 1 to 6 lines, three get 7 to 15 and one gets 16 to 25.
    const int size = pick(10) < 6 ? 1 + pick(6) : (pick(4) < 3 ? 7 + pick(9) : 16 + pick(10));
    std::vector<const Item *> lines;
    for (int k = 0; k < size; ++k) {
        // About three lines in ten are services. With one pool empty the other is used and no
        // number is drawn.
        const bool service = !m_services.empty() && (m_goods.empty() || pick(10) < 3);
        const auto &pool = service ? m_services : m_goods;
        // Points into the pools, which stay unchanged while the quote is built. The same item may
        // be picked twice.
        lines.push_back(&pool[pick(int(pool.size()))]);
    }
    // The editor keeps lines grouped in category order.
    std::stable_sort(lines.begin(), lines.end(),
                     [](const Item *a, const Item *b) { return a->categoryIndex < b->categoryIndex; });

    std::vector<PriceLine> priced;
    for (size_t k = 0; k < lines.size(); ++k) {
        const Item &item = *lines[k];
        const bool service = item.category == QLatin1String("Service");
        QuoteLine line;
        line.category = item.category;
        line.itemNum = item.number;
        line.description = item.description;
        line.categoryPosition = item.categoryIndex;
        // Now and then a special price below list.
        line.eachText = pick(10) == 0 ? (Currency::parse(item.cost) * Currency::parse(QStringLiteral("0.95"))).format()
                                      : item.cost;
        // The number is read from the same text that goes to the price calculation, so the saved
        // line and the totals agree.
        Currency::tryParse(line.eachText, &line.each);
        // Services get 1 to 8. Goods get 1 to 4 two times in three, otherwise 1 to 20.
        line.quantity = service ? 1 + pick(8) : 1 + pick(pick(3) == 0 ? 20 : 4);
        priced.push_back({item.category, line.eachText, QString::number(line.quantity)});
        q.lines.push_back(line);
    }

    // A customer's own margin is used two times in three; without one, the list is drawn from at
    // once.
    const QString margin = !customer.margin.isEmpty() && pick(3) != 0
                               ? customer.margin
                               : QString::fromLatin1(kMargins[pick(int(std::size(kMargins)))]);
    // Two quotes in five have no shipping; the others get 5.00 to 74.50 in steps of a half.
    const QString shipping = pick(5) < 2 ? QString() : QStringLiteral("%1.%2").arg(5 + pick(70)).arg(pick(2) ? "50" : "00");
    q.margin = margin.isEmpty() ? QStringLiteral("0") : margin;
    q.shipping = shipping.isEmpty() ? Currency() : Currency::parse(shipping);
    q.terms = QString::fromLatin1(kTerms[pick(int(std::size(kTerms)))]);
    q.fob = QString::fromLatin1(kFob[pick(int(std::size(kFob)))]);
    q.shipVia = QString::fromLatin1(kShipVia[pick(int(std::size(kShipVia)))]);
    if (pick(5) < 2)
        q.purchaseOrder = QStringLiteral("PO-%1").arg(10000 + pick(90000));
    if (pick(5) == 0)
        q.comments = QString::fromLatin1(kComments[pick(int(std::size(kComments)))]);
    if (pick(6) == 0)
        q.shipDate = m_state.clock.now().addDays(3 + pick(20)).toString(QStringLiteral("M/d/yyyy"));

    // Takes the shipping and margin as text, before the defaults set above, and the tax rate from
    // the loaded state.
    const Totals t = Pricing::calcTotals(priced, PriceTerms{shipping, margin, q.taxable, m_state.adminInfo.taxRate});
    // An amount the calculation leaves without a value is stored as zero.
    q.profit = t.profit.value_or(Currency());
    q.subTotal = t.subTotal.value_or(Currency());
    q.tax = t.tax.value_or(Currency());
    q.total = t.total.value_or(Currency());
    return q;
}

// The totals in `done` are cleared first and grow only after a commit, so after a failure they
// tell how many quotes earlier batches left in the file.
DbError DemoQuotes::add(int count, const QDateTime &end, Counts *done, const CommitLog &log)
{
    Counts local;
    Counts &counts = done ? *done : local;
    counts = {};
    if (count <= 0)
        return {};
    if (DbError e = readFile())
        return e;

    // All moments are drawn before the first quote, so they are not drawn again when a batch is
    // retried.
    std::vector<qint64> offsets;
    offsets.reserve(size_t(count));
    for (int i = 0; i < count; ++i)
        offsets.push_back(qint64(m_rng.bounded(quint64(TwoYears))));
    std::sort(offsets.begin(), offsets.end(), std::greater<>());  // oldest first

    // 120 quotes make batches of 50, 50 and 20.
    for (size_t first = 0; first < offsets.size(); first += BatchSize) {
        const std::vector<qint64> batch(offsets.begin() + first,
                                        offsets.begin() + qMin(offsets.size(), first + BatchSize));
        // A retried batch makes the very same quotes again.
        const QRandomGenerator start = m_rng;
        Counts added;
        QStringList entries;
        // The work may run more than once, so each attempt puts the generator back and empties the
        // counts and entries; otherwise a retry would make other quotes and count them twice.
        const DbError e = Transaction::run(m_state.db(), [&]() -> DbError {
            m_rng = start;
            added = {};
            entries.clear();
            return addBatch(batch, end, added, entries);
        }, DemoBusiness::BusyAttempts);
        if (e) {
            // The clock still stands at the last quote or invoice and would date later work in the
            // past.
            m_state.clock.clearFixed();
            return e;
        }
        if (log)
            log(entries);
        counts.quotes += added.quotes;
        counts.invoices += added.invoices;
        counts.paid += added.paid;
    }
    m_state.clock.clearFixed();
    return {};
}

DbError DemoQuotes::saveOne()
{
    // An empty list means nothing has been read yet. Later calls reuse the lists, so customers
    // added since then are not picked.
    if (m_customers.empty()) {
        if (DbError e = readFile())
            return e;
    }
    QuoteRec quote = makeQuote(m_customers[size_t(pick(int(m_customers.size())))]);
    QuoteStore store(m_state);
    if (!store.saveQuote(quote))
        return store.lastError();
    return {};
}
