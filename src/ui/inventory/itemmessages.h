#pragma once

#include "core/inventory/itemstore.h"

#include <QString>

class Messenger;

/// The words the inventory windows show for what the item operations return.
/// Each function shows what its outcome calls for and tells whether the
/// operation succeeded.
class ItemMessages {
public:
    explicit ItemMessages(Messenger &messenger) : m_messenger(messenger) {}

    static QString numberRefusal()
    {
        return QStringLiteral("An item number cannot hold \"|\": quotes use it to separate the parts of their lines.");
    }
    static QString changedQuestion()
    {
        return QStringLiteral("This item was changed by another user since you opened it. Save your version anyway?");
    }

    bool listed(const DbError &e) const;
    /// A save of `item`; `existingCategory` names the stored item of a used number.
    bool saved(ItemStore::Saved saved, const ItemRec &item, const QString &existingCategory, const DbError &e) const;
    bool removed(ItemStore::Removed removed, const DbError &e) const;
    /// The questions before another copy's change is overwritten and before a deletion.
    bool saveOverChange() const;
    bool deleteConfirmed(const QString &itemNum) const;
    /// A failure of the file or of a value: the bare description.
    void failed(const DbError &e) const;
    void refuseNumber() const;

private:
    Messenger &m_messenger;
};
