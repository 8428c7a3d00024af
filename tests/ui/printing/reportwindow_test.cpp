/*
 * Runs the report window from its first activation through paging, searching, font changes,
 * saving, printing and export. open() sets up a report, shows and activates the window and waits
 * until it has finished drawing, so that tests start from a settled state. Records are added
 * through the fixture before that, because the window reads them once, when it builds the report.
 * Dialog answers and file names are likewise registered before the action that asks for them, and
 * messages, busy state and status are read from the shared TestUi.
 */
#include "support/pdftext.h"
#include "support/reportfixture.h"
#include "support/ui/testui.h"
#include "ui/printing/reportwindow.h"

#include <QAction>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QFile>
#include <QInputDialog>
#include <QLabel>
#include <QPrinter>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class ReportWindowTest : public ::testing::Test {
protected:
    /// The window for `kind`, shown and activated as the main window shows it.
    std::unique_ptr<ReportWindow> open(int kind, int option = 0)
    {
        // setUp() has to come before the window is shown, as the first activation builds the
        // report from the kind and option given there.
        auto w = std::make_unique<ReportWindow>(*m_ui.ctx);
        w->setUp(kind, option);
        w->show();
        QApplication::setActiveWindow(w.get());
        ReportWindow *shown = w.get();
        // Handles events while waiting, so the build can run. A report that fails and closes its
        // window must also count as drawn, or the tests for that would time out here.
        EXPECT_TRUE(QTest::qWaitFor([shown] { return shown->drawn(); }));
        return w;
    }
    static QAction *action(ReportWindow &w, const char *name) { return w.findChild<QAction *>(QString::fromLatin1(name)); }
    static QString pageText(ReportWindow &w) { return w.findChild<QLabel *>(QStringLiteral("lbPage"))->text(); }
    QString path(const QString &name) const { return m_ui.file.folder() + name; }

    TestUi m_ui;
    // Must stay below m_ui, because it is constructed from that member's file.
    ReportFixture m_add{m_ui.file};
};

TEST_F(ReportWindowTest, TheFirstActivationBuildsAndDrawsTheReport)
{
    m_add.item(QStringLiteral("W1"), QStringLiteral("Parts"), Currency::fromUnits(2), 3, 10, 4, 1);
    // Set beforehand, as if the caller had started the wait; the window has to clear it when the
    // report is drawn.
    m_ui.messenger.setBusy(true);
    auto w = open(6);
    EXPECT_TRUE(w->drawn());
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->windowTitle().startsWith(QStringLiteral("PRINTER:")));
    ASSERT_EQ(w->content().rowCount(), 1);
    EXPECT_EQ(w->content().cell(0, 2), QStringLiteral("7"));
    EXPECT_EQ(pageText(*w), QStringLiteral("Page 1 of 1"));
    EXPECT_FALSE(m_ui.messenger.busy);
    EXPECT_EQ(m_ui.main.status, QStringLiteral("Waiting to print report"));
    action(*w, "mnuExit")->trigger();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(m_ui.main.status, QStringLiteral("Ready"));
}

TEST_F(ReportWindowTest, AReportWithoutDataSaysSoAndClosesTheWindow)
{
    auto w = open(7);
    EXPECT_EQ(m_ui.messenger.texts(), QStringList{QStringLiteral("No data is available")});
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->result(), int(QDialog::Rejected));
    // The busy state must be cleared on this path as well, though nothing was drawn.
    EXPECT_FALSE(m_ui.messenger.busy);
}

TEST_F(ReportWindowTest, AStoredCountThatIsNoNumberIsShownAsTheEnginesErrorAndClosesTheWindow)
{
    m_add.item(QStringLiteral("W1"), QStringLiteral("Parts"), Currency::fromUnits(2), 3, 10, 4, 1);
    // Puts text where a number is expected, which makes the build fail instead of giving an empty
    // report.
    m_ui.file.exec(QStringLiteral("UPDATE items SET NumOnHand = 'lots'"));
    auto w = open(6);
    ASSERT_EQ(m_ui.messenger.shown.size(), 1);
    EXPECT_EQ(m_ui.messenger.shown[0].text, QStringLiteral("Type mismatch"));
    EXPECT_EQ(m_ui.messenger.shown[0].icon, MsgIcon::Exclamation);
    EXPECT_TRUE(m_ui.messenger.shown[0].title.isEmpty());
    EXPECT_EQ(m_ui.messenger.beeps, 1);
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(m_ui.messenger.busy);
}

TEST_F(ReportWindowTest, PageDownAndPageUpWalkThroughEveryPage)
{
    m_add.manyItems(400);
    auto w = open(2, 0);
    ASSERT_GT(w->pageCount(), 2);
    const QString count = QString::number(w->pageCount());
    EXPECT_EQ(pageText(*w), QStringLiteral("Page 1 of ") + count);
    EXPECT_FALSE(action(*w, "mnuPrevPage")->isEnabled());
    QTest::keyClick(w.get(), Qt::Key_PageDown);
    // page() counts from 0, the label from 1, so page 1 reads "Page 2".
    EXPECT_EQ(w->page(), 1);
    EXPECT_EQ(pageText(*w), QStringLiteral("Page 2 of ") + count);
    QTest::keyClick(w.get(), Qt::Key_PageUp);
    EXPECT_EQ(w->page(), 0);
    // Three triggers more than there are pages: at the last page the action is disabled and
    // further triggers do nothing, so the page cannot run past the end.
    for (int i = 0; i < w->pageCount() + 3; ++i)
        action(*w, "mnuNextPage")->trigger();
    EXPECT_EQ(w->page(), w->pageCount() - 1);
    EXPECT_FALSE(action(*w, "mnuNextPage")->isEnabled());
    EXPECT_EQ(pageText(*w), QStringLiteral("Page %1 of %1").arg(count));
    // The content is read once: paging and redrawing never go back to the file.
    m_ui.file.exec(QStringLiteral("DELETE FROM items"));
    // Changing the font lays the report out again. With the rows gone from the file, the 400 rows
    // can only come from the content already held.
    action(*w, "mnuFontOp_2")->trigger();
    EXPECT_EQ(w->content().rowCount(), 400);
}

TEST_F(ReportWindowTest, OnScreenThePageIsNeverShrunkBelowReadingSize)
{
    m_add.manyItems(100);
    auto w = open(2, 0);
    auto *page = w->findChild<QWidget *>(QStringLiteral("picReport"));
    auto *area = w->findChild<QAbstractScrollArea *>(QStringLiteral("scrReport"));
    // Whatever the window's size, the page keeps its magnification and scrolls.
    const QSize readable = page->size();
    // Smaller than the page, so the page must overflow the viewport instead of shrinking.
    w->resize(260, 220);
    QApplication::processEvents();
    EXPECT_EQ(page->size(), readable);
    EXPECT_GT(page->height(), area->viewport()->height());
    // Given room, the whole page shows, larger still, its proportions kept.
    w->resize(readable * 2 + QSize(80, 120));
    QApplication::processEvents();
    EXPECT_GE(page->width(), readable.width());
    EXPECT_LE(page->height(), area->viewport()->height());
    EXPECT_NEAR(double(page->width()) / page->height(), double(readable.width()) / readable.height(), 0.02);
}

TEST_F(ReportWindowTest, GoToPageAndFindMoveToThePageAsked)
{
    m_add.manyItems(400);
    auto w = open(2, 0);
    const int pages = w->pageCount();
    ASSERT_GT(pages, 3);
    // Registered before the keys are sent, because the dialog runs inside the key press.
    m_ui.dialogs.onDialog([pages](QDialog &d) {
        auto &ask = static_cast<QInputDialog &>(d);
        // The dialog counts pages from 1, so it offers 1 for page() 0, and entering 3 leads to
        // page() 2.
        EXPECT_EQ(ask.intMaximum(), pages);
        EXPECT_EQ(ask.intValue(), 1);
        ask.setIntValue(3);
        return int(QDialog::Accepted);
    });
    QTest::keySequence(w.get(), QKeySequence(Qt::CTRL | Qt::Key_G));
    EXPECT_EQ(w->page(), 2);
    EXPECT_EQ(pageText(*w), QStringLiteral("Page 3 of %1").arg(pages));

    const auto findText = [this, &w](const QString &text) {
        // Each search opens one dialog, so each call registers its own handler, holding a copy of
        // the text.
        m_ui.dialogs.onDialog([text](QDialog &d) {
            static_cast<QInputDialog &>(d).setTextValue(text);
            return int(QDialog::Accepted);
        });
        QTest::keySequence(w.get(), QKeySequence::Find);
    };
    // Listed by the number sold (i % 7), then as stored: I00398 is the last row, I00007
    // the first. Found whatever the letter case typed.
    ASSERT_EQ(w->content().cell(w->content().rowCount() - 1, 0), QStringLiteral("I00398"));
    // 398 % 7 is 6, the highest remainder, while 399 and 400 give 0 and 1, so 398 comes last. 7 is
    // the smallest number with remainder 0, so it comes first.
    ASSERT_EQ(w->content().cell(0, 0), QStringLiteral("I00007"));
    findText(QStringLiteral("i00398"));
    EXPECT_EQ(w->page(), pages - 1);
    EXPECT_TRUE(m_ui.messenger.shown.isEmpty());
    // From the last page the search goes round to the first.
    findText(QStringLiteral("I00007"));
    EXPECT_EQ(w->page(), 0);
    // A text the report does not hold leaves the page where it is, and says so.
    findText(QStringLiteral("no such item"));
    EXPECT_EQ(w->page(), 0);
    EXPECT_EQ(m_ui.messenger.lastText(), QStringLiteral("\"no such item\" is not in the report"));
}

TEST_F(ReportWindowTest, TheFontMenuChecksTheSizeInForce)
{
    m_add.item(QStringLiteral("W1"), QStringLiteral("Parts"), Currency::fromUnits(2), 0, 0, 1, 0);
    // 8, 10 and 12 each check their own entry. 9 and 11 lie between the entries and check none,
    // while 7 and 14 lie outside the range and check the medium one.
    const struct {
        int repFont;
        bool small, medium, large;
    } cases[] = {
        {8, true, false, false},  {10, false, true, false}, {12, false, false, true},
        {9, false, false, false}, {11, false, false, false}, {7, false, true, false},
        {14, false, true, false},
    };
    for (const auto &c : cases) {
        // Set before the window is constructed, since the menu is checked without setUp() or
        // show().
        m_ui.state.userSettings.repFont = qint16(c.repFont);
        ReportWindow w(*m_ui.ctx);
        EXPECT_EQ(action(w, "mnuFontOp_0")->isChecked(), c.small) << c.repFont;
        EXPECT_EQ(action(w, "mnuFontOp_1")->isChecked(), c.medium) << c.repFont;
        EXPECT_EQ(action(w, "mnuFontOp_2")->isChecked(), c.large) << c.repFont;
        // Showing a medium check for 7 or 14 must not overwrite the stored size.
        EXPECT_EQ(m_ui.state.userSettings.repFont, c.repFont);
    }

    m_ui.state.userSettings.repFont = 9;
    auto w = open(7);
    const int before = w->screenFontSize();
    action(*w, "mnuFontOp_2")->trigger();
    EXPECT_EQ(m_ui.state.userSettings.repFont, 12);
    EXPECT_TRUE(action(*w, "mnuFontOp_2")->isChecked());
    EXPECT_FALSE(action(*w, "mnuFontOp_0")->isChecked());
    EXPECT_FALSE(action(*w, "mnuFontOp_1")->isChecked());
    // Not strictly larger: the size on screen has an upper bound of 7, so it may already have been
    // reached.
    EXPECT_GE(w->screenFontSize(), before);
    EXPECT_LE(w->screenFontSize(), 7);
    action(*w, "mnuFontOp_0")->trigger();
    EXPECT_EQ(m_ui.state.userSettings.repFont, 8);
    EXPECT_TRUE(action(*w, "mnuFontOp_0")->isChecked());
    EXPECT_FALSE(action(*w, "mnuFontOp_2")->isChecked());
}

TEST_F(ReportWindowTest, SaveAsPdfWritesEveryPageAsPrinted)
{
    m_add.manyItems(150);
    auto w = open(2, 0);
    EXPECT_TRUE(w->proposedFileName(QStringLiteral(".pdf")).endsWith(QStringLiteral(".pdf")));
    EXPECT_FALSE(QFileInfo(w->proposedFileName(QStringLiteral(".pdf"))).fileName().contains(u'/'));
    m_ui.dialogs.onSaveFile(path(QStringLiteral("items.pdf")));
    action(*w, "mnuSavePdf")->trigger();
    EXPECT_TRUE(m_ui.messenger.shown.isEmpty()) << m_ui.messenger.lastText().toStdString();
    EXPECT_EQ(m_ui.dialogs.lastProposedFile, w->proposedFileName(QStringLiteral(".pdf")));
    const int pages = PdfText::pages(path(QStringLiteral("items.pdf")));
    ASSERT_GT(pages, 1);
    // The window counts the pages that print, and shows each one whole.
    EXPECT_EQ(w->pageCount(), pages);
    EXPECT_EQ(pageText(*w), QStringLiteral("Page 1 of %1").arg(pages));
    const QString text = PdfText::of(path(QStringLiteral("items.pdf")));
    // Each page carries its number in brackets, so a page left out shows up as a missing number.
    for (int p = 1; p <= pages; ++p)
        EXPECT_TRUE(text.contains(QStringLiteral("(%1)").arg(p))) << p;
    // The column heading is repeated on each page, once and no more.
    EXPECT_EQ(text.count(QStringLiteral("Item number")), pages);
    // The first, a middle and the last item, to catch rows lost at either end.
    for (const char *item : {"I00001", "I00075", "I00150"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(item))) << item;

    // Printing with no printer installed writes the same file.
    m_ui.printers.printer().setOutputFormat(QPrinter::PdfFormat);
    // The window prints to the shared printer, so its output is redirected before the action is
    // triggered.
    m_ui.printers.printer().setOutputFileName(path(QStringLiteral("printed.pdf")));
    action(*w, "mnuPrint")->trigger();
    EXPECT_EQ(PdfText::pages(path(QStringLiteral("printed.pdf"))), pages);
}

TEST_F(ReportWindowTest, ExportCsvWritesTheHeadingsAndEveryRowButTheDashes)
{
    m_add.item(QStringLiteral("P1"), QStringLiteral("Parts, small"), Currency::fromUnits(1), 0, 0, 0, 3);
    m_add.item(QStringLiteral("T1"), QStringLiteral("Tools \"pro\""), Currency::fromUnits(2), 0, 0, 0, 1);
    auto w = open(3);
    m_ui.dialogs.onSaveFile(path(QStringLiteral("cats.csv")));
    action(*w, "mnuExportCsv")->trigger();
    EXPECT_TRUE(m_ui.messenger.shown.isEmpty()) << m_ui.messenger.lastText().toStdString();
    QFile f(path(QStringLiteral("cats.csv")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The literal is split after \xBF because the C of "Category" is a hex digit and would extend
    // the escape. The file starts with the UTF-8 byte order mark; a field with a comma or quote is
    // quoted, and inner quotes are doubled. Amounts are quantity times price: 3 * 1.00 and 1 *
    // 2.00, together 5.00.
    EXPECT_EQ(f.readAll(), QByteArray("\xEF\xBB\xBF" "Category,Quantity,Amount\r\n\"Parts, small\",3,3.00\r\n"
                                      "\"Tools \"\"pro\"\"\",1,2.00\r\nTOTAL,4,5.00\r\n"));
}

TEST_F(ReportWindowTest, AFileThatCannotBeWrittenIsReported)
{
    // Report 7 closes its window when it has no data, so one item is needed to get as far as the
    // export.
    m_add.item(QStringLiteral("P1"), QStringLiteral("Parts"), Currency::fromUnits(1), 0, 0, 1, 3);
    auto w = open(7);
    m_ui.dialogs.onSaveFile(path(QStringLiteral("no/such/folder/r.csv")));
    action(*w, "mnuExportCsv")->trigger();
    EXPECT_TRUE(m_ui.messenger.lastText().startsWith(QStringLiteral("75 : Can't write "))) << m_ui.messenger.lastText().toStdString();
    EXPECT_EQ(m_ui.messenger.beeps, 1);
    // A failed export leaves the window open, unlike a failed build, so another file can be
    // chosen.
    EXPECT_TRUE(w->isVisible());
}

} // namespace
