#pragma once

#include "core/data/pagefile.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <optional>

/// Every row of a damaged data file that can still be read, table by table, found in
/// the file's pages rather than through the engine. Each table's b-tree is walked from
/// its root as far as it is whole; when a part of it is lost (a zeroed page, a file
/// cut short), the table leaf pages no tree reaches are matched to the damaged tables
/// by the shape of their rows, and a row found in neither is rebuilt from an index that
/// holds every column of it. The indexes that can be read whole tell how many rows
/// each table held and which of them were lost. Pages on the free list (rows deleted
/// long ago) are never read as rows.
class RowRecovery {
public:
    /// What is known of one table after reading.
    struct Summary {
        bool damaged = false;      ///< its b-tree could not be read whole
        qint64 total = -1;         ///< rows it held, -1 when nothing can tell
        qint64 fromIndex = 0;      ///< rows rebuilt from an index
        QString keyColumn;         ///< the column the lost rows are told by ("QuoteNum")
    };

    /// Reads the file's schema and b-trees. `tables` names the tables to find, with
    /// the columns they have today (used when the file's own schema is lost).
    bool read(const QString &path, const QHash<QString, QStringList> &tables, QString *error);

    /// The table's columns in the order its rows store them.
    QStringList columns(const QString &table) const;
    /// Hands each row of `table` found, in row order, to `store` (values in the order
    /// of columns(); a row written before a column was added holds fewer values).
    /// `store` returns false for a row the caller could not keep.
    void rows(const QString &table, const std::function<bool(const QVariantList &)> &store);
    Summary summary(const QString &table) const;
    /// The key values (keyColumn) of the rows an index knows of that were not kept by rows().
    QVariantList lostKeys(const QString &table) const;

private:
    struct Index {
        QString name;
        quint32 root = 0;
        QList<int> columns;   ///< the table column each key holds (-1 rowid, -2 an expression)
        bool partial = false;
        bool unique = false;
        bool whole = false;   ///< every page of it was read
        QList<PageFile::Cell> entries;
    };
    struct Table {
        QString name;
        quint32 root = 0;
        QStringList columns;
        QStringList types;
        int rowidAlias = -1;  ///< the INTEGER PRIMARY KEY column, which the row id holds
        bool damaged = false;
        QMap<qint64, PageFile::Cell> cells;
        QMap<qint64, QVariantList> indexed;
        QList<Index> indexes;
        QSet<qint64> kept;
    };
    struct SchemaRow {
        QString type, name, table, sql;
        quint32 root = 0;
    };

    /// Walks the b-tree at `root`: its leaf cells into `leaves` (table trees) or every
    /// cell into `entries` (index trees); false when a page of it is missing.
    bool walk(quint32 root, bool table, QMap<qint64, PageFile::Cell> *leaves, QList<PageFile::Cell> *entries);
    QList<SchemaRow> schemaRows();
    void describe(const QList<SchemaRow> &schema, const QHash<QString, QStringList> &tables);
    /// A table's columns, their types and its row id column from its PRAGMA table_info rows.
    static void takeColumns(const QList<QStringList> &info, Table &t);
    /// An index from its PRAGMA index_xinfo rows and its table's PRAGMA index_list rows.
    static Index indexOf(const SchemaRow &ix, const QList<QStringList> &xinfo, const QList<QStringList> &list);
    void adoptLostPages();
    /// The readable rows of leaf page `n` and their cells; false when it has none.
    bool leafRows(quint32 n, QList<PageFile::Cell> *cells, QList<QVariantList> *rows) const;
    /// The damaged table the rows fit best, none when another fits as well or some row fits none.
    Table *bestFit(const QList<Table *> &damaged, const QList<QVariantList> &rows) const;
    /// How well the rows of `values` fit `table`: rows of its exact width count most.
    int fit(const Table &table, const QList<QVariantList> &rows) const;
    void rebuildFromIndexes(Table &table);
    /// The rows an index read whole says the table has; none when no such index.
    std::optional<QSet<qint64>> indexedRows(const Table &table) const;
    const Index *keyIndex(const Table &table) const;
    Table *find(const QString &name);
    const Table *find(const QString &name) const;

    PageFile m_file;
    QList<Table> m_tables;
    QSet<quint32> m_used;
};
