#pragma once

#include "core/common/currency.h"
#include "core/data/dberror.h"
#include "core/quotes/quoterec.h"

#include <QString>
#include <QStringList>
#include <vector>

class Database;
struct Totals;

/// One line of a quote as it was priced when the quote was saved: what loading,
/// invoicing, printing and the check read, never the item as it is now.
struct FrozenLine {
    QString itemNum;
    QString category;     ///< the item's category at the save ("Service" lines are not marked up)
    QString description;  ///< the item's description at the save
    Currency costEach;    ///< the Each the line was priced from, up to four decimals
    Currency price;       ///< the unit price, whole cents
    qint64 quantity = 0;
    Currency amount;      ///< price times quantity
};

/// The catalogue's item of a line as it is now, read with the line.
struct ItemNow {
    bool found = false;
    QString category;
    QString description;
    Currency cost;
};

/// A line column of a stored quote, "item|each|qty", read and checked.
struct PackedLine {
    QString itemNum;
    Currency each;
    qint64 quantity = 0;
};

/// The frozen quote lines (table QuoteLines), written with every save in the
/// save's transaction and kept in step with the quote's line columns, which stay
/// so that the program's older files still read.
class FrozenLineStore {
public:
    /// Splits a line column "item|each|qty" from the right: the last two "|"
    /// separate each and quantity, so an item number holding "|" reads whole. The
    /// outputs start as "Item#", "0.00" and "0"; with one "|" only the item is
    /// read. Returns false when the text holds no "|".
    static bool split(const QString &text, QString &itemNum, QString &each, QString &qty);

    /// The line columns of a quote as the program writes them: three parts, a
    /// plain price of at most four decimals, a whole quantity of at most 32767.
    /// Anything else is the stored-value failure naming the line.
    static DbError readPacked(const QStringList &texts, std::vector<PackedLine> &out);

    /// A stored quantity as the whole count the stock moves by: a plain number,
    /// rounded half to even. A sign or text is refused, so a line can never move
    /// stock the wrong way.
    static DbError storedQuantity(const QString &itemNum, const QString &text, qint64 &out);

    /// ItemTop as stored: -1 (no lines) to 24; anything else is refused.
    static DbError checkLastLine(qint64 itemTop);

    /// The frozen lines of quote `number`, in order, checked and in step with
    /// `packed` (its line columns). With `items`, each line's item as the
    /// catalogue holds it now, read in the same statement.
    static DbError read(Database &db, qint64 number, const QStringList &packed, std::vector<FrozenLine> &out,
                        std::vector<ItemNow> *items = nullptr);

    /// The statement `read` runs, with or without the items as they are now.
    static const QString &readStatement(bool withItems);

    /// Replaces the frozen lines of quote `number`, inside the caller's transaction.
    static DbError write(Database &db, qint64 number, const std::vector<FrozenLine> &lines);

    /// The lines of `quote` as `priced` (Pricing::CalcTotals of the quote) prices them.
    static std::vector<FrozenLine> frozen(const QuoteRec &quote, const Totals &priced);

    /// Gives every quote that has line columns but not as many frozen lines its lines,
    /// derived from the line columns and the items as they are now, priced by the
    /// quote's margin. Where they do not sum to the stored Sub Total, the
    /// difference becomes the quote's adjustment, so what was saved still adds up.
    /// A quote whose stored values do not read is left as it is (reading it then
    /// gives the reason). Inside the caller's transaction.
    static DbError deriveMissing(Database &db);

    /// Removes the frozen lines of the quotes a condition on `quotes` selects
    /// (`where`, with its values), before those quotes are deleted.
    static DbError removeFor(Database &db, const QString &where, const QVariantList &values);
};
