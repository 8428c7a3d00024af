#include "core/data/repair.h"

#include "core/data/backupcopy.h"
#include "core/data/compaction.h"
#include "core/data/database.h"
#include "core/data/filesync.h"
#include "core/data/schema.h"
#include "core/quotes/quotelines.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSqlError>
#include <limits>

namespace {
// The tables in the order they are told, with the words that tell them.
const std::pair<const char *, const char *> kTables[] = {
    {"customers", "Customers"}, {"quotes", "quotes"},        {"items", "items"},
    {"categories", "categories"}, {"AccountNames", "accounts"}, {"Admin", "Admin row"},
    {"QuoteLines", "quote lines"},
};

QStringList columnsOf(Database &db, const QString &table, DbError *error)
{
    SelectedRows q;
    QStringList names;
    *error = db.select(q, QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid"), {table});
    while (!*error && q.next())
        names << q.text(0);
    if (!*error && q.error())
        *error = q.error();
    return names;
}

/// The first row from `from` on can be reached: 1 and its rowid, 0 when there is
/// none, -1 when the way to it is damaged.
int probe(Database &db, const QString &table, qint64 from, qint64 *rowid)
{
    SelectedRows q;
    if (db.select(q, QStringLiteral("SELECT rowid FROM %1 WHERE rowid >= ? ORDER BY rowid LIMIT 1").arg(Database::quotedName(table)),
                  {from}))
        return -1;
    if (q.next()) {
        *rowid = q.value(0).toLongLong();
        return 1;
    }
    return q.error() ? -1 : 0;
}

/// After a read failed at `from`: where to read on from, or false when nothing
/// further can be reached. A row that can be found but not read is passed over.
bool resumePoint(Database &db, const QString &table, qint64 from, qint64 *resume)
{
    constexpr qint64 top = std::numeric_limits<qint64>::max();
    qint64 next = 0;
    const int found = probe(db, table, from, &next);
    if (found == 0)
        return false;
    if (found == 1) {
        // The row itself is damaged.
        if (next == top)
            return false;
        *resume = next + 1;
        return true;
    }
    // The page holding `from` is unreadable: find the first rowid past it from
    // which the table can be read again (seeks past a damaged page succeed).
    // Distances are unsigned: from the lowest rowid to the highest is 2^64 - 1.
    const quint64 room = quint64(top) - quint64(from);
    auto past = [from, room](quint64 distance) { return distance >= room ? top : qint64(quint64(from) + distance); };
    quint64 step = 1;
    qint64 bad = from;
    qint64 good = 0;
    for (;;) {
        const qint64 at = past(step);
        qint64 ignored = 0;
        if (probe(db, table, at, &ignored) >= 0) {
            good = at;
            break;
        }
        if (at == top)
            return false;
        bad = at;
        step = step >= room / 2 ? room : step * 2;
    }
    while (quint64(good) - quint64(bad) > 1) {
        const qint64 mid = qint64(quint64(bad) + (quint64(good) - quint64(bad)) / 2);
        qint64 ignored = 0;
        if (probe(db, table, mid, &ignored) >= 0)
            good = mid;
        else
            bad = mid;
    }
    *resume = good;
    return true;
}

QString count(qint64 n)
{
    return QLocale(QLocale::English).toString(n);
}
} // namespace

QString Repair::Report::text() const
{
    if (wasSound)
        return QStringLiteral("The data file is sound; its indexes were rebuilt.");
    QStringList parts;
    for (const Table &t : tables) {
        parts << (t.total >= 0 ? QStringLiteral("%1 %2 of %3").arg(t.label, count(t.recovered), count(t.total))
                               : QStringLiteral("%1 %2 (some could not be read)").arg(t.label, count(t.recovered)));
    }
    return parts.join(QStringLiteral(", ")) + QStringLiteral(" recovered. The damaged file was kept as '%1'.").arg(backup);
}

qint64 Repair::indexedCount(Database &source, const QString &table)
{
    // The indexes of a table lie in pages of their own: one that can still be read
    // knows how many rows the table held. COUNT(rowid) is read from the index
    // alone; COUNT(*) would open the table's own first page.
    qint64 best = -1;
    SelectedRows q;
    QStringList indexes;
    if (!source.select(q, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = ?"), {table})) {
        while (q.next())
            indexes << q.text(0);
    }
    q.finish();
    for (const QString &index : indexes) {
        QVariant n;
        if (!source.scalar(QStringLiteral("SELECT COUNT(rowid) FROM %1 INDEXED BY %2")
                               .arg(Database::quotedName(table), Database::quotedName(index)),
                           {}, &n))
            best = qMax(best, n.toLongLong());
    }
    return best;
}

DbError Repair::salvageTable(Database &source, Database &fresh, const QString &table, Table *counts)
{
    DbError e;
    const QStringList have = columnsOf(source, table, &e);
    if (e)
        return e;
    const QStringList want = columnsOf(fresh, table, &e);
    if (e)
        return e;
    QStringList common;
    for (const QString &c : want) {
        if (have.contains(c, Qt::CaseInsensitive))
            common << Database::quotedName(c);
    }
    if (common.isEmpty())
        return {};
    const QString name = Database::quotedName(table);
    const QString read = QStringLiteral("SELECT rowid, %1 FROM %2 WHERE rowid >= ? ORDER BY rowid").arg(common.join(u','), name);
    const QString insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                               .arg(name, common.join(u','), QStringList(common.size(), QStringLiteral("?")).join(u','));
    qint64 from = std::numeric_limits<qint64>::min();
    qint64 unusable = 0;  // rows read whose values the fresh file refuses
    bool damaged = false;
    for (;;) {
        SelectedRows q;
        bool failed = source.select(q, read, {from}).number != 0;
        bool atEnd = false;
        while (!failed && q.next()) {
            QVariantList values;
            for (int i = 1; i <= common.size(); ++i)
                values << q.value(i);
            const qint64 rowid = q.value(0).toLongLong();
            atEnd = rowid == std::numeric_limits<qint64>::max();
            from = atEnd ? rowid : rowid + 1;
            if (fresh.execute(insert, values))
                ++unusable;
            else
                ++counts->recovered;
        }
        failed = failed || q.error();
        q.finish();
        if (!failed || atEnd)
            break;
        damaged = true;
        if (!resumePoint(source, table, from, &from))
            break;
    }
    const qint64 indexed = indexedCount(source, table);
    counts->total = qMax(indexed, counts->recovered + unusable);
    if (damaged && indexed < 0)
        counts->total = -1;
    return {};
}

DbError Repair::completeRows(Database &fresh)
{
    // A file cannot be opened without its Admin row, an account and "Service";
    // what was lost of them is made afresh, the counters ahead of the numbers kept.
    QVariant n;
    if (DbError e = fresh.scalar(QStringLiteral("SELECT COUNT(*) FROM Admin"), {}, &n))
        return e;
    if (n.toLongLong() == 0) {
        if (DbError e = fresh.execute(QStringLiteral(
                "INSERT INTO Admin (QuoteNumber, CustomerNumber, tax, company_name, company_phone, Address, CityStZip, "
                "Header, Footer, InvTracking) VALUES ((SELECT COALESCE(MAX(QuoteNum), 0) + 1 FROM quotes), "
                "(SELECT COALESCE(MAX(CustomerID), 0) + 1 FROM customers), 0, '', '', '', '', '', '', 1)")))
            return e;
    }
    if (DbError e = fresh.execute(QStringLiteral(
            "INSERT INTO AccountNames (Name) SELECT DISTINCT AcctName FROM customers WHERE AcctName IS NOT NULL "
            "AND AcctName <> '' AND AcctName NOT IN (SELECT Name FROM AccountNames)")))
        return e;
    if (DbError e = fresh.scalar(QStringLiteral("SELECT COUNT(*) FROM AccountNames"), {}, &n))
        return e;
    if (n.toLongLong() == 0) {
        if (DbError e = fresh.execute(QStringLiteral("INSERT INTO AccountNames (Name) VALUES (?)"), {Schema::defaultAccount()}))
            return e;
    }
    return fresh.execute(QStringLiteral("INSERT INTO categories (Name) SELECT ? WHERE NOT EXISTS "
                                        "(SELECT 1 FROM categories WHERE Name = ?)"),
                         {Schema::serviceCategory(), Schema::serviceCategory()});
}

DbError Repair::salvage(Database &source, Database &fresh, Report *report)
{
    if (DbError e = fresh.begin())
        return e;
    // The schema writer's own rows give way to the file's.
    for (const char *table : {"Admin", "AccountNames", "categories"}) {
        if (DbError e = fresh.execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)))) {
            fresh.rollback();
            return e;
        }
    }
    for (const auto &[table, label] : kTables) {
        Table counts;
        counts.label = QString::fromLatin1(label);
        if (DbError e = salvageTable(source, fresh, QString::fromLatin1(table), &counts)) {
            fresh.rollback();
            return e;
        }
        report->tables << counts;
    }
    if (DbError e = completeRows(fresh)) {
        fresh.rollback();
        return e;
    }
    // Lines whose quote was lost go; a quote whose lines were lost has them derived
    // again from its line columns.
    DbError e = fresh.execute(QStringLiteral("DELETE FROM QuoteLines WHERE QuoteNum NOT IN (SELECT QuoteNum FROM quotes)"));
    if (!e)
        e = QuoteLines::deriveMissing(fresh);
    if (e) {
        fresh.rollback();
        return e;
    }
    return fresh.commit();
}

DbError Repair::run(const QString &path, const QDateTime &now, Report *report)
{
    *report = {};
    DbError e;
    std::unique_ptr<Database> source = Database::openForRepair(path, &e);
    if (!source)
        return e;
    const QString real = QFileInfo(path).canonicalFilePath();
    const QString problems = source->integrityProblems();
    if (problems.isEmpty()) {
        report->wasSound = true;
        if ((e = BackupCopy::write(*source, now, &report->backup)))
            return e;
        return source->execute(QStringLiteral("REINDEX"));
    }

    const QString scratch = Compaction::scratchName(real, QStringLiteral("repair"));
    auto failed = [&scratch](const DbError &error) {
        QFile::remove(scratch);
        QFile::remove(scratch + QStringLiteral("-journal"));
        return DbError::make(error.number, QStringLiteral("The data file could not be repaired: ") + error.description);
    };
    if ((e = Schema::create(scratch)))
        return failed(e);
    {
        std::unique_ptr<Database> fresh = Database::open(scratch, Database::Mode::Exclusive, &e);
        if (!fresh)
            return failed(e);
        if ((e = salvage(*source, *fresh, report)))
            return failed(e);
        const QString left = fresh->integrityProblems();
        if (!left.isEmpty())
            return failed(DbError::make(DbError::Damaged, QStringLiteral("the repaired copy failed its check: ") + left));
    }
    qint64 recovered = 0;
    for (const Table &t : report->tables)
        recovered += t.recovered;
    if (recovered == 0)
        return failed(DbError::make(DbError::Damaged, QStringLiteral("no record could be read (%1)").arg(problems)));

    // The damaged original is kept as it is, beside the other backups.
    const QString folder = BackupCopy::folderFor(real);
    QString kept = QDir(folder).absoluteFilePath(QFileInfo(BackupCopy::nameFor(real, now)).completeBaseName()
                                                 + QStringLiteral(" damaged.mdb"));
    for (int n = 2; QFileInfo::exists(kept); ++n)
        kept = QDir(folder).absoluteFilePath(QFileInfo(BackupCopy::nameFor(real, now)).completeBaseName()
                                             + QStringLiteral(" damaged-%1.mdb").arg(n));
    QString error;
    if (!QDir().mkpath(folder) || !QFile::copy(real, kept) || !FileSync::syncFile(kept, &error))
        return failed(DbError::make(DbError::General, QStringLiteral("the damaged file could not be kept as '%1' %2")
                                                          .arg(kept, error)));
    report->backup = kept;
    if ((e = Compaction::replaceWith(scratch, real)))
        return failed(e);
    source.reset();
    return {};
}
