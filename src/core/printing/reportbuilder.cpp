/*
 * Builds the shop's reports as titled tables of text cells, ready for printing. Control enters at
 * build(), which picks one builder by kind; each builder hands fill() a title with column heads
 * and widths, the stored columns to check, one SQL statement and a function that turns a row into
 * cells. fill() runs the check, reads the rows and then runs the builder's closing step, if it has
 * one, which adds the TOTAL row. Totals live in the builder's own locals, which the row function
 * and the closing step share by reference. A failed or empty report leaves no title or cells
 * behind.
 */
#include "core/printing/reportbuilder.h"

#include "core/app/appstate.h"
#include "core/common/numbertext.h"
#include "core/data/database.h"
#include "core/data/repeatedtext.h"
#include "core/data/storedvalue.h"

#include <QLocale>
#include <limits>

namespace {

// Reads an amount as plain text and, when `sum` is given, adds it to that running total. `out` is
// written last, so it is unchanged when the read or the addition fails.
DbError money(const StoredRow &row, int column, QString *out, Currency *sum = nullptr)
{
    Currency c;
    if (DbError e = StoredValue::money(row, column, &c))
        return e;
    if (sum) {
        // Currency reports a failed addition by throwing; it is turned into a DbError here because
        // the row functions pass errors on by return value.
        try {
            *sum += c;
        } catch (const NumberError &n) {
            return StoredValue::fromNumberError(n);
        }
    }
    *out = c.toPlainText();
    return {};
}

/// Adds a 32-bit count to a 32-bit total.
DbError addCount(qint64 value, qint64 *total)
{
    *total += value;
    // The addition is done in 64 bits and checked afterwards, so 2147483647 + 1 is seen as
    // 2147483648 and reported as an overflow instead of wrapping to a negative total.
    if (*total > std::numeric_limits<qint32>::max() || *total < std::numeric_limits<qint32>::min())
        return StoredValue::overflow();
    return {};
}

// The rule drawn above a TOTAL row. Callers pass three less than the column's width, such as 19
// for a column of 22, which leaves a gap between neighbouring rules.
QString dashes(int n)
{
    return QString(n, u'-');
}

} // namespace

ReportBuilder::ReportBuilder(AppState &state) : m_state(state) {}

// What `option` means depends on the kind: a filter number for ItemSales, an age in days for
// UnpaidInvoices. The other valid kinds take no option and accept 0 alone.
bool ReportBuilder::validOption(int kind, int option)
{
    switch (kind) {
    case ItemSales:
        return option >= 0 && option <= 2;
    case UnpaidInvoices:
        return option == 30 || option == 60 || option == 90;
    default:
        return validKind(kind) && option == 0;
    }
}

// Uses the application's default locale, so the order of day and month follows that setting.
QString ReportBuilder::shortDate(const QDate &date)
{
    return QLocale().toString(date, QLocale::ShortFormat);
}

QString ReportBuilder::fileName() const
{
    return m_state.dataFileShortName();
}

QString ReportBuilder::today() const
{
    return shortDate(m_state.clock.today());
}

// The text starts with a space because buildItemSales() and buildCategorySales() put it straight
// after the closing bracket of the title. It reads " from A to B" after a reset, else " since the
// file was made, to B".
QString ReportBuilder::period() const
{
    // A file whose sales counts were never reset counts them since it was made.
    const QDateTime reset = m_state.adminInfo.itemsResetDate;
    return (reset.isValid() ? QStringLiteral(" from ") + shortDate(reset.date())
                            : QStringLiteral(" since the file was made,")) +
           QStringLiteral(" to ") + today();
}

ReportBuilder::Outcome ReportBuilder::build(int kind, int option, ReportContent &out)
{
    // The kinds the menus and the data tool offer; validKind() tells them.
    Outcome done{Outcome::Result::Failed, DbError::make(DbError::General, QStringLiteral("No such report"))};
    // An unknown kind keeps the failure prepared above. The option goes on to the item sales and
    // unpaid invoices builders alone.
    switch (kind) {
    case SalesByAccount: done = buildSalesByAccount(out); break;
    case ItemSales: done = buildItemSales(option, out); break;
    case CategoriesByQuantity: done = buildCategorySales(QStringLiteral("QTY"), out); break;
    case CategoriesByCost: done = buildCategorySales(QStringLiteral("PRICE"), out); break;
    case UnpaidInvoices: done = buildUnpaidInvoices(option, out); break;
    case LowStock: done = buildLowStock(out); break;
    case OnOrder: done = buildOnOrder(out); break;
    case SalesByCustomer: done = buildSalesByCustomer(out); break;
    default: break;
    }
    // Set after the builder has run, since fill() replaces the whole of `out` and would wipe a
    // value set earlier.
    out.boldLastRow = hasTotalRow(kind);
    return done;
}

// Makes a statement that finds one row where a listed column does not equal itself cast to a whole
// number. For the sales by customer report it is: SELECT total FROM quotes WHERE (Invoiced <> 0)
// AND NOT (total = CAST(total AS BIGINT)) LIMIT 1. A NULL makes its comparison NULL, so a row is
// not picked for a NULL alone.
QString ReportBuilder::notWholeStatement(const Cells &cells)
{
    QStringList whole;
    for (const QString &column : cells.columns)
        whole << QStringLiteral("%1 = CAST(%1 AS BIGINT)").arg(column);
    QString sql = QStringLiteral("SELECT ") + cells.columns.join(QStringLiteral(", ")) + QStringLiteral(" FROM ")
                  + cells.table + QStringLiteral(" WHERE ");
    // The brackets keep a condition that contains OR together when the second test is joined with
    // AND.
    if (!cells.where.isEmpty())
        sql += u'(' + cells.where + QStringLiteral(") AND ");
    return sql + QStringLiteral("NOT (") + whole.join(QStringLiteral(" AND ")) + QStringLiteral(") LIMIT 1");
}

// Fails when a stored cell behind the report is not a whole number. It looks at the table itself
// because a report's own filter, such as NumOnHand < ReorderAt, can drop a row before its bad cell
// is ever read.
DbError ReportBuilder::checkWhole(const Cells &cells)
{
    // With no columns the statement would end in an empty NOT (), which is not valid SQL.
    // buildUnpaidInvoices() relies on this and passes empty Cells.
    if (cells.columns.isEmpty())
        return {};
    // The function runs only if a bad row was found, so every path through it returns an error; no
    // row means the check passed. The widest range is used so that a cell's own error, if it has
    // one, comes before the general mismatch.
    return m_state.db().readRows(notWholeStatement(cells), {}, [](const StoredRow &q) -> DbError {
        for (int c = 0; c < q.columnCount(); ++c) {
            qint64 value = 0;
            if (DbError e = StoredValue::whole(q, c, std::numeric_limits<qint64>::min(),
                                               std::numeric_limits<qint64>::max(), &value))
                return e;
        }
        // Text the engine may or may not read as a number: not what the program writes.
        return StoredValue::typeMismatch();
    });
}

// The common path of the builders. `row` must append exactly one cell per column head for each
// row, because repCells is one flat list and a missing cell would shift all that follow.
ReportBuilder::Outcome ReportBuilder::fill(ReportContent &out, const Layout &layout, const Cells &cells,
                                           const QString &sql, const QVariantList &values, const RowReader &row,
                                           const std::function<DbError(ReportContent &)> &finish)
{
    out = ReportContent();
    out.repTitle = layout.title;
    out.colCount = int(layout.heads.size());
    out.colHead = layout.heads;
    out.colChars = layout.widths;
    DbError error = checkWhole(cells);
    if (!error)
        error = m_state.db().readRows(sql, values, [&](const StoredRow &q) { return row(q, out.repCells); });
    // Tested before `finish` runs: the closing step would add a TOTAL row, and an empty report
    // would no longer look empty.
    if (!error && out.repCells.isEmpty()) {
        out = ReportContent();
        return {Outcome::Result::NoData, {}};
    }
    if (!error && finish)
        error = finish(out);
    // Rows read before the failure are thrown away, so a partial table is never taken for the full
    // report.
    if (error) {
        out = ReportContent();
        return {Outcome::Result::Failed, error};
    }
    return {};
}

// The rows come from SalesBYAcct, while the check goes to the invoiced rows of quotes. `sales` and
// `profit` can be captured by reference because fill() has finished with both functions when it
// returns.
ReportBuilder::Outcome ReportBuilder::buildSalesByAccount(ReportContent &out)
{
    Currency sales;
    Currency profit;
    return fill(
        out,
        {QStringLiteral("Sales by Account[") + fileName() + QStringLiteral("]  ") + today(),
         {QStringLiteral("Account"), QStringLiteral("Total sales"), QStringLiteral("Total Profit")},
         {22, 20, 16}},
        {QStringLiteral("quotes"),
         QStringLiteral("Invoiced <> 0"),
         {QStringLiteral("total"), QStringLiteral("Profit")}},
        QStringLiteral("SELECT Name, totalsales, totalprofit FROM SalesBYAcct"), {},
        [&](const StoredRow &q, QStringList &cells) -> DbError {
            const QString name = q.text(0);
            QString s, p;
            if (DbError e = money(q, 1, &s, &sales))
                return e;
            if (DbError e = money(q, 2, &p, &profit))
                return e;
            // Cells are appended only after all three values were read, so a failing row adds no
            // part of itself.
            cells << name << s << p;
            return {};
        },
        [&](ReportContent &c) -> DbError {
            // Taken before the dashes are appended, so it is their index: with three accounts
            // rowCount() is 3, and row 3, counted from zero, is the rule, with TOTAL below it.
            c.separatorRow = c.rowCount();
            c.repCells << dashes(19) << dashes(17) << dashes(13);
            c.repCells << QStringLiteral("TOTAL") << sales.toPlainText() << profit.toPlainText();
            return {};
        });
}

ReportBuilder::Outcome ReportBuilder::buildItemSales(int option, ReportContent &out)
{
    // One fixed statement per filter of the menu.
    QString filter;
    // 1 lists items that have sold and 2 those that have not. The default lists both, but still
    // leaves out a negative count.
    switch (option) {
    case 1: filter = QStringLiteral("NumSold > 0"); break;
    case 2: filter = QStringLiteral("NumSold = 0"); break;
    default: filter = QStringLiteral("NumSold >= 0"); break;
    }
    return fill(out,
                {QStringLiteral("Item sales [") + fileName() + u']' + period(),
                 {QStringLiteral("Item number"), QStringLiteral("Category"), QStringLiteral("Quantity sold")},
                 {24, 23, 16}},
                {QStringLiteral("items"), QString(), {QStringLiteral("NumSold")}},
                // Equals in the file's own order.
                QStringLiteral("SELECT NumSold, ItemNum, Category FROM items WHERE ") + filter +
                    QStringLiteral(" ORDER BY NumSold, rowid"),
                {}, [categories = RepeatedText()](const StoredRow &q, QStringList &cells) mutable -> DbError {
                    qint64 sold = 0;
                    if (DbError e = StoredValue::count(q, 0, &sold))
                        return e;
                    const QString item = q.text(1);
                    // `categories` belongs to the row function and lasts from row to row, which is
                    // why the function is mutable.
                    const QString category = categories.text(q, 2);
                    cells << item << category << NumberText::of(sold);
                    return {};
                });
}

ReportBuilder::Outcome ReportBuilder::buildCategorySales(const QString &order, ReportContent &out)
{
    // Only "QTY" picks the quantity order; any other text gives the price order.
    const QString query = order == QLatin1String("QTY") ? QStringLiteral("ItemsbyCatOrdQTY")
                                                          : QStringLiteral("ItemsbyCatOrdPRICE");
    qint64 quantity = 0;
    Currency amount;
    return fill(
        out,
        {QStringLiteral("Item Category sales[") + fileName() + u']' + period(),
         {QStringLiteral("Category"), QStringLiteral("Quantity"), QStringLiteral("Amount")},
         {27, 16, 16}},
        {QStringLiteral("items"), QString(), {QStringLiteral("NumSold"), QStringLiteral("Cost")}},
        QStringLiteral("SELECT Category, tqty, tCost FROM ") + query, {},
        [&](const StoredRow &q, QStringList &cells) -> DbError {
            const QString category = q.text(0);
            qint64 qty = 0;
            if (DbError e = StoredValue::count(q, 1, &qty))
                return e;
            // The total has the same 32-bit limit as a count, so categories that each fit can
            // still fail the report together.
            if (DbError e = addCount(qty, &quantity))
                return e;
            Currency cost;
            if (DbError e = StoredValue::money(q, 2, &cost))
                return e;
            // Shown to the cent, and the TOTAL is the sum of what is shown.
            try {
                // Cut to cents before adding. With rounding to the nearest cent, 1.004 and 1.004
                // show as 1.00 and 1.00 with a TOTAL of 2.00; adding first would give 2.008, shown
                // as 2.01.
                cost = cost.cents();
                amount += cost;
            } catch (const NumberError &n) {
                return StoredValue::fromNumberError(n);
            }
            cells << category << NumberText::of(qty) << cost.format();
            return {};
        },
        [&](ReportContent &c) -> DbError {
            c.separatorRow = c.rowCount();
            c.repCells << dashes(24) << dashes(13) << dashes(13);
            c.repCells << QStringLiteral("TOTAL") << NumberText::of(quantity) << amount.format();
            return {};
        });
}

// Lists invoiced, unpaid quotes older than `days` days, oldest first. With 30 days on 31 March the
// cutoff is the start of 1 March: an invoice of 28 February is listed, one of 1 March is not.
ReportBuilder::Outcome ReportBuilder::buildUnpaidInvoices(int days, ReportContent &out)
{
    // Dated before the start of the day `days` days ago.
    const QString cutoff = Clock::toStorage(Clock::at(m_state.clock.today().addDays(-days)));
    return fill(out,
                {QStringLiteral("Unpaid Invoices [") + fileName() + QStringLiteral("] ") + today(),
                 {QStringLiteral("Customer #"), QStringLiteral("Invoice #"), QStringLiteral("Date")},
                 {16, 16, 8}},
                {},  // every cell it shows is read and checked
                QStringLiteral("SELECT customerID, QuoteNum, Date FROM quotes "
                               "WHERE Date < ? AND Invoiced <> 0 AND Paid = 0 ORDER BY Date"),
                {cutoff},
                [day = QString(), dayStored = QByteArray()](const StoredRow &q, QStringList &cells) mutable -> DbError {
                    qint64 customer = 0;
                    qint64 number = 0;
                    if (DbError e = StoredValue::whole(q, 0, std::numeric_limits<qint32>::min(),
                                                       std::numeric_limits<qint32>::max(), &customer))
                        return e;
                    if (DbError e = StoredValue::whole(q, 1, std::numeric_limits<qint32>::min(),
                                                       std::numeric_limits<qint32>::max(), &number))
                        return e;
                    // Only the day is shown, and the rows come by date: each day's text is
                    // made once and shared by its rows.
                    const QByteArrayView whole = q.utf8(2);
                    // The first ten bytes hold the day. The smaller of the two lengths is taken
                    // because first() must not be asked for more than the view has.
                    const QByteArrayView stored = whole.first(std::min<qsizetype>(whole.size(), 10));
                    // The null test makes the first row fill the cache. The bytes are compared
                    // rather than the dates, so a repeated day costs no parsing or formatting.
                    if (dayStored.isNull() || stored != dayStored) {
                        dayStored = stored.toByteArray();
                        const QDate date = Clock::dateFromStorage(q.text(2));
                        day = date.isValid() ? shortDate(date) : QString();
                    }
                    // An unreadable date leaves `day` empty, and the report fails instead of
                    // printing a blank date.
                    if (day.isEmpty())
                        return StoredValue::typeMismatch();
                    cells << NumberText::of(customer) << NumberText::of(number) << day;
                    return {};
                });
}

// The check has no condition, so a bad stock figure on any item fails the report, even if that
// item is not low on stock.
ReportBuilder::Outcome ReportBuilder::buildLowStock(ReportContent &out)
{
    return fill(
        out,
        {QStringLiteral("Items low on stock [") + fileName() + QStringLiteral("] ") + today(),
         {QStringLiteral("Item #"), QStringLiteral("On hand"), QStringLiteral("Needed"), QStringLiteral("On order")},
         {26, 12, 12, 12}},
        {QStringLiteral("items"),
         QString(),
         {QStringLiteral("ReorderAt"), QStringLiteral("OnOrder"), QStringLiteral("NumOnHand")}},
        QStringLiteral("SELECT ReorderAt, OnOrder, NumOnHand, ItemNum FROM items "
                       "WHERE NumOnHand < ReorderAt ORDER BY ItemNum"),
        {}, [](const StoredRow &q, QStringList &cells) -> DbError {
            qint64 reorder = 0, onOrder = 0, onHand = 0;
            if (DbError e = StoredValue::count(q, 0, &reorder))
                return e;
            if (DbError e = StoredValue::count(q, 1, &onOrder))
                return e;
            if (DbError e = StoredValue::count(q, 2, &onHand))
                return e;
            const QString item = q.text(3);
            // Needed is the shortfall against the reorder level and ignores what is already on
            // order: reorder at 10, 4 on hand and 5 on order shows 6 needed. The WHERE clause
            // keeps it above zero.
            cells << item << NumberText::of(onHand) << NumberText::of(reorder - onHand) << NumberText::of(onOrder);
            return {};
        });
}

// The same whole-table check as for low stock applies, here to the two figures shown. The
// statement reads them before the item number, so the cells are put in the order of the heads at
// the end.
ReportBuilder::Outcome ReportBuilder::buildOnOrder(ReportContent &out)
{
    return fill(out,
                {QStringLiteral("Items on order [") + fileName() + QStringLiteral("] ") + today(),
                 {QStringLiteral("Item #"), QStringLiteral("On order"), QStringLiteral("On hand")},
                 {26, 16, 8}},
                {QStringLiteral("items"), QString(), {QStringLiteral("OnOrder"), QStringLiteral("NumOnHand")}},
                QStringLiteral("SELECT OnOrder, NumOnHand, ItemNum FROM items WHERE OnOrder > 0 ORDER BY ItemNum"), {},
                [](const StoredRow &q, QStringList &cells) -> DbError {
                    qint64 onOrder = 0, onHand = 0;
                    if (DbError e = StoredValue::count(q, 0, &onOrder))
                        return e;
                    if (DbError e = StoredValue::count(q, 1, &onHand))
                        return e;
                    const QString item = q.text(2);
                    cells << item << NumberText::of(onOrder) << NumberText::of(onHand);
                    return {};
                });
}

// Reads the sums per customer from SalesBYCust after checking the totals of the invoiced quotes.
// No closing step is passed, so the table ends with the last customer.
ReportBuilder::Outcome ReportBuilder::buildSalesByCustomer(ReportContent &out)
{
    return fill(out,
                {QStringLiteral("Sales by Customer[") + fileName() + QStringLiteral("]  ") + today(),
                 {QStringLiteral("Customer"), QStringLiteral("Company"), QStringLiteral("Total Sales")},
                 {22, 35, 10}},
                {QStringLiteral("quotes"), QStringLiteral("Invoiced <> 0"), {QStringLiteral("total")}},
                QStringLiteral("SELECT customerID, Last_Name, Company, Sumoftotal FROM SalesBYCust"), {},
                [](const StoredRow &q, QStringList &cells) -> DbError {
                    qint64 customer = 0;
                    if (DbError e = StoredValue::whole(q, 0, std::numeric_limits<qint32>::min(),
                                                       std::numeric_limits<qint32>::max(), &customer))
                        return e;
                    const QString last = q.text(1);
                    const QString company = q.text(2);
                    QString total;
                    // No running sum is given, as this report adds no TOTAL row.
                    if (DbError e = money(q, 3, &total))
                        return e;
                    // Number and name share the first column, as in "#1042  Smith".
                    cells << QStringLiteral("#") + NumberText::of(customer) + QStringLiteral("  ") + last
                          << company << total;
                    return {};
                });
}
