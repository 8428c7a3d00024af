/*
 * Sets up a quote database with a fixed clock and three known categories, and builds, saves and
 * reads back quotes as the editor does. Tests add items first, since newQuote looks up each line's
 * category and description in the file. The record then goes through the store, while storedRow
 * and value query the tables directly to show what was written. A query that fails in these
 * helpers is recorded as a test failure but does not stop the calling test.
 */
#include "quotefixture.h"
#include "support/quotelinetexts.h"

#include "core/data/schema.h"
#include "core/data/sharedlists.h"
#include "core/quotes/pricing.h"

#include <gtest/gtest.h>

QuoteFixture::QuoteFixture()
{
    state.mainDb = file.open();
    state.clock.setFixed(QDateTime(QDate(2024, 3, 15), QTime(10, 30, 0)));
    file.exec(QStringLiteral("DELETE FROM categories"));
    for (const char *c : {"Hardware", "Cables", "Service"})
        file.exec(QStringLiteral("INSERT INTO categories (Name) VALUES (?)"), {QString::fromLatin1(c)});
    // Has to follow the inserts above, so that the lists in the state are loaded with these three
    // categories in place.
    SharedLists::load(*state.mainDb, state);
}

void QuoteFixture::addItem(const QString &num, const QString &category, const QString &cost, int sold, int onHand)
{
    // The cost is stored as a whole number of ten-thousandths: 9.50 goes in as 95000.
    file.exec(QStringLiteral("INSERT INTO items (ItemNum, Category, Description, Cost, NumSold, NumOnHand) "
                             "VALUES (?, ?, ?, ?, ?, ?)"),
              {num, category, QStringLiteral("Item ") + num, Currency::parse(cost).raw(), sold, onHand});
}

QuoteRec QuoteFixture::newQuote(const std::vector<Line> &lines) const
{
    QuoteRec q;
    q.isNew = true;
    q.customerId = QStringLiteral("7");
    q.custName = QStringLiteral("Ann Lee");
    q.date = Clock::formatMdy(state.clock.today());
    q.margin = QStringLiteral("10");
    q.terms = QStringLiteral("Net 30");
    for (size_t k = 0; k < lines.size(); ++k) {
        // As the editor adds a line: the item's category and description with it.
        QVariantList row;
        bool found = false;
        // An unknown item is no database error: found stays false and the line gets an empty
        // category and description, without row being indexed.
        EXPECT_FALSE(state.mainDb->row(QStringLiteral("SELECT Category, Description FROM items WHERE ItemNum = ?"),
                                       {lines[k].item}, &row, &found));
        q.lines.push_back(QuoteLineTexts::line(lines[k].item, lines[k].each, lines[k].qty,
                                               found ? row.at(0).toString() : QString(),
                                               found ? row.at(1).toString() : QString()));
    }
    // The figures as the editor's Save stores them, when the lines can be priced.
    const Totals t = Pricing::calcTotals(q, state.adminInfo.taxRate);
    // Lines that cannot be priced leave the four figures at their defaults, so a test can still
    // hand such a quote to the store.
    if (t.ok() && t.subTotal) {
        q.subTotal = *t.subTotal;
        q.profit = *t.profit;
        q.tax = *t.tax;
        q.total = *t.total;
    }
    return q;
}

qint64 QuoteFixture::saveNew(const std::vector<Line> &lines)
{
    QuoteRec q = newQuote(lines);
    if (const QuoteStore::SaveOutcome saved = store.saveQuote(q); !saved) {
        ADD_FAILURE() << "save failed: " << saved.error.description.toStdString();
        return -1;
    }
    // The number comes from the save, as newQuote sets none.
    return q.quoteNum.toLongLong();
}

QStringList QuoteFixture::storedRow(qint64 number) const
{
    QStringList cols;
    for (int k = 0; k < Schema::LineColumns; ++k)
        cols << Schema::lineColumn(k);
    SelectedRows q;
    QStringList out;
    EXPECT_FALSE(state.mainDb->select(q, QStringLiteral("SELECT %1, ItemTop FROM quotes WHERE QuoteNum = ?")
                                             .arg(cols.join(u',')),
                                      {number}));
    if (!q.next())
        return out;
    // Runs one past the line columns, because ItemTop is selected last and sits at index
    // LineColumns.
    for (int k = 0; k <= Schema::LineColumns; ++k)
        out << q.value(k).toString();
    return out;
}

QVariant QuoteFixture::value(const QString &sql, const QVariantList &values) const
{
    QVariant v;
    EXPECT_FALSE(state.mainDb->scalar(sql, values, &v));
    return v;
}

QuoteRec QuoteFixture::load(qint64 number, bool copy)
{
    QuoteRec q;
    q.quoteNum = QString::number(number);
    q.isNew = copy;
    EXPECT_TRUE(loadTelling(q)) << messenger.lastText().toStdString();
    return q;
}

bool QuoteFixture::loadTelling(QuoteRec &q)
{
    const QuoteStore::LoadOutcome loaded = store.loadQuote(q);
    // Called after a successful load too; the return value depends on the outcome alone, not on
    // whether a message was shown.
    QuoteMessages::tellLoadFailure(messenger, loaded, q.quoteNum);
    return loaded.ok();
}

bool QuoteFixture::saveTelling(QuoteRec &q)
{
    const QuoteStore::SaveOutcome saved = store.saveQuote(q);
    QuoteMessages::tellSaveFailure(messenger, saved);
    return saved.ok();
}
