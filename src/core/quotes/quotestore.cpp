#include "core/quotes/quotestore.h"

#include "core/app/appstate.h"
#include "core/common/clock.h"
#include "core/common/messenger.h"
#include "core/data/schema.h"
#include "core/data/storedvalue.h"
#include "core/data/transaction.h"
#include "core/quotes/pricing.h"
#include "core/quotes/quotelines.h"

#include <QSqlError>
#include <limits>

namespace {

constexpr qint64 HighestNumber = 99999;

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

enum HeaderCol { HQuoteNum, HCustomerID, HDate, HPurchaseOrder, HShipDate, HShipVia, HTerms, HFOB,
                 HComments, HShipping, HSubTotal, HTax, HTotal, HProfit, HMargin, HTaxable, HInvoiced,
                 HPaid, HItemTop, HChangeCount, HAdjustment, HTaxRate };

/// The highest rate a quote is taxed at: 100 %, in thousandths of a percent.
constexpr qint64 HighestTaxRate = 100000;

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
    exists = v.isValid();
    return {};
}

// The first number from `from` on (up to 99999) that no stored quote holds; -1 when none.
DbError firstFreeFrom(Database &db, qint64 from, qint64 &out)
{
    bool taken = false;
    if (DbError e = quoteExists(db, from, taken))
        return e;
    if (!taken) {
        out = from;
        return {};
    }
    QVariant v;
    if (DbError e = db.scalar(QStringLiteral(
            "SELECT MIN(q.QuoteNum + 1) FROM quotes q WHERE q.QuoteNum >= ? AND q.QuoteNum < ? "
            "AND NOT EXISTS (SELECT 1 FROM quotes r WHERE r.QuoteNum = q.QuoteNum + 1)"),
                              {from, HighestNumber}, &v))
        return e;
    out = v.isNull() || !v.isValid() ? -1 : v.toLongLong();
    return {};
}

DbError notFoundError()
{
    return DbError::make(3021, QStringLiteral("No current record."));
}

} // namespace

QuoteStore::QuoteStore(AppState &state) : m_state(state) {}

DbError QuoteStore::checkMargin(const QString &text)
{
    float margin = 0;
    try {
        margin = Pricing::parseMargin(text);
    } catch (const NumberError &) {
        margin = -1;
    }
    if (margin < 0 || margin > Pricing::MarginLimit)
        return DbError::make(13, QStringLiteral("the margin \"%1\" is not a margin from 0 to 99").arg(text.left(20)));
    return {};
}

DbError QuoteStore::checkShipping(Currency shipping)
{
    if (shipping < Currency())
        return DbError::make(13, QStringLiteral("the shipping %1 is below 0").arg(shipping.format()));
    return {};
}

QString QuoteStore::CategoryIndex(const QString &name) const
{
    const QStringList &list = m_state.CategoryList;
    if (list.size() <= 1)
        return QStringLiteral("0");
    const qsizetype i = list.indexOf(name);
    return QString::number(i < 0 ? 0 : i);
}

QString QuoteStore::storedLine(const QuoteRec &quote, int row)
{
    const auto &cells = quote.Items[row];
    return cells[QuoteRec::CellItemNum] + u'|' + cells[QuoteRec::CellEach] + u'|' + cells[QuoteRec::CellQty];
}

QString QuoteStore::loadStatement()
{
    static const QString sql =
        QStringLiteral("SELECT %1, %2 FROM quotes WHERE QuoteNum = ?").arg(lineColumns(), headerColumns());
    return sql;
}

bool QuoteStore::LoadQuote(QuoteRec &quote)
{
    Messenger &msg = *m_state.messenger;
    Database &db = m_state.db();
    m_lastError = {};
    quote.MissingList.clear();
    quote.ItemsMissing = false;
    quote.ItemTop = -1;

    qint64 number = 0;
    const bool numeric = numberOf(quote.QuoteNum, number);
    SelectedRows q;
    DbError e;
    if (numeric)
        e = db.select(q, loadStatement(), {number});
    const auto fail = [&](const DbError &error) {
        q.finish();
        m_lastError = error;
        msg.alert(QStringLiteral("Error filling quote:") + error.description, QStringLiteral("ERROR"),
                  MsgIcon::Exclamation);
        return false;
    };
    if (e)
        return fail(e);
    if (!numeric || !q.next()) {
        if (numeric && q.error())
            return fail(q.error());
        q.finish();
        m_lastError = notFoundError();
        msg.alert(QStringLiteral("Quote ") + quote.QuoteNum + QStringLiteral(" not found, possibly deleted"),
                  QStringLiteral("ERROR"), MsgIcon::Exclamation);
        return false;
    }

    // Copy the row out and finish it before the item look-ups. Every stored
    // figure is checked: a file may hold values this program never writes.
    const int h = Schema::LineColumns;
    qint64 itemTop = -1;
    qint64 changeCount = 0;
    qint64 taxRate = 0;
    Currency shipping, subTotal, tax, total, profit, adjustment;
    DbError bad = StoredValue::whole(q, h + HItemTop, std::numeric_limits<qint32>::min(),
                                     std::numeric_limits<qint32>::max(), &itemTop);
    if (!bad)
        bad = QuoteLines::checkLastLine(itemTop);
    if (!bad)
        bad = StoredValue::whole(q, h + HChangeCount, std::numeric_limits<qint64>::min(),
                                 std::numeric_limits<qint64>::max(), &changeCount);
    if (!bad)
        bad = StoredValue::whole(q, h + HTaxRate, 0, HighestTaxRate, &taxRate);
    const std::pair<int, Currency *> money[] = {{HShipping, &shipping}, {HSubTotal, &subTotal}, {HTax, &tax},
                                                {HTotal, &total},       {HProfit, &profit},     {HAdjustment, &adjustment}};
    for (const auto &[col, out] : money) {
        if (!bad)
            bad = StoredValue::money(q, h + col, out);
    }
    if (!bad)
        bad = checkShipping(shipping);
    const QString margin = q.text(h + HMargin);
    if (!bad)
        bad = checkMargin(margin);
    if (bad)
        return fail(bad);
    QStringList lines;
    for (int k = 0; k <= itemTop; ++k)
        lines << q.text(k).trimmed();
    quote.CustomerID = q.text(h + HCustomerID);
    const QString terms = q.text(h + HTerms);
    const QString fob = q.text(h + HFOB);
    const QString shipVia = q.text(h + HShipVia);
    const bool invoiced = q.value(h + HInvoiced).toInt() != 0;
    const bool paid = q.value(h + HPaid).toInt() != 0;
    const QDateTime date = Clock::fromStorage(q.text(h + HDate));
    const bool taxable = q.value(h + HTaxable).toInt() != 0;
    const QString comments = q.text(h + HComments);
    const QString shipDate = q.text(h + HShipDate);
    const QString purchaseOrder = q.text(h + HPurchaseOrder);
    q.finish();

    // The lines as they were priced when saved; the catalogue only says whether
    // each item is still there and what it costs now (the Adj. column).
    std::vector<FrozenLine> frozen;
    std::vector<ItemNow> items;
    if (DbError err = QuoteLines::read(db, number, lines, frozen, &items))
        return fail(err);
    int last = -1;
    for (size_t k = 0; k < frozen.size(); ++k) {
        const FrozenLine &line = frozen[k];
        const ItemNow &item = items[k];
        if (!item.found) {
            quote.MissingList = QStringLiteral("Item missing:") + line.itemNum + u'\n' + quote.MissingList;
            quote.ItemsMissing = true;
            continue;
        }
        auto &cells = quote.Items[++last];
        cells[QuoteRec::CellItemNum] = line.itemNum;
        cells[QuoteRec::CellQty] = QString::number(line.quantity);
        if (quote.IsNew) {
            // A copy is a new quote of the items as they are today.
            cells[QuoteRec::CellCategory] = item.category;
            cells[QuoteRec::CellDescription] = item.description;
            cells[QuoteRec::CellEach] = item.cost.formatPrice();
            cells[QuoteRec::CellAdj].clear();
            quote.Prices[size_t(last)] = {};
        } else {
            cells[QuoteRec::CellCategory] = line.category;
            cells[QuoteRec::CellDescription] = line.description;
            // The price with every decimal it has, so a save writes it back unchanged.
            cells[QuoteRec::CellEach] = line.costEach.formatPrice();
            try {
                cells[QuoteRec::CellAdj] = item.cost == line.costEach ? QString() : (item.cost - line.costEach).format();
            } catch (const NumberError &e) {
                return fail(StoredValue::fromNumberError(e));
            }
            quote.Prices[size_t(last)] = {line.price, line.amount};
        }
        cells[QuoteRec::CellCatIndex] = CategoryIndex(cells[QuoteRec::CellCategory]);
    }

    if (quote.IsNew) {
        quote.Invoiced = false;
        quote.Paid = false;
        quote.Date = Clock::formatMdy(m_state.clock.today());
        quote.Shipping = Currency();
        quote.ShipVia.clear();
        quote.Terms.clear();
        quote.FOB.clear();
    } else {
        quote.Terms = terms;
        quote.FOB = fob;
        quote.ShipVia = shipVia;
        quote.Shipping = shipping;
        quote.Invoiced = invoiced;
        quote.Paid = paid;
        quote.Date = Clock::formatMdy(date);
    }
    quote.ItemTop = qint16(last);
    quote.ChangeCount = quote.IsNew ? 0 : changeCount;
    quote.Loaded = true;
    quote.Taxable = taxable;
    quote.Margin = margin;
    quote.SubTotal = subTotal;
    quote.Tax = tax;
    quote.Total = total;
    quote.Profit = profit;
    quote.Adjustment = quote.IsNew ? Currency() : adjustment;
    quote.TaxRate = quote.IsNew ? 0 : qint32(taxRate);
    quote.Comments = comments;
    quote.ShipDate = shipDate;
    quote.PurchaseOrder = purchaseOrder;
    return true;
}

bool QuoteStore::SaveQuote(QuoteRec &quote)
{
    Messenger &msg = *m_state.messenger;
    Database &db = m_state.db();
    BusyPointer busy(msg);
    int stage = 0;
    qint64 number = -1;
    m_conflict = Conflict::None;
    // A date-only text of today is stamped with the time of day, so that quotes
    // of one day keep their order.
    const auto storedDate = [this](const QString &text) {
        QDateTime date = Clock::parseMdy(text);
        if (date.isValid() && date.time() == QTime(0, 0) && date.date() == m_state.clock.today())
            date = m_state.clock.now();
        return date;
    };

    // What the save stores besides the header: the line columns, the frozen lines
    // and the rate the quote is taxed at now.
    QStringList packedLines;
    for (int k = 0; k <= quote.ItemTop && k < Schema::LineColumns; ++k)
        packedLines << storedLine(quote, k);
    const qint64 taxRate = m_state.AdminInfo.TaxRate.thousandths();
    std::vector<FrozenLine> frozen;

    const auto body = [&]() -> DbError {
        // The transaction holds the write lock from here: other copies wait or fail busy.
        stage = 0;
        m_conflict = Conflict::None;
        if (quote.IsNew) {
            QVariant counter;
            if (DbError e = db.scalar(QStringLiteral("SELECT QuoteNumber FROM Admin LIMIT 1"), {}, &counter))
                return e;
            if (!counter.isValid())
                return notFoundError();
            // A counter past the numbers (or not a number at all) starts again at 1.
            if (StoredValue::whole(counter, 1, HighestNumber, &number))
                number = 1;
            // A number already given to a stored quote is passed over.
            qint64 free = -1;
            if (DbError e = firstFreeFrom(db, number, free))
                return e;
            if (free < 0 && number > 1) {
                if (DbError e = firstFreeFrom(db, 1, free))
                    return e;
            }
            stage = 2;
            if (free < 0)
                return DbError::make(DbError::DuplicateKey,
                                     QStringLiteral("Every quote number from 1 to 99999 is in use."));
            number = free;
            if (DbError e = db.execute(QStringLiteral("UPDATE Admin SET QuoteNumber = ?"), {number + 1}))
                return e;
            quote.QuoteNum = QString::number(number);
        } else {
            if (!numberOf(quote.QuoteNum, number)) {
                stage = 1;
                return notFoundError();
            }
            StoredState now;
            if (DbError e = readStoredState(number, now))
                return e;
            stage = 2;
            if (!now.found) {
                stage = 1;
                return notFoundError();
            }
            m_storedChangeCount = now.changeCount;
            // An invoice's lines moved stock: no save writes other lines over them.
            const bool invoiceLines = now.invoiced && !sameLines(now.lines, quote);
            if (invoiceLines || now.changeCount != quote.ChangeCount) {
                // Another copy wrote the quote after it was read: the caller decides.
                m_conflict = invoiceLines ? Conflict::Invoiced : Conflict::Changed;
                return DbError::make(DbError::Changed, conflictMessage(m_conflict));
            }
        }

        stage = 3;
        // The lines are frozen as the one pricing routine prices them, and only
        // lines that read back as written are stored.
        std::vector<PackedLine> packed;
        if (DbError e = QuoteLines::readPacked(packedLines, packed))
            return e;
        const Totals priced = Pricing::CalcTotals(quote, TaxRate());
        if (!priced.ok())
            return DbError::make(13, priced.error);
        frozen = QuoteLines::frozen(quote, priced);
        // The invoice and paid marks and the invoice date belong to invoicing alone.
        QVariantList values{quote.Terms, quote.FOB, quote.Shipping.raw(), quote.ShipVia,
                            quote.CustomerID, quote.Margin, quote.ShipDate, quote.PurchaseOrder, quote.Comments,
                            quote.Taxable ? 1 : 0, quote.SubTotal.raw(), quote.Tax.raw(), quote.Total.raw(),
                            quote.Profit.raw(), int(quote.ItemTop), quote.Adjustment.raw(), taxRate};
        for (int k = 0; k < Schema::LineColumns; ++k)
            values << (k < packedLines.size() ? packedLines.at(k) : QStringLiteral(""));  // the column takes no Null
        const QString *sql = nullptr;
        if (quote.IsNew) {
            const QDateTime date = storedDate(quote.Date);
            if (!date.isValid())
                return StoredValue::typeMismatch();
            values << number << Clock::toStorage(date);
            sql = &insertStatement();
        } else {
            values << number;
            sql = &updateStatement();
        }
        stage = 4;
        if (DbError e = db.execute(*sql, values))
            return e;
        if (DbError e = QuoteLines::write(db, number, frozen))
            return e;
        stage = 5;  // the commit follows
        return {};
    };

    const QString numberBefore = quote.QuoteNum;
    m_lastError = Transaction::run(db, body);
    busy.restore();
    if (!m_lastError) {
        quote.ChangeCount = quote.IsNew ? 0 : m_storedChangeCount + 1;
        quote.TaxRate = qint32(taxRate);
        for (size_t k = 0; k < frozen.size(); ++k)
            quote.Prices[k] = {frozen[k].price, frozen[k].amount};
        return true;
    }
    if (quote.IsNew)
        quote.QuoteNum = numberBefore;  // nothing was stored under the new number
    if (m_conflict != Conflict::None)
        return false;  // the caller asks what to do
    static const char *const leads[] = {"Information may be busy", "Quote not found, possibly deleted: ", "EC2 ",
                                        "EC3 ", "EC4 ", "EC5 "};
    const QString description = stage == 1 ? QString() : m_lastError.description;
    msg.alert(QString::fromLatin1(leads[stage]) + QStringLiteral(" :: ") + description, QStringLiteral("ERROR"),
              MsgIcon::Exclamation);
    return false;
}

const QString &QuoteStore::insertStatement()
{
    static const QString sql = [] {
        QStringList marks;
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
    static const QString lines = QStringLiteral("SELECT Invoiced, Paid, Date, ChangeCount, ItemTop, %1 FROM quotes "
                                                "WHERE QuoteNum = ?")
                                     .arg(lineColumns());
    static const QString marks =
        QStringLiteral("SELECT Invoiced, Paid, Date, ChangeCount, ItemTop FROM quotes WHERE QuoteNum = ?");
    return withLines ? lines : marks;
}

DbError QuoteStore::readStoredState(qint64 number, StoredState &out, bool withLines)
{
    out = {};
    QVariantList row;
    if (DbError e = m_state.db().row(stateQuery(withLines), {number}, &row, &out.found))
        return e;
    if (!out.found)
        return {};
    out.invoiced = row.at(0).toInt() != 0;
    out.paid = row.at(1).toInt() != 0;
    out.date = row.at(2).isNull() ? QDateTime() : Clock::fromStorage(row.at(2).toString());
    if (DbError e = StoredValue::whole(row.at(3), std::numeric_limits<qint64>::min(),
                                       std::numeric_limits<qint64>::max(), &out.changeCount))
        return e;
    if (!withLines)
        return {};
    qint64 itemTop = -1;
    if (DbError e = StoredValue::whole(row.at(4), std::numeric_limits<qint32>::min(),
                                       std::numeric_limits<qint32>::max(), &itemTop))
        return e;
    if (DbError e = QuoteLines::checkLastLine(itemTop))
        return e;
    QStringList packed;
    for (int k = 0; k <= itemTop; ++k)
        packed << row.at(5 + k).toString().trimmed();
    return QuoteLines::read(m_state.db(), number, packed, out.lines);
}

bool QuoteStore::sameLines(const std::vector<FrozenLine> &stored, const QuoteRec &quote)
{
    if (int(stored.size()) != quote.lineCount())
        return false;
    for (size_t k = 0; k < stored.size(); ++k) {
        const auto &cells = quote.Items[k];
        Currency each;
        qint64 qty = 0;
        if (!Currency::tryParseLeading(cells[QuoteRec::CellEach], &each)
            || QuoteLines::storedQuantity(stored[k].itemNum, cells[QuoteRec::CellQty].trimmed(), qty))
            return false;
        if (stored[k].itemNum != cells[QuoteRec::CellItemNum].trimmed() || stored[k].costEach != each
            || stored[k].quantity != qty)
            return false;
    }
    return true;
}

QString QuoteStore::conflictMessage(Conflict conflict)
{
    switch (conflict) {
    case Conflict::None:
        break;
    case Conflict::Changed:
        return QStringLiteral("This quote was changed by another user since you opened it. Save your version anyway?");
    case Conflict::Invoiced:
        return QStringLiteral("This quote was invoiced by another user with other lines than these, and an "
                              "invoice's lines are never saved over; close it and open it again.");
    }
    return {};
}
