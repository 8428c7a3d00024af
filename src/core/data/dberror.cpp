#include "core/data/dberror.h"

#include <QSqlError>

DbError DbError::fromSql(const QSqlError &e)
{
    if (e.type() == QSqlError::NoError)
        return {};
    bool ok = false;
    const int code = e.nativeErrorCode().toInt(&ok);
    DbError out;
    QString text = e.databaseText();
    if (text.isEmpty())
        text = e.text();
    out.description = text.isEmpty() ? QStringLiteral("Unknown database error") : text;
    if (!ok) {
        out.number = General;
    } else if (code == 2067 || code == 1555) { // unique or primary-key constraint
        out.number = DuplicateKey;
    } else if ((code & 0xFF) == 5 || (code & 0xFF) == 6) { // busy or locked
        out.number = Busy;
    } else {
        out.number = code == 0 ? General : code;
    }
    return out;
}
