#pragma once

#include "core/data/dberror.h"

#include <QString>

class Database;

/// The account names customers belong to: added, or replaced by another name
/// already in use (its customers moved over), never simply deleted.
class AccountMaintenance {
public:
    /// Where a replacement stopped: 0 finding the old name, 1 moving the
    /// customers, 2 removing the old name, 3 the old name is not in the file.
    struct ReplaceFailure {
        int step = -1;  ///< -1: it succeeded
        int moved = 0;  ///< customer rows moved when step 1 failed (rolled back)
        DbError error;
        bool ok() const { return step < 0; }
    };

    /// Account names are stored trimmed and in upper case.
    static QString normalized(const QString &typed) { return typed.trimmed().toUpper(); }
    static DbError add(Database &db, const QString &name);
    /// Moves every customer of `oldName` to `newName` and deletes `oldName`, in one
    /// transaction; a failure changes nothing.
    static ReplaceFailure replace(Database &db, const QString &oldName, const QString &newName);
};
