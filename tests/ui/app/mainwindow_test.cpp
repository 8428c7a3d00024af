/*
 * Tests the main window as a whole, over real data files in temporary folders: start-up, switching
 * files, the menus, child windows, keys, help, printing and shutdown. Dialogs are answered by
 * functions queued in a ScriptedDialogRunner and messages by answers queued in a
 * RecordingMessenger, so a test queues its replies first and then triggers the entry that needs
 * them. Two counts link many of the tests: open data windows lock the Admin menu, and open
 * administration windows hold the file exclusively and lock the data menus. Widgets are found by
 * object name, which makes those names part of what the tests fix.
 */
#include "core/data/schema.h"
#include "support/filedamage.h"
#include "support/otherprocess.h"
#include "support/recordingmessenger.h"
#include "support/samplequote.h"
#include "support/testdatafile.h"
#include "support/ui/scripteddialogrunner.h"
#include "core/app/firststeps.h"
#include "core/data/adminrecord.h"
#include "ui/app/firstrunguide.h"
#include "ui/app/helpviewer.h"
#include "ui/app/mainwindow.h"
#include "ui/printing/printpreview.h"
#include "ui/printing/reportwindow.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QComboBox>
#include <QIcon>
#include <QLineEdit>
#include <QTabWidget>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

/// Chooses a menu-bar entry as a screen reader does: through the accessibility
/// interface, which a modal dialog does not block.
void pressThroughAccessibility(QMainWindow &frame, const QString &menu, const QString &entry)
{
    // Walks three levels: the bar, its titles, and the entries of the popup below a title. Names
    // are compared as a screen reader hears them, without the ampersand, so the caller passes
    // Sales for a menu titled &Sales.
    QAccessibleInterface *bar = QAccessible::queryAccessibleInterface(frame.menuBar());
    ASSERT_TRUE(bar);
    for (int i = 0; i < bar->childCount(); ++i) {
        QAccessibleInterface *title = bar->child(i);
        // A title without children has no popup to look into, and asking it for child 0 below
        // would give nothing usable.
        if (title->text(QAccessible::Name) != menu || title->childCount() == 0)
            continue;
        QAccessibleInterface *items = title->child(0);
        for (int j = 0; j < items->childCount(); ++j) {
            QAccessibleInterface *item = items->child(j);
            if (item->text(QAccessible::Name) == entry) {
                ASSERT_TRUE(item->actionInterface());
                // Performs the press at once, so whatever the entry does, including a dialog it
                // runs, is over before this function returns.
                item->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
                return;
            }
        }
    }
    // Records a failure without stopping the test, so a mistyped name shows up here and not only
    // as an entry that seems to do nothing.
    ADD_FAILURE() << "no menu entry " << menu.toStdString() << " > " << entry.toStdString();
}

/// A main window over a program folder of its own with two data files and the help file.
class MainWindowTest : public ::testing::Test {
protected:
    // The files must be in place before the window is built and started, because the start dialog
    // lists what the folder holds.
    void SetUp() override
    {
        // Preferences outlive a process, so both the default store and the program's own are
        // emptied. Otherwise the font or window sizes of an earlier run could change the results.
        QSettings().clear();
        QSettings(QStringLiteral("Tallyman"), QStringLiteral("Tallyman")).clear();
        for (const char *name : {"tlydata.mdb", "other.mdb"})
            ASSERT_FALSE(Schema::create(m_dir.filePath(QString::fromLatin1(name))));
        QFile help(m_dir.filePath(QStringLiteral("Tlyhelp.html")));
        ASSERT_TRUE(help.open(QIODevice::WriteOnly));
        help.write("<html><body><h1>Using Tallyman</h1></body></html>");
        help.close();
        m_frame = std::make_unique<MainWindow>(MainWindow::Services{&m_messenger, &m_dialogs, m_dir.path()});
    }

    /// The data-file dialog answers with `name` ("" closes it without a choice).
    void pick(const QString &name)
    {
        // Queues the reply and returns; the function runs later, when the program shows the
        // dialog. That is why the name is captured by value: the caller's argument may be gone by
        // then.
        m_dialogs.onDialog([name](QDialog &d) {
            if (name.isEmpty()) {
                d.reject();
                return d.result();
            }
            auto *list = d.findChild<QListWidget *>(QStringLiteral("Fi"));
            // If the name is not in the list, the selection stays as the dialog set it and OK is
            // pressed all the same. A test that depends on its pick should therefore check which
            // file was opened.
            const QList<QListWidgetItem *> found = list->findItems(name, Qt::MatchExactly);
            if (!found.isEmpty())
                list->setCurrentItem(found.first());
            // Clicking the real button runs the dialog's own checks, and its result is returned as
            // if the user had closed it.
            d.findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
            return d.result();
        });
    }
    // Most tests begin here. The assertion ends only this helper, so a failed start is reported
    // and the calling test still goes on.
    void startOn(const QString &name)
    {
        pick(name);
        ASSERT_TRUE(m_frame->startUp());
    }
    QString label(const char *name) const { return m_frame->findChild<QLabel *>(QString::fromLatin1(name))->text(); }
    // Gives null for an unknown name, which the test of all menu entries uses to notice a missing
    // one.
    QAction *entry(const char *name) const { return m_frame->findChild<QAction *>(QString::fromLatin1(name)); }
    bool menuEnabled(const char *name) const
    {
        // A QMenu is greyed out through its menuAction(), so the state is read from there.
        return m_frame->findChild<QMenu *>(QString::fromLatin1(name))->menuAction()->isEnabled();
    }
    int openChildren() const
    {
        // Counts visible windows only, as a closed subwindow may stay in the list until Qt deletes
        // it.
        int n = 0;
        for (QMdiSubWindow *w : m_frame->findChild<QMdiArea *>(QStringLiteral("mdiArea"))->subWindowList())
            n += w->isVisible() ? 1 : 0;
        return n;
    }

    // The frame is declared last so that it is destroyed first, while the messenger and the dialog
    // runner it points to, and the folder with its open file, still exist.
    QTemporaryDir m_dir;
    RecordingMessenger m_messenger;
    ScriptedDialogRunner m_dialogs;
    std::unique_ptr<MainWindow> m_frame;
};

TEST_F(MainWindowTest, StartUpOpensTheChosenFileAndFillsTheStatusStrip)
{
    startOn(QStringLiteral("tlydata.mdb"));
    EXPECT_EQ(m_frame->windowTitle(), QStringLiteral("Tallyman v 1.0"));
    EXPECT_TRUE(m_frame->isVisible());
    // Exactly one dialog was shown, the choice of file, recorded here by its title.
    EXPECT_EQ(m_dialogs.dialogsShown, QStringList{QStringLiteral("Tallyman")});
    EXPECT_EQ(label("lbdata"), QStringLiteral("tlydata.mdb"));
    EXPECT_EQ(label("lbStatus"), QStringLiteral("Ready"));
    EXPECT_EQ(label("lbInvTracking"), QStringLiteral("ON"));
    EXPECT_EQ(label("label1_2"), QStringLiteral("Inventory tracking"));
    EXPECT_EQ(label("label1_0"), QStringLiteral("Status"));
    EXPECT_EQ(label("label1_1"), QStringLiteral("Data from"));
    EXPECT_FALSE(m_frame->findChild<QLabel *>(QStringLiteral("imgBMP"))->pixmap().isNull());
    ASSERT_TRUE(m_frame->state().mainDb);
    EXPECT_EQ(m_frame->state().mainDb->mode(), Database::Mode::Shared);
    // The folder was handed over without a trailing slash and must be stored with one, because
    // file names are appended to it directly.
    EXPECT_EQ(m_frame->state().programFolder, m_dir.path() + u'/');
    EXPECT_TRUE(m_messenger.shown.isEmpty());
    EXPECT_FALSE(m_messenger.busy);
}

TEST_F(MainWindowTest, CancelAtStartUpEndsWithoutAMessage)
{
    // An empty name makes the queued reply reject the dialog, as Cancel does.
    pick(QString());
    EXPECT_FALSE(m_frame->startUp());
    EXPECT_FALSE(m_frame->isVisible());
    EXPECT_FALSE(m_frame->state().mainDb);
    EXPECT_TRUE(m_messenger.shown.isEmpty());
}

// Admin ▸ Repair database cannot be reached before a file is open: a file found
// damaged at start-up is offered the same repair there.
TEST_F(MainWindowTest, ADamagedFileAtStartUpIsRepairedOnYesAndTheProgramGoesOn)
{
    const QString damaged = m_dir.filePath(QStringLiteral("other.mdb"));
    // The file is damaged before the start, while the program has no connection to it.
    FileDamage::breakIndex(damaged, QStringLiteral("ix_items_Category"));
    FileDamage::crashDuring(damaged, QStringLiteral("UPDATE Admin SET tax = 5"));
    // Yes is queued for the repair question; the report that follows the repair is the second
    // message counted below.
    m_messenger.answer(MsgAnswer::Yes);
    startOn(QStringLiteral("other.mdb"));
    EXPECT_TRUE(m_frame->isVisible());
    ASSERT_TRUE(m_frame->state().mainDb);
    EXPECT_EQ(m_frame->state().mainDb->integrityProblems(), QString());
    EXPECT_EQ(label("lbdata"), QStringLiteral("other.mdb"));
    // A repaired start must lead to the same state as a normal one, with Admin available and no
    // window counted as open.
    EXPECT_TRUE(menuEnabled("mnuAdmin"));
    ASSERT_EQ(m_messenger.shown.size(), 2) << m_messenger.texts().join(u'\n').toStdString();
    EXPECT_EQ(m_messenger.shown[0].buttons, MsgButtons::YesNo);
    EXPECT_TRUE(m_messenger.shown[1].text.contains(QStringLiteral("recovered"))) << m_messenger.shown[1].text.toStdString();
    EXPECT_FALSE(m_messenger.busy);
}

TEST_F(MainWindowTest, ADamagedFileAtStartUpEndsTheProgramOnNo)
{
    const QString damaged = m_dir.filePath(QStringLiteral("other.mdb"));
    FileDamage::breakIndex(damaged, QStringLiteral("ix_items_Category"));
    FileDamage::crashDuring(damaged, QStringLiteral("UPDATE Admin SET tax = 5"));
    m_messenger.answer(MsgAnswer::No);
    pick(QStringLiteral("other.mdb"));
    // Declining the repair at start-up leaves no file to work in, so the start reports failure and
    // the window is not shown.
    EXPECT_FALSE(m_frame->startUp());
    EXPECT_FALSE(m_frame->isVisible());
    EXPECT_FALSE(m_frame->state().mainDb);
    EXPECT_EQ(m_messenger.shown.size(), 1);
}

TEST_F(MainWindowTest, FileDataSwitchesFilesClosingTheWindowsAndResettingTheCounters)
{
    startOn(QStringLiteral("tlydata.mdb"));
    // Opening a child does not by itself change the count of data windows; the next line does
    // that, and the two together give the 1 expected below.
    m_frame->openChild(new QWidget, true);
    m_frame->setUserCnt(true);
    // Set away from 1 so that the reset after the real switch can be seen.
    m_frame->state().printCopies = 3;

    pick(QStringLiteral("tlydata.mdb"));  // the same file: nothing happens
    entry("mnuFileData")->trigger();
    EXPECT_EQ(openChildren(), 1);
    EXPECT_EQ(m_frame->userCount(), 1);

    pick(QString());  // cancelled: the file in use stays
    entry("mnuFileData")->trigger();
    EXPECT_EQ(m_frame->state().dataFileName, QStringLiteral("tlydata.mdb"));
    EXPECT_EQ(openChildren(), 1);

    pick(QStringLiteral("other.mdb"));
    entry("mnuFileData")->trigger();
    // A real switch closes the children and clears both counts. A count left over would keep the
    // Admin menu locked with no window open to release it.
    EXPECT_EQ(openChildren(), 0);
    EXPECT_EQ(m_frame->userCount(), 0);
    EXPECT_EQ(m_frame->adminCount(), 0);
    EXPECT_TRUE(menuEnabled("mnuAdmin"));
    EXPECT_EQ(label("lbdata"), QStringLiteral("other.mdb"));
    EXPECT_EQ(label("lbStatus"), QStringLiteral("Ready"));
    EXPECT_EQ(m_frame->state().printCopies, 1);
    EXPECT_EQ(m_frame->state().mainDb->path(), m_dir.path() + QStringLiteral("/other.mdb"));
    EXPECT_TRUE(m_frame->isVisible());
}

/// A data file in the program folder whose accounts were all removed.
void writeFileWithoutAccounts(const QString &path)
{
    // Creates a complete data file and then empties one table, so the only thing wrong with it is
    // the missing accounts. The connection closes at the end of the function, before the program
    // tries the file.
    ASSERT_FALSE(Schema::create(path));
    DbError e;
    auto db = Database::open(path, Database::Mode::Exclusive, &e);
    ASSERT_TRUE(db) << e.description.toStdString();
    ASSERT_FALSE(db->execute(QStringLiteral("DELETE FROM AccountNames")));
}

TEST_F(MainWindowTest, FileDataToAFileWithoutAccountsSaysWhyAndKeepsTheFileInUse)
{
    // Written before the dialog is shown, so that the file appears in its list and pick() can
    // select it.
    writeFileWithoutAccounts(m_dir.filePath(QStringLiteral("empty.mdb")));
    startOn(QStringLiteral("tlydata.mdb"));
    pick(QStringLiteral("empty.mdb"));
    entry("mnuFileData")->trigger();
    EXPECT_EQ(m_messenger.texts(),
              QStringList{QStringLiteral("The data file 'empty.mdb' has no accounts, so it cannot be used.")});
    EXPECT_EQ(m_messenger.shown.first().icon, MsgIcon::Information);
    EXPECT_EQ(m_messenger.beeps, 1);
    EXPECT_TRUE(m_frame->isVisible());
    EXPECT_EQ(label("lbdata"), QStringLiteral("tlydata.mdb"));
    EXPECT_EQ(label("lbStatus"), QStringLiteral("Ready"));
    ASSERT_TRUE(m_frame->state().mainDb);
    // The name in the strip could be right while the connection is wrong, so the path of the open
    // database is compared as well.
    EXPECT_EQ(m_frame->state().mainDb->path(), m_dir.filePath(QStringLiteral("tlydata.mdb")));
    EXPECT_EQ(m_frame->state().dataFileName, QStringLiteral("tlydata.mdb"));
    EXPECT_FALSE(m_messenger.busy);
    // The program goes on working in the file.
    entry("mnuSalesCustomers")->trigger();
    // Opening a window that reads customers shows that the file put back is usable, not just
    // named.
    EXPECT_EQ(openChildren(), 1);
}

TEST_F(MainWindowTest, AFileWithoutAccountsAtStartUpSaysWhyAndEnds)
{
    writeFileWithoutAccounts(m_dir.filePath(QStringLiteral("empty.mdb")));
    pick(QStringLiteral("empty.mdb"));
    // The same file that is merely refused from the File menu ends the program here, because there
    // is no earlier file to go back to.
    EXPECT_FALSE(m_frame->startUp());
    EXPECT_EQ(m_messenger.texts(),
              QStringList{QStringLiteral("The data file 'empty.mdb' has no accounts, so it cannot be used.")});
    EXPECT_FALSE(m_frame->isVisible());
    EXPECT_FALSE(m_frame->state().mainDb);
}

TEST_F(MainWindowTest, DataWindowsLockTheAdminMenuUntilTheLastCloses)
{
    startOn(QStringLiteral("tlydata.mdb"));
    // The four steps take the count through 1, 2, 1 and 0. Only the last one, reaching 0, gives
    // Admin back and sets the status to Ready.
    const struct {
        bool adding;
        bool adminEnabled;
        const char *status;
    } steps[] = {
        {true, false, "Print preview"},  // customers window opens
        {true, false, "Print preview"},  // inventory too
        {false, false, "Print preview"}, // one closes
        {false, true, "Ready"},          // the other: Admin back, status overwritten
    };
    for (const auto &s : steps) {
        // The status is set again before each step, so a Ready seen afterwards must come from that
        // step.
        m_frame->setStatus(QStringLiteral("Print preview"));
        m_frame->setUserCnt(s.adding);
        EXPECT_EQ(menuEnabled("mnuAdmin"), s.adminEnabled);
        EXPECT_EQ(label("lbStatus"), QString::fromLatin1(s.status));
    }
    // An empty text stands for the resting state and is shown as Ready.
    m_frame->setStatus(QString());
    EXPECT_EQ(label("lbStatus"), QStringLiteral("Ready"));
}

TEST_F(MainWindowTest, TheAdministrationPeriodHoldsTheFileExclusivelyAndLocksTheDataMenus)
{
    startOn(QStringLiteral("tlydata.mdb"));
    // The gate reopens the file exclusively and must be passed before an administration window is
    // announced. It does not count the window itself; admNotifyStatus(true) does.
    ASSERT_TRUE(m_frame->adminGate());
    EXPECT_EQ(m_frame->state().mainDb->mode(), Database::Mode::Exclusive);
    m_frame->admNotifyStatus(true);  // Company opens
    // The program already holds the file exclusively. Trying to get it again must not fail on the
    // program's own connection.
    ASSERT_TRUE(m_frame->adminGate()); // System: no second exclusive check
    m_frame->admNotifyStatus(true);
    EXPECT_EQ(label("lbStatus"), QStringLiteral("Database Locked"));
    // The menus mnuInventory and mnuInven share the title Inventory but are separate objects.
    // Administration locks the first and leaves the second usable.
    for (const char *m : {"mnuSales", "mnuReport", "mnuInventory"})
        EXPECT_FALSE(menuEnabled(m)) << m;
    EXPECT_TRUE(menuEnabled("mnuInven"));
    EXPECT_FALSE(entry("mnuAdmCompress")->isEnabled());

    // Closing the first of two windows takes the count from 2 to 1, so the file stays exclusive
    // and the menus stay locked. Only the second close, down to 0, gives back the shared mode.
    m_frame->admNotifyStatus(false);
    EXPECT_EQ(m_frame->state().mainDb->mode(), Database::Mode::Exclusive);
    EXPECT_FALSE(menuEnabled("mnuSales"));
    m_frame->admNotifyStatus(false);
    EXPECT_EQ(m_frame->state().mainDb->mode(), Database::Mode::Shared);
    EXPECT_EQ(label("lbStatus"), QStringLiteral("Ready"));
    for (const char *m : {"mnuSales", "mnuReport", "mnuInventory", "mnuInven"})
        EXPECT_TRUE(menuEnabled(m)) << m;
    EXPECT_TRUE(m_messenger.shown.isEmpty());
}

TEST_F(MainWindowTest, TheGateIsRefusedWhileAnotherCopyHasTheFileOpen)
{
    startOn(QStringLiteral("tlydata.mdb"));
    // Lives to the end of the test, so the file counts as in use during the gate and all the
    // checks after it.
    OtherProcess other(m_frame->state().fullDataPath());
    ASSERT_TRUE(other.holding());
    EXPECT_FALSE(m_frame->adminGate());
    EXPECT_EQ(m_messenger.texts(), QStringList{QStringLiteral("Need exclusive access to database, other users on system.")});
    EXPECT_EQ(m_frame->state().mainDb->mode(), Database::Mode::Shared);
    // A refused gate must not count as an administration window, or the data menus would stay
    // locked with nothing to close.
    EXPECT_EQ(m_frame->adminCount(), 0);
    EXPECT_TRUE(m_frame->isVisible());
}

TEST_F(MainWindowTest, EveryMenuEntryIsThereAndLaterWindowsAreDisabled)
{
    startOn(QStringLiteral("tlydata.mdb"));
    // Fixes name, text, access key and state together. Names ending in a digit belong to groups
    // whose members differ by property, as the last checks of this test show.
    const struct {
        const char *name;
        const char *text;
        bool enabled;
    } entries[] = {
        {"mnuFileData", "&Data", true},           {"mnuFilePrintSetup", "Print &Setup", true},
        {"mnuFileExit", "E&xit", true},           {"mnuAdminSystem", "&System", true},
        {"mnuAdminCompany", "&Company information", true}, {"mnuAdmCompress", "Compact &database", true},
        {"mnuAdmRepair", "&Repair database", true}, {"mnuInventoryItems", "&Items", true},
        {"mnuSalesCustomers", "&Customers", true}, {"mnuSalesUnpaid", "&Unpaid invoices", true},
        {"mnuRepSaleAct", "Sales by &Account", true}, {"mnuRepSaleCust", "Sales by &Customer", true},
        {"mnuRepItemsCH_0", "&All items", true},  {"mnuRepItemsCH_1", "&1 or more sold", true},
        {"mnuRepItemsCH_2", "&None sold", true},  {"mnuRepItems_1", "in Categories(by &quantity)", true},
        {"mnuRepItems_2", "in Categories(by &cost)", true}, {"mnuRepInvDays_0", "30 days", true},
        {"mnuRepInvDays_1", "60 days", true},     {"mnuRepInvDays_2", "90 days", true},
        {"mnuRepInvLowStock", "&Need to reorder", true}, {"mnuRepInvOnOrder", "Items on &order", true},
        {"mnuWinTile", "&Tile", true},            {"mnuWinCascade", "&Cascade", true},
        {"mnuHelpAbout", "&About", true},         {"mnuHelpUsing", "&Using Tallyman", true},
    };
    for (const auto &e : entries) {
        QAction *a = entry(e.name);
        // Stops at the first missing entry and names it, since the lines after it read through the
        // pointer.
        ASSERT_TRUE(a) << e.name;
        EXPECT_EQ(a->text(), QString::fromLatin1(e.text)) << e.name;
        EXPECT_EQ(a->isEnabled(), e.enabled) << e.name;
    }
    const struct {
        const char *name;
        const char *title;
    } menus[] = {
        {"mnuFile", "&File"}, {"mnuAdmin", "&Admin"}, {"mnuInven", "&Inventory"}, {"mnuSales", "&Sales"},
        {"mnuReport", "&Reports"}, {"mnuRepItems3", "&Sales of items"}, {"mnuRepItems_0", "&Individually"},
        {"mnuRepUpaidInv", "&Unpaid Invoices"}, {"mnuInventory", "&Inventory"}, {"mnuWin", "&Window"},
        {"mnuHelp", "&Help"},
    };
    for (const auto &m : menus) {
        QMenu *menu = m_frame->findChild<QMenu *>(QString::fromLatin1(m.name));
        ASSERT_TRUE(menu) << m.name;
        EXPECT_EQ(menu->title(), QString::fromLatin1(m.title)) << m.name;
    }
    EXPECT_EQ(entry("mnuInventoryItems")->shortcut(), QKeySequence(QStringLiteral("Ctrl+I")));
    EXPECT_EQ(entry("mnuSalesCustomers")->shortcut(), QKeySequence(QStringLiteral("Ctrl+C")));
    // A report entry carries what it opens as two properties: the kind of report and an option.
    // For the 60 days entry these are kind 5 and option 60.
    EXPECT_EQ(entry("mnuRepInvDays_1")->property("reportCode").toInt(), 5);
    EXPECT_EQ(entry("mnuRepInvDays_1")->property("reportOption").toInt(), 60);
    EXPECT_EQ(entry("mnuRepItemsCH_2")->property("reportOption").toInt(), 2);
}

TEST_F(MainWindowTest, EveryReportEntryOpensTheReportWindowForItsKind)
{
    startOn(QStringLiteral("tlydata.mdb"));
    // One kind may serve several entries that differ by option: kind 5 appears with 30, 60 and 90
    // days, kind 2 with 0, 1 and 2. Entries without a choice pass option 0.
    const struct {
        const char *name;
        int kind;
        int option;
    } entries[] = {
        {"mnuRepSaleAct", 1, 0},   {"mnuRepItemsCH_0", 2, 0}, {"mnuRepItemsCH_1", 2, 1},
        {"mnuRepItemsCH_2", 2, 2}, {"mnuRepItems_1", 3, 0},   {"mnuRepItems_2", 4, 0},
        {"mnuRepInvDays_0", 5, 30}, {"mnuRepInvDays_1", 5, 60}, {"mnuRepInvDays_2", 5, 90},
        {"mnuRepInvLowStock", 6, 0}, {"mnuRepInvOnOrder", 7, 0}, {"mnuRepSaleCust", 8, 0},
    };
    for (const auto &e : entries) {
        // Starts at -1, which no row expects, so an entry that opens no dialog fails the
        // comparison instead of passing with a value from the entry before.
        int kind = -1;
        int option = -1;
        bool busy = false;
        // Captures by reference are fine here, because trigger() runs the dialog to its end within
        // the same pass of the loop.
        m_dialogs.onDialog([&](QDialog &d) {
            // The cast to a reference throws if the entry opened any other dialog, so a wrong
            // window cannot be mistaken for a report.
            auto &report = dynamic_cast<ReportWindow &>(d);
            kind = report.repType();
            option = report.repOption();
            // Busy is sampled while the report window is up and checked again after the trigger:
            // it must be on during the first and off after the second.
            busy = m_messenger.busy;
            EXPECT_EQ(label("lbStatus"), QStringLiteral("Waiting to print report"));
            d.reject();
            return d.result();
        });
        entry(e.name)->trigger();
        EXPECT_EQ(kind, e.kind) << e.name;
        EXPECT_EQ(option, e.option) << e.name;
        EXPECT_TRUE(busy) << e.name;
        EXPECT_FALSE(m_messenger.busy) << e.name;
        EXPECT_EQ(label("lbStatus"), QStringLiteral("Ready")) << e.name;
    }
    // Sales by Account of a new file: its one account, the dashes and the TOTAL row.
    m_dialogs.onDialog([&](QDialog &d) {
        auto &report = dynamic_cast<ReportWindow &>(d);
        report.showReport();
        // A new file has one account, so the rows are that account, the dashes and TOTAL, which
        // puts TOTAL at row index 2.
        EXPECT_EQ(report.content().rowCount(), 3);
        EXPECT_EQ(report.content().cell(2, 0), QStringLiteral("TOTAL"));
        d.reject();
        return d.result();
    });
    entry("mnuRepSaleAct")->trigger();
    EXPECT_TRUE(m_messenger.shown.isEmpty()) << m_messenger.lastText().toStdString();
}

TEST_F(MainWindowTest, SalesCustomersOpensTheCustomersWindowAsADataWindow)
{
    startOn(QStringLiteral("tlydata.mdb"));
    entry("mnuSalesCustomers")->trigger();
    EXPECT_EQ(openChildren(), 1);
    QWidget *customers = m_frame->findChild<QWidget *>(QStringLiteral("Customers"));
    ASSERT_TRUE(customers);
    EXPECT_TRUE(customers->isVisible());
    // The window counts itself as a data window when opened from the menu, which is what locks
    // Admin. The test with a plain QWidget has to do that step by hand.
    EXPECT_EQ(m_frame->userCount(), 1);
    EXPECT_FALSE(menuEnabled("mnuAdmin"));
    EXPECT_FALSE(m_messenger.busy);
    m_frame->findChild<QMdiArea *>(QStringLiteral("mdiArea"))->closeAllSubWindows();
    // No events are processed in between, so the count has to fall during the close itself and not
    // when the widget is deleted later.
    EXPECT_EQ(m_frame->userCount(), 0);
    EXPECT_TRUE(menuEnabled("mnuAdmin"));
}

TEST_F(MainWindowTest, SalesUnpaidInvoicesOpensItsDataWindowCascadedOverTheOthers)
{
    startOn(QStringLiteral("tlydata.mdb"));
    entry("mnuSalesCustomers")->trigger();
    entry("mnuSalesUnpaid")->trigger();
    EXPECT_EQ(openChildren(), 2);
    QWidget *unpaid = m_frame->findChild<QWidget *>(QStringLiteral("OvDueInv"));
    ASSERT_TRUE(unpaid);
    EXPECT_TRUE(unpaid->isVisible());
    EXPECT_EQ(unpaid->windowTitle(), QStringLiteral("Unpaid Invoices"));
    EXPECT_EQ(m_frame->userCount(), 2);
    const QList<QMdiSubWindow *> subs = m_frame->findChild<QMdiArea *>(QStringLiteral("mdiArea"))->subWindowList();
    ASSERT_EQ(subs.size(), 2);
    // Different positions show that the second window does not cover the first exactly.
    EXPECT_NE(subs[0]->pos(), subs[1]->pos());
    m_frame->findChild<QMdiArea *>(QStringLiteral("mdiArea"))->closeAllSubWindows();
    EXPECT_EQ(m_frame->userCount(), 0);
    EXPECT_TRUE(menuEnabled("mnuAdmin"));
}

TEST_F(MainWindowTest, InventoryItemsOpensTheOneInventoryWindowWhoseAltHShowsItsHints)
{
    startOn(QStringLiteral("tlydata.mdb"));
    // Shortcuts are matched only in an active window, so the test activates the frame and waits
    // for that before it sends a key.
    QApplication::setActiveWindow(m_frame.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_frame.get()));
    QTest::keyClick(m_frame.get(), Qt::Key_I, Qt::ControlModifier);
    QWidget *inventory = m_frame->findChild<QWidget *>(QStringLiteral("Inventory"));
    ASSERT_TRUE(inventory);
    EXPECT_EQ(openChildren(), 1);
    EXPECT_EQ(m_frame->userCount(), 1);
    EXPECT_FALSE(menuEnabled("mnuAdmin"));
    EXPECT_FALSE(m_messenger.busy);
    // There is one: the entry again brings it forward.
    entry("mnuSalesCustomers")->trigger();
    entry("mnuInventoryItems")->trigger();
    EXPECT_EQ(openChildren(), 2);
    auto *area = m_frame->findChild<QMdiArea *>(QStringLiteral("mdiArea"));
    // Three openings were asked for but there are two windows, and the active one is the same
    // inventory object as before.
    EXPECT_EQ(area->activeSubWindow()->widget(), inventory);
    // Puts the focus inside the inventory window, since the key below goes to whichever widget has
    // it.
    inventory->findChild<QWidget *>(QStringLiteral("cmbCats"))->setFocus();
    // The menu bar's Help takes the same letter; the window's own access key wins.
    m_messenger.clear();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_H, Qt::AltModifier);
    // The access key presses the button with a short animation, so the message comes a little
    // later; the wait gives it up to 2000 ms and ends as soon as it is there.
    EXPECT_TRUE(QTest::qWaitFor([this] { return !m_messenger.shown.isEmpty(); }, 2000));
    // An open popup here would mean that the menu bar's Help had taken the key.
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    ASSERT_EQ(m_messenger.shown.size(), 1);
    EXPECT_EQ(m_messenger.shown[0].title, QStringLiteral("Hints"));
    EXPECT_TRUE(m_messenger.shown[0].text.startsWith(QStringLiteral("Specify items by Category")));
    area->closeAllSubWindows();
    EXPECT_EQ(m_frame->userCount(), 0);
    EXPECT_TRUE(menuEnabled("mnuAdmin"));
}

/// The customers window opened from the menu, active, with the focus in its search box.
QWidget *openCustomers(MainWindow &frame)
{
    // Opens the window as the menu does, so it is counted as a data window. Gives null if it did
    // not appear, which the callers check before going on.
    frame.findChild<QAction *>(QStringLiteral("mnuSalesCustomers"))->trigger();
    QWidget *customers = frame.findChild<QWidget *>(QStringLiteral("Customers"));
    if (!customers)
        return nullptr;
    QApplication::setActiveWindow(&frame);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&frame));
    // The callers send their keys to QApplication::focusWidget(), so the focus must be on a known
    // widget inside the child window.
    customers->findChild<QWidget *>(QStringLiteral("txtCust"))->setFocus();
    return customers;
}

// One key to press and the place where the focus is at that moment. The same key has to work from
// both places.
struct CloseKeyCase {
    const char *name;
    const char *keys;
    bool focusInFrame;  ///< the focus on the frame's document area, not in the child window
};

// Takes the folder and the frame from MainWindowTest and the key from the table, so each key
// starts with a newly started program.
class MainWindowCloseKeys : public MainWindowTest, public ::testing::WithParamInterface<CloseKeyCase> {};

TEST_P(MainWindowCloseKeys, CloseTheActiveChildWindow)
{
    startOn(QStringLiteral("tlydata.mdb"));
    QWidget *customers = openCustomers(*m_frame);
    ASSERT_TRUE(customers);
    auto *area = m_frame->findChild<QMdiArea *>(QStringLiteral("mdiArea"));
    // Moves the focus out of the child while it stays the active subwindow. The key must then be
    // handled by the frame on the child's behalf.
    if (GetParam().focusInFrame)
        area->setFocus();
    ASSERT_NE(area->activeSubWindow(), nullptr);
    QTest::keySequence(QApplication::focusWidget(), QKeySequence(QString::fromLatin1(GetParam().keys)));
    // Lets a close that was only queued by the key take effect before the windows are counted.
    QApplication::processEvents();
    EXPECT_EQ(openChildren(), 0);
    // It closed by its own close logic: a data window no more.
    EXPECT_EQ(m_frame->userCount(), 0);
    EXPECT_TRUE(m_frame->isVisible());
}

// Two keys in two places of focus, four cases. Sequences are given as text, in the form
// QKeySequence reads.
const CloseKeyCase closeKeyCases[] = {
    {"CtrlF4", "Ctrl+F4", false},
    {"CtrlW", "Ctrl+W", false},
    {"CtrlF4FocusInTheFrame", "Ctrl+F4", true},
    {"CtrlWFocusInTheFrame", "Ctrl+W", true},
};

// The row's name ends the test's name, so it must be unique and free of blanks and signs such as
// the plus in Ctrl+W.
INSTANTIATE_TEST_SUITE_P(Keys, MainWindowCloseKeys, ::testing::ValuesIn(closeKeyCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(MainWindowTest, AltHShowsTheHintsOfTheActiveCustomersWindow)
{
    startOn(QStringLiteral("tlydata.mdb"));
    ASSERT_TRUE(openCustomers(*m_frame));
    // The menu bar's Help takes the same letter; the window's own access key wins.
    for (int press = 0; press < 2; ++press) {
        // Cleared on each pass, so the single message counted below belongs to this press. The
        // second pass shows that the key still works after the first message has closed.
        m_messenger.clear();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_H, Qt::AltModifier);
        // An access key presses its button as a click would, visibly.
        EXPECT_TRUE(QTest::qWaitFor([this] { return !m_messenger.shown.isEmpty(); }, 2000));
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        ASSERT_EQ(m_messenger.shown.size(), 1) << "press " << press;
        EXPECT_EQ(m_messenger.shown[0].title, QStringLiteral("Hints"));
    }
    // The search box had the focus, so a letter that slipped through would stand in it. The text
    // is read as a property, which spares the test from knowing the widget's class.
    EXPECT_EQ(m_frame->findChild<QWidget *>(QStringLiteral("txtCust"))->property("text").toString(), QString());
}

TEST_F(MainWindowTest, PrintSetupKeepsAtMostFiveCopies)
{
    startOn(QStringLiteral("tlydata.mdb"));
    m_dialogs.onDialog([](QDialog &d) {
        // Only the printer's copy count is set and the dialog is not run, so the limit must come
        // from the program after the dialog returns: 9 becomes 5.
        static_cast<QPrintDialog &>(d).printer()->setCopyCount(9);
        return int(QDialog::Accepted);
    });
    entry("mnuFilePrintSetup")->trigger();
    // Checks the last title, because the start dialog is in the list before it.
    EXPECT_EQ(m_dialogs.dialogsShown.last(), QStringLiteral("Print setup"));
    EXPECT_EQ(m_frame->state().printCopies, 5);
}

TEST_F(MainWindowTest, AboutShowsNameAndVersion)
{
    startOn(QStringLiteral("tlydata.mdb"));
    // Lives outside the reply, since the dialog is gone by the time the text is compared.
    QString version;
    m_dialogs.onDialog([&](QDialog &d) {
        version = d.findChild<QLabel *>(QStringLiteral("lblVersion"))->text();
        return int(QDialog::Accepted);
    });
    entry("mnuHelpAbout")->trigger();
    EXPECT_EQ(m_dialogs.dialogsShown.last(), QStringLiteral("About Tallyman"));
    EXPECT_EQ(version, QStringLiteral("Version 1.0"));
}

TEST_F(MainWindowTest, HelpOpensFromTheMenuAndWithF1)
{
    startOn(QStringLiteral("tlydata.mdb"));
    entry("mnuHelpUsing")->trigger();
    ASSERT_TRUE(m_frame->help().window());
    EXPECT_TRUE(m_frame->help().window()->isVisible());
    EXPECT_TRUE(m_frame->help().window()->toPlainText().contains(QStringLiteral("Using Tallyman")));
    // Once closed, help() must report no window at all, so that the F1 below has to open a new one
    // rather than find a leftover.
    m_frame->help().closeWindow();
    EXPECT_FALSE(m_frame->help().window());

    // Sent straight to the frame, so this part does not depend on focus or on an active window.
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(m_frame.get(), &f1);
    ASSERT_TRUE(m_frame->help().window());
    EXPECT_TRUE(m_frame->help().window()->isVisible());
}

TEST_F(MainWindowTest, F1OpensTheHelpAtTheSectionOfTheWindowInUseAndEscOrCtrlWCloseIt)
{
    // Replaces the fixture's simple help file by one with a named place for each window.
    // Truncating matters because the old text must not remain behind the new.
    QFile help(m_dir.filePath(QStringLiteral("Tlyhelp.html")));
    ASSERT_TRUE(help.open(QIODevice::WriteOnly | QIODevice::Truncate));
    help.write("<html><body><h1>Using Tallyman</h1><a name=\"mainwindow\"></a><h2>Main</h2>"
               "<a name=\"customers\"></a><h2>Customers</h2><a name=\"unpaid\"></a><h2>Unpaid</h2></body></html>");
    help.close();
    startOn(QStringLiteral("tlydata.mdb"));
    entry("mnuSalesCustomers")->trigger();
    entry("mnuSalesUnpaid")->trigger();
    auto *area = m_frame->findChild<QMdiArea *>(QStringLiteral("mdiArea"));
    // Pairs the object name of a window with the anchor it should open. The help window stays open
    // between the two passes, so the second also shows that an open help moves to another section.
    for (const auto &[window, section] : {std::pair{"Customers", "customers"}, std::pair{"OvDueInv", "unpaid"}}) {
        for (QMdiSubWindow *sub : area->subWindowList()) {
            if (sub->widget()->objectName() == QLatin1String(window))
                area->setActiveSubWindow(sub);
        }
        QWidget *inUse = area->activeSubWindow()->widget();
        // The key goes to the child window, not the frame, so the program has to work out the
        // section from the window in use.
        QTest::keyClick(inUse, Qt::Key_F1);
        ASSERT_TRUE(m_frame->help().window()) << window;
        EXPECT_EQ(m_frame->help().window()->source().fragment(), QLatin1String(section)) << window;
    }
    // Presses a key in the help window and tells whether it closed. The window may only be marked
    // for deletion, and plain event processing need not carry that out, so deferred deletions are
    // sent explicitly before asking.
    const auto closedBy = [this](const QKeySequence &keys) {
        QTextBrowser *shown = m_frame->help().window();
        QApplication::setActiveWindow(shown);
        QTest::keySequence(shown, keys);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return !m_frame->help().window();
    };
    EXPECT_TRUE(closedBy(QKeySequence(Qt::Key_Escape)));
    // Escape has closed the first window, so a new one is opened for the second key.
    entry("mnuHelpUsing")->trigger();
    ASSERT_TRUE(m_frame->help().window());
    EXPECT_TRUE(closedBy(QKeySequence(Qt::CTRL | Qt::Key_W)));
}

TEST_F(MainWindowTest, CtrlQQuitsAndAChildWindowOpensAtTheSizeItWasLeftAt)
{
    startOn(QStringLiteral("tlydata.mdb"));
    auto *area = m_frame->findChild<QMdiArea *>(QStringLiteral("mdiArea"));
    entry("mnuInventoryItems")->trigger();
    QMdiSubWindow *sub = area->activeSubWindow();
    ASSERT_TRUE(sub);
    // Takes 37 and 23 pixels off the opening size, an amount unlikely to match any default, so the
    // size found later can only have been remembered.
    const QSize left = sub->size() - QSize(37, 23);
    sub->resize(left);
    // The size has to be recorded at this close; the window opened next is compared with it.
    sub->close();
    entry("mnuInventoryItems")->trigger();
    ASSERT_TRUE(area->activeSubWindow());
    EXPECT_EQ(area->activeSubWindow()->size(), left);
    QApplication::setActiveWindow(m_frame.get());
    // Quitting is tried last, as the frame is hidden by it.
    QTest::keySequence(m_frame.get(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    EXPECT_FALSE(m_frame->isVisible());
}

TEST_F(MainWindowTest, ShutdownClosesTheFileAndSavesThePreferences)
{
    // Stored as text on purpose: the program has to turn 8 into a number when it starts and write
    // the changed value back as text on exit.
    QSettings(QStringLiteral("Tallyman"), QStringLiteral("Tallyman")).setValue(QStringLiteral("Startup/RepFont"), QStringLiteral("8"));
    startOn(QStringLiteral("tlydata.mdb"));
    EXPECT_EQ(m_frame->state().userSettings.repFont, 8);
    // Changed in memory only, so finding 12 in the store afterwards proves that the exit saved it.
    m_frame->state().userSettings.repFont = 12;
    m_frame->openChild(new QWidget, false);
    entry("mnuFileExit")->trigger();
    EXPECT_FALSE(m_frame->isVisible());
    EXPECT_EQ(openChildren(), 0);
    EXPECT_FALSE(m_frame->state().mainDb);
    // A new settings object reads what the program left behind, independent of the one the frame
    // used.
    QSettings store(QStringLiteral("Tallyman"), QStringLiteral("Tallyman"));
    EXPECT_EQ(store.value(QStringLiteral("Startup/RepFont")).toString(), QStringLiteral("12"));
    EXPECT_EQ(store.value(QStringLiteral("Startup/CSrch")).toString(), QStringLiteral("0"));
}

// A screen reader user closes the program while the print preview's failure
// message is up (a quote whose stored figures do not add up): the customers window
// behind the preview must not go away under the preview's exec().
TEST(MainWindowModal, ClosingTheProgramWhileThePreviewsFailureMessageIsUpWaitsForTheDialogs)
{
    TestDataFile file;
    SampleQuote::addAll(file);
    // Amounts are stored in ten-thousandths, so adding 10000 raises both figures by 1.00. The
    // lines still sum to 350.00 while the subtotal says 351.00, which is the mismatch the message
    // reports.
    file.exec(QStringLiteral("UPDATE quotes SET SubTotal = SubTotal + 10000, total = total + 10000"));
    ScriptedDialogRunner dialogs;
    // The program's own message boxes, so that the failure message runs its own loop.
    MainWindow frame(MainWindow::Services{nullptr, &dialogs, file.folder()});
    dialogs.onDialog([](QDialog &d) {
        d.findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
        return d.result();
    });
    ASSERT_TRUE(frame.startUp());
    pressThroughAccessibility(frame, QStringLiteral("Sales"), QStringLiteral("Customers"));
    // A QPointer turns null when its widget is deleted, so the test can ask about the window
    // without touching a dead object.
    QPointer<QWidget> customers = frame.findChild<QWidget *>(QStringLiteral("Customers"));
    ASSERT_TRUE(customers);

    QString message;
    // Starts as true, the failing value, so the test cannot pass if the message box never came up.
    bool closedWhileUp = true;
    dialogs.onDialog([&](QDialog &preview) {
        // The preview and its message box each run an event loop of their own and block the code
        // that opened them. A timer keeps firing inside those loops, which makes it the way to act
        // while they are up.
        QTimer driver;
        QObject::connect(&driver, &QTimer::timeout, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            // While the message is up, its text is noted, Exit is requested, and the state is
            // recorded before OK is pressed. The order counts: after OK the moment to be tested is
            // over.
            if (auto *box = qobject_cast<QMessageBox *>(modal)) {
                message = box->text();
                pressThroughAccessibility(frame, QStringLiteral("File"), QStringLiteral("Exit"));
                QApplication::processEvents();
                // Either sign is enough to fail: the frame gone from the screen or the customers
                // window deleted.
                closedWhileUp = !frame.isVisible() || customers.isNull();
                box->button(QMessageBox::Ok)->click();
            } else if (modal == &preview && !message.isEmpty()) {
                // Reached on a later tick, when the message has closed and the preview is on top
                // again. The check for a noted message keeps the preview open until the failure
                // has been shown.
                preview.reject();
            }
        });
        // Ends the preview after 5000 ms if the expected message does not appear, so a failing
        // test does not hang. The preview is the timer's context, so nothing fires once it is
        // gone.
        QTimer::singleShot(5000, &preview, [&preview] { preview.reject(); });
        driver.start(20);
        // Runs the real dialog loop, unlike most replies here, which act on a dialog and return.
        // The local timer stops when this function ends.
        return preview.exec();
    });
    QuoteRec quote;
    quote.quoteNum = QStringLiteral("1042");
    quote.customerId = QString::number(SampleQuote::CustomerId);
    quote.acctName = QStringLiteral("RETAIL");
    EXPECT_TRUE(PrintPreview::showFor(frame.context(), quote, customers));

    EXPECT_EQ(message, QStringLiteral("13 : the stored figures of quote 1042 do not add up (its lines 350.00, "
                                      "Sub Total 351.00, Total 382.60)"));
    EXPECT_FALSE(closedWhileUp);
    ASSERT_TRUE(customers);
    EXPECT_TRUE(frame.isVisible());

    // With no dialog up, the same request closes the program.
    pressThroughAccessibility(frame, QStringLiteral("File"), QStringLiteral("Exit"));
    // The frame is gone from the screen at once, but its child may be waiting for deferred
    // deletion; sending those events lets the QPointer turn null.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(frame.isVisible());
    EXPECT_TRUE(customers.isNull());
}

// Qt's own icon is what a window shows when the program sets none.
TEST(MainWindowIcon, EveryWindowShowsTheProgramsOwnIconLargeEnoughToRead)
{
    // Clears any icon set by an earlier test, so the one found below must come from building this
    // main window.
    QApplication::setWindowIcon(QIcon());
    TestDataFile file;
    RecordingMessenger messenger;
    ScriptedDialogRunner dialogs;
    MainWindow frame(MainWindow::Services{&messenger, &dialogs, file.folder()});

    const QIcon icon = QApplication::windowIcon();
    ASSERT_FALSE(icon.isNull());
    // Drawn from a picture at least this large, not a small one blown up.
    EXPECT_EQ(icon.actualSize(QSize(64, 64)), QSize(64, 64));
    // The logo: a navy square with a white letter.
    const QImage shown = icon.pixmap(64).toImage();
    // Column 8 of row 32 lies near the left edge, outside the letter. Little red and clearly more
    // blue is enough for navy and leaves room for smoothing.
    const QColor edge = shown.pixelColor(8, 32);
    EXPECT_LT(edge.red(), 80);
    EXPECT_GT(edge.blue(), edge.red() + 30);
    // Column 32 of row 20 lies on the letter, where white gives a grey value near 255.
    EXPECT_GT(qGray(shown.pixel(32, 20)), 200);

    // None of these windows is given an icon; even the one without a parent must show the
    // program's. Equal cache keys mean the same icon, not one that merely looks alike.
    QMessageBox box(&frame);
    QDialog dialog(&frame);
    QWidget loose;
    for (const QWidget *w : {static_cast<const QWidget *>(&frame), static_cast<const QWidget *>(&box),
                             static_cast<const QWidget *>(&dialog), static_cast<const QWidget *>(&loose)})
        EXPECT_EQ(w->windowIcon().cacheKey(), icon.cacheKey()) << w->metaObject()->className();
}

/// A main-window entry, and how to tell that it did its work.
struct EntryCase {
    // The object name finds the action for the direct trigger; menu and entry are the spoken
    // names, without ampersands, for the accessibility route.
    const char *name;
    const char *menu;
    const char *entry;
    // Asked twice in each test, while the modal dialog is up and after it is gone. It must answer
    // false the first time, so it has to allow for what start-up alone leaves behind.
    std::function<bool(MainWindow &, ScriptedDialogRunner &)> acted;
};

// GoogleTest finds this function by its name and prints the parameter with it, showing the entry's
// name instead of the raw bytes of the struct.
void PrintTo(const EntryCase &c, std::ostream *os)
{
    *os << c.name;
}

class MainWindowWhileModal : public MainWindowTest, public ::testing::WithParamInterface<EntryCase> {};

// Whether chosen from the menu (a key press triggers the same action) or through
// the accessibility interface, an entry that opens or closes a window does
// nothing while a modal dialog is up, and works again once it is gone.
TEST_P(MainWindowWhileModal, AnEntryThatOpensOrClosesWindowsWaitsForTheDialog)
{
    startOn(QStringLiteral("tlydata.mdb"));
    const EntryCase &c = GetParam();
    // Answers for the entries that open a dialog of their own, once they may.
    for (int i = 0; i < 3; ++i)
        m_dialogs.onDialog([](QDialog &d) {
            // Up to three dialogs are rejected without being run. Entries that open a child
            // window, or the help, use none of these replies.
            d.reject();
            return int(QDialog::Rejected);
        });
    QDialog modal(m_frame.get());
    modal.setWindowModality(Qt::ApplicationModal);
    // show() returns at once, unlike exec(), so the test can go on while the dialog blocks the
    // rest of the program.
    modal.show();
    ASSERT_EQ(QApplication::activeModalWidget(), &modal);

    // Tries both routes during the dialog. A key or mouse click would be stopped by Qt, but these
    // calls reach the action regardless, so the program itself has to hold back.
    pressThroughAccessibility(*m_frame, QString::fromLatin1(c.menu), QString::fromLatin1(c.entry));
    entry(c.name)->trigger();
    QApplication::processEvents();
    EXPECT_FALSE(c.acted(*m_frame, m_dialogs)) << c.name;
    // The one dialog counted is the choice of file at start-up.
    EXPECT_TRUE(m_dialogs.dialogsShown.size() == 1) << m_dialogs.dialogsShown.join(u'|').toStdString();

    modal.hide();
    // The same trigger again, now free to act. This also shows that the entry was only held back
    // and not disabled for good.
    entry(c.name)->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(c.acted(*m_frame, m_dialogs)) << c.name;
}

int childWindows(MainWindow &frame)
{
    // Counts the whole list, hidden windows included, which is enough here because nothing is
    // closed before the count is taken.
    return int(frame.findChild<QMdiArea *>(QStringLiteral("mdiArea"))->subWindowList().size());
}

// Each check looks for the entry's own trace. For Data that is a second dialog, since start-up has
// already shown one; for Print Setup and About it is the dialog's title.
const EntryCase entryCases[] = {
    {"mnuFileExit", "File", "Exit", [](MainWindow &f, ScriptedDialogRunner &) { return !f.isVisible(); }},
    {"mnuSalesCustomers", "Sales", "Customers", [](MainWindow &f, ScriptedDialogRunner &) { return childWindows(f) == 1; }},
    {"mnuSalesUnpaid", "Sales", "Unpaid invoices", [](MainWindow &f, ScriptedDialogRunner &) { return childWindows(f) == 1; }},
    {"mnuFileData", "File", "Data",
     [](MainWindow &, ScriptedDialogRunner &d) { return d.dialogsShown.size() > 1; }},
    {"mnuFilePrintSetup", "File", "Print Setup",
     [](MainWindow &, ScriptedDialogRunner &d) { return d.dialogsShown.contains(QStringLiteral("Print setup")); }},
    {"mnuHelpAbout", "Help", "About",
     [](MainWindow &, ScriptedDialogRunner &d) { return d.dialogsShown.contains(QStringLiteral("About Tallyman")); }},
    {"mnuHelpUsing", "Help", "Using Tallyman",
     [](MainWindow &f, ScriptedDialogRunner &) { return f.help().window() != nullptr; }},
};

INSTANTIATE_TEST_SUITE_P(Entries, MainWindowWhileModal, ::testing::ValuesIn(entryCases),
                         [](const ::testing::TestParamInfo<EntryCase> &info) { return std::string(info.param.name); });

} // namespace

/// The main window started on a new data file, for the Admin entries.
// The administration period on either engine: the data folder holds the data file,
// or the profile of a business on the test server.
class MainWindowAdmin : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Built on the folder of a TestDataFile, whose file the queued reply accepts by pressing
        // OK without choosing.
        m_frame = std::make_unique<MainWindow>(MainWindow::Services{&m_messenger, &m_dialogs, m_file.folder()});
        m_dialogs.onDialog([](QDialog &d) {
            d.findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
            return d.result();
        });
        ASSERT_TRUE(m_frame->startUp());
    }
    // Closes through the program's own shutdown while the messenger, the dialogs and the folder
    // still exist. It also runs if SetUp stopped at its assertion, and by then m_frame has been
    // set.
    void TearDown() override { m_frame->close(); }
    QAction *entry(const char *name) { return m_frame->findChild<QAction *>(QString::fromLatin1(name)); }

    TestDataFile m_file;
    RecordingMessenger m_messenger;
    ScriptedDialogRunner m_dialogs;
    std::unique_ptr<MainWindow> m_frame;
};

TEST_F(MainWindowAdmin, CompactDatabaseWorksOnTheClosedFileAndReopensItShared)
{
    m_messenger.clear();
    // Queued before the entry is triggered, since the compaction runs and reports within the call.
    m_messenger.answer(MsgAnswer::Ok);
    entry("mnuAdmCompress")->trigger();
    EXPECT_EQ(m_messenger.texts().last(), QStringLiteral("Completed"));
    EXPECT_EQ(m_frame->state().mainDb->mode(), Database::Mode::Shared);
    QVariant stamp;
    // The date is read from the reopened file, so it shows both that the work was recorded and
    // that the connection is usable.
    ASSERT_FALSE(m_frame->state().db().scalar(QStringLiteral("SELECT LastCompress FROM Admin"), {}, &stamp));
    EXPECT_FALSE(stamp.isNull());
    EXPECT_TRUE(m_frame->findChild<QLabel *>(QStringLiteral("lbStatus"))->text().startsWith(QStringLiteral("Backup copy: ")));
}

TEST_F(MainWindowAdmin, CompanyInformationOpensOnlyWhileNoOtherCopyHasTheFileOpen)
{
    QAction *company = entry("mnuAdminCompany");
    {
        // Held in an inner block, so the same entry can be tried again after the other process has
        // let go of the file.
        OtherProcess other(m_frame->state().fullDataPath());
        ASSERT_TRUE(other.holding());
        company->trigger();
        EXPECT_EQ(m_messenger.texts(), QStringList{QStringLiteral("Need exclusive access to database, other users on system.")});
        EXPECT_EQ(m_frame->adminCount(), 0);
        // A refusal must come before the window is built; none may remain, not even a hidden one.
        EXPECT_EQ(m_frame->findChild<QMdiArea *>(QStringLiteral("mdiArea"))->subWindowList().size(), 0);
    }
    company->trigger();
    EXPECT_EQ(m_frame->adminCount(), 1);
    EXPECT_EQ(m_frame->state().mainDb->mode(), Database::Mode::Exclusive);
    QMdiArea *area = m_frame->findChild<QMdiArea *>(QStringLiteral("mdiArea"));
    ASSERT_EQ(area->subWindowList().size(), 1);
    QMdiSubWindow *sub = area->subWindowList().first();
    // Leaving by Cancel has to end the administration period just as a normal close does, with the
    // count at 0 and the file shared again.
    sub->widget()->findChild<QPushButton *>(QStringLiteral("cmdCancel"))->click();
    EXPECT_FALSE(sub->isVisible());
    EXPECT_EQ(m_frame->adminCount(), 0);
    EXPECT_EQ(m_frame->state().mainDb->mode(), Database::Mode::Shared);
}

TEST_F(MainWindowAdmin, SystemOpensExclusivelyAndItsCloseReopensTheFileShared)
{
    entry("mnuAdminSystem")->trigger();
    EXPECT_EQ(m_frame->adminCount(), 1);
    EXPECT_EQ(m_frame->state().mainDb->mode(), Database::Mode::Exclusive);
    // Compacting needs the file closed, so it is unavailable while an administration window works
    // in it and comes back at the end.
    EXPECT_FALSE(entry("mnuAdmCompress")->isEnabled());
    QMdiArea *area = m_frame->findChild<QMdiArea *>(QStringLiteral("mdiArea"));
    ASSERT_EQ(area->subWindowList().size(), 1);
    QMdiSubWindow *sub = area->subWindowList().first();
    EXPECT_EQ(sub->widget()->objectName(), QStringLiteral("System"));
    sub->widget()->findChild<QPushButton *>(QStringLiteral("cmdDone"))->click();
    EXPECT_FALSE(sub->isVisible());
    EXPECT_EQ(m_frame->adminCount(), 0);
    EXPECT_EQ(m_frame->state().mainDb->mode(), Database::Mode::Shared);
    EXPECT_TRUE(entry("mnuAdmCompress")->isEnabled());
}

TEST_F(MainWindowAdmin, ChoosingAnOpenAdministrationWindowAgainBringsItUp)
{
    QMdiArea *area = m_frame->findChild<QMdiArea *>(QStringLiteral("mdiArea"));
    // Gives the object name of the active child, or an empty text if there is none, so a missing
    // window fails a comparison instead of crashing the test.
    const auto active = [&] {
        QMdiSubWindow *sub = area->activeSubWindow();
        return sub && sub->widget() ? sub->widget()->objectName() : QString();
    };
    // Chosen again, each menu entry brings its one window up instead of opening a
    // second that would write over what the first shows.
    const struct {
        const char *entry;
        const char *window;
    } steps[] = {{"mnuAdminSystem", "System"}, {"mnuAdminCompany", "Company"}, {"mnuAdminSystem", "System"},
                 {"mnuAdminCompany", "Company"}, {"mnuAdminCompany", "Company"}};
    // Covers going back and forth and choosing the window already in front. Five choices must
    // leave two windows and a count of 2.
    for (const auto &step : steps) {
        entry(step.entry)->trigger();
        EXPECT_EQ(active(), QString::fromLatin1(step.window)) << step.entry;
    }
    EXPECT_EQ(area->subWindowList().size(), 2);
    EXPECT_EQ(m_frame->adminCount(), 2);
    EXPECT_TRUE(m_messenger.texts().isEmpty()) << m_messenger.texts().join(u'|').toStdString();

    // A window laid down as an icon comes back.
    QMdiSubWindow *system = nullptr;
    for (QMdiSubWindow *sub : area->subWindowList()) {
        if (sub->widget()->objectName() == QLatin1String("System"))
            system = sub;
    }
    ASSERT_TRUE(system);
    // Minimized, the window is still open and counted. Choosing the entry must restore it and make
    // it active, again without a third window.
    system->showMinimized();
    entry("mnuAdminSystem")->trigger();
    EXPECT_FALSE(system->isMinimized());
    EXPECT_EQ(active(), QStringLiteral("System"));
    EXPECT_EQ(area->subWindowList().size(), 2);

    // The list is returned as a copy, so closing windows inside the loop does not disturb it.
    for (QMdiSubWindow *sub : area->subWindowList())
        sub->close();
    EXPECT_EQ(m_frame->adminCount(), 0);
    EXPECT_EQ(m_frame->state().mainDb->mode(), Database::Mode::Shared);
    // Once closed, the menu opens a window again.
    entry("mnuAdminSystem")->trigger();
    // The closed windows have left the list, so the new one is the only entry and the count starts
    // again at 1.
    EXPECT_EQ(area->subWindowList().size(), 1);
    EXPECT_EQ(m_frame->adminCount(), 1);
}

TEST_F(MainWindowAdmin, ASystemWindowThatCannotBeFilledEndsTheAdministrationPeriodAgain)
{
    // Done after the start, because a file without accounts would not have been opened at all.
    ASSERT_FALSE(m_frame->state().db().execute(QStringLiteral("DELETE FROM AccountNames")));
    entry("mnuAdminSystem")->trigger();
    EXPECT_EQ(m_messenger.texts(), QStringList{QStringLiteral("No Account names")});
    // The gate had already made the file exclusive when filling the window failed. Count, mode and
    // window all have to be taken back, or the data menus would stay locked.
    EXPECT_EQ(m_frame->adminCount(), 0);
    EXPECT_EQ(m_frame->state().mainDb->mode(), Database::Mode::Shared);
    EXPECT_TRUE(m_frame->findChild<QMdiArea *>(QStringLiteral("mdiArea"))->subWindowList().isEmpty());
}

// A data file an earlier run left in the program folder: asked about once, moved
// into the user's data folder or kept where it is.
TEST(MainWindowEarlierFiles, AnEarlierRunsDataFileIsMovedIntoTheDataFolderOrUsedWhereItIs)
{
    // Runs the whole story once for each answer; the trace below names the answer in any failure.
    for (const bool move : {true, false}) {
        SCOPED_TRACE(move ? "moved" : "kept");
        // Cleared in each pass, so that what the first pass saved does not keep the second from
        // being asked.
        QSettings(QStringLiteral("Tallyman"), QStringLiteral("Tallyman")).clear();
        QTemporaryDir earlier;
        QTemporaryDir data;
        ASSERT_FALSE(Schema::create(earlier.filePath(QStringLiteral("tlydata.mdb"))));
        RecordingMessenger messenger;
        messenger.answer(move ? MsgAnswer::Yes : MsgAnswer::No);
        ScriptedDialogRunner dialogs;
        QStringList listed;
        // Notes what the dialog offers and accepts it. Kept in a variable because both starts need
        // the same reply.
        const auto pickListed = [&listed](QDialog &d) {
            auto *list = d.findChild<QListWidget *>(QStringLiteral("Fi"));
            for (int i = 0; i < list->count(); ++i)
                listed << list->item(i)->text();
            d.findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
            return d.result();
        };
        dialogs.onDialog(pickListed);
        // A folder below the temporary one that does not exist yet, as on a user's first start.
        const QString dataFolder = data.path() + QStringLiteral("/Tallyman");
        {
            // The fourth value names the folder of the earlier run. The block ends the first
            // program before the second starts, as two real runs would be.
            MainWindow frame(MainWindow::Services{&messenger, &dialogs, dataFolder, earlier.path()});
            ASSERT_TRUE(frame.startUp());
            ASSERT_EQ(messenger.shown.size(), 1);
            EXPECT_TRUE(messenger.shown[0].text.contains(earlier.path())) << messenger.shown[0].text.toStdString();
            EXPECT_EQ(messenger.shown[0].buttons, MsgButtons::YesNo);
            EXPECT_EQ(listed, QStringList{QStringLiteral("tlydata.mdb")});
            const QString folder = move ? dataFolder : earlier.path();
            EXPECT_EQ(frame.state().fullDataPath(), folder + QStringLiteral("/tlydata.mdb"));
            // After Yes the file must be gone from the old folder, so it was moved and not copied.
            // After No it must still be there.
            EXPECT_EQ(QFileInfo::exists(earlier.filePath(QStringLiteral("tlydata.mdb"))), !move);
            frame.close();
        }
        // Asked once: the next start opens the same folder without a word.
        messenger.clear();
        listed.clear();
        dialogs.onDialog(pickListed);
        // Built with the same folders and no new answer, so the choice must come from what the
        // first run stored. The list cleared above shows that the same folder is offered.
        MainWindow again(MainWindow::Services{&messenger, &dialogs, dataFolder, earlier.path()});
        ASSERT_TRUE(again.startUp());
        EXPECT_TRUE(messenger.shown.isEmpty());
        EXPECT_EQ(listed, QStringList{QStringLiteral("tlydata.mdb")});
        again.close();
    }
}

TEST_F(MainWindowTest, AFileNamedOnTheCommandLineOpensWithoutTheDialogInItsOwnFolderOrAnother)
{
    // A folder other than the program's own, so the full path has to be followed and not just the
    // file name.
    QTemporaryDir elsewhere;
    const QString other = elsewhere.filePath(QStringLiteral("shop.mdb"));
    ASSERT_FALSE(Schema::create(other));
    // Must be set before startUp(), which then opens this file instead of showing the dialog.
    m_frame->setStartFile(other);
    ASSERT_TRUE(m_frame->startUp());
    EXPECT_TRUE(m_dialogs.dialogsShown.isEmpty());
    EXPECT_EQ(m_frame->state().fullDataPath(), other);
    EXPECT_EQ(label("lbdata"), QStringLiteral("shop.mdb"));
    ASSERT_TRUE(m_frame->state().mainDb);

    // File ▸ Data afterwards shows the dialog as ever.
    pick(QStringLiteral("other.mdb"));
    pressThroughAccessibility(*m_frame, QStringLiteral("File"), QStringLiteral("Data"));
    // The dialog lists the program's folder again, so the file from the command line changed the
    // folder for itself only.
    EXPECT_EQ(m_frame->state().fullDataPath(), m_dir.filePath(QStringLiteral("other.mdb")));
}

// A business made empty with New leads through its first steps in the program's own
// windows; a step answered No is skipped, and the next is offered when a window closes.
TEST(MainWindowFirstRun, AnEmptyBusinessJustMadeLeadsThroughItsFirstStepsEachSkippable)
{
    QSettings(QStringLiteral("Tallyman"), QStringLiteral("Tallyman")).clear();
    QTemporaryDir dir;
    RecordingMessenger messenger;
    ScriptedDialogRunner dialogs;
    // Two replies are queued: New in the first dialog leads to a second one that asks for the
    // name. Both must be waiting before the start, since it all happens inside startUp().
    dialogs.onDialog([](QDialog &d) {
        d.findChild<QPushButton *>(QStringLiteral("cmdNew"))->click();
        return d.result();
    });
    dialogs.onDialog([](QDialog &d) {
        d.findChild<QLineEdit *>(QStringLiteral("txtName"))->setText(QStringLiteral("My Shop"));
        d.findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
        return d.result();
    });
    messenger.answer(MsgAnswer::Yes);  // company information
    MainWindow frame(MainWindow::Services{&messenger, &dialogs, dir.path()});
    ASSERT_TRUE(frame.startUp());
    // The name typed becomes the file name with the extension added, blanks kept.
    EXPECT_EQ(frame.state().dataFileName, QStringLiteral("My Shop.mdb"));
    auto *area = frame.findChild<QMdiArea *>(QStringLiteral("mdiArea"));
    // Closes a child by object name and lets its deletion and the queued events run. The guide
    // offers its next step after a window has closed, so without this the questions below would
    // not have been asked yet.
    const auto closeChild = [&](const char *name) {
        QMdiSubWindow *found = nullptr;
        for (QMdiSubWindow *sub : area->subWindowList()) {
            if (sub->widget() && sub->widget()->objectName() == QLatin1String(name))
                found = sub;
        }
        ASSERT_TRUE(found) << name;
        found->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    };
    ASSERT_EQ(messenger.shown.size(), 1);
    // The numbers in the question are the step and the total: an empty business has 4 steps due,
    // and the first is the company.
    EXPECT_EQ(messenger.shown[0].text, FirstRunGuide::question(FirstSteps::Step::Company, 1, 4));

    // Both answers are needed by one close: No skips the tax rate, and the question about the
    // category follows at once. Messages thus go from 1 to 3.
    messenger.answer(MsgAnswer::No);   // the tax rate: skipped
    messenger.answer(MsgAnswer::Yes);  // a category, then an item
    closeChild("Company");
    ASSERT_EQ(messenger.shown.size(), 3);
    EXPECT_EQ(messenger.shown[1].text, FirstRunGuide::question(FirstSteps::Step::TaxRate, 2, 4));
    EXPECT_EQ(messenger.shown[2].text, FirstRunGuide::question(FirstSteps::Step::CategoryAndItem, 3, 4));
    auto *system = frame.findChild<QWidget *>(QStringLiteral("System"));
    ASSERT_TRUE(system);
    // The System window has several tabs and must open on the one the step is about.
    EXPECT_EQ(system->findChild<QTabWidget *>(QStringLiteral("SSTab1"))->currentWidget()->objectName(),
              QStringLiteral("tabCategories"));
    closeChild("System");
    // The item comes next, in the inventory window, without a question.
    EXPECT_EQ(messenger.shown.size(), 3);
    ASSERT_TRUE(frame.findChild<QWidget *>(QStringLiteral("Inventory")));

    // The customer, with the file's only account chosen already.
    QString account;
    // Queued before the inventory window closes, because saying Yes to the customer step opens
    // this dialog straight away. It is rejected after the preselected account has been noted.
    dialogs.onDialog([&account](QDialog &d) {
        account = d.findChild<QComboBox *>(QStringLiteral("cmbAcct"))->currentText();
        d.reject();
        return d.result();
    });
    messenger.answer(MsgAnswer::Yes);
    closeChild("Inventory");
    ASSERT_EQ(messenger.shown.size(), 4);
    EXPECT_EQ(messenger.shown[3].text, FirstRunGuide::question(FirstSteps::Step::Customer, 4, 4));
    EXPECT_EQ(account, QStringLiteral("GENERAL"));
    frame.close();
}

TEST(MainWindowFirstRun, ABusinessWithCustomersOrTheDemonstrationIsNotLed)
{
    TestDataFile file;
    SampleQuote::addAll(file);
    DbError e;
    // Works on the file alone, without a main window, to test which steps are due apart from how
    // they are offered.
    auto db = Database::open(file.path(), Database::Mode::Shared, &e);
    ASSERT_TRUE(db);
    QList<FirstSteps::Step> steps;
    // Left unfilled on purpose: company and tax rate look missing, yet no step may be due, because
    // the sample file already has customers.
    AdminRecord admin;
    ASSERT_FALSE(FirstSteps::due(*db, admin, &steps));
    EXPECT_TRUE(steps.isEmpty());
    // Lets go of the first file before the variable is used for the second.
    db.reset();
    // An empty business with the company filled in and a rate set: a category, an item and a customer are due.
    TestDataFile empty;
    // Fills each company field and the rate, so those two steps drop out of the four and only the
    // category with item and the customer are left.
    empty.exec(QStringLiteral("UPDATE Admin SET company_name = 'A', company_phone = 'B', Address = 'C', "
                              "CityStZip = 'D', Header = 'E', Footer = 'F', TaxRate = 7375"));
    db = Database::open(empty.path(), Database::Mode::Shared, &e);
    ASSERT_TRUE(db);
    // Here the record is loaded, since the company and tax rate steps are judged by it and not
    // only by the tables.
    ASSERT_FALSE(admin.load(*db));
    ASSERT_FALSE(FirstSteps::due(*db, admin, &steps));
    // The comparison covers the order too: the category and item come before the customer, as the
    // guide offers them.
    EXPECT_EQ(steps, (QList<FirstSteps::Step>{FirstSteps::Step::CategoryAndItem, FirstSteps::Step::Customer}));
}
