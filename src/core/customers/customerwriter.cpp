#include "core/customers/customerwriter.h"

#include "core/data/database.h"
#include "core/data/schema.h"
#include "core/data/storedvalue.h"
#include "core/data/transaction.h"

#include <QSqlError>
#include <limits>

DbError CustomerWriter::positionNames(Database &db, QStringList &out)
{
    if (DbError e = db.columnNames(QStringLiteral("customers"), &out))
        return e;
    out = out.mid(0, IdPosition + 1);
    if (out.size() <= IdPosition)
        return DbError::make(DbError::General, QStringLiteral("Table 'customers' has too few columns."));
    return {};
}

namespace {

/// Positions 0..18 as bound values: a missing position is stored empty.
QVariantList storedValues(const QStringList &fields)
{
    QVariantList values;
    for (int i = 0; i < CustomerWriter::FieldCount; ++i)
        values << QVariant(i < fields.size() && !fields.at(i).isNull() ? fields.at(i) : QStringLiteral(""));
    return values;
}

/// "a = ?, b = ?, ..." over positions 0..18, the tax flag, the account and (when
/// given) the e-mail address, advancing the counter.
QString updateSets(const QStringList &names, bool withEmail)
{
    QStringList sets;
    for (int i = 0; i < CustomerWriter::FieldCount; ++i)
        sets << Database::quotedName(names.at(i)) + QStringLiteral(" = ?");
    sets << QStringLiteral("Taxable = ?") << QStringLiteral("AcctName = ?");
    if (withEmail)
        sets << Schema::emailColumn() + QStringLiteral(" = ?");
    sets << QStringLiteral("ChangeCount = ChangeCount + 1");
    return sets.join(QStringLiteral(", "));
}

/// The tax flag, the account and the e-mail address when given, as bound values.
QVariantList tailValues(bool taxable, const QString &acct, const std::optional<QString> &email)
{
    QVariantList tail{taxable ? 1 : 0, acct.isNull() ? QStringLiteral("") : acct};
    if (email)
        tail << QVariant(email->isNull() ? QStringLiteral("") : *email);
    return tail;
}

} // namespace

DbError CustomerWriter::edit(Database &db, qint64 number, const EditValues &values, qint64 changeCount,
                             qint64 *storedCount, EditFailure *failure)
{
    EditFailure local = EditFailure::None;
    EditFailure &where = failure ? *failure : local;
    where = EditFailure::Reading;
    const QVariantList bound = storedValues(values.fields) + tailValues(values.taxable, values.acct, values.email);

    const DbError e = Transaction::run(db, [&]() -> DbError {
        // Decided from the stored counter, read under the write lock. Every read is made
        // in the turn: a read outside it would poll for the file while others write.
        where = EditFailure::Reading;
        QStringList names;
        if (DbError e = positionNames(db, names))
            return e;
        QVariantList row;
        bool found = false;
        if (DbError e = db.row(QStringLiteral("SELECT ChangeCount FROM customers WHERE CustomerID = ?"), {number}, &row,
                               &found))
            return e;
        if (!found) {
            where = EditFailure::NotFound;
            return DbError::noCurrentRecord();
        }
        qint64 stored = 0;
        if (DbError e = StoredValue::whole(row.at(0), std::numeric_limits<qint64>::min(),
                                           std::numeric_limits<qint64>::max(), &stored))
            return e;
        if (storedCount)
            *storedCount = stored;
        if (stored != changeCount) {
            where = EditFailure::Changed;
            return DbError::make(DbError::Changed, QString());
        }
        where = EditFailure::Writing;
        if (DbError e = db.execute(QStringLiteral("UPDATE customers SET %1 WHERE CustomerID = ?")
                                       .arg(updateSets(names, values.email.has_value())),
                                   bound + QVariantList{number}))
            return e;
        return {};
    });
    if (!e)
        where = EditFailure::None;
    return e;
}

namespace {

/// The number the Admin counter gives out next; a counter past the numbers (or not
/// a number at all) starts again at 1.
DbError nextNumber(Database &db, int *number)
{
    QVariant counter;
    if (DbError e = db.scalar(QStringLiteral("SELECT CustomerNumber FROM Admin LIMIT 1"), {}, &counter))
        return e;
    if (!counter.isValid())
        return DbError::noCurrentRecord();
    qint64 next = 1;
    if (StoredValue::whole(counter, 1, CustomerWriter::MaxNumber, &next))
        next = 1;
    *number = int(next);
    return {};
}

/// "INSERT INTO customers (...) VALUES (...)" over positions 0..18, the tax flag,
/// the account, the e-mail address when given, and the number.
QString insertStatement(const QStringList &names, bool withEmail)
{
    QStringList cols;
    for (int i = 0; i < CustomerWriter::FieldCount; ++i)
        cols << Database::quotedName(names.at(i));
    cols << QStringLiteral("Taxable") << QStringLiteral("AcctName");
    if (withEmail)
        cols << Schema::emailColumn();
    cols << Database::quotedName(names.at(CustomerWriter::IdPosition));
    const QStringList marks(cols.size(), QStringLiteral("?"));
    return QStringLiteral("INSERT INTO customers (%1) VALUES (%2)")
        .arg(cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
}

/// What an add has settled between its turns.
struct AddState {
    bool canAsk = false;           ///< a taken number may be asked about
    int askedFor = 0;              ///< the number the answer is for
    bool overwriteAnswer = false;
    int ask = 0;                   ///< set by a turn: the number to ask about first
    int stored = 0;                ///< set by a turn: the number written
};

/// One turn of an add, decided from what the file holds now.
DbError addTurn(Database &db, const QVariantList &row, bool withEmail, AddState &add)
{
    add.ask = 0;
    add.stored = 0;
    // Columns are reached by position: the names come from the file itself,
    // read in the turn (a read outside it would poll for the file while others write).
    QStringList names;
    if (DbError e = CustomerWriter::positionNames(db, names))
        return e;
    int n = 0;
    if (DbError e = nextNumber(db, &n))
        return e;
    QVariant existing;
    if (DbError e = db.scalar(QStringLiteral("SELECT COUNT(*) FROM customers WHERE CustomerID = ?"), {n}, &existing))
        return e;
    const bool exists = existing.toInt() > 0;
    if (exists && !add.canAsk)
        return DbError::make(DbError::DuplicateKey, QStringLiteral("Customer number %1 is already in use.").arg(n));
    if (exists && add.askedFor != n) {
        add.ask = n;
        return DbError::make(DbError::Changed, QString());
    }
    if (exists && !add.overwriteAnswer)
        return {};
    const QString sql = exists ? QStringLiteral("UPDATE customers SET %1 WHERE CustomerID = ?")
                                     .arg(updateSets(names, withEmail))
                               : insertStatement(names, withEmail);
    if (DbError e = db.execute(sql, row + QVariantList{n}))
        return e;
    if (DbError e = db.execute(QStringLiteral("UPDATE Admin SET CustomerNumber = ?"), {n + 1}))
        return e;
    add.stored = n;
    return {};
}

} // namespace

DbError CustomerWriter::add(Database &db, const QStringList &fields, const QString &acct, bool taxable,
                            int *number, const OverwriteQuestion &overwrite, int attempts,
                            const std::optional<QString> &email)
{
    int local = 0;
    int &given = number ? *number : local;
    given = 0;
    const QVariantList row = storedValues(fields) + tailValues(taxable, acct, email);
    // The overwrite question is asked outside the transaction, so other copies
    // never wait for the user; the transaction then runs again with the answer.
    AddState add;
    add.canAsk = bool(overwrite);
    for (;;) {
        const DbError e =
            Transaction::run(db, [&]() -> DbError { return addTurn(db, row, email.has_value(), add); }, attempts);
        if (add.ask != 0) {
            add.askedFor = add.ask;
            add.overwriteAnswer = overwrite(add.ask);
            continue;
        }
        if (!e)
            given = add.stored;
        return e;
    }
}
