/*
 * Makes the benchmark data files on demand, mostly by running the data tool as a child process. A
 * request hands a file name and a maker to made(), which returns the cached path or runs the
 * maker. Each maker works under a .building.mdb name and renames to the final name as its last
 * step, so a build that stops halfway is not taken for a finished file. The stress maker starts
 * from a copy of the demo file, which may have to be made first.
 */
#include "support/bigfile.h"

#include "core/data/lockfile.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QSqlQuery>
#include <cstdio>
#include <functional>

namespace {

// With the originals this gives 10 x 99,999 = 999,990 quotes.
constexpr int StressCopies = 9;

QString cacheDirectory()
{
    const QString dir = qEnvironmentVariable("TALLYMAN_BENCH_DIR", QStringLiteral("/tmp/tallyman-bench"));
    QDir().mkpath(dir);
    return dir;
}

bool runToolHere(const QStringList &args)
{
    // Waits without a time limit, as a build can take minutes. A crash or a tool that could not be
    // started gives false too.
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(QStringLiteral(TALLYMAN_DATA_TOOL), args);
    return p.waitForFinished(-1) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

bool fail(const QString &what, const DbError &e)
{
    std::fprintf(stderr, "%s: %s\n", qPrintable(what), qPrintable(e.description));
    return false;
}

/// The quotes below 100,000 copied `copies` times over, at numbers k * 100,000 above
/// them and at other customers.
bool multiplyQuotes(Database &db, int copies)
{
    // Read from the table itself, so the copy carries each column; both lists below keep this
    // order, which pairs target and source in the INSERT.
    QStringList cols;
    {
        SelectedRows q;
        if (DbError e = db.select(q, QStringLiteral("SELECT name FROM pragma_table_info('quotes') ORDER BY cid")))
            return fail(QStringLiteral("columns"), e);
        while (q.next())
            cols << q.value(0).toString();
    }
    QStringList quoted, picked;
    for (const QString &c : cols) {
        quoted << Database::quotedName(c);
        // These two columns get expressions whose %1 and %2 stay open until the loop fills them.
        // The customer shift wraps within 1 to 99,999: in copy 1, customer 99,000 becomes (98,999
        // + 7,919) % 99,999 + 1 = 6,920.
        if (c.compare(QStringLiteral("QuoteNum"), Qt::CaseInsensitive) == 0)
            picked << QStringLiteral("q.QuoteNum + %1");
        else if (c.compare(QStringLiteral("customerID"), Qt::CaseInsensitive) == 0)
            picked << QStringLiteral("((q.customerID - 1 + %2) % 99999) + 1");
        else
            picked << QStringLiteral("q.") + Database::quotedName(c);
    }
    // Both lists go in with one arg() call, which does not rescan inserted text, so the
    // placeholders inside `picked` survive. The WHERE keeps each pass to the originals: copy 1
    // turns quote 249 into 100249, which copy 2 must not read.
    const QString copy = QStringLiteral("INSERT INTO quotes (%1) SELECT %2 FROM quotes q WHERE q.QuoteNum < 100000")
                             .arg(quoted.join(QStringLiteral(", ")), picked.join(QStringLiteral(", ")));
    if (DbError e = db.begin())
        return fail(QStringLiteral("begin"), e);
    for (int k = 1; k <= copies; ++k) {
        if (DbError e = db.execute(copy.arg(k * 100000).arg(k * 7919)))
            return fail(QStringLiteral("copies"), e);
    }
    if (DbError e = db.commit())
        return fail(QStringLiteral("commit"), e);
    return true;
}

bool makeDemoFile(const QString &target, int quotes)
{
    // Leftovers of an interrupted build go first; an old journal could otherwise be applied to the
    // new file.
    const QString building = target + QStringLiteral(".building.mdb");
    for (const QString &f : {building, building + QStringLiteral("-journal"), LockFile::pathFor(building)})
        QFile::remove(f);
    std::fprintf(stderr, "making %s once (a few minutes)...\n", qPrintable(target));
    if (!runToolHere({QStringLiteral("create"), building}) || !BigFile::fillDemo(building, quotes))
        return false;
    // The lock file is named after the building path, so the rename would leave it behind.
    QFile::remove(LockFile::pathFor(building));
    return QFile::rename(building, target);
}

bool makeStressFile(const QString &target)
{
    const QString source = BigFile::demo();
    if (source.isEmpty())
        return false;
    const QString building = target + QStringLiteral(".building.mdb");
    for (const QString &f : {building, building + QStringLiteral("-journal"), LockFile::pathFor(building)})
        QFile::remove(f);
    std::fprintf(stderr, "making %s once (a few minutes)...\n", qPrintable(target));
    if (!QFile::copy(source, building))
        return false;
    {
        // This block closes the database before its lock file is removed and the file renamed.
        DbError e;
        std::unique_ptr<Database> db = Database::open(building, Database::Mode::Exclusive, &e);
        if (!db)
            return fail(QStringLiteral("open"), e);
        if (!multiplyQuotes(*db, StressCopies))
            return false;
    }
    QFile::remove(LockFile::pathFor(building));
    return QFile::rename(building, target);
}

bool makeInventoryFile(const QString &target, int items)
{
    const QString building = target + QStringLiteral(".building.mdb");
    QFile::remove(building);
    if (!runToolHere({QStringLiteral("create"), building})
        || !runToolHere({QStringLiteral("demo"), building, QStringLiteral("--items"), QString::number(items),
                         QStringLiteral("--seed"), QStringLiteral("7")}))
        return false;
    return QFile::rename(building, target);
}

QString made(const QString &name, const std::function<bool(const QString &)> &make)
{
    const QString path = cacheDirectory() + u'/' + name;
    if (QFile::exists(path) || make(path))
        return path;
    return QString();
}

} // namespace

QString BigFile::cacheDir()
{
    return cacheDirectory();
}

QString BigFile::demo(int quotes)
{
    return made(QStringLiteral("demo-%1.mdb").arg(quotes), [quotes](const QString &p) { return makeDemoFile(p, quotes); });
}

bool BigFile::fillDemo(const QString &source, int quotes)
{
    // For 99,999 quotes the rest is 99,499. The heavy customer's run must come first, while that
    // customer is the only one there to receive quotes.
    const QString rest = QString::number(quotes - HeavyQuotes);
    // The items first: a new file or database holds none to quote.
    return runToolHere({QStringLiteral("demo"), source, QStringLiteral("--customers"), QStringLiteral("1"),
                        QStringLiteral("--items"), QStringLiteral("20000"), QStringLiteral("--quotes"),
                        QString::number(HeavyQuotes), QStringLiteral("--seed"), QStringLiteral("3")})
           && runToolHere({QStringLiteral("demo"), source, QStringLiteral("--customers"), QStringLiteral("99998"),
                           QStringLiteral("--quotes"), rest, QStringLiteral("--seed"), QStringLiteral("7")});
}

QString BigFile::stress()
{
    return made(QStringLiteral("stress-1M.mdb"), makeStressFile);
}

QString BigFile::quotesLabel(int quotes)
{
    // A fixed locale keeps the comma grouping whatever the machine's settings.
    return QLocale(QLocale::English).toString(quotes) + QStringLiteral(" quotes");
}

QString BigFile::inventory(int items)
{
    return made(QStringLiteral("inventory-big.mdb"), [items](const QString &p) { return makeInventoryFile(p, items); });
}

std::unique_ptr<Database> BigFile::open(const QString &path)
{
    DbError e;
    std::unique_ptr<Database> db = Database::open(path, Database::Mode::Shared, &e);
    if (!db)
        fail(QStringLiteral("open"), e);
    return db;
}
