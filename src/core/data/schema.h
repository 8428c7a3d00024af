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
    /// Columns 0–19 of customers, which the customer editor reaches by position.
    static constexpr int CustomerPositions = 20;
    /// Account written into a new file, so it can be opened at once.
    static QString defaultAccount() { return QStringLiteral("GENERAL"); }
    static QString serviceCategory() { return QStringLiteral("Service"); }
    /// The change counter of customers, quotes and items, the last column of
    /// items; in customers the e-mail address of schema version 7 follows it, in
    /// quotes the columns of schema version 6.
    static QString changeCountColumn() { return QStringLiteral("ChangeCount"); }
    /// Its definition, as the schema writer makes it and the upgrade of an older file adds it.
    static QString changeCountDefinition() { return changeCountColumn() + QStringLiteral(" INTEGER NOT NULL DEFAULT 0"); }
    /// The tax rate of the Admin row in thousandths of a percent (7.375 % is 7375),
    /// its last column since schema version 6; `tax` beside it keeps the nearest
    /// whole percent, as older files hold the rate.
    static QString taxRateColumn() { return QStringLiteral("TaxRate"); }
    static QString taxRateDefinition() { return taxRateColumn() + QStringLiteral(" INTEGER NOT NULL DEFAULT 0"); }
    /// The customer's e-mail address, the last column of customers since schema version 7.
    static QString emailColumn() { return QStringLiteral("Email"); }
    static QString emailDefinition() { return emailColumn() + QStringLiteral(" VARCHAR(60) NOT NULL DEFAULT ''"); }
    /// The business's own logo, the bytes of a PNG, JPEG or SVG file (Null without
    /// one): the Admin row's last column since schema version 7.
    static QString logoColumn() { return QStringLiteral("Logo"); }
    static QString logoDefinition() { return logoColumn() + QStringLiteral(" BLOB"); }
    /// The quote columns of schema version 6, after the change counter, as the
    /// schema writer makes them and the upgrade adds them: the saved subtotal
    /// override and the tax rate of the save.
    static QStringList quoteFigureDefinitions()
    {
        return {QStringLiteral("Adjustment INTEGER NOT NULL DEFAULT 0"), QStringLiteral("TaxRate INTEGER NOT NULL DEFAULT 0")};
    }
    /// The table of the lines as each quote was priced when saved (schema version 6).
    static QString quoteLinesTable() { return QStringLiteral("QuoteLines"); }
    /// How many leading columns of a table the program reaches by position
    /// (customers 0–19, the line columns of quotes); 0 for the other tables.
    static int positionedColumns(const QString &table);

    /// Writes a new, valid, empty data file; refuses to overwrite an existing file
    /// (an empty one, the scratch file made for it, is filled).
    /// A failure leaves no file behind.
    static DbError create(const QString &path);
    /// The statements that build the schema, in order (used by create and by tests).
    static QStringList statements();
    /// The covering indexes the reports read through (among the statements).
    static QStringList reportIndexes();
    /// The saved queries as files before schema version 4 hold them; the upgrade replaces them.
    static QStringList earlierViews();
    /// Name of line column k (0..24) of quotes.
    static QString lineColumn(int k) { return QStringLiteral("Line%1").arg(k); }
};
