#pragma once

#include "core/customers/customerquotelist.h"
#include "core/customers/customerrecords.h"
#include "core/customers/customersearch.h"
#include "core/customers/unpaidinvoices.h"

#include <QString>

class Messenger;

/// The words the customer windows show for what the customer operations return.
/// Each function shows what its outcome calls for and tells whether the
/// operation succeeded.
class CustomerMessages {
public:
    explicit CustomerMessages(Messenger &messenger) : m_messenger(messenger) {}

    static QString busyQuotes() { return QStringLiteral("Can't access quotes, may be busy"); }

    /// A reread of the chosen customer (also for the editor).
    bool read(CustomerRecords::Read read, const DbError &e) const;
    /// A customer read for the notes-only editor from the unpaid list.
    bool opened(CustomerRecords::Read read, const DbError &e, const QString &number) const;
    bool added(CustomerRecords::Added added, const DbError &e) const;
    bool edited(CustomerRecords::Edited edited, const DbError &e) const;
    bool removed(const CustomerRecords::RemoveOutcome &out) const;
    /// The questions before a save overwrites a taken number or another copy's change.
    bool overwriteTaken() const;
    bool saveOverChange() const;

    bool quotesListed(const DbError &e) const;
    bool quoteDeleted(CustomerQuoteList::Deletion deletion, const DbError &e) const;
    /// A search: true when customers were found.
    bool searched(const CustomerSearch::Outcome &out) const;
    /// The unpaid list: true when invoices were found.
    bool unpaidFound(UnpaidInvoices::Outcome outcome, const DbError &e) const;

private:
    Messenger &m_messenger;
};
