// Values a data file may hold that this program never writes: every operation
// that reads them gives its own error message, never a crash or a wrong figure.
#include "core/data/adminrecord.h"
#include "core/quotes/invoicing.h"
#include "core/quotes/itemcatalog.h"
#include "quotefixture.h"
#include "support/datatoolrun.h"

#include <gtest/gtest.h>

namespace {

// Runs one test body over a table of spoiled column values. Each row saves an ordinary quote
// through the program, overwrites stored columns with raw SQL, then lets the operation chosen by
// Reader meet the value: loading, invoicing, reading the Admin row or listing a category. The
// switch reduces each operation to a success flag and a text, which are compared with the row's
// expected message. The SQL has to run after the save, because the save must start from good data.
enum class Reader { Load, Invoice, Admin, Catalogue };

struct Hostile {
    // Becomes part of the test's name through the lambda at the end of the table, so it must be
    // unique and free of blanks and punctuation.
    const char *name;
    const char *sql;     ///< run on the file after the quote is saved
    Reader reader;
    const char *message; ///< what the reading operation shows; empty when it must succeed
};

class StoredValues : public ::testing::TestWithParam<Hostile>, public QuoteFixture {};

TEST_P(StoredValues, GiveTheOperationsOwnErrorNeverACrash)
{
    // A column of a data file may hold any type; a server's holds its own type only.
    TALLYMAN_FILE_ONLY();
    const Hostile &c = GetParam();
    // The Invoice rows expect applyInvoice to read the item's sold and on-hand counts, so
    // inventory tracking is on for them.
    state.adminInfo.invTracking = true;
    addItem(QStringLiteral("A"), QStringLiteral("Hardware"), QStringLiteral("4.00"), 10, 50);
    const qint64 n = saveNew({{QStringLiteral("A"), QStringLiteral("4.00"), QStringLiteral("3")}});
    file.exec(QStringLiteral("INSERT INTO customers (CustomerID, First_Name, Last_Name, AcctName) "
                             "VALUES (7, 'Ann', 'Lee', 'GENERAL')"));
    // The table's statements have no WHERE: they change every row of their table, which is enough
    // here because the test adds one item and one quote.
    file.exec(QString::fromLatin1(c.sql));
    // Cleared after the setup, so that the text read below can only come from the operation under
    // test.
    messenger.clear();

    QString shown;
    bool ok = false;
    switch (c.reader) {
    case Reader::Load: {
        QuoteRec q;
        q.quoteNum = QString::number(n);
        ok = loadTelling(q);
        shown = messenger.lastText();
        break;
    }
    case Reader::Invoice: {
        // This load has to get through: the Invoice rows spoil only NumSold and NumOnHand, and
        // their expected messages are those of applyInvoice, without the "Error filling quote:"
        // that loading puts in front.
        QuoteRec q = load(n);
        const Invoicing::Outcome done = Invoicing(state).applyInvoice(q, false);
        ok = done.ok();
        shown = done.error.description;
        break;
    }
    case Reader::Admin: {
        AdminRecord admin;
        const DbError e = admin.load(state.db());
        // A DbError tests true when it holds an error, so success is its negation.
        ok = !e;
        shown = e.description;
        break;
    }
    case Reader::Catalogue: {
        QList<CatalogItem> items;
        const DbError e = ItemCatalog::byCategory(state.db(), QStringLiteral("Hardware"), items);
        ok = !e;
        shown = e.description;
        break;
    }
    }
    const QString expected = QString::fromLatin1(c.message);
    // An empty message stands for success, so one column of the table drives both checks.
    EXPECT_EQ(ok, expected.isEmpty()) << shown.toStdString();
    EXPECT_EQ(shown, expected);
    if (c.reader == Reader::Invoice) {
        // A refused invoice moves nothing.
        EXPECT_EQ(value(QStringLiteral("SELECT Invoiced FROM quotes")).toInt(), 0);
    }

    // The data tool draws the same quote: it ends with its message, never a crash.
    if (c.reader == Reader::Load) {
        QString err;
        // A separate process reads the file, so a crash there ends that process and not the test.
        const int code = DataToolRun::run({QStringLiteral("pdf"), file.path(), QString::number(n),
                                           file.folder() + QStringLiteral("out.pdf")},
                                          nullptr, &err);
        // The code must be exactly 1 for a refused quote; another non-zero code fails the test
        // too.
        EXPECT_EQ(code, expected.isEmpty() ? 0 : 1) << err.toStdString();
    }
}

// Money columns hold ten-thousandths: -50000000 in Shipping is reported as -5000.00. A frozen
// Price of 40001 is thus 4.0001 and an Amount of 120003 is 12.0003; that is exactly 4.0001 x 3,
// yet the line must be refused, and the message shows the amount as 12.00. A real number passes
// when it is whole (0.0 in tax) and is a type mismatch when it is not (12.5). Being whole is not
// enough: 1e30 as a total and 1e12 as an on-hand count are overflows.
INSTANTIATE_TEST_SUITE_P(
    Files, StoredValues,
    ::testing::Values(
        Hostile{"TotalAsHugeReal", "UPDATE quotes SET total = 1e30", Reader::Load, "Error filling quote:Overflow"},
        Hostile{"ShippingAsText", "UPDATE quotes SET Shipping = 'ten'", Reader::Load, "Error filling quote:Type mismatch"},
        Hostile{"SubTotalWithAFraction", "UPDATE quotes SET SubTotal = 12.5", Reader::Load,
                "Error filling quote:Type mismatch"},
        Hostile{"ProfitOfTwentySixDigits", "UPDATE quotes SET Profit = '99999999999999999999999999'", Reader::Load,
                "Error filling quote:Overflow"},
        Hostile{"WholeRealIsAccepted", "UPDATE quotes SET tax = 0.0", Reader::Load, ""},
        Hostile{"PriceWith132Decimals",
                "UPDATE quotes SET Line0 = 'A|4.000000000000000000000000000000000000000000000000000000000000000000000000"
                "000000000000000000000000000000000000000000000000000000000000001|3'",
                Reader::Load,
                "Error filling quote:line 1 has the price \"4.00000000000000000000000000000000000000\", which is not a "
                "price of at most four decimals"},
        Hostile{"PriceWithFiveDecimals", "UPDATE quotes SET Line0 = 'A|4.00001|3'", Reader::Load,
                "Error filling quote:line 1 has the price \"4.00001\", which is not a price of at most four decimals"},
        Hostile{"PriceWith27Digits", "UPDATE quotes SET Line0 = 'A|123456789012345678901234567|3'", Reader::Load,
                "Error filling quote:line 1 has the price \"123456789012345678901234567\": Overflow"},
        Hostile{"NegativeMargin", "UPDATE quotes SET Margin = '-250'", Reader::Load,
                "Error filling quote:the margin \"-250\" is not a margin from 0 to 99"},
        Hostile{"NegativeShipping", "UPDATE quotes SET Shipping = -50000000", Reader::Load,
                "Error filling quote:the shipping -5000.00 is below 0"},
        Hostile{"NegativeLastLineIndex", "UPDATE quotes SET ItemTop = -5", Reader::Load,
                "Error filling quote:the index of its last line, -5, is not one of its 25 lines"},
        Hostile{"NegativeFrozenQuantity", "UPDATE QuoteLines SET Quantity = -5", Reader::Load,
                "Error filling quote:line 1: Overflow"},
        Hostile{"FrozenPriceOfAFractionOfACent", "UPDATE QuoteLines SET Price = 40001, Amount = 120003", Reader::Load,
                "Error filling quote:line 1 holds figures that do not add up (4.0001 x 3 = 12.00)"},
        Hostile{"ItemTopAsText", "UPDATE quotes SET ItemTop = 'all'", Reader::Load, "Error filling quote:Type mismatch"},
        Hostile{"CostAsText", "UPDATE items SET Cost = 'cheap'", Reader::Load, "Error filling quote:Type mismatch"},
        Hostile{"SoldAsText", "UPDATE items SET NumSold = 'lots'", Reader::Invoice, "Type mismatch"},
        Hostile{"OnHandPast32Bits", "UPDATE items SET NumOnHand = 1e12", Reader::Invoice, "Overflow"},
        Hostile{"NegativeQuantity", "UPDATE quotes SET Line0 = 'A|4.00|-5'", Reader::Load,
                "Error filling quote:line 1: Quantity \"-5\" of item A is not a whole number; edit the quote to "
                "correct it."},
        Hostile{"HugeTaxRate", "UPDATE Admin SET TaxRate = 1e30", Reader::Admin, "tax rate: Overflow"},
        Hostile{"CatalogueCostAsReal", "UPDATE items SET Cost = 1.5", Reader::Catalogue, "item A: Type mismatch"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
