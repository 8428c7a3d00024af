#include "ui/inventory/itemmessages.h"

#include "paint/messenger.h"

bool ItemMessages::listed(const DbError &e) const
{
    if (e)
        m_messenger.alert(QStringLiteral("Not able to read data:") + e.description, QStringLiteral("ERROR"),
                          MsgIcon::Exclamation);
    return !e;
}

bool ItemMessages::saved(ItemStore::Saved saved, const ItemRec &item, const QString &existingCategory,
                         const DbError &e) const
{
    using S = ItemStore::Saved;
    switch (saved) {
    case S::Stored: return true;
    case S::Declined: break;
    case S::NotFound:
        m_messenger.alert(item.itemNum + QStringLiteral(" not found."), QStringLiteral("ERROR"), MsgIcon::Information);
        break;
    case S::Refused: refuseNumber(); break;
    case S::Exists:
        m_messenger.alert(QStringLiteral("Item:") + item.itemNum + QStringLiteral(" currently exists in Category  ")
                              + existingCategory,
                          QStringLiteral("ERROR"), MsgIcon::Information);
        break;
    case S::Failed: failed(e); break;
    }
    return false;
}

bool ItemMessages::removed(ItemStore::Removed removed, const DbError &e) const
{
    if (removed == ItemStore::Removed::NotFound)
        m_messenger.alert(QStringLiteral("Item not found, may already be deleted."), QStringLiteral("ERROR"),
                          MsgIcon::Information);
    else if (removed == ItemStore::Removed::Failed)
        failed(e);
    return removed == ItemStore::Removed::Removed;
}

bool ItemMessages::saveOverChange() const
{
    return m_messenger.alert(changedQuestion(), QStringLiteral("WARNING"), MsgIcon::Question, MsgButtons::YesNo)
           == MsgAnswer::Yes;
}

bool ItemMessages::deleteConfirmed(const QString &itemNum) const
{
    return m_messenger.alert(QStringLiteral("Delete Item ") + itemNum, QStringLiteral("Wait"), MsgIcon::Question,
                             MsgButtons::YesNo)
           == MsgAnswer::Yes;
}

void ItemMessages::failed(const DbError &e) const
{
    m_messenger.alert(e.description);
}

void ItemMessages::refuseNumber() const
{
    m_messenger.alert(numberRefusal(), QStringLiteral("ERROR"), MsgIcon::Information);
}
