#include "core/data/schemacheck.h"

#include "core/common/taxrate.h"
#include "core/data/database.h"
#include "core/data/schema.h"
#include "core/data/storedvalue.h"
#include "core/data/transaction.h"
#include "core/quotes/frozenlinestore.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringList>
#include <memory>
#include <vector>

namespace {

struct Table {
    QString name;
    QStringList columns;  ///< in stored order
};

/// Views and triggers: statements stored in a file that the engine runs.
struct Code {
    QString type;
    QString name;
    QString sql;
};

struct Layout {
    std::vector<Table> tables;
    std::vector<Code> code;
    DbError error;

    const Table *table(const QString &name) const
    {
        for (const Table &t : tables) {
            if (t.name.compare(name, Qt::CaseInsensitive) == 0)
                return &t;
        }
        return nullptr;
    }
    const Code *find(const Code &c) const
    {
        for (const Code &o : code) {
            if (o.type == c.type && o.name.compare(c.name, Qt::CaseInsensitive) == 0)
                return &o;
        }
        return nullptr;
    }
};

/// The tables with their columns, the views and the triggers of a database.
Layout readLayout(Database &db)
{
    Layout out;
    out.error = db.readRows(QStringLiteral("SELECT type, name, sql FROM sqlite_master WHERE type IN ('table', 'view', "
                                           "'trigger') ORDER BY rowid"),
                            {}, [&out](const StoredRow &r) {
                                const QString type = r.text(0);
                                if (type == QLatin1String("table"))
                                    out.tables.push_back({r.text(1), {}});
                                else
                                    out.code.push_back({type, r.text(1), r.text(2)});
                                return DbError{};
                            });
    for (Table &t : out.tables) {
        if (out.error)
            break;
        out.error = db.readRows(QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid"), {t.name},
                                [&t](const StoredRow &r) {
                                    t.columns << r.text(0);
                                    return DbError{};
                                });
    }
    return out;
}

/// What the schema writer's own statements make, in a database in memory.
Layout build()
{
    Layout out;
    std::unique_ptr<Database> memory = Database::inMemory(&out.error);
    if (!memory)
        return out;
    for (const QString &sql : Schema::statements()) {
        if ((out.error = memory->execute(sql)))
            return out;
    }
    return readLayout(*memory);
}

/// What the schema writer makes, learnt once.
const Layout &expected()
{
    static const Layout layout = build();
    return layout;
}

/// The first version whose tables carry the change counter.
constexpr int ChangeCountVersion = 2;
/// The first version with the frozen quote lines, the adjustment and the tax rate of each quote.
constexpr int FrozenLinesVersion = 6;

QString columnName(const QString &definition)
{
    return definition.section(u' ', 0, 0);
}

/// A column of version 6 that an older file lacks until the upgrade.
bool laterColumn(const QString &table, const QString &column, int version)
{
    if (version >= FrozenLinesVersion || table.compare(QLatin1String("quotes"), Qt::CaseInsensitive) != 0)
        return false;
    for (const QString &d : Schema::quoteFigureDefinitions()) {
        if (columnName(d) == column)
            return true;
    }
    return false;
}

// Schema 6, the tax rate: the Admin row's rate in thousandths of a percent.

constexpr int TaxRateVersion = 6;

/// A file before version 6 lacks the Admin row's TaxRate column.
bool lacksTaxRateAllowed(int version, const QString &table, const QString &column)
{
    return version < TaxRateVersion && table.compare(QLatin1String("Admin"), Qt::CaseInsensitive) == 0
           && column == Schema::taxRateColumn();
}

/// Adds TaxRate to an Admin table that lacks it, filled from the whole percent of `tax`.
DbError upgradeTaxRate(Database &db, const Table *admin)
{
    if (!admin || admin->columns.contains(Schema::taxRateColumn(), Qt::CaseInsensitive))
        return {};
    if (DbError e = db.execute(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2")
                                   .arg(Database::quotedName(admin->name), Schema::taxRateDefinition())))
        return e;
    return SchemaCheck::taxRateFromPercent(db);
}

// End of schema 6, the tax rate (and taxRateFromPercent below).

// Schema 7, the customer's e-mail address, after every column reached by position.

constexpr int EmailVersion = 7;

/// A file before version 7 lacks the customers' Email column.
bool lacksEmailAllowed(int version, const QString &table, const QString &column)
{
    return version < EmailVersion && table.compare(QLatin1String("customers"), Qt::CaseInsensitive) == 0
           && column == Schema::emailColumn();
}

/// Adds Email, empty, to a customers table that lacks it.
DbError upgradeEmail(Database &db, const Table *customers)
{
    if (!customers || customers->columns.contains(Schema::emailColumn(), Qt::CaseInsensitive))
        return {};
    return db.execute(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2")
                          .arg(Database::quotedName(customers->name), Schema::emailDefinition()));
}

// End of schema 7, the customer's e-mail address.

// Schema 7, the logo: the business's own, the Admin row's last column.

constexpr int LogoVersion = 7;

/// A file before version 7 lacks the Admin row's Logo column.
bool lacksLogoAllowed(int version, const QString &table, const QString &column)
{
    return version < LogoVersion && table.compare(QLatin1String("Admin"), Qt::CaseInsensitive) == 0
           && column == Schema::logoColumn();
}

/// Adds Logo, empty, to an Admin table that lacks it.
DbError upgradeLogo(Database &db, const Table *admin)
{
    if (!admin || admin->columns.contains(Schema::logoColumn(), Qt::CaseInsensitive))
        return {};
    return db.execute(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2")
                          .arg(Database::quotedName(admin->name), Schema::logoDefinition()));
}

// End of schema 7, the logo.

/// The indexes a file holds, by name, with the statement each was made by.
DbError indexStatements(Database &db, QHash<QString, QString> &out)
{
    out.clear();
    SelectedRows q;
    if (DbError e = db.select(q, QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'index'")))
        return e;
    while (q.next())
        out.insert(q.text(0).toLower(), q.text(1));
    const DbError e = q.error();
    q.finish();
    return e;
}

DbError notOurs(const QString &reason)
{
    return DbError::make(DbError::NotOurs, QStringLiteral("not a Tallyman data file: ") + reason);
}

int columnIndex(const QStringList &columns, const QString &name)
{
    for (int i = 0; i < columns.size(); ++i) {
        if (columns.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

/// A column of today's schema that a file of `version` may lack until its upgrade.
bool mayLack(int version, const QString &table, const QString &column)
{
    return (version < ChangeCountVersion && column == Schema::changeCountColumn())
           || lacksTaxRateAllowed(version, table, column) || laterColumn(table, column, version)
           || lacksLogoAllowed(version, table, column) || lacksEmailAllowed(version, table, column);
}

/// Statements stored in the file run when its tables are read or changed: only
/// what the schema writer makes may be there, word for word. An older file may
/// still hold the saved queries as they were, which the upgrade replaces.
DbError checkCode(const Layout &want, const Layout &have, int version, const QString &file)
{
    const QStringList earlier = version < Database::SchemaVersion ? Schema::earlierViews() : QStringList();
    for (const Code &c : have.code) {
        const Code *ours = want.find(c);
        const bool older = c.type == QLatin1String("view") && earlier.contains(c.sql);
        if (!ours || (ours->sql != c.sql && !older))
            return notOurs(QStringLiteral("'%1' holds %2 '%3', which Tallyman did not make.").arg(file, c.type, c.name));
    }
    for (const Code &c : want.code) {
        if (!have.find(c))
            return notOurs(QStringLiteral("%1 '%2' is missing from '%3'.")
                               .arg(c.type == QLatin1String("view") ? QStringLiteral("saved query") : c.type, c.name, file));
    }
    return {};
}

/// The file's table `found` holds the columns of the writer's `t`, those reached by position in their place.
DbError checkColumns(const Table &t, const Table &found, int version, const QString &file)
{
    const int positioned = Schema::positionedColumns(t.name);
    for (int i = 0; i < t.columns.size(); ++i) {
        const QString &column = t.columns.at(i);
        const int at = columnIndex(found.columns, column);
        if (at < 0 && mayLack(version, t.name, column))
            continue;
        if (at < 0)
            return notOurs(QStringLiteral("column '%1' of table '%2' is missing from '%3'.").arg(column, t.name, file));
        if (i < positioned && at != i)
            return notOurs(QStringLiteral("column '%1' of table '%2' is not in its place in '%3'.")
                               .arg(column, t.name, file));
    }
    return {};
}

/// The change counter for each table of the writer's that lacks it.
DbError upgradeChangeCounts(Database &db, const Layout &want, const Layout &have)
{
    for (const Table &t : want.tables) {
        const Table *found = have.table(t.name);
        if (!found || !t.columns.contains(Schema::changeCountColumn())
            || columnIndex(found->columns, Schema::changeCountColumn()) >= 0)
            continue;
        if (DbError e = db.execute(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2")
                                       .arg(Database::quotedName(found->name), Schema::changeCountDefinition())))
            return e;
    }
    return {};
}

/// Version 6: each quote's adjustment and tax rate, and its lines frozen once
/// from its line columns and the items as they are now.
DbError upgradeQuoteFigures(Database &db, const Layout &have, int version)
{
    const Table *quotes = have.table(QStringLiteral("quotes"));
    for (const QString &d : Schema::quoteFigureDefinitions()) {
        if (!quotes || columnIndex(quotes->columns, columnName(d)) >= 0)
            continue;
        if (DbError e = db.execute(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(Database::quotedName(quotes->name), d)))
            return e;
    }
    if (!have.table(Schema::quoteLinesTable())) {
        for (const QString &sql : Schema::statements()) {
            if (!sql.startsWith(QStringLiteral("CREATE TABLE %1 ").arg(Schema::quoteLinesTable())))
                continue;
            if (DbError e = db.execute(sql))
                return e;
        }
    }
    if (version >= FrozenLinesVersion)
        return {};
    // Quotes saved before were taxed at the rate of the day, the best known.
    QVariant stored;
    if (DbError e = db.scalar(QStringLiteral("SELECT TaxRate FROM Admin LIMIT 1"), {}, &stored))
        return e;
    qint64 rate = 0;
    if (stored.isValid() && StoredValue::whole(stored, 0, TaxRate::Highest, &rate))
        rate = 0;  // a rate no program writes; the Admin row reports it when read
    if (DbError e = db.execute(QStringLiteral("UPDATE quotes SET TaxRate = ?"), {rate}))
        return e;
    return FrozenLineStore::deriveMissing(db);
}

/// The saved queries as the schema writer makes them now.
DbError upgradeViews(Database &db, const Layout &want, const Layout &have)
{
    for (const Code &c : want.code) {
        const Code *found = have.find(c);
        if (c.type != QLatin1String("view") || (found && found->sql == c.sql))
            continue;
        if (found) {
            if (DbError e = db.execute(QStringLiteral("DROP VIEW %1").arg(Database::quotedName(found->name))))
                return e;
        }
        if (DbError e = db.execute(c.sql))
            return e;
    }
    return {};
}

/// Every index as the schema writer makes it now: a missing one is made, one
/// made another way is made again.
DbError upgradeIndexes(Database &db)
{
    QHash<QString, QString> indexes;
    if (DbError e = indexStatements(db, indexes))
        return e;
    static const QRegularExpression named(QStringLiteral("^CREATE (UNIQUE )?INDEX (\\w+) "));
    for (const QString &sql : Schema::statements()) {
        const QRegularExpressionMatch m = named.match(sql);
        if (!m.hasMatch())
            continue;
        const auto found = indexes.constFind(m.captured(2).toLower());
        if (found != indexes.constEnd() && *found == sql)
            continue;
        if (found != indexes.constEnd()) {
            if (DbError e = db.execute(QStringLiteral("DROP INDEX %1").arg(Database::quotedName(m.captured(2)))))
                return e;
        }
        if (DbError e = db.execute(sql))
            return e;
    }
    return {};
}

/// The steps of the upgrade of a file of `version`, in the order the writer's columns stand.
DbError upgradeFrom(Database &db, const Layout &want, const Layout &have, int version)
{
    if (DbError e = upgradeChangeCounts(db, want, have))
        return e;
    if (DbError e = upgradeTaxRate(db, have.table(QStringLiteral("Admin"))))
        return e;
    // After TaxRate, so that the Admin row's columns stand in the writer's order.
    if (DbError e = upgradeLogo(db, have.table(QStringLiteral("Admin"))))
        return e;
    if (DbError e = upgradeQuoteFigures(db, have, version))
        return e;
    if (DbError e = upgradeEmail(db, have.table(QStringLiteral("customers"))))
        return e;
    if (DbError e = upgradeViews(db, want, have))
        return e;
    if (DbError e = upgradeIndexes(db))
        return e;
    return db.execute(QStringLiteral("PRAGMA user_version = %1").arg(Database::SchemaVersion));
}

} // namespace

DbError SchemaCheck::check(Database &db, int version)
{
    const Layout &want = expected();
    if (want.error)
        return want.error;
    const Layout have = readLayout(db);
    if (have.error)
        return have.error;
    const QString file = db.path();
    if (DbError e = checkCode(want, have, version, file))
        return e;
    for (const Table &t : want.tables) {
        const Table *found = have.table(t.name);
        if (!found && version < FrozenLinesVersion && t.name == Schema::quoteLinesTable())
            continue;
        if (!found)
            return notOurs(QStringLiteral("table '%1' is missing from '%2'.").arg(t.name, file));
        if (DbError e = checkColumns(t, *found, version, file))
            return e;
    }
    return {};
}

DbError SchemaCheck::upgrade(Database &db)
{
    const Layout &want = expected();
    if (want.error)
        return want.error;
    // Two copies may meet an older file at once: the second finds the work done
    // when it reads the file again inside its own transaction.
    return Transaction::run(db, [&]() -> DbError {
        QVariant version;
        if (DbError e = db.scalar(QStringLiteral("PRAGMA user_version"), {}, &version))
            return e;
        if (version.toInt() >= Database::SchemaVersion)
            return {};
        const Layout have = readLayout(db);
        if (have.error)
            return have.error;
        return upgradeFrom(db, want, have, version.toInt());
    });
}

DbError SchemaCheck::taxRateFromPercent(Database &db)
{
    // A value that is not a whole percent is carried over as it is (a whole number
    // scaled), so that opening the file refuses it as before.
    return db.execute(QStringLiteral("UPDATE Admin SET TaxRate = CASE WHEN typeof(tax) = 'integer' OR "
                                     "(typeof(tax) = 'real' AND tax = CAST(tax AS INTEGER)) THEN tax * %1 ELSE tax END")
                          .arg(TaxRate::PerPercent));
}
