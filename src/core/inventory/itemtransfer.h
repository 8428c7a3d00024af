#pragma once

#include "core/data/dberror.h"
#include "core/printing/csvreader.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

class Database;

/// The catalogue in and out as comma-separated values. The export writes every
/// item under the inventory window's headings, the cost as a plain figure and the
/// change date in ISO form. The import matches headings to those labels or to the
/// table's column names (letter case ignored), checks every row by the item
/// editor's rules and writes all accepted rows in one transaction, or nothing.
class ItemTransfer {
public:
    /// The headings, in the inventory window's order.
    static QStringList headings();

    /// What to do with a row whose item number is stored already.
    enum class Existing { Skip, Update };
    struct Options {
        Existing existing = Existing::Skip;
        bool createMissing = false;  ///< add a category no item row's category matches
    };

    /// Why a row was refused; `column` is the heading of the cell.
    /// What a stored item holds already is taken back as it is, however long.
    enum class Reason {
        Missing,       ///< a required cell is empty
        TooLong,       ///< longer than the editor's box (`limit`)
        NotANumber,    ///< not a cost (digits and one ".") or not a count (digits)
        TooLarge,      ///< a number past what is stored
        BarInNumber,   ///< an item number holding "|"
        NoCategory,    ///< the category is not stored and creating it was not asked for
        BadCategory,   ///< a category name that cannot be stored
        Repeated,      ///< the item number came earlier in the file
    };
    struct Refusal {
        int line = 0;
        QString column;
        QString value;
        Reason reason = Reason::Missing;
        int limit = 0;  ///< the longest text taken; for Repeated the line the number came on first
    };

    /// What the file holds, as checked against the data file; nothing written yet.
    struct Plan {
        CsvReader::Error readError = CsvReader::Error::None;
        int readErrorLine = 0;
        QStringList missingHeadings;   ///< required headings the file lacks
        QStringList unknownHeadings;   ///< listed and ignored
        int added = 0;
        int updated = 0;
        int skipped = 0;               ///< stored already and not updated, or the same as stored
        QList<Refusal> refused;        ///< in line order
        QStringList newCategories;     ///< created when the plan is written
        QString backup;                ///< the copy written first, when anything was written
        bool written = false;          ///< the accepted rows were written
        bool readable() const { return readError == CsvReader::Error::None && missingHeadings.isEmpty(); }
    };

    /// Reads `bytes` and checks every row against the items and categories stored now.
    static DbError check(Database &db, const QByteArray &bytes, const Options &options, Plan *plan);
    /// Checks again and writes the accepted rows in one transaction, at `now`:
    /// nothing when a row is refused unless `skipRefused`. `plan` gets what was written.
    static DbError write(Database &db, const QByteArray &bytes, const Options &options, bool skipRefused,
                         const QDateTime &now, Plan *plan);

    /// Every item by number under headings(); the whole file or nothing.
    static bool exportTo(Database &db, const QString &fileName, QString *error);
};
