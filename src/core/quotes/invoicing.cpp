/*
 * Invoices a quote, takes an invoice back, or sets its paid mark, deciding from the stored row
 * inside a transaction rather than from the caller's copy. applyInvoice runs decide, writeMark and
 * moveStock in that order, so a refusal comes before anything is written, and a failed stock
 * update is returned from the same transaction that set the mark. The stored state read by decide
 * also feeds the stock step: its date and frozen lines settle which counters move and by how much.
 * The caller's QuoteRec is touched only after the transaction has ended.
 */
#include "core/quotes/invoicing.h"

#include "core/app/appstate.h"
#include "core/common/clock.h"
#include "core/data/storedvalue.h"
#include "core/data/transaction.h"

#include <limits>

namespace {

// The Changed kind matters as much as the text: applyInvoice and setPaid test isChanged() to
// decide whether to copy the stored marks into the caller's quote.
DbError changedBy(const QString &text)
{
    return DbError::make(DbError::Changed, text);
}

DbError checkedCount(qint64 value, qint64 &out)
{
    // Callers add in 64 bits, so a sum just past the 32-bit range is still exact here: 2147483647
    // passes, while 2147483648 is refused and out keeps its old value.
    if (value > std::numeric_limits<qint32>::max() || value < std::numeric_limits<qint32>::min())
        return StoredValue::overflow();
    out = value;
    return {};
}

bool maintained(qint64 count)
{
    return count > -Invoicing::CounterBound && count < Invoicing::CounterBound;
}

// The quote as stored now, into the caller's copy, so its list row can show it.
void takeStatus(QuoteRec &quote, const QuoteStore::StoredState &stored)
{
    quote.invoiced = stored.invoiced;
    quote.paid = stored.paid;
    quote.changeCount = stored.changeCount;
    if (stored.date.isValid())
        quote.date = Clock::formatMdy(stored.date);
}

DbError quoteNumber(const QuoteRec &quote, qint64 *number)
{
    bool ok = false;
    *number = quote.quoteNum.trimmed().toLongLong(&ok);
    // Text that is empty or not a whole number is reported like a quote that no longer exists, so
    // no query runs for it.
    return ok ? DbError() : DbError::noCurrentRecord();
}

// One line's quantity on one item's counters.
DbError moveItem(Invoicing::ItemCounts &item, qint64 quantity, const Invoicing::Move &move, bool *warning)
{
    // The sign is turned once here, and the two counters then move in opposite directions: a
    // quantity of 3 adds 3 to sold and takes 3 from onHand, while undo takes 3 from sold and adds
    // 3 to onHand.
    const qint64 qty = move.undo ? -quantity : quantity;
    if (move.sales && maintained(item.sold)) {
        if (DbError e = checkedCount(item.sold + qty, item.sold))
            return e;
    }
    if (!move.tracking || item.service)
        return {};
    const bool beyond = item.onHand < -Invoicing::CounterBound || item.onHand > Invoicing::CounterBound;
    // When invoicing, a stock count such as 100001 stays as it is and raises the warning. This is
    // not an error, so the remaining lines still move.
    if (!move.undo && beyond) {
        *warning = true;
        return {};
    }
    return checkedCount(item.onHand - qty, item.onHand);
}

} // namespace

Invoicing::Invoicing(AppState &state) : m_state(state) {}

Invoicing::Outcome Invoicing::applyInvoice(QuoteRec &quote, bool undo)
{
    Outcome out;
    QuoteStore::StoredState stored;
    QDateTime invoiceDate;
    out.error = Transaction::run(m_state.db(), [&]() -> DbError {
        out.stockWarning = false;
        qint64 number = 0;
        if (DbError e = decide(quote, undo, &number, stored))
            return e;
        // Taken once and used for both the stored Date and the caller's text, so the two come from
        // the same moment.
        if (!undo)
            invoiceDate = m_state.clock.now();
        if (DbError e = writeMark(number, undo, invoiceDate))
            return e;
        return moveStock(stored, undo, &out.stockWarning);
    });
    if (out.error.isChanged())
        takeStatus(quote, stored);  // nothing changed: the caller's row shows what is stored now
    if (out.error) {
        out.stockWarning = false;
        return out;
    }
    // These mirror what the transaction wrote without reading the row again. The + 1 matches the
    // ChangeCount + 1 in writeMark, so the two must change together.
    quote.invoiced = !undo;
    quote.paid = stored.paid;
    quote.changeCount = stored.changeCount + 1;
    if (!undo)
        quote.date = Clock::formatMdy(invoiceDate);
    return out;
}

DbError Invoicing::decide(const QuoteRec &quote, bool undo, qint64 *number, QuoteStore::StoredState &stored)
{
    if (DbError e = quoteNumber(quote, number))
        return e;
    if (DbError e = QuoteStore(m_state).readStoredState(*number, stored))
        return e;
    if (!stored.found)
        return DbError::noCurrentRecord();
    // The refusals from here on carry the Changed kind and come before the first write, with
    // stored already filled for takeStatus.
    if (!undo && stored.invoiced)
        return changedBy(QStringLiteral("Quote %1 was already invoiced by another user.").arg(*number));
    if (undo && !stored.invoiced)
        return changedBy(QStringLiteral("Invoice %1 was already taken back by another user.").arg(*number));
    if (undo && stored.paid)
        return changedBy(QStringLiteral("Invoice %1 was marked paid by another user; set it as not paid first.")
                             .arg(*number));
    return {};
}

DbError Invoicing::writeMark(qint64 number, bool undo, const QDateTime &invoiceDate)
{
    if (undo)
        return m_state.db().execute(
            QStringLiteral("UPDATE quotes SET Invoiced = ?, ChangeCount = ChangeCount + 1 WHERE QuoteNum = ?"),
            {0, number});
    return m_state.db().execute(
        QStringLiteral("UPDATE quotes SET Invoiced = ?, Date = ?, ChangeCount = ChangeCount + 1 WHERE QuoteNum = ?"),
        {1, Clock::toStorage(invoiceDate), number});
}

DbError Invoicing::moveStock(const QuoteStore::StoredState &stored, bool undo, bool *stockWarning)
{
    const AdminRecord &admin = m_state.adminInfo;
    Move move;
    move.undo = undo;
    move.tracking = admin.invTracking;
    // Taking back an invoice counted before the last reset of the sales counts
    // leaves those counts alone.
    move.sales = !(undo && stored.date.isValid() && admin.itemsResetDate.isValid()
                   && stored.date < admin.itemsResetDate);
    // For instance, with tracking off, taking back an invoice dated the day before the reset moves
    // nothing, so no item is read or given a new ChangeCount.
    if (!move.sales && !move.tracking)
        return {};
    QHash<QString, ItemCounts> items;
    if (DbError e = readItems(stored.lines, items))
        return e;
    const CountMoves moves = moveCounts(stored.lines, items, move);
    // On failure moves.items may hold only part of the work, so it must not reach writeItems.
    if (moves.error)
        return moves.error;
    *stockWarning = moves.stockWarning;
    return writeItems(moves.items);
}

DbError Invoicing::readItems(const std::vector<FrozenLine> &lines, QHash<QString, ItemCounts> &items)
{
    // The items of the stored lines in one statement; one text per number of items.
    QVariantList numbers;
    for (const FrozenLine &line : lines) {
        if (!numbers.contains(line.itemNum))
            numbers << line.itemNum;
    }
    if (numbers.isEmpty())
        return {};
    QString read = QStringLiteral("SELECT ItemNum, Category, NumSold, NumOnHand FROM items WHERE ItemNum IN (?");
    // The text already holds one placeholder, so the loop starts at 1: three different items give
    // IN (?,?,?).
    for (qsizetype k = 1; k < numbers.size(); ++k)
        read += QStringLiteral(",?");
    read += u')';
    return m_state.db().readRows(read, numbers, [&](const StoredRow &row) -> DbError {
        ItemCounts item;
        item.itemNum = row.value(0).toString();
        item.service = row.value(1).toString().trimmed() == QLatin1String("Service");
        if (DbError e = StoredValue::count(row.value(2), &item.sold))
            return e;
        if (DbError e = StoredValue::count(row.value(3), &item.onHand))
            return e;
        items.insert(item.itemNum, item);
        return {};
    });
}

Invoicing::CountMoves Invoicing::moveCounts(const std::vector<FrozenLine> &lines,
                                            const QHash<QString, ItemCounts> &items, const Move &move)
{
    // Each item is written once, with every line of it counted in order.
    CountMoves out;
    // Maps an item number to its position in out.items. A position stays valid when push_back
    // moves the vector's storage, where a pointer would not. Lines A 2, B 1, A 3 give two entries,
    // and invoicing raises A's maintained sold count by 5.
    QHash<QString, size_t> moved;
    for (const FrozenLine &line : lines) {
        const auto found = items.constFind(line.itemNum);
        if (found == items.constEnd())
            continue;  // the item left the catalogue
        auto at = moved.constFind(line.itemNum);
        if (at == moved.constEnd()) {
            at = moved.insert(line.itemNum, out.items.size());
            out.items.push_back(*found);
        }
        if ((out.error = moveItem(out.items[*at], line.quantity, move, &out.stockWarning)))
            return out;
    }
    return out;
}

DbError Invoicing::writeItems(const std::vector<ItemCounts> &items)
{
    for (const ItemCounts &item : items) {
        // The counts written are absolute, not differences, so the read in readItems and this
        // write must stay in the same transaction.
        if (DbError e = m_state.db().execute(QStringLiteral("UPDATE items SET NumSold = ?, NumOnHand = ?, "
                                                            "ChangeCount = ChangeCount + 1 WHERE ItemNum = ?"),
                                             {item.sold, item.onHand, item.itemNum}))
            return e;
    }
    return {};
}

DbError Invoicing::setPaid(QuoteRec &quote, bool paid)
{
    qint64 number = 0;
    if (DbError e = quoteNumber(quote, &number))
        return e;
    QuoteStore store(m_state);
    QuoteStore::StoredState stored;
    const DbError e = Transaction::run(m_state.db(), [&]() -> DbError {
        // The lines play no part in the paid mark.
        if (DbError e = store.readStoredState(number, stored, false))
            return e;
        if (!stored.found)
            return DbError::noCurrentRecord();
        if (!stored.invoiced)
            return changedBy(QStringLiteral("Quote %1 is not an invoice: another user took the invoice back.")
                                 .arg(number));
        if (stored.paid == paid)
            return changedBy((paid ? QStringLiteral("Invoice %1 was already marked paid by another user.")
                                   : QStringLiteral("Invoice %1 was already marked not paid by another user."))
                                 .arg(number));
        return m_state.db().execute(
            QStringLiteral("UPDATE quotes SET Paid = ?, ChangeCount = ChangeCount + 1 WHERE QuoteNum = ?"),
            {paid ? 1 : 0, number});
    });
    if (!e) {
        // After a success stored still holds the values read before the UPDATE, so both are
        // brought up to date here. After isChanged() they are used as read, and any other failure
        // leaves the caller's quote untouched.
        stored.paid = paid;
        ++stored.changeCount;
    }
    if (!e || e.isChanged())
        takeStatus(quote, stored);
    return e;
}
