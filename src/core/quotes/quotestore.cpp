/*
 * Loads quotes from the quotes table and saves them back, with the frozen line prices kept through
 * FrozenLineStore. A load reads and checks the whole row before it fills the record, then pairs
 * each frozen line with the item as it is now. A save runs in one transaction: it takes a number
 * for a new quote or compares a stored one with the record, then writes the row and the frozen
 * lines. The change counter joins the two, since the value loaded is what a later save compares.
 * The caller sets isNew beforehand, as it decides between copy and original, insert and update.
 */
#include "core/quotes/quotestore.h"

#include "core/app/appstate.h"
#include "core/common/clock.h"
#include "core/data/readtransaction.h"
#include "core/data/schema.h"
#include "core/data/storedvalue.h"
#include "core/data/transaction.h"
#include "core/quotes/pricing.h"
#include "core/quotes/frozenlinestore.h"

#include <QSqlError>
#include <limits>

namespace {

constexpr qint64 HighestNumber = 99999;

// Columns come in index order, so that position k in a selected row or a value list is line k.
QString lineColumns()
{
    QStringList cols;
    for (int k = 0; k < Schema::LineColumns; ++k)
        cols << Schema::lineColumn(k);
    return cols.join(QStringLiteral(", "));
}

// Columns after the lines, in the order the reader uses them.
const QString &headerColumns()
{
    static const QString cols = QStringLiteral(
        "QuoteNum, customerID, Date, PurchaseOrder, ShipDate, ShipVia, Terms, FOB, Comments, "
        "Shipping, SubTotal, tax, total, Profit, Margin, Taxable, Invoiced, Paid, ItemTop, ChangeCount, "
        "Adjustment, TaxRate");
    return cols;
}

// Each value is an offset past the line columns and must follow the order of headerColumns().
// HDate is 2, so the date is read at Schema::LineColumns + 2; a column added in one place and not
// the other shifts the fields after it.
enum HeaderCol { HQuoteNum, HCustomerID, HDate, HPurchaseOrder, HShipDate, HShipVia, HTerms, HFOB,
                 HComments, HShipping, HSubTotal, HTax, HTotal, HProfit, HMargin, HTaxable, HInvoiced,
                 HPaid, HItemTop, HChangeCount, HAdjustment, HTaxRate };

/// The highest rate a quote is taxed at: 100 %, in thousandths of a percent.
constexpr qint64 HighestTaxRate = 100000;

// A text that is no number leaves 0 in out, so the result has to be tested before out is used.
bool numberOf(const QString &text, qint64 &out)
{
    bool ok = false;
    out = text.trimmed().toLongLong(&ok);
    return ok;
}

DbError quoteExists(Database &db, qint64 number, bool &exists)
{
    QVariant v;
    if (DbError e = db.scalar(QStringLiteral("SELECT 1 FROM quotes WHERE QuoteNum = ?"), {number}, &v))
        return e;
    // The query selects a constant, so a valid value means that a row exists and an invalid one
    // that none does.
    exists = v.isValid();
    return {};
}

// The first number from `from` on (up to 99999) that no stored quote holds; -1 when none.
DbError firstFreeFrom(Database &db, qint64 from, qint64 &out)
{
    // The starting number is tested by itself, because the query below can only propose numbers
    // that follow a used one.
    bool taken = false;
    if (DbError e = quoteExists(db, from, taken))
        return e;
    if (!taken) {
        out = from;
        return {};
    }
    QVariant v;
    // With 5, 6, 7 and 9 in use and a start at 5, the successors without a row are 8 and 10, and
    // the smallest, 8, is taken. The bound below HighestNumber keeps the proposal at 99999 or
    // less; when nothing qualifies, MIN gives Null and the result is -1.
    if (DbError e = db.scalar(QStringLiteral(
            "SELECT MIN(q.QuoteNum + 1) FROM quotes q WHERE q.QuoteNum >= ? AND q.QuoteNum < ? "
            "AND NOT EXISTS (SELECT 1 FROM quotes r WHERE r.QuoteNum = q.QuoteNum + 1)"),
                              {from, HighestNumber}, &v))
        return e;
    out = v.isNull() || !v.isValid() ? -1 : v.toLongLong();
    return {};
}

} // namespace

QuoteStore::QuoteStore(AppState &state) : m_state(state) {}

DbError QuoteStore::checkMargin(const QString &text)
{
    // A text that cannot be parsed becomes -1 and so falls under the same range refusal as a
    // negative margin. An empty text parses as 0 and passes.
    float margin = 0;
    try {
        margin = Pricing::parseMargin(text);
    } catch (const NumberError &) {
        margin = -1;
    }
    if (margin < 0 || margin > Pricing::MarginLimit)
        return DbError::make(DbError::TypeMismatch, QStringLiteral("the margin \"%1\" is not a margin from 0 to 99").arg(text.left(20)));
    return {};
}

DbError QuoteStore::checkShipping(Currency shipping)
{
    if (shipping < Currency())
        return DbError::make(DbError::TypeMismatch, QStringLiteral("the shipping %1 is below 0").arg(shipping.format()));
    return {};
}

QString QuoteStore::categoryIndex(const QString &name) const
{
    return categoryIndex(m_state.categoryList, name);
}

QString QuoteStore::categoryIndex(const QStringList &list, const QString &name)
{
    // A list of one entry or none, and a name that is not in the list, all give "0". With the list
    // "Parts", "Service", the name "Service" gives "1".
    if (list.size() <= 1)
        return QStringLiteral("0");
    const qsizetype i = list.indexOf(name);
    return QString::number(i < 0 ? 0 : i);
}

QString QuoteStore::storedLine(const QuoteRec &quote, int row)
{
    // The row must be below lineCount(). The price goes in as eachText, so its form survives: item
    // A1 at "9.5", three of them, becomes "A1|9.5|3".
    const QuoteLine &line = quote.lines[size_t(row)];
    return line.itemNum + u'|' + line.eachText + u'|' + QString::number(line.quantity);
}

QString QuoteStore::loadStatement()
{
    // The line columns come first and the header columns after them; readFigures and readHeader
    // rely on that layout for their indexes.
    static const QString sql =
        QStringLiteral("SELECT %1, %2 FROM quotes WHERE QuoteNum = ?").arg(lineColumns(), headerColumns());
    return sql;
}

namespace {

/// The row of a stored quote after the line columns, read and checked.
struct StoredHeader {
    QStringList lines;  ///< the line columns 0..ItemTop, trimmed
    qint64 changeCount = 0;
    qint64 taxRate = 0;
    Currency shipping, subTotal, tax, total, profit, adjustment;
    QString customerID, terms, fob, shipVia, margin, comments, shipDate, purchaseOrder;
    bool invoiced = false, paid = false, taxable = false;
    QDateTime date;
};

// Every stored figure is checked: a file may hold values this program never writes.
DbError readFigures(const StoredRow &q, StoredHeader &out, qint64 &itemTop)
{
    const int h = Schema::LineColumns;
    constexpr qint64 low = std::numeric_limits<qint64>::min(), high = std::numeric_limits<qint64>::max();
    // A DbError tests true when it holds an error. Each later check runs only while bad is still
    // empty, so the first failure is the one returned.
    DbError bad = StoredValue::whole(q, h + HItemTop, std::numeric_limits<qint32>::min(),
                                     std::numeric_limits<qint32>::max(), &itemTop);
    // The last line index is checked before readHeader uses it as the bound of its loop over the
    // line columns.
    if (!bad)
        bad = FrozenLineStore::checkLastLine(itemTop);
    if (!bad)
        bad = StoredValue::whole(q, h + HChangeCount, low, high, &out.changeCount);
    // The range 0 to 100000 also makes the later narrowing to qint32 in applyHeader lossless.
    if (!bad)
        bad = StoredValue::whole(q, h + HTaxRate, 0, HighestTaxRate, &out.taxRate);
    const std::pair<int, Currency *> money[] = {{HShipping, &out.shipping}, {HSubTotal, &out.subTotal},
                                                {HTax, &out.tax},           {HTotal, &out.total},
                                                {HProfit, &out.profit},     {HAdjustment, &out.adjustment}};
    for (const auto &[col, value] : money) {
        if (!bad)
            bad = StoredValue::money(q, h + col, value);
    }
    if (!bad)
        bad = QuoteStore::checkShipping(out.shipping);
    out.margin = q.text(h + HMargin);
    if (!bad)
        bad = QuoteStore::checkMargin(out.margin);
    return bad;
}

DbError readHeader(const StoredRow &q, StoredHeader &out)
{
    // ItemTop is the index of the last line, not a count: saveValues writes lineCount() - 1, so
    // three lines are stored as 2 and the loop below reads columns 0, 1 and 2.
    qint64 itemTop = -1;
    if (DbError bad = readFigures(q, out, itemTop))
        return bad;
    const int h = Schema::LineColumns;
    for (int k = 0; k <= itemTop; ++k)
        out.lines << q.text(k).trimmed();
    out.customerID = q.text(h + HCustomerID);
    out.terms = q.text(h + HTerms);
    out.fob = q.text(h + HFOB);
    out.shipVia = q.text(h + HShipVia);
    out.invoiced = q.value(h + HInvoiced).toInt() != 0;
    out.paid = q.value(h + HPaid).toInt() != 0;
    out.date = Clock::fromStorage(q.text(h + HDate));
    out.taxable = q.value(h + HTaxable).toInt() != 0;
    out.comments = q.text(h + HComments);
    out.shipDate = q.text(h + HShipDate);
    out.purchaseOrder = q.text(h + HPurchaseOrder);
    return {};
}

// The header as loaded: a copy is a new quote, without the stored one's status,
// shipping, ship via, terms, F.O.B., adjustment or rate.
void applyHeader(QuoteRec &quote, const StoredHeader &h, const QDate &today)
{
    // isNew on a record being loaded means that the stored quote serves as the pattern for a new
    // one. Its change count starts at 0, as there is no stored row of its own to compare with.
    const bool copy = quote.isNew;
    quote.invoiced = !copy && h.invoiced;
    quote.paid = !copy && h.paid;
    quote.date = copy ? Clock::formatMdy(today) : Clock::formatMdy(h.date);
    quote.shipping = copy ? Currency() : h.shipping;
    quote.shipVia = copy ? QString() : h.shipVia;
    quote.terms = copy ? QString() : h.terms;
    quote.fob = copy ? QString() : h.fob;
    quote.changeCount = copy ? 0 : h.changeCount;
    quote.adjustment = copy ? Currency() : h.adjustment;
    quote.taxRate = copy ? 0 : qint32(h.taxRate);
    quote.loaded = true;
    quote.taxable = h.taxable;
    quote.margin = h.margin;
    // A copy takes these figures over too, although its lines carry today's costs; the save
    // sequence replaces them when it prices the quote.
    quote.subTotal = h.subTotal;
    quote.tax = h.tax;
    quote.total = h.total;
    quote.profit = h.profit;
    quote.comments = h.comments;
    quote.shipDate = h.shipDate;
    quote.purchaseOrder = h.purchaseOrder;
}

QuoteStore::LoadOutcome unreadable(const DbError &e)
{
    return {QuoteStore::LoadFailure::Unreadable, e};
}

QuoteStore::LoadOutcome notFound()
{
    return {QuoteStore::LoadFailure::NotFound, DbError::noCurrentRecord()};
}

} // namespace

QuoteStore::LoadOutcome QuoteStore::loadQuote(QuoteRec &quote)
{
    // Emptied before anything is read, so a failed load does not leave the lines or the missing
    // list of an earlier quote in the record.
    quote.missingList.clear();
    quote.itemsMissing = false;
    quote.lines.clear();
    // Held until the function returns, so it spans the reading of the row, the frozen lines and
    // the items.
    const ReadTransaction reads(m_state.db());
    const LoadOutcome loaded = loadInto(quote);
    m_lastError = loaded.error;
    return loaded;
}

QuoteStore::LoadOutcome QuoteStore::loadInto(QuoteRec &quote)
{
    qint64 number = 0;
    // A quote number that is not a number cannot match a row, so it is reported as not found and
    // no query is run.
    if (!numberOf(quote.quoteNum, number))
        return notFound();
    StoredHeader header;
    {
        // The row is copied out and finished before the lines and items are read.
        SelectedRows q;
        if (DbError e = m_state.db().select(q, loadStatement(), {number}))
            return unreadable(e);
        // next() is false both at the end of the rows and on an error; only q.error() tells a
        // missing quote from one that could not be read.
        if (!q.next())
            return q.error() ? unreadable(q.error()) : notFound();
        if (DbError bad = readHeader(q, header))
            return unreadable(bad);
    }
    quote.customerId = header.customerID;
    // The lines as they were priced when saved; the catalogue only says whether
    // each item is still there and what it costs now (the Adj. column).
    std::vector<FrozenLine> frozen;
    std::vector<ItemNow> items;
    if (DbError e = FrozenLineStore::read(m_state.db(), number, header.lines, frozen, &items))
        return unreadable(e);
    // The lines go in before the header, so a line that fails returns before applyHeader marks the
    // quote as loaded.
    if (DbError e = linesAsLoaded(frozen, items, m_state.categoryList, quote))
        return unreadable(e);
    applyHeader(quote, header, m_state.clock.today());
    return {};
}

DbError QuoteStore::linesAsLoaded(const std::vector<FrozenLine> &frozen, const std::vector<ItemNow> &items,
                                  const QStringList &categories, QuoteRec &quote)
{
    quote.lines.clear();
    // Both lists run in step: items[k] is the present state of the item on frozen line k. The loop
    // ends with the shorter list.
    for (size_t k = 0; k < frozen.size() && k < items.size(); ++k) {
        const FrozenLine &line = frozen[k];
        const ItemNow &item = items[k];
        if (!item.found) {
            // The new entry goes in front: when A and then B are missing, the list reads B first.
            quote.missingList = QStringLiteral("Item missing:") + line.itemNum + u'\n' + quote.missingList;
            quote.itemsMissing = true;
            continue;
        }
        QuoteLine typed;
        typed.itemNum = line.itemNum;
        typed.quantity = line.quantity;
        // A copy is a new quote of the items as they are today; a stored quote
        // keeps the price with every decimal it has, so a save writes it back unchanged.
        typed.category = quote.isNew ? item.category : line.category;
        typed.description = quote.isNew ? item.description : line.description;
        typed.each = quote.isNew ? item.cost : line.costEach;
        typed.eachText = typed.each.formatPrice();
        // The index is the line's place in the record, not k. If the second of three frozen lines
        // is missing, the third goes to prices[1], next to the line it belongs to. A copy gets
        // zero prices, as nothing has been frozen for it.
        quote.prices[quote.lines.size()] = quote.isNew ? PricedLine{} : PricedLine{line.price, line.amount};
        // A cost that went from 10.00 to 10.25 gives 0.25. The difference passes through its cents
        // text, so a move too small to show in cents can leave an adjustment of 0, which
        // QuoteLines::reprice treats as none.
        if (!quote.isNew && item.cost != line.costEach) {
            try {
                typed.adjustment = Currency::parseLeading((item.cost - line.costEach).format());
            } catch (const NumberError &e) {
                return StoredValue::fromNumberError(e);
            }
        }
        // The position follows the category chosen above, so a copy is placed by the item's
        // present category. A category no longer in the list gets 0 and sorts with the first one.
        typed.categoryPosition = categoryIndex(categories, typed.category).toInt();
        quote.lines.push_back(typed);
    }
    return {};
}

qint64 QuoteStore::numberFromCounter(const QVariant &counter)
{
    // A counter past the numbers (or not a number at all) starts again at 1.
    qint64 number = 1;
    // The check returns an error, which tests true, for a value outside 1 to 99999. After 99999 is
    // given out the counter stands at 100000, and this branch brings it back to 1.
    if (StoredValue::whole(counter, 1, HighestNumber, &number))
        number = 1;
    return number;
}

QuoteStore::SaveOutcome QuoteStore::takeNumber(QuoteRec &quote, qint64 &number)
{
    Database &db = m_state.db();
    QVariant counter;
    // Runs inside the transaction of saveQuote, so the counter read here, the search for a free
    // number and the update below succeed or fail together with the quote.
    if (DbError e = db.scalar(QStringLiteral("SELECT QuoteNumber FROM Admin LIMIT 1"), {}, &counter))
        return {SaveFailure::Busy, e};
    if (!counter.isValid())
        return {SaveFailure::Busy, DbError::noCurrentRecord()};
    // A number already given to a stored quote is passed over.
    const qint64 from = numberFromCounter(counter);
    qint64 free = -1;
    if (DbError e = firstFreeFrom(db, from, free))
        return {SaveFailure::Busy, e};
    // The first search covers the counter up to 99999; this one starts at 1 to find gaps below it.
    // When the counter is already 1 the same search would only be repeated.
    if (free < 0 && from > 1) {
        if (DbError e = firstFreeFrom(db, 1, free))
            return {SaveFailure::Busy, e};
    }
    if (free < 0)
        return {SaveFailure::Numbering,
                DbError::make(DbError::DuplicateKey, QStringLiteral("Every quote number from 1 to 99999 is in use."))};
    // The counter moves past the number actually taken: if it stood at 5 and 8 was the first free
    // one, it becomes 9.
    if (DbError e = db.execute(QStringLiteral("UPDATE Admin SET QuoteNumber = ?"), {free + 1}))
        return {SaveFailure::Numbering, e};
    number = free;
    // Written into the record before the commit; saveQuote puts the old text back if the
    // transaction fails.
    quote.quoteNum = QString::number(number);
    return {};
}

// The invoice test comes first because a Changed conflict can be overridden by the user and an
// Invoiced one must not be. An invoiced quote whose lines are the same still goes through the
// counter test, so its header can be saved.
QuoteStore::Conflict QuoteStore::conflictWith(const StoredState &stored, const QuoteRec &quote)
{
    // An invoice's lines moved stock: no save writes other lines over them.
    if (stored.invoiced && !sameLines(stored.lines, quote))
        return Conflict::Invoiced;
    // Another copy wrote the quote after it was read: the caller decides.
    if (stored.changeCount != quote.changeCount)
        return Conflict::Changed;
    return Conflict::None;
}

QuoteStore::SaveOutcome QuoteStore::checkStored(const QuoteRec &quote, qint64 &number)
{
    if (!numberOf(quote.quoteNum, number))
        return {SaveFailure::NotFound, DbError::noCurrentRecord()};
    StoredState now;
    if (DbError e = readStoredState(number, now))
        return {SaveFailure::Busy, e};
    if (!now.found)
        return {SaveFailure::NotFound, DbError::noCurrentRecord()};
    // Kept before the conflict is decided: after a Changed result the caller can adopt this count
    // and save again, and after a successful update saveQuote derives the new count from it.
    m_storedChangeCount = now.changeCount;
    m_conflict = conflictWith(now, quote);
    if (m_conflict != Conflict::None)
        return {SaveFailure::Conflict, DbError::make(DbError::Changed, QStringLiteral("Changed by another copy."))};
    return {};
}

// The order must match the placeholders of both insertStatement() and updateStatement(): 17 header
// values, then one for each line column. Money is stored as its raw integer. The quote number, and
// the date for an insert, are appended by writeQuote.
QVariantList QuoteStore::saveValues(const QuoteRec &quote, const QStringList &packedLines, qint64 taxRate)
{
    // The invoice and paid marks and the invoice date belong to invoicing alone.
    QVariantList values{quote.terms, quote.fob, quote.shipping.raw(), quote.shipVia, quote.customerId,
                        quote.margin, quote.shipDate, quote.purchaseOrder, quote.comments, quote.taxable ? 1 : 0,
                        quote.subTotal.raw(), quote.tax.raw(), quote.total.raw(), quote.profit.raw(),
                        quote.lineCount() - 1, quote.adjustment.raw(), taxRate};
    // Each line column gets a value, so an update with fewer lines also overwrites the columns of
    // lines that were taken out.
    for (int k = 0; k < Schema::LineColumns; ++k)
        values << (k < packedLines.size() ? packedLines.at(k) : QStringLiteral(""));  // the column takes no Null
    return values;
}

QuoteStore::SaveOutcome QuoteStore::writeQuote(const QuoteRec &quote, qint64 number, const QStringList &packedLines,
                                               qint64 taxRate, std::vector<FrozenLine> &frozen)
{
    // The lines are frozen as the one pricing routine prices them, and only
    // lines that read back as written are stored.
    std::vector<PackedLine> packed;
    if (DbError e = FrozenLineStore::readPacked(packedLines, packed))
        return {SaveFailure::Checking, e};
    // The default rate does not reach the stored tax or totals, because saveValues takes those
    // from the record; this pricing serves the frozen lines.
    const Totals priced = Pricing::calcTotals(quote, TaxRate());
    if (!priced.ok())
        return {SaveFailure::Checking, DbError::make(DbError::TypeMismatch, priced.error)};
    frozen = FrozenLineStore::frozen(quote, priced);
    QVariantList values = saveValues(quote, packedLines, taxRate);
    // The number follows the line columns in both statements: it is QuoteNum in the insert and the
    // WHERE value in the update. The date appended below exists only in the insert.
    values << number;
    if (quote.isNew) {
        // A date-only text of today is stamped with the time of day, so that
        // quotes of one day keep their order.
        QDateTime date = Clock::parseMdy(quote.date);
        if (!date.isValid())
            return {SaveFailure::Checking, StoredValue::typeMismatch()};
        // A text for an earlier day has midnight as its time and keeps it, and so does one for a
        // later day.
        if (date.time() == QTime(0, 0) && date.date() == m_state.clock.today())
            date = m_state.clock.now();
        values << Clock::toStorage(date);
    }
    Database &db = m_state.db();
    if (DbError e = db.execute(quote.isNew ? insertStatement() : updateStatement(), values))
        return {SaveFailure::Writing, e};
    if (DbError e = FrozenLineStore::write(db, number, frozen))
        return {SaveFailure::Writing, e};
    return {};
}

QuoteStore::SaveOutcome QuoteStore::saveQuote(QuoteRec &quote)
{
    // Cleared at the start as well as in the body, so a transaction that fails before the body
    // runs does not leave the conflict of an earlier save standing.
    m_conflict = Conflict::None;
    QStringList packedLines;
    for (int k = 0; k < quote.lineCount() && k < Schema::LineColumns; ++k)
        packedLines << storedLine(quote, k);
    // Read once, so the row and the record get the same rate.
    const qint64 taxRate = m_state.adminInfo.taxRate.thousandths();
    std::vector<FrozenLine> frozen;
    // A failure before the body runs is the start's; after it, the commit's.
    SaveOutcome step{SaveFailure::Busy, {}};
    // The two result types test in opposite ways: a SaveOutcome is true on success, a DbError is
    // true on failure. step remembers how far the save came, while the returned DbError tells the
    // transaction whether to go on.
    const auto body = [&]() -> DbError {
        // The transaction holds the write lock from here: other copies wait or fail busy.
        m_conflict = Conflict::None;
        qint64 number = -1;
        step = quote.isNew ? takeNumber(quote, number) : checkStored(quote, number);
        if (step)
            step = writeQuote(quote, number, packedLines, taxRate, frozen);
        if (!step)
            return step.error;
        // All writes are done at this point, so an error that run() still returns is reported as a
        // failed commit.
        step = {SaveFailure::Committing, {}};
        return {};
    };
    // Remembered before the transaction, as takeNumber replaces the text in the record.
    const QString numberBefore = quote.quoteNum;
    m_lastError = Transaction::run(m_state.db(), body);
    if (!m_lastError) {
        // Mirrors what the update did in the row: a stored count of 4 is now 5 in both places.
        // Without it the next save from this copy would meet its own change as a conflict.
        quote.changeCount = quote.isNew ? 0 : m_storedChangeCount + 1;
        quote.taxRate = qint32(taxRate);
        // The record takes the prices just frozen, so what it prints matches what was stored.
        for (size_t k = 0; k < frozen.size(); ++k)
            quote.prices[k] = {frozen[k].price, frozen[k].amount};
        return {};
    }
    if (quote.isNew)
        quote.quoteNum = numberBefore;  // nothing was stored under the new number
    return {step.failure, m_lastError};
}

const QString &QuoteStore::insertStatement()
{
    static const QString sql = [] {
        QStringList marks;
        // 17 header values, the line columns, then the number and the date. A new column needs its
        // name below, its mark here and its value in saveValues at the same position.
        for (int i = 0; i < 17 + Schema::LineColumns + 2; ++i)
            marks << QStringLiteral("?");
        return QStringLiteral("INSERT INTO quotes (Terms, FOB, Shipping, ShipVia, customerID, Margin, "
                              "ShipDate, PurchaseOrder, Comments, Taxable, SubTotal, tax, total, Profit, "
                              "ItemTop, Adjustment, TaxRate, %1, QuoteNum, Date) VALUES (%2)")
            .arg(lineColumns(), marks.join(u','));
    }();
    return sql;
}

const QString &QuoteStore::updateStatement()
{
    // Invoiced, Paid and Date are not named, so an update leaves them as stored. ChangeCount is
    // raised by the statement itself and takes no placeholder.
    static const QString sql = [] {
        QStringList sets;
        for (int k = 0; k < Schema::LineColumns; ++k)
            sets << Schema::lineColumn(k) + QStringLiteral(" = ?");
        return QStringLiteral("UPDATE quotes SET Terms = ?, FOB = ?, Shipping = ?, ShipVia = ?, "
                              "customerID = ?, Margin = ?, ShipDate = ?, PurchaseOrder = ?, Comments = ?, "
                              "Taxable = ?, SubTotal = ?, tax = ?, total = ?, Profit = ?, ItemTop = ?, Adjustment = ?, "
                              "TaxRate = ?, %1, "
                              "ChangeCount = ChangeCount + 1 WHERE QuoteNum = ?")
            .arg(sets.join(QStringLiteral(", ")));
    }();
    return sql;
}

const QString &QuoteStore::stateQuery(bool withLines)
{
    // Both forms begin with the same five columns, so readStoredState can use indexes 0 to 4 for
    // either, with line k at 5 + k.
    static const QString lines = QStringLiteral("SELECT Invoiced, Paid, Date, ChangeCount, ItemTop, %1 FROM quotes "
                                                "WHERE QuoteNum = ?")
                                     .arg(lineColumns());
    static const QString marks =
        QStringLiteral("SELECT Invoiced, Paid, Date, ChangeCount, ItemTop FROM quotes WHERE QuoteNum = ?");
    return withLines ? lines : marks;
}

DbError QuoteStore::readStoredState(qint64 number, StoredState &out, bool withLines)
{
    // Reset first, so a reused object carries nothing over from an earlier quote.
    out = {};
    QVariantList row;
    if (DbError e = m_state.db().row(stateQuery(withLines), {number}, &row, &out.found))
        return e;
    // A missing row is not an error here; found stays false and the caller decides what that
    // means.
    if (!out.found)
        return {};
    out.invoiced = row.at(0).toInt() != 0;
    out.paid = row.at(1).toInt() != 0;
    out.date = row.at(2).isNull() ? QDateTime() : Clock::fromStorage(row.at(2).toString());
    if (DbError e = StoredValue::whole(row.at(3), std::numeric_limits<qint64>::min(),
                                       std::numeric_limits<qint64>::max(), &out.changeCount))
        return e;
    // Without the lines the reading ends here: ItemTop goes unchecked and out.lines stays empty,
    // so such a state is no basis for sameLines.
    if (!withLines)
        return {};
    qint64 itemTop = -1;
    if (DbError e = StoredValue::whole(row.at(4), std::numeric_limits<qint32>::min(),
                                       std::numeric_limits<qint32>::max(), &itemTop))
        return e;
    // Must pass before the loop, which uses itemTop to index the row.
    if (DbError e = FrozenLineStore::checkLastLine(itemTop))
        return e;
    QStringList packed;
    for (int k = 0; k <= itemTop; ++k)
        packed << row.at(5 + k).toString().trimmed();
    return FrozenLineStore::read(m_state.db(), number, packed, out.lines);
}

// Lines are compared place by place, so the same lines in another order count as different. Item,
// entered price and quantity decide; a changed description or category does not. The price is
// compared in full, not in cents: 1.001 differs from 1.00.
bool QuoteStore::sameLines(const std::vector<FrozenLine> &stored, const QuoteRec &quote)
{
    if (int(stored.size()) != quote.lineCount())
        return false;
    for (size_t k = 0; k < stored.size(); ++k) {
        const QuoteLine &line = quote.lines[k];
        if (stored[k].itemNum != line.itemNum.trimmed() || stored[k].costEach != line.each
            || stored[k].quantity != line.quantity)
            return false;
    }
    return true;
}
