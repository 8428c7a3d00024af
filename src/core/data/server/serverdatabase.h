#pragma once

#include "core/data/database.h"
#include "core/data/server/serverprofile.h"
#include "core/data/server/serverstatements.h"

struct pg_conn;
struct pg_result;

/// A business on a PostgreSQL server, through its own client library. Every copy
/// holds the business's presence lock shared while connected; administration holds
/// it alone. A write transaction first takes the business's turn to write (a
/// transaction-level lock), so writers follow one another as they do on a data
/// file: two copies never deadlock or hand out one number twice. A lost connection
/// fails the action it happened in; the next action connects again.
class ServerDatabase : public Database {
public:
    [[nodiscard]] static std::unique_ptr<Database> open(const QString &profilePath, Mode mode, bool forRepair,
                                                        DbError *error);
    /// Connects for the schema writer: the database must hold no tables.
    [[nodiscard]] static std::unique_ptr<Database> createNew(const QString &profilePath, DbError *error);
    ~ServerDatabase() override;

    bool isServer() const override { return true; }
    DbError execute(const QString &sql, const QVariantList &values = {}, int *rowsAffected = nullptr) override;
    DbError begin() override;
    DbError commit() override;
    DbError rollback() override;
    /// The server keeps its own pages sound; nothing to check here.
    DbError quickCheck() override { return {}; }
    DbError quickFinding(QString *found) override
    {
        found->clear();
        return {};
    }
    DbError integrityFindings(QStringList *found) override
    {
        *found = QStringList{QStringLiteral("ok")};
        return {};
    }
    DbError columnNames(const QString &table, QStringList *out) override;
    int definedSize(const QString &table, const QString &column, DbError *error = nullptr) override;
    DbError writeSchema(const QStringList &statements) override;
    /// `lower(column COLLATE "C") LIKE lower(? COLLATE "C") ESCAPE '\'`: A–Z folded, as on a data file.
    QString beginsWith(const QString &column) const override;

    /// The presence lock's and the write turn's keys (with ApplicationId).
    static constexpr int PresenceKey = 1;
    static constexpr int WriteTurnKey = 2;

protected:
    QString readBegin() const override { return QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ, READ ONLY"); }
    std::unique_ptr<RowCursor> startSelect(const QString &sql, const QVariantList &values, DbError *error) override;

private:
    ServerDatabase(const QString &path, Mode mode) : Database(path, mode) {}
    /// Connects as the profile says, asking for a password when the server wants one.
    DbError connect();
    /// Takes the presence lock, shared or alone; refused while another copy holds it.
    DbError takePresence();
    /// Connects again after the connection was lost, outside a transaction.
    DbError reconnectIfLost();
    /// Refuses a database that is not ours or is newer.
    DbError checkOurs(bool forRepair);
    /// Runs `sql` with `values` bound; the result, or a failure (and no result).
    pg_result *run(const QString &sql, const QVariantList &values, DbError *error);
    /// Runs a statement of its own (no values, not kept prepared).
    DbError simple(const QByteArray &sql);
    /// After a failure: a connection the server ended leaves no transaction behind.
    void noteLost();
    /// True when `e` is a connection found ended outside any transaction, so that a
    /// statement that changed nothing may run again on a new connection.
    bool worthAgain(const DbError &e) const;

    ServerProfile m_profile;
    QByteArray m_password;
    pg_conn *m_conn = nullptr;
    ServerStatements m_statements;
};
