/*
 * Plants a trigger that raises an error before each matching row is written, and drops it in lift
 * or at destruction. On a server the trigger needs a function, which shares its name; on SQLite
 * the trigger alone is enough. m_active tells lift whether there is something to drop.
 */
#include "support/refusedwrite.h"

#include <gtest/gtest.h>

RefusedWrite::RefusedWrite(Database &db, const QString &table, const QString &when, const QString &message)
    : m_db(db), m_name(QStringLiteral("refuse_%1_%2").arg(table, when).toLower()), m_table(table)
{
    QString quoted = message;
    // The message goes into a quoted SQL literal, so "can't" must become "can''t".
    quoted.replace(u'\'', QStringLiteral("''"));
    QStringList sql;
    if (db.isServer()) {
        sql << QStringLiteral("CREATE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION '%2'; "
                              "END $$")
                   .arg(m_name, quoted)
            << QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 FOR EACH ROW EXECUTE FUNCTION %1()")
                   .arg(m_name, when, table);
    } else {
        // A temporary trigger belongs to this connection and is not stored in the file, so other
        // connections can still write.
        sql << QStringLiteral("CREATE TEMP TRIGGER %1 BEFORE %2 ON main.%3 BEGIN SELECT RAISE(ABORT, '%4'); END")
                   .arg(m_name, when, table, quoted);
    }
    for (const QString &s : sql) {
        if (const DbError e = db.execute(s)) {
            ADD_FAILURE() << "cannot refuse writes: " << e.description.toStdString();
            return;
        }
    }
    m_active = true;
}

void RefusedWrite::lift()
{
    if (!m_active)
        return;
    // Cleared first, so the destructor does nothing after an explicit lift.
    m_active = false;
    // The trigger goes before the function, which the server will not drop while a trigger depends
    // on it.
    const QStringList sql = m_db.isServer()
                                ? QStringList{QStringLiteral("DROP TRIGGER %1 ON %2").arg(m_name, m_table),
                                              QStringLiteral("DROP FUNCTION %1()").arg(m_name)}
                                : QStringList{QStringLiteral("DROP TRIGGER temp.%1").arg(m_name)};
    for (const QString &s : sql) {
        if (const DbError e = m_db.execute(s))
            ADD_FAILURE() << "cannot lift the refusal: " << e.description.toStdString();
    }
}
