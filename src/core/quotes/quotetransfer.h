#pragma once

#include <QString>
#include <QStringList>

class Database;

/// The quotes out as comma-separated values: one row a quote by number, under the
/// customers window's and the quote editor's labels; money as plain figures, the
/// date in ISO form, the marks as "Yes" or "No". The lines stay in the data file.
class QuoteTransfer {
public:
    static QStringList headings();
    /// The whole file or nothing: false with the reason.
    static bool exportTo(Database &db, const QString &fileName, QString *error);
};
