/*
 * Drives the company information window's text boxes over a real data file, from loading the Admin
 * row to saving it. Each test opens the window, edits boxes, presses Save and compares three
 * places: the messages shown, the stored columns and the shared admin info that printouts use. The
 * rules checked are that an empty box or a failed write changes nothing, and that only boxes the
 * user edited are written. Text that another copy stored, or that is longer than its box allows,
 * therefore survives a save.
 */
#include "support/ui/testui.h"
#include "support/datatoolrun.h"
#include "ui/admin/companywindow.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

// The company information window over a real data file.
namespace {

class CompanyWindowTest : public ::testing::Test {
protected:
    // The footer starts as NULL, and Save refuses an empty box. A test that expects a save to
    // succeed must therefore fill the footer first, in the window or in the row.
    void SetUp() override
    {
        m_ui.file.exec(QStringLiteral("UPDATE Admin SET company_name = 'Tally Shop', company_phone = '555-0100', "
                                    "Address = '1 Main St', CityStZip = 'Springfield', Header = 'Thank you', "
                                    "Footer = NULL"));
        m_ui.reload();
    }
    std::unique_ptr<CompanyWindow> open()
    {
        auto w = std::make_unique<CompanyWindow>(*m_ui.ctx);
        w->show();
        return w;
    }
    static QLineEdit *box(CompanyWindow &w, const char *name) { return w.findChild<QLineEdit *>(QString::fromLatin1(name)); }
    static QPlainTextEdit *footer(CompanyWindow &w) { return w.findChild<QPlainTextEdit *>(QStringLiteral("txtFooter")); }
    static void save(CompanyWindow &w) { w.findChild<QPushButton *>(QStringLiteral("cmdSave"))->click(); }
    QString stored(const char *column)
    {
        QVariant v;
        // The column name is pasted into the statement, because SQL cannot bind a name as a
        // parameter. Pass column names written in the test only. NULL comes back as an empty
        // string, so this helper cannot tell the two apart.
        EXPECT_FALSE(m_ui.state.db().scalar(QStringLiteral("SELECT %1 FROM Admin").arg(QLatin1String(column)), {}, &v));
        return v.toString();
    }
    // Gives every text box a value so that Save gets past the check for empty boxes.
    void fillAll(CompanyWindow &w)
    {
        for (const char *name : {"txtCompany", "txtPhone", "txtAddress", "txtCityStZip", "txtHeader"})
            box(w, name)->setText(QStringLiteral("x"));
        footer(w)->setPlainText(QStringLiteral("Pay within 30 days"));
    }

    TestUi m_ui;
};

TEST_F(CompanyWindowTest, OpensWithTheStoredTextsTheColumnSizesAndTheAdministrationPeriod)
{
    auto w = open();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Company information"));
    // The count is 1 while the window is open and must be back at 0 once it closes, as the end of
    // the test checks.
    EXPECT_EQ(m_ui.main.adminCount, 1);
    const struct {
        const char *name;
        const char *text;
        int size;
        const char *label;
    } boxes[] = {
        {"txtCompany", "Tally Shop", 25, "Name"},     {"txtPhone", "555-0100", 50, "Phone"},
        {"txtAddress", "1 Main St", 35, "Address"},   {"txtCityStZip", "Springfield", 35, "City, State, Zip"},
        {"txtHeader", "Thank you", 70, "Header"},
    };
    for (const auto &b : boxes) {
        QLineEdit *e = box(*w, b.name);
        ASSERT_TRUE(e) << b.name;
        EXPECT_EQ(e->text(), QString::fromLatin1(b.text)) << b.name;
        EXPECT_EQ(e->maxLength(), b.size) << b.name;
        EXPECT_EQ(e->accessibleName(), QString::fromLatin1(b.label)) << b.name;
    }
    EXPECT_EQ(footer(*w)->toPlainText(), QString());  // Null in the file
    EXPECT_EQ(footer(*w)->accessibleName(), QStringLiteral("Footer"));
    w->close();
    EXPECT_EQ(m_ui.main.adminCount, 0);
}

TEST_F(CompanyWindowTest, SavingStoresTheTrimmedTextsAndTheNextPrintoutUsesThem)
{
    auto w = open();
    box(*w, "txtCompany")->setText(QStringLiteral("   Tally & Sons  "));
    box(*w, "txtHeader")->setText(QStringLiteral("   "));  // blanks pass and are stored empty
    footer(*w)->setPlainText(QStringLiteral("Pay within 30 days"));
    save(*w);
    EXPECT_TRUE(m_ui.messenger.shown.isEmpty()) << m_ui.messenger.lastText().toStdString();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(m_ui.main.adminCount, 0);
    EXPECT_EQ(stored("company_name"), QStringLiteral("Tally & Sons"));
    EXPECT_EQ(stored("Header"), QString());
    EXPECT_EQ(stored("Footer"), QStringLiteral("Pay within 30 days"));
    // The shared state is refreshed by the save itself, with no reload in between. The phone,
    // which was not edited, keeps its value.
    EXPECT_EQ(m_ui.state.adminInfo.companyName, QStringLiteral("Tally & Sons"));
    EXPECT_EQ(m_ui.state.adminInfo.footer, QStringLiteral("Pay within 30 days"));
    EXPECT_EQ(m_ui.state.adminInfo.companyPhone, QStringLiteral("555-0100"));
}

TEST_F(CompanyWindowTest, AnEmptyBoxRefusesTheSaveAndChangesNothing)
{
    auto w = open();
    // A valid edit beside the empty footer: if Save wrote boxes one at a time before checking them
    // all, this name would reach the file.
    box(*w, "txtCompany")->setText(QStringLiteral("Other name"));
    save(*w);  // the footer is empty
    ASSERT_EQ(m_ui.messenger.shown.size(), 1);
    EXPECT_EQ(m_ui.messenger.shown[0].text, CompanyWindow::emptyBoxMessage(QStringLiteral("Footer")));
    EXPECT_EQ(m_ui.messenger.shown[0].title, QStringLiteral("ERROR"));
    EXPECT_EQ(m_ui.messenger.shown[0].icon, MsgIcon::Exclamation);
    EXPECT_EQ(m_ui.messenger.beeps, 1);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(stored("company_name"), QStringLiteral("Tally Shop"));
    EXPECT_EQ(m_ui.state.adminInfo.companyName, QStringLiteral("Tally Shop"));
    // The first empty box is named, and has the focus.
    m_ui.messenger.clear();
    // Phone and footer are now both empty. Only Phone is reported, because it comes first in the
    // window.
    box(*w, "txtPhone")->clear();
    save(*w);
    EXPECT_EQ(m_ui.messenger.texts(), QStringList{CompanyWindow::emptyBoxMessage(QStringLiteral("Phone"))});
    // Where the test's window is never made active, no widget has the focus, and that is accepted
    // too.
    EXPECT_TRUE(box(*w, "txtPhone")->hasFocus() || QApplication::focusWidget() == nullptr);
}

TEST_F(CompanyWindowTest, TheFooterTakesNoLineBreakTypedOrPasted)
{
    auto w = open();
    QPlainTextEdit *f = footer(*w);
    f->setFocus();
    QTest::keyClicks(f, QStringLiteral("Net 30"));
    // Return and the keypad's Enter are different keys. Each is refused with a beep, which makes
    // the two beeps counted below.
    QTest::keyClick(f, Qt::Key_Return);
    QTest::keyClick(f, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(f->toPlainText(), QStringLiteral("Net 30"));
    EXPECT_EQ(m_ui.messenger.beeps, 2);
    // Pasted text is not refused. Its line break becomes a space, so "Net 30" and " days\nthank
    // you" join as "Net 30 days thank you".
    QApplication::clipboard()->setText(QStringLiteral(" days\nthank you"));
    QTest::keyClick(f, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(f->toPlainText(), QStringLiteral("Net 30 days thank you"));
    QTest::keyClick(f, Qt::Key_Home);
    // Delete arrives with the text "\x7f", as on X11.
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier, QStringLiteral("\x7f"));
    QApplication::sendEvent(f, &del);
    EXPECT_EQ(f->toPlainText(), QStringLiteral("et 30 days thank you"));
    // At the column's size nothing more is taken.
    f->selectAll();
    // The first letter replaces the selection and the rest follow until the box is full: of 150
    // typed, 140 stay.
    QTest::keyClicks(f, QString(150, u'a'));
    EXPECT_EQ(f->toPlainText().size(), 140);
    box(*w, "txtHeader")->setFocus();
    fillAll(*w);
    // Emptied and typed again by key, so that the save below proves typed text is stored, not just
    // text set by the program.
    f->setPlainText(QString());
    f->setFocus();
    QTest::keyClicks(f, QStringLiteral("Done"));
    save(*w);
    EXPECT_EQ(stored("Footer"), QStringLiteral("Done"));
}

TEST_F(CompanyWindowTest, AFailedSaveKeepsTheWindowOpenAndAdminInfoAsItWas)
{
    auto w = open();
    fillAll(*w);
    // The write is refused by the engine, as a full disk would refuse it.
    ASSERT_FALSE(m_ui.state.db().execute(QStringLiteral(
        "CREATE TEMP TRIGGER refuse BEFORE UPDATE ON main.Admin BEGIN SELECT RAISE(ABORT, 'disk is full'); END")));
    save(*w);
    ASSERT_EQ(m_ui.messenger.shown.size(), 1);
    EXPECT_EQ(m_ui.messenger.shown[0].text, QStringLiteral("Could not save:disk is full"));
    EXPECT_EQ(m_ui.messenger.shown[0].title, QStringLiteral("ERROR"));
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(m_ui.state.adminInfo.companyName, QStringLiteral("Tally Shop"));
    EXPECT_EQ(stored("company_name"), QStringLiteral("Tally Shop"));
    EXPECT_EQ(m_ui.main.adminCount, 1);
}

TEST_F(CompanyWindowTest, AStoredTextLongerThanItsColumnIsShownAndKeptWhole)
{
    // Twelve times the 25 characters the name box accepts. A QLineEdit cuts text to its maximum
    // length, so the window has to make room for a longer stored text, or an untouched save would
    // shorten it.
    const QString longName = QString(300, u'N');
    m_ui.file.exec(QStringLiteral("UPDATE Admin SET company_name = ?, Footer = 'Thanks'"), {longName});
    m_ui.reload();
    auto w = open();
    EXPECT_EQ(box(*w, "txtCompany")->text(), longName);
    save(*w);
    EXPECT_EQ(stored("company_name"), longName);
}

TEST_F(CompanyWindowTest, AnotherCopysChangeBetweenLoadAndSaveStaysWhereTheUserChangedNothing)
{
    // 84 characters with blanks at both ends, against a box size of 70. It would come back changed
    // if an untouched box were trimmed or cut on saving.
    const QString header = QStringLiteral("  ") + QString(80, u'W') + QStringLiteral("  ");
    m_ui.file.exec(QStringLiteral("UPDATE Admin SET Header = ?, Footer = 'Thanks'"), {header});
    m_ui.reload();
    auto w = open();
    // Another copy changes the phone and the address while the window shows the old ones.
    QString err;
    // The change is made by a separate program on the same file, so the window and its shared
    // state know nothing of it.
    ASSERT_EQ(DataToolRun::run({QStringLiteral("company"), m_ui.file.path(), QStringLiteral("--set"),
                                QStringLiteral("company_phone=555-0199"), QStringLiteral("--set"),
                                QStringLiteral("Address=2 Other St")},
                               nullptr, &err),
              0)
        << err.toStdString();
    QLineEdit *address = box(*w, "txtAddress");
    address->setFocus();
    address->selectAll();
    // Typed by key over the selected text, as a user's edit, with blanks that the save must trim.
    QTest::keyClicks(address, QStringLiteral(" 9 New Road "));
    save(*w);
    EXPECT_TRUE(m_ui.messenger.shown.isEmpty()) << m_ui.messenger.lastText().toStdString();
    EXPECT_EQ(stored("company_name"), QStringLiteral("Tally Shop"));
    EXPECT_EQ(stored("company_phone"), QStringLiteral("555-0199"));  // the other copy's, untouched here
    EXPECT_EQ(stored("Address"), QStringLiteral("9 New Road"));      // the user's own change wins
    EXPECT_EQ(stored("CityStZip"), QStringLiteral("Springfield"));
    EXPECT_EQ(stored("Header"), header);                              // left alone: exactly as stored
    EXPECT_EQ(stored("Footer"), QStringLiteral("Thanks"));
    // The next printout shows the row as it now stands.
    EXPECT_EQ(m_ui.state.adminInfo.companyPhone, QStringLiteral("555-0199"));
    EXPECT_EQ(m_ui.state.adminInfo.address, QStringLiteral("9 New Road"));
    EXPECT_EQ(m_ui.state.adminInfo.header, header);
}

} // namespace
