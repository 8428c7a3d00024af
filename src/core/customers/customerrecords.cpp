/*
 * Reads, adds, edits and deletes one customer record at a time and turns each database result into
 * an outcome the caller can switch on. Edits rest on a change counter: fetch puts it into the
 * record, storeEdit hands it to the writer for comparison and puts the new value back, so the same
 * record can be saved again. Questions to the user come in as callbacks. Deletion runs its own
 * transaction here, while adding and editing leave the storing to CustomerWriter.
 */
#include "core/customers/customerrecords.h"

#include "core/app/appstate.h"
#include "core/customers/customerrec.h"
#include "core/customers/customerwriter.h"
#include "core/data/storedvalue.h"
#include "core/data/transaction.h"
#include "core/quotes/frozenlinestore.h"

#include <QSqlError>
#include <limits>

CustomerRecords::CustomerRecords(AppState &state) : m_state(state) {}

CustomerRecords::Read CustomerRecords::read(const QString &number, CustomerSummary *out, DbError *error)
{
    SelectedRows q;
    DbError e = m_state.db().select(
        q, QStringLiteral("SELECT Margin, Taxable, CustomerID, AcctName FROM customers WHERE CustomerID = ?"),
        {number.toLongLong()});
    bool found = false;
    if (!e) {
        found = q.next();
        if (found) {
            out->margin = q.text(0);
            out->taxable = q.value(1).toInt() != 0;
            out->customerId = q.text(2);
            out->acctName = q.text(3);
        } else {
            // No row may mean no such customer or a failed read; an empty error here means the
            // former.
            e = q.error();
        }
    }
    q.finish();
    *error = e;
    return e ? Read::Failed : found ? Read::Found : Read::NotFound;
}

DbError CustomerRecords::fetch(const QString &number, CustomerRec &buf, bool *found)
{
    *found = false;
    SelectedRows q;
    if (DbError e = m_state.db().select(q, QStringLiteral("SELECT * FROM customers WHERE CustomerID = ?"),
                                        {number.toLongLong()}))
        return e;
    // Without a row the error may be empty, so the caller must look at `found` as well as the
    // result.
    if (!q.next())
        return q.error();
    const int acct = q.indexOf(QStringLiteral("AcctName"));
    const int taxable = q.indexOf(QStringLiteral("Taxable"));
    const int counter = q.indexOf(QStringLiteral("ChangeCount"));
    const int email = q.indexOf(Schema::emailColumn());
    // The texts are read by position from SELECT *, so too few columns would shift or lose them.
    // The other fields are found by name, where a negative index means the column is absent.
    if (q.columnCount() < CustomerRec::Positions || acct < 0 || taxable < 0 || counter < 0 || email < 0)
        return DbError::make(DbError::General, QStringLiteral("Table 'customers' lacks the customer's columns."));
    constexpr qint64 low = std::numeric_limits<qint64>::min(), high = std::numeric_limits<qint64>::max();
    // Both numbers go into locals first, so a value that is no whole number leaves the caller's
    // record untouched.
    qint64 changeCount = 0, id = 0;
    if (DbError e = StoredValue::whole(q, counter, low, high, &changeCount))
        return e;
    if (DbError e = StoredValue::whole(q, CustomerRec::IdPosition, low, high, &id))
        return e;
    buf.isNew = false;
    for (int i = 0; i < CustomerRec::TextPositions; ++i)
        buf.text(i) = q.text(i);
    buf.customerId = id;
    buf.acctName = q.text(acct);
    buf.taxable = q.value(taxable).toInt() != 0;
    buf.email = q.text(email);
    buf.changeCount = changeCount;
    *found = true;
    return {};
}

CustomerRecords::Read CustomerRecords::fetchRead(const QString &number, CustomerRec &buf, DbError *error)
{
    bool found = false;
    *error = fetch(number, buf, &found);
    return *error ? Read::Failed : found ? Read::Found : Read::NotFound;
}

CustomerRecords::Added CustomerRecords::add(CustomerRec &buf, const Question &overwrite, DbError *error)
{
    // Stays 0 unless the writer gives a number out, which is how a declined overwrite is
    // recognised below.
    int number = 0;
    *error = CustomerWriter::add(
        m_state.db(), buf.positionedValues(), buf.acctName, buf.taxable, &number, [&](int) { return overwrite(); }, 1,
        buf.email);
    if (*error)
        return error->isDuplicate() ? Added::Duplicate : Added::Failed;
    // Nothing stored without a failure: the overwrite was declined.
    if (number == 0)
        return Added::Declined;
    buf.customerId = number;
    // The record can go straight on to storeEdit, which compares this counter with the stored one.
    buf.changeCount = 0;
    return Added::Stored;
}

CustomerRecords::Edited CustomerRecords::storeEdit(CustomerRec &buf, const Question &saveOver, DbError *error)
{
    // Each pass tries the save against the counter last seen. Say the record was read at 4 and the
    // stored counter is now 5: the user is asked, a yes sets 5 and tries again, and success leaves
    // 6 in the record. Had the counter reached 6 before the second try, the question would come
    // again.
    for (;;) {
        qint64 stored = 0;
        CustomerWriter::EditFailure failure = CustomerWriter::EditFailure::None;
        *error = CustomerWriter::edit(m_state.db(), buf.customerId,
                                      {buf.positionedValues(), buf.acctName, buf.taxable, buf.email}, buf.changeCount,
                                      &stored, &failure);
        if (!*error) {
            buf.changeCount = stored + 1;
            return Edited::Stored;
        }
        switch (failure) {
        case CustomerWriter::EditFailure::Changed:
            if (!saveOver())
                return Edited::Declined;
            buf.changeCount = stored;
            continue;
        case CustomerWriter::EditFailure::NotFound: return Edited::NotFound;
        case CustomerWriter::EditFailure::Reading:
        // An error with no step named is reported as a failed read, so the loop ends for it too.
        case CustomerWriter::EditFailure::None: return Edited::ReadFailed;
        case CustomerWriter::EditFailure::Writing: return Edited::WriteFailed;
        }
    }
}

QString CustomerRecords::deleteCustomerStatement()
{
    return QStringLiteral("DELETE FROM customers WHERE CustomerID = ?");
}

QString CustomerRecords::deleteQuotesStatement()
{
    return QStringLiteral("DELETE FROM quotes WHERE customerID = ?");
}

CustomerRecords::RemoveOutcome CustomerRecords::remove(const QString &number)
{
    Database &db = m_state.db();
    const qint64 id = number.toLongLong();
    RemoveOutcome out;
    Transaction t(db);
    // Every failure rolls the whole deletion back.
    const auto fail = [&](Removal step, const DbError &e) {
        static_cast<void>(t.rollback()); // the failure reported is the one that counts
        out.result = step;
        out.error = e;
        return out;
    };
    if (DbError e = t.begin())
        return fail(Removal::Begin, e);
    QVariant exists;
    // Only the presence of a row matters: an invalid value means none was found. Checking inside
    // the transaction lets a missing customer be told apart from one without quotes.
    if (DbError e = db.scalar(QStringLiteral("SELECT 1 FROM customers WHERE CustomerID = ?"), {id}, &exists))
        return fail(Removal::Check, e);
    if (!exists.isValid())
        return fail(Removal::NotFound, {});
    // Every quote of the customer goes, also one another copy added since the list was read.
    if (DbError e = FrozenLineStore::removeFor(db, QStringLiteral("customerID = ?"), {id}))
        return fail(Removal::Quotes, e);
    // The quotes go after their lines and before the customer, and the count is handed back to the
    // caller.
    if (DbError e = db.execute(deleteQuotesStatement(), {id}, &out.quotesRemoved))
        return fail(Removal::Quotes, e);
    if (DbError e = db.execute(deleteCustomerStatement(), {id}))
        return fail(Removal::Customer, e);
    if (DbError e = t.commit())
        return fail(Removal::Commit, e);
    return out;
}
