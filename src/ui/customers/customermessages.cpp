/*
 * Turns the results of customer, quote, search and unpaid-invoice operations into message boxes
 * and a yes or no for the caller. A caller runs the operation, passes its result with the error,
 * and goes on when the function returns true. Two functions work the other way round: they ask a
 * question before a save overwrites data and return the user's answer. Nothing is kept between
 * calls besides the messenger.
 */
#include "ui/customers/customermessages.h"

#include "paint/messenger.h"

namespace {
const QString BusyCustomers = QStringLiteral("Customer table may be busy, try again");
const QString NotFound = QStringLiteral("Customer not found");
const QString Error = QStringLiteral("ERROR");
const QString UpdateError = QStringLiteral("UPDATE ERROR");
} // namespace

bool CustomerMessages::read(CustomerRecords::Read read, const DbError &e) const
{
    using R = CustomerRecords::Read;
    // Failed gets the database's own description appended to the text; NotFound needs none. Both
    // make the function return false.
    if (read == R::Failed)
        m_messenger.alert(BusyCustomers + e.description, QString(), MsgIcon::Exclamation);
    else if (read == R::NotFound)
        m_messenger.alert(NotFound, Error, MsgIcon::Exclamation);
    return read == R::Found;
}

// The error is left unnamed since no description is shown; the customer number goes into the
// not-found text instead.
bool CustomerMessages::opened(CustomerRecords::Read read, const DbError &, const QString &number) const
{
    using R = CustomerRecords::Read;
    if (read == R::Failed)
        m_messenger.alert(QStringLiteral("Unable to obtain data"), QString(), MsgIcon::Information);
    else if (read == R::NotFound)
        m_messenger.alert(QStringLiteral("Customer ") + number + QStringLiteral(" not located"), QString(),
                          MsgIcon::Information);
    return read == R::Found;
}

bool CustomerMessages::added(CustomerRecords::Added added, const DbError &e) const
{
    using A = CustomerRecords::Added;
    if (added == A::Duplicate)
        m_messenger.alert(QStringLiteral("Customer already exists, reset Customer Number."), Error,
                          MsgIcon::Exclamation);
    else if (added == A::Failed)
        m_messenger.alert(QStringLiteral("Could not add:") + e.description, Error, MsgIcon::Exclamation);
    // Any result besides Stored gives false, and one that is neither Duplicate nor Failed does so
    // without a message.
    return added == A::Stored;
}

bool CustomerMessages::edited(CustomerRecords::Edited edited, const DbError &e) const
{
    using E = CustomerRecords::Edited;
    switch (edited) {
    case E::Stored: return true;
    // No message here: CustomerEditor::store() passes saveOverChange() into the save, so the
    // question is put to the user there.
    case E::Declined: return false;
    case E::NotFound: m_messenger.alert(NotFound, Error, MsgIcon::Exclamation); return false;
    case E::ReadFailed:
        m_messenger.alert(QStringLiteral("Customer table error:") + e.description, Error, MsgIcon::Exclamation);
        return false;
    case E::WriteFailed:
        m_messenger.alert(QStringLiteral("Could not update customer data:") + e.description, Error,
                          MsgIcon::Exclamation);
        return false;
    }
    // Reached by a value outside the listed cases; it counts as not stored.
    return false;
}

bool CustomerMessages::removed(const CustomerRecords::RemoveOutcome &out) const
{
    using R = CustomerRecords::Removal;
    const QString &why = out.error.description;
    // Failures break out to the common return false. Each failing step has its own text, so the
    // user can tell how far the removal got.
    switch (out.result) {
    case R::Removed: return true;
    case R::NotFound: m_messenger.alert(NotFound, Error, MsgIcon::Exclamation); break;
    case R::Begin:
        m_messenger.alert(QStringLiteral("Customer could not be found:") + why, UpdateError, MsgIcon::Exclamation);
        break;
    case R::Check: m_messenger.alert(BusyCustomers + why, QString(), MsgIcon::Exclamation); break;
    case R::Quotes:
        // arg() runs on the fixed text before the description is added, so a percent sign in the
        // description can't be taken for a marker. Three removed quotes give "removed:3 " and then
        // the description.
        m_messenger.alert(QStringLiteral("Quotes could not be removed:%1 ").arg(out.quotesRemoved) + why, UpdateError,
                          MsgIcon::Exclamation);
        break;
    case R::Customer:
        m_messenger.alert(QStringLiteral("Customer could not be deleted:") + why, UpdateError, MsgIcon::Exclamation);
        break;
    case R::Commit:
        m_messenger.alert(QStringLiteral("Unable to save changes:") + why, UpdateError, MsgIcon::Exclamation);
        break;
    }
    return false;
}

// An answer other than Yes counts as no, so nothing is overwritten by default.
bool CustomerMessages::overwriteTaken() const
{
    return m_messenger.show(QStringLiteral("Customer exists, Overwrite..."), QStringLiteral("Warning"), MsgIcon::None,
                            MsgButtons::YesNo) == MsgAnswer::Yes;
}

bool CustomerMessages::saveOverChange() const
{
    return m_messenger.alert(QStringLiteral("This customer was changed by another user since you opened it. "
                                            "Save your version anyway?"),
                             QStringLiteral("WARNING"), MsgIcon::Question, MsgButtons::YesNo) == MsgAnswer::Yes;
}

bool CustomerMessages::quotesListed(const DbError &e) const
{
    // A DbError tests true when it holds an error, hence the negated result below.
    if (e)
        m_messenger.alert(busyQuotes() + u':' + e.description, QStringLiteral("Cancelled"), MsgIcon::Information);
    return !e;
}

bool CustomerMessages::quoteDeleted(CustomerQuoteList::Deletion deletion, const DbError &e) const
{
    using D = CustomerQuoteList::Deletion;
    switch (deletion) {
    case D::Deleted: return true;
    case D::Busy: m_messenger.alert(busyQuotes(), QStringLiteral("Canceled"), MsgIcon::Information); break;
    case D::NotFound:
        m_messenger.alert(QStringLiteral("this quote not found in Quotes list"), UpdateError, MsgIcon::Exclamation);
        break;
    case D::Failed:
        // A busy table gets a plain sentence; another error shows its number and description, such
        // as "5 text".
        m_messenger.alert(e.isBusy() ? QStringLiteral("Could not delete quote at this time")
                                     : QString::number(e.number) + u' ' + e.description,
                          UpdateError, MsgIcon::Exclamation);
        break;
    }
    return false;
}

bool CustomerMessages::searched(const CustomerSearch::Outcome &out) const
{
    using O = CustomerSearch::Outcome;
    switch (out.kind) {
    case O::Found: return true;
    case O::NothingFound:
    // Both kinds just beep. The caller still has out.kind and can treat NothingFound on its own,
    // as Customers::findClicked() does.
    case O::QuoteNotFound: m_messenger.beep(); break;
    case O::NoText: m_messenger.alert(QStringLiteral("Enter a search string"), QString(), MsgIcon::Information); break;
    case O::NoAccount: m_messenger.alert(QStringLiteral("Select an Account name")); break;
    case O::QuoteLookupFailed:
        m_messenger.alert(QStringLiteral("Error:") + out.error.description, QString(), MsgIcon::Information);
        break;
    case O::Failed: m_messenger.alert(QStringLiteral("Can't load customers:") + out.error.description); break;
    }
    return false;
}

bool CustomerMessages::unpaidFound(UnpaidInvoices::Outcome outcome, const DbError &e) const
{
    using O = UnpaidInvoices::Outcome;
    if (outcome == O::Failed)
        m_messenger.alert(e.description, Error, MsgIcon::Exclamation);
    else if (outcome == O::NoData)
        m_messenger.alert(QStringLiteral("No data is available"));
    return outcome == O::Found;
}
