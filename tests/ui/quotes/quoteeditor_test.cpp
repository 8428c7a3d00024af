/*
 * Drives the quote editor window through its widgets, as a user would, and checks what it shows,
 * says and stores. A test opens an empty quote with newQuote, or writes one with storeQuote and
 * loads it with openStored, then works on its lines or header and compares the grid, the totals
 * and the recorded messages, beeps, dialogs and popups. Tests about saving go on to read the
 * quotes table. Answers for dialogs and popups have to be set before the click that opens them,
 * because they are used during that click. Two table-driven suites cover the key filters and the
 * subtotal override.
 */
#include "quoteeditor_fixture.h"

#include "core/data/database.h"
#include "support/datatoolrun.h"
#include "support/pdftext.h"

#include <QGroupBox>
#include <QLocale>
#include <QScopeGuard>
#include <QSqlQuery>

namespace {

class QuoteEditorTest : public ::testing::Test, public QuoteEditorFixture {};

// What figures() gives when there is nothing to total: cost, profit, sub total, tax and total, in
// that order.
const QStringList zeros{QStringLiteral("0.00"), QStringLiteral("0.00"), QStringLiteral("0.00"), QStringLiteral("0.00"),
                        QStringLiteral("0.00")};

TEST_F(QuoteEditorTest, NewQuoteShowsTheCustomersMarginAndAnEmptyGrid)
{
    newQuote(QStringLiteral("15"));
    EXPECT_EQ(editor()->windowTitle(), QStringLiteral("Ann Lee (Quote: ?)  Alt H for Hints"));
    EXPECT_EQ(w<QGroupBox>("ssQuote")->title(), QStringLiteral("Quote items"));
    EXPECT_EQ(w<QLineEdit>("txtMargin")->text(), QStringLiteral("15"));
    EXPECT_EQ(w<QLineEdit>("txtQuant")->text(), QStringLiteral("1"));
    // Row 0 is the heading, and an empty grid keeps one blank row below it, so no lines still
    // means two rows. That is why the tests count lines with lineCount().
    EXPECT_EQ(grid()->rowCount(), 2);
    EXPECT_EQ(editor()->lineCount(), 0);
    EXPECT_EQ(figures(), zeros);
    // Both buttons wait for something to act on: cmdAttn for missing items, cmdSubTotal for a
    // typed figure.
    EXPECT_FALSE(w<QPushButton>("cmdAttn")->isEnabled());
    EXPECT_FALSE(w<QPushButton>("cmdSubTotal")->isEnabled());
    // The first category is listed.
    EXPECT_EQ(catalogue()->textMatrix(1, 0), QStringLiteral("A1"));
    EXPECT_EQ(catalogue()->textMatrix(1, 2), QStringLiteral("10.00"));
    EXPECT_TRUE(ui.messenger.shown.isEmpty());
}

TEST_F(QuoteEditorTest, LinesStayInCategoryListOrder)
{
    newQuote();
    addFromCategory(0, QStringLiteral("A1"));
    // C1 goes in before B1, so an editor that merely appended would end up with A1, C1, B1 and
    // fail the next check.
    addFromCategory(2, QStringLiteral("C1"));
    addFromCategory(1, QStringLiteral("B1"));
    EXPECT_EQ(column(1), (QStringList{QStringLiteral("A1"), QStringLiteral("B1"), QStringLiteral("C1")}));
    // A2 shares its category with A1. A new line goes behind those with the same position and
    // ahead of the first higher one, here B1.
    addFromCategory(0, QStringLiteral("A2"), QStringLiteral("3"), QStringLiteral("4.50"));
    EXPECT_EQ(column(1), (QStringList{QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("B1"),
                                      QStringLiteral("C1")}));
    EXPECT_EQ(column(0), (QStringList{QStringLiteral("A"), QStringLiteral("A"), QStringLiteral("B"),
                                      QStringLiteral("C")}));
    // Column 6 carries the position of the line's category in the list, and this number is what
    // the order follows.
    EXPECT_EQ(column(6), (QStringList{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("1"),
                                      QStringLiteral("2")}));
    EXPECT_EQ(grid()->textMatrix(2, 2), QStringLiteral("Angle"));
    EXPECT_EQ(grid()->textMatrix(2, 3), QStringLiteral("4.50"));
    EXPECT_EQ(grid()->textMatrix(2, 4), QStringLiteral("3"));
    EXPECT_EQ(grid()->currentRow(), 2) << "the new line is current";
    EXPECT_EQ(ui.dialogs.dialogsShown.last(), QStringLiteral("Add item A2"));
    // 10 + 13.50 + 20 + 7.50, margin 0.
    EXPECT_EQ(label("lbSubTotal"), QStringLiteral("51.00"));
}

TEST_F(QuoteEditorTest, SearchModeItemOfAnUnknownCategoryTakesPositionZero)
{
    newQuote();
    addFromCategory(0, QStringLiteral("A1"));
    addFromCategory(2, QStringLiteral("C1"));
    // The click leaves category picking for search mode, kept in the settings as qEditCat 0, and
    // swaps the category list for the search group.
    w<QCheckBox>("ckUseCats")->click();
    EXPECT_EQ(ui.state.userSettings.qEditCat, 0);
    EXPECT_TRUE(w<QGroupBox>("frmSelectItems")->isVisible());
    EXPECT_FALSE(w<QListWidget>("lstCats")->isVisible());
    w<QLineEdit>("txtItemstrg")->setText(QStringLiteral(" x1 "));
    w<QPushButton>("cmdFindItems")->click();
    // The blanks around the text are trimmed and the trimmed text is written back to the box. The
    // lower case x1 still finds X1.
    EXPECT_EQ(w<QLineEdit>("txtItemstrg")->text(), QStringLiteral("x1"));
    addShown(QStringLiteral("X1"));
    // The category Gone is not in the list, so X1 gets position 0 and sorts as if it belonged to
    // the first category: behind A1, ahead of C1 at position 2.
    EXPECT_EQ(column(1), (QStringList{QStringLiteral("A1"), QStringLiteral("X1"), QStringLiteral("C1")}));
    EXPECT_EQ(grid()->textMatrix(2, 0), QStringLiteral("Gone"));
    EXPECT_EQ(grid()->textMatrix(2, 6), QStringLiteral("0"));
    // A known category found by search keeps its list position.
    w<QLineEdit>("txtItemstrg")->setText(QStringLiteral("B"));
    w<QPushButton>("cmdFindItems")->click();
    addShown(QStringLiteral("B1"));
    // B1 has position 1, which puts it between X1 at 0 and C1 at 2.
    EXPECT_EQ(column(1), (QStringList{QStringLiteral("A1"), QStringLiteral("X1"), QStringLiteral("B1"),
                                      QStringLiteral("C1")}));
}

TEST_F(QuoteEditorTest, PrefixSearchMatchesWildcardsLiterally)
{
    // Set before the editor is first asked for, so it opens in search mode without a click on
    // ckUseCats.
    ui.state.userSettings.qEditCat = 0;
    newQuote();
    QLineEdit *box = w<QLineEdit>("txtItemstrg");
    const auto found = [this] {
        QStringList out;
        // Starts at 1 to skip the heading row.
        for (int r = 1; r < catalogue()->rowCount(); ++r)
            out << catalogue()->textMatrix(r, 0);
        return out;
    };
    box->setText(QStringLiteral("P"));
    // The percent sign arrives as a key press instead of through setText, which shows that the key
    // filter lets it in as well as that the search takes it literally.
    type(box, Qt::Key_Percent, QStringLiteral("%"));
    type(box, Qt::Key_Return, QStringLiteral("\r"));  // Enter runs the search
    // Taken as an SQL wildcard, P% would match P_2 too.
    EXPECT_EQ(found(), (QStringList{QStringLiteral("P%1")}));
    EXPECT_EQ(catalogue()->textMatrix(1, 4), QStringLiteral("C"));
    box->setText(QStringLiteral("p_"));
    w<QPushButton>("cmdFindItems")->click();
    // An underscore wildcard would stand for any one character and bring in P%1 as well. The lower
    // case p shows that case does not matter.
    EXPECT_EQ(found(), (QStringList{QStringLiteral("P_2")}));
    box->setText(QStringLiteral("Q"));
    w<QPushButton>("cmdFindItems")->click();
    EXPECT_EQ(found(), (QStringList{QString()})) << "nothing found leaves one blank row";

    // Blanks alone count as empty once trimmed, so the user is asked for a text and no search is
    // needed.
    box->setText(QStringLiteral("   "));
    ui.messenger.clear();
    w<QPushButton>("cmdFindItems")->click();
    EXPECT_EQ(ui.messenger.lastText(), QStringLiteral("Enter something to search for"));
    EXPECT_EQ(ui.messenger.beeps, 1);
}

TEST_F(QuoteEditorTest, TheTwentySixthLineIsRefused)
{
    newQuote();
    // The same item goes in 25 times. Equal items stay separate lines and are not merged into one
    // with a higher quantity.
    for (int i = 0; i < 25; ++i)
        addFromCategory(0, QStringLiteral("A1"));
    EXPECT_EQ(editor()->lineCount(), 25);
    EXPECT_TRUE(ui.messenger.shown.isEmpty());
    const int dialogs = int(ui.dialogs.dialogsShown.size());
    // Double-clicks the catalogue directly, without setting a dialog answer, because the refusal
    // has to come before the dialog opens.
    doubleClick(catalogue(), catalogueRow(QStringLiteral("A2")), 0);
    EXPECT_EQ(ui.dialogs.dialogsShown.size(), dialogs) << "no dialog for the 26th line";
    ASSERT_EQ(ui.messenger.shown.size(), 1);
    EXPECT_EQ(ui.messenger.shown[0].text, QStringLiteral(" 25 item limit."));
    EXPECT_EQ(ui.messenger.shown[0].icon, MsgIcon::Exclamation);
    EXPECT_EQ(ui.messenger.beeps, 1);
    EXPECT_EQ(editor()->lineCount(), 25);
    // The heading and 25 lines. The blank row of an empty grid is gone once there are lines.
    EXPECT_EQ(grid()->rowCount(), 26);
}

TEST_F(QuoteEditorTest, CancelledDialogAddsNothingAndMovePickSelectsTheNextCategory)
{
    w<QCheckBox>("ckMovePick")->click();
    EXPECT_EQ(ui.state.userSettings.qEditDown, 1);
    newQuote();
    w<QListWidget>("lstCats")->setCurrentRow(0);
    // Answers the next dialog by pressing its Cancel button. The returned result is what the code
    // that opened the dialog gets to see.
    ui.dialogs.onDialog([](QDialog &d) {
        d.findChild<QPushButton *>(QStringLiteral("cmdCancel"))->click();
        return d.result();
    });
    doubleClick(catalogue(), 1, 0);
    EXPECT_EQ(editor()->lineCount(), 0);
    // Moving on depends on a line really being added, so after Cancel the first category is still
    // selected.
    EXPECT_EQ(w<QListWidget>("lstCats")->currentRow(), 0);
    addShown(QStringLiteral("A1"));
    EXPECT_EQ(editor()->lineCount(), 1);
    EXPECT_EQ(w<QListWidget>("lstCats")->currentRow(), 1);
    // The move also refills the catalogue, whose first row now comes from the second category.
    EXPECT_EQ(catalogue()->textMatrix(1, 0), QStringLiteral("B1"));
}

TEST_F(QuoteEditorTest, DeletingTheOnlyLineLeavesOneBlankRowAndEmptyTotals)
{
    newQuote();
    addFromCategory(0, QStringLiteral("A1"), QStringLiteral("2"));
    EXPECT_EQ(label("lbTotal"), QStringLiteral("20.00"));
    // The entry is named without its ampersand, although the popup lists it as &Delete.
    ui.dialogs.choosePopup(QStringLiteral("Delete"));
    click(grid(), 1, 0, Qt::RightButton);
    EXPECT_EQ(ui.dialogs.lastPopupEntries, (QStringList{QStringLiteral("&Edit"), QStringLiteral("&Delete")}));
    EXPECT_EQ(editor()->lineCount(), 0);
    // Back to the heading and one blank row, as in a new quote.
    EXPECT_EQ(grid()->rowCount(), 2);
    for (int c = 0; c < 7; ++c)
        EXPECT_TRUE(grid()->textMatrix(1, c).isEmpty()) << c;
    EXPECT_EQ(figures(), zeros);
    // Nothing to act on any more: no popup at all.
    const QStringList before = ui.dialogs.lastPopupEntries;
    // Cleared so that the entries left from the first popup cannot be mistaken for a second one.
    ui.dialogs.lastPopupEntries.clear();
    click(grid(), 1, 0, Qt::RightButton);
    EXPECT_TRUE(ui.dialogs.lastPopupEntries.isEmpty());
}

TEST_F(QuoteEditorTest, RightClickBeforeAnyLeftClickActsOnTheFirstLine)
{
    openStored(storeQuote({QStringLiteral("A1|10.00|1"), QStringLiteral("B1|20.00|2")}));
    ASSERT_EQ(editor()->lineCount(), 2);
    ui.dialogs.choosePopup(QStringLiteral("Delete"));
    click(grid(), 2, 0, Qt::RightButton);  // the right button does not move the current line
    // The click was on B1's row, yet A1 is the line that goes: until a left click chooses another,
    // the current line is the first. What remains is 2 x 20.00 = 40.00.
    EXPECT_EQ(column(1), (QStringList{QStringLiteral("B1")}));
    EXPECT_EQ(label("lbSubTotal"), QStringLiteral("40.00"));
}

TEST_F(QuoteEditorTest, PopupEditChangesQuantityAndPriceOfTheClickedLine)
{
    openStored(storeQuote({QStringLiteral("A1|10.00|1"), QStringLiteral("B1|20.00|2")}));
    // The left click makes B1 the current line. Without it the right click below would act on A1.
    click(grid(), 2, 1);
    ui.dialogs.choosePopup(QStringLiteral("Edit"));
    // Quantity first, then price. This has to come before the right click, since choosing Edit
    // opens the dialog at once.
    acceptSetItem(QStringLiteral("4"), QStringLiteral("9.5"));
    click(grid(), 2, 1, Qt::RightButton);
    EXPECT_EQ(ui.dialogs.dialogsShown.last(), QStringLiteral("Change item B1"));
    EXPECT_EQ(grid()->textMatrix(2, 4), QStringLiteral("4"));
    // The price stands in the grid as it was typed, not filled up to 9.50. The sum is 10.00 + 4 x
    // 9.5 = 48.00.
    EXPECT_EQ(grid()->textMatrix(2, 3), QStringLiteral("9.5"));
    EXPECT_EQ(label("lbSubTotal"), QStringLiteral("48.00"));
    // After the edit the first line is current again, though the second was the one changed. A
    // further popup action would therefore need a new left click to reach B1.
    EXPECT_EQ(grid()->currentRow(), 1);
}

TEST_F(QuoteEditorTest, PricesKeepTheirFormThroughSaveAndTheRepricedOneIsInCents)
{
    // A1 is stored at 8.00 while its cost is 10.00, which gives the double click on column 5
    // something to reprice.
    const QString number = storeQuote({QStringLiteral("A1|8.00|2"), QStringLiteral("B1|20.00|2")});
    openStored(number);
    doubleClick(grid(), 1, 5);  // A1 at its cost now
    click(grid(), 2, 1);
    ui.dialogs.choosePopup(QStringLiteral("Edit"));
    acceptSetItem(QStringLiteral("4"), QStringLiteral("9.5"));
    click(grid(), 2, 1, Qt::RightButton);
    w<QPushButton>("cmdSave")->click();
    // A successful save closes the window. If it is still open, the reads below would mean
    // nothing, so the test stops and prints the messages.
    ASSERT_FALSE(editor()->isVisible()) << ui.messenger.texts().join(u';').toStdString();

    QSqlQuery row(ui.state.db().connection());
    ASSERT_TRUE(row.exec(QStringLiteral("SELECT Line0, Line1, ItemTop FROM quotes WHERE QuoteNum = ") + number));
    ASSERT_TRUE(row.next());
    // A stored line is item, price and quantity joined by bars. Repricing wrote the cost with two
    // decimals, while the 9.5 from the dialog is kept as typed.
    EXPECT_EQ(row.value(0).toString(), QStringLiteral("A1|10.00|2"));
    EXPECT_EQ(row.value(1).toString(), QStringLiteral("B1|9.5|4"));
    // ItemTop is the index of the last line, not a count: two lines give 1.
    EXPECT_EQ(row.value(2).toInt(), 1);
    // Ends the active select before the editor reads the same database again.
    row.finish();
    openStored(number);
    // Loading formats prices to two decimals, so the stored 9.5 comes back as 9.50. The amount is
    // unaffected: 2 x 10.00 + 4 x 9.50 = 58.00.
    EXPECT_EQ(column(3), (QStringList{QStringLiteral("10.00"), QStringLiteral("9.50")}));
    EXPECT_EQ(label("lbSubTotal"), QStringLiteral("58.00"));
}

TEST_F(QuoteEditorTest, AdjustmentDoubleClickRepricesAtTheCurrentCost)
{
    const QString number = storeQuote({QStringLiteral("A1|8.00|2"), QStringLiteral("B1|20.00|1")});
    openStored(number);
    // Column 5 is the current cost less the stored price for one piece, 10.00 - 8.00 = 2.00. It is
    // not multiplied by the quantity of 2.
    EXPECT_EQ(grid()->textMatrix(1, 5), QStringLiteral("2.00"));
    EXPECT_EQ(label("lbSubTotal"), QStringLiteral("36.00"));
    doubleClick(grid(), 1, 5);
    EXPECT_EQ(grid()->textMatrix(1, 3), QStringLiteral("10.00"));
    // With price and cost equal the cell is blank, not 0.00. The sub total rises from 2 x 8.00 +
    // 20.00 = 36.00 to 2 x 10.00 + 20.00 = 40.00.
    EXPECT_TRUE(grid()->textMatrix(1, 5).isEmpty());
    EXPECT_EQ(label("lbSubTotal"), QStringLiteral("40.00"));

    ui.messenger.clear();
    // B1 was stored at its cost and so has no adjustment to remove. A double click in another
    // column gives the menu hint instead.
    doubleClick(grid(), 2, 5);
    EXPECT_EQ(ui.messenger.lastText(), QStringLiteral("No price adjustment on this item"));
    doubleClick(grid(), 2, 1);
    EXPECT_EQ(ui.messenger.lastText(), QStringLiteral("RIGHT click for a menu"));
    EXPECT_EQ(ui.messenger.beeps, 2);
    EXPECT_EQ(ui.messenger.shown.last().icon, MsgIcon::Information);
}

TEST_F(QuoteEditorTest, MarginAboveTheLimitIsSetBackTo99)
{
    newQuote();
    addFromCategory(0, QStringLiteral("A1"));
    QLineEdit *margin = w<QLineEdit>("txtMargin");
    margin->clear();
    // The keys go in one by one because the limit is checked during typing. 99 is still allowed;
    // the 5 would make it 99.5, and the box falls back to 99 with a single message.
    for (const char *k : {"9", "9", ".", "5"})
        type(margin, 0, QString::fromUtf8(k));
    EXPECT_EQ(margin->text(), QStringLiteral("99"));
    ASSERT_EQ(ui.messenger.shown.size(), 1);
    EXPECT_EQ(ui.messenger.shown[0].text, QStringLiteral("Margin limit = 99"));
    EXPECT_EQ(ui.messenger.shown[0].title, QStringLiteral("ERROR"));
    EXPECT_EQ(ui.messenger.shown[0].icon, MsgIcon::Information);
    EXPECT_EQ(ui.messenger.beeps, 1);
    // The totals follow the corrected margin: 10.00 x 1.99 = 19.90.
    EXPECT_EQ(label("lbSubTotal"), QStringLiteral("19.90"));
}

TEST_F(QuoteEditorTest, InvoiceRefusesLineChangesButSavesItsHeader)
{
    const QString number = storeQuote({QStringLiteral("A1|10.00|2")}, true);
    openStored(number);
    EXPECT_EQ(editor()->windowTitle(), QStringLiteral("Ann Lee (Invoice:%1)  Alt H for Hints").arg(number));
    EXPECT_EQ(w<QGroupBox>("ssQuote")->title(), QStringLiteral("Invoice items"));
    EXPECT_TRUE(ui.messenger.shown.isEmpty()) << "set-up's click on line 1 is silent";

    // Three ways to change a line are tried in turn: a click in the grid, a double click in the
    // catalogue and the popup menu.
    click(grid(), 1, 0);
    doubleClick(catalogue(), 1, 0);
    ui.dialogs.lastPopupEntries.clear();
    click(grid(), 1, 0, Qt::RightButton);
    EXPECT_TRUE(ui.dialogs.lastPopupEntries.isEmpty()) << "no popup on an invoice";
    EXPECT_TRUE(ui.dialogs.dialogsShown.isEmpty()) << "no SetItem on an invoice";
    // Makes sure the loop has messages to look at; over an empty list it would pass without
    // checking anything.
    ASSERT_GE(ui.messenger.shown.size(), 2);
    for (const auto &m : ui.messenger.shown) {
        EXPECT_EQ(m.text, QStringLiteral("No item changes on invoices"));
        EXPECT_EQ(m.icon, MsgIcon::Information);
    }
    // One beep for each message shown.
    EXPECT_EQ(ui.messenger.beeps, ui.messenger.shown.size());
    EXPECT_EQ(editor()->lineCount(), 1);

    w<QPlainTextEdit>("txtComments")->setPlainText(QStringLiteral("Leave at the gate"));
    w<QLineEdit>("txtShipCost")->setText(QStringLiteral("12.5"));
    // Shipping belongs to the header and still counts on an invoice: 2 x 10.00 + 12.50 = 32.50.
    EXPECT_EQ(label("lbTotal"), QStringLiteral("32.50"));
    w<QPushButton>("cmdSave")->click();
    EXPECT_FALSE(editor()->isVisible());
    EXPECT_TRUE(ui.state.currentQuote.saved);

    QSqlQuery q(ui.state.db().connection());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT Comments, Shipping, total, Invoiced FROM quotes WHERE QuoteNum = %1")
                           .arg(number.toInt())));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("Leave at the gate"));
    // Money is stored as whole ten-thousandths, so 12.50 becomes 125000 and 32.50 becomes 325000.
    EXPECT_EQ(q.value(1).toLongLong(), 125000);
    EXPECT_EQ(q.value(2).toLongLong(), 325000);
    EXPECT_EQ(q.value(3).toInt(), 1);
}

TEST_F(QuoteEditorTest, SavingANewQuoteTakesTheNextNumberAndStoresTheShownTotals)
{
    // QuoteNumber is the number the next new quote will get. TaxRate counts thousandths of a
    // percent: 6000 is 6 %, as the tax below bears out.
    ui.file.exec(QStringLiteral("UPDATE Admin SET QuoteNumber = 41, TaxRate = 6000"));
    // The Admin row was changed directly in the file, so the program has to read it again before
    // the quote is made.
    ui.reload();
    newQuote(QStringLiteral("25"));
    addFromCategory(0, QStringLiteral("G1"), QStringLiteral("3"));
    addFromCategory(3, QStringLiteral("S1"));
    w<QCheckBox>("ckTaxable")->click();
    w<QLineEdit>("txtShipCost")->setText(QStringLiteral("10"));
    w<QLineEdit>("txtPO")->setText(QStringLiteral(" PO-7 "));
    const QStringList shown = figures();
    // The cost is 3 x 80.00 + 50.00 = 290.00. The margin applies to the goods and not to the
    // service item: 25 % of 240.00 is 60.00. Tax covers shipping too, 6 % of 350.00 + 10.00 =
    // 21.60, and the total is 350.00 + 10.00 + 21.60 = 381.60.
    EXPECT_EQ(shown, (QStringList{QStringLiteral("290.00"), QStringLiteral("60.00"), QStringLiteral("350.00"),
                                  QStringLiteral("21.60"), QStringLiteral("381.60")}));
    w<QPushButton>("cmdSave")->click();
    EXPECT_TRUE(ui.messenger.shown.isEmpty()) << ui.messenger.texts().join(u';').toStdString();
    EXPECT_FALSE(editor()->isVisible());
    const QuoteRec &q = ui.state.currentQuote;
    EXPECT_TRUE(q.saved);
    EXPECT_EQ(q.quoteNum, QStringLiteral("41"));
    // The blanks typed around the order number are gone.
    EXPECT_EQ(q.purchaseOrder, QStringLiteral("PO-7"));

    QSqlQuery row(ui.state.db().connection());
    ASSERT_TRUE(row.exec(QStringLiteral("SELECT * FROM quotes WHERE QuoteNum = 41")));
    ASSERT_TRUE(row.next());
    // The table's first columns are the lines. They hold the item's own price without the margin,
    // which is saved separately, and a column with no line reads as empty.
    EXPECT_EQ(row.value(0).toString(), QStringLiteral("G1|80.00|3"));
    EXPECT_EQ(row.value(1).toString(), QStringLiteral("S1|50.00|1"));
    EXPECT_EQ(row.value(2).toString(), QString());
    EXPECT_EQ(row.value(QStringLiteral("SubTotal")).toLongLong(), 3500000);
    EXPECT_EQ(row.value(QStringLiteral("Profit")).toLongLong(), 600000);
    EXPECT_EQ(row.value(QStringLiteral("tax")).toLongLong(), 216000);
    EXPECT_EQ(row.value(QStringLiteral("total")).toLongLong(), 3816000);
    EXPECT_EQ(row.value(QStringLiteral("Margin")).toString(), QStringLiteral("25"));
    EXPECT_EQ(row.value(QStringLiteral("ItemTop")).toInt(), 1);
    row.finish();
    QVariant next;
    ASSERT_TRUE(ui.state.db().scalar(QStringLiteral("SELECT QuoteNumber FROM Admin"), {}, &next).ok());
    // Saving used 41 and moved the counter on, so the next quote cannot get the same number.
    EXPECT_EQ(next.toInt(), 42);
}

TEST_F(QuoteEditorTest, NothingToSaveKeepsTheWindowOpen)
{
    newQuote();
    w<QPushButton>("cmdSave")->click();
    EXPECT_EQ(ui.messenger.lastText(), QStringLiteral("Nothing in quote to save."));
    EXPECT_TRUE(editor()->isVisible());
    EXPECT_FALSE(ui.state.currentQuote.saved);
}

TEST_F(QuoteEditorTest, MissingItemsAreWarnedAboutAndListed)
{
    // ZZ9 is not in the catalogue, which is what makes it a missing item when the quote is loaded.
    const QString number = storeQuote({QStringLiteral("A1|10.00|1"), QStringLiteral("ZZ9|1.00|1")});
    openStored(number);
    ASSERT_EQ(ui.messenger.shown.size(), 1);
    EXPECT_EQ(ui.messenger.shown[0].text,
              QStringLiteral("Items were missing. Click the Items ???\nbutton for the list."));
    EXPECT_EQ(ui.messenger.shown[0].title, QStringLiteral("Warning"));
    EXPECT_EQ(ui.messenger.beeps, 1);
    // The missing item gets no line in the grid; its name is kept for the list behind cmdAttn.
    EXPECT_EQ(editor()->lineCount(), 1);
    QPushButton *attn = w<QPushButton>("cmdAttn");
    ASSERT_TRUE(attn->isEnabled());
    attn->click();
    EXPECT_EQ(ui.messenger.lastText(), QStringLiteral("Item missing:ZZ9\n\nUse SAVE to eliminate missing items"));
    w<QPushButton>("cmdCancel")->click();
    // Cancel clears the flag with the window, so it does not carry over to the next quote.
    EXPECT_FALSE(ui.state.currentQuote.itemsMissing);
    EXPECT_FALSE(ui.state.currentQuote.saved);
    EXPECT_FALSE(editor()->isVisible());
}

TEST_F(QuoteEditorTest, StatusFollowsActivationAndTheCloseBoxDropsTheUnsavedHeader)
{
    openStored(storeQuote({QStringLiteral("A1|10.00|1")}));
    // The events are sent by hand, so the status text does not depend on a window manager really
    // giving the window focus.
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(editor(), &activate);
    EXPECT_EQ(ui.main.status, QStringLiteral("Editing quote/invoice"));
    QEvent deactivate(QEvent::WindowDeactivate);
    QApplication::sendEvent(editor(), &deactivate);
    EXPECT_EQ(ui.main.status, QStringLiteral("Ready"));

    // Written straight into the shared quote, to give the close something in the header to drop.
    ui.state.currentQuote.comments = QStringLiteral("note");
    editor()->close();
    const QuoteRec &q = ui.state.currentQuote;
    EXPECT_TRUE(q.lines.empty());
    EXPECT_TRUE(q.comments.isEmpty());
    EXPECT_TRUE(q.quoteNum.isEmpty());
    EXPECT_TRUE(q.date.isEmpty());
    EXPECT_FALSE(editor()->isVisible());
}

TEST_F(QuoteEditorTest, TheHostKeepsOneEditorAndMakesANewOneAfterClosing)
{
    // editor() creates the window on first use and then hands out the same one. It stays hidden
    // until a quote is opened.
    QuoteEditor *first = editor();
    EXPECT_EQ(editor(), first);
    EXPECT_FALSE(first->isVisible());
    ui.ctx->quoteEditors->closeQuoteEditor();
    EXPECT_FALSE(ui.ctx->quoteEditors->hasQuoteEditor());
    // The category goes in while no editor exists; the next w() call then builds one from the
    // reloaded data. The fixture's four categories and D make five.
    ui.file.exec(QStringLiteral("INSERT INTO categories (Name) VALUES ('D')"));
    ui.reload();
    EXPECT_EQ(w<QListWidget>("lstCats")->count(), 5) << "a new editor lists the current categories";
}

TEST_F(QuoteEditorTest, OnHandColumnOnlyWhileStockIsTracked)
{
    EXPECT_FALSE(catalogue()->isColumnHidden(3));
    // Closed before the setting changes, so that newQuote builds an editor under the new one.
    ui.ctx->quoteEditors->closeQuoteEditor();
    ui.file.exec(QStringLiteral("UPDATE Admin SET InvTracking = 0"));
    ui.reload();
    newQuote();
    EXPECT_TRUE(catalogue()->isColumnHidden(3));
    EXPECT_TRUE(catalogue()->isColumnHidden(4));
    // Measured in the grid's own font, so the check holds whatever font the test machine uses.
    EXPECT_GT(catalogue()->columnWidth(0), catalogue()->fontMetrics().horizontalAdvance(QString(18, u'a')));
}

// ---- key filters ---------------------------------------------------------------------------

struct KeyCase {
    // Becomes the last part of the test's name, so it must be unique in the table and made of
    // letters, digits or underscores.
    const char *name;
    const char *box;
    // The box's text before the key press, with the cursor at its end.
    const char *before;
    int key;
    // The text carried by the key event, in UTF-8. It is given apart from the key code because not
    // all characters have a code of their own.
    const char *typed;
    const char *after;
    int beeps;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// KeyCase. Without it a failure would print the struct as raw bytes.
void PrintTo(const KeyCase &c, std::ostream *os)
{
    *os << c.name;
}

class QuoteEditorKeys : public ::testing::TestWithParam<KeyCase>, public QuoteEditorFixture {};

TEST_P(QuoteEditorKeys, FiltersTheKey)
{
    const KeyCase &c = GetParam();
    newQuote();
    QWidget *box = w<QWidget>(c.box);
    // The boxes are of two kinds, so one of these two pointers is null, and the code below asks
    // which.
    auto *line = qobject_cast<QLineEdit *>(box);
    auto *plain = qobject_cast<QPlainTextEdit *>(box);
    if (line)
        line->setText(QString::fromUtf8(c.before));
    else
        plain->setPlainText(QString::fromUtf8(c.before));
    // setPlainText leaves the cursor at the start, where the typed key would land in front of the
    // text. QLineEdit::setText already puts it at the end.
    if (plain)
        plain->moveCursor(QTextCursor::End);
    // Drops whatever the set-up may have recorded, so the beeps counted are those of the one key
    // press.
    ui.messenger.clear();
    type(box, c.key, QString::fromUtf8(c.typed));
    EXPECT_EQ(line ? line->text() : plain->toPlainText(), QString::fromUtf8(c.after));
    EXPECT_EQ(ui.messenger.beeps, c.beeps);
}

// A refused key leaves the text alone and beeps, except the star in the search box, which is
// dropped silently. The margin takes two digits before the point and shipping four; digits after
// the point do not count towards that, so 12. accepts a 5. A point typed into an empty amount box
// becomes "0.".
const KeyCase keyCases[] = {
    {"QuantDigit", "txtQuant", "1", Qt::Key_5, "5", "15", 0},
    {"QuantLetter", "txtQuant", "1", Qt::Key_A, "a", "1", 1},
    {"QuantPoint", "txtQuant", "1", Qt::Key_Period, ".", "1", 1},
    {"QuantBackspace", "txtQuant", "12", Qt::Key_Backspace, "\b", "1", 0},
    {"SearchStar", "txtItemstrg", "A", Qt::Key_Asterisk, "*", "A", 0},
    {"SearchPercent", "txtItemstrg", "A", Qt::Key_Percent, "%", "A%", 0},
    {"NotesLetter", "txtComments", "", Qt::Key_Z, "z", "z", 0},
    {"NotesBlank", "txtComments", "a", Qt::Key_Space, " ", "a ", 0},
    {"NotesBrace", "txtComments", "", Qt::Key_BraceLeft, "{", "{", 0},
    {"NotesBar", "txtComments", "", Qt::Key_Bar, "|", "|", 0},
    {"NotesTilde", "txtComments", "", Qt::Key_AsciiTilde, "~", "~", 0},
    {"NotesEnter", "txtComments", "ab", Qt::Key_Return, "\r", "ab", 1},
    {"NotesAccented", "txtComments", "", Qt::Key_Eacute, "\xc3\xa9", "\xc3\xa9", 0},
    {"NotesEuro", "txtComments", "", Qt::Key_unknown, "\xe2\x82\xac", "\xe2\x82\xac", 0},
    {"MarginThirdDigit", "txtMargin", "12", Qt::Key_3, "3", "12", 1},
    {"MarginSecondDigit", "txtMargin", "1", Qt::Key_2, "2", "12", 0},
    {"MarginDecimalAfterPoint", "txtMargin", "12.", Qt::Key_5, "5", "12.5", 0},
    {"MarginPointAfterTwoDigits", "txtMargin", "12", Qt::Key_Period, ".", "12.", 0},
    {"MarginSecondPoint", "txtMargin", "1.5", Qt::Key_Period, ".", "1.5", 1},
    {"MarginLetter", "txtMargin", "1", Qt::Key_X, "x", "1", 1},
    {"MarginLonePoint", "txtMargin", "", Qt::Key_Period, ".", "0.", 0},
    {"ShipFifthDigit", "txtShipCost", "1234", Qt::Key_5, "5", "1234", 1},
    {"ShipFourthDigit", "txtShipCost", "123", Qt::Key_4, "4", "1234", 0},
    {"ShipLonePoint", "txtShipCost", "", Qt::Key_Period, ".", "0.", 0},
    {"ShipSecondPoint", "txtShipCost", "1.2", Qt::Key_Period, ".", "1.2", 1},
    {"SubTotalManyDigits", "txtSubtotal", "123456", Qt::Key_7, "7", "1234567", 0},
    {"SubTotalSecondPoint", "txtSubtotal", "1.2", Qt::Key_Period, ".", "1.2", 1},
    {"SubTotalMinus", "txtSubtotal", "1", Qt::Key_Minus, "-", "1", 1},
};

INSTANTIATE_TEST_SUITE_P(Boxes, QuoteEditorKeys, ::testing::ValuesIn(keyCases),
                         [](const ::testing::TestParamInfo<KeyCase> &info) { return std::string(info.param.name); });

// ---- subtotal override ---------------------------------------------------------------------

struct OverrideCase {
    const char *name;
    // The margin the quote opens with; an empty text is a case of its own, different from a
    // number.
    const char *margin;
    bool withService;  ///< G1 80.00 x 3 alone, or with S1 50.00 x 1
    const char *typed;
    // The margin box after the override, which shows whether a margin was worked out from the
    // typed figure.
    const char *marginAfter;
    const char *subTotal;
    const char *profit;
    // The text expected in the message box; empty means that no message appears.
    const char *message;
};

void PrintTo(const OverrideCase &c, std::ostream *os)
{
    *os << c.name;
}

class QuoteEditorOverride : public ::testing::TestWithParam<OverrideCase>, public QuoteEditorFixture {};

TEST_P(QuoteEditorOverride, SetsTheSubTotal)
{
    const OverrideCase &c = GetParam();
    newQuote(QString::fromUtf8(c.margin));
    addFromCategory(0, QStringLiteral("G1"), QStringLiteral("3"));
    if (c.withService)
        addFromCategory(3, QStringLiteral("S1"));
    // Adding the lines may have left messages behind, and an empty expected message has to mean
    // silence from the override itself.
    ui.messenger.clear();
    w<QLineEdit>("txtSubtotal")->setText(QString::fromUtf8(c.typed));
    QPushButton *set = w<QPushButton>("cmdSubTotal");
    ASSERT_TRUE(set->isEnabled());
    set->click();
    EXPECT_EQ(w<QLineEdit>("txtMargin")->text(), QString::fromUtf8(c.marginAfter));
    EXPECT_EQ(label("lbSubTotal"), QString::fromUtf8(c.subTotal));
    EXPECT_EQ(label("lbProfit"), QString::fromUtf8(c.profit));
    EXPECT_EQ(ui.messenger.lastText(), QString::fromUtf8(c.message));
    EXPECT_EQ(w<QLineEdit>("txtSubtotal")->text(), QString::fromUtf8(c.typed)) << "the typed figure stays";
}

// The goods cost 240.00. With a margin set, the figure is turned into a new one: 300 gives 60.00 /
// 240.00 = 25 %. A figure of 1000 would need over 300 %, so it stops at 99 and the sub total is
// 240.00 x 1.99 = 477.60. With an empty margin the figure is taken as it is, and profit is what
// exceeds the cost: 320.00 - 290.00 = 30.00.
const OverrideCase overrideCases[] = {
    {"EmptyMarginUsesTheFigure", "", true, "320", "", "320.00", "30.00", ""},
    {"BelowCostWithAMarginIsRefused", "10", false, "100", "10", "264.00", "24.00",
     "Can't set Sub Total less than Std. Cost when using\na margin. Margin must be empty, or equal 0."},
    {"MarginDerivedFromTheFigure", "10", false, "300", "25.0", "300.00", "60.00", ""},
    {"DerivedMarginStopsAt99", "10", false, "1000", "99.0", "477.60", "237.60", ""},
};

INSTANTIATE_TEST_SUITE_P(Cases, QuoteEditorOverride, ::testing::ValuesIn(overrideCases),
                         [](const ::testing::TestParamInfo<OverrideCase> &info) {
                             return std::string(info.param.name);
                         });

TEST_F(QuoteEditorTest, FiguresInTheThousandsAreGroupedAndStillOverridden)
{
    const QLocale before;
    // The test needs a locale that groups thousands with a comma, whatever the machine is set to.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // The default locale is shared by the whole process, so it is put back on leaving the test;
    // otherwise later tests would see grouped figures.
    const auto restore = qScopeGuard([&before] { QLocale::setDefault(before); });
    newQuote(QString());
    addFromCategory(0, QStringLiteral("G1"), QStringLiteral("20"));
    EXPECT_EQ(label("lbScost"), QStringLiteral("1,600.00"));
    ui.messenger.clear();
    // Typed without a comma and compared with a cost shown as 1,600.00. The figure is above the
    // cost and the margin is empty, so it is accepted with a profit of 400.00.
    w<QLineEdit>("txtSubtotal")->setText(QStringLiteral("2000"));
    w<QPushButton>("cmdSubTotal")->click();
    EXPECT_TRUE(ui.messenger.shown.isEmpty()) << ui.messenger.lastText().toStdString();
    EXPECT_EQ(label("lbSubTotal"), QStringLiteral("2,000.00"));
    EXPECT_EQ(label("lbProfit"), QStringLiteral("400.00"));
    // What a screen reader hears is what is shown.
    EXPECT_EQ(w<QLabel>("lbSubTotal")->accessibleName(), QStringLiteral("Sub Tot 2,000.00"));
}

TEST_F(QuoteEditorTest, OverrideWithoutCostOnlyBeeps)
{
    newQuote();
    w<QLineEdit>("txtSubtotal")->setText(QStringLiteral("50"));
    // With no lines there is no cost to set the figure against. The button still works, but the
    // totals stay at zero.
    w<QPushButton>("cmdSubTotal")->click();
    EXPECT_EQ(ui.messenger.beeps, 1);
    EXPECT_TRUE(ui.messenger.shown.isEmpty());
    EXPECT_EQ(figures(), zeros);
}

} // namespace

TEST_F(QuoteEditorTest, AnOverrideWithTheMarginEmptySurvivesSaveReopenAndPrint)
{
    ui.file.exec(QStringLiteral("INSERT INTO customers (CustomerID, First_Name, Last_Name, AcctName) "
                                "VALUES (1, 'Ann', 'Lee', 'GENERAL')"));
    ui.file.exec(QStringLiteral("UPDATE Admin SET CustomerNumber = 2"));
    // An empty margin makes the override a plain amount on top of the cost instead of a derived
    // percentage.
    newQuote(QString());
    addFromCategory(0, QStringLiteral("G1"), QStringLiteral("2"));  // goods costing 160.00
    w<QLineEdit>("txtSubtotal")->setText(QStringLiteral("170"));
    w<QPushButton>("cmdSubTotal")->click();
    EXPECT_EQ(label("lbSubTotal"), QStringLiteral("170.00"));
    w<QPushButton>("cmdSave")->click();
    ASSERT_TRUE(ui.state.currentQuote.saved) << ui.messenger.texts().join(u';').toStdString();
    const QString number = ui.state.currentQuote.quoteNum;

    QSqlQuery row(ui.state.db().connection());
    ASSERT_TRUE(row.exec(QStringLiteral("SELECT SubTotal, Profit, total, Adjustment FROM quotes WHERE QuoteNum = %1")
                             .arg(number.toInt())));
    ASSERT_TRUE(row.next());
    EXPECT_EQ(row.value(0).toLongLong(), 1700000);
    EXPECT_EQ(row.value(1).toLongLong(), 100000);
    EXPECT_EQ(row.value(2).toLongLong(), 1700000);
    // The adjustment is the override less the computed sub total, 170.00 - 160.00 = 10.00, again
    // in ten-thousandths.
    EXPECT_EQ(row.value(3).toLongLong(), 100000);
    row.finish();

    // Reopened, the override stands until the next recalculation.
    openStored(number);
    EXPECT_EQ(label("lbSubTotal"), QStringLiteral("170.00"));
    EXPECT_EQ(label("lbProfit"), QStringLiteral("10.00"));
    // Ticking the tax box recalculates from the lines. With no margin to carry the extra 10.00,
    // the sub total drops to the bare cost.
    w<QCheckBox>("ckTaxable")->click();
    EXPECT_EQ(label("lbSubTotal"), QStringLiteral("160.00"));
    // Leaves without saving, so the file still holds the 170.00 that is printed next.
    editor()->reject();

    // Printed, the document adds up: the line, the adjustment, Sub Total.
    const QString pdf = ui.file.folder() + QStringLiteral("override.pdf");
    QString err;
    // The tool works from the database file and returns 0 on success; its error text is printed if
    // it fails.
    ASSERT_EQ(DataToolRun::run({QStringLiteral("pdf"), ui.file.path(), number, pdf}, nullptr, &err), 0)
        << err.toStdString();
    const QString text = PdfText::of(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("160.00"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Adjustment")));
    EXPECT_TRUE(text.contains(QStringLiteral("10.00")));
    EXPECT_TRUE(text.contains(QStringLiteral("$170.00")));
}
