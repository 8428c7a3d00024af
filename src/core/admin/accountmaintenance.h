#pragma once

#include "core/data/dberror.h"

#include <QString>
#include <QStringList>

class Database;

/// The account names customers belong to: added, or replaced by another name
/// already in use (its customers moved over), never simply deleted. Each change
/// decides from the names stored when it runs, inside its own transaction, and
/// tells the names as stored afterwards.
class AccountMaintenance {
public:
    struct AddOutcome {
        DbError error;
        bool exists = false;  ///< the name is stored already; nothing was added
        QStringList stored;   ///< the names as stored afterwards (empty on an error)
        bool ok() const { return !error && !exists; }
    };
    /// Where a replacement stopped: 0 finding the old name, 1 moving the
    /// customers, 2 removing the old name, 3 the old name is not in the file,
    /// 4 the new name is not in the file.
    struct ReplaceFailure {
        int step = -1;  ///< -1: it succeeded
        int moved = 0;  ///< customer rows moved when step 1 failed (rolled back)
        DbError error;
        QStringList stored;  ///< the names as stored afterwards, unless the engine failed
        bool ok() const { return step < 0; }
    };

    /// Account names are stored trimmed and in upper case.
    static QString normalized(const QString &typed) { return typed.trimmed().toUpper(); }
    /// The names in stored order.
    static DbError stored(Database &db, QStringList *out);
    static AddOutcome add(Database &db, const QString &name);
    /// Moves every customer of `oldName` to `newName` and deletes `oldName`, in one
    /// transaction; a failure changes nothing.
    static ReplaceFailure replace(Database &db, const QString &oldName, const QString &newName);
};
