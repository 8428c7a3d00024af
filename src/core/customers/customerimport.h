#pragma once

#include "core/data/dberror.h"
#include "core/printing/importplan.h"

#include <QByteArray>
#include <QDateTime>

class Database;

/// The customer list in from comma-separated values. Headings are matched to the
/// customer editor's labels (as CustomerTransfer writes them) or to the table's
/// column names, letter case ignored. Every row is checked by the editor's rules:
/// first and last name, a whole margin of two digits at most, an account, something
/// to ship to, every text within its box and on one line (the notes may hold lines).
/// A row with a stored customer number is skipped or updated; one with another
/// number is added under it; one without a number takes the next free number from
/// the counter, as the editor does. The counter ends past every number added.
class CustomerImport {
public:
    /// Reads `bytes` and checks every row against the customers and accounts stored now.
    static DbError check(Database &db, const QByteArray &bytes, const ImportPlan::Options &options,
                         ImportPlan *plan);
    /// Checks and writes the accepted rows in one transaction after a backup copy
    /// made at `now`: nothing when a row is refused unless `skipRefused`, nothing
    /// when `progress` cancels. `plan` gets what was written.
    static DbError write(Database &db, const QByteArray &bytes, const ImportPlan::Options &options,
                         bool skipRefused, const QDateTime &now, ImportPlan *plan,
                         const ImportPlan::Progress &progress = {});
};
