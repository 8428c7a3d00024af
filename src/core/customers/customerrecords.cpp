#include "core/customers/customerrecords.h"

#include "core/app/appstate.h"
#include "core/common/messenger.h"
#include "core/customers/customerrec.h"
#include "core/customers/customerwriter.h"
#include "core/data/storedvalue.h"
#include "core/data/transaction.h"
#include "core/quotes/frozenlinestore.h"

#include <QSqlError>
#include <limits>

CustomerRecords::CustomerRecords(AppState &state) : m_state(state) {}

CustomerRecords::Read CustomerRecords::read(const QString &number, CustomerSummary *out)
{
    SelectedRows q;
    DbError e = m_state.db().select(
        q, QStringLiteral("SELECT Margin, Taxable, CustomerID, AcctName FROM customers WHERE CustomerID = ?"),
        {number.toLongLong()});
    bool found = false;
    if (!e) {
        found = q.next();
        if (found) {
            out->Margin = q.text(0);
            out->Taxable = q.value(1).toInt() != 0;
            out->CustomerID = q.text(2);
            out->AcctName = q.text(3);
        } else {
            e = q.error();
        }
    }
    q.finish();
    return reported(e, found);
}

DbError CustomerRecords::fetch(const QString &number, CustomerRec &buf, bool *found)
{
    *found = false;
    SelectedRows q;
    if (DbError e = m_state.db().select(q, QStringLiteral("SELECT * FROM customers WHERE CustomerID = ?"),
                                        {number.toLongLong()}))
        return e;
    if (!q.next())
        return q.error();
    const int acct = q.indexOf(QStringLiteral("AcctName"));
    const int taxable = q.indexOf(QStringLiteral("Taxable"));
    const int counter = q.indexOf(QStringLiteral("ChangeCount"));
    const int email = q.indexOf(Schema::emailColumn());
    if (q.columnCount() < CustomerRec::Positions || acct < 0 || taxable < 0 || counter < 0 || email < 0)
        return DbError::make(DbError::General, QStringLiteral("Table 'customers' lacks the customer's columns."));
    qint64 changeCount = 0;
    if (DbError e = StoredValue::whole(q, counter, std::numeric_limits<qint64>::min(),
                                       std::numeric_limits<qint64>::max(), &changeCount))
        return e;
    buf.IsNew = false;
    for (int i = 0; i < CustomerRec::Positions; ++i)
        buf.Fields[size_t(i)] = q.text(i);
    buf.AcctName = q.text(acct);
    buf.Taxable = q.value(taxable).toInt() != 0;
    buf.Email = q.text(email);
    buf.ChangeCount = changeCount;
    *found = true;
    return {};
}

CustomerRecords::Read CustomerRecords::FillCustBuffer(const QString &number, CustomerRec &buf)
{
    bool found = false;
    const DbError e = fetch(number, buf, &found);
    return reported(e, found);
}

CustomerRecords::Read CustomerRecords::reported(const DbError &e, bool found)
{
    Messenger &msg = *m_state.messenger;
    if (e) {
        msg.alert(BusyCustMsg() + e.description, QString(), MsgIcon::Exclamation);
        return Read::Failed;
    }
    if (!found) {
        msg.alert(QStringLiteral("Customer not found"), QStringLiteral("ERROR"), MsgIcon::Exclamation);
        return Read::NotFound;
    }
    return Read::Found;
}

bool CustomerRecords::add(CustomerRec &buf)
{
    Messenger &msg = *m_state.messenger;
    BusyPointer busy(msg);
    const auto overwrite = [&](int) {
        busy.restore();
        return msg.show(QStringLiteral("Customer exists, Overwrite..."), QStringLiteral("Warning"), MsgIcon::None,
                        MsgButtons::YesNo) == MsgAnswer::Yes;
    };
    int number = 0;
    const DbError e =
        CustomerWriter::add(m_state.db(), buf.editedFields(), buf.AcctName, buf.Taxable, &number, overwrite, 1, buf.Email);
    busy.restore();
    if (e) {
        msg.alert(e.isDuplicate() ? QStringLiteral("Customer already exists, reset Customer Number.")
                                  : QStringLiteral("Could not add:") + e.description,
                  QStringLiteral("ERROR"), MsgIcon::Exclamation);
        return false;
    }
    if (number == 0)
        return false;
    buf.Fields[CustomerRec::IdPosition] = QString::number(number);
    buf.ChangeCount = 0;
    return true;
}

bool CustomerRecords::storeEdit(CustomerRec &buf)
{
    Messenger &msg = *m_state.messenger;
    const qint64 number = buf.Fields.at(CustomerRec::IdPosition).toLongLong();
    for (;;) {
        qint64 stored = 0;
        CustomerWriter::EditFailure failure = CustomerWriter::EditFailure::None;
        const DbError e = CustomerWriter::edit(m_state.db(), number, buf.editedFields(), buf.AcctName, buf.Taxable,
                                               buf.ChangeCount, &stored, &failure, buf.Email);
        if (!e) {
            buf.ChangeCount = stored + 1;
            return true;
        }
        switch (failure) {
        case CustomerWriter::EditFailure::Changed:
            if (msg.alert(changedMessage(), QStringLiteral("WARNING"), MsgIcon::Question, MsgButtons::YesNo) !=
                MsgAnswer::Yes)
                return false;
            // Saving over exactly the change seen; a newer one asks again.
            buf.ChangeCount = stored;
            continue;
        case CustomerWriter::EditFailure::NotFound:
            msg.alert(QStringLiteral("Customer not found"), QStringLiteral("ERROR"), MsgIcon::Exclamation);
            return false;
        case CustomerWriter::EditFailure::Reading:
        case CustomerWriter::EditFailure::None:
            msg.alert(QStringLiteral("Customer table error:") + e.description, QStringLiteral("ERROR"),
                      MsgIcon::Exclamation);
            return false;
        case CustomerWriter::EditFailure::Writing:
            msg.alert(QStringLiteral("Could not update customer data:") + e.description, QStringLiteral("ERROR"),
                      MsgIcon::Exclamation);
            return false;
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

bool CustomerRecords::remove(const QString &number)
{
    Messenger &msg = *m_state.messenger;
    Database &db = m_state.db();
    const qint64 id = number.toLongLong();
    BusyPointer busy(msg);
    Transaction t(db);
    // Every failure rolls the whole deletion back before it is reported.
    auto fail = [&](const QString &text, const QString &title = QStringLiteral("UPDATE ERROR")) {
        t.rollback();
        busy.restore();
        msg.alert(text, title, MsgIcon::Exclamation);
        return false;
    };

    if (DbError e = t.begin())
        return fail(QStringLiteral("Customer could not be found:") + e.description);
    QVariant exists;
    if (DbError e = db.scalar(QStringLiteral("SELECT 1 FROM customers WHERE CustomerID = ?"), {id}, &exists))
        return fail(BusyCustMsg() + e.description, QString());
    if (!exists.isValid())
        return fail(QStringLiteral("Customer not found"), QStringLiteral("ERROR"));
    // Every quote of the customer goes, also one another copy added since the list was read.
    int removed = 0;
    if (DbError e = FrozenLineStore::removeFor(db, QStringLiteral("customerID = ?"), {id}))
        return fail(QStringLiteral("Quotes could not be removed:%1 ").arg(removed) + e.description);
    if (DbError e = db.execute(deleteQuotesStatement(), {id}, &removed))
        return fail(QStringLiteral("Quotes could not be removed:%1 ").arg(removed) + e.description);
    if (DbError e = db.execute(deleteCustomerStatement(), {id}))
        return fail(QStringLiteral("Customer could not be deleted:") + e.description);
    if (DbError e = t.commit())
        return fail(QStringLiteral("Unable to save changes:") + e.description);
    return true;
}
