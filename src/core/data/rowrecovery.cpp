/*
 * Reads the rows still present in a damaged SQLite file straight from its b-tree pages. read()
 * walks the schema, then each requested table and its indexes, and notes the pages reached in
 * m_used. Leaf pages that no walk reached are then matched to the damaged tables, and rows still
 * absent are rebuilt from an index that covers the table. rows() hands the result to the caller
 * and notes in `kept` the rowids the caller stored, so lostKeys() has to come after rows(), while
 * summary() needs only read().
 */
#include "core/data/rowrecovery.h"

#include <optional>
#include <sqlite3.h>

namespace {
/// An empty database in memory that reads the file's own CREATE statements back as
/// columns and index keys, as the engine understands them.
class SchemaReader {
public:
    SchemaReader()
    {
        sqlite3_open_v2(":memory:", &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_MEMORY, nullptr);
        // A damaged file's schema text is outside input: a statement that would work
        // at length (a table made from a query) is stopped.
        sqlite3_progress_handler(m_db, 1000000, [](void *) { return 1; }, nullptr);
    }
    ~SchemaReader() { sqlite3_close(m_db); }
    // The object owns its connection; a copy would close it a second time.
    SchemaReader(const SchemaReader &) = delete;
    SchemaReader &operator=(const SchemaReader &) = delete;

    bool run(const QString &sql) { return m_db && sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK; }
    /// The rows of a PRAGMA, every value as text (null as a null string).
    QList<QStringList> rows(const QString &sql)
    {
        QList<QStringList> out;
        sqlite3_stmt *stmt = nullptr;
        if (!m_db || sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK)
            return out;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            QStringList row;
            for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
                const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, i));
                row << (text ? QString::fromUtf8(text) : QString());
            }
            out << row;
        }
        sqlite3_finalize(stmt);
        return out;
    }

private:
    sqlite3 *m_db = nullptr;
};

QString quoted(const QString &name)
{
    return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

// SQLite's own rule: INT anywhere in the declared type, so BIGINT counts. It outranks the text
// rule, so fit() asks it first.
bool integerAffinity(const QString &type)
{
    return type.contains(QLatin1String("INT"), Qt::CaseInsensitive);
}

bool textAffinity(const QString &type)
{
    return type.contains(QLatin1String("CHAR"), Qt::CaseInsensitive) || type.contains(QLatin1String("TEXT"), Qt::CaseInsensitive)
           || type.contains(QLatin1String("CLOB"), Qt::CaseInsensitive);
}
} // namespace

// Fails only when the file can't be opened. Damage met later is recorded per table and per index,
// and the result is still true.
bool RowRecovery::read(const QString &path, const QHash<QString, QStringList> &tables, QString *error)
{
    if (!m_file.open(path, error))
        return false;
    describe(schemaRows(), tables);
    for (Table &t : m_tables) {
        // Page 1 holds the schema: no table of ours starts there.
        if (t.root < 2 || !walk(t.root, true, &t.cells, nullptr))
            t.damaged = true;
        // A broken index doesn't mark its table as damaged; it only loses its say in counts and in
        // rebuilding rows.
        for (Index &i : t.indexes)
            i.whole = walk(i.root, false, nullptr, &i.entries);
    }
    // All walks must be finished by now: a page of a tree not yet walked would pass for a lost
    // one.
    adoptLostPages();
    // Comes after the adoption, so that a row found on a page is preferred to one pieced together
    // from an index.
    for (Table &t : m_tables) {
        if (t.damaged)
            rebuildFromIndexes(t);
    }
    return true;
}

// Collects a tree's cells with a stack of pages instead of recursion, so a damaged file can't
// exhaust the call stack. Tables fill `leaves`, indexes fill `entries`, and the other pointer may
// be null. False means some page was refused, yet what the remaining branches held is still
// collected.
bool RowRecovery::walk(quint32 root, bool table, QMap<qint64, PageFile::Cell> *leaves, QList<PageFile::Cell> *entries)
{
    using Kind = PageFile::Kind;
    bool whole = true;
    QList<quint32> pending{root};
    QSet<quint32> seen;
    while (!pending.isEmpty()) {
        const quint32 n = pending.takeLast();
        const Kind k = m_file.kind(n);
        const bool fits = table ? (k == Kind::TableInterior || k == Kind::TableLeaf)
                                : (k == Kind::IndexInterior || k == Kind::IndexLeaf);
        // A page reached twice, or of another tree, is not this tree's.
        if (seen.contains(n) || !fits || (n != root && m_used.contains(n))) {
            // Only this branch is given up; skipping seen pages also ends the loop when child
            // pointers form a circle.
            whole = false;
            continue;
        }
        seen.insert(n);
        m_used.insert(n);
        quint32 right = 0;
        const QList<PageFile::Cell> cells = m_file.cells(n, &right);
        // An interior page keeps its last child apart from its cells, so it has to be queued
        // separately.
        if (right)
            pending << right;
        for (const PageFile::Cell &c : cells) {
            if (c.child)
                pending << c.child;
            // Table rows lie only in leaves, and the first cell found for a rowid stays. Index
            // entries lie in interior pages too, so cells of both kinds of index page count.
            if (k == Kind::TableLeaf && !leaves->contains(c.rowid))
                leaves->insert(c.rowid, c);
            else if (!table)
                entries->append(c);
        }
    }
    return whole;
}

QList<RowRecovery::SchemaRow> RowRecovery::schemaRows()
{
    QMap<qint64, PageFile::Cell> cells;
    // The walk's result is ignored on purpose: schema rows that survive are used even when others
    // are lost.
    walk(1, true, &cells, nullptr);
    QList<SchemaRow> out;
    for (const PageFile::Cell &c : cells) {
        QVariantList v;
        if (!m_file.record(c, &v) || v.size() != 5)
            continue;
        // The stored order is type, name, table, root page, SQL; SchemaRow takes the root last.
        out << SchemaRow{v[0].toString(), v[1].toString(), v[2].toString(), v[4].toString(), quint32(v[3].toLongLong())};
    }
    return out;
}

// Reads table_info, where field 1 is the name, 2 the type and 5 the position in the primary key.
// Only a single key column declared exactly INTEGER is another name for the rowid; with a key over
// two columns the alias is reset to -1.
void RowRecovery::takeColumns(const QList<QStringList> &info, Table &t)
{
    int keys = 0;
    for (const QStringList &c : info) {
        t.columns << c.value(1);
        t.types << c.value(2);
        if (c.value(5).toInt() > 0) {
            ++keys;
            t.rowidAlias = c.value(2).compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0 ? int(t.columns.size() - 1) : -1;
        }
    }
    if (keys != 1)
        t.rowidAlias = -1;
}

// Keeps the key columns and the rowid, which index_xinfo reports as column -1. An index on table
// column 2 gives [2, -1], matching the order of values in its entries.
RowRecovery::Index RowRecovery::indexOf(const SchemaRow &ix, const QList<QStringList> &xinfo,
                                        const QList<QStringList> &list)
{
    Index index;
    index.name = ix.name;
    index.root = ix.root;
    for (const QStringList &k : xinfo) {
        if (k.value(5).toInt() == 1 || k.value(1).toInt() == -1)
            index.columns << k.value(1).toInt();
    }
    for (const QStringList &l : list) {
        if (l.value(1) == ix.name) {
            index.unique = l.value(2).toInt() != 0;
            index.partial = l.value(4).toInt() != 0;
        }
    }
    return index;
}

// Each table's CREATE statement must succeed in the reader before its indexes can be created
// there. Automatic indexes carry no SQL and are passed over.
void RowRecovery::describe(const QList<SchemaRow> &schema, const QHash<QString, QStringList> &tables)
{
    SchemaReader reader;
    for (auto it = tables.cbegin(); it != tables.cend(); ++it) {
        Table t;
        t.name = it.key();
        for (const SchemaRow &row : schema) {
            if (row.type != QLatin1String("table") || row.name.compare(t.name, Qt::CaseInsensitive) != 0 || !reader.run(row.sql))
                continue;
            t.root = row.root;
            takeColumns(reader.rows(QStringLiteral("PRAGMA table_info(%1)").arg(quoted(row.name))), t);
            for (const SchemaRow &ix : schema) {
                if (ix.type != QLatin1String("index") || ix.table.compare(row.name, Qt::CaseInsensitive) != 0 || ix.sql.isEmpty()
                    || !reader.run(ix.sql))
                    continue;
                t.indexes << indexOf(ix, reader.rows(QStringLiteral("PRAGMA index_xinfo(%1)").arg(quoted(ix.name))),
                                     reader.rows(QStringLiteral("PRAGMA index_list(%1)").arg(quoted(row.name))));
            }
            break;
        }
        // Without its schema row the table is looked for by the columns it has today.
        if (t.columns.isEmpty()) {
            // Root 0 makes read() mark the table as damaged, so its rows can only come from
            // adopted pages. The empty types let values of every kind fit.
            t.root = 0;
            t.columns = it.value();
            t.types = QStringList(t.columns.size(), QString());
        }
        m_tables << t;
    }
}

int RowRecovery::fit(const Table &table, const QList<QVariantList> &rows) const
{
    // Two points for a row as wide as the table with values of the columns' kinds,
    // one for a row written before columns were added.
    int score = 0;
    for (const QVariantList &row : rows) {
        // A row wider than the table can't be its own and earns nothing.
        if (row.size() > table.columns.size())
            continue;
        bool kinds = true;
        for (qsizetype i = 0; i < row.size() && kinds; ++i) {
            const QMetaType::Type type = QMetaType::Type(row[i].typeId());
            if (integerAffinity(table.types[i]))
                kinds = type != QMetaType::QString && type != QMetaType::QByteArray;
            else if (textAffinity(table.types[i]))
                kinds = type != QMetaType::LongLong && type != QMetaType::Double;
        }
        score += row.size() == table.columns.size() && kinds ? 2 : 1;
    }
    return score;
}

// Cells whose record can't be read are dropped from both lists, which stay parallel; false means
// the page gave no row.
bool RowRecovery::leafRows(quint32 n, QList<PageFile::Cell> *cells, QList<QVariantList> *rows) const
{
    for (const PageFile::Cell &c : m_file.cells(n)) {
        QVariantList v;
        if (m_file.record(c, &v)) {
            *cells << c;
            *rows << v;
        }
    }
    return !rows->isEmpty();
}

RowRecovery::Table *RowRecovery::bestFit(const QList<Table *> &damaged, const QList<QVariantList> &rows) const
{
    Table *best = nullptr;
    int bestScore = 0;
    bool tie = false;
    for (Table *t : damaged) {
        const int score = fit(*t, rows);
        if (score > bestScore) {
            best = t;
            bestScore = score;
            tie = false;
        } else if (score == bestScore && score > 0) {
            tie = true;
        }
    }
    // Requires on average a point per row. With 10 rows, 4 fitting fully and 6 too wide, the score
    // is 8 and the page is left alone.
    return !best || tie || bestScore < rows.size() ? nullptr : best;
}

void RowRecovery::adoptLostPages()
{
    QList<Table *> damaged;
    for (Table &t : m_tables) {
        if (t.damaged)
            damaged << &t;
    }
    if (damaged.isEmpty())
        return;
    const QSet<quint32> free = m_file.freePages();
    QHash<const Table *, std::optional<QSet<qint64>>> rowsIndexed;
    for (quint32 n = 2; n <= m_file.pageCount(); ++n) {
        if (m_used.contains(n) || free.contains(n) || m_file.kind(n) != PageFile::Kind::TableLeaf)
            continue;
        QList<PageFile::Cell> cells;
        QList<QVariantList> rows;
        if (!leafRows(n, &cells, &rows))
            continue;
        // The rows of one leaf belong to one table: the damaged one they fit best,
        // when no other fits as well.
        Table *best = bestFit(damaged, rows);
        if (!best)
            continue;
        // Claimed even if the filter below turns down all its rows.
        m_used.insert(n);
        // A page freed without reaching the free list still holds rows deleted long
        // ago: where an index read whole tells which rows the table has, only those come back.
        auto present = rowsIndexed.find(best);
        // The index is decoded once per table, not once per adopted page.
        if (present == rowsIndexed.end())
            present = rowsIndexed.insert(best, indexedRows(*best));
        const std::optional<QSet<qint64>> &known = *present;
        for (const PageFile::Cell &c : cells) {
            // Rows reached through the tree win over copies on stray pages. Without a known set,
            // every new rowid is taken.
            if (!best->cells.contains(c.rowid) && (!known || known->contains(c.rowid)))
                best->cells.insert(c.rowid, c);
        }
    }
}

// Gives the rowids from the first whole, non-partial index; a partial one would omit valid rows. A
// single unreadable entry makes the answer unknown, since an incomplete set would reject rows that
// exist.
std::optional<QSet<qint64>> RowRecovery::indexedRows(const Table &table) const
{
    for (const Index &index : table.indexes) {
        if (!index.whole || index.partial)
            continue;
        QSet<qint64> rows;
        for (const PageFile::Cell &e : index.entries) {
            QVariantList v;
            if (!m_file.record(e, &v) || v.size() != index.columns.size())
                return std::nullopt;
            rows.insert(v.last().toLongLong());
        }
        return rows;
    }
    return std::nullopt;
}

// Uses the first whole index that holds every column, apart from the rowid alias, which the
// entry's rowid supplies. For columns (id, a, b) with id as alias, an index on (b, a) has held =
// [2, 1, -1], so v[0] goes to column 2 and v[1] to column 1.
void RowRecovery::rebuildFromIndexes(Table &table)
{
    for (const Index &index : table.indexes) {
        QList<int> held = index.columns;
        bool all = index.whole && !index.partial && !held.isEmpty() && held.last() == -1;
        for (int c = 0; c < table.columns.size() && all; ++c)
            all = held.contains(c) || c == table.rowidAlias;
        if (!all)
            continue;
        for (const PageFile::Cell &e : index.entries) {
            QVariantList v;
            if (!m_file.record(e, &v) || v.size() != held.size())
                continue;
            const qint64 rowid = v.last().toLongLong();
            if (table.cells.contains(rowid) || table.indexed.contains(rowid))
                continue;
            QVariantList row(table.columns.size());
            // Stops before the last value, which is the rowid and not a column.
            for (qsizetype i = 0; i + 1 < held.size(); ++i) {
                if (held[i] >= 0)
                    row[held[i]] = v[i];
            }
            table.indexed.insert(rowid, row);
        }
        return;
    }
}

RowRecovery::Table *RowRecovery::find(const QString &name)
{
    for (Table &t : m_tables) {
        if (t.name == name)
            return &t;
    }
    return nullptr;
}

const RowRecovery::Table *RowRecovery::find(const QString &name) const
{
    return const_cast<RowRecovery *>(this)->find(name);
}

QStringList RowRecovery::columns(const QString &table) const
{
    const Table *t = find(table);
    return t ? t->columns : QStringList();
}

// Merges page rows and index rows in rowid order. No rowid is in both maps, because
// rebuildFromIndexes() skips those with a cell. Rows written before columns were added arrive
// shorter than the column list.
void RowRecovery::rows(const QString &table, const std::function<bool(const QVariantList &)> &store)
{
    Table *t = find(table);
    if (!t)
        return;
    auto cell = t->cells.cbegin();
    auto indexed = t->indexed.cbegin();
    while (cell != t->cells.cend() || indexed != t->indexed.cend()) {
        const bool fromCell = indexed == t->indexed.cend() || (cell != t->cells.cend() && cell.key() < indexed.key());
        const qint64 rowid = fromCell ? cell.key() : indexed.key();
        QVariantList values;
        bool read = true;
        // The iterator moves on before the checks below, so a skipped row can't stall the loop.
        if (fromCell)
            read = m_file.record(*cell++, &values);
        else
            values = *indexed++;
        if (!read || values.size() > t->columns.size())
            continue;
        // SQLite stores null in the record for such a column; the real value is the rowid.
        if (t->rowidAlias >= 0 && t->rowidAlias < values.size())
            values[t->rowidAlias] = rowid;
        // Rows the caller refuses stay out of `kept`, so lostKeys() reports them as lost.
        if (store(values))
            t->kept.insert(rowid);
    }
}

const RowRecovery::Index *RowRecovery::keyIndex(const Table &table) const
{
    // A unique index of a column tells the rows by the key the user knows them by;
    // one read whole knows them all, a damaged one still the rows it holds.
    const Index *best = nullptr;
    for (const Index &i : table.indexes) {
        if (!i.unique || i.partial || i.columns.isEmpty() || i.columns.first() < 0)
            continue;
        // Wholeness comes first, then size: a whole index with 10 entries beats a damaged one with
        // 500.
        if (!best || (i.whole && !best->whole) || (i.whole == best->whole && i.entries.size() > best->entries.size()))
            best = &i;
    }
    return best;
}

RowRecovery::Summary RowRecovery::summary(const QString &table) const
{
    Summary s;
    const Table *t = find(table);
    if (!t)
        return s;
    s.damaged = t->damaged;
    s.fromIndex = t->indexed.size();
    for (const Index &i : t->indexes) {
        // A whole, non-partial index has one entry per row, so its size tells the row count even
        // when table pages are gone.
        if (i.whole && !i.partial)
            s.total = qMax<qint64>(s.total, i.entries.size());
    }
    // Only an undamaged table may be counted by its own cells; a damaged one would hide its
    // losses.
    if (s.total < 0 && !t->damaged)
        s.total = t->cells.size();
    if (const Index *key = keyIndex(*t))
        s.keyColumn = t->columns.value(key->columns.first());
    return s;
}

// Lists the first key value of each index entry whose rowid was not kept. Entries that can't be
// read are left out, so with a damaged index the list may be incomplete.
QVariantList RowRecovery::lostKeys(const QString &table) const
{
    QVariantList out;
    const Table *t = find(table);
    const Index *key = t ? keyIndex(*t) : nullptr;
    if (!key)
        return out;
    for (const PageFile::Cell &e : key->entries) {
        QVariantList v;
        if (m_file.record(e, &v) && v.size() == key->columns.size() && !t->kept.contains(v.last().toLongLong()))
            out << v.first();
    }
    return out;
}
