#include "support/bigfile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <cstdio>
#include <functional>

namespace {

constexpr int ToolQuotes = 50000;
constexpr int Copies = 19;

QString cacheDirectory()
{
    const QString dir = qEnvironmentVariable("TALLYMAN_BENCH_DIR", QStringLiteral("/tmp/tallyman-bench"));
    QDir().mkpath(dir);
    return dir;
}


bool runToolHere(const QStringList &args)
{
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

bool multiplyQuotes(Database &db)
{
    QStringList cols;
    {
        SelectedRows q;
        if (DbError e = db.select(q, QStringLiteral("SELECT name FROM pragma_table_info('quotes') ORDER BY cid")))
            return fail(QStringLiteral("columns"), e);
        while (q.next())
            cols << q.value(0).toString();
    }
    auto selectList = [&cols](const QString &number, const QString &customer, const QString &date) {
        QStringList out;
        for (const QString &c : cols) {
            if (c.compare(QStringLiteral("QuoteNum"), Qt::CaseInsensitive) == 0)
                out << number;
            else if (c.compare(QStringLiteral("customerID"), Qt::CaseInsensitive) == 0)
                out << customer;
            else if (c.compare(QStringLiteral("Date"), Qt::CaseInsensitive) == 0)
                out << date;
            else
                out << QStringLiteral("q.") + Database::quotedName(c);
        }
        return out.join(QStringLiteral(", "));
    };
    QStringList quoted;
    for (const QString &c : cols)
        quoted << Database::quotedName(c);
    const QString into = QStringLiteral("INSERT INTO quotes (%1) ").arg(quoted.join(QStringLiteral(", ")));

    if (DbError e = db.begin())
        return fail(QStringLiteral("begin"), e);
    for (int k = 1; k <= Copies; ++k) {
        const QString sql = into + QStringLiteral("SELECT %1 FROM quotes q WHERE q.QuoteNum < 100000")
                                       .arg(selectList(QStringLiteral("q.QuoteNum + %1").arg(k * 100000),
                                                       QStringLiteral("((q.customerID - 1 + %1) % 99999) + 1")
                                                           .arg(k * 7919),
                                                       QStringLiteral("q.Date")));
        if (DbError e = db.execute(sql))
            return fail(QStringLiteral("copies"), e);
    }
    if (DbError e = db.execute(QStringLiteral("DELETE FROM quotes WHERE customerID = ?"), {BigFile::HeavyCustomer}))
        return fail(QStringLiteral("heavy customer"), e);
    const QString heavy =
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ")
            .arg(BigFile::HeavyQuotes - 1) +
        into +
        QStringLiteral("SELECT %1 FROM n, (SELECT * FROM quotes WHERE QuoteNum < 100000 LIMIT 1) q")
            .arg(selectList(QStringLiteral("3000000 + n.i"), QString::number(BigFile::HeavyCustomer),
                            QStringLiteral("datetime('2023-01-01 09:00:00', '+' || n.i || ' days')")));
    if (DbError e = db.execute(heavy))
        return fail(QStringLiteral("heavy quotes"), e);
    if (DbError e = db.commit())
        return fail(QStringLiteral("commit"), e);
    return true;
}

bool makeCustomersFile(const QString &target)
{
    if (QFile::exists(target))
        return true;
    const QString building = cacheDirectory() + QStringLiteral("/customers-big.building.mdb");
    for (const QString &f : {building, building + QStringLiteral("-journal"), cacheDirectory() + QStringLiteral("/customers-big.building.ldb")})
        QFile::remove(f);
    std::fprintf(stderr, "making %s once (a few minutes)...\n", qPrintable(target));
    if (!runToolHere({QStringLiteral("create"), building}) ||
        !runToolHere({QStringLiteral("demo"), building, QStringLiteral("--customers"), QStringLiteral("99999"),
                  QStringLiteral("--items"), QStringLiteral("2000"), QStringLiteral("--quotes"),
                  QString::number(ToolQuotes), QStringLiteral("--seed"), QStringLiteral("7")}))
        return false;
    {
        DbError e;
        std::unique_ptr<Database> db = Database::open(building, Database::Mode::Exclusive, &e);
        if (!db)
            return fail(QStringLiteral("open"), e);
        if (!multiplyQuotes(*db))
            return false;
    }
    QFile::remove(cacheDirectory() + QStringLiteral("/customers-big.building.ldb"));
    return QFile::rename(building, target);
}


/// `target` made from a copy of the customers file: `keepQuotes` of its quotes
/// (all when 0) and 20,000 more items through the data tool.
bool makeReportsFile(const QString &target, int keepQuotes)
{
    const QString source = BigFile::customers();
    if (source.isEmpty())
        return false;
    const QString building = target + QStringLiteral(".building.mdb");
    QFile::remove(building);
    std::fprintf(stderr, "making %s once (a few minutes)...\n", qPrintable(target));
    if (!QFile::copy(source, building))
        return false;
    if (keepQuotes > 0) {
        DbError e;
        std::unique_ptr<Database> db = Database::open(building, Database::Mode::Exclusive, &e);
        if (!db)
            return fail(QStringLiteral("open"), e);
        if ((e = db->execute(QStringLiteral("DELETE FROM quotes WHERE rowid NOT IN "
                                            "(SELECT rowid FROM quotes ORDER BY rowid LIMIT ?)"),
                             {keepQuotes})))
            return fail(QStringLiteral("fewer quotes"), e);
    }
    if (!runToolHere({QStringLiteral("demo"), building, QStringLiteral("--items"), QStringLiteral("20000"),
                      QStringLiteral("--seed"), QStringLiteral("11")}))
        return false;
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

QString BigFile::customers()
{
    return made(QStringLiteral("customers-big.mdb"), makeCustomersFile);
}

QString BigFile::reports()
{
    return made(QStringLiteral("reports-big.mdb"), [](const QString &p) { return makeReportsFile(p, 0); });
}

QString BigFile::reports100k()
{
    return made(QStringLiteral("reports-100k.mdb"), [](const QString &p) { return makeReportsFile(p, 100000); });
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
