// Import and export from the inventory and customers windows, with real widgets
// on a real data file: the menu entries, the preview, the progress bar's Cancel.
#include "core/data/backupcopy.h"
#include "core/printing/csvreader.h"
#include "support/customerfixture.h"
#include "support/datatoolrun.h"
#include "support/ui/testui.h"
#include "ui/customers/customerswindow.h"
#include "ui/inventory/inventorywindow.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The clock stands still at this moment, so whatever is derived from it is the same in every run.
const QDateTime Today(QDate(2026, 5, 4), QTime(10, 30));

// Each test gets its own data file holding the category Hardware. File choosers and dialogs are
// answered by steps queued before the menu entry is triggered, because trigger() returns only when
// the whole import or export is over.
class CsvWindows : public ::testing::Test {
protected:
    CsvWindows()
    {
        m_ui.state.clock.setFixed(Today);
        CustomerFixture::addCategory(m_ui.state.db(), QStringLiteral("Hardware"));
        // The category was written straight to the database, so the context has to read it again
        // before a window is built on it.
        m_ui.reload();
    }
    // Puts the file beside the data file and returns its path. The QFile closes when the function
    // returns, so the bytes are on disk before an import reads them. EXPECT is used because ASSERT
    // works only in functions returning void.
    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_ui.file.folder() + name;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    // scalar() returns something that tests true on failure and hands the value back through v,
    // hence the EXPECT_FALSE.
    int count(const QString &sql)
    {
        QVariant v;
        EXPECT_FALSE(m_ui.state.db().scalar(sql, {}, &v)) << sql.toStdString();
        return v.toInt();
    }
    // A folder that does not exist yet lists no entries, so this gives 0 before the first backup.
    int backups() const
    {
        return int(QDir(BackupCopy::folderFor(m_ui.file.path())).entryList(QDir::Files).size());
    }
    /// The window's menu entry, found in its own menu bar.
    static QAction *entry(QWidget &window, const QString &name)
    {
        auto *bar = window.findChild<QMenuBar *>(QStringLiteral("mnuBar"));
        EXPECT_NE(bar, nullptr);
        auto *action = window.findChild<QAction *>(name);
        EXPECT_NE(action, nullptr) << name.toStdString();
        return action;
    }
    // Looks a widget up by type and object name and puts the name in the failure text, so a
    // renamed widget is easy to spot.
    template <typename T> static T *in(QDialog &d, const QString &name)
    {
        T *found = d.findChild<T *>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }

    TestUi m_ui;
};

TEST_F(CsvWindows, TheInventoryWindowPreviewsAndImportsTheAcceptedRows)
{
    InventoryWindow window(*m_ui.ctx);
    window.show();
    QApplication::processEvents();
    QAction *import = entry(window, QStringLiteral("mnuImportItems"));
    EXPECT_EQ(import->text(), QStringLiteral("&Import items..."));
    EXPECT_EQ(entry(window, QStringLiteral("mnuExportItems"))->text(), QStringLiteral("&Export items..."));

    // N1 names the unknown category Parts, the cost of N2 is not a number and N3 is good, which
    // makes 1 to add and 2 refused. The Colour column belongs to no field; it is reported as
    // ignored and refuses no row.
    const QString csv = write(QStringLiteral("items.csv"), "Item #,Category,Desc.,Cost,Colour\n"
                                                           "N1,Parts,Bolt,1.5,red\nN2,Hardware,Nut,abc,blue\n"
                                                           "N3,Hardware,Pin,2,\n");
    // Cancelled at the preview: nothing is written.
    m_ui.dialogs.onOpenFile(csv);
    QStringList counts;
    m_ui.dialogs.onDialog([&](QDialog &d) {
        counts << in<QLabel>(d, QStringLiteral("lbCounts"))->text();
        in<QPushButton>(d, QStringLiteral("cmdCancel"))->click();
        // The click has already closed the dialog, so its own result is passed on, as exec() would
        // do.
        return d.result();
    });
    import->trigger();
    EXPECT_EQ(counts, QStringList{QStringLiteral("1 to add, 0 to update, 0 skipped, 2 refused.")});
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM items")), 0);
    // A cancelled preview leaves no backup either; the completed import below leaves one.
    EXPECT_EQ(backups(), 0);

    m_ui.dialogs.onOpenFile(csv);
    QStringList refused;
    m_ui.dialogs.onDialog([&](QDialog &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Import items"));
        // Ticking the box works the preview out again at once: N1 moves from refused to added, so
        // the label read next says 2 to add and 1 refused.
        in<QCheckBox>(d, QStringLiteral("ckCreateMissing"))->click();
        counts << in<QLabel>(d, QStringLiteral("lbCounts"))->text();
        auto *list = in<QListWidget>(d, QStringLiteral("lstRefused"));
        for (int i = 0; i < list->count(); ++i)
            refused << list->item(i)->text();
        EXPECT_TRUE(in<QLabel>(d, QStringLiteral("lbIgnored"))->text().contains(QStringLiteral("Colour")));
        in<QPushButton>(d, QStringLiteral("cmdImport"))->click();
        return d.result();
    });
    import->trigger();
    EXPECT_EQ(counts.last(), QStringLiteral("2 to add, 0 to update, 0 skipped, 1 refused. New categories: Parts."));
    EXPECT_EQ(refused, QStringList{QStringLiteral("line 3: Cost 'abc' is not a number")});
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM items")), 2);
    EXPECT_EQ(backups(), 1);
    EXPECT_TRUE(m_ui.messenger.lastText().startsWith(QStringLiteral("Imported: 2 added, 0 updated, 0 skipped, 1 refused.")))
        << m_ui.messenger.lastText().toStdString();
    // The new category is offered at once.
    auto *cats = window.findChild<QComboBox *>(QStringLiteral("cmbCats"));
    // The window stayed open during the import, so its list must have been filled again without
    // reopening it.
    EXPECT_GE(cats->findText(QStringLiteral("Parts")), 0);
}

TEST_F(CsvWindows, AnItemAnotherCopyAddsAfterThePreviewIsNotWrittenOver)
{
    InventoryWindow window(*m_ui.ctx);
    window.show();
    QApplication::processEvents();
    m_ui.dialogs.onOpenFile(write(QStringLiteral("items.csv"), "Item #,Category,Desc.,Cost\nN1,Hardware,Bolt,1\n"
                                                             "N2,Hardware,Nut,2\n"));
    QString shown;
    m_ui.dialogs.onDialog([&](QDialog &d) {
        shown = in<QLabel>(d, QStringLiteral("lbCounts"))->text();
        // Another copy of the program adds N1 while the preview is open.
        QString out, err;
        // The tool opens the same data file on its own. The preview has been worked out by now and
        // still counts N1 as new.
        EXPECT_EQ(DataToolRun::run({QStringLiteral("item"), m_ui.file.path(), QStringLiteral("N1"),
                                    QStringLiteral("--set"), QStringLiteral("Category=Hardware"), QStringLiteral("--set"),
                                    QStringLiteral("Description=Theirs"), QStringLiteral("--set"),
                                    QStringLiteral("Cost=9")},
                                   &out, &err),
                  0)
            << err.toStdString();
        in<QPushButton>(d, QStringLiteral("cmdImport"))->click();
        return d.result();
    });
    entry(window, QStringLiteral("mnuImportItems"))->trigger();
    EXPECT_EQ(shown, QStringLiteral("2 to add, 0 to update, 0 skipped, 0 refused."));
    // The import looks at the table again while writing: N1 exists by then and is skipped, N2 is
    // added. The totals therefore differ from the preview's 2 to add, and the other copy's
    // description stays.
    EXPECT_TRUE(m_ui.messenger.lastText().startsWith(QStringLiteral("Imported: 1 added, 0 updated, 1 skipped, 0 refused.")))
        << m_ui.messenger.lastText().toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM items WHERE ItemNum = 'N1' AND Description = 'Theirs'")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM items")), 2);
}

TEST_F(CsvWindows, EachWindowsMenuOpensFromTheKeyboard)
{
    InventoryWindow inventory(*m_ui.ctx);
    CustomersWindow customers(*m_ui.ctx);
    // Each window is paired with the letter that opens its menu together with Alt.
    for (auto [window, key, menu] : {std::tuple<QWidget *, Qt::Key, const char *>{&inventory, Qt::Key_N, "mnuInventory"},
                                     {&customers, Qt::Key_T, "mnuCustomers"}}) {
        window->show();
        // Key presses for a menu need an active window, and activation takes effect only once the
        // events have been processed.
        window->activateWindow();
        QApplication::processEvents();
        auto *shown = window->findChild<QMenu *>(QString::fromLatin1(menu));
        ASSERT_NE(shown, nullptr);
        QTest::keyClick(window, key, Qt::AltModifier);
        QApplication::processEvents();
        EXPECT_TRUE(shown->isVisible()) << menu;
        // An open menu takes the keyboard, so it is closed before the next window gets its key.
        shown->close();
    }
}

TEST_F(CsvWindows, CancelOnTheProgressBarWritesNothing)
{
    QByteArray csv = "First name,Last name,Ship to street,Margin (%),Account\n";
    // Many rows keep the import running long enough for the progress bar to appear and its Cancel
    // to be pressed. The last names differ from Doe0 to Doe1199.
    for (int i = 0; i < 1200; ++i)
        csv += "Ann,Doe" + QByteArray::number(i) + ",1 Elm,10,GENERAL\n";
    const QString path = write(QStringLiteral("customers.csv"), csv);
    CustomersWindow window(*m_ui.ctx);
    window.show();
    QApplication::processEvents();
    // Compared with the count afterwards, so the test does not depend on how many customers a new
    // file holds.
    const int before = count(QStringLiteral("SELECT COUNT(*) FROM customers"));
    m_ui.dialogs.onOpenFile(path);
    // Stays 0 if the timer never reaches the bar, so the check for 1200, one step for each row,
    // also proves that Cancel was pressed during the import.
    int maximum = 0;
    m_ui.dialogs.onDialog([&](QDialog &d) {
        // Pressed while the rows are written, as soon as the bar is drawn.
        QTimer::singleShot(0, &window, [&] {
            // The bar exists only while the import runs. The timer is queued before the Import
            // click and fires when the import lets events through.
            auto *progress = window.findChild<QProgressDialog *>(QStringLiteral("ImportProgress"));
            ASSERT_NE(progress, nullptr);
            maximum = progress->maximum();
            // Cancel is the only push button of a QProgressDialog, so it is found without a name.
            progress->findChild<QPushButton *>()->click();
        });
        in<QPushButton>(d, QStringLiteral("cmdImport"))->click();
        return d.result();
    });
    entry(window, QStringLiteral("mnuImportCustomers"))->trigger();
    EXPECT_EQ(maximum, 1200);
    EXPECT_EQ(m_ui.messenger.lastText(), QStringLiteral("The import was cancelled; nothing was written."));
    // Rows handled before the cancel must not remain: the import is written as a whole or not at
    // all.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM customers")), before);
    // The bar must be deleted, not just hidden, or it would still be found as a child of the
    // window.
    EXPECT_EQ(window.findChild<QProgressDialog *>(QStringLiteral("ImportProgress")), nullptr);
}

TEST_F(CsvWindows, CustomersGoOutAndComeBackUnchangedAndNewAccountsAreOffered)
{
    // The comma and the quotes force the export to quote the field, and the leading equals sign is
    // what a spreadsheet takes for a formula. Both values must come back exactly as stored.
    CustomerFixture::addCustomer(m_ui.state.db(), {1, QStringLiteral("Ann"), QStringLiteral("Smith, \"Jr\""),
                                                 QStringLiteral("=Acme"), QStringLiteral("Springfield")});
    CustomersWindow window(*m_ui.ctx);
    window.show();
    QApplication::processEvents();
    const QString out = m_ui.file.folder() + QStringLiteral("out.csv");
    m_ui.dialogs.onSaveFile(out);
    entry(window, QStringLiteral("mnuExportCustomers"))->trigger();
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray exported = f.readAll();
    const CsvReader::Outcome back = CsvReader::read(exported);
    // The header is record 0 and the single customer record 1.
    ASSERT_EQ(back.records.size(), 2);
    EXPECT_EQ(back.records.at(1).at(2), QStringLiteral("Smith, \"Jr\""));
    EXPECT_EQ(back.records.at(1).at(3), QStringLiteral("=Acme"));

    // Read back with Update ticked: nothing differs, so there is nothing to import.
    m_ui.dialogs.onOpenFile(out);
    // Starts as true, so the check below fails if the step never runs.
    bool importable = true;
    m_ui.dialogs.onDialog([&](QDialog &d) {
        // Update lets rows of existing customers through, but a row equal to its record changes
        // nothing. With no row left to write, the Import button is disabled.
        in<QCheckBox>(d, QStringLiteral("ckUpdate"))->click();
        importable = in<QPushButton>(d, QStringLiteral("cmdImport"))->isEnabled();
        in<QPushButton>(d, QStringLiteral("cmdCancel"))->click();
        return d.result();
    });
    entry(window, QStringLiteral("mnuImportCustomers"))->trigger();
    EXPECT_FALSE(importable);

    const QString csv = write(QStringLiteral("new.csv"), "First name,Last name,Ship to street,Margin (%),Account\n"
                                                         "Bob,Jones,2 Elm,5,retail\n");
    m_ui.dialogs.onOpenFile(csv);
    m_ui.dialogs.onDialog([&](QDialog &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Import customers"));
        // The account does not exist yet, so the row is accepted only with this box ticked.
        in<QCheckBox>(d, QStringLiteral("ckCreateMissing"))->click();
        in<QPushButton>(d, QStringLiteral("cmdImport"))->click();
        return d.result();
    });
    entry(window, QStringLiteral("mnuImportCustomers"))->trigger();
    // The file says "retail"; the account is created and stored in capitals, and the customer
    // refers to it in that form.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM customers WHERE Last_Name = 'Jones' AND AcctName = 'RETAIL'")),
              1);
    // The new account is offered in the window that is already open.
    EXPECT_GE(window.findChild<QComboBox *>(QStringLiteral("cmbAcct"))->findText(QStringLiteral("RETAIL")), 0);
}

} // namespace
