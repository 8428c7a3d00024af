#pragma once

#include "core/data/dberror.h"

#include <QString>
#include <QStringList>

class Database;

/// The ordered list of item categories ("Service" last) and the items that move
/// with a category. Every change is one transaction (a savepoint inside a larger
/// one); a failure changes nothing.
class CategoryMaintenance {
public:
    /// Writes the whole list in its order.
    static DbError save(Database &db, const QStringList &list);
    static DbError hasItems(Database &db, const QString &name, bool *found);
    /// Writes `list` (which no longer holds `name`) after deleting the category's
    /// items when `withItems`.
    static DbError remove(Database &db, const QStringList &list, const QString &name, bool withItems);
    /// Moves the items of `oldName` to `newName` and writes `list`.
    static DbError rename(Database &db, const QStringList &list, const QString &oldName, const QString &newName);
};
