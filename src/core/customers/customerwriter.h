#pragma once

#include "core/data/dberror.h"

#include <QString>
#include <QStringList>
#include <functional>

class Database;

/// Stores a new customer under the next customer number. The number comes from
/// Admin.CustomerNumber; the customer row and the advanced counter are written in
/// one transaction, so a failure stores neither.
class CustomerWriter {
public:
    /// Positions 0..18 of a customer row (names, addresses, phones, notes, margin).
    static constexpr int FieldCount = 19;
    /// Position of CustomerID.
    static constexpr int IdPosition = 19;
    /// Highest customer number; after it the counter starts again at 1.
    static constexpr int MaxNumber = 99999;

    /// Asked when the number from the counter already
    /// belongs to a customer: true overwrites that customer, false stores nothing.
    using OverwriteQuestion = std::function<bool(int number)>;

    /// Adds the customer. `fields` holds positions 0..18 (missing ones are stored
    /// empty). On success `*number` is the number given out; it is 0 when the
    /// overwrite was declined (nothing stored, counter unchanged). Without a
    /// question an existing number is refused as a duplicate key. The question is
    /// asked between transactions, never while the file is held. A busy
    /// transaction is started again, up to `attempts` times in all.
    static DbError add(Database &db, const QStringList &fields, const QString &acct, bool taxable,
                       int *number, const OverwriteQuestion &overwrite = {}, int attempts = 1);

    /// Names of the customer columns at positions 0..19, read from the file.
    static DbError positionNames(Database &db, QStringList &out);
};
