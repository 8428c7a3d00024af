#include "core/customers/customerimport.h"

#include "core/admin/accountmaintenance.h"
#include "core/customers/customertransfer.h"
#include "core/customers/customerwriter.h"
#include "core/data/backupcopy.h"
#include "core/data/database.h"
#include "core/data/insertbatch.h"
#include "core/data/schema.h"
#include "core/data/storedvalue.h"
#include "core/data/transaction.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <array>

namespace {

using Reason = ImportPlan::Reason;
using Refusal = ImportPlan::Refusal;

/// The columns in CustomerTransfer's order: the number, positions 0..18, the
/// account, the tax flag and the e-mail address.
constexpr int Fields = CustomerWriter::FieldCount;
enum Col { ColNumber = 0, ColFirst = 1, ColAccount = ColFirst + Fields, ColTaxable, ColEmail, ColCount };
constexpr int NotesPosition = 10;
constexpr int MarginPosition = 18;
constexpr int FirstShipTo = 11;
constexpr int LastShipTo = 17;
/// The customer editor's boxes, by position, and its e-mail box.
constexpr std::array<int, Fields> Limits = {12, 15, 25, 25, 15, 10, 10, 18, 20, 18, 250,
                                            12, 15, 25, 15, 10, 10, 20, 2};
constexpr int EmailLimit = 60;
constexpr int AccountLimit = 20;
constexpr int ProgressStep = 250;

struct Values {
    int number = 0;
    std::array<QString, Fields> fields;
    QString account;
    bool taxable = true;
    QString email;
    bool operator==(const Values &o) const
    {
        return number == o.number && fields == o.fields && account == o.account && taxable == o.taxable &&
               email == o.email;
    }
};

struct Action {
    bool update = false;
    Values values;
};

/// What a plan is decided from.
struct Stored {
    QStringList positionNames;
    QHash<int, Values> customers;
    QStringList accounts;
    int counter = 1;
    bool operator==(const Stored &o) const
    {
        return positionNames == o.positionNames && customers == o.customers && accounts == o.accounts &&
               counter == o.counter;
    }
};

DbError readStored(Database &db, Stored *out)
{
    *out = {};
    if (DbError e = CustomerWriter::positionNames(db, out->positionNames))
        return e;
    QStringList cols{Database::quotedName(out->positionNames.at(CustomerWriter::IdPosition))};
    for (int i = 0; i < Fields; ++i)
        cols << Database::quotedName(out->positionNames.at(i));
    cols << QStringLiteral("AcctName") << QStringLiteral("Taxable") << Schema::emailColumn();
    if (DbError e = db.readRows(
            QStringLiteral("SELECT %1 FROM customers").arg(cols.join(u',')), {}, [&](const StoredRow &r) -> DbError {
                qint64 number = 0, taxable = 0;
                if (DbError e = StoredValue::whole(r, 0, 1, CustomerWriter::MaxNumber, &number))
                    return e;
                Values v;
                v.number = int(number);
                for (int i = 0; i < Fields; ++i)
                    v.fields[size_t(i)] = r.text(1 + i);
                v.account = r.text(ColAccount);
                v.taxable = r.integer(ColTaxable, &taxable) && taxable != 0;
                v.email = r.text(ColEmail);
                out->customers.insert(v.number, v);
                return {};
            }))
        return e;
    if (DbError e = AccountMaintenance::stored(db, &out->accounts))
        return e;
    QVariant counter;
    if (DbError e = db.scalar(QStringLiteral("SELECT CustomerNumber FROM Admin LIMIT 1"), {}, &counter))
        return e;
    // As the editor takes it: a counter past the numbers starts again at 1.
    qint64 next = 1;
    if (StoredValue::whole(counter, 1, CustomerWriter::MaxNumber, &next))
        next = 1;
    out->counter = int(next);
    return {};
}

/// The column of each heading (-1 for an unknown one).
QList<int> headingColumns(const QStringList &headings, ImportPlan *plan)
{
    const QStringList labels = CustomerTransfer::headings();
    const QStringList names = CustomerTransfer::columnNames();
    QList<int> found;
    for (const QString &h : headings) {
        const QString text = h.trimmed();
        int col = -1;
        for (int c = 0; c < ColCount && col < 0; ++c) {
            if (text.compare(labels.at(c), Qt::CaseInsensitive) == 0 ||
                text.compare(names.at(c), Qt::CaseInsensitive) == 0)
                col = c;
        }
        if (col < 0 && !text.isEmpty())
            plan->unknownHeadings << text;
        found << col;
    }
    // Each row is checked for what a new customer needs; a file of no known column has nothing to give.
    if (std::all_of(found.cbegin(), found.cend(), [](int c) { return c < 0; }))
        plan->missingHeadings << labels.at(ColFirst) << labels.at(ColFirst + 1);
    return found;
}

bool oneLine(const QString &text)
{
    for (const QChar c : text) {
        // Printable ASCII needs no look-up.
        if ((c.unicode() < 0x20 || c.unicode() >= 0x7F) && c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

/// The notes box takes lines of any letters: line breaks, no other control characters.
bool notesText(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 32 && c != u'\n' && c != u'\r')
            return false;
    }
    return true;
}

bool allDigits(const QString &text)
{
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return !text.isEmpty();
}

class RowCheck {
public:
    RowCheck(int line, const QStringList &cells, const QList<int> &cols) : m_line(line)
    {
        for (qsizetype i = 0; i < cols.size(); ++i) {
            const int c = cols.at(i);
            if (c < 0)
                continue;
            m_present[size_t(c)] = true;
            if (i < cells.size()) {
                m_raw[size_t(c)] = cells.at(i);
                m_cells[size_t(c)] = cells.at(i).trimmed();
            }
        }
    }
    bool present(int col) const { return m_present[size_t(col)]; }
    const QString &cell(int col) const { return m_cells[size_t(col)]; }
    const QString &raw(int col) const { return m_raw[size_t(col)]; }
    bool refuse(int col, Reason reason, Refusal *out, int limit = 0) const
    {
        *out = {m_line, CustomerTransfer::headings().at(col), m_cells[size_t(col)], reason, limit};
        return true;
    }

private:
    int m_line;
    std::array<QString, ColCount> m_cells;
    std::array<QString, ColCount> m_raw;
    std::array<bool, ColCount> m_present = {};
};

/// The number cell: empty for one from the counter; `*existing` is the stored customer of that number.
bool checkNumber(const RowCheck &row, const Stored &stored, Values *out, const Values **existing, Refusal *refusal)
{
    const QString &numberText = row.cell(ColNumber);
    *existing = nullptr;
    if (numberText.isEmpty())
        return true;
    if (!allDigits(numberText) || numberText.toLongLong() < 1)
        return !row.refuse(ColNumber, Reason::NotANumber, refusal);
    if (numberText.size() > 5 || numberText.toLongLong() > CustomerWriter::MaxNumber)
        return !row.refuse(ColNumber, Reason::TooLarge, refusal, CustomerWriter::MaxNumber);
    out->number = numberText.toInt();
    const auto found = stored.customers.constFind(out->number);
    if (found != stored.customers.cend())
        *existing = &*found;
    return true;
}

/// One text at position `p`: kept from `was` when absent or unchanged, else within its box.
bool checkField(const RowCheck &row, int p, const Values *was, QString *field, Refusal *refusal)
{
    const int col = ColFirst + p;
    if (!row.present(col)) {
        *field = was ? was->fields[size_t(p)] : (p == MarginPosition ? QStringLiteral("0") : QString());
        return true;
    }
    // What a customer holds already is taken as it is, however long: an export read back changes nothing.
    if (was && row.raw(col) == was->fields[size_t(p)]) {
        *field = was->fields[size_t(p)];
        return true;
    }
    *field = row.cell(col);
    if (!(p == NotesPosition ? notesText(*field) : oneLine(*field)))
        return !row.refuse(col, Reason::NotOneLine, refusal);
    if (field->size() > Limits[size_t(p)])
        return !row.refuse(col, Reason::TooLong, refusal, Limits[size_t(p)]);
    return true;
}

bool checkAccount(const RowCheck &row, const Values *was, const QHash<QString, QString> &accounts,
                  const ImportPlan::Options &options, Values *out, Refusal *refusal)
{
    const QString &account = row.cell(ColAccount);
    const auto acct = accounts.constFind(AccountMaintenance::normalized(account));
    if (was && (!row.present(ColAccount) || row.raw(ColAccount) == was->account))
        out->account = was->account;
    else if (account.isEmpty())
        return !row.refuse(ColAccount, Reason::Missing, refusal);
    else if (acct != accounts.cend())
        out->account = *acct;
    else if (!options.createMissing)
        return !row.refuse(ColAccount, Reason::NoAccount, refusal);
    else if (account.size() > AccountLimit || !oneLine(account))
        return !row.refuse(ColAccount, Reason::BadAccount, refusal, AccountLimit);
    else
        out->account = AccountMaintenance::normalized(account);
    return true;
}

bool checkTaxable(const RowCheck &row, const Values *was, Values *out, Refusal *refusal)
{
    // As the editor starts a new customer: taxable.
    const QString taxable = row.cell(ColTaxable).toLower();
    if (taxable.isEmpty())
        out->taxable = was ? was->taxable : true;
    else if (taxable == u"yes" || taxable == u"y" || taxable == u"true" || taxable == u"1")
        out->taxable = true;
    else if (taxable == u"no" || taxable == u"n" || taxable == u"false" || taxable == u"0")
        out->taxable = false;
    else
        return !row.refuse(ColTaxable, Reason::NotYesOrNo, refusal);
    return true;
}

bool checkEmail(const RowCheck &row, const Values *was, Values *out, Refusal *refusal)
{
    if (!row.present(ColEmail) || (was && row.raw(ColEmail) == was->email)) {
        out->email = was ? was->email : QString();
        return true;
    }
    out->email = row.cell(ColEmail);
    if (!oneLine(out->email))
        return !row.refuse(ColEmail, Reason::NotOneLine, refusal);
    if (out->email.size() > EmailLimit)
        return !row.refuse(ColEmail, Reason::TooLong, refusal, EmailLimit);
    return true;
}

/// What the editor asks of a customer it saves: names, a whole margin, something to ship to.
bool checkComplete(const RowCheck &row, const Values &v, Refusal *refusal)
{
    for (int p : {0, 1, MarginPosition}) {
        if (v.fields[size_t(p)].isEmpty())
            return !row.refuse(ColFirst + p, Reason::Missing, refusal);
    }
    if (!allDigits(v.fields[MarginPosition]))
        return !row.refuse(ColFirst + MarginPosition, Reason::NotANumber, refusal);
    const auto first = v.fields.cbegin() + FirstShipTo;
    const auto last = v.fields.cbegin() + LastShipTo + 1;
    if (std::all_of(first, last, [](const QString &f) { return f.isEmpty(); }))
        return !row.refuse(ColFirst + FirstShipTo, Reason::NoShipTo, refusal);
    return true;
}

/// Checks one row; false with the refusal. `number` is 0 for a row that takes one from the counter.
bool checkRow(const RowCheck &row, const Stored &stored, const QHash<QString, QString> &accounts,
              const ImportPlan::Options &options, Values *out, const Values **existing, Refusal *refusal)
{
    if (!checkNumber(row, stored, out, existing, refusal))
        return false;
    const Values *was = *existing;
    for (int p = 0; p < Fields; ++p) {
        if (!checkField(row, p, was, &out->fields[size_t(p)], refusal))
            return false;
    }
    if (!checkAccount(row, was, accounts, options, out, refusal) || !checkTaxable(row, was, out, refusal) ||
        !checkEmail(row, was, out, refusal))
        return false;
    // A stored customer read back unchanged is taken as it is, whatever the editor would ask of it now.
    if (was && *out == *was)
        return true;
    return checkComplete(row, *out, refusal);
}

/// A row that passed its checks, with the stored customer it names and its line.
struct Accepted {
    Values values;
    const Values *existing;
    int line;
};

/// The columns of the headings; false when the file cannot be read or names no column.
bool readHeadings(const CsvReader::Outcome &csv, ImportPlan *plan, QList<int> *cols)
{
    if (csv.error != CsvReader::Error::None) {
        plan->readError = csv.error;
        plan->readErrorLine = csv.errorLine;
        return false;
    }
    if (csv.records.isEmpty()) {
        plan->missingHeadings << CustomerTransfer::headings().at(ColFirst);
        return false;
    }
    *cols = headingColumns(csv.records.first(), plan);
    return plan->missingHeadings.isEmpty();
}

/// The rows that pass their checks and name no number twice; `taken` gets the numbers they give,
/// `accounts` and the plan the account names they add.
QList<Accepted> acceptRows(const CsvReader::Outcome &csv, const QList<int> &cols, const Stored &stored,
                           const ImportPlan::Options &options, QHash<QString, QString> *accounts, QSet<int> *taken,
                           ImportPlan *plan)
{
    QHash<int, int> seen;  // number -> line
    QList<Accepted> accepted;
    accepted.reserve(csv.records.size());
    for (qsizetype r = 1; r < csv.records.size(); ++r) {
        const int line = csv.lines.at(r);
        const RowCheck row(line, csv.records.at(r), cols);
        Values values;
        const Values *existing = nullptr;
        Refusal refusal;
        if (!checkRow(row, stored, *accounts, options, &values, &existing, &refusal)) {
            plan->refused << refusal;
            continue;
        }
        if (values.number != 0 && seen.contains(values.number)) {
            row.refuse(ColNumber, Reason::Repeated, &refusal, seen.value(values.number));
            plan->refused << refusal;
            continue;
        }
        if (values.number != 0) {
            seen.insert(values.number, line);
            taken->insert(values.number);
        }
        // A stored customer's own account is kept as it is, listed or not.
        const QString key = values.account.toUpper();
        if (!accounts->contains(key) && !(existing && existing->account == values.account)) {
            accounts->insert(key, values.account);
            plan->newNames << values.account;
        }
        accepted.append({std::move(values), existing, line});
    }
    return accepted;
}

/// Gives the rows without a number the counter's, the next one free, as the editor does; the
/// actions and counts of the plan, and the counter past every number added.
void numberRows(QList<Accepted> &accepted, const Stored &stored, const ImportPlan::Options &options, QSet<int> &taken,
                ImportPlan *plan, QList<Action> *actions, int *counter)
{
    actions->reserve(accepted.size());
    int next = stored.counter;
    int left = CustomerWriter::MaxNumber;
    for (Accepted &a : accepted) {
        if (a.values.number == 0) {
            while (taken.contains(next) && left > 0) {
                next = next >= CustomerWriter::MaxNumber ? 1 : next + 1;
                --left;
            }
            if (left == 0) {
                plan->refused << Refusal{a.line, CustomerTransfer::headings().at(ColNumber), QString(),
                                         Reason::TooLarge, CustomerWriter::MaxNumber};
                continue;
            }
            a.values.number = next;
            taken.insert(next);
            *counter = next + 1;
        } else if (!a.existing && a.values.number >= *counter) {
            *counter = a.values.number + 1;
        }
        if (!a.existing) {
            ++plan->added;
            actions->append({false, std::move(a.values)});
        } else if (options.existing == ImportPlan::Existing::Skip || *a.existing == a.values) {
            ++plan->skipped;
        } else {
            ++plan->updated;
            actions->append({true, std::move(a.values)});
        }
    }
}

/// The plan, the writes it needs and the counter after them.
void makePlan(const CsvReader::Outcome &csv, const Stored &stored, const ImportPlan::Options &options, ImportPlan *plan,
              QList<Action> *actions, int *counter)
{
    *plan = {};
    actions->clear();
    *counter = stored.counter;
    QList<int> cols;
    if (!readHeadings(csv, plan, &cols))
        return;
    QHash<QString, QString> accounts;
    for (const QString &n : stored.accounts)
        accounts.insert(AccountMaintenance::normalized(n), n);
    QSet<int> taken;  // stored and given numbers
    for (auto it = stored.customers.cbegin(); it != stored.customers.cend(); ++it)
        taken.insert(it.key());
    QList<Accepted> accepted = acceptRows(csv, cols, stored, options, &accounts, &taken, plan);
    numberRows(accepted, stored, options, taken, plan, actions, counter);
    std::sort(plan->refused.begin(), plan->refused.end(),
              [](const Refusal &a, const Refusal &b) { return a.line < b.line; });
}

/// The texts of a row in column order: positions 0..18, the account, the e-mail address.
constexpr int Texts = Fields + 2;

const QString &text(const Values &v, int i)
{
    return i < Fields ? v.fields[size_t(i)] : i == Fields ? v.account : v.email;
}

/// The texts `bound` marks, the tax flag and the number as bound values; every other text is "".
QVariantList boundValues(const Values &v, const std::array<bool, Texts> &bound)
{
    QVariantList out;
    out.reserve(Texts + 2);
    for (int i = 0; i < Texts; ++i) {
        if (bound[size_t(i)])
            out << (text(v, i).isNull() ? QStringLiteral("") : text(v, i));
    }
    out << (v.taxable ? 1 : 0) << v.number;
    return out;
}

/// The statements that write a plan's rows: an insert binding only the texts some new row fills
/// (a file of few columns binds only those), an update of every text.
struct Statements {
    std::array<bool, Texts> filled = {};
    int bound = 2;
    QString insertHead;
    QString insertRow;
    QString update;
};

Statements statements(const QStringList &names, const QList<Action> &actions)
{
    Statements st;
    QStringList cols, marks, sets;
    for (int i = 0; i < Fields; ++i)
        cols << Database::quotedName(names.at(i));
    cols << QStringLiteral("AcctName") << Schema::emailColumn();
    for (const Action &a : actions) {
        for (int i = 0; i < Texts && !a.update; ++i)
            st.filled[size_t(i)] = st.filled[size_t(i)] || !text(a.values, i).isEmpty();
    }
    for (int i = 0; i < Texts; ++i) {
        marks << (st.filled[size_t(i)] ? QStringLiteral("?") : QStringLiteral("''"));
        st.bound += st.filled[size_t(i)] ? 1 : 0;
        sets << cols.at(i) + QStringLiteral(" = ?");
    }
    const QString id = Database::quotedName(names.at(CustomerWriter::IdPosition));
    st.insertHead = QStringLiteral("INSERT INTO customers (%1, Taxable, %2)").arg(cols.join(u','), id);
    st.insertRow = QStringLiteral("(%1, ?, ?)").arg(marks.join(u','));
    st.update = QStringLiteral("UPDATE customers SET %1, Taxable = ?, ChangeCount = ChangeCount + 1 WHERE %2 = ?")
                    .arg(sets.join(u','), id);
    return st;
}

/// The error a cancelled write rolls back with.
DbError cancel(bool *cancelled)
{
    *cancelled = true;
    return DbError::make(DbError::General, QString());
}

/// Adds and updates the customers of `actions`, reporting progress; `*cancelled` when it cancels.
DbError writeRows(Database &db, const QStringList &names, const QList<Action> &actions,
                  const ImportPlan::Progress &progress, bool *cancelled)
{
    const Statements st = statements(names, actions);
    std::array<bool, Texts> all;
    all.fill(true);
    InsertBatch inserts(db, st.insertHead, st.insertRow, st.bound);
    const int total = int(actions.size());
    for (int i = 0; i < total; ++i) {
        if (progress && i % ProgressStep == 0 && !progress(i, total))
            return cancel(cancelled);
        const Action &a = actions.at(i);
        if (DbError e = a.update ? db.execute(st.update, boundValues(a.values, all))
                                 : inserts.add(boundValues(a.values, st.filled)))
            return e;
    }
    return inserts.flush();
}

/// Writes a decided plan inside the transaction: the new account names, the rows, the counter.
DbError writePlan(Database &db, const Stored &now, const QList<Action> &actions, int counter,
                  const ImportPlan::Progress &progress, ImportPlan *plan, bool *cancelled)
{
    for (const QString &name : std::as_const(plan->newNames)) {
        if (DbError e = db.execute(QStringLiteral("INSERT INTO AccountNames (Name) VALUES (?)"), {name}))
            return e;
    }
    if (DbError e = writeRows(db, now.positionNames, actions, progress, cancelled))
        return e;
    if (counter != now.counter) {
        if (DbError e = db.execute(QStringLiteral("UPDATE Admin SET CustomerNumber = ?"), {counter}))
            return e;
    }
    const int total = int(actions.size());
    if (progress && !progress(total, total))
        return cancel(cancelled);
    plan->written = true;
    return {};
}

} // namespace

DbError CustomerImport::check(Database &db, const QByteArray &bytes, const ImportPlan::Options &options,
                              ImportPlan *plan)
{
    Stored stored;
    if (DbError e = readStored(db, &stored))
        return e;
    QList<Action> actions;
    int counter = 0;
    makePlan(CsvReader::read(bytes), stored, options, plan, &actions, &counter);
    return {};
}

DbError CustomerImport::write(Database &db, const QByteArray &bytes, const ImportPlan::Options &options,
                              bool skipRefused, const QDateTime &now, ImportPlan *plan,
                              const ImportPlan::Progress &progress)
{
    const CsvReader::Outcome csv = CsvReader::read(bytes);
    Stored stored;
    if (DbError e = readStored(db, &stored))
        return e;
    QList<Action> actions;
    int counter = 0;
    makePlan(csv, stored, options, plan, &actions, &counter);
    if (!plan->readable() || (!plan->refused.isEmpty() && !skipRefused) || actions.isEmpty())
        return {};
    if (DbError e = BackupCopy::write(db, now, &plan->backup))
        return e;
    const QString backup = plan->backup;
    bool cancelled = false;
    const DbError e = Transaction::run(db, [&]() -> DbError {
        // Decided again when another copy wrote since the check; else the check stands.
        Stored again;
        if (DbError e = readStored(db, &again))
            return e;
        if (!(again == stored)) {
            makePlan(csv, again, options, plan, &actions, &counter);
            plan->backup = backup;
            if (!plan->readable() || (!plan->refused.isEmpty() && !skipRefused))
                return {};
        }
        return writePlan(db, again, actions, counter, progress, plan, &cancelled);
    });
    if (cancelled) {
        plan->written = false;
        plan->cancelled = true;
        return {};
    }
    if (e)
        plan->written = false;
    return e;
}
