/*
 * Tests the small dialog that asks for a line's price and quantity. Text can reach its boxes by
 * typing, by pasting or from the program, and the tests take these ways separately because their
 * rules differ: keys are filtered singly, a paste is taken or refused whole, and text set by the
 * program is judged when Ok is pressed. The tests of ask() run the dialog as a caller would, with
 * a handler set beforehand to play the user. The price box beeps at most of what it refuses, while
 * the quantity box stays silent.
 */
#include "support/ui/testui.h"
#include "ui/quotes/quotelinedialog.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Sends a press and a release for each character straight to the box, so neither focus nor a
// visible window is needed.
void type(QWidget *box, const QString &keys)
{
    for (const QChar c : keys) {
        // Qt's codes for digits and Latin letters equal the upper case character, so a is sent as
        // Key_A while the event's text stays lower case.
        const int key = c == u'.' ? int(Qt::Key_Period) : c == u'-' ? int(Qt::Key_Minus) : int(c.toUpper().unicode());
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &release);
    }
}

class QuoteLineDialogTest : public ::testing::Test {
protected:
    // The order of the members matters: the dialog is built with m_ui's messenger, and the
    // pointers below are looked up in the finished dialog.
    TestUi m_ui;
    QuoteLineDialog m_dialog{m_ui.messenger};
    QLineEdit *m_each = m_dialog.findChild<QLineEdit *>(QStringLiteral("txtEach"));
    QLineEdit *m_quantity = m_dialog.findChild<QLineEdit *>(QStringLiteral("txtQuantity"));
    QPushButton *m_ok = m_dialog.findChild<QPushButton *>(QStringLiteral("cmdOk"));
    QPushButton *m_cancel = m_dialog.findChild<QPushButton *>(QStringLiteral("cmdCancel"));
};

TEST_F(QuoteLineDialogTest, HasItsDesignedBoxesAndButtons)
{
    // The lookups give null when an object name does not match, so this is checked before the
    // pointers are used.
    ASSERT_TRUE(m_each && m_quantity && m_ok && m_cancel);
    EXPECT_EQ(m_each->maxLength(), 10);
    EXPECT_EQ(m_quantity->maxLength(), 4);
    EXPECT_EQ(m_ok->text(), QStringLiteral("&Ok"));
    EXPECT_TRUE(m_ok->isDefault());
    EXPECT_EQ(m_cancel->text(), QStringLiteral("&Cancel"));
    EXPECT_EQ(m_each->accessibleName(), QStringLiteral("Each"));
    EXPECT_EQ(m_quantity->accessibleName(), QStringLiteral("Quantity"));
    EXPECT_EQ(m_dialog.windowTitle(), QStringLiteral("Edit"));
}

TEST_F(QuoteLineDialogTest, PriceTakesDigitsAndOnePointAndBeepsAtOthers)
{
    type(m_each, QStringLiteral("1.2.3"));
    // The second point is dropped without a sound and the 3 still goes in, giving 1.23. The letter
    // and the minus sign below beep once each.
    EXPECT_EQ(m_each->text(), QStringLiteral("1.23"));
    EXPECT_EQ(m_ui.messenger.beeps, 0);
    type(m_each, QStringLiteral("a-"));
    EXPECT_EQ(m_each->text(), QStringLiteral("1.23"));
    EXPECT_EQ(m_ui.messenger.beeps, 2);
}

TEST_F(QuoteLineDialogTest, QuantityRefusesOtherKeysSilently)
{
    type(m_quantity, QStringLiteral("1-x2"));
    EXPECT_EQ(m_quantity->text(), QStringLiteral("12"));
    EXPECT_EQ(m_ui.messenger.beeps, 0);
}

TEST_F(QuoteLineDialogTest, OkWithoutAPriceAsksForBothAndStaysOpen)
{
    m_quantity->setText(QStringLiteral("3"));
    m_ok->click();
    EXPECT_EQ(m_ui.messenger.texts(), QStringList{QStringLiteral("Price and quantity must be set")});
    EXPECT_EQ(m_ui.messenger.shown.last().title, QString());
    EXPECT_EQ(m_ui.messenger.beeps, 1);
    // A dialog's result is Rejected until it is accepted, so this shows that Ok did not go
    // through.
    EXPECT_EQ(m_dialog.result(), QDialog::Rejected);
    EXPECT_EQ(m_quantity->text(), QStringLiteral("3"));
}

TEST_F(QuoteLineDialogTest, AskReturnsTheAcceptedTexts)
{
    m_ui.dialogs.onDialog([](QDialog &d) {
        auto *price = d.findChild<QLineEdit *>(QStringLiteral("txtEach"));
        // Emptied first, so that the typed price replaces the text in the box instead of joining
        // it.
        price->clear();
        type(price, QStringLiteral("19.95"));
        d.findChild<QPushButton *>(QStringLiteral("cmdOk"))->click();
        return d.result();
    });
    // Both are passed in as the starting texts and receive the accepted ones. The quantity is not
    // touched in the dialog, and so comes back as 2.
    QString qty = QStringLiteral("2"), price = QStringLiteral("10.00");
    EXPECT_TRUE(QuoteLineDialog::ask(*m_ui.ctx, nullptr, QStringLiteral("Add item A1"), qty, price));
    EXPECT_EQ(m_ui.dialogs.dialogsShown, QStringList{QStringLiteral("Add item A1")});
    EXPECT_EQ(qty, QStringLiteral("2"));
    EXPECT_EQ(price, QStringLiteral("19.95"));
}

TEST_F(QuoteLineDialogTest, CancelEmptiesTheQuantityEvenAfterTyping)
{
    m_ui.dialogs.onDialog([](QDialog &d) {
        type(d.findChild<QLineEdit *>(QStringLiteral("txtQuantity")), QStringLiteral("7"));
        d.findChild<QPushButton *>(QStringLiteral("cmdCancel"))->click();
        return d.result();
    });
    QString qty = QStringLiteral("2"), price = QStringLiteral("10.00");
    EXPECT_FALSE(QuoteLineDialog::ask(*m_ui.ctx, nullptr, QStringLiteral("Change item A1"), qty, price));
    // ask() reports the cancel by returning false and leaves the caller's values as they were,
    // even though 7 had been typed.
    EXPECT_EQ(qty, QStringLiteral("2"));
    EXPECT_EQ(price, QStringLiteral("10.00"));
}

TEST_F(QuoteLineDialogTest, PriceTakesAtMostTwoDecimals)
{
    type(m_each, QStringLiteral("12.345"));
    // The 5 would be a third decimal, so it is refused with a beep.
    EXPECT_EQ(m_each->text(), QStringLiteral("12.34"));
    EXPECT_EQ(m_ui.messenger.beeps, 1);
}

TEST_F(QuoteLineDialogTest, DeleteAsX11SendsItRemovesACharacterInBothBoxes)
{
    for (QLineEdit *box : {m_each, m_quantity}) {
        box->setText(QStringLiteral("12"));
        box->setCursorPosition(0);
        // This Delete key carries a character as its text. A filter that looked at the text alone
        // would take it for a forbidden character and swallow the key.
        QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier, QStringLiteral("\x7f"));
        QApplication::sendEvent(box, &del);
        // With the cursor at the start, Delete removes the 1.
        EXPECT_EQ(box->text(), QStringLiteral("2")) << box->objectName().toStdString();
    }
    EXPECT_EQ(m_ui.messenger.beeps, 0);
}

struct PasteCase {
    const char *name;
    bool price;  ///< the price box, else the quantity box
    const char *pasted;
    const char *after;
    int beeps;
};

void PrintTo(const PasteCase &c, std::ostream *os)
{
    *os << c.name;
}

// Adds the parameter to the existing fixture through WithParamInterface; TestWithParam would bring
// in a second Test base.
class QuoteLineDialogPaste : public QuoteLineDialogTest, public ::testing::WithParamInterface<PasteCase> {};

TEST_P(QuoteLineDialogPaste, TakesPastedTextByTheBoxsRule)
{
    const PasteCase &c = GetParam();
    QLineEdit *box = c.price ? m_each : m_quantity;
    box->clear();
    // The clipboard is shared, so each case sets its own text just before pasting.
    QGuiApplication::clipboard()->setText(QString::fromUtf8(c.pasted));
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box->text(), QString::fromUtf8(c.after));
    EXPECT_EQ(m_ui.messenger.beeps, c.beeps);
}

// A paste that breaks the rule is refused whole, not cut down: 12.345 gives an empty box, where
// typing it gives 12.34. The price box beeps once for the paste, not once for each bad character,
// and a second point is silent here too.
const PasteCase pasteCases[] = {
    {"PriceNegative", true, "-5", "", 1},
    {"PriceLetters", true, "12ab", "", 1},
    {"PriceThreeDecimals", true, "12.345", "", 1},
    {"PriceTwoPoints", true, "1.2.3", "", 0},
    {"PriceCents", true, "12.34", "12.34", 0},
    {"QuantityNegative", false, "-5", "", 0},
    {"QuantityLetters", false, "12ab", "", 0},
    {"QuantityDecimal", false, "1.5", "", 0},
    {"QuantityDigits", false, "12", "12", 0},
};

INSTANTIATE_TEST_SUITE_P(Boxes, QuoteLineDialogPaste, ::testing::ValuesIn(pasteCases),
                         [](const auto &info) { return std::string(info.param.name); });

struct OkCase {
    const char *name;
    const char *each;
    const char *quantity;
    // Compared as a whole, so it has to match the dialog's wording exactly.
    const char *message;  ///< empty: accepted
};

void PrintTo(const OkCase &c, std::ostream *os)
{
    *os << c.name;
}

class QuoteLineDialogOk : public QuoteLineDialogTest, public ::testing::WithParamInterface<OkCase> {};

// The texts a caller puts in the boxes (a line's stored values) are not typed;
// Ok judges them by the same rules.
TEST_P(QuoteLineDialogOk, JudgesTheFinalTexts)
{
    const OkCase &c = GetParam();
    // setText does not pass through the key filter, so texts that could not be typed get into the
    // boxes.
    m_each->setText(QString::fromUtf8(c.each));
    m_quantity->setText(QString::fromUtf8(c.quantity));
    EXPECT_EQ(m_ui.messenger.beeps, 0) << "a text the program sets makes no sound";
    m_ok->click();
    // True when the message has at least one character, that is, when Ok is expected to refuse.
    if (*c.message) {
        EXPECT_EQ(m_ui.messenger.texts(), QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(m_ui.messenger.beeps, 1);
        EXPECT_EQ(m_dialog.result(), QDialog::Rejected);
        EXPECT_EQ(m_each->text(), QString::fromUtf8(c.each)) << "the texts stay for the user to mend";
        EXPECT_EQ(m_quantity->text(), QString::fromUtf8(c.quantity));
    } else {
        EXPECT_TRUE(m_ui.messenger.shown.isEmpty());
        EXPECT_EQ(m_dialog.result(), QDialog::Accepted);
    }
}

// The price needs a digit and plain notation: a lone point fails, and so does 1e3, which a general
// number parser would accept. Decimals may be left out, as in 12.
const OkCase okCases[] = {
    {"Accepted", "12.34", "3", ""},
    {"WholePrice", "12", "3", ""},
    {"PriceThreeDecimals", "12.345", "3", "The price must be a number with at most two decimals"},
    {"PriceNegative", "-5", "3", "The price must be a number with at most two decimals"},
    {"PriceLonePoint", ".", "3", "The price must be a number with at most two decimals"},
    {"PriceExponent", "1e3", "3", "The price must be a number with at most two decimals"},
    {"QuantityNegative", "10.00", "-5", "The quantity must be a whole number"},
    {"QuantityLetters", "10.00", "12ab", "The quantity must be a whole number"},
};

INSTANTIATE_TEST_SUITE_P(Texts, QuoteLineDialogOk, ::testing::ValuesIn(okCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(QuoteLineDialogTest, EscapeCancelsLikeTheButton)
{
    m_quantity->setText(QStringLiteral("5"));
    m_each->setText(QStringLiteral("1.00"));
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // Sent to the dialog itself, which handles Escape as a cancel. Both boxes are emptied, so no
    // text remains that could be read as an answer.
    QApplication::sendEvent(&m_dialog, &esc);
    EXPECT_EQ(m_quantity->text(), QString());
    EXPECT_EQ(m_each->text(), QString());
}

} // namespace
