#include "datatool/customercommand.h"

#include "core/app/appstate.h"
#include "core/customers/customerrec.h"
#include "core/customers/customerrecords.h"
#include "core/customers/customerwriter.h"
#include "datatool/consolemessenger.h"

#include <QCommandLineParser>
#include <cstdio>

TALLYMAN_COMMAND(CustomerCommand)

QList<QCommandLineOption> CustomerCommand::options() const
{
    return {
        QCommandLineOption(QStringLiteral("last"), QStringLiteral("Write this last name over the customer's."),
                           QStringLiteral("NAME")),
        QCommandLineOption(QStringLiteral("delete"), QStringLiteral("Delete the customer with its quotes.")),
    };
}

int CustomerCommand::run(const QCommandLineParser &line)
{
    const bool rename = line.isSet(QStringLiteral("last"));
    const bool remove = line.isSet(QStringLiteral("delete"));
    if (rename == remove)
        return fail(QStringLiteral("customer needs --last NAME or --delete  usage: tallyman-data ") + usage());
    const QString file = line.positionalArguments().at(0);
    const QString number = line.positionalArguments().at(1);
    const QString lastName = line.value(QStringLiteral("last"));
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
    buf.Fields[1] = lastName;
    if (const DbError e = CustomerWriter::edit(state.db(), number.toLongLong(), buf.editedFields(), buf.AcctName,
                                               buf.Taxable, buf.ChangeCount, nullptr, nullptr))
        return fail(e.description);
    std::printf("customer %s renamed %s\n", qPrintable(number), qPrintable(lastName));
    return 0;
}
