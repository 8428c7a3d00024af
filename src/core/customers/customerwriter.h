#pragma once

#include "core/data/dberror.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class Database;

/// Stores customers. A new one goes under the next customer number, which comes
/// from Admin.CustomerNumber; the customer row and the advanced counter are written
/// in one transaction, so a failure stores neither. An edit writes one customer
/// row only while its change counter is the one it was read with.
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
    /// transaction is started again, up to `attempts` times in all. `email`, when
    /// given, is the e-mail address (else it is stored empty, or kept on an overwrite).
    static DbError add(Database &db, const QStringList &fields, const QString &acct, bool taxable,
                       int *number, const OverwriteQuestion &overwrite = {}, int attempts = 1,
                       const std::optional<QString> &email = std::nullopt);

    /// How an edit ended when it wrote nothing.
    enum class EditFailure {
        None,
        NotFound,  ///< the customer is gone
        Changed,   ///< another copy wrote it since it was read: *storedCount holds its counter
        Reading,   ///< the record could not be read
        Writing,   ///< writing or committing failed
    };

    /// What an edit writes: positions 0..18, the account, the tax flag and, when
    /// given, the e-mail address (else the stored address stays).
    struct EditValues {
        QStringList fields;
        QString acct;
        bool taxable = true;
        std::optional<QString> email;
    };

    /// Writes `values` to customer `number` (its quotes are not touched), while its
    /// change counter still equals `changeCount`, and advances the counter;
    /// `*storedCount` is the counter found. One transaction; on any failure nothing
    /// is written and `*failure` says where.
    static DbError edit(Database &db, qint64 number, const EditValues &values, qint64 changeCount, qint64 *storedCount,
                        EditFailure *failure);

    /// Names of the customer columns at positions 0..19, read from the file.
    static DbError positionNames(Database &db, QStringList &out);
};
