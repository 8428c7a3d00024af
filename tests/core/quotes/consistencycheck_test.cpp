/*
 * Runs the data tool's check on a demo file and tests it from both sides. The first family
 * performs an ordinary action, through the program's classes or the tool, and expects no findings
 * before or after it. The second plants one fault with plain SQL and expects exactly one finding
 * with the right wording. Both work through DemoFile, which opens the file afresh for each query,
 * action or tool run, so what the check sees is what was stored.
 */
#include "core/admin/categorymaintenance.h"
#include "core/admin/quotepurge.h"
#include "core/admin/stockmaintenance.h"
#include "core/app/appstate.h"
#include "core/customers/customerquotelist.h"
#include "core/data/database.h"
#include "core/data/sharedlists.h"
#include "core/inventory/itemstore.h"
#include "support/datatoolrun.h"
#include "support/recordingmessenger.h"
#include "support/testdatafile.h"

#include <functional>
#include <gtest/gtest.h>

// `tallyman-data check` on the demonstration business after what users do every day,
// each done through the program's own code or tool, and with each kind of fault planted.
namespace {

class DemoFile {
public:
    QString path() const { return m_file.path(); }
    /// The check's findings, one a line; empty when it says clean.
    QStringList check() const
    {
        // The tool reports findings on the error stream, so a failure to run the check also turns
        // up here as lines and can't pass for a file without faults.
        QString out, err;
        const int code = DataToolRun::run({QStringLiteral("check"), path()}, &out, &err);
        QStringList findings = err.split(u'\n', Qt::SkipEmptyParts);
        // Exit code and output must agree: 0 with no findings, 1 with some. Another code fails the
        // test even if the lines look right.
        EXPECT_EQ(code, findings.isEmpty() ? 0 : 1) << err.toStdString();
        if (findings.isEmpty()) {
            EXPECT_TRUE(out.contains(QStringLiteral(": clean ("))) << out.toStdString();
        }
        return findings;
    }
    QVariant value(const QString &sql) const
    {
        DbError e;
        auto db = Database::open(path(), Database::Mode::Shared, &e);
        // The ASSERT macros return without a value and can't be used in a function that returns a
        // QVariant. Hence EXPECT and the test of db below; if the file doesn't open, the result is
        // a null QVariant.
        EXPECT_TRUE(db) << e.description.toStdString();
        QVariant v;
        if (db) {
            // Database calls here give something that tests true on failure, so EXPECT_FALSE means
            // the query succeeded.
            EXPECT_FALSE(db->scalar(sql, {}, &v)) << sql.toStdString();
        }
        return v;
    }
    QString text(const QString &sql) const { return value(sql).toString(); }
    void tool(const QStringList &args) const
    {
        QString err;
        EXPECT_EQ(DataToolRun::run(args, nullptr, &err), 0) << args.join(u' ').toStdString() << ": " << err.toStdString();
    }
    /// Runs `action` on the file opened as the program opens it, with its shared lists.
    void inProgram(const std::function<void(AppState &)> &action) const
    {
        AppState state;
        RecordingMessenger messenger;
        DbError e;
        state.mainDb = Database::open(path(), Database::Mode::Shared, &e);
        // A failed ASSERT leaves only this function, not the calling test: the action is skipped
        // and the test goes on, already marked as failed.
        ASSERT_TRUE(state.mainDb) << e.description.toStdString();
        ASSERT_EQ(SharedLists::load(state.db(), state).kind, SharedLists::Outcome::Loaded);
        action(state);
        EXPECT_TRUE(messenger.shown.isEmpty()) << messenger.texts().join(u'\n').toStdString();
    }
    /// Changes item `number` as the item editor saves it.
    void editItem(const QString &number, const std::function<void(ItemRec &)> &change) const
    {
        inProgram([&](AppState &state) {
            ItemStore store(state);
            QList<ItemRec> found;
            ASSERT_FALSE(store.listByNumber(number, ItemStore::StockFilter::None, found));
            ASSERT_FALSE(found.isEmpty());
            ItemRec item = found.first();
            // The change is made to the first item found, so make sure it carries the very number
            // asked for before saving anything.
            ASSERT_EQ(item.itemNum, number);
            change(item);
            DbError e;
            EXPECT_EQ(store.saveEdit(item, [] { return false; }, &e), ItemStore::Saved::Stored);
        });
    }

private:
    TestDataFile m_file{QStringLiteral("tlydata.mdb"), TestDataFile::Made::Demo};
};

// The items and quotes the actions work on, picked from the demo file.
const char *const SoldGoods = "SELECT ItemNum FROM items WHERE Category <> 'Service' ORDER BY NumSold DESC, ItemNum LIMIT 1";
// The item sold most, with ties going to the lowest number, so the choice is the same on each run
// over the same data.
const char *const SoldService = "SELECT ItemNum FROM items WHERE Category = 'Service' ORDER BY NumSold DESC, ItemNum LIMIT 1";
// Paid quotes are left out, so the invoice taken back or deleted is one still open.
const char *const AnInvoice = "SELECT MIN(QuoteNum) FROM quotes WHERE Invoiced <> 0 AND Paid = 0";
const char *const AQuote = "SELECT MAX(QuoteNum) FROM quotes WHERE Invoiced = 0";

struct ActionCase {
    const char *name;
    std::function<void(const DemoFile &)> act;
};

// The actions are chosen for touching figures the check compares, such as sales counts, categories
// and costs. Each picks its rows by query instead of fixed numbers, so the table doesn't depend on
// which numbers the demo data holds.
const ActionCase actionCases[] = {
    {"DeletingACustomerWithInvoices", [](const DemoFile &f) {
         const QString customer = f.text(QStringLiteral("SELECT MIN(customerID) FROM quotes WHERE Invoiced <> 0"));
         f.tool({QStringLiteral("customer"), f.path(), customer, QStringLiteral("--delete")});
     }},
    {"DeletingAnInvoice", [](const DemoFile &f) {
         const QString number = f.text(QString::fromLatin1(AnInvoice));
         f.inProgram([&](AppState &state) {
             DbError e;
             EXPECT_EQ(CustomerQuoteList(state).deleteQuote(number, &e), CustomerQuoteList::Deletion::Deleted);
         });
     }},
    {"PurgingTheInvoicesBeforeThisMonth", [](const DemoFile &f) {
         f.inProgram([](AppState &state) {
             // The cut-off is the first day of the current month by the program's own clock, not
             // the system's directly.
             const QDate today = state.clock.today();
             int deleted = 0;
             EXPECT_FALSE(QuotePurge::run(state.db(), QuotePurge::Invoiced, QDate(today.year(), today.month(), 1), &deleted));
             // Without this, a purge that deleted nothing would leave the file as it was and the
             // case would pass without testing anything.
             EXPECT_GT(deleted, 0);
         });
     }},
    {"TheSalesResetThenInvoicingAndTakingBack", [](const DemoFile &f) {
         // Read before the reset, so this invoice is certain to have been made earlier than the
         // moment the reset records.
         const QString before = f.text(QString::fromLatin1(AnInvoice));
         f.inProgram([](AppState &state) { EXPECT_FALSE(StockMaintenance::resetSales(state, state.clock.now())); });
         // Taken back after the reset, an invoice counted before it leaves the counts alone.
         f.tool({QStringLiteral("invoice"), f.path(), before, QStringLiteral("--undo")});
         // This quote is invoiced after the reset, so the check meets invoices from both sides of
         // it.
         const QString quote = f.text(QString::fromLatin1(AQuote));
         f.tool({QStringLiteral("invoice"), f.path(), quote});
     }},
    {"TakingBackAnInvoice", [](const DemoFile &f) {
         f.tool({QStringLiteral("invoice"), f.path(), f.text(QString::fromLatin1(AnInvoice)), QStringLiteral("--undo")});
     }},
    {"MovingAnItemIntoService", [](const DemoFile &f) {
         f.editItem(f.text(QString::fromLatin1(SoldGoods)), [](ItemRec &item) { item.category = QStringLiteral("Service"); });
     }},
    {"MovingAnItemOutOfService", [](const DemoFile &f) {
         f.editItem(f.text(QString::fromLatin1(SoldService)), [](ItemRec &item) { item.category = QStringLiteral("Computers"); });
     }},
    {"ChangingAnItemsCost", [](const DemoFile &f) {
         // A cost with a fraction of a cent: 1.25 cents, or 125 in raw units, of which a cent has
         // 100.
         f.editItem(f.text(QString::fromLatin1(SoldGoods)), [](ItemRec &item) { item.cost = Currency::parse(QStringLiteral("0.0125")); });
     }},
    {"DeletingAnItem", [](const DemoFile &f) {
         f.tool({QStringLiteral("item"), f.path(), f.text(QString::fromLatin1(SoldGoods)), QStringLiteral("--delete")});
     }},
    {"DeletingACategoryWithItsItems", [](const DemoFile &f) {
         f.inProgram([](AppState &state) {
             EXPECT_TRUE(CategoryMaintenance::remove(state.db(), QStringLiteral("Monitors"), true).ok());
         });
     }},
};

class CheckAfterAction : public ::testing::TestWithParam<ActionCase> {};

TEST_P(CheckAfterAction, FindsNothing)
{
    DemoFile f;
    // Starting from no findings means that whatever the second check reports was caused by the
    // action.
    ASSERT_EQ(f.check(), QStringList());
    GetParam().act(f);
    EXPECT_EQ(f.check(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Check, CheckAfterAction, ::testing::ValuesIn(actionCases),
                         [](const ::testing::TestParamInfo<ActionCase> &i) { return std::string(i.param.name); });

struct PlantedCase {
    const char *name;
    const char *sql;     ///< run straight on the file on {quote}, the quote picked by `quote`
    // Null when the fault isn't in a quote; the test then reads no quote values and doesn't look
    // for a quote number in the finding.
    const char *quote;
    const char *finding; ///< what the one finding says; {tax} is the quote's tax, {line} its first line
};

// The tax must be above zero, or clearing the Taxable mark would leave nothing for the check to
// object to.
const char *const Taxed = "SELECT MIN(QuoteNum) FROM quotes WHERE Taxable <> 0 AND tax > 0";
const char *const Untaxed = "SELECT MIN(QuoteNum) FROM quotes WHERE Taxable = 0 AND SubTotal > 0";
const char *const Short = "SELECT MIN(QuoteNum) FROM quotes WHERE ItemTop BETWEEN 0 AND 20";

// Each fault breaks one rule and keeps the related figures in step, or the check would report more
// than one thing. Tripling a SubTotal of 100 adds 200, so Profit and total rise by 200 too; SQL
// takes the old SubTotal on the right-hand side, whatever the order of the assignments. Likewise
// the extra cent of tax is also added to the total.
const PlantedCase plantedCases[] = {
    {"ATaxOffByACent", "UPDATE quotes SET tax = tax + 100, total = total + 100 WHERE QuoteNum = {quote}", Taxed,
     "stored tax {tax+1}, its Sub Total and Shipping at 7 % give {tax}"},
    {"TaxOnAQuoteNotMarkedTaxable", "UPDATE quotes SET Taxable = 0 WHERE QuoteNum = {quote}", Taxed,
     "but it is not marked taxable"},
    {"NoTaxOnAQuoteMarkedTaxable", "UPDATE quotes SET Taxable = 1 WHERE QuoteNum = {quote}", Untaxed,
     "stored tax 0.00, its Sub Total and Shipping at 7 % give"},
    {"PaidWithoutInvoiced", "UPDATE quotes SET Paid = 1 WHERE QuoteNum = {quote}", AQuote,
     "it is marked paid but not invoiced"},
    {"ALineBeyondTheLastLine", "UPDATE quotes SET Line24 = Line0 WHERE QuoteNum = {quote}", Short,
     "line 25 \"{line}\" lies beyond its last line"},
    {"AProfitThatIsNotSubTotalLessCost", "UPDATE quotes SET Profit = Profit + 100 WHERE QuoteNum = {quote}", Untaxed,
     "stored Profit"},
    {"ASubTotalNoCategoriesGive",
     "UPDATE quotes SET SubTotal = SubTotal * 3, Profit = Profit + 2 * SubTotal, total = total + 2 * SubTotal "
     "WHERE QuoteNum = {quote}",
     Untaxed, "its lines give"},
    {"AnInvoicedCountBelowTheInvoices", "UPDATE items SET NumSold = NumSold - 1 WHERE ItemNum = ({item})", nullptr,
     "NumSold"},
};

class CheckFindsPlanted : public ::testing::TestWithParam<PlantedCase> {};

TEST_P(CheckFindsPlanted, AsOneFinding)
{
    const PlantedCase &c = GetParam();
    DemoFile f;
    const QString quote = c.quote ? f.text(QString::fromLatin1(c.quote)) : QString();
    const QString firstLine = c.quote ? f.text(QStringLiteral("SELECT Line0 FROM quotes WHERE QuoteNum = ") + quote) : QString();
    // Read before the fault is planted, because the finding must name the correct tax as well as
    // the stored one.
    const qint64 tax = c.quote ? f.value(QStringLiteral("SELECT tax FROM quotes WHERE QuoteNum = ") + quote).toLongLong() : 0;
    {
        // The inner block ends the exclusive connection before the check opens the file from
        // another process.
        DbError e;
        auto db = Database::open(f.path(), Database::Mode::Exclusive, &e);
        ASSERT_TRUE(db) << e.description.toStdString();
        // {item} is replaced by the text of a whole SELECT, which the parentheses in the case's
        // SQL turn into a subquery; {quote} is replaced by a number already read.
        const QString sql = QString::fromLatin1(c.sql)
                                .replace(QStringLiteral("{quote}"), quote)
                                .replace(QStringLiteral("{item}"), QString::fromLatin1(SoldGoods));
        ASSERT_FALSE(db->execute(sql)) << sql.toStdString();
    }
    // A raw tax of 72500 makes {tax} 7.25 and {tax+1} 7.26. The line's text goes in last, so
    // nothing in it can be mistaken for a placeholder.
    const QString says = QString::fromLatin1(c.finding)
                             .replace(QStringLiteral("{tax+1}"), Currency::fromRaw(tax + 100).format())
                             .replace(QStringLiteral("{tax}"), Currency::fromRaw(tax).format())
                             .replace(QStringLiteral("{line}"), firstLine);
    const QStringList findings = f.check();
    // Has to be an ASSERT, since findings[0] is read next.
    ASSERT_EQ(findings.size(), 1) << findings.join(u'\n').toStdString();
    EXPECT_TRUE(findings[0].contains(says)) << findings[0].toStdString() << "\n wants " << says.toStdString();
    if (c.quote) {
        EXPECT_TRUE(findings[0].startsWith(QStringLiteral("tallyman-data: check: quote %1: ").arg(quote)))
            << findings[0].toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Check, CheckFindsPlanted, ::testing::ValuesIn(plantedCases),
                         [](const ::testing::TestParamInfo<PlantedCase> &i) { return std::string(i.param.name); });

} // namespace
