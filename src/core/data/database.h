#pragma once

#include "core/data/dberror.h"
#include "core/data/lockfile.h"
#include "core/data/selectedrows.h"
#include "core/data/statementcache.h"
#include "core/data/storedrow.h"
#include "core/data/writeturn.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <memory>

/// The one open data file. Every statement is prepared with bound values and run
/// through the engine's own interface on the driver's connection, prepared once per
/// text; result sets are forward-only and must be finished (or go out of scope) as
/// soon as the action is done, because an unfinished SELECT holds a read lock that
/// makes other copies' writes fail. Write transactions start with BEGIN IMMEDIATE.
class Database {
public:
    enum class Mode { Shared, Exclusive };

    /// Opens an existing data file of ours; never creates one. Refuses a file with
    /// more than one name, takes the presence lock beside the real file (and opens
    /// the turn file), removes scratch files killed copies left beside it, checks a
    /// file that was not closed cleanly for damage, refuses a file that is not a
    /// Tallyman data file, and brings an older file up to SchemaVersion. Every open
    /// refuses a database driver that does not use the program's own SQLite library.
    [[nodiscard]] static std::unique_ptr<Database> open(const QString &path, Mode mode, DbError *error);
    /// Opens a file of ours exclusively for repair: no damage check, schema check or
    /// upgrade (the file may be damaged); it must carry our application id.
    [[nodiscard]] static std::unique_ptr<Database> openForRepair(const QString &path, DbError *error);
    /// Opens a brand-new file for the schema writer only (it must not exist yet,
    /// or be the empty scratch file made for it).
    [[nodiscard]] static std::unique_ptr<Database> createNew(const QString &path, DbError *error);
    /// A database in memory, gone when closed: for learning what statements make.
    [[nodiscard]] static std::unique_ptr<Database> inMemory(DbError *error);

    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    QString path() const { return m_path; }
    bool isServer() const { return false; }
    Mode mode() const { return m_mode; }
    QSqlDatabase connection() const { return m_db; }

    /// Runs one statement with bound values; all or nothing.
    DbError execute(const QString &sql, const QVariantList &values = {}, int *rowsAffected = nullptr);
    /// Starts a forward-only select into `rows`; the caller reads it and finishes it
    /// (or lets it go out of scope).
    DbError select(SelectedRows &rows, const QString &sql, const QVariantList &values = {});
    /// Runs a select and hands `row` each record in turn, until it returns a failure.
    /// The statement is finished before returning.
    DbError readRows(const QString &sql, const QVariantList &values,
                     const std::function<DbError(const StoredRow &)> &row);
    /// First column of the first row of a select (invalid QVariant when no row).
    DbError scalar(const QString &sql, const QVariantList &values, QVariant *out);
    /// Every column of the first row of a select; `found` false when there is none.
    /// The statement is finished before returning, so it is kept prepared for reuse.
    DbError row(const QString &sql, const QVariantList &values, QVariantList *out, bool *found);

    /// BEGIN IMMEDIATE: takes the write lock now or fails busy. Inside a transaction
    /// it opens a savepoint instead, so a change can run as part of a larger one.
    DbError begin();
    /// COMMIT, or the release of the innermost savepoint; on a failure the
    /// transaction stays open for the caller to roll back.
    DbError commit();
    /// Rolls back the innermost level (the transaction or a savepoint). The level
    /// is left even when the engine fails, and the failure is returned.
    DbError rollback();
    bool inTransaction() const { return m_depth > 0; }

    /// PRAGMA quick_check: a damaged file gives a message that points to repair.
    DbError quickCheck();
    /// The engine's full integrity check: "" when the file is sound, otherwise
    /// what it found (the first few findings) or why it could not look.
    QString integrityProblems();

    /// Defined size of a text column (VARCHAR(n)); 0 when it has none.
    int definedSize(const QString &table, const QString &column, DbError *error = nullptr);

    /// A begins-with LIKE pattern that matches the text literally: its own "%",
    /// "_" and "\" are escaped. Use with `LIKE ? ESCAPE '\'`.
    static QString likePrefix(const QString &text);
    /// The begins-with condition on a text column, blind to letter case, for a
    /// pattern made by likePrefix: on SQLite `column LIKE ? ESCAPE '\'`, which a
    /// COLLATE NOCASE index on the column serves.
    static QString beginsWith(const QString &column);
    /// A table or column name (from the file itself) as an SQL identifier: in
    /// double quotes, its own double quotes doubled.
    static QString quotedName(const QString &name);

    /// The settings every connection to a data file is given when it opens.
    static const QStringList &connectionSettings();

    /// The application_id and user_version written into every data file of ours.
    static constexpr int ApplicationId = 0x544C594D; // "TLYM"
    /// 2: customers, quotes and items carry the change counter. 3: the case-blind
    /// index of item numbers. 4: the saved queries sum the sales per customer
    /// first, over the reports' covering indexes. 5: the customer searches' indexes
    /// hold the listed columns. 6: the Admin row's `TaxRate` in thousandths of a
    /// percent; each quote's lines as priced when it was saved (QuoteLines), its
    /// saved subtotal override and the tax rate of the save. 7: the customers'
    /// e-mail address and the Admin row's `Logo`, the business's own.
    static constexpr int SchemaVersion = 7;

private:
    Database() = default;
    static std::unique_ptr<Database> openFile(const QString &path, Mode mode, bool forRepair, DbError *error);
    /// Connects to `real`, the file that `path` names; for repair, to a file that may be cut short.
    DbError connect(const QString &path, const QString &real, bool forRepair = false);
    /// Refuses a driver whose engine library is not the program's own.
    DbError checkEngine();
    /// Refuses a file without our application id.
    DbError checkApplicationId();
    DbError checkOurs();
    /// BEGIN IMMEDIATE; after a wait for the turn that ran out, without the engine's own wait.
    DbError beginImmediate(bool waited);
    /// The statement for `sql` with `values` bound, ready to step.
    StatementCache::Lease prepared(const QString &sql, const QVariantList &values, DbError *error);

    QString m_path;
    QString m_name;
    Mode m_mode = Mode::Shared;
    QSqlDatabase m_db;
    LockFile m_lock;
    WriteTurn m_turn;
    int m_depth = 0;  ///< open transaction plus savepoints
    StatementCache m_statements;
};
