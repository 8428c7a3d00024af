/*
 * Builds the schema statements of earlier versions by editing today's statements as text, and runs
 * such statements on a file. beforeVersionSix edits what beforeVersionSeven returns, so the
 * version marker it looks for is already 6. The edits are exact text matches: a remove or replace
 * that finds nothing changes nothing and reports nothing.
 */
#include "support/olderschema.h"

#include "core/data/database.h"
#include "core/data/schema.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>

QStringList OlderSchema::beforeVersionSix(int version)
{
    QStringList out;
    const QString figures = QStringLiteral(",\n  ") + Schema::quoteFigureDefinitions().join(QStringLiteral(", "));
    for (QString sql : beforeVersionSeven()) {
        // Drops each statement that mentions the table, so what is built on it goes too.
        if (sql.contains(Schema::quoteLinesTable()))
            continue;
        sql.remove(figures);
        // The Admin row's rate was a whole percent in `tax` alone.
        sql.remove(QStringLiteral(",\n  ") + Schema::taxRateDefinition());
        if (sql.startsWith(QLatin1String("INSERT INTO Admin"))) {
            // The column list and the values shrink together; one without the other would leave
            // the INSERT with unequal counts.
            sql.replace(QStringLiteral("LastCompress, TaxRate)"), QStringLiteral("LastCompress)"));
            sql.replace(QStringLiteral("NULL, NULL, 0)"), QStringLiteral("NULL, NULL)"));
        }
        sql.replace(QStringLiteral("PRAGMA user_version = 6"), QStringLiteral("PRAGMA user_version = %1").arg(version));
        out << sql;
    }
    return out;
}

QStringList OlderSchema::beforeVersionSeven()
{
    QStringList out;
    for (QString sql : Schema::statements()) {
        // Neither the logo nor the customers' e-mail address.
        sql.remove(QStringLiteral(",\n  ") + Schema::logoDefinition());
        sql.remove(QStringLiteral(",\n  ") + Schema::emailDefinition());
        sql.replace(QStringLiteral("PRAGMA user_version = %1").arg(Database::SchemaVersion),
                    QStringLiteral("PRAGMA user_version = 6"));
        out << sql;
    }
    return out;
}

void OlderSchema::runRaw(const QString &path, const QStringList &statements)
{
    static int serial = 0;
    // A fresh connection name for each call, as Qt replaces a connection added under a name in
    // use.
    const QString name = QStringLiteral("older-raw-%1").arg(++serial);
    {
        // The handle and the query live in this inner scope because Qt wants both gone before
        // removeDatabase.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        for (const QString &sql : statements)
            ASSERT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
    }
    QSqlDatabase::removeDatabase(name);
}
