// Damaged data files repaired by the data tool as a user would after a disk fault or
// a lost write: each kind of damage gives back every row its leaf pages still hold,
// and a repair killed at any moment leaves the data file whole, either as it was or
// repaired, with nothing half-written beside it once the next repair has run.
#include "core/data/database.h"
#include "support/datatoolrun.h"
#include "support/filedamage.h"
#include "support/suitefigures.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

int envNumber(const char *name, int fallback)
{
    bool ok = false;
    const int v = qEnvironmentVariableIntValue(name, &ok);
    return ok && v > 0 ? v : fallback;
}

/// A demo file made by the data tool: `quotes` quotes on 300 customers.
QString makeDemo(const QString &path, int quotes)
{
    QString err;
    if (DataToolRun::run({QStringLiteral("create"), path}, nullptr, &err) != 0
        || DataToolRun::run({QStringLiteral("demo"), path, QStringLiteral("--customers"), QStringLiteral("300"),
                             QStringLiteral("--items"), QStringLiteral("100"), QStringLiteral("--quotes"),
                             QString::number(quotes), QStringLiteral("--seed"), QStringLiteral("21")},
                            nullptr, &err)
               != 0)
        return err;
    QFile::remove(path.chopped(4) + QStringLiteral(".ldb"));
    return {};
}

qint64 scalar(Database &db, const QString &sql)
{
    QVariant v;
    EXPECT_FALSE(db.scalar(sql, {}, &v)) << sql.toStdString();
    return v.toLongLong();
}

/// The leaf pages of a table with the rows each holds, and the root pages of every table and index.
struct Layout {
    QHash<QString, QList<std::pair<int, int>>> leaves;
    QHash<QString, int> roots;
    QHash<QString, qint64> rows;
    int pageSize = 0;
    qint64 size = 0;

    explicit Layout(const QString &path)
    {
        DbError e;
        auto db = Database::open(path, Database::Mode::Exclusive, &e);
        EXPECT_TRUE(db) << e.description.toStdString();
        if (!db)
            return;
        pageSize = int(scalar(*db, QStringLiteral("PRAGMA page_size")));
        EXPECT_FALSE(db->readRows(QStringLiteral("SELECT name, rootpage FROM sqlite_master WHERE rootpage > 0"), {},
                                  [this](const StoredRow &r) {
                                      roots[r.text(0)] = r.value(1).toInt();
                                      return DbError();
                                  }));
        EXPECT_FALSE(db->readRows(QStringLiteral("SELECT name, pageno, ncell FROM dbstat WHERE pagetype = 'leaf' ORDER BY pageno"),
                                  {}, [this](const StoredRow &r) {
                                      leaves[r.text(0)] << std::pair{r.value(1).toInt(), r.value(2).toInt()};
                                      return DbError();
                                  }));
        for (const char *table : {"quotes", "customers", "items", "categories", "AccountNames"})
            rows[QLatin1String(table)] = scalar(*db, QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table)));
        size = QFileInfo(path).size();
    }
    /// Rows of `table` on leaf pages the damage left: within the first `kept` pages and not zeroed.
    qint64 readable(const QString &table, int kept, const QList<int> &zeroed) const
    {
        qint64 n = 0;
        for (const auto &[page, cells] : leaves.value(table))
            n += page <= kept && !zeroed.contains(page) ? cells : 0;
        return n;
    }
};

/// Files in the data file's folder and its Backups folder that a finished run never leaves.
QStringList scratchFiles(const QString &folder)
{
    QStringList out;
    for (const QString &dir : {folder, folder + QStringLiteral("/Backups")}) {
        for (const QString &name : QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
            if (name.startsWith(u'.') || name.endsWith(QLatin1String("-journal")))
                out << dir + u'/' + name;
        }
    }
    return out;
}

TEST(DamagedRepair, EachKindOfDamageGivesBackTheRowsItsLeafPagesHold)
{
    QTemporaryDir dir;
    const QString base = dir.filePath(QStringLiteral("base.mdb"));
    const QString made = makeDemo(base, envNumber("TALLYMAN_REPAIR_QUOTES", 10000));
    ASSERT_TRUE(made.isEmpty()) << made.toStdString();
    const Layout layout(base);
    const int pages = int(layout.size / layout.pageSize);
    const auto root = [&layout](const char *name) { return layout.roots.value(QLatin1String(name)); };

    struct Damage {
        QString name;
        qint64 cutTo;       ///< bytes kept, or 0
        QList<int> zeroed;  ///< pages overwritten with zeros
    };
    const qint64 size = layout.size;
    const int page = layout.pageSize;
    const QList<Damage> cases = {
        {QStringLiteral("cut to its first page"), page, {}},
        {QStringLiteral("cut to a quarter"), size / 4, {}},
        {QStringLiteral("cut to half"), size / 2, {}},
        {QStringLiteral("cut to three quarters"), size / 4 * 3, {}},
        {QStringLiteral("cut by its last 100 pages"), size - 100 * page, {}},
        {QStringLiteral("cut by its last 10 pages"), size - 10 * page, {}},
        {QStringLiteral("cut by its last page"), size - page, {}},
        {QStringLiteral("cut 1,000 bytes into its last page"), size - page + 1000, {}},
        {QStringLiteral("the quotes' root page zeroed"), 0, {root("quotes")}},
        {QStringLiteral("the customers' root page zeroed"), 0, {root("customers")}},
        {QStringLiteral("the items' root page zeroed"), 0, {root("items")}},
        {QStringLiteral("the categories' and accounts' pages zeroed"), 0, {root("categories"), root("AccountNames")}},
        {QStringLiteral("the quotes' root and their number index zeroed"), 0, {root("quotes"), root("ux_quotes_QuoteNum")}},
        {QStringLiteral("every table's root page zeroed"), 0, {root("quotes"), root("customers"), root("items")}},
    };
    QStringList figures;
    for (const Damage &d : cases) {
        SCOPED_TRACE(d.name.toStdString());
        QTemporaryDir caseDir;
        const QString path = caseDir.filePath(QStringLiteral("tlydata.mdb"));
        ASSERT_TRUE(QFile::copy(base, path));
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        if (d.cutTo)
            FileDamage::cutTo(path, d.cutTo);
        for (const int p : d.zeroed)
            FileDamage::zeroPage(path, p);
        const QByteArray damaged = FileDamage::hash(path);
        const int kept = d.cutTo ? int(d.cutTo / page) : pages;

        QString out, err;
        const int code = DataToolRun::run({QStringLiteral("repair"), path, QStringLiteral("--accept-loss")}, &out, &err);
        const qint64 quotesLeft = layout.readable(QStringLiteral("quotes"), kept, d.zeroed);
        const qint64 customersLeft = layout.readable(QStringLiteral("customers"), kept, d.zeroed);
        if (quotesLeft == 0 && customersLeft == 0 && layout.readable(QStringLiteral("items"), kept, d.zeroed) == 0) {
            // Nothing left to read: refused in words of its own, the file left as it was.
            EXPECT_EQ(code, 1);
            EXPECT_TRUE(err.contains(QStringLiteral("no record in it could be read"))) << err.toStdString();
            EXPECT_FALSE(err.contains(QStringLiteral("malformed"))) << err.toStdString();
            EXPECT_EQ(FileDamage::hash(path), damaged);
            figures << QStringLiteral("%1: nothing left to read, refused").arg(d.name);
            continue;
        }
        ASSERT_EQ(code, 0) << err.toStdString();
        EXPECT_FALSE(out.contains(QStringLiteral("malformed"))) << out.toStdString();
        DbError e;
        auto db = Database::open(path, Database::Mode::Shared, &e);
        ASSERT_TRUE(db) << e.description.toStdString();
        EXPECT_EQ(db->integrityProblems(), QString());
        const qint64 quotes = scalar(*db, QStringLiteral("SELECT COUNT(*) FROM quotes"));
        const qint64 customers = scalar(*db, QStringLiteral("SELECT COUNT(*) FROM customers"));
        EXPECT_EQ(quotes, quotesLeft);
        EXPECT_EQ(customers, customersLeft);
        EXPECT_EQ(scratchFiles(caseDir.path()).join(u' ').toStdString(), "");
        QStringList counts;
        for (const char *table : {"quotes", "customers", "items", "categories", "AccountNames"}) {
            const QString name = QString::fromLatin1(table);
            counts << QStringLiteral("%1 %2 of %3")
                          .arg(name == QLatin1String("AccountNames") ? QStringLiteral("accounts") : name)
                          .arg(scalar(*db, QStringLiteral("SELECT COUNT(*) FROM %1").arg(name)))
                          .arg(layout.rows.value(name));
        }
        figures << d.name + QStringLiteral(": ") + counts.join(QStringLiteral(", "));
    }
    SuiteFigures::record(QStringLiteral("repair-damage"),
                         QStringLiteral("repair of damaged files (%1 cases, every row its leaf pages held given back "
                                        "unchanged): %2")
                             .arg(cases.size())
                             .arg(figures.join(QStringLiteral("; "))));
}

TEST(DamagedRepair, ARepairKilledAtAnyMomentLeavesTheFileWholeAsItWasOrRepaired)
{
    const quint32 seed = quint32(envNumber("TALLYMAN_CRASH_SEED", 20261225));
    const int wanted = envNumber("TALLYMAN_REPAIR_KILLS", 30);
    QRandomGenerator rng(seed);
    QTemporaryDir dir;
    const QString base = dir.filePath(QStringLiteral("base.mdb"));
    const QString made = makeDemo(base, 3000);
    ASSERT_TRUE(made.isEmpty()) << made.toStdString();
    {
        // The quotes are found through their leaves alone, one leaf of them is lost.
        const Layout layout(base);
        FileDamage::zeroPage(base, layout.roots.value(QStringLiteral("quotes")));
        FileDamage::zeroPage(base, layout.leaves.value(QStringLiteral("quotes")).value(7).first);
    }
    const QByteArray damaged = FileDamage::contents(base);

    // One repair to its end: what a repaired file holds, and how long a repair lives.
    qint64 repairedQuotes = 0;
    int lifetime = 0;
    {
        QTemporaryDir once;
        const QString path = once.filePath(QStringLiteral("tlydata.mdb"));
        ASSERT_TRUE(QFile::copy(base, path));
        QElapsedTimer timer;
        timer.start();
        QString err;
        ASSERT_EQ(DataToolRun::run({QStringLiteral("repair"), path, QStringLiteral("--accept-loss")}, nullptr, &err), 0)
            << err.toStdString();
        lifetime = int(qMax<qint64>(timer.elapsed(), 20)) * 5 / 4;
        DbError e;
        auto db = Database::open(path, Database::Mode::Shared, &e);
        ASSERT_TRUE(db) << e.description.toStdString();
        repairedQuotes = scalar(*db, QStringLiteral("SELECT COUNT(*) FROM quotes"));
    }

    int kills = 0, unchanged = 0, repaired = 0, rounds = 0;
    while (kills < wanted) {
        ASSERT_LT(rounds++, wanted * 4) << "the repairs keep ending before their kill";
        SCOPED_TRACE(QStringLiteral("seed %1, round %2").arg(seed).arg(rounds).toStdString());
        QTemporaryDir caseDir;
        const QString path = caseDir.filePath(QStringLiteral("tlydata.mdb"));
        ASSERT_TRUE(QFile::copy(base, path));
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        {
            DataToolRun run({QStringLiteral("repair"), path, QStringLiteral("--accept-loss")});
            if (run.waitForFinished(int(rng.bounded(quint32(lifetime))))) {
                EXPECT_EQ(run.finish(), 0) << run.err().toStdString();
                continue;
            }
            run.kill();
            ++kills;
        }
        // The data file is whole: the damaged original as it was, or the repaired copy.
        if (FileDamage::contents(path) == damaged) {
            ++unchanged;
        } else {
            ++repaired;
            DbError e;
            auto db = Database::open(path, Database::Mode::Shared, &e);
            ASSERT_TRUE(db) << "a killed repair left a file that does not open: " << e.description.toStdString();
            EXPECT_EQ(db->integrityProblems(), QString());
            EXPECT_EQ(scalar(*db, QStringLiteral("SELECT COUNT(*) FROM quotes")), repairedQuotes);
        }
        // Whatever is in Backups under a data file's name is whole: the damaged original.
        for (const QString &name : QDir(caseDir.filePath(QStringLiteral("Backups"))).entryList({QStringLiteral("*.mdb")}, QDir::Files)) {
            EXPECT_EQ(FileDamage::contents(caseDir.filePath(QStringLiteral("Backups/") + name)), damaged) << name.toStdString();
        }
        // The next repair ends the work and leaves nothing half-written beside the file.
        QString err;
        ASSERT_EQ(DataToolRun::run({QStringLiteral("repair"), path, QStringLiteral("--accept-loss")}, nullptr, &err), 0)
            << err.toStdString();
        EXPECT_EQ(scratchFiles(caseDir.path()).join(u' ').toStdString(), "");
        DbError e;
        auto db = Database::open(path, Database::Mode::Shared, &e);
        ASSERT_TRUE(db) << e.description.toStdString();
        EXPECT_EQ(scalar(*db, QStringLiteral("SELECT COUNT(*) FROM quotes")), repairedQuotes);
        if (HasFailure())
            return;
    }
    SuiteFigures::record(QStringLiteral("repair-kills"),
                         QStringLiteral("repair: %1 repairs killed at random moments in %2 rounds (seed %3); %4 left "
                                        "the data file as it was, %5 left it repaired; every file whole, no scratch "
                                        "file left after the next repair")
                             .arg(kills)
                             .arg(rounds)
                             .arg(seed)
                             .arg(unchanged)
                             .arg(repaired));
}

} // namespace
