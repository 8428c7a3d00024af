#pragma once

#include "core/data/dberror.h"

#include <QString>

class Database;
struct AppState;

/// The values of the Admin row the administration window shows and sets: the
/// next numbers, the tax rate, the tracking switch and the two dates.
class AdminSettings {
public:
    struct Values {
        qint64 quoteNumber = 0;
        qint64 customerNumber = 0;
        int taxPercent = 0;       ///< 0..25 as the window's scroll bar holds it
        QString lastCompress;     ///< as stored, "" when Null
        QString itemsResetDate;
    };
    static constexpr qint64 HighestNumber = 99999;

    /// Reads the row; a stored value the window cannot hold is a failure.
    static DbError read(Database &db, Values *out);
    /// Next quote/invoice number (`quote` true) or next customer number.
    static DbError setNextNumber(Database &db, bool quote, qint64 value);
    /// Stores the whole percent; AdminInfo's rate follows only on success.
    static DbError setTaxPercent(AppState &state, int percent);
    /// Stores the tracking switch; AdminInfo follows only on success.
    static DbError setTracking(AppState &state, bool on);
};
