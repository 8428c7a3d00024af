/*
 * Builds a fixed quote in memory from items of the open database and totals it through Pricing.
 * Nothing is stored here; the date comes from the state's clock and the tax rate from its admin
 * settings.
 */
#include "support/writesample.h"

#include "core/app/appstate.h"
#include "core/common/clock.h"
#include "core/data/database.h"
#include "core/quotes/pricing.h"

#include <vector>

QuoteRec WriteSample::make(AppState &state)
{
    QuoteRec q;
    q.isNew = true;
    q.customerId = QStringLiteral("17");
    q.date = Clock::formatMdy(state.clock.today());
    q.terms = QStringLiteral("Net 30");
    q.fob = QStringLiteral("Origin");
    q.shipVia = QStringLiteral("UPS Ground");
    q.purchaseOrder = QStringLiteral("PO-40417");
    q.comments = QStringLiteral("Deliver to the loading dock at the rear.");
    q.margin = QStringLiteral("20");
    q.taxable = true;
    q.shipping = Currency::parse(QStringLiteral("25.00"));
    std::vector<PriceLine> priced;
    // The fixed order picks the same items each time for the same data; a smaller item table gives
    // fewer lines.
    const DbError e = state.db().readRows(QStringLiteral("SELECT ItemNum, Category, Cost FROM items WHERE Category <> 'Service' "
                                       "ORDER BY ItemNum LIMIT 25"),
                        {}, [&](const StoredRow &row) -> DbError {
                            QuoteLine line;
                            line.itemNum = row.value(0).toString();
                            line.category = row.value(1).toString();
                            line.each = Currency::fromRaw(row.value(2).toLongLong());
                            line.eachText = line.each.formatPrice();
                            // The size is read before this line is added, so quantities run 1, 2,
                            // 3, 4 and then 1 again on the fifth line.
                            line.quantity = qint64(1 + priced.size() % 4);
                            priced.push_back({line.category, line.eachText, QString::number(line.quantity)});
                            q.lines.push_back(line);
                            return {};
                        });
    // Ends the process, so no benchmark measures a partly filled quote.
    if (e)
        qFatal("the sample quote's items could not be read: %s", qPrintable(e.description));
    // The shipping text repeats the amount in q.shipping; change both together or the totals no
    // longer fit the quote.
    const Totals t = Pricing::calcTotals(priced, PriceTerms{QStringLiteral("25.00"), q.margin, q.taxable,
                                                            state.adminInfo.taxRate});
    q.profit = t.profit.value_or(Currency());
    q.subTotal = t.subTotal.value_or(Currency());
    q.tax = t.tax.value_or(Currency());
    q.total = t.total.value_or(Currency());
    return q;
}
