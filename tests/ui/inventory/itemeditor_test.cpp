// The item editor with real key events, paste and the shared CurItem record.
#include "support/ui/testui.h"
#include "ui/inventory/itemeditor.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The fixture fixes the clock to this moment, so the date an item is stamped with on OK is known
// beforehand: 5/4/2026.
const QDateTime Today(QDate(2026, 5, 4), QTime(10, 30));

// Sends a press and a release for each character straight to the box. sendEvent returns after the
// event is handled, so the text and the beep count can be checked as soon as the call ends, and
// every character meets the rule of the box on its own.
void type(QWidget *box, const QString &keys)
{
    for (const QChar c : keys) {
        // Qt's key codes for letters are those of the capitals, so 'a' is sent as 65, which is
        // Qt::Key_A, while the event's text stays the small 'a'. Digits have no capital and keep
        // their own code.
        const int key = c == u'.' ? int(Qt::Key_Period) : c == u' ' ? int(Qt::Key_Space) : int(c.toUpper().unicode());
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &release);
    }
}

// Each test gets a fresh context and opens the dialog itself, because the editor takes its texts
// from the shared curItem record, which has to be ready first.
class ItemEditorTest : public ::testing::Test {
protected:
    ItemEditorTest()
    {
        m_ui.state.clock.setFixed(Today);
        // The order counts: tests pick by index, where 0 is Hardware and 1 is Cables, or look up
        // Service, the category that locks the quantities.
        m_ui.state.categoryList = {QStringLiteral("Hardware"), QStringLiteral("Cables"), QStringLiteral("Service")};
    }
    /// A dialog for an edit of a stored item, or an add.
    void open(bool isNew)
    {
        ItemRec &it = m_ui.state.curItem;
        // Some tests open more than one dialog, so whatever the last one left in the record, the
        // accepted mark included, is wiped before the new values go in.
        it = {};
        it.isNew = isNew;
        if (!isNew) {
            it.itemNum = QStringLiteral("PC-1");
            it.description = QStringLiteral("Desktop|tower|black");
            it.cost = Currency::parse(QStringLiteral("125.00"));
            it.shownCost = QStringLiteral("125.00");
            it.onHand = 5;
            it.reorderAt = 8;
            it.onOrder = 2;
            it.category = QStringLiteral("Cables");
        }
        // The record must be complete before this line, as the editor is expected to show it. On a
        // second call the new dialog is built before the old one is destroyed.
        m_dialog = std::make_unique<ItemEditor>(*m_ui.ctx);
        m_dialog->show();
        // Handles the events that showing has queued, so that key events sent next reach a dialog
        // that is already up.
        QApplication::processEvents();
    }
    // The boxes in order are number, two description lines, cost, on hand, reorder at and on
    // order, numbered 0 to 6. Any other number finds no child and gives null, which the callers do
    // not expect.
    QLineEdit *box(int i) { return m_dialog->findChild<QLineEdit *>(QStringLiteral("txtadd_%1").arg(i)); }
    QComboBox *cats() { return m_dialog->findChild<QComboBox *>(QStringLiteral("cmbCats")); }
    QPushButton *button(const char *name) { return m_dialog->findChild<QPushButton *>(QString::fromLatin1(name)); }
    // Fills the boxes from number 0 on, as many as there are texts. setText sends no key events,
    // so the rules for typing are not what a test checks with this; type() is for that.
    void fill(const QStringList &texts)
    {
        for (int i = 0; i < texts.size(); ++i)
            box(i)->setText(texts.at(i));
    }

    TestUi m_ui;
    // Declared after m_ui so that it is destroyed first: the dialog is built on the context that
    // m_ui owns.
    std::unique_ptr<ItemEditor> m_dialog;
};

TEST_F(ItemEditorTest, AnEditShowsTheItemWithItsDescriptionSplitAtTheFirstBar)
{
    open(false);
    EXPECT_EQ(m_dialog->windowTitle(), QStringLiteral("Edit item"));
    EXPECT_EQ(box(0)->text(), QStringLiteral("PC-1"));
    EXPECT_EQ(box(1)->text(), QStringLiteral("Desktop"));
    EXPECT_EQ(box(2)->text(), QStringLiteral("tower|black"));  // later bars stay on line 2
    EXPECT_EQ(box(3)->text(), QStringLiteral("125.00"));
    EXPECT_EQ(box(4)->text(), QStringLiteral("5"));
    EXPECT_EQ(box(5)->text(), QStringLiteral("8"));
    EXPECT_EQ(box(6)->text(), QStringLiteral("2"));
    EXPECT_EQ(cats()->currentText(), QStringLiteral("Cables"));
    EXPECT_FALSE(box(0)->isEnabled());  // the key never changes
    for (int i = 1; i < 7; ++i)
        EXPECT_TRUE(box(i)->isEnabled()) << i;
}

TEST_F(ItemEditorTest, AnAddStartsFromTheDesignTextsWithNoCategory)
{
    open(true);
    EXPECT_EQ(m_dialog->windowTitle(), QStringLiteral("Add new item"));
    EXPECT_TRUE(box(0)->isEnabled());
    // The quantities start at 0 while the cost starts empty, so an add cannot be accepted until a
    // cost is given.
    const QStringList design{"", "", "", "", "0", "0", "0"};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(box(i)->text(), design.at(i)) << i;
    EXPECT_EQ(cats()->currentIndex(), -1);
    EXPECT_EQ(cats()->count(), 3);
    // Two full description lines and the bar between them make up to 45 + 1 + 45 = 91 characters
    // in the stored description.
    const int maxLengths[] = {20, 45, 45, 8, 8, 8, 8};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(box(i)->maxLength(), maxLengths[i]) << i;
}

TEST_F(ItemEditorTest, EveryBoxIsNamedByItsVisibleLabel)
{
    open(true);
    const QStringList names{"Number", "Description", "Description, second line", "Cost", "On hand", "Reorder at",
                            "On order"};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(QAccessible::queryAccessibleInterface(box(i))->text(QAccessible::Name), names.at(i)) << i;
    EXPECT_EQ(QAccessible::queryAccessibleInterface(cats())->text(QAccessible::Name), QStringLiteral("Category"));
    for (QLabel *l : m_dialog->findChildren<QLabel *>()) {
        // A label without a buddy ends the test here, since the next check reads the buddy's name.
        ASSERT_NE(l->buddy(), nullptr) << l->objectName().toStdString();
        EXPECT_EQ(l->buddy()->accessibleName(), l->text()) << l->objectName().toStdString();
    }
}

// Beeps are not cleared between the steps, so the expected counts are running totals: 2 after the
// cost, 3 more for the point, the letter and the blank typed into the quantity, and none for the
// free text.
TEST_F(ItemEditorTest, TheCostTakesDigitsAndOnePointTheQuantitiesDigitsOnly)
{
    open(true);
    box(3)->clear();
    type(box(3), QStringLiteral("12a.5.0"));
    EXPECT_EQ(box(3)->text(), QStringLiteral("12.50"));
    EXPECT_EQ(m_ui.messenger.beeps, 2);  // the letter and the second point
    // The box starts with "0" in an add, and without this the typed digits would follow it and
    // give "042".
    box(4)->clear();
    type(box(4), QStringLiteral("4.x2 "));
    EXPECT_EQ(box(4)->text(), QStringLiteral("42"));
    EXPECT_EQ(m_ui.messenger.beeps, 5);
    type(box(1), QStringLiteral("Any text. 50% off!"));
    EXPECT_EQ(box(1)->text(), QStringLiteral("Any text. 50% off!"));
    EXPECT_EQ(m_ui.messenger.beeps, 5);
    // Delete as X11 sends it removes, it is not typed.
    box(4)->setCursorPosition(0);
    // The event carries the character 0x7f, which is no digit, so a rule that looked at the text
    // alone would refuse it with a beep. With the cursor at the start, the key takes the 4 from
    // "42".
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier, QStringLiteral("\x7f"));
    QApplication::sendEvent(box(4), &del);
    EXPECT_EQ(box(4)->text(), QStringLiteral("2"));
    EXPECT_EQ(m_ui.messenger.beeps, 5);
}

// A paste is taken whole or not at all: "12ab" leaves the cost empty instead of keeping "12", and
// a refusal beeps once however many characters are wrong.
TEST_F(ItemEditorTest, PastedTextObeysTheBoxsRule)
{
    struct Case {
        int box;
        const char *before, *pasted, *after;
        int beeps;
    };
    // In the third case ".5" is fine by itself, but after "1.5" it would give "1.5.5" with two
    // points, so the rule has to judge the resulting text and not just the pasted part.
    const Case cases[] = {
        {3, "", "12ab", "", 1}, {3, "", "-5", "", 1}, {3, "1.5", ".5", "1.5", 1}, {3, "", "12.75", "12.75", 0},
        {4, "", "1e3", "", 1},  {5, "", "+5", "", 1}, {6, "", "250", "250", 0},   {0, "", "AB_%1", "AB_%1", 0},
    };
    open(true);
    for (const Case &c : cases) {
        box(c.box)->setText(QString::fromLatin1(c.before));
        // Puts the cursor at the end with nothing selected, so the paste is added to the old text
        // and does not replace it.
        box(c.box)->end(false);
        m_ui.messenger.clear();
        QGuiApplication::clipboard()->setText(QString::fromLatin1(c.pasted));
        QTest::keyClick(box(c.box), Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(box(c.box)->text(), QString::fromLatin1(c.after)) << c.pasted;
        EXPECT_EQ(m_ui.messenger.beeps, c.beeps) << c.pasted;
    }
}

TEST_F(ItemEditorTest, AServiceLocksTheQuantitiesAndIsStoredAsOneOnHand)
{
    open(true);
    // The quantities 12, 3 and 4 are filled in on purpose: OK has to store 1, 0 and 0 for a
    // service whatever the boxes held before they were locked.
    fill({"LAB-1", "On-site labour", "", "75", "12", "3", "4"});
    cats()->setCurrentIndex(cats()->findText(QStringLiteral("Service")));
    for (int i : {4, 5, 6})
        EXPECT_FALSE(box(i)->isEnabled()) << i;
    EXPECT_FALSE(button("cmdOrdToHand")->isEnabled());
    // Going back to another category must unlock the boxes and the button again, so the lock
    // follows the current choice.
    cats()->setCurrentIndex(cats()->findText(QStringLiteral("Hardware")));
    for (int i : {4, 5, 6})
        EXPECT_TRUE(box(i)->isEnabled()) << i;
    EXPECT_TRUE(button("cmdOrdToHand")->isEnabled());
    cats()->setCurrentIndex(cats()->findText(QStringLiteral("Service")));
    button("cmdOk")->click();
    const ItemRec &it = m_ui.state.curItem;
    EXPECT_TRUE(it.accepted);
    EXPECT_EQ(m_dialog->result(), QDialog::Accepted);
    EXPECT_EQ(it.onHand, 1);
    EXPECT_EQ(it.reorderAt, 0);
    EXPECT_EQ(it.onOrder, 0);
    EXPECT_EQ(it.category, QStringLiteral("Service"));
    EXPECT_EQ(it.description, QStringLiteral("On-site labour"));  // no bar without a second line
    EXPECT_EQ(it.updated, QStringLiteral("5/4/2026"));
}

// The sum is capped, not refused: 99990 + 20 would be 100010, so 99999 goes on hand and on order
// still drops to 0. Two boxes with eight nines add up to 199999998, which fits a 32-bit int before
// the cap is applied.
TEST_F(ItemEditorTest, AddToMovesTheOrderIntoStockUpToTheBoxesLimit)
{
    struct Case {
        const char *onHand, *onOrder, *newOnHand, *newOnOrder;
        int beeps;
    };
    const Case cases[] = {
        {"99990", "20", "99999", "0", 0},
        {"5", "3", "8", "0", 0},
        {"99999999", "99999999", "99999", "0", 0},
        {"0", "0", "0", "0", 0},
        {"", "4", "", "4", 1},  // an empty box only beeps
        {"4", "", "4", "", 1},
    };
    // The stored item is in Cables, so the button is enabled; for a service it would be disabled
    // and click() would do nothing. One dialog serves all the cases, since each sets both boxes
    // anew.
    open(false);
    for (const Case &c : cases) {
        box(4)->setText(QString::fromLatin1(c.onHand));
        box(6)->setText(QString::fromLatin1(c.onOrder));
        m_ui.messenger.clear();
        button("cmdOrdToHand")->click();
        EXPECT_EQ(box(4)->text(), QString::fromLatin1(c.newOnHand)) << c.onHand << "+" << c.onOrder;
        EXPECT_EQ(box(6)->text(), QString::fromLatin1(c.newOnOrder)) << c.onHand << "+" << c.onOrder;
        EXPECT_EQ(m_ui.messenger.beeps, c.beeps) << c.onHand << "+" << c.onOrder;
        EXPECT_TRUE(m_ui.messenger.shown.isEmpty());
    }
}

TEST_F(ItemEditorTest, OkRefusesAnEmptyBoxOrNoCategoryAndKeepsTheTrimmedTexts)
{
    struct Case {
        QStringList texts;
        bool category;
    };
    // Each case breaks one condition and meets the others. The second description line is empty in
    // most of them and is not the cause, but in the third it is filled and does not make up for a
    // blank first line.
    const Case refused[] = {
        {{"A1", "Line", "", "5", "1", "1", "1"}, false},
        {{"", "Line", "", "5", "1", "1", "1"}, true},
        {{"A1", "   ", "two", "5", "1", "1", "1"}, true},  // only blanks counts as empty
        {{"A1", "Line", "", "", "1", "1", "1"}, true},
        {{"A1", "Line", "", "5", "1", "", "1"}, true},
    };
    open(true);
    // A refusal leaves the dialog open and the record not accepted, so the same dialog can take
    // the next case.
    for (const Case &c : refused) {
        fill(c.texts);
        // Index -1 takes the choice away again, as if no category had been picked.
        cats()->setCurrentIndex(c.category ? 0 : -1);
        m_ui.messenger.clear();
        button("cmdOk")->click();
        EXPECT_EQ(m_ui.messenger.texts(), QStringList{QStringLiteral("Select a Category & fill in ALL information.")})
            << c.texts.join(u',').toStdString();
        EXPECT_EQ(m_ui.messenger.shown.last().title, QStringLiteral("ERROR"));
        EXPECT_EQ(m_ui.messenger.beeps, 1);
        EXPECT_TRUE(m_dialog->isVisible());
        EXPECT_FALSE(m_ui.state.curItem.accepted);
    }
    EXPECT_EQ(box(1)->text(), QStringLiteral("Line"));

    // The second line holds blanks alone, so it is trimmed to nothing and the stored description
    // gets no bar. "12." loses its point before it is stored both as text and as a number.
    fill({"  A1 ", " Line one ", "  ", "12.", "1", "2", "3"});
    cats()->setCurrentIndex(1);
    m_ui.messenger.clear();
    button("cmdOk")->click();
    EXPECT_TRUE(m_ui.messenger.shown.isEmpty());
    const ItemRec &it = m_ui.state.curItem;
    EXPECT_TRUE(it.accepted);
    EXPECT_EQ(it.itemNum, QStringLiteral("A1"));
    EXPECT_EQ(it.description, QStringLiteral("Line one"));
    EXPECT_EQ(it.shownCost, QStringLiteral("12"));  // the last point goes
    EXPECT_EQ(it.cost, Currency::parse(QStringLiteral("12")));
    EXPECT_EQ(it.onHand, 1);
    EXPECT_EQ(it.reorderAt, 2);
    EXPECT_EQ(it.onOrder, 3);
    EXPECT_EQ(it.category, QStringLiteral("Cables"));
}

TEST_F(ItemEditorTest, TwoDescriptionLinesAreJoinedWithABarAndSplitAgain)
{
    struct Case {
        const char *line1, *line2, *stored;
    };
    const QString full45(45, u'x');
    // In the last case the text "a|b|c" has two bars, and splitting at the first one gives back
    // "a" and "b|c" just as they were entered.
    const Case cases[] = {
        {"Desktop", "tower", "Desktop|tower"},
        {"Desktop", "", "Desktop"},
        {"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx", "", "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"},
        {"a", "b|c", "a|b|c"},
    };
    for (const Case &c : cases) {
        open(true);
        fill({"A1", QString::fromLatin1(c.line1), QString::fromLatin1(c.line2), "1", "0", "0", "0"});
        cats()->setCurrentIndex(0);
        button("cmdOk")->click();
        // Stops the test on a wrong value, because the reopened dialog below reads this same
        // record.
        ASSERT_EQ(m_ui.state.curItem.description, QString::fromLatin1(c.stored));
        // Opened again for an edit, the lines come back as typed.
        m_ui.state.curItem.isNew = false;
        // Built directly because open(false) would overwrite the record with PC-1. The dialog is
        // not shown either, so its constructor alone has to fill the boxes.
        m_dialog = std::make_unique<ItemEditor>(*m_ui.ctx);
        EXPECT_EQ(box(1)->text(), QString::fromLatin1(c.line1));
        EXPECT_EQ(box(2)->text(), QString::fromLatin1(c.line2));
    }
    // Confirms that the long literal in the table really has 45 characters, the most a description
    // line takes.
    EXPECT_EQ(QString::fromLatin1(cases[2].line1), full45);
}

TEST_F(ItemEditorTest, EnterIsOkAndEscAndTheFrameAreCancel)
{
    open(false);
    box(3)->setFocus();
    QTest::keyClick(box(3), Qt::Key_Return);
    EXPECT_TRUE(m_ui.state.curItem.accepted);
    EXPECT_EQ(m_dialog->result(), QDialog::Accepted);

    open(false);
    box(1)->setFocus();
    // Changes the box but not the record, which shows that edits reach curItem through OK and not
    // while typing.
    type(box(1), QStringLiteral("X"));
    QTest::keyClick(box(1), Qt::Key_Escape);
    EXPECT_FALSE(m_ui.state.curItem.accepted);
    EXPECT_EQ(m_dialog->result(), QDialog::Rejected);
    EXPECT_EQ(m_ui.state.curItem.description, QStringLiteral("Desktop|tower|black"));  // untouched

    open(false);
    // Set by hand so that closing has to clear the mark; with the mark already false, a close that
    // ignored it would pass as well.
    m_ui.state.curItem.accepted = true;
    m_dialog->close();
    EXPECT_FALSE(m_ui.state.curItem.accepted);
    EXPECT_FALSE(m_dialog->isVisible());
}

TEST_F(ItemEditorTest, ShownThroughTheSeamItIsGoneAfterwardsAndTellsTheResult)
{
    m_ui.state.curItem = {};
    m_ui.state.curItem.isNew = true;
    // A QPointer turns null when its object is destroyed, which lets the test see after showFor
    // that the dialog is gone without touching freed memory.
    QPointer<QDialog> seen;
    // The handler plays the user while showFor runs. It fills the number, both description lines
    // and the cost; the quantities keep their starting 0, which is enough for OK.
    m_ui.dialogs.onDialog([&seen](QDialog &d) {
        seen = &d;
        d.findChild<QComboBox *>(QStringLiteral("cmbCats"))->setCurrentIndex(0);
        for (int i = 0; i < 4; ++i)
            d.findChild<QLineEdit *>(QStringLiteral("txtadd_%1").arg(i))->setText(QStringLiteral("1"));
        d.findChild<QPushButton *>(QStringLiteral("cmdOk"))->click();
        return d.result();
    });
    EXPECT_TRUE(ItemEditor::showFor(*m_ui.ctx, nullptr));
    EXPECT_EQ(m_ui.dialogs.dialogsShown, QStringList{QStringLiteral("Add new item")});
    EXPECT_TRUE(seen.isNull());
    // With a dialog that is rejected, the same call has to report false.
    m_ui.dialogs.onDialog([](QDialog &d) {
        d.reject();
        return d.result();
    });
    EXPECT_FALSE(ItemEditor::showFor(*m_ui.ctx, nullptr));
}

} // namespace
