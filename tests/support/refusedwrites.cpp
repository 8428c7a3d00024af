/*
 * Plants a refusing trigger in the constructor and drops it in the destructor, so the refusal
 * lasts as long as the object. The trigger is part of the database's own schema, so on SQLite too
 * it meets writes from other connections. Its name comes from table and event, so two live objects
 * for the same pair would clash.
 */
#include "support/refusedwrites.h"

#include <gtest/gtest.h>

RefusedWrites::RefusedWrites(Database &db, const QString &table, const QString &event, const QString &message)
    : m_db(db), m_table(table), m_name(QStringLiteral("refuse_%1_%2").arg(table, event).toLower())
{
    const DbError e = plant(event, message);
    if (e)
        ADD_FAILURE() << "cannot refuse writes of " << table.toStdString() << ": " << e.description.toStdString();
}

RefusedWrites::~RefusedWrites()
{
    const DbError e =
        m_db.execute(m_db.isServer() ? QStringLiteral("DROP TRIGGER %1 ON %2").arg(m_name, m_table)
                                                  : QStringLiteral("DROP TRIGGER %1").arg(m_name));
    if (e)
        ADD_FAILURE() << "cannot take back the refusal of " << m_table.toStdString() << ": "
                      << e.description.toStdString();
}

DbError RefusedWrites::plant(const QString &event, const QString &message)
{
    QString text = message;
    // Quotes are doubled because the message stands inside a quoted SQL literal on both engines.
    text.replace(u'\'', QStringLiteral("''"));
    if (!m_db.isServer())
        return m_db.execute(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 BEGIN SELECT RAISE(ABORT, '%4'); END")
                                .arg(m_name, event, m_table, text));
    // The function stays behind when the trigger goes; planted again it is replaced.
    const DbError e = m_db.execute(QStringLiteral("CREATE OR REPLACE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql AS "
                                                  "$$BEGIN RAISE EXCEPTION USING MESSAGE = '%2'; END$$")
                                       .arg(m_name, text));
    // Without the function the trigger cannot be made, so the first error is the one reported.
    if (e)
        return e;
    // A row trigger fires once for each row, so a statement that matches no row still succeeds.
    return m_db.execute(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 FOR EACH ROW EXECUTE FUNCTION %1()")
                            .arg(m_name, event, m_table));
}
