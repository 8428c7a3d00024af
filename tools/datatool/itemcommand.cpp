/*
 * Shows, changes, adds or deletes one item. The file is opened and --delete is dealt with first;
 * otherwise the number is looked up, and the presence of --set decides between write and printing
 * the item. In write, a found item is copied and a missing one started fresh, each NAME=VALUE goes
 * through setField, and the store saves the result. A save that did not go through gets its words
 * from refusal.
 */
#include "datatool/itemcommand.h"

#include "core/app/appstate.h"
#include "core/inventory/itemstore.h"
#include "datatool/consolemessenger.h"

#include <QCommandLineParser>
#include <cstdio>

TALLYMAN_COMMAND(ItemCommand)

namespace {

/// Writes `value` into the field of an item a --set names (case-insensitive);
/// false when no field has the name. A cost or count that is no number fails.
bool setField(ItemRec &item, const QString &name, const QString &value, DbError *error)
{
    const auto is = [&](const char *field) { return name.compare(QLatin1String(field), Qt::CaseInsensitive) == 0; };
    if (is("Category"))
        item.category = value;
    else if (is("Description"))
        item.description = value;
    else if (is("Cost"))
        *error = ItemStore::costFromText(value, &item.cost);
    else if (is("NumOnHand"))
        *error = ItemStore::countFromText(value, &item.onHand);
    else if (is("ReorderAt"))
        *error = ItemStore::countFromText(value, &item.reorderAt);
    else if (is("OnOrder"))
        *error = ItemStore::countFromText(value, &item.onOrder);
    else
        return false;
    // True says that the name was known, even when the value did not convert. That failure is in
    // error, so the caller has to look at both.
    return true;
}

/// A save or deletion that did not happen, in the words the inventory window uses, its title first.
QString refusal(ItemStore::Saved saved, const ItemRec &item, const QString &existingCategory, const DbError &e)
{
    using S = ItemStore::Saved;
    switch (saved) {
    // Declined has no text here because the callback in write has already reported the conflict.
    case S::Stored:
    case S::Declined: break;
    case S::NotFound: return QStringLiteral("ERROR: ") + item.itemNum + QStringLiteral(" not found.");
    case S::Refused:
        return QStringLiteral("ERROR: An item number cannot hold \"|\": quotes use it to separate the parts of "
                              "their lines.");
    case S::Exists:
        return QStringLiteral("ERROR: Item:") + item.itemNum + QStringLiteral(" currently exists in Category  ")
               + existingCategory;
    case S::Failed: return e.description;
    }
    return QString();
}

} // namespace

QList<QCommandLineOption> ItemCommand::options() const
{
    return {QCommandLineOption(QStringLiteral("set"),
                               QStringLiteral("Write VALUE into the item's NAME (Category, Description, Cost, NumOnHand, "
                                              "ReorderAt, OnOrder); a new item is added."),
                               QStringLiteral("NAME=VALUE")),
            QCommandLineOption(QStringLiteral("delete"), QStringLiteral("Delete the item."))};
}

int ItemCommand::run(const QCommandLineParser &line)
{
    const QString file = line.positionalArguments().at(0);
    const QString number = line.positionalArguments().at(1);
    const bool remove = line.isSet(QStringLiteral("delete"));
    const QStringList sets = line.values(QStringLiteral("set"));
    if (remove && !sets.isEmpty())
        return fail(QStringLiteral("item takes --set or --delete, not both  usage: tallyman-data ") + usage());
    ConsoleMessenger messenger;
    AppState state;
    QString error;
    if (!openShared(state, file, &error))
        return fail(error);
    ItemStore store(state);
    DbError e;
    if (remove) {
        const ItemStore::Removed removed = store.remove(number, &e);
        if (removed == ItemStore::Removed::NotFound)
            return fail(QStringLiteral("ERROR: Item not found, may already be deleted."));
        if (removed == ItemStore::Removed::Failed)
            return fail(e.description);
        std::printf("item %s deleted\n", qPrintable(number));
        return 0;
    }
    QList<ItemRec> listed;
    if ((e = store.listByNumber(number, ItemStore::StockFilter::None, listed)))
        return fail(QStringLiteral("ERROR: Not able to read data:") + e.description);
    // Points into listed, so that list must stay alive and unchanged while found is in use, the
    // call of write included.
    const ItemRec *found = nullptr;
    for (const ItemRec &it : std::as_const(listed)) {
        // Just an exact match counts, whatever else the listing holds; blanks around the number
        // given are ignored for it.
        if (it.itemNum == number.trimmed())
            found = &it;
    }
    // Comes before the not-found test: with --set, a null found means a new item and is no error.
    if (!sets.isEmpty())
        return write(store, found, number, sets);
    if (!found)
        return fail(QStringLiteral("item %1 not found").arg(number));
    const QStringList cells{found->itemNum,
                            found->description,
                            found->shownCost,
                            QString::number(found->onHand),
                            QString::number(found->reorderAt),
                            QString::number(found->onOrder),
                            found->updated,
                            found->category};
    std::printf("%s\n", qPrintable(cells.join(u'\t')));
    return 0;
}

int ItemCommand::write(ItemStore &store, const ItemRec *found, const QString &number, const QStringList &sets)
{
    // What is not set stays as stored (the cost with every decimal); a new item starts from nothing.
    ItemRec item;
    if (found)
        item = *found;
    else
        item.itemNum = number;
    DbError e;
    for (const QString &set : sets) {
        const qsizetype equals = set.indexOf(u'=');
        // The first equals sign splits the pair, so Description=A=B stores A=B. A missing sign
        // (-1) or an empty name (0) is refused before setField is called.
        if (equals <= 0 || !setField(item, set.left(equals), set.mid(equals + 1), &e))
            return fail(QStringLiteral("item --set needs NAME=VALUE with NAME one of Category, Description, Cost, "
                                       "NumOnHand, ReorderAt, OnOrder, not %1  usage: tallyman-data %2")
                            .arg(set, usage()));
        // Checked after each pair, so a bad cost ends the run before anything is saved, and the
        // values set earlier go away with the local item.
        if (e)
            return fail(e.description);
    }
    // Nobody is asked: another copy's change stays.
    const auto keepTheirs = [] {
        // Called for its message alone; the exit code it returns is dropped, and the false below
        // declines the save.
        fail(QStringLiteral("WARNING: This item was changed by another user since you opened it. "
                            "Save your version anyway?"));
        return false;
    };
    QString existing;
    // A found item can meet a conflict and so takes the callback; a new one can meet a number
    // already in use, and existing then names the category for the message.
    const ItemStore::Saved saved = found ? store.saveEdit(item, keepTheirs, &e) : store.saveNew(item, &existing, &e);
    if (saved != ItemStore::Saved::Stored) {
        const QString words = refusal(saved, item, existing, e);
        // Empty words mean that the conflict was reported already, so the run ends with 1 and no
        // second message.
        return words.isEmpty() ? 1 : fail(words);
    }
    std::printf("item %s %s\n", qPrintable(item.itemNum), found ? "changed" : "added");
    return 0;
}
