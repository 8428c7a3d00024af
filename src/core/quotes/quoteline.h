#pragma once

#include "core/common/currency.h"

#include <QString>
#include <optional>

/// One line of a quote being edited: an item, the price each it is priced from
/// and how many.
struct QuoteLine {
    QString category;  ///< "Service" lines are never marked up
    QString itemNum;
    QString description;
    Currency each;     ///< the price each, up to four decimals
    /// `each` as it was entered or stored: the line column is written with it, so a
    /// price keeps the form it had ("9.5" stays "9.5").
    QString eachText;
    qint64 quantity = 0;
    /// How far the item's cost moved since the quote was saved, in cents as the
    /// Adj. column shows it; none when it did not move.
    std::optional<Currency> adjustment;
    /// The category's place in the category list; lines are kept in that order.
    int categoryPosition = 0;
};
