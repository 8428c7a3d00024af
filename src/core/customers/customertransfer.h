#pragma once

#include <QString>
#include <QStringList>

class Database;

/// The customer list out as comma-separated values: every customer by number,
/// every column under the customer editor's labels (the ship-to ones named so),
/// the taxable mark as "Yes" or "No", the e-mail address last.
class CustomerTransfer {
public:
    static QStringList headings();
    /// The table's column name under each heading, in the same order.
    static QStringList columnNames();
    /// The whole file or nothing: false with the reason.
    static bool exportTo(Database &db, const QString &fileName, QString *error);
};
