#pragma once

#include "core/data/database.h"

#include <QString>

/// Writes the engine refuses while this lives, as a full disk or another program's rule
/// would: every `event` (INSERT, UPDATE or DELETE) on `table` fails with `message`. A
/// trigger on either engine, dropped again at the end (fixture set-up only).
class RefusedWrites {
public:
    RefusedWrites(Database &db, const QString &table, const QString &event = QStringLiteral("UPDATE"),
                  const QString &message = QStringLiteral("disk is full"));
    ~RefusedWrites();
    RefusedWrites(const RefusedWrites &) = delete;
    RefusedWrites &operator=(const RefusedWrites &) = delete;

private:
    DbError plant(const QString &event, const QString &message);

    Database &m_db;
    QString m_table;
    QString m_name;
};
