#include "datatool/itemcommand.h"

#include "core/app/appstate.h"
#include "core/inventory/itemstore.h"
#include "datatool/consolemessenger.h"

#include <QCommandLineParser>
#include <cstdio>

TALLYMAN_COMMAND(ItemCommand)

QList<QCommandLineOption> ItemCommand::options() const
{
    return {QCommandLineOption(QStringLiteral("delete"), QStringLiteral("Delete the item."))};
}

int ItemCommand::run(const QCommandLineParser &line)
{
    const QString file = line.positionalArguments().at(0);
    const QString number = line.positionalArguments().at(1);
    const bool remove = line.isSet(QStringLiteral("delete"));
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
