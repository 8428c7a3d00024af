#include "datatool/democommand.h"

#include "core/app/appstate.h"
#include "core/data/database.h"
#include "core/demo/demobusiness.h"
#include "core/demo/demoquotes.h"

#include <QCommandLineParser>
#include <QFile>
#include <iterator>
#include <cstdio>

TALLYMAN_COMMAND(DemoCommand)

namespace {
const char *const Counts[] = {"customers", "items", "quotes", "seed"};
using Numbers = qint64[std::size(Counts)];

// The counts and the seed as given, each left as it was when not given; the message when one is not a number.
QString readNumbers(const QCommandLineParser &line, Numbers &numbers)
{
    for (size_t k = 0; k < std::size(Counts); ++k) {
        const QString option = QString::fromLatin1(Counts[k]);
        if (!line.isSet(option))
            continue;
        bool ok = false;
        numbers[k] = line.value(option).toLongLong(&ok);
        if (!ok || numbers[k] < 0 || numbers[k] > 10000000)
            return QStringLiteral("demo: --%1 needs a number").arg(option);
    }
    return QString();
}

DbError prepareForBulk(Database &db)
{
    // Demo records go only into a sound file.
    if (DbError e = db.quickCheck())
        return e;
    if (db.isServer())
        return DbError();
    // Bulk demo records need not make and delete the rollback journal for every
    // transaction. Every write still reaches the disk before it counts: other
    // copies may be working in the file.
    for (const char *pragma : {"PRAGMA journal_mode = TRUNCATE", "PRAGMA temp_store = MEMORY"}) {
        if (DbError e = db.execute(QString::fromLatin1(pragma)))
            return e;
    }
    return DbError();
}
} // namespace

QList<QCommandLineOption> DemoCommand::options() const
{
    return {
        QCommandLineOption(QStringLiteral("customers"), QStringLiteral("Customers to add."), QStringLiteral("N")),
        QCommandLineOption(QStringLiteral("items"), QStringLiteral("Items to add."), QStringLiteral("N")),
        QCommandLineOption(QStringLiteral("quotes"), QStringLiteral("Quotes to add."), QStringLiteral("N")),
        QCommandLineOption(QStringLiteral("seed"), QStringLiteral("Seed of the generator."), QStringLiteral("S")),
        QCommandLineOption(QStringLiteral("log"), QStringLiteral("Append a line to LOG after each committed batch."),
                           QStringLiteral("LOG")),
    };
}

int DemoCommand::run(const QCommandLineParser &line)
{
    const QString file = line.positionalArguments().first();
    Numbers numbers = {0, 0, 0, 1};
    if (const QString wrong = readNumbers(line, numbers); !wrong.isEmpty())
        return fail(wrong);
    const int customers = int(numbers[0]), items = int(numbers[1]), quotes = int(numbers[2]);
    const quint32 seed = quint32(numbers[3]);
    QFile log;
    if (line.isSet(QStringLiteral("log"))) {
        log.setFileName(line.value(QStringLiteral("log")));
        if (!log.open(QIODevice::Append))
            return fail(QStringLiteral("demo: cannot write %1").arg(log.fileName()));
    }

    AppState state;
    QString error;
    if (!openShared(state, file, &error))
        return fail(error);
    DbError e = prepareForBulk(state.db());
    if (e)
        return fail(e.description);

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
            return fail(QStringLiteral("quotes: %1; %2 quotes were added").arg(e.description).arg(counts.quotes));
        }
    }
    // Back to the journal every copy of the program uses; this also removes it.
    if (!state.db().isServer() && (e = state.db().execute(QStringLiteral("PRAGMA journal_mode = DELETE"))))
        return fail(QStringLiteral("journal: %1").arg(e.description));
    std::printf("%s: added %d customers, %d items, %d quotes (%d invoiced, %d paid)\n", qPrintable(file), customers,
                items, counts.quotes, counts.invoices, counts.paid);
    return 0;
}
