#pragma once

#include "core/common/taxrate.h"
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
        TaxRate taxRate;          ///< as stored
        bool invTracking = false;
        QString lastCompress;     ///< as stored, "" when Null
        QString itemsResetDate;
    };
    static constexpr qint64 HighestNumber = 99999;

    /// Reads the row; a stored value the window cannot hold is a failure.
    static DbError read(Database &db, Values *out);
    /// Next quote/invoice number (`quote` true) or next customer number.
    static DbError setNextNumber(Database &db, bool quote, qint64 value);
    /// Stores the rate (and its nearest whole percent in `tax`) in one statement.
    static DbError storeTaxRate(Database &db, TaxRate rate);
    /// storeTaxRate; AdminInfo's rate follows only on success.
    static DbError setTaxRate(AppState &state, TaxRate rate);
    /// Stores the tracking switch; AdminInfo follows only on success.
    static DbError setTracking(AppState &state, bool on);
};
