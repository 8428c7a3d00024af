#pragma once

#include "core/data/database.h"

#include <QString>

/// Makes the data source refuse one kind of write to a table with `message`, as a
/// full disk or a failing server would, until lifted: a trigger in the engine's
/// own words. Fixture set-up only.
class RefusedWrite {
public:
    /// `when` is INSERT, UPDATE or DELETE.
    RefusedWrite(Database &db, const QString &table, const QString &when, const QString &message);
    ~RefusedWrite() { lift(); }
    RefusedWrite(const RefusedWrite &) = delete;
    RefusedWrite &operator=(const RefusedWrite &) = delete;

    /// Writes go through again.
    void lift();

private:
    Database &m_db;
    QString m_name;
    QString m_table;
    bool m_active = false;
};
