#pragma once

#include "core/data/database.h"
#include "core/data/lockfile.h"
#include "core/data/statementcache.h"
#include "core/data/writeturn.h"

/// A data file: SQLite, opened by Qt's driver and worked through the engine's own
/// calls on the driver's connection. Write transactions start with BEGIN IMMEDIATE
/// after the turn file gives this copy its turn.
class FileDatabase : public Database {
public:
    [[nodiscard]] static std::unique_ptr<Database> open(const QString &path, Mode mode, bool forRepair, DbError *error);
    [[nodiscard]] static std::unique_ptr<Database> createNew(const QString &path, DbError *error);
    [[nodiscard]] static std::unique_ptr<Database> inMemory(DbError *error);
    ~FileDatabase() override;

    bool isServer() const override { return false; }
    QSqlDatabase connection() const override { return m_db; }
    DbError execute(const QString &sql, const QVariantList &values = {}, int *rowsAffected = nullptr) override;
    DbError begin() override;
    DbError commit() override;
    DbError rollback() override;
    /// PRAGMA quick_check.
    DbError quickCheck() override;
    /// PRAGMA integrity_check.
    DbError integrityFindings(QStringList *found) override;
    DbError columnNames(const QString &table, QStringList *out) override;
    int definedSize(const QString &table, const QString &column, DbError *error = nullptr) override;
    DbError writeSchema(const QStringList &statements) override;
    /// `column LIKE ? ESCAPE '\'`, which a COLLATE NOCASE index on the column serves.
    QString beginsWith(const QString &column) const override;

    /// The settings every connection to a data file is given when it opens.
    static const QStringList &connectionSettings();

protected:
    QString readBegin() const override { return QStringLiteral("BEGIN"); }
    std::unique_ptr<RowCursor> startSelect(const QString &sql, const QVariantList &values, DbError *error) override;

private:
    FileDatabase(const QString &path, Mode mode) : Database(path, mode) {}
    /// Connects to `real`, the file that `path` names; for repair, to a file that may be cut short.
    DbError connect(const QString &real, bool forRepair = false);
    /// Refuses a driver whose engine library is not the program's own.
    DbError checkEngine();
    /// Refuses a file without our application id.
    DbError checkApplicationId();
    DbError checkOurs();
    /// BEGIN IMMEDIATE; after a wait for the turn that ran out, without the engine's own wait.
    DbError beginImmediate(bool waited);
    /// The statement for `sql` with `values` bound, ready to step.
    StatementCache::Lease prepared(const QString &sql, const QVariantList &values, DbError *error);

    QString m_name;
    QSqlDatabase m_db;
    LockFile m_lock;
    WriteTurn m_turn;
    StatementCache m_statements;
};
