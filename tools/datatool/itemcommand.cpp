#include "datatool/itemcommand.h"

#include "core/app/appstate.h"
#include "core/inventory/itemstore.h"
#include "datatool/consolemessenger.h"

#include <QCommandLineParser>
#include <cstdio>

TALLYMAN_COMMAND(ItemCommand)

namespace {

/// The field of an item a --set names (case-insensitive), or null.
QString *field(ItemRec &item, const QString &name)
{
    const struct {
        const char *name;
        QString ItemRec::*field;
    } fields[] = {{"Category", &ItemRec::Category},   {"Description", &ItemRec::Description},
                  {"Cost", &ItemRec::Cost},           {"NumOnHand", &ItemRec::NumOnHand},
                  {"ReorderAt", &ItemRec::ReorderAt}, {"OnOrder", &ItemRec::OnOrder}};
    for (const auto &f : fields) {
        if (name.compare(QLatin1String(f.name), Qt::CaseInsensitive) == 0)
            return &(item.*f.field);
    }
    return nullptr;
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
    if (!openShared(state, messenger, file, &error))
        return fail(error);
    ItemStore store(state);
    if (remove) {
        if (!store.Remove(number))
            return 1;
        std::printf("item %s deleted\n", qPrintable(number));
        return 0;
    }
    QList<ItemRec> listed;
    if (!store.ListByNumber(number, ItemStore::StockFilter::None, listed))
        return 1;
    const ItemRec *found = nullptr;
    for (const ItemRec &it : std::as_const(listed)) {
        if (it.ItemNum == number.trimmed())
            found = &it;
    }
    if (sets.isEmpty()) {
        if (!found)
            return fail(QStringLiteral("item %1 not found").arg(number));
        const QStringList cells{found->ItemNum, found->Description, found->Cost,    found->NumOnHand,
                                found->ReorderAt, found->OnOrder,   found->Updated, found->Category};
        std::printf("%s\n", qPrintable(cells.join(u'\t')));
        return 0;
    }
    // What is not set stays as stored (the cost with every decimal); a new item starts from nothing.
    ItemRec item;
    if (found) {
        item = *found;
        item.Cost = found->StoredCost;
    } else {
        item.ItemNum = number;
        item.Cost = item.NumOnHand = item.ReorderAt = item.OnOrder = QStringLiteral("0");
    }
    for (const QString &set : sets) {
        const qsizetype equals = set.indexOf(u'=');
        QString *target = equals > 0 ? field(item, set.left(equals)) : nullptr;
        if (!target)
            return fail(QStringLiteral("item --set needs NAME=VALUE with NAME one of Category, Description, Cost, "
                                       "NumOnHand, ReorderAt, OnOrder, not %1  usage: tallyman-data %2")
                            .arg(set, usage()));
        *target = set.mid(equals + 1);
    }
    if (!(found ? store.SaveEdit(item) : store.SaveNew(item)))
        return 1;
    std::printf("item %s %s\n", qPrintable(item.ItemNum), found ? "changed" : "added");
    return 0;
}
