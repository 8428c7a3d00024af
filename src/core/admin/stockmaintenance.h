#pragma once

#include "core/data/dberror.h"

#include <QDateTime>

class Database;
struct AppState;

/// The bulk stock statements (every item but the "Service" ones) and the reset
/// of the sales counts (every item), each all or nothing.
class StockMaintenance {
public:
    /// On order set to 0.
    static DbError clearOnOrder(Database &db);
    /// On order added to on hand; on order stays. Refused, changing nothing, when
    /// a stored figure is not a count or the sum would leave the count's range.
    static DbError addOnOrderToOnHand(Database &db);
    /// Every NumSold to 0 and the reset date stored in one transaction; AdminInfo
    /// takes the date only when both were written.
    static DbError resetSales(AppState &state, const QDateTime &now);
};
