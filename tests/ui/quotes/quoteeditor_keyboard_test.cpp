/*
 * Checks the quote editor through key presses, clipboard pastes, drops and accessibility queries,
 * with the mouse where a test needs it. Each test opens a new or stored quote through the fixture,
 * acts on a box or grid, and compares box texts, grid columns, beeps, messages or accessible
 * names. Answers to popups and dialogs are queued before the key or click that opens them. The
 * parameterised tests run one body over several boxes, pastes or keys.
 */
#include "quoteeditor_fixture.h"

#include <QAccessible>
#include <QClipboard>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QMimeData>
#include <QScrollBar>
#include <QTest>

// The quote editor driven as a user does without a mouse, and what arrives in its
// boxes other than by typing (paste, drop, the platform's own key texts).

namespace {

class QuoteEditorKeyboard : public ::testing::Test, public QuoteEditorFixture {
protected:
    QString textOf(QWidget *box)
    {
        if (auto *line = qobject_cast<QLineEdit *>(box))
            return line->text();
        return qobject_cast<QPlainTextEdit *>(box)->toPlainText();
    }
    void setText(QWidget *box, const QString &text)
    {
        if (auto *line = qobject_cast<QLineEdit *>(box))
            line->setText(text);
        else
            qobject_cast<QPlainTextEdit *>(box)->setPlainText(text);
    }
    /// Highlighted block of the quote grid as (row, first column, last column), or (0, 0, 0).
    std::tuple<int, int, int> highlight()
    {
        // A whole block on one line is a single selection range with equal top and bottom.
        // Anything else gives (0, 0, 0), which cannot be mistaken for a line because lines count
        // from 1.
        const QItemSelection h = grid()->selectionModel()->selection();
        if (h.size() != 1 || h[0].top() != h[0].bottom())
            return {0, 0, 0};
        return {h[0].top() + 1, h[0].left(), h[0].right()};
    }
    QString accessibleName(QWidget *w) { return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name); }
};

// ---- Delete as X11 sends it ----------------------------------------------------------------

class QuoteEditorDelete : public QuoteEditorKeyboard, public ::testing::WithParamInterface<const char *> {};

// Here Delete arrives with the character 7f as its text. A box that judged the key by that text
// would refuse it as a control character and beep, so the test sends the pair by hand through
// type().
TEST_P(QuoteEditorDelete, RemovesTheCharacterAfterTheCursorWithoutABeep)
{
    newQuote();
    QWidget *box = w<QWidget>(GetParam());
    setText(box, QStringLiteral("12"));
    // With the cursor at the start of 12, Delete takes the 1 and leaves 2; at the end it would
    // have nothing to take.
    if (auto *line = qobject_cast<QLineEdit *>(box))
        line->setCursorPosition(0);
    else
        qobject_cast<QPlainTextEdit *>(box)->moveCursor(QTextCursor::Start);
    ui.messenger.clear();
    type(box, Qt::Key_Delete, QStringLiteral("\x7f"));
    EXPECT_EQ(textOf(box), QStringLiteral("2"));
    EXPECT_EQ(ui.messenger.beeps, 0);
}

INSTANTIATE_TEST_SUITE_P(Boxes, QuoteEditorDelete,
                         ::testing::Values("txtQuant", "txtItemstrg", "txtComments", "txtMargin", "txtShipCost",
                                           "txtSubtotal"),
                         [](const auto &info) { return std::string(info.param); });

// ---- paste ---------------------------------------------------------------------------------

struct PasteCase {
    const char *name;
    const char *box;
    const char *before;
    const char *pasted;
    const char *after;
    int beeps;
};

// GoogleTest finds this by argument lookup and prints the case name instead of the struct's bytes.
void PrintTo(const PasteCase &c, std::ostream *os)
{
    *os << c.name;
}

class QuoteEditorPaste : public QuoteEditorKeyboard, public ::testing::WithParamInterface<PasteCase> {};

TEST_P(QuoteEditorPaste, TakesPastedTextByTheBoxsRule)
{
    const PasteCase &c = GetParam();
    newQuote();
    QWidget *box = w<QWidget>(c.box);
    setText(box, QString::fromUtf8(c.before));
    // setPlainText leaves the cursor at the start while QLineEdit::setText leaves it at the end,
    // so only the notes box needs moving. Pasting after x then gives xa b c.
    if (auto *plain = qobject_cast<QPlainTextEdit *>(box))
        plain->moveCursor(QTextCursor::End);
    ui.messenger.clear();
    QGuiApplication::clipboard()->setText(QString::fromUtf8(c.pasted));
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(textOf(box), QString::fromUtf8(c.after));
    EXPECT_EQ(ui.messenger.beeps, c.beeps);
}

const PasteCase pasteCases[] = {
    // A pasted "-5" quantity would later add 5 to the stock; "12ab" could never be invoiced.
    {"QuantNegative", "txtQuant", "", "-5", "", 1},
    {"QuantLetters", "txtQuant", "", "12ab", "", 1},
    {"QuantDigits", "txtQuant", "", "25", "25", 0},
    {"MarginNegative", "txtMargin", "", "-5", "", 1},
    {"MarginThreeWholeDigits", "txtMargin", "", "123", "", 1},
    {"MarginDecimal", "txtMargin", "", "12.5", "12.5", 0},
    {"ShipThreeDecimals", "txtShipCost", "", "1.234", "", 1},
    {"ShipSign", "txtShipCost", "", "+5", "", 1},
    {"ShipCents", "txtShipCost", "", "12.50", "12.50", 0},
    {"SubTotalExponent", "txtSubtotal", "", "1e3", "", 1},
    {"SubTotalSecondPoint", "txtSubtotal", "1.5", ".5", "1.5", 1},
    {"SubTotalCents", "txtSubtotal", "", "99.95", "99.95", 0},
    {"SearchStar", "txtItemstrg", "", "A*", "", 0},
    {"SearchText", "txtItemstrg", "", "A%", "A%", 0},
    {"NotesLinesAndBars", "txtComments", "", "one\ntwo|three", "one two|three", 0},
    {"NotesWindowsLinesAndTabs", "txtComments", "x", "a\r\nb\tc", "xa b c", 0},
    {"NotesAnyLetters", "txtComments", "", "x{y}~\xc3\xa9z \xe2\x82\xac", "x{y}~\xc3\xa9z \xe2\x82\xac", 0},
    {"NotesControlCharacter", "txtComments", "", "a\x07z", "az", 1},
    {"NotesTooLong",
     "txtComments",
     "",
     "0123456789012345678901234567890123456789012345678901234567890123456789012345678901234567890123456789"
     "0123456789012345678901234567890123456789012345678901234567890123456789012345678901234567890123456789abc",
     "0123456789012345678901234567890123456789012345678901234567890123456789012345678901234567890123456789"
     "0123456789012345678901234567890123456789012345678901234567890123456789012345678901234567890123456789",
     0},
};

INSTANTIATE_TEST_SUITE_P(Boxes, QuoteEditorPaste, ::testing::ValuesIn(pasteCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(QuoteEditorKeyboard, DroppedTextObeysTheSameRules)
{
    newQuote();
    // Sends the events Qt sends for a drag: enter, move, then drop. The data lives on the stack
    // until all three have been handled.
    const auto drop = [](QWidget *box, const QString &text) {
        QMimeData data;
        data.setText(text);
        const QPointF at(4, 4);
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box, &enter);
        QDragMoveEvent move(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box, &move);
        QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box, &dropped);
    };
    auto *quantity = w<QLineEdit>("txtQuant");
    quantity->clear();
    drop(quantity, QStringLiteral("-5"));
    EXPECT_EQ(quantity->text(), QString());
    drop(quantity, QStringLiteral("7"));
    EXPECT_EQ(quantity->text(), QStringLiteral("7"));
    auto *notes = w<QPlainTextEdit>("txtComments");
    // QPlainTextEdit is a scroll area and takes drops on its viewport, unlike the line edit above.
    drop(notes->viewport(), QStringLiteral("call|first\nthen ship"));
    EXPECT_EQ(notes->toPlainText(), QStringLiteral("call|first then ship"));
}

TEST_F(QuoteEditorKeyboard, StoredTextsAreShownAsTheyAreAndOnlyWhatIsAddedIsJudged)
{
    const QString number = storeQuote({QStringLiteral("A1|10.00|1")});
    // Written by SQL to get past the editor's input rules. 123456 ten-thousandths is 12.3456, with
    // more decimals than a paste into this box may bring.
    ui.file.exec(QStringLiteral("UPDATE quotes SET Comments = ?, Shipping = ? WHERE QuoteNum = ?"),
                 {QStringLiteral("Gate {7}|rear"), 123456, number.toInt()});
    openStored(number);
    auto *notes = w<QPlainTextEdit>("txtComments");
    EXPECT_EQ(notes->toPlainText(), QStringLiteral("Gate {7}|rear"));
    EXPECT_EQ(w<QLineEdit>("txtShipCost")->text(), QStringLiteral("12.3456"));
    EXPECT_EQ(ui.messenger.beeps, 0);
    notes->moveCursor(QTextCursor::End);
    QGuiApplication::clipboard()->setText(QStringLiteral("|door"));
    QTest::keyClick(notes, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(notes->toPlainText(), QStringLiteral("Gate {7}|rear|door"));
}

// ---- keyboard alone ------------------------------------------------------------------------

TEST_F(QuoteEditorKeyboard, EnterOnACatalogueRowAddsIt)
{
    newQuote();
    Grid *items = catalogue();
    items->setFocus();
    // End goes to the last row, which is G1 when category A is shown in item order: A1, A2, G1.
    // The check stops the test before the dialog answer is queued for a wrong row.
    QTest::keyClick(items, Qt::Key_End);
    ASSERT_EQ(items->textMatrix(items->currentRow(), 0), QStringLiteral("G1"));
    acceptSetItem(QStringLiteral("2"));
    QTest::keyClick(items, Qt::Key_Return);
    EXPECT_EQ(ui.dialogs.dialogsShown, QStringList{QStringLiteral("Add item G1")});
    EXPECT_EQ(column(1), QStringList{QStringLiteral("G1")});
    EXPECT_EQ(column(4), QStringList{QStringLiteral("2")});
    EXPECT_TRUE(editor()->isVisible()) << "Enter does not reach the window's buttons";
}

class QuoteEditorPopupKeys : public QuoteEditorKeyboard,
                          public ::testing::WithParamInterface<std::pair<int, Qt::KeyboardModifiers>> {};

TEST_P(QuoteEditorPopupKeys, OpenTheLinePopupForTheCurrentLine)
{
    openStored(storeQuote({QStringLiteral("A1|10.00|1"), QStringLiteral("A2|5.00|2"), QStringLiteral("G1|80.00|1")}));
    grid()->setFocus();
    QTest::keyClick(grid(), Qt::Key_Down);
    EXPECT_EQ(highlight(), std::make_tuple(2, 0, 3));
    ui.dialogs.choosePopup(QStringLiteral("Delete"));
    QTest::keyClick(grid(), Qt::Key(GetParam().first), GetParam().second);
    EXPECT_EQ(ui.dialogs.lastPopupEntries, (QStringList{QStringLiteral("&Edit"), QStringLiteral("&Delete")}));
    EXPECT_EQ(column(1), (QStringList{QStringLiteral("A1"), QStringLiteral("G1")}));
}

INSTANTIATE_TEST_SUITE_P(Keys, QuoteEditorPopupKeys,
                         ::testing::Values(std::make_pair(int(Qt::Key_Menu), Qt::KeyboardModifiers(Qt::NoModifier)),
                                           std::make_pair(int(Qt::Key_F10), Qt::KeyboardModifiers(Qt::ShiftModifier))),
                         [](const auto &info) { return std::string(info.param.first == Qt::Key_Menu ? "MenuKey" : "ShiftF10"); });

TEST_F(QuoteEditorKeyboard, TheHighlightFollowsTheCurrentLineAndThePopupActsOnIt)
{
    openStored(storeQuote({QStringLiteral("A1|10.00|1"), QStringLiteral("A2|5.00|2"), QStringLiteral("G1|80.00|1")}));
    EXPECT_EQ(highlight(), std::make_tuple(1, 0, 3));
    // Column 4 lies outside the highlighted block of columns 0 to 3, and the block must not
    // stretch or shrink to it.
    click(grid(), 1, 4);
    EXPECT_EQ(highlight(), std::make_tuple(1, 0, 3));
    QTest::keyClick(grid(), Qt::Key_PageDown);
    EXPECT_EQ(highlight(), std::make_tuple(3, 0, 3));
    QTest::keyClick(grid(), Qt::Key_Home);
    EXPECT_EQ(highlight(), std::make_tuple(1, 0, 3));
    QTest::keyClick(grid(), Qt::Key_Right);
    EXPECT_EQ(highlight(), std::make_tuple(1, 0, 3)) << "the block stays whole";

    // A drag from line 1 to line 3 leaves line 3 highlighted, and the popup acts on it.
    Grid *g = grid();
    const auto at = [g](int r) { return g->visualRect(g->model()->index(r - 1, 1)).center(); };
    QTest::mousePress(g->viewport(), Qt::LeftButton, Qt::NoModifier, at(1));
    QTest::mouseMove(g->viewport(), at(2));
    QTest::mouseMove(g->viewport(), at(3));
    QTest::mouseRelease(g->viewport(), Qt::LeftButton, Qt::NoModifier, at(3));
    EXPECT_EQ(highlight(), std::make_tuple(3, 0, 3));
    ui.dialogs.choosePopup(QStringLiteral("Delete"));
    click(grid(), 1, 0, Qt::RightButton);
    EXPECT_EQ(column(1), (QStringList{QStringLiteral("A1"), QStringLiteral("A2")}));
    // After a delete the first line is current, and highlighted.
    EXPECT_EQ(highlight(), std::make_tuple(1, 0, 3));
}

TEST_F(QuoteEditorKeyboard, AltHShowsTheHints)
{
    newQuote();
    // Access keys work only in the active window, so the test waits for activation before it sends
    // Alt+H.
    QApplication::setActiveWindow(editor());
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor()));
    // Focus sits in a text box on purpose: the last check shows that the h was not typed into it.
    w<QLineEdit>("txtPO")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_H, Qt::AltModifier);
    // An access key presses its button as a click would, visibly.
    EXPECT_TRUE(QTest::qWaitFor([this] { return !ui.messenger.shown.isEmpty(); }, 2000));
    ASSERT_EQ(ui.messenger.shown.size(), 1);
    EXPECT_EQ(ui.messenger.shown[0].title, QStringLiteral("Hints"));
    EXPECT_EQ(w<QLineEdit>("txtPO")->text(), QString());
}

// ---- screen readers and widths -------------------------------------------------------------

TEST_F(QuoteEditorKeyboard, ScreenReadersHearTheFiguresAsTheyChange)
{
    // TaxRate 6000 works out as 6 percent, and the reload after the SQL brings it into use.
    ui.file.exec(QStringLiteral("UPDATE Admin SET TaxRate = 6000"));
    ui.reload();
    newQuote(QStringLiteral("25"));
    const std::pair<const char *, const char *> figures[] = {
        {"lbScost", "Std Cost"}, {"lbProfit", "Profit"}, {"lbSubTotal", "Sub Tot"}, {"lbTax", "Tax"}, {"lbTotal", "Total"},
    };
    // Each accessible name must be the title, a space and the label's current text, so a label
    // changed without its name fails here.
    const auto expectNamesFollowTheFigures = [&] {
        for (const auto &[name, title] : figures) {
            QLabel *l = w<QLabel>(name);
            EXPECT_EQ(accessibleName(l), QString::fromUtf8(title) + u' ' + l->text()) << name;
        }
    };
    expectNamesFollowTheFigures();
    EXPECT_EQ(accessibleName(w<QLabel>("lbTotal")), QStringLiteral("Total 0.00"));
    addFromCategory(0, QStringLiteral("G1"), QStringLiteral("3"));
    w<QCheckBox>("ckTaxable")->click();
    // G1 costs 80.00, and a margin of 25 adds a quarter: 100.00 each, 300.00 for three, 18.00 tax,
    // 318.00 in all.
    EXPECT_EQ(accessibleName(w<QLabel>("lbTotal")), QStringLiteral("Total 318.00"));
    expectNamesFollowTheFigures();
    w<QLineEdit>("txtShipCost")->setText(QStringLiteral("10"));
    EXPECT_NE(label("lbTotal"), QStringLiteral("318.00"));
    expectNamesFollowTheFigures();
    // Deleting the only line empties every figure.
    ui.dialogs.choosePopup(QStringLiteral("Delete"));
    click(grid(), 1, 0, Qt::RightButton);
    EXPECT_EQ(accessibleName(w<QLabel>("lbProfit")), QStringLiteral("Profit 0.00"));
    expectNamesFollowTheFigures();
}

TEST_F(QuoteEditorKeyboard, ScreenReadersReadEveryCellOfBothGrids)
{
    openStored(storeQuote({QStringLiteral("A1|10.00|1"), QStringLiteral("A2|5.00|2")}));
    for (Grid *g : {grid(), catalogue()}) {
        QAccessibleInterface *table = QAccessible::queryAccessibleInterface(g);
        ASSERT_TRUE(table && table->tableInterface()) << g->objectName().toStdString();
        EXPECT_EQ(table->text(QAccessible::Name), g->accessibleName());
        // Row 0 holds the headings and is not a table cell, so grid row r is accessible row r - 1.
        // The heading is checked as the column's description.
        for (int r = 1; r < g->rowCount(); ++r) {
            for (int c = 0; c < 4; ++c) {
                QAccessibleInterface *cell = table->tableInterface()->cellAt(r - 1, c);
                ASSERT_TRUE(cell);
                EXPECT_EQ(cell->text(QAccessible::Name), g->textMatrix(r, c)) << g->objectName().toStdString();
            }
        }
        EXPECT_EQ(table->tableInterface()->columnDescription(1), g->textMatrix(0, 1));
    }
}

TEST_F(QuoteEditorKeyboard, DescriptionsTakeTheFreeWidthOfBothGrids)
{
    openStored(storeQuote({QStringLiteral("A1|10.00|1")}));
    for (const int width : {1100, 1500}) {
        editor()->resize(width, 800);
        QApplication::processEvents();
        for (Grid *g : {grid(), catalogue()}) {
            int used = 0;
            // Hidden columns take no room, so they count as 0; the visible ones must fill the
            // viewport exactly, with no gap and no scroll bar.
            for (int c = 0; c < g->columnCount(); ++c)
                used += g->isColumnHidden(c) ? 0 : g->columnWidth(c);
            EXPECT_EQ(used, g->viewport()->width()) << g->objectName().toStdString() << " " << width;
            // The comparison adds 1 for the quote grid, so the description is column 2 there and
            // column 1 in the catalogue. It must stay wide enough for 31 letters a.
            EXPECT_GE(g->columnWidth(1 + (g == grid())), g->fontMetrics().horizontalAdvance(QString(31, u'a')));
            EXPECT_FALSE(g->horizontalScrollBar()->isVisible());
        }
    }
}

} // namespace
