/*
 * Tests of the window that draws a business's figures as bar charts with matching tables and opens
 * the records behind a bar. The fixture writes a demo data file, reloads it and gives the window a
 * callback that creates the customers, unpaid invoices or inventory window and keeps it for
 * inspection. The tests compare bars and table cells with the figures the window loaded, emit the
 * bars' click signals and check the written image and PDF files. The last test uses a whole main
 * window in place of the callback, so there the frame decides which window is opened or reused.
 */
#include "core/charts/chartcontent.h"
#include "support/datatoolrun.h"
#include "support/ui/testui.h"
#include "support/recordingmessenger.h"
#include "support/ui/scripteddialogrunner.h"
#include "ui/app/mainwindow.h"
#include "ui/charts/businessglancewindow.h"
#include "ui/customers/customerswindow.h"
#include "ui/customers/unpaidinvoiceswindow.h"
#include "ui/inventory/inventorywindow.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QBarSet>
#include <QBarSeries>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QImage>
#include <QKeySequence>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QRadioButton>
#include <QTableView>
#include <gtest/gtest.h>

namespace {

/// The window on a demo business made with a fixed seed.
class BusinessGlanceWindowTest : public ::testing::Test {
protected:
    BusinessGlanceWindowTest()
    {
        // EXPECT is used because the ASSERT macros return from the function, which a constructor
        // does not allow. A test that depends on the data checks loaded() itself.
        EXPECT_EQ(DataToolRun::run({QStringLiteral("demo"), m_ui.file.path(), QStringLiteral("--customers"), QStringLiteral("30"),
                                    QStringLiteral("--items"), QStringLiteral("25"), QStringLiteral("--quotes"),
                                    QStringLiteral("200"), QStringLiteral("--seed"), QStringLiteral("5")}),
                  0);
        // The tool wrote the file behind the context's back, so it is reloaded before the window
        // reads its figures.
        m_ui.reload();
        // The windows the frame's entries open, kept here.
        m_window = std::make_unique<BusinessGlanceWindow>(*m_ui.ctx, [this](const QString &entry) -> QWidget * {
            m_entries << entry;
            // Every other entry name falls through to the inventory window. The type opened
            // therefore does not prove which name was asked for; m_entries does.
            QWidget *w = entry == QStringLiteral("mnuSalesCustomers") ? static_cast<QWidget *>(new CustomersWindow(*m_ui.ctx))
                         : entry == QStringLiteral("mnuSalesUnpaid")  ? static_cast<QWidget *>(new UnpaidInvoicesWindow(*m_ui.ctx))
                                                                      : static_cast<QWidget *>(new InventoryWindow(*m_ui.ctx));
            // m_opened owns the window. Deleting itself on close would leave the unique_ptr with a
            // dangling pointer.
            w->setAttribute(Qt::WA_DeleteOnClose, false);
            m_opened.emplace_back(w);
            w->show();
            return w;
        });
        m_window->resize(1200, 900);
        m_window->show();
        // Lets the pending show and layout events run before a test looks at the window.
        QApplication::processEvents();
    }

    // Gives the chart's bar sets in the order of its series and skips series that are not bars.
    // The cast is to the common base class, so vertical and horizontal bars are both found.
    QList<QBarSet *> sets(ChartKind kind)
    {
        QList<QBarSet *> out;
        for (QAbstractSeries *s : m_window->chartView(kind)->chart()->series())
            if (auto *bars = qobject_cast<QAbstractBarSeries *>(s))
                out << bars->barSets();
        return out;
    }

    // Members are destroyed from the last to the first: m_window goes before the list its callback
    // fills, and the opened windows go before the context they use.
    TestUi m_ui;
    std::vector<std::unique_ptr<QWidget>> m_opened;
    QStringList m_entries;
    std::unique_ptr<BusinessGlanceWindow> m_window;
};

TEST_F(BusinessGlanceWindowTest, EachTableHoldsTheFiguresOfItsChartsBars)
{
    ASSERT_TRUE(m_window->loaded());
    const GlanceFigures &f = m_window->figures();
    const ChartContent words(f, QLocale());
    QList<QBarSet *> sales = sets(ChartKind::SalesByMonth);
    // The 24 months are split into two sets of 12, while the table lists them in one run. Month 15
    // is bar 3 of sales[1] and row 15 of the table.
    ASSERT_EQ(sales.size(), 2);
    QAbstractItemModel *table = m_window->tableView(ChartKind::SalesByMonth)->model();
    ASSERT_EQ(table->rowCount(), 24);
    for (int i = 0; i < 24; ++i) {
        EXPECT_DOUBLE_EQ(sales[i / 12]->at(i % 12), f.months[i].sales.toDouble()) << i;
        EXPECT_EQ(table->index(i, 2).data().toString(), words.money(f.months[i].sales)) << i;
        EXPECT_EQ(table->index(i, 0).data().toString(), words.month(f.months[i].month)) << i;
    }
    // The stock bars: plain for categories in stock, patterned where items are to reorder.
    QList<QBarSet *> stock = sets(ChartKind::StockByCategory);
    ASSERT_EQ(stock.size(), 2);
    QAbstractItemModel *stockTable = m_window->tableView(ChartKind::StockByCategory)->model();
    // The table has one row more than there are categories; the loop below compares the category
    // rows only.
    ASSERT_EQ(stockTable->rowCount(), int(f.stock.size()) + 1);
    const int categories = int(f.stock.size());
    for (int i = 0; i < categories; ++i) {
        // The first category is the top bar, drawn last.
        const int bar = categories - 1 - i;
        // Both sets share the same bar positions, so their sum is compared whichever of them
        // carries the value. With five categories, category 0 is at bar 4 and category 4 at bar 0.
        EXPECT_DOUBLE_EQ(stock[0]->at(bar) + stock[1]->at(bar), f.stock[i].value.toDouble()) << i;
        // A category with items to reorder but no stock value has a bar of length 0, which cannot
        // be told from a missing one, so it is left out of the condition.
        EXPECT_EQ(stock[1]->at(bar) != 0, f.stock[i].toReorder > 0 && !f.stock[i].value.isZero()) << i;
        EXPECT_EQ(stockTable->index(i, 0).data().toString(), f.stock[i].category);
    }
    // The tables show on request.
    EXPECT_FALSE(m_window->tableView(ChartKind::OwedByAge)->isVisible());
    m_window->findChild<QCheckBox *>(QStringLiteral("chkTables"))->click();
    // isVisible() is true only if the parents are visible too, which is why the fixture shows the
    // window.
    EXPECT_TRUE(m_window->tableView(ChartKind::OwedByAge)->isVisible());
    EXPECT_FALSE(m_window->tableView(ChartKind::OwedByAge)->accessibleName().isEmpty());
}

TEST_F(BusinessGlanceWindowTest, AClickOnABarOpensTheWindowOnTheRecordBehindIt)
{
    const GlanceFigures &f = m_window->figures();
    // The third best customer: its bar is drawn third from the top.
    ASSERT_GE(f.customers.size(), 3u);
    QList<QBarSet *> customers = sets(ChartKind::TopCustomers);
    // Emitting the signal takes the path of a mouse click without working out where the bar is
    // drawn. Bars count from the bottom: with ten customers the best is bar 9 and the third best
    // bar 7.
    emit customers[0]->clicked(int(f.customers.size()) - 3);
    // Each click appends one window, so the indexes into m_opened follow the order of the clicks.
    ASSERT_EQ(m_opened.size(), 1u);
    auto *list = qobject_cast<CustomersWindow *>(m_opened[0].get());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->findChild<QLineEdit *>(QStringLiteral("txtCust"))->text(), QString::number(f.customers[2].customerId));
    EXPECT_TRUE(list->findChild<QRadioButton *>(QStringLiteral("opSrch_3"))->isChecked());

    // Money owed 60 days and more: the unpaid window at 60 days.
    emit sets(ChartKind::OwedByAge)[0]->clicked(2);
    ASSERT_EQ(m_opened.size(), 2u);
    auto *unpaid = qobject_cast<UnpaidInvoicesWindow *>(m_opened[1].get());
    ASSERT_NE(unpaid, nullptr);
    EXPECT_TRUE(unpaid->findChild<QRadioButton *>(QStringLiteral("opSrch_1"))->isChecked());

    // The second category's bar, second from the top: the inventory on that category.
    ASSERT_GE(f.stock.size(), 2u);
    // The bar's position alone tells the category. The signal comes from the first set even if the
    // second one draws this category's value.
    emit sets(ChartKind::StockByCategory)[0]->clicked(int(f.stock.size()) - 2);
    ASSERT_EQ(m_opened.size(), 3u);
    auto *inventory = qobject_cast<InventoryWindow *>(m_opened[2].get());
    ASSERT_NE(inventory, nullptr);
    EXPECT_TRUE(inventory->findChild<QCheckBox *>(QStringLiteral("ckUseItemCats"))->isChecked());
    EXPECT_EQ(inventory->findChild<QComboBox *>(QStringLiteral("cmbCats"))->currentText(), f.stock[1].category);
    EXPECT_EQ(m_entries, (QStringList{"mnuSalesCustomers", "mnuSalesUnpaid", "mnuInventoryItems"}));
}

TEST_F(BusinessGlanceWindowTest, ThePageAndOneChartAreWrittenAsPngAndPdf)
{
    const QString png = m_ui.file.folder() + QStringLiteral("glance.png");
    const QString pdf = m_ui.file.folder() + QStringLiteral("glance.pdf");
    ASSERT_TRUE(m_window->writePng(png));
    // The picture has its own fixed size, independent of the 1200 by 900 window.
    EXPECT_EQ(QImage(png).size(), QSize(1600, 1500));
    auto *chart = m_window->findChild<QComboBox *>(QStringLiteral("cboChart"));
    // The choice in this box decides what is written: untouched it gives the whole page, here a
    // single chart in a smaller picture.
    chart->setCurrentIndex(2);  // money owed alone
    const QString one = m_ui.file.folder() + QStringLiteral("owed.png");
    ASSERT_TRUE(m_window->writePng(one));
    EXPECT_EQ(QImage(one).size(), QSize(900, 560));
    ASSERT_TRUE(m_window->writePdf(pdf));
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Only the signature at the start and a minimum size are checked, not what the pages look
    // like.
    EXPECT_TRUE(file.read(5).startsWith("%PDF-"));
    EXPECT_GT(file.size(), 1000);
    EXPECT_TRUE(m_ui.messenger.shown.isEmpty());
}

TEST(BusinessGlanceWindowInTheFrame, CtrlBOpensItAndItsClicksUseTheFramesOneInventoryWindow)
{
    QTemporaryDir folder;
    // tlydata.mdb is the default data file name, so the frame can find the file in its folder
    // without being told.
    ASSERT_EQ(DataToolRun::run({QStringLiteral("create"), folder.filePath(QStringLiteral("tlydata.mdb")),
                                QStringLiteral("--demo")}),
              0);
    RecordingMessenger messenger;
    ScriptedDialogRunner dialogs;
    MainWindow frame(MainWindow::Services{&messenger, &dialogs, folder.path()});
    // Set before startUp(), so that a dialog shown on the way is accepted at once.
    dialogs.onDialog([](QDialog &d) {
        d.accept();
        return QDialog::Accepted;
    });
    ASSERT_TRUE(frame.startUp());
    auto *entry = frame.findChild<QAction *>(QStringLiteral("mnuSalesGlance"));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->shortcut(), QKeySequence(QStringLiteral("Ctrl+B")));
    EXPECT_EQ(entry->text(), QStringLiteral("&Business at a glance"));
    // The shortcut is checked as a property above; triggering the action runs the same code
    // without depending on keyboard focus.
    entry->trigger();
    auto *area = frame.findChild<QMdiArea *>(QStringLiteral("mdiArea"));
    auto *glance = qobject_cast<BusinessGlanceWindow *>(area->activeSubWindow()->widget());
    ASSERT_NE(glance, nullptr);
    const GlanceFigures &f = glance->figures();
    ASSERT_GE(f.stock.size(), 2u);
    // Counts the inventory windows among all sub windows; each comparison adds 1 or 0.
    auto inventories = [&] {
        int n = 0;
        for (QMdiSubWindow *sub : area->subWindowList())
            n += qobject_cast<InventoryWindow *>(sub->widget()) != nullptr;
        return n;
    };
    // openBehind() takes the index of the figure, not the position of the bar, so 0 is the first
    // category here although its bar is drawn last. The second call must reuse the window of the
    // first and move it on to category 1.
    glance->openBehind(ChartKind::StockByCategory, 0);
    glance->openBehind(ChartKind::StockByCategory, 1);
    EXPECT_EQ(inventories(), 1);
    auto *inventory = qobject_cast<InventoryWindow *>(area->activeSubWindow()->widget());
    ASSERT_NE(inventory, nullptr);
    EXPECT_EQ(inventory->findChild<QComboBox *>(QStringLiteral("cmbCats"))->currentText(), f.stock[1].category);
    // A customer's bar: the customers window, on that customer alone.
    ASSERT_FALSE(f.customers.empty());
    glance->openBehind(ChartKind::TopCustomers, 0);
    auto *customers = qobject_cast<CustomersWindow *>(area->activeSubWindow()->widget());
    ASSERT_NE(customers, nullptr);
    EXPECT_EQ(customers->findChild<QLineEdit *>(QStringLiteral("txtCust"))->text(),
              QString::number(f.customers[0].customerId));
    // Neither the start nor the opening of these windows may have put up a message.
    EXPECT_TRUE(messenger.shown.isEmpty());
}

} // namespace
