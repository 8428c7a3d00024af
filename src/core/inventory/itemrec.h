#pragma once

#include <QString>
#include <QtGlobal>

/// One catalogue item as the inventory browser and the item editor exchange it
/// (`CurItem` is the shared instance). Every value is text, exactly as the grid
/// shows it or the editor took it; numbers are made only when the item is written.
struct ItemRec {
    bool IsNew = false;     ///< set by the browser: add (true) or edit the selected item
    bool Accepted = false;  ///< set by the editor: OK (true) or Cancel
    QString Category;
    QString ItemNum;
    QString Description;    ///< line 1, "|", line 2 when the second line is used
    QString Cost;           ///< as the grid shows it: to the cent when listed, as typed after an edit
    /// The cost as stored, every decimal kept ("0.0125", "123456.78"): what the editor shows.
    QString StoredCost;
    QString NumOnHand;
    QString OnOrder;
    QString ReorderAt;
    QString Updated;        ///< date of the last change, as shown
    /// The change counter the shown values were read with; a write over another
    /// copy's later change asks first.
    qint64 ChangeCount = 0;
};
// Moved as bytes when a list of thousands grows.
Q_DECLARE_TYPEINFO(ItemRec, Q_RELOCATABLE_TYPE);
