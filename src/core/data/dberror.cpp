/*
 * Turns failures from Qt's SQL layer, SQLite result codes and a server's SQLSTATE into one
 * DbError, so that callers test the same named codes whatever the source. A Qt error with a
 * numeric native code goes on through the SQLite mapping. An empty message is replaced by a fixed
 * text, so a failure keeps a description.
 */
#include "core/data/dberror.h"

#include <QSqlError>

DbError DbError::fromSql(const QSqlError &e)
{
    if (e.type() == QSqlError::NoError)
        return {};
    // A native code that is empty or not a number leaves ok false, and the error becomes General.
    bool ok = false;
    const int code = e.nativeErrorCode().toInt(&ok);
    QString text = e.databaseText();
    if (text.isEmpty())
        text = e.text();
    if (!ok)
        return make(General, text.isEmpty() ? QStringLiteral("Unknown database error") : text);
    return fromEngine(code, text);
}

DbError DbError::fromEngine(int code, const QString &message)
{
    DbError out;
    out.description = message.isEmpty() ? QStringLiteral("Unknown database error") : message;
    if (code == 2067 || code == 1555) { // unique or primary-key constraint
        out.number = DuplicateKey;
    } else if ((code & 0xFF) == 5 || (code & 0xFF) == 6) { // busy or locked
        // The low byte of an extended code is its primary code: 261 & 0xFF is 5, so that kind of
        // busy counts too.
        out.number = Busy;
    } else {
        out.number = code == 0 ? General : code;
    }
    return out;
}

DbError DbError::fromServer(const QByteArray &sqlState, const QString &message)
{
    DbError out;
    out.description = message.isEmpty() ? QStringLiteral("Unknown database error") : message;
    if (sqlState == "23505")
        out.number = DuplicateKey;
    else if (sqlState == "55P03" || sqlState == "40001" || sqlState == "40P01")
        out.number = Busy;
    else if (sqlState == "22P02")
        out.number = TypeMismatch; // a text where the column takes a number
    else if (sqlState == "22003")
        out.number = Overflow;
    else if (sqlState.startsWith("08") || sqlState == "57P01" || sqlState == "57P02" || sqlState == "57P03")
        out.number = NoServer;
    else
        out.number = General;
    return out;
}
