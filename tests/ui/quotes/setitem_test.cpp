/*
 * Tests the dialog that edits an item's price and quantity, with no user present. A test either
 * drives the fixture's own dialog through type(), setText() and clicks, or calls SetItem::ask and
 * answers the dialog from a handler given to ui.dialogs beforehand. The messenger inside TestUi
 * records beeps and messages, which lets a test tell a loud refusal from a silent one.
 */
#include "support/ui/testui.h"
#include "ui/quotes/setitem.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// Sends a press and a release for each character straight to the box, so the box needs no keyboard
// focus.
void type(QWidget *box, const QString &keys)
{
    for (const QChar c : keys) {
        // Qt's codes for letters are those of the capitals: 'a' gives 65, Qt::Key_A, while the
        // event's text stays 'a'.
        const int key = c == u'.' ? Qt::Key_Period : c == u'-' ? Qt::Key_Minus : c.toUpper().unicode();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &release);
    }
}

class SetItemDialog : public ::testing::Test {
protected:
    // Declared before the dialog, which takes its messenger: members are built in this order and
    // destroyed in reverse.
    TestUi ui;
    SetItem dialog{ui.messenger};
    QLineEdit *each = dialog.findChild<QLineEdit *>(QStringLiteral("txtEach"));
    QLineEdit *quantity = dialog.findChild<QLineEdit *>(QStringLiteral("txtQuantity"));
    QPushButton *ok = dialog.findChild<QPushButton *>(QStringLiteral("cmdOk"));
    QPushButton *cancel = dialog.findChild<QPushButton *>(QStringLiteral("cmdCancel"));
};

TEST_F(SetItemDialog, HasItsDesignedBoxesAndButtons)
{
    ASSERT_TRUE(each && quantity && ok && cancel);
    EXPECT_EQ(each->maxLength(), 10);
    EXPECT_EQ(quantity->maxLength(), 4);
    EXPECT_EQ(ok->text(), QStringLiteral("&Ok"));
    EXPECT_TRUE(ok->isDefault());
    EXPECT_EQ(cancel->text(), QStringLiteral("&Cancel"));
    EXPECT_EQ(each->accessibleName(), QStringLiteral("Each"));
    EXPECT_EQ(quantity->accessibleName(), QStringLiteral("Quantity"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Edit"));
}

TEST_F(SetItemDialog, PriceTakesDigitsAndOnePointAndBeepsAtOthers)
{
    type(each, QStringLiteral("1.2.3"));
    // The second point is dropped without a beep, whereas 'a' and '-' below beep once each, hence
    // the count of 2.
    EXPECT_EQ(each->text(), QStringLiteral("1.23"));
    EXPECT_EQ(ui.messenger.beeps, 0);
    type(each, QStringLiteral("a-"));
    EXPECT_EQ(each->text(), QStringLiteral("1.23"));
    EXPECT_EQ(ui.messenger.beeps, 2);
}

TEST_F(SetItemDialog, QuantityRefusesOtherKeysSilently)
{
    type(quantity, QStringLiteral("1-x2"));
    EXPECT_EQ(quantity->text(), QStringLiteral("12"));
    EXPECT_EQ(ui.messenger.beeps, 0);
}

TEST_F(SetItemDialog, OkWithoutAPriceAsksForBothAndStaysOpen)
{
    quantity->setText(QStringLiteral("3"));
    ok->click();
    EXPECT_EQ(ui.messenger.texts(), QStringList{QStringLiteral("Price and quantity must be set")});
    EXPECT_EQ(ui.messenger.shown.last().title, QString());
    EXPECT_EQ(ui.messenger.beeps, 1);
    // Rejected is also the result a QDialog starts with, so this says that OK did not accept; the
    // 3 kept below shows the boxes were not emptied, as cancelling does.
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(quantity->text(), QStringLiteral("3"));
}

TEST_F(SetItemDialog, AskReturnsTheAcceptedTexts)
{
    ui.dialogs.onDialog([](QDialog &d) {
        auto *price = d.findChild<QLineEdit *>(QStringLiteral("txtEach"));
        // Without clearing, the typed text would join whatever the box was opened with.
        price->clear();
        type(price, QStringLiteral("19.95"));
        d.findChild<QPushButton *>(QStringLiteral("cmdOk"))->click();
        return d.result();
    });
    QString qty = QStringLiteral("2"), price = QStringLiteral("10.00");
    EXPECT_TRUE(SetItem::ask(*ui.ctx, nullptr, QStringLiteral("Add item A1"), qty, price));
    EXPECT_EQ(ui.dialogs.dialogsShown, QStringList{QStringLiteral("Add item A1")});
    EXPECT_EQ(qty, QStringLiteral("2"));
    EXPECT_EQ(price, QStringLiteral("19.95"));
}

TEST_F(SetItemDialog, CancelEmptiesTheQuantityEvenAfterTyping)
{
    ui.dialogs.onDialog([](QDialog &d) {
        type(d.findChild<QLineEdit *>(QStringLiteral("txtQuantity")), QStringLiteral("7"));
        d.findChild<QPushButton *>(QStringLiteral("cmdCancel"))->click();
        return d.result();
    });
    QString qty = QStringLiteral("2"), price = QStringLiteral("10.00");
    EXPECT_FALSE(SetItem::ask(*ui.ctx, nullptr, QStringLiteral("Change item A1"), qty, price));
    // The typed 7 does not reach the caller: when ask returns false, both strings are as they were
    // passed in.
    EXPECT_EQ(qty, QStringLiteral("2"));
    EXPECT_EQ(price, QStringLiteral("10.00"));
}

TEST_F(SetItemDialog, EscapeCancelsLikeTheButton)
{
    quantity->setText(QStringLiteral("5"));
    each->setText(QStringLiteral("1.00"));
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&dialog, &esc);
    EXPECT_EQ(quantity->text(), QString());
    EXPECT_EQ(each->text(), QString());
}

} // namespace
