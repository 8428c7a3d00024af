#include "core/data/datasourcecopy.h"

#include "core/data/database.h"
#include "core/data/filesync.h"
#include "core/data/insertbatch.h"
#include "core/data/schema.h"
#include "core/data/scratchfile.h"
#include "core/data/server/serverprofile.h"
#include "core/data/transaction.h"

#include <QFileInfo>
#include <iterator>
#include <memory>

namespace {

/// The tables and the order their rows are read in: the lists by rowid (their
/// order is the lists' order), the numbered records by their numbers.
struct CopiedTable {
    const char *name;
    const char *order;
};
const CopiedTable kTables[] = {
    {"Admin", ""},
    {"AccountNames", " ORDER BY rowid"},
    {"categories", " ORDER BY rowid"},
    {"customers", " ORDER BY CustomerID"},
    {"items", " ORDER BY rowid"},
    {"quotes", " ORDER BY QuoteNum"},
    {"QuoteLines", " ORDER BY QuoteNum, LineNum"},
};

/// The figures source and copy must agree on besides their row counts.
struct CheckedFigure {
    const char *name;
    const char *sql;
    bool money;
};
const CheckedFigure kFigures[] = {
    {"quotes.total", "SELECT COALESCE(CAST(SUM(total) AS BIGINT), 0) FROM quotes", true},
    {"quotes.Profit", "SELECT COALESCE(CAST(SUM(Profit) AS BIGINT), 0) FROM quotes", true},
    {"quotes.Shipping", "SELECT COALESCE(CAST(SUM(Shipping) AS BIGINT), 0) FROM quotes", true},
    {"quotes.tax", "SELECT COALESCE(CAST(SUM(tax) AS BIGINT), 0) FROM quotes", true},
    {"QuoteLines.Amount", "SELECT COALESCE(CAST(SUM(Amount) AS BIGINT), 0) FROM QuoteLines", true},
    {"items.Cost*NumOnHand", "SELECT COALESCE(CAST(SUM(Cost * NumOnHand) AS BIGINT), 0) FROM items", true},
    {"Admin.QuoteNumber", "SELECT COALESCE(MAX(QuoteNumber), 0) FROM Admin", false},
    {"Admin.CustomerNumber", "SELECT COALESCE(MAX(CustomerNumber), 0) FROM Admin", false},
};

using Outcome = DataSourceCopy::Outcome;
using Result = DataSourceCopy::Result;

Outcome failed(Result result, const DbError &e)
{
    Outcome out;
    out.result = result;
    out.error = e;
    return out;
}

Outcome failed(const DbError &e)
{
    return failed(Result::Failed, e);
}

/// Copies one table's rows, with every column but the server's own `rowid`, in batches.
DbError copyTable(Database &from, Database &to, const CopiedTable &table, qint64 *rows)
{
    const QString name = QString::fromLatin1(table.name);
    std::unique_ptr<InsertBatch> batch;
    QList<int> taken;
    QVariantList values;
    DbError e = from.readRows(QStringLiteral("SELECT * FROM ") + name + QLatin1String(table.order), {},
                              [&](const StoredRow &row) -> DbError {
        if (!batch) {
            QStringList columns, marks;
            for (int i = 0; i < row.columnCount(); ++i) {
                const QString column = row.columnName(i);
                if (column.compare(QLatin1String("rowid"), Qt::CaseInsensitive) == 0)
                    continue;
                columns << Database::ownName(column);
                marks << QStringLiteral("?");
                taken << i;
            }
            const QString head = QStringLiteral("INSERT INTO %1 (%2)").arg(name, columns.join(QStringLiteral(", ")));
            batch = std::make_unique<InsertBatch>(to, head, u'(' + marks.join(QStringLiteral(", ")) + u')', int(taken.size()));
        }
        values.clear();
        for (int i : taken)
            values << row.value(i);
        ++*rows;
        return batch->add(values);
    });
    if (!e && batch)
        e = batch->flush();
    if (e)
        e.description = name + QStringLiteral(": ") + e.description;
    return e;
}

/// The row count of every table, then the checked figures, as `db` holds them now.
DbError figuresOf(Database &db, QList<qint64> *out)
{
    out->clear();
    QStringList queries;
    for (const CopiedTable &t : kTables)
        queries << QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(t.name);
    for (const CheckedFigure &f : kFigures)
        queries << QString::fromLatin1(f.sql);
    for (const QString &sql : queries) {
        QVariant v;
        if (DbError e = db.scalar(sql, {}, &v))
            return e;
        *out << v.toLongLong();
    }
    return {};
}

/// The first name whose figure differs between the copy and the source (and the
/// rows read), with both values; Copied when all agree.
Outcome compared(Database &source, Database &target, Outcome out)
{
    QList<qint64> before, after;
    DbError e = figuresOf(source, &before);
    if (!e)
        e = figuresOf(target, &after);
    if (e)
        return failed(e);
    const qsizetype tables = std::size(kTables);
    for (qsizetype i = 0; i < before.size(); ++i) {
        const bool rowsRead = i >= tables || out.tables.at(i).rows == before.at(i);
        if (before.at(i) == after.at(i) && rowsRead)
            continue;
        const QString name = i < tables ? out.tables.at(i).table : QString::fromLatin1(kFigures[i - tables].name);
        const qint64 copied = rowsRead ? after.at(i) : out.tables.at(i).rows;
        return failed(Result::Mismatch, DbError::make(DbError::General, QStringLiteral("%1: %2 in the source, %3 in the copy")
                                                                            .arg(name).arg(before.at(i)).arg(copied)));
    }
    for (qsizetype i = tables; i < before.size(); ++i) {
        const CheckedFigure &f = kFigures[i - tables];
        out.figures << DataSourceCopy::Figure{QString::fromLatin1(f.name), before.at(i), f.money};
    }
    return out;
}

/// True when `db` holds only what the schema writer puts into a new business: a
/// server database a copy into it rolled back is as good as an empty one.
DbError isFresh(Database &db, bool *fresh)
{
    QVariant v;
    DbError e = db.scalar(QStringLiteral("SELECT (SELECT COUNT(*) FROM customers) + (SELECT COUNT(*) FROM quotes) + "
                                         "(SELECT COUNT(*) FROM QuoteLines) + (SELECT COUNT(*) FROM items) + "
                                         "(SELECT COUNT(*) FROM Admin WHERE QuoteNumber <> 1 OR CustomerNumber <> 1 "
                                         "OR COALESCE(company_name, '') <> '' OR Logo IS NOT NULL)"),
                          {}, &v);
    *fresh = !e && v.toLongLong() == 0;
    for (const char *list : {"AccountNames", "categories"}) {
        if (!e && *fresh)
            e = db.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(list), {}, &v);
        *fresh = *fresh && !e && v.toLongLong() <= 1;
    }
    return e;
}

} // namespace

QStringList DataSourceCopy::tables()
{
    QStringList names;
    for (const CopiedTable &t : kTables)
        names << QString::fromLatin1(t.name);
    return names;
}

DataSourceCopy::Outcome DataSourceCopy::run(Database &source, const QString &target, const QString &scratchOf)
{
    // Inside a transaction the read would be of the caller's changes, not of one stored moment.
    if (source.inTransaction())
        return failed(DbError::make(DbError::General, QStringLiteral("A copy cannot be made inside a transaction.")));
    return ServerProfile::isProfile(target) ? toServer(source, target) : toFile(source, target, scratchOf);
}

DataSourceCopy::Outcome DataSourceCopy::fill(Database &source, Database &target)
{
    Outcome out;
    // One read of the source, so the copy is of one moment; one write of the target.
    Transaction read(source), write(target);
    DbError e = read.begin();
    if (!e)
        e = write.begin();
    // The schema writer's first rows give way to the source's.
    for (const CopiedTable &t : kTables) {
        if (!e)
            e = target.execute(QStringLiteral("DELETE FROM ") + QLatin1String(t.name));
    }
    for (const CopiedTable &t : kTables) {
        Table copied{QString::fromLatin1(t.name), 0};
        if (!e)
            e = copyTable(source, target, t, &copied.rows);
        out.tables << copied;
    }
    if (e)
        return failed(e);
    out = compared(source, target, out);
    if (out)
        return out;
    // The source is let go first: other copies may write while the target commits.
    if ((e = read.commit()) || (e = write.commit()))
        return failed(e);
    return out;
}

DataSourceCopy::Outcome DataSourceCopy::toFile(Database &source, const QString &target, const QString &scratchOf)
{
    const QFileInfo info(target);
    if (info.exists() || info.isSymLink())
        return failed(Result::TargetExists, {});
    const QString folder = info.absolutePath();
    const QString base = scratchOf.isEmpty() ? info.completeBaseName() : scratchOf;
    // What a copy killed on its way left here goes first.
    ScratchFile::removeStale(folder, base);
    ScratchFile scratch;
    QString error;
    if (!scratch.make(folder, base, QStringLiteral("copy"), SideFile::of(target), &error))
        return failed(DbError::make(DbError::General, error));
    if (DbError e = Schema::create(scratch.path()))
        return failed(e);
    Outcome out;
    {
        DbError e;
        std::unique_ptr<Database> db = Database::open(scratch.path(), Database::Mode::Exclusive, &e);
        if (!db)
            return failed(e);
        out = fill(source, *db);
    }
    if (out)
        return out;
    // Whole and closed: it takes its name only while no file has it.
    bool taken = false;
    if (!FileSync::placeNew(scratch.path(), info.absoluteFilePath(), &taken, &error))
        return taken ? failed(Result::TargetExists, {}) : failed(DbError::make(DbError::General, error));
    scratch.placed();
    return out;
}

DataSourceCopy::Outcome DataSourceCopy::toServer(Database &source, const QString &target)
{
    // The schema writer refuses a database holding tables; one holding a fresh
    // business of ours (what a failed copy leaves) is taken as empty.
    const DbError made = Schema::create(target);
    DbError e;
    std::unique_ptr<Database> db = Database::open(target, Database::Mode::Exclusive, &e);
    if (!db)
        return failed(made ? made : e);
    bool fresh = true;
    if (made && (e = isFresh(*db, &fresh)))
        return failed(e);
    if (!fresh)
        return failed(Result::TargetNotEmpty, made);
    return fill(source, *db);
}
