/*
 * Turns CSV bytes into adds and updates of the items table, and writes that table back out as CSV.
 * An import first loads the stored items and categories, then decides a plan from the parsed
 * records without touching the database, and finally carries out the resulting list of actions.
 * The plan is decided again inside the transaction if the stored rows have changed since, so the
 * actions fit what is stored at that moment. Stored items and CSV rows meet through the upper-case
 * form of the trimmed item number. Refusals and cancellation are reported in the plan, while
 * database failures come back as the returned error.
 */
#include "core/inventory/itemtransfer.h"

#include "core/admin/categorymaintenance.h"
#include "core/common/clock.h"
#include "core/common/currency.h"
#include "core/common/splitdescription.h"
#include "core/data/backupcopy.h"
#include "core/data/database.h"
#include "core/data/insertbatch.h"
#include "core/data/schema.h"
#include "core/data/sharedlists.h"
#include "core/data/storedrow.h"
#include "core/data/storedvalue.h"
#include "core/data/transaction.h"
#include "core/inventory/itemstore.h"
#include "core/printing/reportcontent.h"
#include "core/printing/reportcsv.h"

#include <QHash>
#include <algorithm>

namespace {

// The order is shared: `columns` is indexed by it, headings() returns it, and the SELECT and the
// cells in exportTo() follow it. A column moved here has to move in all of them.
enum Col { ColNumber, ColDescription, ColCost, ColOnHand, ColReorderAt, ColOnOrder, ColUpdated, ColCategory, ColCount };

/// The inventory window's heading and the table's column name of each column.
const struct {
    const char *label;
    const char *name;
} columns[ColCount] = {{"Item #", "ItemNum"},     {"Desc.", "Description"},  {"Cost", "Cost"},
                       {"On hand", "NumOnHand"},  {"Reorder at", "ReorderAt"}, {"On order", "OnOrder"},
                       {"Updated", "update"},     {"Category", "Category"}};

/// The item editor's boxes: the number, each description line, each count.
constexpr int NumberLimit = 20;
constexpr int LineLimit = 45;
// Counts characters, not value: "00000012" is taken as 12, while "000000012" is too long. Eight
// digits also keep toLongLong() far from overflow.
constexpr int CountLimit = 8;

// What the import compares and writes for one item. The change date is not part of it, so a row
// that differs from the stored item only in "Updated" counts as unchanged.
struct Values {
    QString number;
    QString category;
    QString description;
    qint64 cost = 0;
    qint64 counts[3] = {0, 0, 0};  // on hand, reorder at, on order
    bool operator==(const Values &o) const
    {
        // Exact and letter-case sensitive, so a description that differs only in case still makes
        // an update. The comparison of two `Stored` snapshots rests on this too.
        return number == o.number && category == o.category && description == o.description && cost == o.cost &&
               std::equal(std::begin(counts), std::end(counts), std::begin(o.counts));
    }
};

// One write that the plan decided on: `update` true changes the stored item of `values.number`,
// false inserts a new one.
struct Action {
    bool update = false;
    Values values;
};

using Refusal = ItemTransfer::Refusal;
using Reason = ItemTransfer::Reason;

/// The column of each heading (-1 for an unknown one).
QList<int> headingColumns(const QStringList &headings, ItemTransfer::Plan *plan)
{
    QList<int> found;
    for (const QString &h : headings) {
        const QString text = h.trimmed();
        int col = -1;
        for (int c = 0; c < ColCount && col < 0; ++c) {
            if (text.compare(QLatin1String(columns[c].label), Qt::CaseInsensitive) == 0 ||
                text.compare(QLatin1String(columns[c].name), Qt::CaseInsensitive) == 0)
                col = c;
        }
        // A blank heading is passed over silently; its column is ignored just as an unknown one
        // is.
        if (col < 0 && !text.isEmpty())
            plan->unknownHeadings << text;
        // Appended for unknown headings too, so that position i in the result still belongs to
        // cell i of each record.
        found << col;
    }
    // Only these four headings are required. Without a count column, an existing item keeps its
    // count and a new one gets 0.
    for (int c : {ColNumber, ColCategory, ColDescription, ColCost}) {
        if (!found.contains(c))
            plan->missingHeadings << QString::fromLatin1(columns[c].label);
    }
    return found;
}

/// The stored items by upper-case number.
DbError storedItems(Database &db, QHash<QString, Values> *out)
{
    return db.readRows(
        QStringLiteral("SELECT ItemNum, Category, Description, Cost, NumOnHand, ReorderAt, OnOrder FROM items"), {},
        [&](const StoredRow &r) -> DbError {
            Values v;
            v.number = r.text(0);
            v.category = r.text(1);
            v.description = r.text(2);
            Currency cost;
            if (DbError e = StoredValue::money(r, 3, &cost))
                return e;
            // The raw integer amount is kept, so costs compare exactly and are bound to the
            // statements without rounding.
            v.cost = cost.raw();
            // Columns 4 to 6 of the SELECT are in the order of `counts`: on hand, reorder at, on
            // order.
            for (int i = 0; i < 3; ++i) {
                if (DbError e = StoredValue::count(r, 4 + i, &v.counts[i]))
                    return e;
            }
            // The key must be formed as checkNumber() forms it, trimmed and then upper-cased. The
            // value keeps the number as stored, which the UPDATE needs for its WHERE.
            out->insert(v.number.trimmed().toUpper(), v);
            return {};
        });
}

// ASCII digits only; QChar::isDigit() would also take the digits of other scripts.
bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

/// Digits only, at least one.
bool countText(const QString &text)
{
    return !text.isEmpty() && std::all_of(text.cbegin(), text.cend(), isDigit);
}

/// Digits with at most one "." and at least one digit: "12", "12.", "12.5", ".5".
bool costText(const QString &text)
{
    // In "1.2.3" the second point raises `points` to 2, so the test for 1 fails and the text is
    // refused. A sign, a blank or a thousands separator is refused at once.
    qsizetype digits = 0, points = 0;
    for (const QChar c : text) {
        if (isDigit(c))
            ++digits;
        else if (c == u'.' && ++points == 1)
            continue;
        else
            return false;
    }
    // Refuses a lone "." and the empty text.
    return digits > 0;
}

// One record's cells arranged by `Col` instead of by their place in the file, so the checks need
// not know the order of the file's columns.
class RowCheck {
public:
    RowCheck(int line, const QStringList &cells, const QList<int> &cols) : m_line(line)
    {
        // Cells beyond the last heading are ignored, as are those under a heading with column -1.
        for (qsizetype i = 0; i < cols.size() && i < cells.size(); ++i) {
            if (cols.at(i) >= 0) {
                m_raw[cols.at(i)] = cells.at(i);
                m_cells[cols.at(i)] = cells.at(i).trimmed();
                m_present[cols.at(i)] = true;
            }
        }
        // A record shorter than the heading row has empty cells there, not absent ones. With an
        // "On hand" heading, a row that ends before it is refused as Missing; without that
        // heading, the stored count would be kept.
        for (qsizetype i = cells.size(); i < cols.size(); ++i) {
            if (cols.at(i) >= 0)
                m_present[cols.at(i)] = true;
        }
    }
    bool present(int col) const { return m_present[col]; }
    const QString &cell(int col) const { return m_cells[col]; }
    /// The cell as the file holds it, blanks kept: a stored value comes back as it was.
    const QString &raw(int col) const { return m_raw[col]; }
    /// The refusal of the cell, or false when it is taken.
    bool refuse(int col, Reason reason, Refusal *out, int limit = 0) const
    {
        *out = {m_line, QString::fromLatin1(columns[col].label), m_cells[col], reason, limit};
        // The constant result lets a check write `return !row.refuse(...)`, which records the
        // refusal and returns false in one statement.
        return true;
    }

private:
    // The line as the CSV reader numbers it, which the refusal carries to the user.
    int m_line;
    QString m_cells[ColCount];
    QString m_raw[ColCount];
    // Tells a column the file does not have from one whose cell is empty; checkCount() treats the
    // two differently.
    bool m_present[ColCount] = {};
};

/// The upper-case form of the text asked last: rows of one category in a row spell it once.
class UpperCase {
public:
    // The returned reference is to the one remembered text, so it changes with the next call for a
    // different text.
    const QString &of(const QString &text)
    {
        if (text != m_text || m_upper.isNull()) {
            m_text = text;
            m_upper = text.toUpper();
        }
        return m_upper;
    }

private:
    QString m_text;
    QString m_upper;
};

/// A row's values as checked, its number in upper case and the stored item of that number.
struct Checked {
    Values values;
    QString key;
    // Points into the hash given to checkNumber(), so it holds only while that hash lives and is
    // not modified. Null means the row is a new item.
    const Values *existing = nullptr;
};

// Runs before the other checks, since they need `existing` to know which stored values may be
// kept.
bool checkNumber(const RowCheck &row, const QHash<QString, Values> &stored, Checked *out, Refusal *refusal)
{
    const QString &number = row.cell(ColNumber);
    if (number.isEmpty())
        return !row.refuse(ColNumber, Reason::Missing, refusal);
    out->key = number.toUpper();
    const auto found = stored.constFind(out->key);
    out->existing = found != stored.cend() ? &*found : nullptr;
    // The length and "|" rules bind new numbers only. An item stored under a number that breaks
    // them can still be updated.
    if (!out->existing) {
        if (number.size() > NumberLimit)
            return !row.refuse(ColNumber, Reason::TooLong, refusal, NumberLimit);
        if (!ItemStore::numberAllowed(number))
            return !row.refuse(ColNumber, Reason::BarInNumber, refusal);
    }
    // The stored spelling wins: a row "ab-1" for the stored "AB-1" carries "AB-1" on, so the
    // UPDATE finds its row and a mere difference in case is no change.
    out->values.number = out->existing ? out->existing->number : number;
    return true;
}

// What an item holds already is taken as it is, however long: an export read back changes nothing.
bool checkCategory(const RowCheck &row, const Values *was, const QHash<QString, QString> &categories, UpperCase *upper,
                   const ItemTransfer::Options &options, Values *out, Refusal *refusal)
{
    const QString &category = row.cell(ColCategory);
    const auto cat = categories.constFind(upper->of(category));
    // Tested before the category list, so an item whose category is no longer listed can be read
    // back. The untrimmed cell is compared, since the stored text may have blanks around it.
    if (was && row.raw(ColCategory) == was->category) {
        out->category = was->category;
    } else if (category.isEmpty()) {
        return !row.refuse(ColCategory, Reason::Missing, refusal);
    } else if (cat != categories.cend()) {
        // The listed spelling replaces the file's: with "Tools" listed, a cell "TOOLS" is stored
        // as "Tools".
        out->category = *cat;
    } else if (!options.createMissing) {
        return !row.refuse(ColCategory, Reason::NoCategory, refusal);
    } else if (!CategoryMaintenance::acceptableText(category)) {
        return !row.refuse(ColCategory, Reason::BadCategory, refusal, CategoryMaintenance::NameLimit);
    } else {
        out->category = category;
    }
    return true;
}

bool checkDescription(const RowCheck &row, const Values *was, Values *out, Refusal *refusal)
{
    const QString &description = row.cell(ColDescription);
    const DescriptionLines lines = splitDescription(description);
    // Compares the untrimmed cell, so a stored description passes even if it is empty or has a
    // line over the limit. Any other text is held to the limits and stored trimmed.
    if (was && row.raw(ColDescription) == was->description)
        out->description = was->description;
    else if (lines.first.trimmed().isEmpty())
        return !row.refuse(ColDescription, Reason::Missing, refusal);
    else if (lines.first.size() > LineLimit || lines.second.size() > LineLimit)
        return !row.refuse(ColDescription, Reason::TooLong, refusal, LineLimit);
    else
        out->description = description;
    return true;
}

bool checkCost(const RowCheck &row, Values *out, Refusal *refusal)
{
    const QString &cost = row.cell(ColCost);
    if (cost.isEmpty())
        return !row.refuse(ColCost, Reason::Missing, refusal);
    Currency money;
    // The shape is tested first, so a parse that fails afterwards can be reported as TooLarge.
    // "-5" and "1,200" are already refused here as NotANumber.
    if (!costText(cost))
        return !row.refuse(ColCost, Reason::NotANumber, refusal);
    if (!Currency::tryParse(cost, &money))
        return !row.refuse(ColCost, Reason::TooLarge, refusal);
    out->cost = money.raw();
    return true;
}

/// Count `i` (on hand, reorder at, on order): kept from `was` when absent or unchanged.
bool checkCount(const RowCheck &row, int i, const Values *was, Values *out, Refusal *refusal)
{
    static constexpr int countCols[3] = {ColOnHand, ColReorderAt, ColOnOrder};
    const int col = countCols[i];
    if (!row.present(col)) {
        out->counts[i] = was ? was->counts[i] : 0;
        return true;
    }
    const QString &text = row.cell(col);
    // Lets through a stored count that the rules below would refuse: a stored -3 comes back as
    // "-3" and is kept, though a minus sign is otherwise not a number.
    if (was && text == QString::number(was->counts[i]))
        out->counts[i] = was->counts[i];
    else if (text.isEmpty())
        return !row.refuse(col, Reason::Missing, refusal);
    else if (!countText(text))
        return !row.refuse(col, Reason::NotANumber, refusal);
    else if (text.size() > CountLimit)
        return !row.refuse(col, Reason::TooLong, refusal, CountLimit);
    else
        out->counts[i] = text.toLongLong();
    return true;
}

/// Checks one row; false with the refusal when it is refused.
bool checkRow(const RowCheck &row, const QHash<QString, Values> &stored, const QHash<QString, QString> &categories,
              UpperCase *upper, const ItemTransfer::Options &options, Checked *out, Refusal *refusal)
{
    if (!checkNumber(row, stored, out, refusal))
        return false;
    const Values *was = out->existing;
    Values *v = &out->values;
    if (!checkCategory(row, was, categories, upper, options, v, refusal) || !checkDescription(row, was, v, refusal) ||
        !checkCost(row, v, refusal))
        return false;
    for (int i = 0; i < 3; ++i) {
        if (!checkCount(row, i, was, v, refusal))
            return false;
    }
    // A service is never counted in stock.
    if (v->category == Schema::serviceCategory()) {
        // Set after the counts were checked, so a malformed count still refuses a service's row.
        // It comes before the comparison with the stored item, which therefore sees the values
        // that would be written.
        v->counts[0] = 1;
        v->counts[1] = v->counts[2] = 0;
    }
    return true;
}

/// What a plan is decided from: the stored items by upper-case number and the categories.
struct Stored {
    // Together with `categories`, this is all that makePlan() reads from the database, so equal
    // snapshots give the same plan for the same file and options.
    QHash<QString, Values> items;
    QStringList categories;
    bool operator==(const Stored &o) const { return items == o.items && categories == o.categories; }
};

DbError readStored(Database &db, Stored *out)
{
    if (DbError e = storedItems(db, &out->items))
        return e;
    return SharedLists::loadCategories(db, out->categories);
}

/// Checks the whole file as read against the stored rows: the plan and the writes it needs.
void makePlan(const CsvReader::Outcome &csv, const Stored &stored, const ItemTransfer::Options &options,
              ItemTransfer::Plan *plan, QList<Action> *actions)
{
    *plan = {};
    // write() passes the same list a second time when it decides again; actions left from the
    // first plan would be written twice.
    actions->clear();
    if (csv.error != CsvReader::Error::None) {
        plan->readError = csv.error;
        plan->readErrorLine = csv.errorLine;
        return;
    }
    // A file without records is reported as lacking the item number heading, so it does not pass
    // for a readable file with nothing to do.
    if (csv.records.isEmpty()) {
        plan->missingHeadings << QString::fromLatin1(columns[ColNumber].label);
        return;
    }
    const QList<int> cols = headingColumns(csv.records.first(), plan);
    if (!plan->missingHeadings.isEmpty())
        return;
    // From the upper-case name to the listed spelling. Names the plan adds join it below, so later
    // rows find them.
    QHash<QString, QString> categories;
    for (const QString &n : stored.categories)
        categories.insert(n.toUpper(), n);
    QHash<QString, int> seen;
    seen.reserve(csv.records.size());
    UpperCase upper;
    actions->reserve(csv.records.size());
    // Record 0 is the heading row.
    for (qsizetype r = 1; r < csv.records.size(); ++r) {
        const RowCheck row(csv.lines.at(r), csv.records.at(r), cols);
        Checked checked;
        Refusal refusal;
        if (!checkRow(row, stored.items, categories, &upper, options, &checked, &refusal)) {
            plan->refused << refusal;
            continue;
        }
        const QString &key = checked.key;
        const Values &values = checked.values;
        const Values *existing = checked.existing;
        if (seen.contains(key)) {
            row.refuse(ColNumber, Reason::Repeated, &refusal, seen.value(key));
            plan->refused << refusal;
            continue;
        }
        seen.insert(key, csv.lines.at(r));
        // A stored item's own category is kept as it is, listed or not.
        if (!categories.contains(upper.of(values.category)) && !(existing && existing->category == values.category)) {
            // The first spelling in the file becomes the new category. After "Garden" on one row,
            // a later "GARDEN" takes that name and is not listed a second time.
            categories.insert(values.category.toUpper(), values.category);
            plan->newNames << values.category;
        }
        if (!existing) {
            ++plan->added;
            actions->append({false, values});
        } else if (options.existing == ItemTransfer::Existing::Skip || *existing == values) {
            // An unchanged item gets no action, so its change date and change counter stay as they
            // are.
            ++plan->skipped;
        } else {
            ++plan->updated;
            actions->append({true, values});
        }
    }
}

/// How often the progress callback is asked, in rows.
constexpr int ProgressStep = 250;

/// The error a cancelled write rolls back with.
DbError cancel(bool *cancelled)
{
    *cancelled = true;
    return DbError::make(DbError::General, QString());
}

/// The categories a plan adds, before "Service", which stays last.
DbError writeCategories(Database &db, const QStringList &names)
{
    for (const QString &name : names) {
        // Each name is placed before "Service" in turn. A NotFound refusal does not end the
        // import: the name is then inserted directly.
        const CategoryMaintenance::Outcome added = CategoryMaintenance::add(db, name, Schema::serviceCategory());
        if (added.error)
            return added.error;
        if (added.refused == CategoryMaintenance::Refusal::NotFound) {
            if (DbError e = db.execute(QStringLiteral("INSERT INTO categories (Name) VALUES (?)"), {name}))
                return e;
        }
    }
    return {};
}

/// Adds and updates the items of `actions`, changed at `stamp`, reporting progress; `*cancelled` when it cancels.
DbError writeRows(Database &db, const QList<Action> &actions, const QString &stamp,
                  const ImportPlan::Progress &progress, bool *cancelled)
{
    // The 8 is the number of values bound for each row; the sold count is a literal 0 in the row's
    // pattern. A column added here must change the pattern, the 8 and the list given to add().
    InsertBatch inserts(db,
                        QStringLiteral("INSERT INTO items (Category, ItemNum, Description, Cost, NumOnHand, "
                                       "ReorderAt, OnOrder, NumSold, \"update\")"),
                        QStringLiteral("(?, ?, ?, ?, ?, ?, ?, 0, ?)"), 8);
    const int total = int(actions.size());
    for (int i = 0; i < total; ++i) {
        // Asked before the row is written. With 600 rows the calls come at 0, 250 and 500, and
        // writePlan() makes the last one with 600.
        if (progress && i % ProgressStep == 0 && !progress(i, total))
            return cancel(cancelled);
        const Action &a = actions.at(i);
        const Values &v = a.values;
        // An update raises ChangeCount, the counter by which an item editor opened earlier can
        // tell that the item was changed meanwhile. The number appears only in the WHERE, so an
        // import never renames an item.
        const DbError e =
            a.update ? db.execute(
                           QStringLiteral("UPDATE items SET Category = ?, Description = ?, Cost = ?, "
                                          "NumOnHand = ?, ReorderAt = ?, OnOrder = ?, \"update\" = ?, "
                                          "ChangeCount = ChangeCount + 1 WHERE ItemNum = ?"),
                           {v.category, v.description, v.cost, v.counts[0], v.counts[1], v.counts[2], stamp, v.number})
                     : inserts.add(
                           {v.category, v.number, v.description, v.cost, v.counts[0], v.counts[1], v.counts[2], stamp});
        if (e)
            return e;
    }
    // Writes the rows still held in the batch; without it the last inserts could be lost while the
    // import reports success.
    return inserts.flush();
}

/// Writes a decided plan inside the transaction: the new categories, then the rows.
DbError writePlan(Database &db, const QList<Action> &actions, const QString &stamp,
                  const ImportPlan::Progress &progress, ItemTransfer::Plan *plan, bool *cancelled)
{
    // Comes first, so the names are listed before the items that use them. Both are in one
    // transaction, so a later failure takes the categories back as well.
    if (DbError e = writeCategories(db, plan->newNames))
        return e;
    if (DbError e = writeRows(db, actions, stamp, progress, cancelled))
        return e;
    const int total = int(actions.size());
    // The last chance to cancel: a false here still rolls back every row.
    if (progress && !progress(total, total))
        return cancel(cancelled);
    // Set before the transaction has committed, so write() has to clear it again if the commit
    // fails.
    plan->written = true;
    return {};
}

} // namespace

QStringList ItemTransfer::headings()
{
    QStringList out;
    for (const auto &c : columns)
        out << QString::fromLatin1(c.label);
    return out;
}

DbError ItemTransfer::check(Database &db, const QByteArray &bytes, const Options &options, Plan *plan)
{
    Stored stored;
    if (DbError e = readStored(db, &stored))
        return e;
    QList<Action> actions;
    // The actions are dropped, so only the plan's counts, names and refusals reach the caller.
    makePlan(CsvReader::read(bytes), stored, options, plan, &actions);
    return {};
}

DbError ItemTransfer::write(Database &db, const QByteArray &bytes, const Options &options, bool skipRefused,
                            const QDateTime &now, Plan *plan, const ImportPlan::Progress &progress)
{
    // Parsed once and used for both decisions, so a second plan differs only by what is stored.
    const CsvReader::Outcome csv = CsvReader::read(bytes);
    Stored stored;
    if (DbError e = readStored(db, &stored))
        return e;
    QList<Action> actions;
    makePlan(csv, stored, options, plan, &actions);
    // Comes before the backup, so a file that leads to no write makes no copy either. The result
    // is no error; the caller learns the reason from the plan, whose `written` is not set.
    if (!plan->readable() || (!plan->refused.isEmpty() && !skipRefused) || actions.isEmpty())
        return {};
    // Made before the transaction begins, so the copy holds the state before the import. If it
    // fails, nothing is imported.
    if (DbError e = BackupCopy::write(db, now, &plan->backup))
        return e;
    const QString stamp = Clock::toStorage(now);
    // Kept aside because makePlan() resets the whole plan, the backup's name included.
    const QString backup = plan->backup;
    bool cancelled = false;
    const DbError e = Transaction::run(db, [&]() -> DbError {
        // Decided again when another copy wrote since the check; else the check stands.
        Stored now;
        if (DbError e = readStored(db, &now))
            return e;
        // Compares the values that decide the plan, so a change to something else, such as a sold
        // count, does not cause a second decision.
        if (!(now == stored)) {
            makePlan(csv, now, options, plan, &actions);
            plan->backup = backup;
            // The new plan may refuse rows that the first one accepted. Returning without an error
            // ends the transaction with nothing written, and the plan shows the new refusals.
            if (!plan->readable() || (!plan->refused.isEmpty() && !skipRefused))
                return {};
        }
        return writePlan(db, actions, stamp, progress, plan, &cancelled);
    });
    // Tested before `e`: a cancel reaches this point as an error with an empty text, and the
    // caller should see a cancelled plan instead of a failure.
    if (cancelled) {
        plan->written = false;
        plan->cancelled = true;
        return {};
    }
    // Covers a failure after writePlan() had already marked the plan as written, such as one at
    // the commit.
    if (e)
        plan->written = false;
    return e;
}

bool ItemTransfer::exportTo(Database &db, const QString &fileName, QString *error)
{
    ReportContent content;
    content.colHead = headings();
    content.colCount = int(content.colHead.size());
    const DbError e = db.readRows(
        QStringLiteral("SELECT ItemNum, Description, Cost, NumOnHand, ReorderAt, OnOrder, \"update\", Category "
                       "FROM items ORDER BY ItemNum"),
        {}, [&](const StoredRow &r) -> DbError {
            Currency cost;
            qint64 counts[3] = {};
            // The first unreadable value ends the export, and the item's number is put before the
            // message so that the user can find the row.
            if (DbError e = StoredValue::money(r, 2, &cost))
                return DbError::make(e.number, QStringLiteral("item %1: %2").arg(r.text(0), e.description));
            for (int i = 0; i < 3; ++i) {
                if (DbError e = StoredValue::count(r, 3 + i, &counts[i]))
                    return DbError::make(e.number, QStringLiteral("item %1: %2").arg(r.text(0), e.description));
            }
            // A date that cannot be read is exported as the stored text instead of being blanked;
            // a valid one becomes, for example, 2024-03-05.
            const QDate date = Clock::dateFromStorage(r.text(6).trimmed());
            // The cells form one flat list, cut into rows by `colCount`. Each item must add
            // exactly eight, in heading order, or all later rows shift.
            content.repCells << r.text(0) << r.text(1) << cost.formatPrice() << QString::number(counts[0])
                             << QString::number(counts[1]) << QString::number(counts[2])
                             << (date.isValid() ? date.toString(Qt::ISODate) : r.text(6)) << r.text(7);
            return {};
        });
    if (e) {
        *error = e.description;
        return false;
    }
    // Reached only after every item was read, so a failed read does not touch the target file.
    return ReportCsv::write(content, fileName, error);
}
