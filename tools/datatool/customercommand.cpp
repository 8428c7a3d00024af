#include "datatool/customercommand.h"

#include "core/app/appstate.h"
#include "core/customers/customerrec.h"
#include "core/customers/customerrecords.h"
#include "core/customers/customerwriter.h"
#include "datatool/consolemessenger.h"

#include <cstdio>

TALLYMAN_COMMAND(CustomerCommand)

int CustomerCommand::run(const QStringList &args)
{
    const bool rename = args.size() == 4 && args[2] == QLatin1String("--last");
    const bool remove = args.size() == 3 && args[2] == QLatin1String("--delete");
    if (!rename && !remove)
        return fail(QStringLiteral("usage: tallyman-data ") + usage());
    const QString &file = args[0];
    const QString &number = args[1];
    ConsoleMessenger messenger;
    AppState state;
    QString error;
    if (!openShared(state, messenger, file, &error))
        return fail(error);
    if (remove) {
        if (!CustomerRecords(state).remove(number))
            return 1;
        std::printf("customer %s deleted\n", qPrintable(number));
        return 0;
    }
    CustomerRec buf;
    bool found = false;
    if (const DbError e = CustomerRecords(state).fetch(number, buf, &found))
        return fail(e.description);
    if (!found)
        return fail(QStringLiteral("customer %1 not found").arg(number));
    buf.Fields[1] = args[3];
    if (const DbError e = CustomerWriter::edit(state.db(), number.toLongLong(), buf.editedFields(), buf.AcctName,
                                               buf.Taxable, buf.ChangeCount, nullptr, nullptr))
        return fail(e.description);
    std::printf("customer %s renamed %s\n", qPrintable(number), qPrintable(args[3]));
    return 0;
}
