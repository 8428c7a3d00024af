#pragma once

#include "core/data/dberror.h"
#include "core/data/selectedrows.h"
#include "core/data/storedrow.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <memory>

class RowCursor;

/// The one open data source: a data file, or a database on a server named by a
/// server profile. Every statement is prepared with bound values (`?`) and run
/// through the engine's own client interface, prepared once per text; result sets
/// are forward-only and must be finished (or go out of scope) as soon as the
/// action is done, because on a data file an unfinished SELECT holds a read lock
/// that makes other copies' writes fail. A write transaction takes the turn to
/// write first, so two copies never interleave their writes.
class Database {
public:
    enum class Mode { Shared, Exclusive };

    /// Opens an existing data source of ours; never creates one. A data file is
    /// refused with more than one name; its presence lock is taken beside the real
    /// file; scratch files killed copies left are removed; a file not closed cleanly
    /// is checked for damage. A source that is not a Tallyman one is refused, and an
    /// older one is brought up to SchemaVersion. A path ending in the profile suffix
    /// opens the database the server profile names.
    [[nodiscard]] static std::unique_ptr<Database> open(const QString &path, Mode mode, DbError *error);
    /// Opens a source of ours exclusively for repair: no damage check, schema check
    /// or upgrade (the file may be damaged); it must carry our application id.
    [[nodiscard]] static std::unique_ptr<Database> openForRepair(const QString &path, DbError *error);
    /// Opens a brand-new source for the schema writer only: a file that must not
    /// exist yet (or be the empty scratch file made for it), or a server database
    /// that holds no tables.
    [[nodiscard]] static std::unique_ptr<Database> createNew(const QString &path, DbError *error);
    /// A data file in memory, gone when closed: for learning what statements make.
    [[nodiscard]] static std::unique_ptr<Database> inMemory(DbError *error);

    virtual ~Database() = default;
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    /// The data file's path, or the server profile's.
    QString path() const { return m_path; }
    Mode mode() const { return m_mode; }
    /// True on a server database, false on a data file.
    virtual bool isServer() const = 0;
    /// The driver's connection to a data file (tests read stored rows through it);
    /// not valid on a server.
    virtual QSqlDatabase connection() const { return {}; }

    /// Runs one statement with bound values; all or nothing.
    virtual DbError execute(const QString &sql, const QVariantList &values = {}, int *rowsAffected = nullptr) = 0;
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

    /// Takes the turn to write and starts a write transaction, or fails busy.
    /// Inside a transaction it opens a savepoint instead, so a change can run as
    /// part of a larger one.
    virtual DbError begin() = 0;
    /// COMMIT, or the release of the innermost savepoint; on a failure the
    /// transaction stays open for the caller to roll back.
    virtual DbError commit() = 0;
    /// Rolls back the innermost level (the transaction or a savepoint). The level
    /// is left even when the engine fails, and the failure is returned.
    virtual DbError rollback() = 0;
    bool inTransaction() const { return m_depth > 0; }

    /// Starts a read transaction: the reads until endRead() see one state of the
    /// source and take the engine's read lock once. Not inside a write transaction
    /// or another read transaction (there it does nothing). A write transaction
    /// begun inside it ends it first.
    DbError beginRead();
    /// Ends the read transaction, if one is open.
    void endRead();
    bool inRead() const { return m_reading; }

    /// The engine's quick check: a damaged source gives a message that points to repair.
    virtual DbError quickCheck() = 0;
    /// The engine's full integrity check: every finding ("ok" alone when sound).
    virtual DbError integrityFindings(QStringList *found) = 0;
    /// The same: "" when the source is sound, otherwise what it found (the first
    /// few findings) or why it could not look.
    QString integrityProblems();
    /// The names of a table's columns in their order.
    virtual DbError columnNames(const QString &table, QStringList *out) = 0;

    /// Defined size of a text column (VARCHAR(n)); 0 when it has none.
    virtual int definedSize(const QString &table, const QString &column, DbError *error = nullptr) = 0;

    /// Writes the schema's statements (as the data file takes them) into a new
    /// source, each in the engine's own words, inside the caller's transaction.
    virtual DbError writeSchema(const QStringList &statements) = 0;

    /// A begins-with LIKE pattern that matches the text literally: its own "%",
    /// "_" and "\" are escaped. Use with beginsWith().
    static QString likePrefix(const QString &text);
    /// The begins-with condition on a text column, blind to the letter case of
    /// A–Z, for one bound pattern made by likePrefix.
    virtual QString beginsWith(const QString &column) const = 0;
    /// A table or column name (from the source itself) as an SQL identifier: in
    /// double quotes, its own double quotes doubled.
    static QString quotedName(const QString &name);
    /// One of the schema's own column names as an SQL identifier both engines find:
    /// quoted in lower case, as a server keeps names written without quotes.
    static QString ownName(const QString &name) { return quotedName(name.toLower()); }

    /// The application_id and user_version written into every data source of ours.
    static constexpr int ApplicationId = 0x544C594D; // "TLYM"
    /// 2: customers, quotes and items carry the change counter. 3: the case-blind
    /// index of item numbers. 4: the saved queries sum the sales per customer
    /// first, over the reports' covering indexes. 5: the customer searches' indexes
    /// hold the listed columns. 6: the Admin row's `TaxRate` in thousandths of a
    /// percent; each quote's lines as priced when it was saved (QuoteLines), its
    /// saved subtotal override and the tax rate of the save. 7: the customers'
    /// e-mail address and the Admin row's `Logo`, the business's own.
    static constexpr int SchemaVersion = 7;

protected:
    Database(const QString &path, Mode mode) : m_path(path), m_mode(mode) {}
    /// The engine's statement that starts a read transaction.
    virtual QString readBegin() const = 0;
    /// The engine's cursor for `sql` with `values` bound, ready to step.
    virtual std::unique_ptr<RowCursor> startSelect(const QString &sql, const QVariantList &values, DbError *error) = 0;

    QString m_path;
    Mode m_mode = Mode::Shared;
    int m_depth = 0;  ///< open transaction plus savepoints
    bool m_reading = false;  ///< a read transaction is open
};
