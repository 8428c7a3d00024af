#pragma once

#include "core/data/dberror.h"

#include <QString>
#include <QStringList>

class Database;

/// The data model as SQL: tables in the column order the program relies on
/// (customers 0–19, the 25 line columns first in quotes), the four saved queries
/// as views, the single Admin row, and the indexes.
class Schema {
public:
    static constexpr int LineColumns = 25;
    /// Account written into a new file, so it can be opened at once.
    static QString defaultAccount() { return QStringLiteral("GENERAL"); }
    static QString serviceCategory() { return QStringLiteral("Service"); }

    /// Writes a new, valid, empty data file; refuses to overwrite an existing file.
    /// A failure leaves no file behind.
    static DbError create(const QString &path);
    /// The statements that build the schema, in order (used by create and by tests).
    static QStringList statements();
    /// Name of line column k (0..24) of quotes.
    static QString lineColumn(int k) { return QStringLiteral("Line%1").arg(k); }
};
