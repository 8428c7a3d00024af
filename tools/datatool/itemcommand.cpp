#include "datatool/itemcommand.h"

#include "core/app/appstate.h"
#include "core/inventory/itemstore.h"
#include "datatool/consolemessenger.h"

#include <cstdio>

TALLYMAN_COMMAND(ItemCommand)

int ItemCommand::run(const QStringList &args)
{
    QString file, number;
    bool remove = false;
    if (!fileNumberAndFlag(args, QStringLiteral("--delete"), &file, &number, &remove))
        return fail(QStringLiteral("usage: tallyman-data ") + usage());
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
    QList<ItemRec> found;
    if (!store.ListByNumber(number, ItemStore::StockFilter::None, found))
        return 1;
    for (const ItemRec &it : found) {
        if (it.ItemNum != number.trimmed())
            continue;
        const QStringList cells{it.ItemNum, it.Description, it.Cost, it.NumOnHand,
                                it.ReorderAt, it.OnOrder, it.Updated, it.Category};
        std::printf("%s\n", qPrintable(cells.join(u'\t')));
        return 0;
    }
    return fail(QStringLiteral("item %1 not found").arg(number));
}
