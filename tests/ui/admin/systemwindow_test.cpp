/*
 * Drives the administration window over a real data file: accounts, categories, numbering, tax,
 * clearing, status figures and inventory tracking. Most tests press a button by its object name,
 * then compare the window, the stored rows and the lists kept in the shared state. Actions that
 * destroy data must ask first and write a backup, and must change nothing when cancelled or when
 * the backup fails. Several tests let a second window or the data tool change the file meanwhile,
 * because the window has to merge with what is stored and not overwrite it with its own older
 * lists.
 */
#include "support/customerfixture.h"
#include "support/datatoolrun.h"
#include "support/ui/testui.h"
#include "ui/admin/systemwindow.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

// The administration window over a real data file, driven as a user drives it.
namespace {

class SystemWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fixed clock makes the default cut-off date and the time of the sales reset
        // predictable.
        m_ui.state.clock.setFixed(QDateTime(QDate(2026, 5, 4), QTime(10, 30)));
        Database &db = m_ui.state.db();
        // The account box shows one entry ahead of these, so ACME is at position 1 and ZED at 4,
        // which the replacement test relies on.
        for (const char *name : {"ACME", "BETA", "CORE", "ZED"})
            CustomerFixture::addAccount(db, QString::fromLatin1(name));
        CustomerFixture::addCategory(db, QStringLiteral("Parts"));
        // P1 makes deleting "Parts" a deletion of items as well, which brings a second question.
        // S1 has 4 sold, the figure that the sales reset sets to 0.
        CustomerFixture::addItem(db, QStringLiteral("P1"), QStringLiteral("Parts"), QStringLiteral("1.00"), 3);
        CustomerFixture::addItem(db, QStringLiteral("S1"), QStringLiteral("Service"), QStringLiteral("1.00"), 0, 4);
        // Customers 5, 9 and 12 let the status figures tell the lowest number, the highest and the
        // count (3) apart.
        for (int id : {5, 9, 12})
            CustomerFixture::addCustomer(db, {id, "A", "B", "", "", "ACME"});
        using Q = CustomerFixture::Quote;
        // Quotes 1 and 2 lie one hour apart on either side of 1 March 2025, to test the edge of
        // the purge. Quote 3 is older than both but has its two flags off, and the purge in these
        // tests must leave it.
        CustomerFixture::addQuote(db, Q{1, 5, QDateTime(QDate(2025, 2, 28), QTime(23, 0)), "", true, true, {}});
        CustomerFixture::addQuote(db, Q{2, 5, QDateTime(QDate(2025, 3, 1), QTime(0, 0)), "", true, true, {}});
        CustomerFixture::addQuote(db, Q{3, 5, QDateTime(QDate(2025, 1, 1), QTime(0, 0)), "", false, false, {}});
        m_ui.reload();
    }
    std::unique_ptr<SystemWindow> open()
    {
        auto w = std::make_unique<SystemWindow>(*m_ui.ctx);
        // Checked before show(), so a window that could not read the file is reported here and not
        // by a puzzling failure later.
        EXPECT_TRUE(w->loaded());
        w->show();
        return w;
    }
    template <class T>
    static T *child(SystemWindow &w, const char *name)
    {
        T *found = w.findChild<T *>(QString::fromLatin1(name));
        // The object name is printed on failure, which tells a renamed or missing widget from a
        // wrong value.
        EXPECT_TRUE(found) << name;
        return found;
    }
    static void click(SystemWindow &w, const char *name) { child<QPushButton>(w, name)->click(); }
    QStringList column(const QString &sql)
    {
        SelectedRows q;
        // Only the first column of each row is returned, as text, so numbers are compared as
        // strings such as "3". A select() that succeeds returns something that tests false.
        EXPECT_FALSE(m_ui.state.db().select(q, sql));
        QStringList out;
        while (q.next())
            out << q.value(0).toString();
        return out;
    }
    QStringList backups() const
    {
        // A folder that does not exist lists as empty, so an empty result means that no backup was
        // written.
        return QDir(m_ui.file.folder() + QStringLiteral("Backups")).entryList(QDir::Files);
    }

    TestUi m_ui;
};

TEST_F(SystemWindowTest, OpensOnAccountsWithSevenTabsAndEndsTheAdministrationPeriodOnClose)
{
    auto w = open();
    auto *tabs = child<QTabWidget>(*w, "SSTab1");
    QStringList titles;
    for (int i = 0; i < tabs->count(); ++i)
        titles << tabs->tabText(i);
    EXPECT_EQ(titles, (QStringList{"Accounts", "Categories", "Numbering", "Tax", "Clear", "Status", "Inventory"}));
    EXPECT_EQ(tabs->tabText(tabs->currentIndex()), QStringLiteral("Accounts"));
    // Every tab shows its title: no scroll arrows.
    EXPECT_FALSE(tabs->usesScrollButtons());
    EXPECT_EQ(child<QLabel>(*w, "lbCompress")->text(), QStringLiteral("Last Database compaction:"));
    auto *cutoff = child<QDateEdit>(*w, "dtCutoff");
    // With the clock at 4 May 2026 the default is the first day of the same month one year
    // earlier.
    EXPECT_EQ(cutoff->date(), QDate(2025, 5, 1));
    EXPECT_EQ(cutoff->minimumDate(), QDate(2025, 1, 1));
    EXPECT_EQ(cutoff->maximumDate(), QDate(2026, 12, 1));
    EXPECT_TRUE(child<QRadioButton>(*w, "opQpurge_0")->isChecked());
    EXPECT_EQ(child<QPushButton>(*w, "CmdInventory")->text(), QStringLiteral("Set Inventory tracking OFF"));
    EXPECT_EQ(m_ui.main.adminCount, 1);

    // Blanks are trimmed and letters raised to upper case, and the box itself shows the result.
    child<QLineEdit>(*w, "txtNewName")->setText(QStringLiteral("  tools "));
    click(*w, "cmdAddtoAccts");
    EXPECT_EQ(child<QLineEdit>(*w, "txtNewName")->text(), QStringLiteral("TOOLS"));
    EXPECT_TRUE(m_ui.state.accountList.indexOf(QStringLiteral("TOOLS")) < 0);  // only when the window closes
    w->close();
    EXPECT_EQ(m_ui.main.adminCount, 0);
    // The shared list is brought up to date by closing the window. Until then the rest of the
    // program sees the accounts as they were.
    EXPECT_EQ(m_ui.state.accountList.last(), QStringLiteral("TOOLS"));
}

TEST_F(SystemWindowTest, AccountsAreAddedInUpperCaseAndReplacedWithTheirCustomers)
{
    auto w = open();
    auto *names = child<QComboBox>(*w, "cmbAcctNames");
    auto *box = child<QLineEdit>(*w, "txtNewName");
    EXPECT_FALSE(child<QPushButton>(*w, "cmdAddtoAccts")->isEnabled());
    // The steps run in order and build on each other: the second is a duplicate only because the
    // first has stored TOOLS. It also shows that names are compared after trimming.
    struct Step {
        const char *typed;
        const char *button;
        const char *message;  ///< "" for none
    } steps[] = {
        {"tools", "cmdAddtoAccts", ""},
        {" TOOLS ", "cmdAddtoAccts", "Account name already exists"},
        {"NOSUCH", "cmdAcctReplace", "Enter the name of a valid Account"},
    };
    for (const Step &s : steps) {
        m_ui.messenger.clear();
        box->setText(QString::fromLatin1(s.typed));
        click(*w, s.button);
        EXPECT_EQ(m_ui.messenger.lastText(), QString::fromLatin1(s.message)) << s.typed;
    }
    EXPECT_EQ(column(QStringLiteral("SELECT Name FROM AccountNames WHERE Name = 'TOOLS'")), QStringList{"TOOLS"});
    // Adding an account destroys nothing, so no backup is made. The replacement below does make
    // one.
    EXPECT_TRUE(backups().isEmpty());

    // ACME (position 1) replaced by ZED (position 4): ZED is then at 3 and selected.
    names->setCurrentIndex(names->findText(QStringLiteral("ACME")));
    ASSERT_EQ(names->currentIndex(), 1);
    ASSERT_EQ(names->findText(QStringLiteral("ZED")), 4);
    m_ui.messenger.clear();
    // Typed in lower case, it must still find ZED. Removing ACME then moves every later name up by
    // one place.
    box->setText(QStringLiteral("zed"));
    click(*w, "cmdAcctReplace");
    EXPECT_TRUE(m_ui.messenger.shown.isEmpty()) << m_ui.messenger.lastText().toStdString();
    EXPECT_EQ(names->currentText(), QStringLiteral("ZED"));
    EXPECT_EQ(names->currentIndex(), 3);
    EXPECT_EQ(names->findText(QStringLiteral("ACME")), -1);
    // All three customers were on ACME. The single distinct name shows that none was left on the
    // account that was removed.
    EXPECT_EQ(column(QStringLiteral("SELECT DISTINCT AcctName FROM customers")), QStringList{"ZED"});
    EXPECT_EQ(backups().size(), 1);
    EXPECT_TRUE(m_ui.main.status.startsWith(QStringLiteral("Backup copy: "))) << m_ui.main.status.toStdString();
}

TEST_F(SystemWindowTest, CategoriesKeepServiceLastAndTheirItemsGoOnlyWhenConfirmed)
{
    auto w = open();
    auto *list = child<QListWidget>(*w, "lstCats");
    auto *box = child<QLineEdit>(*w, "txtNewCat");
    list->setCurrentRow(list->count() - 1);  // Service
    EXPECT_FALSE(child<QPushButton>(*w, "cmdDeleteCat")->isEnabled());
    box->setFocus();
    // The angle brackets are dropped as they are typed, and the text stops at 18 characters: "ab"
    // and 16 of the 20 letters c.
    QTest::keyClicks(box, QStringLiteral("a<b>") + QString(20, u'c'));
    EXPECT_EQ(box->text(), QStringLiteral("ab") + QString(16, u'c'));
    box->setText(QStringLiteral("Tools"));
    // "Service" is still the selected row, and the new category goes in before it, so Service
    // stays last.
    click(*w, "cmdAddCat");
    EXPECT_EQ(m_ui.state.categoryList, (QStringList{"Parts", "Tools", "Service"}));
    // The row order in the table is the order of the list, so it is compared by rowid and not by
    // name.
    EXPECT_EQ(column(QStringLiteral("SELECT Name FROM categories ORDER BY rowid")), m_ui.state.categoryList);

    // Deleting Parts, which has items: cancelled at the second question, nothing goes.
    list->setCurrentRow(0);
    m_ui.messenger.clear();
    // The answers are used in the order they are queued: the first for removing the category, the
    // second for deleting its items.
    m_ui.messenger.answer(MsgAnswer::Ok);
    m_ui.messenger.answer(MsgAnswer::Cancel);
    click(*w, "cmdDeleteCat");
    EXPECT_EQ(m_ui.messenger.shown.size(), 2);
    EXPECT_EQ(m_ui.messenger.shown[0].text, QStringLiteral("Remove Category:Parts"));
    EXPECT_EQ(column(QStringLiteral("SELECT ItemNum FROM items ORDER BY ItemNum")), (QStringList{"P1", "S1"}));
    EXPECT_EQ(list->count(), 3);
    EXPECT_TRUE(backups().isEmpty());

    m_ui.messenger.answer(MsgAnswer::Ok);
    m_ui.messenger.answer(MsgAnswer::Ok);
    click(*w, "cmdDeleteCat");
    EXPECT_EQ(column(QStringLiteral("SELECT ItemNum FROM items")), QStringList{"S1"});
    EXPECT_EQ(m_ui.state.categoryList, (QStringList{"Tools", "Service"}));
    EXPECT_EQ(backups().size(), 1);
}

TEST_F(SystemWindowTest, AFailedCategorySaveRestoresTheListAndSaysWhy)
{
    auto w = open();
    auto *list = child<QListWidget>(*w, "lstCats");
    const QStringList before = m_ui.state.categoryList;
    // Existing rows can still be deleted, but no new one goes in. If the save clears the table
    // before filling it, the failure comes halfway, and the stored list has to be restored whole.
    ASSERT_FALSE(m_ui.state.db().execute(QStringLiteral(
        "CREATE TEMP TRIGGER refuse BEFORE INSERT ON main.categories BEGIN SELECT RAISE(ABORT, 'disk is full'); END")));
    list->setCurrentRow(0);
    child<QLineEdit>(*w, "txtNewCat")->setText(QStringLiteral("Tools"));
    click(*w, "cmdAddCat");
    EXPECT_EQ(m_ui.messenger.lastText(), QStringLiteral("Error saving categories:disk is full"));
    QStringList shown;
    for (int i = 0; i < list->count(); ++i)
        shown << list->item(i)->text();
    // The window, the shared list and the table must all be back at the list from before, so that
    // none of them shows a category that was not saved.
    EXPECT_EQ(shown, before);
    EXPECT_EQ(m_ui.state.categoryList, before);
    EXPECT_EQ(column(QStringLiteral("SELECT Name FROM categories ORDER BY rowid")), before);
}

TEST_F(SystemWindowTest, TwoWindowsKeepEachOthersCategoriesAndAccounts)
{
    // Two windows over one file, each showing the lists as they were when it opened.
    auto first = open();
    auto second = open();
    const auto addCategory = [&](SystemWindow &w, const char *name) {
        auto *list = child<QListWidget>(w, "lstCats");
        list->setCurrentRow(list->count() - 1);  // before "Service"
        child<QLineEdit>(w, "txtNewCat")->setText(QString::fromLatin1(name));
        click(w, "cmdAddCat");
    };
    // The second window saves first, so the first window's list is out of date when it adds Games.
    // Saving that list as it stands would drop Toys. The result must hold both, with Games placed
    // before Service.
    addCategory(*second, "Toys");
    addCategory(*first, "Games");
    const QStringList stored = column(QStringLiteral("SELECT Name FROM categories ORDER BY rowid"));
    EXPECT_EQ(stored, (QStringList{"Parts", "Toys", "Games", "Service"}));
    EXPECT_EQ(m_ui.state.categoryList, stored);
    QStringList shown;
    auto *list = child<QListWidget>(*first, "lstCats");
    for (int i = 0; i < list->count(); ++i)
        shown << list->item(i)->text();
    EXPECT_EQ(shown, stored);
    EXPECT_EQ(list->currentItem()->text(), QStringLiteral("Games"));
    EXPECT_TRUE(m_ui.messenger.shown.isEmpty()) << m_ui.messenger.lastText().toStdString();

    // The second window deletes what it shows; the first's category stays.
    auto *secondList = child<QListWidget>(*second, "lstCats");
    // This window has not seen Games, so Toys is at row 1 in its list.
    secondList->setCurrentRow(1);
    ASSERT_EQ(secondList->currentItem()->text(), QStringLiteral("Toys"));
    // One answer is enough, because Toys has no items and the second question is not asked.
    m_ui.messenger.answer(MsgAnswer::Ok);
    click(*second, "cmdDeleteCat");
    EXPECT_EQ(column(QStringLiteral("SELECT Name FROM categories ORDER BY rowid")), (QStringList{"Parts", "Games", "Service"}));

    // The same account typed in both is stored once.
    child<QLineEdit>(*second, "txtNewName")->setText(QStringLiteral("tools"));
    click(*second, "cmdAddtoAccts");
    m_ui.messenger.clear();
    child<QLineEdit>(*first, "txtNewName")->setText(QStringLiteral("tools"));
    click(*first, "cmdAddtoAccts");
    EXPECT_EQ(m_ui.messenger.lastText(), QStringLiteral("Account name already exists"));
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM AccountNames WHERE Name = 'TOOLS'")), QStringList{"1"});
    // The refusal also refreshes the box, so the user can see the account that was said to exist.
    EXPECT_GE(child<QComboBox>(*first, "cmbAcctNames")->findText(QStringLiteral("TOOLS")), 0);
}

TEST_F(SystemWindowTest, AnotherCopysCategoryChangesBetweenLoadAndSaveAreKept)
{
    auto w = open();
    auto *list = child<QListWidget>(*w, "lstCats");
    auto *box = child<QLineEdit>(*w, "txtNewCat");
    const auto shown = [&] {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    };
    // A fatal assertion leaves only the function it is in, here the lambda. The test itself goes
    // on, and the comparisons that follow would fail too.
    const auto otherCopy = [&](const QStringList &args) {
        QString err;
        ASSERT_EQ(DataToolRun::run(QStringList{QStringLiteral("category"), m_ui.file.path()} + args, nullptr, &err), 0)
            << err.toStdString();
    };
    ASSERT_EQ(shown(), (QStringList{"Parts", "Service"}));

    // Another copy adds Toys after the window showed its list; the window adds Games.
    otherCopy({QStringLiteral("Toys")});
    // Row 1 is Service in the window's list of two, though the file now has Toys in that place.
    // The new category must still land just before Service.
    list->setCurrentRow(1);
    box->setText(QStringLiteral("Games"));
    click(*w, "cmdAddCat");
    EXPECT_TRUE(m_ui.messenger.shown.isEmpty()) << m_ui.messenger.lastText().toStdString();
    EXPECT_EQ(column(QStringLiteral("SELECT Name FROM categories ORDER BY rowid")), (QStringList{"Parts", "Toys", "Games", "Service"}));
    EXPECT_EQ(shown(), (QStringList{"Parts", "Toys", "Games", "Service"}));

    // Another copy deletes Toys; renaming it in the window changes nothing and says so.
    otherCopy({QStringLiteral("Toys"), QStringLiteral("--delete")});
    // Row 1 is Toys, which the window still shows although it has gone from the file.
    list->setCurrentRow(1);
    box->setText(QStringLiteral("Dolls"));
    m_ui.messenger.answer(MsgAnswer::Ok);
    click(*w, "cmdRenameCat");
    EXPECT_TRUE(m_ui.messenger.lastText().startsWith(QStringLiteral("The category is no longer in the file")))
        << m_ui.messenger.lastText().toStdString();
    EXPECT_EQ(column(QStringLiteral("SELECT Name FROM categories ORDER BY rowid")), (QStringList{"Parts", "Games", "Service"}));
    // After the refusal the window has read the file again, so the user goes on from the true
    // list.
    EXPECT_EQ(shown(), (QStringList{"Parts", "Games", "Service"}));
    EXPECT_EQ(m_ui.state.categoryList, shown());

    // Another copy adds Gear first; deleting Games in the window deletes Games alone.
    otherCopy({QStringLiteral("Gear"), QStringLiteral("--before"), QStringLiteral("Parts")});
    // Games is at row 1 here but third in the file, behind Gear and Parts. Deleting by position
    // would remove Parts and its item P1, so the deletion has to go by name.
    list->setCurrentRow(1);
    ASSERT_EQ(list->currentItem()->text(), QStringLiteral("Games"));
    m_ui.messenger.clear();
    m_ui.messenger.answer(MsgAnswer::Ok);
    click(*w, "cmdDeleteCat");
    EXPECT_EQ(m_ui.messenger.shown.size(), 1);
    EXPECT_EQ(column(QStringLiteral("SELECT Name FROM categories ORDER BY rowid")), (QStringList{"Gear", "Parts", "Service"}));
    EXPECT_EQ(shown(), (QStringList{"Gear", "Parts", "Service"}));
    EXPECT_EQ(column(QStringLiteral("SELECT ItemNum FROM items ORDER BY ItemNum")), (QStringList{"P1", "S1"}));
}

TEST_F(SystemWindowTest, PurgeAsksWritesABackupAndReportsTheCount)
{
    auto w = open();
    // 17 March counts as 1 March. Quote 1, of 28 February at 23:00, is before it and goes. Quote
    // 2, of 1 March at midnight, is exactly on it and stays.
    child<QDateEdit>(*w, "dtCutoff")->setDate(QDate(2025, 3, 17));  // the first of its month is the cut-off
    child<QRadioButton>(*w, "opQpurge_2")->click();
    m_ui.messenger.answer(MsgAnswer::Cancel);
    click(*w, "cmdPurge");
    // After the cancelled question all three quotes remain, and no backup was written either, so
    // the question comes before the backup.
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM quotes")), QStringList{"3"});
    EXPECT_TRUE(backups().isEmpty());

    m_ui.messenger.clear();
    m_ui.messenger.answer(MsgAnswer::Ok);
    click(*w, "cmdPurge");
    EXPECT_EQ(m_ui.messenger.lastText(), QStringLiteral("Quotes deleted = 1"));
    EXPECT_EQ(column(QStringLiteral("SELECT QuoteNum FROM quotes ORDER BY QuoteNum")), (QStringList{"2", "3"}));
    EXPECT_EQ(backups().size(), 1);
}

TEST_F(SystemWindowTest, AFailedBackupStopsTheActionWithAMessage)
{
    // A plain file now holds the name that the backup folder needs, so the folder cannot be made
    // and the backup fails.
    QFile blocker(m_ui.file.folder() + QStringLiteral("Backups"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    auto w = open();
    m_ui.messenger.answer(MsgAnswer::Ok);
    click(*w, "cmdResetSalesto0");
    EXPECT_TRUE(m_ui.messenger.lastText().startsWith(QStringLiteral("Nothing was changed: "))) << m_ui.messenger.lastText().toStdString();
    // The sales figure and the reset date are both as before, so the backup must succeed before
    // the action touches the data.
    EXPECT_EQ(column(QStringLiteral("SELECT NumSold FROM items WHERE ItemNum = 'S1'")), QStringList{"4"});
    EXPECT_EQ(child<QLabel>(*w, "lbLastReset")->text(), QStringLiteral("Last Reset on: "));
}

TEST_F(SystemWindowTest, TrackingSwitchStatusFiguresAndTheSalesReset)
{
    auto w = open();
    // One click has to change the main window, the button's caption and the stored setting. The
    // caption names what the next click will do, so it reads ON while tracking is off.
    click(*w, "CmdInventory");
    EXPECT_FALSE(m_ui.main.tracking);
    EXPECT_EQ(child<QPushButton>(*w, "CmdInventory")->text(), QStringLiteral("Set Inventory tracking ON"));
    EXPECT_EQ(column(QStringLiteral("SELECT InvTracking FROM Admin")), QStringList{"0"});

    click(*w, "cmdGetStatus");
    QStringList shown;
    for (const char *name : {"lbStat_0", "lbStat_1", "lbStat_2", "lbStat_3", "lbStat_4", "lbStat_5"})
        shown << child<QLabel>(*w, name)->text();
    EXPECT_EQ(shown, (QStringList{"Minimum Customer number:5", "Maximum Customer number:12", "Total Customers:3",
                                  "Minimum Quote number:1", "Maximum Quote number:3", "Total Quotes:3"}));

    m_ui.messenger.answer(MsgAnswer::Ok);
    click(*w, "cmdResetSalesto0");
    EXPECT_EQ(column(QStringLiteral("SELECT NumSold FROM items WHERE ItemNum = 'S1'")), QStringList{"0"});
    // The time shown comes from the fixed clock set in SetUp.
    EXPECT_EQ(child<QLabel>(*w, "lbLastReset")->text(), QStringLiteral("Last Reset on: 2026-05-04 10:30:00"));
}

TEST_F(SystemWindowTest, NumberBoxesTakeDigitsOnlyAndTheTaxRateIsUsedAtOnce)
{
    auto w = open();
    auto *quote = child<QLineEdit>(*w, "txtQuoteNum");
    quote->clear();
    quote->setFocus();
    // The letter is refused with one beep and the digit before it stays.
    QTest::keyClicks(quote, QStringLiteral("7a"));
    EXPECT_EQ(quote->text(), QStringLiteral("7"));
    EXPECT_EQ(m_ui.messenger.beeps, 1);
    quote->setText(QStringLiteral("99999"));
    click(*w, "CmdSetQuoteNum");
    EXPECT_TRUE(m_ui.messenger.shown.isEmpty()) << m_ui.messenger.lastText().toStdString();
    EXPECT_EQ(column(QStringLiteral("SELECT QuoteNumber FROM Admin")), QStringList{"99999"});
    auto *customer = child<QLineEdit>(*w, "txtCustNum");
    customer->clear();
    // An empty number box disables its button, so an empty number cannot be submitted with it.
    EXPECT_FALSE(child<QPushButton>(*w, "cmdSetCustNum")->isEnabled());

    child<QDoubleSpinBox>(*w, "hsTax")->setValue(25);
    EXPECT_EQ(child<QLabel>(*w, "lbTax")->text(), QStringLiteral("25"));
    click(*w, "cmdTaxSave");
    // The rate is stored twice: TaxRate in thousandths of a percent, so 25 becomes 25000, and tax
    // as the plain percentage.
    EXPECT_EQ(column(QStringLiteral("SELECT TaxRate || '/' || tax FROM Admin")), QStringList{"25000/25"});
    EXPECT_EQ(m_ui.state.adminInfo.taxRate.thousandths(), 25000);
}

TEST_F(SystemWindowTest, TheStoredTaxRateIsShownAndKeptAndTypedDecimalsAreStoredExactly)
{
    // The saved and stored rates are thousandths of a percent: "8.25" typed gives 8250. In the
    // last case the 9 of "0.1239" is never accepted, so 123 is saved and not 124, which rounding
    // would give.
    struct Case {
        const char *name;
        qint64 stored;     ///< TaxRate as the file holds it
        const char *shown; ///< the box's text and lbTax
        const char *typed; ///< typed over the box's text; nullptr: Save as shown
        qint64 saved;
        const char *reopened;  ///< lbTax when the window opens again
    } cases[] = {
        {"above the old limit of 25 %", 30000, "30.000/30", nullptr, 30000, "30"},
        {"three decimals", 7375, "7.375/7.375", nullptr, 7375, "7.375"},
        {"two decimals typed", 7000, "7.000/7", "8.25", 8250, "8.25"},
        {"three decimals typed", 0, "0.000/0", "7.375", 7375, "7.375"},
        {"the highest", 6000, "6.000/6", "100", 100000, "100"},
        {"a fourth decimal cannot be typed", 6000, "6.000/6", "0.1239", 123, "0.123"},
    };
    for (const Case &c : cases) {
        m_ui.file.exec(QStringLiteral("UPDATE Admin SET TaxRate = ?"), {c.stored});
        m_ui.reload();
        m_ui.messenger.clear();
        auto w = open();
        auto *box = child<QDoubleSpinBox>(*w, "hsTax");
        // The box shows three decimals while the label drops trailing zeros, so 30000 reads
        // "30.000/30".
        const auto shown = [&] { return box->text() + u'/' + child<QLabel>(*w, "lbTax")->text(); };
        EXPECT_EQ(shown(), QString::fromLatin1(c.shown)) << c.name;
        // With nothing typed, Save must write back exactly the rate that was loaded. A box limited
        // to a lower maximum or fewer decimals would change 30000 or 7375 here.
        if (c.typed) {
            box->setFocus();
            box->selectAll();
            QTest::keyClicks(box, QString::fromLatin1(c.typed));
        }
        click(*w, "cmdTaxSave");
        EXPECT_TRUE(m_ui.messenger.shown.isEmpty()) << c.name << ": " << m_ui.messenger.lastText().toStdString();
        EXPECT_EQ(column(QStringLiteral("SELECT TaxRate FROM Admin")), QStringList{QString::number(c.saved)}) << c.name;
        EXPECT_EQ(m_ui.state.adminInfo.taxRate.thousandths(), c.saved) << c.name;
        w->close();

        // Reopened, the window shows what was saved.
        auto again = open();
        EXPECT_EQ(child<QLabel>(*again, "lbTax")->text(), QString::fromLatin1(c.reopened)) << c.name;
        again->close();
    }
}

TEST_F(SystemWindowTest, OpensOnTheRateAndTrackingAnotherCopyStoredSinceTheFileWasOpened)
{
    ASSERT_TRUE(m_ui.state.adminInfo.invTracking);
    // There is deliberately no reload after this write: the shared state still holds the old rate,
    // with tracking on. Opening the window has to refresh both the state and the main window.
    m_ui.file.exec(QStringLiteral("UPDATE Admin SET TaxRate = 8250, InvTracking = 0"));
    auto w = open();
    EXPECT_EQ(child<QLabel>(*w, "lbTax")->text(), QStringLiteral("8.25"));
    EXPECT_EQ(m_ui.state.adminInfo.taxRate.thousandths(), 8250);
    EXPECT_EQ(child<QPushButton>(*w, "CmdInventory")->text(), QStringLiteral("Set Inventory tracking ON"));
    EXPECT_FALSE(m_ui.main.tracking);
    // The click must switch from the value read on opening, 0, to 1. Starting from the older
    // state, it would have stored 0 again.
    click(*w, "CmdInventory");
    EXPECT_EQ(column(QStringLiteral("SELECT InvTracking FROM Admin")), QStringList{"1"});
    EXPECT_TRUE(m_ui.main.tracking);
}

TEST_F(SystemWindowTest, AnUnfinishedTaxRateIsNotSaved)
{
    m_ui.file.exec(QStringLiteral("UPDATE Admin SET TaxRate = 7375"));
    m_ui.reload();
    auto w = open();
    auto *box = child<QDoubleSpinBox>(*w, "hsTax");
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    // click() does not move the focus, so the box is not tidied up by losing it and is still empty
    // when the save runs. The save must report this and leave 7.375 in place, in the file and in
    // the shared state.
    click(*w, "cmdTaxSave");
    EXPECT_EQ(m_ui.messenger.lastText(), QStringLiteral("Enter a tax rate from 0 to 100 with at most three decimals"));
    EXPECT_EQ(column(QStringLiteral("SELECT TaxRate FROM Admin")), QStringList{"7375"});
    EXPECT_EQ(m_ui.state.adminInfo.taxRate.thousandths(), 7375);
}

} // namespace
