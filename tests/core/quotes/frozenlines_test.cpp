// What was saved stays as saved: a quote's lines are frozen when it is saved, and
// changing the items afterwards changes no figure, no document and no check.
#include "core/data/schema.h"
#include "core/inventory/itemstore.h"
#include "core/quotes/invoicing.h"
#include "core/quotes/pricing.h"
#include "quotefixture.h"
#include "support/datatoolrun.h"
#include "support/olderschema.h"
#include "support/pdftext.h"

#include <gtest/gtest.h>

namespace {

// The tests save quotes through the store, change the data file behind them, and then read them
// back by load(), by SQL and by what the data tool prints. The tool works on the same file as the
// fixture's state, so whatever it shows must have come from what was stored.
class FrozenLines : public QuoteFixture, public ::testing::Test {
protected:
    FrozenLines()
    {
        // With tracking on, invoicing moves the stock count as well as the sales count, so the
        // invoice in the first test changes the item's row too.
        state.adminInfo.invTracking = true;
        // The saved quotes belong to customer 7; deleting this customer is how a later test
        // removes a quote.
        file.exec(QStringLiteral("INSERT INTO customers (CustomerID, First_Name, Last_Name, AcctName) "
                                 "VALUES (7, 'Ann', 'Lee', 'GENERAL')"));
        // Nine lies past both customer IDs that the tests insert by hand, 7 and 8.
        file.exec(QStringLiteral("UPDATE Admin SET CustomerNumber = 9"));
    }

    /// Saves a new quote as the editor's Save does: priced, the figures with it.
    qint64 saveQuoted(const std::vector<Line> &lines, const QString &margin)
    {
        QuoteRec q = newQuote(lines);
        q.margin = margin;
        // The store is handed finished figures: calcTotals works them out from the lines, the
        // margin and the rate in state, and they are copied into q before the save.
        const Totals t = Pricing::calcTotals(q, state.adminInfo.taxRate);
        EXPECT_TRUE(t.ok()) << t.error.toStdString();
        q.subTotal = *t.subTotal;
        q.profit = *t.profit;
        q.tax = *t.tax;
        q.total = *t.total;
        EXPECT_TRUE(store.saveQuote(q)) << messenger.lastText().toStdString();
        // saveQuote puts the number it gives into q, so the number can be read only after the
        // save.
        return q.quoteNum.toLongLong();
    }

    /// The quote as `tallyman-data pdf` prints it, as text.
    QString printed(qint64 number, bool invoice = false)
    {
        // Quote 1 goes to q1.pdf and its invoice to q1i.pdf beside the data file, so the two kinds
        // stay apart. Printing the same kind again reuses the path, which is why callers keep the
        // returned text for comparison and not the file.
        const QString pdf = file.folder() + QStringLiteral("q%1%2.pdf").arg(number).arg(invoice ? "i" : "");
        QStringList args{QStringLiteral("pdf"), file.path(), QString::number(number), pdf};
        if (invoice)
            args << QStringLiteral("--invoice");
        QString err;
        // EXPECT and not ASSERT, because a fatal assertion can't be used in a function that
        // returns a value.
        EXPECT_EQ(DataToolRun::run(args, nullptr, &err), 0) << err.toStdString();
        return PdfText::of(pdf);
    }

    /// `tallyman-data check`, which holds the file alone: this copy closes it meanwhile.
    QString check()
    {
        state.mainDb.reset();
        QString out, err;
        EXPECT_EQ(DataToolRun::run({QStringLiteral("check"), file.path()}, &out, &err), 0)
            << out.toStdString() << err.toStdString();
        // Later load() and SQL calls in the same test need a connection again. It is a new one, so
        // a reference taken from state.db() before check() must not be used after it.
        state.mainDb = file.open();
        return out.trimmed();
    }

    /// What the item editor's Save writes: the item read as the inventory lists it, changed.
    void editItem(const QString &number, const QString &category, const QString &description, const QString &cost)
    {
        // Starting from the listed record keeps every field but the three changed here as it was
        // stored. A failed ASSERT leaves only this helper; the calling test runs on.
        QList<ItemRec> found;
        // The listing returns its error, which converts to false when there is none; the rows come
        // back through found.
        ASSERT_FALSE(ItemStore(state).listByNumber(number, ItemStore::StockFilter::None, found));
        ASSERT_EQ(found.size(), 1);
        ItemRec item = found.first();
        item.category = category;
        item.description = description;
        item.cost = Currency::parse(cost);
        DbError e;
        ASSERT_EQ(ItemStore(state).saveEdit(item, [] { return false; }, &e), ItemStore::Saved::Stored)
            << e.description.toStdString();
    }
};

// At 15 % the cost of 35.00 becomes 40.25 a piece, and six make 241.50. The cable's 2.50 becomes
// 2.875, rounded to 2.88, and four make 11.52, so the Sub Total is 253.02. A service item takes no
// margin, so pricing the moved item anew would give 31.00 x 6 = 186.00; any such figure would show
// that the quote had read the item again.
TEST_F(FrozenLines, AnItemMovedToServiceAfterItsInvoiceChangesNoFigureDocumentOrCheck)
{
    addItem(QStringLiteral("REM-2775"), QStringLiteral("Hardware"), QStringLiteral("35.00"), 0, 50);
    addItem(QStringLiteral("CAB-1"), QStringLiteral("Cables"), QStringLiteral("2.50"), 0, 50);
    const qint64 n = saveQuoted({{QStringLiteral("REM-2775"), QStringLiteral("35.00"), QStringLiteral("6")},
                                 {QStringLiteral("CAB-1"), QStringLiteral("2.50"), QStringLiteral("4")}},
                                QStringLiteral("15"));
    QuoteRec invoice = load(n);
    ASSERT_TRUE(Invoicing(state).applyInvoice(invoice, false).ok());
    const QString quotationBefore = printed(n);
    const QString invoiceBefore = printed(n, true);
    // Both documents are tested before the edit, so that the comparisons further down start from
    // text known to hold the figures. The fixture describes an item as "Item" followed by its
    // number.
    for (const QString &text : {quotationBefore, invoiceBefore}) {
        EXPECT_TRUE(text.contains(QStringLiteral("40.25"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("241.50")));
        EXPECT_TRUE(text.contains(QStringLiteral("Item REM-2775")));
    }

    // The ordinary item-editor action: another category, description and cost.
    editItem(QStringLiteral("REM-2775"), QStringLiteral("Service"), QStringLiteral("Remote, refurbished"),
             QStringLiteral("31.00"));

    const QuoteRec q = load(n);
    ASSERT_EQ(q.lineCount(), 2);
    const QuoteLine &line = q.lines[0];
    EXPECT_EQ(line.category, QStringLiteral("Hardware"));
    EXPECT_EQ(line.description, QStringLiteral("Item REM-2775"));
    EXPECT_EQ(line.eachText, QStringLiteral("35.00"));
    ASSERT_TRUE(line.adjustment.has_value());
    // The one value here that looks at today's item: 31.00 now less the frozen 35.00. It is told
    // beside the line and enters neither the price nor the amount.
    EXPECT_EQ(line.adjustment->format(), QStringLiteral("-4.00"));  // how the cost moved since
    EXPECT_EQ(q.prices[0].each.format(), QStringLiteral("40.25"));
    EXPECT_EQ(q.prices[0].amount.format(), QStringLiteral("241.50"));
    EXPECT_EQ(q.subTotal.format(), QStringLiteral("253.02"));  // 241.50 + 4 x 2.88

    // The whole text is compared, so a change anywhere in the quotation fails, not just one in the
    // figures named above.
    EXPECT_EQ(printed(n), quotationBefore);
    const QString invoiceAfter = printed(n, true);
    EXPECT_TRUE(invoiceAfter.contains(QStringLiteral("241.50"))) << invoiceAfter.toStdString();
    // The word stands only in the edited description, so finding it would mean that the print had
    // read the item and not the frozen line.
    EXPECT_FALSE(invoiceAfter.contains(QStringLiteral("Remote")));
    // The exit code is tested inside check(); this looks at the printed verdict as well.
    EXPECT_TRUE(check().contains(QStringLiteral(": clean (")));

    // A copy is a new quote of the items as they are today.
    const QuoteRec copy = load(n, true);
    ASSERT_FALSE(copy.lines.empty());
    EXPECT_EQ(copy.lines[0].category, QStringLiteral("Service"));
    EXPECT_EQ(copy.lines[0].description, QStringLiteral("Remote, refurbished"));
    EXPECT_EQ(copy.lines[0].eachText, QStringLiteral("31.00"));
}

// Each save writes a quote's lines twice: as text in the quote's Line0, Line1 and so on, and as
// rows of QuoteLines with money in ten-thousandths, 10.005 being 100050. The test saves, shortens
// the quote, saves again and deletes, comparing both forms after either save.
TEST_F(FrozenLines, TheLinesTableIsWrittenWithEverySaveInStepWithTheLineColumns)
{
    addItem(QStringLiteral("A"), QStringLiteral("Hardware"), QStringLiteral("10.005"));
    addItem(QStringLiteral("S"), QStringLiteral("Service"), QStringLiteral("12.345"));
    const qint64 n = saveQuoted({{QStringLiteral("A"), QStringLiteral("10.005"), QStringLiteral("2")},
                                 {QStringLiteral("S"), QStringLiteral("12.345"), QStringLiteral("3")}},
                                QStringLiteral("10"));
    // Queries afresh on each call, so the same lambda serves before and after the second save. The
    // loop's 8 must match the number of columns selected.
    const auto lines = [&] {
        QStringList out;
        SelectedRows r;
        EXPECT_FALSE(state.db().select(r, QStringLiteral("SELECT LineNum, ItemNum, Category, Description, CostEach, "
                                                         "Price, Quantity, Amount FROM QuoteLines WHERE QuoteNum = ? "
                                                         "ORDER BY LineNum"),
                                       {n}));
        while (r.next()) {
            QStringList cells;
            for (int c = 0; c < 8; ++c)
                cells << r.text(c);
            out << cells.join(u'|');
        }
        return out;
    };
    // 10.005 x 1.1 = 11.0055 -> 11.01 once; the service price 12.345 -> 12.35, times 3.
    EXPECT_EQ(lines(), (QStringList{QStringLiteral("0|A|Hardware|Item A|100050|110100|2|220200"),
                                    QStringLiteral("1|S|Service|Item S|123450|123500|3|370500")}));
    // The text columns keep the cost as it was typed, without margin or scaling.
    EXPECT_EQ(storedRow(n).mid(0, 2), (QStringList{QStringLiteral("A|10.005|2"), QStringLiteral("S|12.345|3")}));

    // A save with a line taken away and another quantity rewrites both, together.
    QuoteRec q = load(n);
    // Only the lines are touched, not q.prices, so the amount of 550500 below, 11.01 x 5, shows
    // that the save works from the new quantity.
    q.lines.resize(1);
    q.lines[0].quantity = 5;
    ASSERT_TRUE(store.saveQuote(q));
    EXPECT_EQ(lines(), QStringList{QStringLiteral("0|A|Hardware|Item A|100050|110100|5|550500")});
    EXPECT_EQ(storedRow(n).first(), QStringLiteral("A|10.005|5"));
    // A column no longer used must be emptied, or the removed line would come back from the text.
    // QString() equals an empty string as well as a null one.
    EXPECT_EQ(storedRow(n).at(1), QString());

    // Deleting the quote takes its lines with it.
    file.exec(QStringLiteral("INSERT INTO customers (CustomerID, Last_Name, AcctName) VALUES (8, 'Roe', 'GENERAL')"));
    QString err;
    ASSERT_EQ(DataToolRun::run({QStringLiteral("customer"), file.path(), QStringLiteral("7"), QStringLiteral("--delete")},
                               nullptr, &err),
              0)
        << err.toStdString();
    // This was the only quote in the file, so the count over the whole table must fall to zero.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM QuoteLines")).toInt(), 0);
}

// Split from the left, the stored text AB|7|4.00|3 would read as item AB, cost 7, quantity 4.00.
// The load must give back AB|7 with quantity 3, and itemsMissing must stay false because that
// whole number is in the catalogue.
TEST_F(FrozenLines, AnItemNumberHoldingTheSeparatorReadsWholeAndPrints)
{
    addItem(QStringLiteral("AB|7"), QStringLiteral("Hardware"), QStringLiteral("4.00"));
    const qint64 n = saveQuoted({{QStringLiteral("AB|7"), QStringLiteral("4.00"), QStringLiteral("3")}},
                                QStringLiteral("0"));
    EXPECT_EQ(storedRow(n).first(), QStringLiteral("AB|7|4.00|3"));
    const QuoteRec q = load(n);
    EXPECT_FALSE(q.itemsMissing);
    ASSERT_EQ(q.lineCount(), 1);
    EXPECT_EQ(q.lines[0].itemNum, QStringLiteral("AB|7"));
    EXPECT_EQ(q.lines[0].quantity, 3);
    EXPECT_TRUE(printed(n).contains(QStringLiteral("AB|7")));
}

// Admin's QuoteNumber is the number the next new quote gets. After 99999 it goes on at 1, passing
// over 0, and then counts up as usual.
TEST_F(FrozenLines, AfterTheLastQuoteNumberTheNextIsOne)
{
    addItem(QStringLiteral("A"), QStringLiteral("Hardware"), QStringLiteral("4.00"));
    file.exec(QStringLiteral("UPDATE Admin SET QuoteNumber = 99999"));
    EXPECT_EQ(saveQuoted({{QStringLiteral("A"), QStringLiteral("4.00"), QStringLiteral("1")}}, QStringLiteral("0")), 99999);
    EXPECT_EQ(saveQuoted({{QStringLiteral("A"), QStringLiteral("4.00"), QStringLiteral("1")}}, QStringLiteral("0")), 1);
    EXPECT_EQ(saveQuoted({{QStringLiteral("A"), QStringLiteral("4.00"), QStringLiteral("1")}}, QStringLiteral("0")), 2);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM quotes WHERE QuoteNum = 0")).toInt(), 0);
}

TEST_F(FrozenLines, EachQuoteKeepsTheTaxRateOfItsSave)
{
    addItem(QStringLiteral("A"), QStringLiteral("Hardware"), QStringLiteral("100.00"));
    // The rate is held in thousandths of a percent, so 7000 is 7 %.
    ASSERT_TRUE(TaxRate::fromThousandths(7000, &state.adminInfo.taxRate));
    QuoteRec q = newQuote({{QStringLiteral("A"), QStringLiteral("100.00"), QStringLiteral("1")}});
    q.margin = QStringLiteral("0");
    // Must be set before calcTotals, which would otherwise leave the tax out. saveQuoted does not
    // set it, so the steps of that helper are written out here.
    q.taxable = true;
    const Totals t = Pricing::calcTotals(q, state.adminInfo.taxRate);
    q.subTotal = *t.subTotal;
    q.profit = *t.profit;
    q.tax = *t.tax;
    q.total = *t.total;
    ASSERT_TRUE(store.saveQuote(q));
    const qint64 n = q.quoteNum.toLongLong();
    EXPECT_EQ(value(QStringLiteral("SELECT TaxRate FROM quotes WHERE QuoteNum = ?"), {n}).toInt(), 7000);

    // The rate of the day changes; the quote reprints and checks at its own.
    file.exec(QStringLiteral("UPDATE Admin SET tax = 8"));
    EXPECT_EQ(load(n).taxRate, 7000);
    // The tool reads the file, where the rate is now 8 %. Printed at that rate, the 100.00 would
    // show $8.00 tax and $108.00 in all.
    const QString text = printed(n);
    EXPECT_TRUE(text.contains(QStringLiteral("$7.00"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("$107.00")));
    EXPECT_TRUE(check().contains(QStringLiteral(": clean (")));
}

TEST_F(FrozenLines, AQuoteOfAnOlderFileGetsItsLinesOnceFromTheItemsOfThatDay)
{
    // A file of version 5: the lines only in the line columns, the totals as saved
    // when REM-1 was still goods (40.25 a piece at 15 %).
    TALLYMAN_FILE_ONLY();
    TestDataFile older;
    // The file is removed first, so that the statements of version 5 build it from nothing.
    QFile::remove(older.path());
    // Money is in ten-thousandths: quote 1 holds 253.02 with a profit of 33.02 over costs of
    // 210.00 and 10.00. ItemTop is the index of the last line, 1 for two lines and 0 for one.
    OlderSchema::runRaw(older.path(), OlderSchema::beforeVersionSix(5) + QStringList{
        QStringLiteral("UPDATE Admin SET tax = 7, QuoteNumber = 3, CustomerNumber = 8"),
        QStringLiteral("INSERT INTO customers (CustomerID, Last_Name, AcctName) VALUES (7, 'Lee', 'GENERAL')"),
        QStringLiteral("INSERT INTO items (ItemNum, Category, Description, Cost) VALUES ('REM-1', 'Service', 'Remote', 350000)"),
        QStringLiteral("INSERT INTO items (ItemNum, Category, Description, Cost) VALUES ('CAB-1', 'Cables', 'Cable', 25000)"),
        QStringLiteral("INSERT INTO quotes (Line0, Line1, QuoteNum, customerID, Date, Margin, SubTotal, Profit, total, "
                       "ItemTop) VALUES ('REM-1|35.00|6', 'CAB-1|2.50|4', 1, 7, '2024-01-05 10:00:00', '15', 2530200, "
                       "330200, 2530200, 1)"),
        QStringLiteral("INSERT INTO quotes (Line0, QuoteNum, customerID, Date, Margin, SubTotal, Profit, total, ItemTop) "
                       "VALUES ('CAB-1|2.50|2', 2, 7, '2024-01-06 10:00:00', '0', 50000, 0, 50000, 0)"),
    });
    DbError e;
    {
        // Opening brings the file up to the current version. The inner scope closes this
        // connection before the file is opened again below, so the results are read through a
        // second opening.
        auto db = Database::open(older.path(), Database::Mode::Shared, &e);
        ASSERT_TRUE(db) << e.description.toStdString();
    }
    // From here state and store work on the older file, while printed() and check() still name the
    // fixture's own; that is why the tool is run directly further down.
    state.mainDb = older.open();
    const auto scalar = [&](const QString &sql) {
        QVariant v;
        EXPECT_FALSE(state.db().scalar(sql, {}, &v)) << sql.toStdString();
        return v;
    };
    EXPECT_EQ(scalar(QStringLiteral("PRAGMA user_version")).toInt(), Database::SchemaVersion);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM QuoteLines")).toInt(), 3);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM quotes WHERE TaxRate = 7000")).toInt(), 2);
    // REM-1 is a service item now: priced at 35.00, the 31.50 the stored Sub Total
    // held more becomes the adjustment, so the document still adds up to what was saved.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Price FROM QuoteLines WHERE QuoteNum = 1 AND LineNum = 0")).toLongLong(), 350000);
    // At service price the lines come to 35.00 x 6 + 2.88 x 4 = 221.52, and 253.02 - 221.52 =
    // 31.50. Quote 2 still prices to its stored 5.00, so it needs no adjustment.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Adjustment FROM quotes WHERE QuoteNum = 1")).toLongLong(), 315000);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Adjustment FROM quotes WHERE QuoteNum = 2")).toLongLong(), 0);

    // Derived once: changing the item again changes nothing.
    ASSERT_FALSE(state.db().execute(QStringLiteral("UPDATE items SET Category = 'Cables', Description = 'New' "
                                                   "WHERE ItemNum = 'REM-1'")));
    QuoteRec q;
    q.quoteNum = QStringLiteral("1");
    ASSERT_TRUE(store.loadQuote(q)) << messenger.lastText().toStdString();
    ASSERT_FALSE(q.lines.empty());
    EXPECT_EQ(q.lines[0].category, QStringLiteral("Service"));
    EXPECT_EQ(q.lines[0].description, QStringLiteral("Remote"));
    EXPECT_EQ(q.prices[0].amount.format(), QStringLiteral("210.00"));
    EXPECT_EQ(q.adjustment.format(), QStringLiteral("31.50"));
    state.mainDb.reset();
    QString out, err;
    EXPECT_EQ(DataToolRun::run({QStringLiteral("check"), older.path()}, &out, &err), 0) << out.toStdString();
    const QString pdf = older.folder() + QStringLiteral("q1.pdf");
    ASSERT_EQ(DataToolRun::run({QStringLiteral("pdf"), older.path(), QStringLiteral("1"), pdf}, nullptr, &err), 0)
        << err.toStdString();
    const QString text = PdfText::of(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Adjustment"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("31.50")));
    // 210.00 + 11.52 + 31.50, the total that was saved under version 5.
    EXPECT_TRUE(text.contains(QStringLiteral("$253.02")));
}

} // namespace
