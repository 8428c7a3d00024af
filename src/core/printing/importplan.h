#pragma once

#include "core/printing/csvreader.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

/// What a CSV import of items or customers found and did: the counts, the refused
/// rows with their reasons, the headings it did not know. Made by checking the file
/// against the data file; after a write it tells what was written.
struct ImportPlan {
    /// What to do with a row whose number is stored already.
    enum class Existing { Skip, Update };
    struct Options {
        Existing existing = Existing::Skip;
        bool createMissing = false;  ///< add a category or account that is not stored
    };

    /// Called as rows are written with the rows done and the rows to do; false cancels
    /// the import, which then writes nothing.
    using Progress = std::function<bool(int done, int total)>;

    /// Why a row was refused; `column` is the heading of the cell.
    enum class Reason {
        Missing,      ///< a required cell is empty
        TooLong,      ///< longer than the editor's box (`limit`)
        NotANumber,   ///< not a figure (digits and one ".") or not a count (digits)
        TooLarge,     ///< a number past what is stored (`limit` the largest, when there is one)
        BarInNumber,  ///< an item number holding "|"
        NoCategory,   ///< the category is not stored and creating it was not asked for
        BadCategory,  ///< a category name that cannot be stored
        NoAccount,    ///< the account is not stored and creating it was not asked for
        BadAccount,   ///< an account name that cannot be stored
        NoShipTo,     ///< every ship-to cell is empty
        NotYesOrNo,   ///< a yes/no cell that is neither
        NotOneLine,   ///< a line break or another control character in a one-line box
        Repeated,     ///< the number came earlier in the file (`limit` its line)
    };
    struct Refusal {
        int line = 0;
        QString column;
        QString value;
        Reason reason = Reason::Missing;
        int limit = 0;
    };

    CsvReader::Error readError = CsvReader::Error::None;
    int readErrorLine = 0;
    QStringList missingHeadings;  ///< required headings the file lacks
    QStringList unknownHeadings;  ///< listed and ignored
    int added = 0;
    int updated = 0;
    int skipped = 0;            ///< stored already and not updated, or the same as stored
    QList<Refusal> refused;     ///< in line order
    QStringList newNames;       ///< categories or accounts created when the plan is written
    QString backup;             ///< the copy written first, when anything was written
    bool written = false;       ///< the accepted rows were written
    bool cancelled = false;     ///< the progress callback stopped it; nothing written
    bool readable() const { return readError == CsvReader::Error::None && missingHeadings.isEmpty(); }
    /// The rows a write would change.
    int changes() const { return added + updated; }
};
