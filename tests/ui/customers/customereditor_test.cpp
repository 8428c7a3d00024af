/*
 * Drives the customer editor through the customers window on a database file, then reads back the
 * stored row, the number counter and the messages shown. A test first registers a handler with the
 * dialog runner and queues answers to questions, then clicks New or Edit; the handler fills the
 * boxes and presses buttons while the dialog is up, and its return value is the dialog's result.
 * Changes by another copy of the program are played by running the data tool on the same file in
 * the middle of a handler. Boxes and columns are matched by position, from txtCust_0 to
 * txtCust_19.
 */
#include "core/customers/customerrec.h"
#include "core/data/schema.h"
#include "core/data/selectedrows.h"
#include "support/customerfixture.h"
#include "support/datatoolrun.h"
#include "support/ui/testui.h"
#include "ui/common/grid.h"
#include "ui/common/modaldialog.h"
#include "ui/customers/customereditor.h"
#include "ui/customers/customerswindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <QTextCursor>
#include <functional>
#include "support/ui/keytyping.h"

#include <gtest/gtest.h>

namespace {

// The index is the number in the matching box's name, txtCust_0 to txtCust_19, and also the
// column's place in the list row() returns. Position 10 is the notes, 18 the margin and 19 the
// customer number, so a change of order here breaks the loops below.
const char *const Columns[] = {"First_Name", "Last_Name", "Company", "Street", "City", "State", "Zip",
                               "Phone_Home", "Phone_Work", "Fax", "Notes", "SFirst_Name", "SLast_Name",
                               "SStreet", "SCity", "SState", "SZip", "SPhone", "Margin", "CustomerID"};

/// The customers window on a real file, with customer 7 chosen, and the editor it opens.
class CustomerEditorTest : public ::testing::Test {
protected:
    // The records go in before reload() and before the window is built, so the window starts with
    // the account and customer already there.
    CustomerEditorTest()
    {
        Database &db = m_ui.state.db();
        CustomerFixture::addAccount(db, QStringLiteral("ACME"));
        CustomerFixture::addCustomer(db, {7, "Ann", "Abbot", "ABC Corp", "Boston", "GENERAL", "15", true});
        CustomerFixture::addQuote(db, {101, 7, QDateTime(QDate(2024, 1, 5), QTime(10, 0)), "PO-1", false, false,
                                       {"A1|1.00|1"}});
        // Fixes the next number to be given, which is why the tests look for their first new
        // customer under 20.
        m_ui.file.exec(QStringLiteral("UPDATE Admin SET CustomerNumber = 20"));
        m_ui.reload();
        m_window = std::make_unique<CustomersWindow>(*m_ui.ctx);
        m_window->resize(900, 700);
        m_window->show();
        QApplication::processEvents();
    }

    // EXPECT is used because ASSERT cannot stand in a function that returns a value. A wrong name
    // is printed, and the null pointer goes back to the caller.
    template <typename T> T *w(const QString &name)
    {
        T *found = m_window->findChild<T *>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    // Goes through the window's own search by number, so the customer is read the way a user would
    // have it. Changes a test makes to the row beforehand are therefore picked up here.
    void chooseSeven()
    {
        w<QRadioButton>(QStringLiteral("opSrch_3"))->click();
        w<QLineEdit>(QStringLiteral("txtCust"))->setText(QStringLiteral("7"));
        w<QPushButton>(QStringLiteral("cmdFindCust"))->click();
        ASSERT_EQ(w<QComboBox>(QStringLiteral("cmbCust"))->currentIndex(), 0);
    }
    // Gives null for position 10, because the notes are a QPlainTextEdit and not a QLineEdit.
    // Loops over the boxes have to branch to notes() there.
    static QLineEdit *box(QDialog &d, int i) { return d.findChild<QLineEdit *>(QStringLiteral("txtCust_%1").arg(i)); }
    static QPlainTextEdit *notes(QDialog &d) { return d.findChild<QPlainTextEdit *>(QStringLiteral("txtCust_10")); }
    static QPushButton *button(QDialog &d, const char *name) { return d.findChild<QPushButton *>(QString::fromLatin1(name)); }
    static QComboBox *account(QDialog &d) { return d.findChild<QComboBox *>(QStringLiteral("cmbAcct")); }
    /// Fills a new customer's bill-to block, chooses an account and copies bill-to with ">>".
    static void fillNew(QDialog &d, const QString &last)
    {
        // The margin is left alone, since a new customer's dialog already starts it at 0.
        box(d, 0)->setText(QStringLiteral("Nina"));
        box(d, 1)->setText(last);
        box(d, 3)->setText(QStringLiteral("1 Main St"));
        // Chosen by name, so the order of the account list does not matter.
        account(d)->setCurrentIndex(account(d)->findText(QStringLiteral("ACME")));
        // Comes last, because the copy takes what the bill-to boxes hold at that moment.
        button(d, "cmdMove")->click();
    }

    QVariant value(const QString &sql, const QVariantList &values = {})
    {
        // The database call's result tests false when it worked, hence EXPECT_FALSE. The statement
        // is printed on failure, as many tests share this helper.
        QVariant v;
        EXPECT_FALSE(m_ui.state.db().scalar(sql, values, &v)) << sql.toStdString();
        return v;
    }
    int counter() { return value(QStringLiteral("SELECT CustomerNumber FROM Admin")).toInt(); }
    int customers() { return value(QStringLiteral("SELECT COUNT(*) FROM customers")).toInt(); }
    QString field(int number, const char *column)
    {
        // A column name cannot be bound as a parameter, so it is put into the text; the number is
        // bound. The value comes back as text, so a flag reads "0" or "1".
        return value(QStringLiteral("SELECT %1 FROM customers WHERE CustomerID = ?").arg(QLatin1String(column)), {number})
            .toString();
    }
    QString chosenLine() { return w<QComboBox>(QStringLiteral("cmbCust"))->currentText(); }
    /// A customer's stored row as text by column, all but the change counter.
    QStringList row(int number)
    {
        // Stays empty when the customer does not exist, so check the size or a known value before
        // relying on positions.
        QStringList out;
        SelectedRows q;
        EXPECT_FALSE(m_ui.state.db().select(q, QStringLiteral("SELECT * FROM customers WHERE CustomerID = ?"), {number}));
        while (q.next()) {
            // Every column but the change counter.
            const int counter = q.indexOf(Schema::changeCountColumn());
            // The counter is left out by name and the others keep the table's order. This gives 23
            // values: the 20 in Columns, then the account at 20, the tax flag at 21 and the e-mail
            // address at 22.
            for (int c = 0; c < q.columnCount(); ++c) {
                if (c != counter)
                    out << q.text(c);
            }
        }
        return out;
    }
    // Plays another copy of the program by changing the same file outside the window. The exit
    // code is checked here, so callers need not look at it.
    int tool(const QStringList &args)
    {
        QString out, err;
        const int code = DataToolRun::run(args, &out, &err);
        EXPECT_EQ(code, 0) << err.toStdString();
        return code;
    }

    // Declared before the window, which is built on its context, so the window is destroyed first.
    TestUi m_ui;
    std::unique_ptr<CustomersWindow> m_window;
};

// ---- adding --------------------------------------------------------------------------------

TEST_F(CustomerEditorTest, ANewCustomerTakesTheCounterAndIsChosenAtOnce)
{
    // The status is caught inside the handler, because it is back to "Ready" by the time the click
    // on New returns.
    QString status;
    m_ui.dialogs.onDialog([&](QDialog &d) {
        status = m_ui.main.status;
        EXPECT_EQ(d.windowTitle(), "New customer");
        // What a new customer starts with: taxable, a margin of 0 and no account chosen, so the
        // user has to pick one.
        EXPECT_TRUE(d.findChild<QCheckBox *>(QStringLiteral("ckTaxable"))->isChecked());
        EXPECT_EQ(box(d, 18)->text(), "0");
        EXPECT_EQ(account(d)->currentIndex(), -1);
        fillNew(d, QStringLiteral("Zorn"));
        d.findChild<QCheckBox *>(QStringLiteral("ckTaxable"))->setChecked(false);
        button(d, "cmdOK")->click();
        return d.result();
    });
    // Returns only once the handler has finished with the dialog, so the handler must be
    // registered first and the checks below see the final state.
    w<QPushButton>(QStringLiteral("cmdNew"))->click();
    EXPECT_EQ(status, "Editing Customer");
    EXPECT_EQ(m_ui.main.status, "Ready");
    EXPECT_TRUE(m_ui.messenger.shown.isEmpty()) << m_ui.messenger.texts().join(u'|').toStdString();
    EXPECT_EQ(field(20, "Last_Name"), "Zorn");
    EXPECT_EQ(field(20, "SStreet"), "1 Main St");
    EXPECT_EQ(field(20, "AcctName"), "ACME");
    EXPECT_EQ(field(20, "Taxable"), "0");
    // The new customer took 20, the value the counter held, and the counter moved on to the next
    // free number.
    EXPECT_EQ(counter(), 21);
    // Chosen, read and its (empty) quote list shown, without a search.
    EXPECT_TRUE(w<QGroupBox>(QStringLiteral("frmCustomer"))->isVisible());
    EXPECT_TRUE(chosenLine().contains(QStringLiteral("Zorn,Nina[C#20]"))) << chosenLine().toStdString();
    EXPECT_TRUE(w<QPushButton>(QStringLiteral("cmdEdit"))->isEnabled());
    EXPECT_TRUE(w<QPushButton>(QStringLiteral("cmdNewQuote"))->isEnabled());
    // Row 0 is the heading, so row 1 is the first quote row, and it is blank for a customer
    // without quotes.
    EXPECT_EQ(w<Grid>(QStringLiteral("Grid"))->textMatrix(1, 0), QString());
}

struct OverwriteCase {
    const char *name;
    MsgAnswer answer;
    const char *lastName;  ///< of customer 1 afterwards
    // The counter's value afterwards. It moves only when the customer was really stored.
    int counter;
    bool closes;  ///< on No the dialog stays with what was typed, to change or cancel
};

class CustomerOverwrite : public CustomerEditorTest, public ::testing::WithParamInterface<OverwriteCase> {};

// With the counter at 100000 the number wraps to 1, which customer 1 already holds. On Yes that
// row becomes Newman and the counter goes to 2; on No both the row and the counter stay as they
// were.
TEST_P(CustomerOverwrite, AfterTheLastNumberComesOneAndATakenNumberIsOverwrittenOnlyOnYes)
{
    const OverwriteCase &c = GetParam();
    CustomerFixture::addCustomer(m_ui.state.db(), {1, "Old", "Owner", "", "Rye"});
    m_ui.file.exec(QStringLiteral("UPDATE Admin SET CustomerNumber = 100000"));
    // Queued ahead, because the question comes up during the click on OK, inside the handler.
    m_ui.messenger.answer(c.answer);
    bool closed = false;
    QString kept;
    m_ui.dialogs.onDialog([&](QDialog &d) {
        fillNew(d, QStringLiteral("Newman"));
        button(d, "cmdOK")->click();
        // Read straight after the click: on No the result is still not Accepted, and the box
        // checked next still holds the typed name.
        closed = d.result() == QDialog::Accepted;
        kept = box(d, 1)->text();
        return d.result();
    });
    w<QPushButton>(QStringLiteral("cmdNew"))->click();
    EXPECT_EQ(closed, c.closes);
    EXPECT_EQ(kept, "Newman");
    ASSERT_EQ(m_ui.messenger.shown.size(), 1);
    EXPECT_EQ(m_ui.messenger.shown[0].text, "Customer exists, Overwrite...");
    EXPECT_EQ(m_ui.messenger.shown[0].title, "Warning");
    EXPECT_EQ(m_ui.messenger.shown[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(m_ui.messenger.shown[0].icon, MsgIcon::None);
    EXPECT_EQ(field(1, "Last_Name"), c.lastName);
    EXPECT_EQ(counter(), c.counter);
    // Customers 1 and 7 in both cases, since overwriting replaces a row and adds none.
    EXPECT_EQ(customers(), 2);
}

const OverwriteCase overwriteCases[] = {
    {"Yes", MsgAnswer::Yes, "Newman", 2, true},
    {"No", MsgAnswer::No, "Owner", 100000, false},
};

INSTANTIATE_TEST_SUITE_P(Answers, CustomerOverwrite, ::testing::ValuesIn(overwriteCases),
                         [](const auto &info) { return std::string(info.param.name); });

// The number must be settled at the save, not when the dialog opens. The counter stood at 20 on
// opening, the tool takes 20 and moves it on, so this customer has to be stored as 21 and leave
// the counter at 22.
TEST_F(CustomerEditorTest, ANumberAnotherCopyTakesWhileTheDialogIsOpenIsNotGivenTwice)
{
    m_ui.dialogs.onDialog([this](QDialog &d) {
        fillNew(d, QStringLiteral("Later"));
        // Another copy adds a customer, taking number 20, before this one is saved.
        tool({QStringLiteral("demo"), m_ui.file.path(), QStringLiteral("--customers"), QStringLiteral("1")});
        button(d, "cmdOK")->click();
        return d.result();
    });
    w<QPushButton>(QStringLiteral("cmdNew"))->click();
    EXPECT_TRUE(m_ui.messenger.shown.isEmpty()) << m_ui.messenger.texts().join(u'|').toStdString();
    // Number 20 still belongs to the other copy's customer and was not overwritten without a
    // question.
    EXPECT_NE(field(20, "Last_Name"), "Later");
    EXPECT_EQ(field(21, "Last_Name"), "Later");
    EXPECT_EQ(counter(), 22);
}

struct AddFailureCase {
    const char *name;
    const char *setUp;    ///< what the file does to the insert
    const char *message;
};

class CustomerAddFailure : public CustomerEditorTest, public ::testing::WithParamInterface<AddFailureCase> {};

// The file itself is made to refuse the insert, so the failure comes from the database engine and
// not from the editor's own checks. Adding the customer and moving the counter have to stand or
// fall together.
TEST_P(CustomerAddFailure, NothingIsStoredTheCounterStaysAndTheFailureIsNamed)
{
    const AddFailureCase &c = GetParam();
    m_ui.file.exec(QString::fromLatin1(c.setUp));
    m_ui.dialogs.onDialog([](QDialog &d) {
        // Abbot is also customer 7's last name, which is what breaks the unique index in the first
        // case.
        fillNew(d, QStringLiteral("Abbot"));
        button(d, "cmdOK")->click();
        return d.result();
    });
    w<QPushButton>(QStringLiteral("cmdNew"))->click();
    ASSERT_EQ(m_ui.messenger.shown.size(), 1);
    // Only the start is compared, so the message may go on with further detail.
    EXPECT_TRUE(m_ui.messenger.shown[0].text.startsWith(QString::fromLatin1(c.message)))
        << m_ui.messenger.shown[0].text.toStdString();
    EXPECT_EQ(m_ui.messenger.shown[0].title, "ERROR");
    EXPECT_EQ(m_ui.messenger.shown[0].icon, MsgIcon::Exclamation);
    EXPECT_EQ(m_ui.messenger.beeps, 1);
    // The busy state must be taken back on the failure path too.
    EXPECT_FALSE(m_ui.messenger.busy);
    EXPECT_EQ(customers(), 1);
    EXPECT_EQ(counter(), 20);
}

// A duplicate key gets a message that tells the user what to reset, while another failure passes
// on the engine's own words, here the trigger's 'refused'.
const AddFailureCase addFailureCases[] = {
    // The engine refuses the row as a duplicate key (here of a last name a file was given a key on).
    {"DuplicateKey", "CREATE UNIQUE INDEX ux_test ON customers (Last_Name)",
     "Customer already exists, reset Customer Number."},
    {"AnyOtherFailure", "CREATE TRIGGER refuse BEFORE INSERT ON customers BEGIN SELECT RAISE(ABORT, 'refused'); END",
     "Could not add:refused"},
};

INSTANTIATE_TEST_SUITE_P(Failures, CustomerAddFailure, ::testing::ValuesIn(addFailureCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(CustomerEditorTest, CancelStoresNothingAndLeavesTheCounter)
{
    m_ui.dialogs.onDialog([](QDialog &d) {
        fillNew(d, QStringLiteral("Gone"));
        button(d, "cmdCancel")->click();
        return d.result();
    });
    w<QPushButton>(QStringLiteral("cmdNew"))->click();
    EXPECT_EQ(customers(), 1);
    EXPECT_EQ(counter(), 20);
    // The flag tells whether the editor stored something, so it has to stay false after Cancel.
    EXPECT_FALSE(m_ui.state.custBuffer.saved);
    EXPECT_EQ(m_ui.main.status, "Ready");
}

// ---- the boxes -----------------------------------------------------------------------------

TEST_F(CustomerEditorTest, SaveIsRefusedWithoutAShipToAndGrantedAfterMoveWhereTheWorkPhoneWins)
{
    m_ui.dialogs.onDialog([this](QDialog &d) {
        // The blanks are there to be trimmed: both the ship-to box and the stored row read "Nina".
        box(d, 0)->setText(QStringLiteral("  Nina "));
        box(d, 1)->setText(QStringLiteral("Zorn"));
        box(d, 3)->setText(QStringLiteral("1 Main St"));
        box(d, 4)->setText(QStringLiteral("Rye"));
        box(d, 5)->setText(QStringLiteral("NY"));
        box(d, 6)->setText(QStringLiteral("10580"));
        box(d, 7)->setText(QStringLiteral("555-1000"));
        box(d, 8)->setText(QStringLiteral("555-2000"));
        account(d)->setCurrentIndex(0);
        // Everything else that is required is filled in, so the empty ship-to block is what
        // refuses this save.
        button(d, "cmdOK")->click();
        EXPECT_EQ(m_ui.messenger.lastText(), "Need First and Last names, margin, Account, Ship to...");
        EXPECT_EQ(m_ui.messenger.shown.last().title, "ERROR");
        EXPECT_EQ(m_ui.messenger.shown.last().icon, MsgIcon::Information);
        EXPECT_EQ(m_ui.messenger.beeps, 1);
        // A result of 0 before the dialog is finished means that OK neither accepted it nor stored
        // anything.
        EXPECT_TRUE(d.result() == 0 && !m_ui.state.custBuffer.saved);
        button(d, "cmdMove")->click();
        const QStringList ship{box(d, 11)->text(), box(d, 12)->text(), box(d, 13)->text(), box(d, 14)->text(),
                               box(d, 15)->text(), box(d, 16)->text(), box(d, 17)->text()};
        // Bill-to has a company and a fax number that ship-to lacks, so they are left out. Its
        // single phone takes the work number 555-2000 over the home number 555-1000.
        EXPECT_EQ(ship, (QStringList{"Nina", "Zorn", "1 Main St", "Rye", "NY", "10580", "555-2000"}));
        button(d, "cmdOK")->click();
        return d.result();
    });
    w<QPushButton>(QStringLiteral("cmdNew"))->click();
    EXPECT_EQ(field(20, "First_Name"), "Nina");
    EXPECT_EQ(field(20, "SPhone"), "555-2000");
}

TEST_F(CustomerEditorTest, TheMarginTakesTwoDigitsTypedOrPastedAndDeleteAsX11SendsIt)
{
    m_ui.dialogs.onDialog([this](QDialog &d) {
        QLineEdit *margin = box(d, 18);
        margin->clear();
        margin->setFocus();
        // The digit goes in and the letter is refused with one beep.
        QTest::keyClicks(margin, QStringLiteral("1a"));
        EXPECT_EQ(margin->text(), "1");
        EXPECT_EQ(m_ui.messenger.beeps, 1);
        QTest::keyClicks(margin, QStringLiteral("23"));
        EXPECT_EQ(margin->text(), "12");  // no third digit
        // A paste is taken or refused as a whole. Although everything is selected, "-5" leaves the
        // old 12 in place instead of clearing it or keeping the 5.
        QGuiApplication::clipboard()->setText(QStringLiteral("-5"));
        margin->selectAll();
        QTest::keyClick(margin, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(margin->text(), "12");
        margin->setCursorPosition(0);
        // Built by hand so that the Delete key carries the character 0x7f as its text. A filter
        // that looks at the text alone would refuse it as a non-digit; the key has to work as
        // Delete and turn "12" into "2".
        QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier, QStringLiteral("\x7f"));
        QApplication::sendEvent(margin, &del);
        EXPECT_EQ(margin->text(), "2");
        QGuiApplication::clipboard()->setText(QStringLiteral("40"));
        margin->selectAll();
        QTest::keyClick(margin, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(margin->text(), "40");
        button(d, "cmdCancel")->click();
        return d.result();
    });
    w<QPushButton>(QStringLiteral("cmdNew"))->click();
}

TEST_F(CustomerEditorTest, ANameBoxTakesOneLineWhetherTypedOrPasted)
{
    m_ui.dialogs.onDialog([this](QDialog &d) {
        QLineEdit *street = box(d, 3);
        street->setFocus();
        // The line break makes the whole paste refused with a beep, not cut to its first line. The
        // same address on one line is taken.
        QGuiApplication::clipboard()->setText(QStringLiteral("1 Main St\nSuite 4"));
        QTest::keyClick(street, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(street->text(), "");
        EXPECT_EQ(m_ui.messenger.beeps, 1);
        QGuiApplication::clipboard()->setText(QStringLiteral("1 Main St, Suite 4"));
        QTest::keyClick(street, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(street->text(), "1 Main St, Suite 4");
        button(d, "cmdCancel")->click();
        return d.result();
    });
    w<QPushButton>(QStringLiteral("cmdNew"))->click();
}

TEST_F(CustomerEditorTest, CopyPutsElevenLabelledLinesOnTheClipboard)
{
    chooseSeven();
    m_ui.dialogs.onDialog([](QDialog &d) {
        // Copy takes what the boxes show, not what is stored: the clipboard gets "9 Elm", while
        // after Cancel the stored street is still empty.
        box(d, 3)->setText(QStringLiteral("9 Elm"));
        notes(d)->setPlainText(QStringLiteral("Pays late"));
        button(d, "cmdCopy")->click();
        button(d, "cmdCancel")->click();
        return d.result();
    });
    w<QPushButton>(QStringLiteral("cmdEdit"))->click();
    // An empty box still gives its labelled line, and every line ends in CR LF, the last one too.
    // Only bill-to positions 0 to 10 are copied, with no ship-to, margin or number.
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              "First name:Ann\r\nLast name:Abbot\r\nCompany:ABC Corp\r\nStreet:9 Elm\r\nCity:Boston\r\n"
              "State:\r\nZip code:\r\nPhone:\r\nWork phone:\r\nFax number:\r\nNotes:Pays late\r\n");
    EXPECT_EQ(field(7, "Street"), "");
}

TEST_F(CustomerEditorTest, EveryBoxIsNamedByItsLabelAndTheTabsRunDownThePanels)
{
    // Built directly and never run, since names, limits and tab order can be read without showing
    // the dialog.
    ModalDialog<CustomerEditor> d(*m_ui.ctx, m_window.get());
    const QStringList names{"First name", "Last name", "Company", "Street", "City", "State", "Zip code", "Phone",
                            "Work phone", "Fax number", "Notes", "Ship to first name", "Ship to last name",
                            "Ship to street", "Ship to city", "Ship to state", "Ship to zip code", "Ship to phone",
                            "Margin (%)", "Customer #"};
    // The 0 at position 10 is never compared, because the notes are not a QLineEdit and the cast
    // below skips them.
    const int lengths[] = {12, 15, 25, 25, 15, 10, 10, 18, 20, 18, 0, 12, 15, 25, 15, 10, 10, 20, 2, 8};
    for (int i = 0; i < 20; ++i) {
        QWidget *b = d->findChild<QWidget *>(QStringLiteral("txtCust_%1").arg(i));
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->accessibleName(), names[i]) << i;
        auto *label = d->findChild<QLabel *>(QStringLiteral("lbCust_%1").arg(i));
        // The buddy link ties the label to its box, so a label attached to the wrong box is caught
        // even when both texts are right.
        EXPECT_EQ(label->buddy(), b) << i;
        if (auto *line = qobject_cast<QLineEdit *>(b)) {
            EXPECT_EQ(line->maxLength(), lengths[i]) << i;
        }
    }
    EXPECT_EQ(d->findChild<QGroupBox *>(QStringLiteral("frmBill"))->title(), "Bill to:");
    EXPECT_EQ(d->findChild<QGroupBox *>(QStringLiteral("frmShip"))->title(), "Ship to:");
    EXPECT_EQ(d->findChild<QComboBox *>(QStringLiteral("cmbAcct"))->accessibleName(), "Account");
    EXPECT_FALSE(d->findChild<QLineEdit *>(QStringLiteral("txtCust_19"))->isEnabled());

    QStringList order;
    QWidget *at = d->findChild<QWidget *>(QStringLiteral("txtCust_0"));
    // The chain is a ring. Its 26 stops and one more step make 27, so the list has to end on
    // txtCust_0 again.
    for (int i = 0; i < 27 && at; ++i, at = at->nextInFocusChain()) {
        // Tab passes over what cannot take the focus, the disabled number box too.
        while (at && !((at->focusPolicy() & Qt::TabFocus) && at->isEnabled()))
            at = at->nextInFocusChain();
        if (at)
            order << at->objectName();
    }
    EXPECT_EQ(order, (QStringList{"txtCust_0", "txtCust_1", "txtCust_2", "txtCust_3", "txtCust_4", "txtCust_5",
                                  "txtCust_6", "txtCust_7", "txtCust_8", "txtCust_9", "cmdMove", "txtCust_11",
                                  "txtCust_12", "txtCust_13", "txtCust_14", "txtCust_15", "txtCust_16",
                                  "txtCust_17", "txtCust_18", "cmbAcct", "ckTaxable", "txtEmail", "txtCust_10", "cmdCopy",
                                  "cmdCancel", "cmdOK", "txtCust_0"}));
}

// ---- stored values longer than their boxes, and the boxes at their limits ---------------------

/// The boxes' limits by position (the notes' 250 at 10).
const int Limits[] = {12, 15, 25, 25, 15, 10, 10, 18, 20, 18, 250, 12, 15, 25, 15, 10, 10, 20, 2};
/// Non-ASCII letters as a keyboard types them and a clipboard holds them.
const QString Letters = QStringLiteral("Müller é ñ €");


// One action in the dialog and its expected effect. Whatever `changes` does not touch must come
// back from the save exactly as it was stored.
struct LongStoredCase {
    const char *name;
    /// What the user does in the dialog before Save.
    std::function<void(QDialog &)> act;
    /// What the stored row then holds differently, by column.
    std::function<void(QStringList &)> changes;
};

void PrintTo(const LongStoredCase &c, std::ostream *os)
{
    *os << c.name;
}

class CustomerLongStored : public CustomerEditorTest, public ::testing::WithParamInterface<LongStoredCase> {};

TEST_P(CustomerLongStored, EveryValueTheUserLeftAloneIsWrittenBackExactlyAsStored)
{
    // Another copy stores every position longer than its box, in the widest letters.
    QStringList args{QStringLiteral("customer"), m_ui.file.path(), QStringLiteral("7")};
    // Covers positions 0 to 17. A value is normally five characters over its box's limit, so the
    // state, limited to 10, gets 15.
    for (int i = 0; i < 18; ++i) {
        QString text = QString(Limits[i] + 5, u'W');
        if (i == 1)
            text = QStringLiteral("Oberhauser-Lindqvist-Wellington");  // 31 characters
        else if (i == 3)
            text = QStringLiteral("  WW Main Street, Building WWW  ");  // blanks around it too
        else if (i == 10)
            text = Letters + u'\n' + QString(300, u'W') + QStringLiteral("\nlast line");
        args << QStringLiteral("--set") << QLatin1String(Columns[i]) + u'=' + text;
    }
    // Three digits, where the box takes two.
    args << QStringLiteral("--set") << QStringLiteral("Margin=150");
    tool(args);
    // Read back from the file instead of built from the arguments, so the comparison is with what
    // was really stored.
    QStringList expected = row(7);
    // Makes sure the long name was stored whole; had it been cut here, the test would prove
    // nothing about the editor.
    ASSERT_EQ(expected.at(1), QStringLiteral("Oberhauser-Lindqvist-Wellington"));
    GetParam().changes(expected);

    chooseSeven();
    m_ui.dialogs.onDialog([](QDialog &d) {
        GetParam().act(d);
        button(d, "cmdOK")->click();
        return d.result();
    });
    w<QPushButton>(QStringLiteral("cmdEdit"))->click();
    EXPECT_TRUE(m_ui.messenger.shown.isEmpty()) << m_ui.messenger.texts().join(u'|').toStdString();
    // Joined into one text, so a failure shows the whole row at once. row() leaves out the change
    // counter, which a save may move.
    EXPECT_EQ(row(7).join(u'/').toStdString(), expected.join(u'/').toStdString());
}

QCheckBox *taxable(QDialog &d)
{
    return d.findChild<QCheckBox *>(QStringLiteral("ckTaxable"));
}

// The numbers are positions in the list from row(): below 20 they match Columns, 21 is the tax
// flag and 22 the e-mail address.
const LongStoredCase longStoredCases[] = {
    {"TaxFlag", [](QDialog &d) { taxable(d)->setChecked(false); },
     [](QStringList &row) { row[21] = QStringLiteral("0"); }},
    {"EmailTyped",
     [](QDialog &d) {
         QLineEdit *email = d.findChild<QLineEdit *>(QStringLiteral("txtEmail"));
         email->setFocus();
         QTest::keyClicks(email, QStringLiteral("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW@example.com"));
     },
     // The box's limit stops typing at 60 characters.
     [](QStringList &row) { row[22] = QString(60, u'W'); }},
    {"PhoneTyped",
     [](QDialog &d) {
         QLineEdit *phone = d.findChild<QLineEdit *>(QStringLiteral("txtCust_7"));
         phone->setFocus();
         // Selecting everything makes the typing replace the overlong stored number. Without it
         // the full box would take no character.
         phone->selectAll();
         QTest::keyClicks(phone, QStringLiteral("555-0100"));
     },
     [](QStringList &row) { row[7] = QStringLiteral("555-0100"); }},
    // A long box takes nothing more: its limit stops typing, never the stored value.
    {"TypingIntoFullBoxes",
     [](QDialog &d) {
         QLineEdit *last = d.findChild<QLineEdit *>(QStringLiteral("txtCust_1"));
         last->setFocus();
         // Puts the cursor at the end with nothing selected, as typing over a selection would
         // replace the stored name.
         last->end(false);
         KeyTyping::type(last, QStringLiteral("WW"));
         auto *notes = d.findChild<QPlainTextEdit *>(QStringLiteral("txtCust_10"));
         notes->setFocus();
         notes->moveCursor(QTextCursor::End);
         KeyTyping::type(notes, QStringLiteral("WW"));
         // A line break counts as a character too, so the full notes must refuse it.
         QTest::keyClick(notes, Qt::Key_Return);
         // Gives the save one real change, so the row shows that it was written and the long
         // values went through it.
         taxable(d)->setChecked(false);
     },
     [](QStringList &row) { row[21] = QStringLiteral("0"); }},
    // ">>" copies the bill-to block whole into the ship-to boxes (the work phone wins).
    {"MoveBillToShipTo",
     [](QDialog &d) { d.findChild<QPushButton *>(QStringLiteral("cmdMove"))->click(); },
     [](QStringList &row) {
         // The two blocks do not run side by side: ship-to has no company, so names go from 0 and
         // 1 to 11 and 12, and street to zip code from 3 to 6 to 13 to 16.
         const QStringList bill = row;
         row[11] = bill[0];
         row[12] = bill[1];
         // A copy is a change of the ship-to box, trimmed as typed text is.
         for (int i = 0; i < 5; ++i)
             row[13 + i] = bill[3 + i].trimmed();
         // Has to follow the loop, whose last pass (i = 4) put the home phone from position 7
         // here; the work phone from position 8 replaces it.
         row[17] = bill[8];
     }},
};
INSTANTIATE_TEST_SUITE_P(Actions, CustomerLongStored, ::testing::ValuesIn(longStoredCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(CustomerEditorTest, EveryBoxTypedPastItsLimitInTheWidestLettersStoresTheLimitWhole)
{
    m_ui.dialogs.onDialog([](QDialog &d) {
        for (int i = 0; i < 18; ++i) {
            QWidget *b = d.findChild<QWidget *>(QStringLiteral("txtCust_%1").arg(i));
            b->setFocus();
            // Three letters more than fit, so the limit itself has to stop the typing. The ship-to
            // boxes are typed as well, which is why ">>" is not needed.
            KeyTyping::type(b, QString(Limits[i] + 3, u'W'));
        }
        QLineEdit *margin = box(d, 18);
        // The box starts with "0", which the first 9 replaces. The second fills it and the third
        // is refused, leaving 99.
        margin->selectAll();
        QTest::keyClicks(margin, QStringLiteral("999"));
        account(d)->setCurrentIndex(account(d)->findText(QStringLiteral("ACME")));
        button(d, "cmdOK")->click();
        return d.result();
    });
    w<QPushButton>(QStringLiteral("cmdNew"))->click();
    EXPECT_TRUE(m_ui.messenger.shown.isEmpty()) << m_ui.messenger.texts().join(u'|').toStdString();
    const QStringList stored = row(20);
    // Checked first and as an ASSERT, because the reads by position below would run past a shorter
    // list.
    ASSERT_EQ(stored.size(), 23);  // positions 0..19, the account, the tax flag, the e-mail address
    for (int i = 0; i < 18; ++i)
        EXPECT_EQ(stored.at(i), QString(Limits[i], u'W')) << Columns[i];
    EXPECT_EQ(stored.at(18), QStringLiteral("99"));
}

TEST_F(CustomerEditorTest, TheNotesTakeLinesAndAnyLettersTypedOrPastedUpToTheirLimit)
{
    // A save needs a ship-to. It goes into the file before the customer is chosen, so the dialog
    // opens with it.
    m_ui.file.exec(QStringLiteral("UPDATE customers SET SStreet = 'Dock 4' WHERE CustomerID = 7"));
    chooseSeven();
    m_ui.dialogs.onDialog([this](QDialog &d) {
        QPlainTextEdit *box = notes(d);
        box->setFocus();
        KeyTyping::type(box, Letters);
        // In the notes, Return must not reach the dialog and press its default button.
        QTest::keyClick(box, Qt::Key_Return);  // a new line, not Save
        EXPECT_FALSE(m_ui.state.custBuffer.saved);
        // Carries a Windows line end and a tab. The notes keep the break as a single line feed and
        // turn the tab into a blank.
        QGuiApplication::clipboard()->setText(QStringLiteral("Straße 2\r\nÅsa\tØre"));
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        // Delete as X11 sends it removes the character after the cursor and types nothing.
        box->moveCursor(QTextCursor::Start);
        // At the very start of the notes it removes the M, so "Müller" becomes "üller".
        QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier, QStringLiteral("\x7f"));
        QApplication::sendEvent(box, &del);
        EXPECT_EQ(box->toPlainText().toStdString(), "üller é ñ €\nStraße 2\nÅsa Øre");
        EXPECT_EQ(m_ui.messenger.beeps, 0);
        // A paste past the limit is cut to it; typing at the limit is refused.
        box->moveCursor(QTextCursor::End);
        // The notes hold 28 characters by now, line breaks included, so 222 of the 300 letters fit
        // before the limit of 250.
        QGuiApplication::clipboard()->setText(QString(300, u'W'));
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(box->toPlainText().size(), 250);
        KeyTyping::type(box, QStringLiteral("W"));
        EXPECT_EQ(box->toPlainText().size(), 250);
        // Copied, the notes' lines end as the copy's other lines do.
        button(d, "cmdCopy")->click();
        // On the clipboard each line break takes two characters, CR and LF. The letters that
        // follow are the 222 that fitted, 250 - 28.
        EXPECT_TRUE(QGuiApplication::clipboard()->text().endsWith(
            QStringLiteral("\r\nNotes:üller é ñ €\r\nStraße 2\r\nÅsa Øre") + QString(250 - 28, u'W') + "\r\n"))
            << QGuiApplication::clipboard()->text().toStdString();
        button(d, "cmdOK")->click();
        return d.result();
    });
    w<QPushButton>(QStringLiteral("cmdEdit"))->click();
    const QString start = QStringLiteral("üller é ñ €\nStraße 2\nÅsa Øre");
    // The stored notes keep plain line feeds; the CR LF form belongs to the clipboard copy alone.
    EXPECT_EQ(field(7, "Notes").toStdString(), (start + QString(250 - start.size(), u'W')).toStdString());
}

// ---- editing -------------------------------------------------------------------------------

TEST_F(CustomerEditorTest, AnEditWritesEveryPositionTheAccountAndTheTaxFlagAndNoQuote)
{
    // Every position holds something, so each one is seen to go through the dialog.
    QStringList sets;
    QVariantList values;
    // Gives positions 0 to 17 a value of their own, s0 to s17, so that two swapped boxes would
    // show up and not just an empty one.
    for (int i = 0; i < 18; ++i) {
        sets << QStringLiteral("%1 = ?").arg(QLatin1String(Columns[i]));
        values << QStringLiteral("s%1").arg(i);
    }
    m_ui.file.exec(QStringLiteral("UPDATE customers SET %1 WHERE CustomerID = 7").arg(sets.join(u',')), values);
    // Joins three columns of the only quote into one value. Its change counter is among them, so
    // even a write that alters no text would be noticed.
    const QVariant quoteBefore = value(QStringLiteral("SELECT ChangeCount || Line0 || PurchaseOrder FROM quotes"));
    chooseSeven();
    m_ui.dialogs.onDialog([](QDialog &d) {
        EXPECT_EQ(d.windowTitle(), "Edit customer");
        for (int i = 0; i < 18; ++i) {
            const QString shown = i == 10 ? notes(d)->toPlainText() : box(d, i)->text();
            EXPECT_EQ(shown, QStringLiteral("s%1").arg(i)) << i;
        }
        EXPECT_EQ(box(d, 18)->text(), "15");
        EXPECT_EQ(box(d, 19)->text(), "7");
        EXPECT_EQ(account(d)->currentText(), "GENERAL");
        EXPECT_TRUE(d.findChild<QCheckBox *>(QStringLiteral("ckTaxable"))->isChecked());
        // The new values have blanks around them, which the save trims: " n0 " is stored as "n0".
        for (int i = 0; i < 18; ++i) {
            if (i == 10)
                notes(d)->setPlainText(QStringLiteral(" n10 "));
            else
                box(d, i)->setText(QStringLiteral(" n%1 ").arg(i));
        }
        box(d, 18)->setText(QStringLiteral("42"));
        account(d)->setCurrentIndex(account(d)->findText(QStringLiteral("ACME")));
        d.findChild<QCheckBox *>(QStringLiteral("ckTaxable"))->setChecked(false);
        button(d, "cmdOK")->click();
        return d.result();
    });
    w<QPushButton>(QStringLiteral("cmdEdit"))->click();
    EXPECT_TRUE(m_ui.messenger.shown.isEmpty()) << m_ui.messenger.texts().join(u'|').toStdString();
    for (int i = 0; i < 18; ++i)
        EXPECT_EQ(field(7, Columns[i]), QStringLiteral("n%1").arg(i)) << Columns[i];
    EXPECT_EQ(field(7, "Margin"), "42");
    // The number box is disabled, and the save must keep the number as it was.
    EXPECT_EQ(field(7, "CustomerID"), "7");
    EXPECT_EQ(field(7, "AcctName"), "ACME");
    EXPECT_EQ(field(7, "Taxable"), "0");
    EXPECT_EQ(customers(), 1);
    EXPECT_EQ(value(QStringLiteral("SELECT ChangeCount || Line0 || PurchaseOrder FROM quotes")), quoteBefore);
    // The window shows the new name and keeps the quotes listed without a new search.
    EXPECT_TRUE(chosenLine().contains(QStringLiteral("n1,n0[C#7]"))) << chosenLine().toStdString();
    EXPECT_TRUE(chosenLine().contains(QStringLiteral("n2"))) << chosenLine().toStdString();
    // Quote 101 is still in the first row, so refreshing the customer did not empty the list.
    EXPECT_EQ(w<Grid>(QStringLiteral("Grid"))->textMatrix(1, 0), "101");
}

TEST_F(CustomerEditorTest, AStoredAccountNoLongerListedIsNotChosenAndSaveWaitsForOne)
{
    // RETIRED is not in the account list. The ship-to street is filled so that the missing account
    // is what holds the save back.
    m_ui.file.exec(QStringLiteral("UPDATE customers SET AcctName = 'RETIRED', SStreet = 'Dock 4' WHERE CustomerID = 7"));
    chooseSeven();
    m_ui.dialogs.onDialog([this](QDialog &d) {
        // Nothing is chosen in place of the unknown account, so the customer cannot slip unnoticed
        // into the first one listed.
        EXPECT_EQ(account(d)->currentIndex(), -1);
        button(d, "cmdOK")->click();
        EXPECT_EQ(m_ui.messenger.lastText(), "Need First and Last names, margin, Account, Ship to...");
        account(d)->setCurrentIndex(0);
        button(d, "cmdOK")->click();
        return d.result();
    });
    w<QPushButton>(QStringLiteral("cmdEdit"))->click();
    // The box lists the accounts in the order of the state's list, so index 0 is the same account
    // in both.
    EXPECT_EQ(field(7, "AcctName"), m_ui.state.accountList.value(0));
}

TEST_F(CustomerEditorTest, AnotherCopysChangeIsOverwrittenOnlyWhenTheUserSaysSo)
{
    m_ui.file.exec(QStringLiteral("UPDATE customers SET SStreet = 'Dock 4' WHERE CustomerID = 7"));
    chooseSeven();
    // Answers are used in the order they are queued: the first click on OK gets No and the second
    // gets Yes.
    m_ui.messenger.answer(MsgAnswer::No);
    m_ui.messenger.answer(MsgAnswer::Yes);
    m_ui.dialogs.onDialog([this](QDialog &d) {
        box(d, 2)->setText(QStringLiteral("Mine Ltd"));
        // Another copy renames the customer after this dialog was filled.
        tool({QStringLiteral("customer"), m_ui.file.path(), QStringLiteral("7"), QStringLiteral("--last"),
              QStringLiteral("Other")});
        button(d, "cmdOK")->click();
        EXPECT_EQ(m_ui.messenger.lastText(),
                  "This customer was changed by another user since you opened it. Save your version anyway?");
        EXPECT_EQ(m_ui.messenger.shown.last().buttons, MsgButtons::YesNo);
        // No: nothing written, the dialog stays with the user's text.
        EXPECT_FALSE(m_ui.state.custBuffer.saved);
        // The other copy's name is still stored and the typed company is not, so after No nothing
        // was written in part.
        EXPECT_EQ(field(7, "Last_Name"), "Other");
        EXPECT_EQ(field(7, "Company"), "ABC Corp");
        EXPECT_EQ(box(d, 2)->text(), "Mine Ltd");
        // Asks again, since the stored customer still differs from the one this dialog was filled
        // from. That makes two messages in all.
        button(d, "cmdOK")->click();
        return d.result();
    });
    w<QPushButton>(QStringLiteral("cmdEdit"))->click();
    EXPECT_EQ(m_ui.messenger.shown.size(), 2);
    // Yes writes the whole dialog, not just the box the user changed, so the other copy's "Other"
    // goes back to "Abbot".
    EXPECT_EQ(field(7, "Last_Name"), "Abbot");
    EXPECT_EQ(field(7, "Company"), "Mine Ltd");
    EXPECT_TRUE(m_ui.state.custBuffer.saved);
}

TEST_F(CustomerEditorTest, ACustomerDeletedByAnotherCopyIsNotWrittenBack)
{
    m_ui.file.exec(QStringLiteral("UPDATE customers SET SStreet = 'Dock 4' WHERE CustomerID = 7"));
    chooseSeven();
    m_ui.dialogs.onDialog([this](QDialog &d) {
        box(d, 2)->setText(QStringLiteral("Mine Ltd"));
        // The customer goes after the dialog was filled, so the save itself has to notice that
        // there is no row left to update.
        tool({QStringLiteral("customer"), m_ui.file.path(), QStringLiteral("7"), QStringLiteral("--delete")});
        button(d, "cmdOK")->click();
        EXPECT_EQ(m_ui.messenger.lastText(), "Customer not found");
        EXPECT_EQ(m_ui.messenger.shown.last().title, "ERROR");
        button(d, "cmdCancel")->click();
        return d.result();
    });
    w<QPushButton>(QStringLiteral("cmdEdit"))->click();
    // The save did not bring the deleted customer back by adding it anew.
    EXPECT_EQ(customers(), 0);
    EXPECT_FALSE(m_ui.state.custBuffer.saved);
}

TEST_F(CustomerEditorTest, EditingACustomerDeletedSinceItWasChosenSaysSo)
{
    chooseSeven();
    tool({QStringLiteral("customer"), m_ui.file.path(), QStringLiteral("7"), QStringLiteral("--delete")});
    w<QPushButton>(QStringLiteral("cmdEdit"))->click();
    // Edit looks the customer up before it opens the dialog, so a vanished one gives the message
    // and no dialog at all.
    EXPECT_TRUE(m_ui.dialogs.dialogsShown.isEmpty());
    EXPECT_EQ(m_ui.messenger.texts(), QStringList{"Customer not found"});
}

} // namespace
