#pragma once

#include "core/common/currency.h"

#include <QString>
#include <QtGlobal>

/// One catalogue item as the inventory browser and the item editor exchange it
/// (`CurItem` is the shared instance).
struct ItemRec {
    bool isNew = false;     ///< set by the browser: add (true) or edit the selected item
    bool accepted = false;  ///< set by the editor: OK (true) or Cancel
    QString category;
    QString itemNum;
    QString description;    ///< line 1, "|", line 2 when the second line is used
    Currency cost;          ///< as stored, every decimal kept
    /// The cost as the grid shows it: to the cent when listed, as typed after an edit.
    QString shownCost;
    qint64 onHand = 0;
    qint64 reorderAt = 0;
    qint64 onOrder = 0;
    /// The date of the last change as the grid shows it ("m/d/yyyy"); the column is
    /// text, and a stored text that is no date shows as stored.
    QString updated;
    /// The change counter the shown values were read with; a write over another
    /// copy's later change asks first.
    qint64 changeCount = 0;
};
// Moved as bytes when a list of thousands grows.
Q_DECLARE_TYPEINFO(ItemRec, Q_RELOCATABLE_TYPE);
