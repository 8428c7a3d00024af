/*
 * Keeps each quote's lines in QuoteLines as they were priced, beside the packed item|each|quantity
 * texts in the quote's own row. Reading parses the packed texts first, then walks the stored rows
 * in LineNum order and accepts a row only if it adds up and matches the packed line at the same
 * index. Writing replaces all rows of a quote. deriveMissing fills in quotes whose row count does
 * not match their last line, pricing the packed texts with the catalogue's present categories and
 * storing what is left of the Sub Total as an adjustment.
 */
#include "core/quotes/frozenlinestore.h"

#include "core/data/database.h"
#include "core/data/schema.h"
#include "core/data/storedvalue.h"
#include "core/quotes/pricing.h"

#include <QHash>
#include <QRegularExpression>
#include <array>
#include <limits>

namespace {

DbError badLine(int k, const QString &what, int number = DbError::TypeMismatch)
{
    return DbError::make(number, QStringLiteral("line %1 %2").arg(k + 1).arg(what));
}

// The text columns take no Null: an empty text is stored empty.
QString text(const QString &value)
{
    return value.isNull() ? QStringLiteral("") : value;
}

const QString &columns()
{
    // write binds its values in this order, nine to a line, matching the nine placeholders in
    // insertStatement; a change to one has to be made in all three.
    static const QString cols =
        QStringLiteral("QuoteNum, LineNum, ItemNum, Category, Description, CostEach, Price, Quantity, Amount");
    return cols;
}

// One INSERT text per number of lines, each built once.
const QString &insertStatement(int lines)
{
    // Entry 0 stays empty, because write returns before asking for it. The count is used directly
    // as an index, so it may not exceed QuoteRec::MaxLines, the limit that frozen keeps to.
    static const std::array<QString, QuoteRec::MaxLines + 1> texts = [] {
        std::array<QString, QuoteRec::MaxLines + 1> out;
        for (int n = 1; n <= QuoteRec::MaxLines; ++n)
            out[size_t(n)] = QStringLiteral("INSERT INTO QuoteLines (%1) VALUES %2")
                                 .arg(columns(), QStringList(n, QStringLiteral("(?,?,?,?,?,?,?,?,?)")).join(u','));
        return out;
    }();
    return texts[size_t(lines)];
}

} // namespace

const QString &FrozenLineStore::readStatement(bool withItems)
{
    // The item as it is now comes from the catalogue's own row of the number (the
    // first, should a damaged file hold two).
    static const QString plain = QStringLiteral("SELECT LineNum, ItemNum, Category, Description, CostEach, Price, "
                                                "Quantity, Amount FROM QuoteLines WHERE QuoteNum = ? ORDER BY LineNum");
    // Both statements give the same columns 0 to 7, which storedLine reads; this one adds 8 to 10
    // for itemNow. Subqueries instead of a join keep it at one row per line when an item number is
    // held twice, as a repeated line would fail the position check.
    static const QString items = QStringLiteral(
        "SELECT l.LineNum, l.ItemNum, l.Category, l.Description, l.CostEach, l.Price, l.Quantity, l.Amount, "
        "(SELECT i.Cost FROM items i WHERE i.ItemNum = l.ItemNum LIMIT 1), "
        "(SELECT i.Category FROM items i WHERE i.ItemNum = l.ItemNum LIMIT 1), "
        "(SELECT i.Description FROM items i WHERE i.ItemNum = l.ItemNum LIMIT 1) "
        "FROM QuoteLines l WHERE l.QuoteNum = ? ORDER BY l.LineNum");
    return withItems ? items : plain;
}

namespace {

bool isPrice(const QString &text)
{
    // As the program writes a price: digits and at most four decimals, no sign.
    static const QRegularExpression price(QStringLiteral("^(\\d+(\\.\\d{0,4})?|\\.\\d{1,4})$"));
    // Accepts 12, 12., 12.5 and .5; refuses -1, 1.23456, 1,000 and a lone point.
    return price.match(text).hasMatch();
}

} // namespace

// Splits from the right, so an item number may hold bars itself: A|B|2.50|3 gives A|B, 2.50 and 3.
// With a single bar, AB|3 gives the item AB, keeps the preset price and quantity, and still
// returns true; a caller that needs all three parts has to count the bars, as readPacked does.
bool FrozenLineStore::split(const QString &text, QString &itemNum, QString &each, QString &qty)
{
    itemNum = QStringLiteral("Item#");
    each = QStringLiteral("0.00");
    qty = QStringLiteral("0");
    const qsizetype last = text.lastIndexOf(u'|');
    if (last < 0)
        return false;
    // The test for 0 matters: a start of -1 makes lastIndexOf search from the end, where it would
    // find the same bar again.
    const qsizetype before = last > 0 ? text.lastIndexOf(u'|', last - 1) : -1;
    if (before < 0) {
        itemNum = text.left(last);
        return true;
    }
    itemNum = text.left(before);
    each = text.mid(before + 1, last - before - 1);
    qty = text.mid(last + 1);
    return true;
}

DbError FrozenLineStore::storedQuantity(const QString &itemNum, const QString &text, qint64 &out)
{
    Currency raw;
    if (!Currency::tryParse(text, &raw) || raw < Currency()) {
        return DbError::make(DbError::TypeMismatch, QStringLiteral("Quantity \"%1\" of item %2 is not a whole number; edit the quote "
                                                "to correct it.")
                                     .arg(text, itemNum));
    }
    // Rounds to the nearest whole number, halves to the even one: 2.5 gives 2, 3.5 gives 4 and
    // 2.51 gives 3. The limit is tested after rounding, so 32767.5 becomes 32768 and overflows.
    // Negative input is refused above, which keeps the remainder from being negative.
    qint64 whole = raw.raw() / Currency::Scale;
    const qint64 rest = raw.raw() % Currency::Scale;
    if (rest * 2 > Currency::Scale || (rest * 2 == Currency::Scale && whole % 2 != 0))
        ++whole;
    if (whole > std::numeric_limits<qint16>::max())
        return StoredValue::overflow();
    out = whole;
    return {};
}

DbError FrozenLineStore::readPacked(const QStringList &texts, std::vector<PackedLine> &out)
{
    out.clear();
    for (int k = 0; k < texts.size(); ++k) {
        const QString &text = texts.at(k);
        QString item, each, qty;
        if (!split(text, item, each, qty) || text.count(u'|') < 2)
            return badLine(k, QStringLiteral("\"%1\" is not item|each|quantity").arg(text.left(60)));
        PackedLine line;
        line.itemNum = item.trimmed();
        QString why;
        if (!Currency::tryParse(each, &line.each, &why))
            return badLine(k, QStringLiteral("has the price \"%1\": %2").arg(each.left(40), why),
                           why == QLatin1String(NumberError::overflow().what()) ? DbError::Overflow : DbError::TypeMismatch);
        // Parsing alone does not settle it: a text that reads as an amount is still refused if it
        // has a sign or more than four decimals.
        if (!isPrice(each.trimmed()))
            return badLine(k, QStringLiteral("has the price \"%1\", which is not a price of at most four decimals")
                                  .arg(each.left(40)));
        if (DbError e = storedQuantity(line.itemNum, qty.trimmed(), line.quantity))
            return DbError::make(e.number, QStringLiteral("line %1: %2").arg(k + 1).arg(e.description));
        out.push_back(line);
    }
    return {};
}

DbError FrozenLineStore::checkLastLine(qint64 itemTop)
{
    // -1 stands for a quote without lines; otherwise the index counts from 0.
    if (itemTop < -1 || itemTop >= Schema::LineColumns)
        return DbError::make(DbError::TypeMismatch, QStringLiteral("the index of its last line, %1, is not one of its 25 lines").arg(itemTop));
    return {};
}

namespace {

// Line `k` of a quote as its QuoteLines row holds it; only what a save writes is taken.
DbError storedLine(const StoredRow &row, int k, FrozenLine &line)
{
    qint64 position = 0;
    if (StoredValue::whole(row, 0, 0, Schema::LineColumns - 1, &position) || position != k)
        return badLine(k, QStringLiteral("is not on file"));
    line.itemNum = row.text(1);
    line.category = row.text(2);
    line.description = row.text(3);
    const auto inLine = [k](const DbError &e) {
        return DbError::make(e.number, QStringLiteral("line %1: %2").arg(k + 1).arg(e.description));
    };
    if (DbError e = StoredValue::money(row, 4, &line.costEach))
        return inLine(e);
    if (DbError e = StoredValue::money(row, 5, &line.price))
        return inLine(e);
    if (DbError e = StoredValue::whole(row, 6, 0, std::numeric_limits<qint16>::max(), &line.quantity))
        return inLine(e);
    if (DbError e = StoredValue::money(row, 7, &line.amount))
        return inLine(e);
    // Only what a save writes: a priced line of whole cents that adds up.
    if (line.costEach < Currency() || line.price < Currency() || line.price.cents() != line.price
        || line.amount != line.price * line.quantity)
        return badLine(k, QStringLiteral("holds figures that do not add up (%1 x %2 = %3)")
                              .arg(line.price.formatPrice()).arg(line.quantity).arg(line.amount.format()));
    return {};
}

// The frozen line `k` must be the one its line column holds.
DbError inStep(const FrozenLine &line, int k, const std::vector<PackedLine> &columns)
{
    // More stored rows than packed texts end here; fewer are caught by the size test at the end of
    // read. Price, category and description have no counterpart in a packed text and are not
    // compared.
    if (size_t(k) >= columns.size())
        return badLine(k, QStringLiteral("is not in the quote's line columns"));
    const PackedLine &column = columns[size_t(k)];
    if (column.itemNum != line.itemNum || column.each != line.costEach || column.quantity != line.quantity)
        return badLine(k, QStringLiteral("is not the line its line column holds"));
    return {};
}

// The line's item as the catalogue holds it now, read with the line.
DbError itemNow(const StoredRow &row, ItemNow &now)
{
    // The subqueries give Null when the catalogue has no such item, so column 8 decides whether
    // the item is found; if not, the other fields keep their defaults.
    now.found = !row.isNull(8);
    if (!now.found)
        return {};
    if (DbError e = StoredValue::money(row, 8, &now.cost))
        return e;
    now.category = row.text(9).trimmed();
    now.description = row.text(10).trimmed();
    return {};
}

} // namespace

// On success out has one entry per packed text, and items, if given, one beside each at the same
// index. On an error both may hold the lines read before it, so a caller has to discard them, as
// readLines of the consistency check does.
DbError FrozenLineStore::read(Database &db, qint64 number, const QStringList &packed, std::vector<FrozenLine> &out,
                         std::vector<ItemNow> *items)
{
    out.clear();
    if (items)
        items->clear();
    std::vector<PackedLine> columns;
    if (DbError e = readPacked(packed, columns))
        return e;
    int k = 0;
    const DbError e = db.readRows(readStatement(items != nullptr), {number}, [&](const StoredRow &row) -> DbError {
        FrozenLine line;
        if (DbError e = storedLine(row, k, line))
            return e;
        if (DbError e = inStep(line, k, columns))
            return e;
        if (items) {
            ItemNow now;
            if (DbError e = itemNow(row, now))
                return e;
            items->push_back(now);
        }
        out.push_back(line);
        ++k;
        return {};
    });
    if (e)
        return e;
    if (out.size() != columns.size())
        return badLine(int(out.size()), QStringLiteral("is not on file"));
    return {};
}

DbError FrozenLineStore::write(Database &db, qint64 number, const std::vector<FrozenLine> &lines)
{
    if (DbError e = db.execute(QStringLiteral("DELETE FROM QuoteLines WHERE QuoteNum = ?"), {number}))
        return e;
    if (lines.empty())
        return {};
    QVariantList values;
    values.reserve(qsizetype(lines.size()) * 9);
    // LineNum is stored from 0 without gaps, which storedLine requires when the rows are read
    // back.
    for (size_t k = 0; k < lines.size(); ++k) {
        const FrozenLine &l = lines[k];
        values << number << qint64(k) << text(l.itemNum) << text(l.category) << text(l.description) << l.costEach.raw()
               << l.price.raw() << l.quantity << l.amount.raw();
    }
    return db.execute(insertStatement(int(lines.size())), values);
}

std::vector<FrozenLine> FrozenLineStore::frozen(const QuoteRec &quote, const Totals &priced)
{
    std::vector<FrozenLine> out;
    // Stops at the shortest of the three, since typed line k takes its price and amount from
    // priced line k. The typed amount each is kept as the cost.
    for (size_t k = 0; k < quote.lines.size() && k < size_t(QuoteRec::MaxLines) && k < priced.lines.size(); ++k) {
        const QuoteLine &typed = quote.lines[k];
        FrozenLine line;
        line.itemNum = typed.itemNum.trimmed();
        line.category = typed.category.trimmed();
        line.description = typed.description.trimmed();
        line.costEach = typed.each;
        line.quantity = typed.quantity;
        line.price = priced.lines[k].each;
        line.amount = priced.lines[k].amount;
        out.push_back(line);
    }
    return out;
}

// Has to run while the rows in quotes still exist, because it finds the numbers through them. The
// condition becomes part of the statement as it stands, and values fill its placeholders.
DbError FrozenLineStore::removeFor(Database &db, const QString &where, const QVariantList &values)
{
    return db.execute(QStringLiteral("DELETE FROM QuoteLines WHERE QuoteNum IN (SELECT QuoteNum FROM quotes WHERE %1)")
                          .arg(where),
                      values);
}

namespace {

// The items as they are now: the best that can be known of a line priced before.
struct CatalogueItem {
    QString category, description;
};
using Catalogue = QHash<QString, CatalogueItem>;

struct DerivedQuote {
    qint64 number = 0;
    std::vector<FrozenLine> lines;
    Currency adjustment;
};

DbError readCatalogue(Database &db, Catalogue &items)
{
    return db.readRows(QStringLiteral("SELECT ItemNum, Category, Description FROM items"), {},
                       [&](const StoredRow &row) -> DbError {
                           if (!items.contains(row.text(0)))
                               items.insert(row.text(0), {row.text(1).trimmed(), row.text(2).trimmed()});
                           return {};
                       });
}

// A few hundred quotes at a time, in number order, so a big file never sits in memory.
const QString &missingStatement()
{
    static const QString sql = [] {
        QStringList lineCols;
        for (int k = 0; k < Schema::LineColumns; ++k)
            lineCols << Schema::lineColumn(k);
        // ItemTop is the index of the last line, so 2 means three rows are due. derive reads this
        // list by position, with line column k at 4 + k. Quotes that cannot be derived keep
        // matching, so the lower bound on QuoteNum is what moves the scan past them.
        return QStringLiteral("SELECT QuoteNum, ItemTop, Margin, SubTotal, %1 FROM quotes q WHERE ItemTop >= 0 "
                              "AND (SELECT COUNT(*) FROM QuoteLines l WHERE l.QuoteNum = q.QuoteNum) <> ItemTop + 1 "
                              "AND QuoteNum > ? ORDER BY QuoteNum LIMIT 500")
            .arg(lineCols.join(u','));
    }();
    return sql;
}

// The lines of one stored quote priced by its margin; false when its stored values do not read.
bool derive(const StoredRow &row, const Catalogue &items, DerivedQuote &q)
{
    qint64 itemTop = -1;
    Currency subTotal;
    if (StoredValue::whole(row, 0, 0, std::numeric_limits<qint64>::max(), &q.number)
        || StoredValue::whole(row, 1, -1, Schema::LineColumns - 1, &itemTop) || StoredValue::money(row, 3, &subTotal))
        return false;
    QStringList texts;
    for (int k = 0; k <= itemTop; ++k)
        texts << row.text(4 + k).trimmed();
    std::vector<PackedLine> packed;
    if (FrozenLineStore::readPacked(texts, packed))
        return false;
    std::vector<PriceLine> lines;
    // An item that is not in the catalogue gets an empty category from value(), and below an empty
    // description.
    for (const PackedLine &p : packed)
        lines.push_back({items.value(p.itemNum).category, p.each.toPlainText(), QString::number(p.quantity)});
    // Shipping is left empty and tax off, as only the line prices and amounts are wanted.
    const Totals priced = Pricing::calcTotals(lines, PriceTerms{QString(), row.text(2), false, TaxRate()});
    if (!priced.ok())
        return false;
    Currency sum;
    for (size_t k = 0; k < packed.size(); ++k) {
        const CatalogueItem item = items.value(packed[k].itemNum);
        q.lines.push_back({packed[k].itemNum, item.category, item.description, packed[k].each, priced.lines[k].each,
                           packed[k].quantity, priced.lines[k].amount});
        sum += priced.lines[k].amount;
    }
    // With a stored Sub Total of 100.00 and lines that come to 98.50, the adjustment is 1.50. A
    // difference that overflows leaves the quote out.
    try {
        q.adjustment = subTotal - sum;
    } catch (const NumberError &) {
        return false;
    }
    return true;
}

DbError writeDerived(Database &db, const std::vector<DerivedQuote> &derived)
{
    for (const DerivedQuote &q : derived) {
        if (DbError e = FrozenLineStore::write(db, q.number, q.lines))
            return e;
        if (!q.adjustment.isZero()) {
            if (DbError e = db.execute(QStringLiteral("UPDATE quotes SET Adjustment = ? WHERE QuoteNum = ?"),
                                       {q.adjustment.raw(), q.number}))
                return e;
        }
    }
    return {};
}

} // namespace

DbError FrozenLineStore::deriveMissing(Database &db)
{
    Catalogue items;
    if (DbError e = readCatalogue(db, items))
        return e;
    QVariant after = std::numeric_limits<qint64>::min();
    for (;;) {
        std::vector<DerivedQuote> derived;
        bool any = false;
        // Rows are gathered first and written once the query is done, so no write happens while
        // its rows are being read.
        if (DbError e = db.readRows(missingStatement(), {after}, [&](const StoredRow &row) -> DbError {
                any = true;
                after = row.value(0);
                DerivedQuote q;
                if (derive(row, items, q))
                    derived.push_back(std::move(q));
                return {};
            }))
            return e;
        // The loop ends on a batch without rows, not on one without results: 500 quotes that could
        // not be derived may be followed by some that can.
        if (!any)
            return {};
        if (DbError e = writeDerived(db, derived))
            return e;
    }
}
