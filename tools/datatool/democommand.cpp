#include "datatool/democommand.h"

#include "core/app/appstate.h"
#include "datatool/demobusiness.h"
#include "datatool/demomessenger.h"
#include "datatool/demoquotes.h"

#include <QFile>
#include <cstdio>

TALLYMAN_COMMAND(DemoCommand)

int DemoCommand::run(const QStringList &args)
{
    QString file;
    int customers = 0, items = 0, quotes = 0;
    quint32 seed = 1;
    QFile log;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        if (a == QLatin1String("--log") && i + 1 < args.size()) {
            log.setFileName(args[++i]);
            if (!log.open(QIODevice::Append))
                return fail(QStringLiteral("demo: cannot write %1").arg(log.fileName()));
        } else if (a.startsWith(QLatin1String("--"))) {
            bool ok = false;
            const qint64 n = i + 1 < args.size() ? args[i + 1].toLongLong(&ok) : 0;
            if (!ok || n < 0 || n > 10000000)
                return fail(QStringLiteral("demo: %1 needs a number").arg(a));
            ++i;
            if (a == QLatin1String("--customers"))
                customers = int(n);
            else if (a == QLatin1String("--items"))
                items = int(n);
            else if (a == QLatin1String("--quotes"))
                quotes = int(n);
            else if (a == QLatin1String("--seed"))
                seed = quint32(n);
            else
                return fail(QStringLiteral("demo: unknown option %1").arg(a));
        } else if (file.isEmpty()) {
            file = a;
        } else {
            return fail(QStringLiteral("demo needs exactly one FILE"));
        }
    }
    if (file.isEmpty())
        return fail(QStringLiteral("demo needs exactly one FILE"));

    AppState state;
    DemoMessenger messenger;
    QString error;
    if (!openShared(state, messenger, file, &error))
        return fail(error);
    DbError e;
    // Demo records go only into a sound file.
    if ((e = state.db().quickCheck()))
        return fail(e.description);
    // Bulk demo records need not make and delete the rollback journal for every
    // transaction. Every write still reaches the disk before it counts: other
    // copies may be working in the file.
    for (const char *pragma : {"PRAGMA journal_mode = TRUNCATE", "PRAGMA temp_store = MEMORY"}) {
        if ((e = state.db().execute(QString::fromLatin1(pragma))))
            return fail(e.description);
    }

    DemoBusiness business(seed, state.clock);
    if (customers > 0 && (e = business.addCustomers(state.db(), customers)))
        return fail(QStringLiteral("customers: %1").arg(e.description));
    if (items > 0 && (e = business.addItems(state.db(), items)))
        return fail(QStringLiteral("items: %1").arg(e.description));

    DemoQuotes::Counts counts;
    if (quotes > 0) {
        // One line per committed batch, handed to the system before the next batch starts.
        const auto logCommit = [&log](const QStringList &entries) {
            if (log.isOpen() && log.write("commit " + entries.join(u' ').toUtf8() + '\n') > 0)
                log.flush();
        };
        if ((e = DemoQuotes::addTo(state, quotes, seed, &counts, logCommit))) {
            const QString shown = messenger.shown.isEmpty() ? QString() : QStringLiteral(" (") + messenger.shown.last() + u')';
            return fail(QStringLiteral("quotes: %1%2; %3 quotes were added").arg(e.description, shown).arg(counts.quotes));
        }
    }
    // Back to the journal every copy of the program uses; this also removes it.
    state.db().execute(QStringLiteral("PRAGMA journal_mode = DELETE"));
    std::printf("%s: added %d customers, %d items, %d quotes (%d invoiced, %d paid)\n", qPrintable(file), customers,
                items, counts.quotes, counts.invoices, counts.paid);
    return 0;
}
