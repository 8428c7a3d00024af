#pragma once

#include "core/data/dberror.h"

#include <QDate>

class Database;

/// Deletes the quotes dated before a first of the month that have the chosen
/// status; their lines go with them, item counts are not touched.
class QuotePurge {
public:
    enum Option { NotInvoiced, Invoiced, PaidInvoices, All };

    /// The cut-off is a bound date value; one transaction, all or nothing.
    static DbError run(Database &db, Option option, const QDate &cutoff, int *deleted);
};
