#include "core/data/repair.h"

#include "core/app/appstate.h"
#include "core/data/backupcopy.h"
#include "core/data/database.h"
#include "core/data/datasourcecopy.h"
#include "core/data/filereplacement.h"
#include "core/data/filesync.h"
#include "core/data/rowrecovery.h"
#include "core/data/schema.h"
#include "core/data/schemacheck.h"
#include "core/data/scratchfile.h"
#include "core/quotes/consistencycheck.h"
#include "core/quotes/frozenlinestore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <algorithm>
#include <iterator>

namespace {
/// The tables in the order they are told, with the words that tell them and their lost rows.
struct Told {
    const char *table, *label, *one, *many;
};
const Told kTables[] = {
    {"customers", "Customers", "customer number", "customer numbers"},
    {"quotes", "quotes", "quote number", "quote numbers"},
    {"items", "items", "item number", "item numbers"},
    {"categories", "categories", "category", "categories"},
    {"AccountNames", "accounts", "account", "accounts"},
    {"Admin", "Admin row", "", ""},
    {"QuoteLines", "quote lines", "", ""},
};

const Told *toldOf(const QString &table)
{
    for (const Told &t : kTables) {
        if (table.compare(QLatin1String(t.table), Qt::CaseInsensitive) == 0)
            return &t;
    }
    return nullptr;
}

QString count(qint64 n)
{
    return QLocale(QLocale::English).toString(n);
}

/// "quote numbers 4 to 9, 12 and 3 more": whole numbers as runs, texts quoted.
QString keysInWords(QVariantList keys, const QString &one, const QString &many)
{
    constexpr int shown = 4;
    QStringList pieces;
    qsizetype used = 0;
    const bool numbers = std::all_of(keys.cbegin(), keys.cend(), [](const QVariant &v) { return v.typeId() == QMetaType::LongLong; });
    if (numbers) {
        std::sort(keys.begin(), keys.end(), [](const QVariant &a, const QVariant &b) { return a.toLongLong() < b.toLongLong(); });
        for (qsizetype i = 0; i < keys.size() && pieces.size() < shown;) {
            qsizetype j = i;
            while (j + 1 < keys.size() && keys[j + 1].toLongLong() == keys[j].toLongLong() + 1)
                ++j;
            pieces << (j == i ? count(keys[i].toLongLong())
                              : QStringLiteral("%1 to %2").arg(count(keys[i].toLongLong()), count(keys[j].toLongLong())));
            used = j + 1;
            i = j + 1;
        }
    } else {
        std::sort(keys.begin(), keys.end(), [](const QVariant &a, const QVariant &b) { return a.toString() < b.toString(); });
        for (; used < keys.size() && used < shown; ++used)
            pieces << u'\'' + keys[used].toString() + u'\'';
    }
    QString list = pieces.join(QStringLiteral(", "));
    if (used < keys.size())
        list += QStringLiteral(" and %1 more").arg(count(keys.size() - used));
    else if (pieces.size() > 1)
        list.replace(list.lastIndexOf(QStringLiteral(", ")), 2, QStringLiteral(" and "));
    return (keys.size() == 1 ? one : many) + u' ' + list;
}

QString tableCounts(const Repair::Table &t)
{
    QString s = t.total >= 0 ? QStringLiteral("%1 %2 of %3").arg(t.label, count(t.recovered), count(t.total))
                             : QStringLiteral("%1 %2 (how many it held is not known)").arg(t.label, count(t.recovered));
    if (t.fromIndex > 0)
        s += QStringLiteral(" (%1 rebuilt from an index)").arg(count(t.fromIndex));
    return s;
}

/// An engine failure while the copy was written, in the words of what happened.
QString inWords(const DbError &e)
{
    switch (e.number & 0xFF) {
    case 13:
        return QStringLiteral("the disk is full");
    case 10:
        return QStringLiteral("the disk could not be read or written");
    case 8:
    case 14:
        return QStringLiteral("the data file's folder may not be written");
    default:
        return e.description;
    }
}
} // namespace

bool Repair::Report::needsConsent() const
{
    return std::any_of(tables.cbegin(), tables.cend(), [](const Table &t) { return t.lostMost(); });
}

QString Repair::Report::text() const
{
    if (onServer && !findings.isEmpty())
        return QStringLiteral("The database's indexes were rebuilt. The check found: %1").arg(findings.join(QStringLiteral("; ")));
    if (onServer)
        return QStringLiteral("The database is sound; its indexes were rebuilt.");
    if (wasSound)
        return QStringLiteral("The data file is sound; its indexes were rebuilt.");
    if (declined)
        return QStringLiteral("The data file was left as it is.");
    QStringList parts, lost;
    for (const Table &t : tables) {
        parts << tableCounts(t);
        if (!t.lost.isEmpty())
            lost << t.lost;
    }
    QString s = parts.join(QStringLiteral(", ")) + QStringLiteral(" recovered.");
    if (!lost.isEmpty())
        s += QStringLiteral(" Could not be read: ") + lost.join(QStringLiteral("; ")) + u'.';
    return s + QStringLiteral(" The damaged file was kept as '%1'.").arg(backup);
}

QString Repair::Report::lossText() const
{
    QStringList parts;
    for (const Table &t : tables) {
        if (t.recovered < t.total || t.total < 0)
            parts << tableCounts(t) + (t.lost.isEmpty() ? QString() : QStringLiteral(", without ") + t.lost);
    }
    return QStringLiteral("Repair could read only part of the data file: %1.").arg(parts.join(QStringLiteral("; ")));
}

namespace {

// The statement that copies a stored row of `width` values into the fresh file's
// table, and which of the row's values it takes.
using RowInsert = std::pair<QString, QList<int>>;

RowInsert rowInsert(const QString &table, const QStringList &want, const QStringList &have, qsizetype width)
{
    QStringList names;
    QList<int> from;
    for (int i = 0; i < width; ++i) {
        if (want.contains(have[i], Qt::CaseInsensitive)) {
            names << Database::quotedName(have[i]);
            from << i;
        }
    }
    // A row holding none of today's columns is not a row of this table.
    if (names.isEmpty())
        return {QString(), from};
    return {QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(Database::quotedName(table), names.join(u','),
                     QStringList(names.size(), QStringLiteral("?")).join(u',')),
            from};
}

// A value the schema refuses (too big, of the wrong kind, a second copy of a
// unique value) loses its row; any other failure (the disk) loses the repair.
bool refusesRow(const DbError &e)
{
    const int code = e.number & 0xFF;
    return code == 18 || code == 19 || code == 20 || e.isDuplicate();
}

DbError columnNames(Database &fresh, const QString &table, QStringList *names)
{
    SelectedRows q;
    if (DbError e = fresh.select(q, QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid"), {table}))
        return e;
    while (q.next())
        *names << q.text(0);
    return {};
}

} // namespace

DbError Repair::salvageTable(RowRecovery &source, Database &fresh, const QString &table, Table *counts)
{
    QStringList want;
    if (DbError e = columnNames(fresh, table, &want))
        return e;
    const QStringList have = source.columns(table);
    // Per number of values a stored row holds: the statement and the values it takes.
    QHash<qsizetype, RowInsert> inserts;
    qint64 unusable = 0;  // rows read whose values the fresh file refuses
    DbError failed;
    source.rows(table, [&](const QVariantList &values) {
        if (failed)
            return false;
        auto it = inserts.find(values.size());
        if (it == inserts.end())
            it = inserts.insert(values.size(), rowInsert(table, want, have, values.size()));
        const auto &[sql, from] = *it;
        if (sql.isEmpty()) {
            ++unusable;
            return false;
        }
        QVariantList bound;
        for (const int i : from)
            bound << values[i];
        const DbError e = fresh.execute(sql, bound);
        if (e && !refusesRow(e))
            failed = e;
        if (e)
            ++unusable;
        else
            ++counts->recovered;
        return !e;
    });
    if (failed)
        return failed;
    const RowRecovery::Summary s = source.summary(table);
    counts->fromIndex = qMin(s.fromIndex, counts->recovered);
    counts->total = s.damaged && s.total < 0 ? -1 : qMax(s.total, counts->recovered + unusable);
    const QVariantList lost = source.lostKeys(table);
    if (!lost.isEmpty()) {
        const Told *told = toldOf(table);
        counts->lost = told && *told->one ? keysInWords(lost, QLatin1String(told->one), QLatin1String(told->many))
                                          : keysInWords(lost, s.keyColumn, s.keyColumn);
    }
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

DbError Repair::salvage(RowRecovery &source, Database &fresh, Report *report)
{
    // Every table of the fresh file, in the order they are told, then the others.
    QStringList tables;
    SelectedRows q;
    if (DbError e = fresh.select(q, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                                   "AND name NOT LIKE 'sqlite%' ORDER BY name")))
        return e;
    while (q.next())
        tables << q.text(0);
    q.finish();
    std::stable_sort(tables.begin(), tables.end(), [](const QString &a, const QString &b) {
        const auto rank = [](const QString &t) { const Told *told = toldOf(t); return told ? told - kTables : std::size(kTables); };
        return rank(a) < rank(b);
    });
    if (DbError e = fresh.begin())
        return e;
    // The schema writer's own rows give way to the file's.
    for (const char *table : {"Admin", "AccountNames", "categories"}) {
        if (DbError e = fresh.execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)))) {
            static_cast<void>(fresh.rollback()); // the failure above is the one to report
            return e;
        }
    }
    for (const QString &table : tables) {
        Table counts;
        const Told *told = toldOf(table);
        counts.label = told ? QString::fromLatin1(told->label) : table;
        if (DbError e = salvageTable(source, fresh, table, &counts)) {
            static_cast<void>(fresh.rollback()); // the failure above is the one to report
            return e;
        }
        report->tables << counts;
    }
    // A file from before schema version 6 holds its tax rate as a whole percent.
    DbError e;
    if (!source.columns(QStringLiteral("Admin")).contains(Schema::taxRateColumn(), Qt::CaseInsensitive))
        e = SchemaCheck::taxRateFromPercent(fresh);
    // Quotes from before their own tax rate was kept were taxed at the rate of the day.
    const QStringList quoteColumns = source.columns(QStringLiteral("quotes"));
    if (!e && !quoteColumns.isEmpty() && !quoteColumns.contains(Schema::taxRateColumn(), Qt::CaseInsensitive))
        e = fresh.execute(QStringLiteral("UPDATE quotes SET TaxRate = (SELECT COALESCE(MAX(TaxRate), 0) FROM Admin)"));
    // Lines whose quote was lost go; a quote whose lines were lost has them derived
    // again from its line columns.
    if (!e)
        e = fresh.execute(QStringLiteral("DELETE FROM QuoteLines WHERE QuoteNum NOT IN (SELECT QuoteNum FROM quotes)"));
    if (!e)
        e = FrozenLineStore::deriveMissing(fresh);
    if (!e)
        e = completeRows(fresh);
    if (e) {
        static_cast<void>(fresh.rollback()); // the failure above is the one to report
        return e;
    }
    return fresh.commit();
}

namespace {
/// Copies the damaged original into the Backups folder under a name of its own,
/// whole or not at all: written into a scratch file, flushed, then named.
bool keepDamaged(const QString &real, const QDateTime &now, QString *kept, QString *error)
{
    const SideFile::Model model = SideFile::of(real);
    const QString folder = BackupCopy::folderFor(real);
    if (!SideFile::makeFolder(folder, model, error))
        return false;
    const QString base = QFileInfo(real).completeBaseName();
    // What a repair killed on its way left here goes first.
    ScratchFile::removeStale(folder, base);
    ScratchFile scratch;
    if (!scratch.make(folder, base, QStringLiteral("damaged"), model, error))
        return false;
    QFile from(real), to(scratch.path());
    if (!from.open(QIODevice::ReadOnly) || !to.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        *error = from.isOpen() ? to.errorString() : from.errorString();
        return false;
    }
    while (!from.atEnd()) {
        const QByteArray chunk = from.read(1 << 20);
        if (chunk.isEmpty() || to.write(chunk) != chunk.size()) {
            *error = to.errorString();
            return false;
        }
    }
    to.close();
    if (!FileSync::syncFile(scratch.path(), error))
        return false;
    const QString stem = QFileInfo(BackupCopy::nameFor(real, now)).completeBaseName() + QStringLiteral(" damaged");
    for (int n = 1;; ++n) {
        *kept = QDir(folder).absoluteFilePath(stem + (n == 1 ? QString() : QStringLiteral("-%1").arg(n)) + QStringLiteral(".mdb"));
        bool taken = false;
        if (FileSync::placeNew(scratch.path(), *kept, &taken, error)) {
            scratch.placed();
            return true;
        }
        if (!taken)
            return false;
    }
}
} // namespace

DbError Repair::repairServer(std::unique_ptr<Database> db, const QDateTime &now, Report *report)
{
    report->wasSound = true;
    report->onServer = true;
    if (DbError e = BackupCopy::write(*db, now, &report->backup))
        return e;
    for (const QString &table : DataSourceCopy::tables()) {
        if (DbError e = db->execute(QStringLiteral("REINDEX TABLE ") + table))
            return e;
    }
    AppState state;
    state.mainDb = std::move(db);
    report->findings = ConsistencyCheck(state).run().findings;
    return {};
}

DbError Repair::run(const QString &path, const QDateTime &now, const AcceptLoss &acceptLoss, Report *report)
{
    *report = {};
    DbError e;
    std::unique_ptr<Database> source = Database::openForRepair(path, &e);
    if (!source)
        return e;
    // The server keeps its own pages whole: its indexes are rebuilt and the figures checked.
    if (source->isServer())
        return repairServer(std::move(source), now, report);
    const QString real = QFileInfo(path).canonicalFilePath();
    QVariant version;
    if ((e = source->scalar(QStringLiteral("PRAGMA user_version"), {}, &version)))
        return e;
    if (version.toInt() > Database::SchemaVersion)
        return DbError::make(DbError::NotOurs, QStringLiteral("'%1' was made by a newer version of Tallyman; it was left "
                                                              "as it is.").arg(path));
    // Sound is whole pages and the schema of ours: a stranger's schema text (a trigger,
    // a table made by a query) is never run by a backup, and goes with the repair.
    if (source->integrityProblems().isEmpty() && !SchemaCheck::check(*source, version.toInt())) {
        report->wasSound = true;
        if ((e = source->execute(QStringLiteral("PRAGMA writable_schema = OFF"))))
            return e;
        if ((e = BackupCopy::write(*source, now, &report->backup)))
            return e;
        return source->execute(QStringLiteral("REINDEX"));
    }

    auto failed = [](int number, const QString &why) {
        return DbError::make(number, QStringLiteral("The data file could not be repaired: %1; it was left as it is.").arg(why));
    };
    // Known before any work: whether this user may put a new file in its place.
    if ((e = FileReplacement::mayReplace(real)))
        return failed(e.number, e.description);
    ScratchFile scratch;
    QString error;
    if (!scratch.make(QFileInfo(real).absolutePath(), QFileInfo(real).completeBaseName(), QStringLiteral("repair"),
                      SideFile::of(real), &error))
        return failed(DbError::General, error);
    if ((e = Schema::create(scratch.path())))
        return failed(e.number, QStringLiteral("a fresh copy could not be made beside it (%1)").arg(inWords(e)));
    {
        std::unique_ptr<Database> fresh = Database::open(scratch.path(), Database::Mode::Exclusive, &e);
        if (!fresh)
            return failed(e.number, QStringLiteral("a fresh copy could not be made beside it (%1)").arg(inWords(e)));
        // The rows are read from the file's pages, past whatever the engine stops at.
        QHash<QString, QStringList> tables;
        SelectedRows q;
        if ((e = fresh->select(q, QStringLiteral("SELECT m.name, p.name FROM sqlite_master m, pragma_table_info(m.name) p "
                                                 "WHERE m.type = 'table' AND m.name NOT LIKE 'sqlite%' ORDER BY m.name, p.cid"))))
            return failed(e.number, inWords(e));
        while (q.next())
            tables[q.text(0)] << q.text(1);
        q.finish();
        RowRecovery rows;
        if (!rows.read(real, tables, &error))
            return failed(DbError::Damaged, QStringLiteral("its pages could not be read (%1)").arg(error));
        if ((e = salvage(rows, *fresh, report)))
            return failed(e.number, QStringLiteral("the repaired copy could not be written (%1)").arg(inWords(e)));
        if (!fresh->integrityProblems().isEmpty())
            return failed(DbError::Damaged, QStringLiteral("the repaired copy did not pass its check"));
    }
    qint64 recovered = 0;
    for (const Table &t : report->tables)
        recovered += t.recovered;
    if (recovered == 0)
        return failed(DbError::Damaged, QStringLiteral("no record in it could be read"));
    if (report->needsConsent() && !(acceptLoss && acceptLoss(*report))) {
        report->declined = true;
        return {};
    }

    // The damaged original is kept as it is, beside the other backups.
    if (!keepDamaged(real, now, &report->backup, &error))
        return failed(DbError::General, QStringLiteral("the damaged file could not be kept in the Backups folder (%1)").arg(error));
    if ((e = FileReplacement::replace(scratch.path(), real)))
        return failed(e.number, e.description);
    scratch.placed();
    source.reset();
    return {};
}
