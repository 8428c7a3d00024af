#pragma once

#include "core/data/dberror.h"

#include <QString>
#include <QStringList>

class Database;

/// The ordered list of item categories ("Service" last) and the items that move
/// with a category. Each change is one transaction (a savepoint inside a larger
/// one) that decides from the rows stored when it runs, never from a list shown
/// earlier, and writes only the category it is about: another copy's or another
/// window's categories stay. A failure changes nothing.
class CategoryMaintenance {
public:
    /// Why a change was not made; the stored rows decided it.
    enum class Refusal {
        None,
        Exists,    ///< the new name is stored already
        NotFound,  ///< the category acted on (or inserted before) is no longer stored
        Service,   ///< "Service" is never renamed or deleted
        HasItems,  ///< items are filed under it now, and their deletion was not asked for
    };
    struct Outcome {
        DbError error;               ///< the engine's failure; the transaction was rolled back
        Refusal refused = Refusal::None;
        QStringList stored;          ///< the list as stored after the change or the refusal
        bool ok() const { return !error && refused == Refusal::None; }
    };

    static constexpr int NameLimit = 18;
    /// A category name as it may be typed: at most 18 characters, neither "<" nor ">".
    static bool acceptableText(const QString &text)
    {
        return text.size() <= NameLimit && !text.contains(u'<') && !text.contains(u'>');
    }

    /// Inserts `name` (trimmed) just before the category `before`.
    static Outcome add(Database &db, const QString &name, const QString &before);
    static DbError hasItems(Database &db, const QString &name, bool *found);
    /// Deletes the category and, when `withItems`, the items filed under it.
    static Outcome remove(Database &db, const QString &name, bool withItems);
    /// Renames the category in its place and moves its items to the new name.
    static Outcome rename(Database &db, const QString &oldName, const QString &newName);
};
