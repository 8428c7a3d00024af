/*
 * Drives the unpaid-invoices window through clicks, keys and popup choices against a data file
 * seeded with invoices of known age, customer and amount. The fixture fixes the clock, stores the
 * rows and shows the window; a test then picks an age option, presses Find and reads grid cells,
 * the total label and recorded messages. Handlers for dialogs and popup choices are queued before
 * the event that triggers them, because they run inside that event. Some tests change the file
 * between two finds to see what the window makes of paid, deleted or unreadable data.
 */
#include "core/common/clock.h"
#include "core/common/currency.h"
#include "support/customerfixture.h"
#include "support/datatoolrun.h"
#include "support/ui/gridmouse.h"
#include "support/ui/testui.h"
#include "ui/common/grid.h"
#include "ui/customers/unpaidinvoiceswindow.h"
#include "ui/customers/unpaidinvoicemodel.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Invoice ages are counted back from this day, so an age of 91 means an invoice dated 2 February
// 2026.
const QDateTime Today(QDate(2026, 5, 4), QTime(10, 30));

/// The unpaid-invoices window on a real file with invoices of every kind.
class UnpaidInvoicesWindowTest : public ::testing::Test {
protected:
    // The seed covers both sides of the cutoffs: 91 and 89 days lie around ninety, 45 days lies
    // between thirty and sixty. Customer 3 is added after customer 7, so a list in customer order
    // cannot come from insertion order.
    UnpaidInvoicesWindowTest()
    {
        // With a running clock the seeded ages would grow, and the 89-day invoice would soon pass
        // the ninety-day cutoff.
        m_ui.state.clock.setFixed(Today);
        Database &db = m_ui.state.db();
        CustomerFixture::addCustomer(db, {7, "Ann", "Abbot", "ABC Corp", "Boston", "GENERAL", "15", true});
        CustomerFixture::addCustomer(db, {3, "Cy", "Cable", "Cab", "Cabot"});
        invoice(500, 7, 100, "1200.00", "PO-9");
        invoice(501, 3, 45, "3110.00");
        invoice(502, 7, 91, "10.50");
        invoice(503, 7, 89, "20.00");
        invoice(504, 7, 200, "99.00", "", true);                  // paid
        CustomerFixture::addQuote(db, {505, 7, Clock::at(Today.date().addDays(-400)), "", false, false, {"A1|1|1"}});
        m_window = std::make_unique<UnpaidInvoicesWindow>(*m_ui.ctx);
        m_window->resize(800, 500);
        m_window->show();
        QApplication::processEvents();
    }
    // Stores a one-line invoice dated `age` days before Today at 9:00, then overwrites its total
    // by SQL. The line A1|1.00|1 has no bearing on the amount the tests expect.
    void invoice(int number, int customer, int age, const char *total, const char *po = "", bool paid = false)
    {
        CustomerFixture::addQuote(m_ui.state.db(), {number, customer, Clock::at(Today.date().addDays(-age), QTime(9, 0)),
                                                  QString::fromLatin1(po), true, paid, {"A1|1.00|1"}});
        m_ui.file.exec(QStringLiteral("UPDATE quotes SET total = ? WHERE QuoteNum = ?"),
                     {Currency::parse(QString::fromLatin1(total)).raw(), number});
    }

    // A missing child is reported by its name. EXPECT is used because the ASSERT macros of
    // GoogleTest need a function that returns void.
    template <typename T> T *w(const QString &name)
    {
        T *found = m_window->findChild<T *>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    Grid *grid() { return w<Grid>(QStringLiteral("grid")); }
    // Both clicks are needed: choosing an option leaves the list as it is until Find is pressed.
    void find(int option)
    {
        w<QRadioButton>(QStringLiteral("opSrch_%1").arg(option))->click();
        w<QPushButton>(QStringLiteral("cmdFind"))->click();
    }
    // Grid rows count the headings as row 0, so the first invoice is row 1.
    QStringList row(int r)
    {
        QStringList out;
        for (int c = 0; c < UnpaidInvoiceModel::Columns; ++c)
            out << grid()->textMatrix(r, c);
        return out;
    }
    // Skips the headings. An empty list still has its blank row, so the result is then one empty
    // string and not an empty list.
    QStringList column(int c)
    {
        QStringList out;
        for (int r = 1; r < grid()->rowCount(); ++r)
            out << grid()->textMatrix(r, c);
        return out;
    }
    QString total() { return w<QLabel>(QStringLiteral("lbTotal"))->text(); }
    void mouse(QEvent::Type type, int r, Qt::MouseButton button) { GridMouse::send(*grid(), type, r, button); }
    void click(int r, Qt::MouseButton button = Qt::LeftButton) { GridMouse::click(*grid(), r, button); }
    /// The notes-only editor, as it is shown: its title, what can be used, the name it shows.
    QString m_openedEditor;
    // Must be called before the action that opens the editor: it queues a handler, and the checks
    // run once the dialog is up. The handler outlives this call, so it holds its own copy of the
    // text to type.
    void expectNotesOnlyEditor(const QString &notesTyped = QString())
    {
        m_ui.dialogs.onDialog([this, notesTyped](QDialog &d) {
            EXPECT_EQ(d.windowTitle(), "Edit NOTES field only");
            EXPECT_FALSE(d.findChild<QPushButton *>(QStringLiteral("cmdOK"))->isEnabled());
            EXPECT_FALSE(d.findChild<QPushButton *>(QStringLiteral("cmdMove"))->isEnabled());
            EXPECT_TRUE(d.findChild<QPushButton *>(QStringLiteral("cmdCopy"))->isEnabled());
            EXPECT_TRUE(d.findChild<QCheckBox *>(QStringLiteral("ckTaxable"))->isHidden());
            EXPECT_FALSE(d.findChild<QComboBox *>(QStringLiteral("cmbAcct"))->isEnabled());
            for (int i = 0; i < 19; ++i) {
                // Box 10 holds the notes and is a QPlainTextEdit, so a search for a QLineEdit of
                // that name would give null. The other 18 boxes must be disabled.
                if (i != 10) {
                    EXPECT_FALSE(d.findChild<QLineEdit *>(QStringLiteral("txtCust_%1").arg(i))->isEnabled()) << i;
                }
            }
            auto *notes = d.findChild<QPlainTextEdit *>(QStringLiteral("txtCust_10"));
            EXPECT_TRUE(notes->isEnabled());
            if (!notesTyped.isEmpty()) {
                notes->setFocus();
                QTest::keyClicks(notes, notesTyped);
                EXPECT_EQ(notes->toPlainText(), notesTyped);
                // Enter and the disabled Save do nothing; the only way out is Cancel or Esc.
                QTest::keyClick(&d, Qt::Key_Return);
                d.findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
            }
            // The last name is copied out while the dialog is still open; tests compare it later
            // to learn which customer the editor was opened for.
            m_openedEditor = d.findChild<QLineEdit *>(QStringLiteral("txtCust_1"))->text();
            QTest::keyClick(&d, Qt::Key_Escape);
            return d.result();
        });
    }

    // Members are destroyed in reverse order, so the window goes before the context it was built
    // on.
    TestUi m_ui;
    std::unique_ptr<UnpaidInvoicesWindow> m_window;
};

TEST_F(UnpaidInvoicesWindowTest, OpensWithThirtyDaysChosenAndTheHeadingsAndWidths)
{
    EXPECT_EQ(m_window->windowTitle(), "Unpaid Invoices");
    EXPECT_TRUE(w<QRadioButton>(QStringLiteral("opSrch_0"))->isChecked());
    EXPECT_EQ(m_ui.main.userCount, 1);
    EXPECT_EQ(row(0), (QStringList{"Customer #", "Customer", "Invoice #", "Date", "Amount", "Pur. Order"}));
    // One heading row and one blank row: nothing is listed before the first Find, although 30 days
    // is already chosen.
    EXPECT_EQ(grid()->rowCount(), 2);
    EXPECT_EQ(row(1), (QStringList{"", "", "", "", "", ""}));
    const QFontMetrics fm(grid()->font());
    // Every column holds the widest text it can show, headings included.
    using M = UnpaidInvoiceModel;
    EXPECT_GT(grid()->columnWidth(M::ColCustomer), fm.horizontalAdvance(QStringLiteral("Customer #")));
    EXPECT_GT(grid()->columnWidth(M::ColName), fm.horizontalAdvance(QString(25, u'W')) * 2 / 3);
    EXPECT_GT(grid()->columnWidth(M::ColAmount), fm.horizontalAdvance(QStringLiteral("9,999,999.99")));
    EXPECT_GT(grid()->columnWidth(M::ColPurchaseOrder), fm.horizontalAdvance(QString(15, u'a')));
    // The user count falls on close() itself, while m_window still owns the object.
    m_window->close();
    EXPECT_EQ(m_ui.main.userCount, 0);
}

// One age option with the invoice numbers it should list, joined by blanks, and the full text of
// the total label.
struct OptionCase {
    const char *name;
    int option;
    const char *invoices;  ///< in the grid's order
    const char *total;
};

class UnpaidInvoicesWindowOptions : public UnpaidInvoicesWindowTest, public ::testing::WithParamInterface<OptionCase> {};

TEST_P(UnpaidInvoicesWindowOptions, ListsTheUnpaidInvoicesBeforeTheCutoffByCustomerWithTheirTotal)
{
    const OptionCase &c = GetParam();
    find(c.option);
    EXPECT_EQ(column(UnpaidInvoiceModel::ColInvoice).join(u' '), QString::fromLatin1(c.invoices));
    EXPECT_EQ(total(), QString::fromLatin1(c.total));
    EXPECT_EQ(grid()->currentRow(), 1);
    EXPECT_TRUE(m_ui.messenger.shown.isEmpty()) << m_ui.messenger.texts().join(u'|').toStdString();
}

const OptionCase optionCases[] = {
    // 504 is paid and 505 a quote: never listed, however old.
    {"ThirtyDays", 0, "501 500 502 503", "4 invoices, $4,340.50 unpaid"},
    {"SixtyDays", 1, "500 502 503", "3 invoices, $1,230.50 unpaid"},
    {"NinetyDaysTakesNinetyOneAndNotEightyNine", 2, "500 502", "2 invoices, $1,210.50 unpaid"},
};

INSTANTIATE_TEST_SUITE_P(Options, UnpaidInvoicesWindowOptions, ::testing::ValuesIn(optionCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(UnpaidInvoicesWindowTest, EveryCellShowsItsValue)
{
    find(2);
    // The name column shows the company, not Ann Abbot, and the amount has no thousands separator,
    // unlike the total label.
    EXPECT_EQ(row(1), (QStringList{"7", "ABC Corp", "500", Clock::formatMdy(Today.date().addDays(-100)), "1200.00", "PO-9"}));
    EXPECT_EQ(w<QLabel>(QStringLiteral("lbTotal"))->accessibleName(), "Unpaid total 2 invoices, $1,210.50 unpaid");
}

TEST_F(UnpaidInvoicesWindowTest, AFindThatFindsNothingLeavesOneBlankRow)
{
    find(0);
    ASSERT_EQ(grid()->rowCount(), 5);
    // Marks the rows paid behind the window, so the second find has four old rows to clear away.
    m_ui.file.exec(QStringLiteral("UPDATE quotes SET Paid = 1"));
    find(0);
    EXPECT_EQ(grid()->rowCount(), 2);
    EXPECT_EQ(row(1), (QStringList{"", "", "", "", "", ""}));
    EXPECT_EQ(m_ui.messenger.texts(), QStringList{"No data is available"});
    EXPECT_EQ(m_ui.messenger.beeps, 1);
    EXPECT_EQ(total(), "0 invoices, $0.00 unpaid");
    // Nothing listed: the popup does not open.
    click(1, Qt::RightButton);
    EXPECT_TRUE(m_ui.dialogs.lastPopupEntries.isEmpty());
}

TEST_F(UnpaidInvoicesWindowTest, ChangingTheOptionDoesNothingUntilFind)
{
    find(2);
    w<QRadioButton>(QStringLiteral("opSrch_0"))->click();
    EXPECT_EQ(column(UnpaidInvoiceModel::ColInvoice).join(u' '), "500 502");
}

TEST_F(UnpaidInvoicesWindowTest, TheRightButtonBeforeAnyFindDoesNothing)
{
    click(1, Qt::RightButton);
    EXPECT_TRUE(m_ui.dialogs.lastPopupEntries.isEmpty());
    EXPECT_TRUE(m_ui.dialogs.dialogsShown.isEmpty());
}

TEST_F(UnpaidInvoicesWindowTest, EditInThePopupShowsTheClickedRowsCustomerForReadingOnly)
{
    find(0);
    click(1);  // 501, customer 3
    click(2);  // 500, customer 7
    expectNotesOnlyEditor(QStringLiteral("not stored"));
    m_ui.dialogs.choosePopup(QStringLiteral("&Edit"));
    click(2, Qt::RightButton);
    EXPECT_EQ(m_ui.dialogs.lastPopupEntries, QStringList{"&Edit"});
    EXPECT_EQ(m_openedEditor, "Abbot");
    EXPECT_EQ(m_ui.main.status, "Ready");
    QVariant notes;
    // One string checks two things: empty notes followed by a change counter of 0. COALESCE is
    // needed because joining NULL to text gives NULL in SQL.
    ASSERT_FALSE(m_ui.state.db().scalar(QStringLiteral("SELECT COALESCE(Notes, '') || ChangeCount FROM customers "
                                                     "WHERE CustomerID = 7"), {}, &notes));
    EXPECT_EQ(notes.toString(), "0");
    EXPECT_EQ(column(UnpaidInvoiceModel::ColInvoice).join(u' '), "501 500 502 503");
}

TEST_F(UnpaidInvoicesWindowTest, EnterAndADoubleClickOpenTheSameEditor)
{
    find(0);
    grid()->setFocus();
    QTest::keyClick(grid(), Qt::Key_Down);
    EXPECT_EQ(grid()->currentRow(), 2);
    expectNotesOnlyEditor();
    QTest::keyClick(grid(), Qt::Key_Return);
    EXPECT_EQ(m_openedEditor, "Abbot");
    QTest::keyClick(grid(), Qt::Key_Home);
    EXPECT_EQ(grid()->currentRow(), 1);
    expectNotesOnlyEditor();
    // Qt delivers the second press of a double click as MouseButtonDblClick, so a whole single
    // click goes first. That click must not open an editor, which the count of two dialogs below
    // confirms.
    mouse(QEvent::MouseButtonPress, 1, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, 1, Qt::LeftButton);
    mouse(QEvent::MouseButtonDblClick, 1, Qt::LeftButton);
    EXPECT_EQ(m_openedEditor, "Cable");
    EXPECT_EQ(m_ui.dialogs.dialogsShown.size(), 2);
}

TEST_F(UnpaidInvoicesWindowTest, TheMenuKeyOpensThePopupForTheCurrentRow)
{
    find(0);
    grid()->setFocus();
    // End goes to row 4, invoice 503 of customer 7, so the popup must follow the keyboard's row
    // and not row 1.
    QTest::keyClick(grid(), Qt::Key_End);
    EXPECT_EQ(grid()->currentRow(), 4);
    m_ui.dialogs.choosePopup(QStringLiteral("&Edit"));
    expectNotesOnlyEditor();
    QTest::keyClick(grid(), Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_EQ(m_openedEditor, "Abbot");
}

TEST_F(UnpaidInvoicesWindowTest, ACustomerDeletedSinceTheFindIsReportedNotLocated)
{
    find(0);
    QString err;
    // The tool removes customer 3 from the file while the grid still lists its invoice 501, so the
    // lookup happens with a number that no longer exists.
    ASSERT_EQ(DataToolRun::run({QStringLiteral("customer"), m_ui.file.path(), QStringLiteral("3"),
                                QStringLiteral("--delete")}, nullptr, &err), 0)
        << err.toStdString();
    m_ui.dialogs.choosePopup(QStringLiteral("&Edit"));
    click(1, Qt::RightButton);
    EXPECT_EQ(m_ui.messenger.texts(), QStringList{"Customer 3 not located"});
    EXPECT_EQ(m_ui.messenger.shown[0].icon, MsgIcon::Information);
    EXPECT_TRUE(m_ui.dialogs.dialogsShown.isEmpty());
    // The list is not refreshed by itself.
    EXPECT_EQ(grid()->textMatrix(1, UnpaidInvoiceModel::ColInvoice), "501");
}

TEST_F(UnpaidInvoicesWindowTest, ABrokenStoredAmountShowsTheErrorAndTheRowsReadBeforeIt)
{
    find(0);
    // Text in place of a number makes the read fail at 502, the third row in list order, after 501
    // and 500 have been read.
    m_ui.file.exec(QStringLiteral("UPDATE quotes SET total = 'x' WHERE QuoteNum = 502"));
    find(0);
    EXPECT_EQ(m_ui.messenger.texts(), QStringList{"Type mismatch"});
    EXPECT_EQ(m_ui.messenger.shown[0].title, "ERROR");
    // By customer: 501 of customer 3, then 500 of customer 7; 502 stopped the read.
    ASSERT_EQ(grid()->rowCount(), 3);
    EXPECT_EQ(column(UnpaidInvoiceModel::ColInvoice), (QStringList{"501", "500"}));
    EXPECT_EQ(grid()->currentRow(), 1);
    // What they add up to is not what is owed.
    EXPECT_EQ(total(), QString());
    EXPECT_FALSE(m_ui.messenger.busy);

    // The first invoice read is the broken one: one blank row.
    m_ui.messenger.clear();
    // 501 comes first in the order, so the read now stops before it has a row to show. 502 is
    // still broken but is not reached.
    m_ui.file.exec(QStringLiteral("UPDATE quotes SET total = 'x' WHERE QuoteNum = 501"));
    find(0);
    EXPECT_EQ(m_ui.messenger.texts(), QStringList{"Type mismatch"});
    EXPECT_EQ(grid()->rowCount(), 2);
    EXPECT_EQ(grid()->textMatrix(1, UnpaidInvoiceModel::ColInvoice), QString());
}

} // namespace
