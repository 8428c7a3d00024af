/*
 * Drives the print preview through its menu actions and checks the window, the messages and the
 * files it produces. The fixture fills a sample database and names quote 1042; its open()
 * registers a step that runs while the dialog is shown and then closes it. Printing is turned into
 * a PDF file, and text is read back with pdftotext, so results can be compared without a printer.
 * Questions and file names the user would give are queued before the action that asks for them.
 * The last test needs no window and draws a quotation straight into an image.
 */
#include "core/printing/quotedocument.h"
#include "paint/imagetarget.h"
#include "support/samplequote.h"
#include "support/ui/testui.h"
#include "ui/printing/preview.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

// The "-" sends the text to standard output. If the tool cannot be run the result is empty, and
// the checks for a text in it fail.
QString pdfText(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

class PreviewTest : public ::testing::Test {
protected:
    void SetUp() override { prepare(false); }

    void prepare(bool invoiced)
    {
        SampleQuote::addAll(ui.file, invoiced);
        ui.reload();
        quote.QuoteNum = QStringLiteral("1042");
        quote.CustomerID = QString::number(SampleQuote::CustomerId);
        quote.AcctName = QStringLiteral("RETAIL");
    }

    /// Opens the preview through the print request and runs `step` on it while it is shown.
    bool open(const std::function<void(Preview &)> &step)
    {
        // Only registers the step; showFor below runs it. The step may capture a test's locals by
        // reference, since it is used before open() returns.
        ui.dialogs.onDialog([step](QDialog &d) {
            // A cast to a reference throws std::bad_cast if some other dialog opens, so a step
            // never works on the wrong window.
            step(dynamic_cast<Preview &>(d));
            return int(QDialog::Rejected);
        });
        return Preview::showFor(*ui.ctx, quote, nullptr);
    }

    // Finds an action by its object name. findChild gives null for an unknown name and the callers
    // use the result directly, so the names must match those set in the window.
    static QAction *action(Preview &p, const char *name) { return p.findChild<QAction *>(QString::fromLatin1(name)); }

    // Has to be called before the print action is triggered, as it changes the printer that the
    // test's state hands out.
    void printToFile(const QString &file)
    {
        ui.printers.printer().setOutputFormat(QPrinter::PdfFormat);
        ui.printers.printer().setOutputFileName(file);
    }

    QString path(const QString &name) const { return ui.file.folder() + name; }

    TestUi ui;
    QuoteRec quote;
};

TEST_F(PreviewTest, AQuoteNotInvoicedShowsTheQuotationAndCannotPrintTheInvoice)
{
    // Set inside the step, to prove that the checks in there really ran.
    bool shown = false;
    ASSERT_TRUE(open([&](Preview &p) {
        shown = true;
        EXPECT_EQ(p.view(), DocumentKind::Quotation);
        EXPECT_FALSE(action(p, "mnuPrintInvoice")->isEnabled());
        EXPECT_TRUE(action(p, "mnuPrintQuotation")->isEnabled());
        EXPECT_TRUE(p.windowTitle().startsWith(QStringLiteral("PRINTER:")));
        EXPECT_TRUE(p.windowTitle().endsWith(QStringLiteral(" (not invoiced)")));
        // It can still be viewed as an invoice, but not saved as one.
        action(p, "mnuViewInvoice")->trigger();
        // Viewing and saving are judged apart: the view changes to the invoice while saving is
        // disabled, and going back to the quotation enables it again.
        EXPECT_EQ(p.view(), DocumentKind::Invoice);
        EXPECT_FALSE(action(p, "mnuSavePdf")->isEnabled());
        action(p, "mnuViewQuotation")->trigger();
        EXPECT_TRUE(action(p, "mnuSavePdf")->isEnabled());
    }));
    EXPECT_TRUE(shown);
    // Checked after the window has closed: the prepared quote stays in the program's state.
    EXPECT_EQ(ui.state.CurrentQuote.CityLine, QStringLiteral("Springfield, IL  62701"));
}

TEST_F(PreviewTest, AnInvoiceOpensAsTheInvoiceAndPrintsAsOne)
{
    // Written after the fixture's reload, so the preview has to take the invoiced mark from the
    // file when it opens.
    ui.file.exec(QStringLiteral("UPDATE quotes SET Invoiced = 1"));
    ASSERT_TRUE(open([&](Preview &p) {
        EXPECT_EQ(p.view(), DocumentKind::Invoice);
        EXPECT_TRUE(action(p, "mnuPrintInvoice")->isEnabled());
        EXPECT_FALSE(p.windowTitle().contains(QStringLiteral("not invoiced")));
        printToFile(path(QStringLiteral("printed.pdf")));
        action(p, "mnuPrintInvoice")->trigger();
    }));
    EXPECT_TRUE(ui.messenger.shown.isEmpty()) << ui.messenger.lastText().toStdString();
    // Read once the preview has closed, when the print job is finished.
    const QString text = pdfText(path(QStringLiteral("printed.pdf")));
    EXPECT_TRUE(text.contains(QStringLiteral("Invoice:1042"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("$381.60")));
}

TEST_F(PreviewTest, AQuoteWithMissingItemsIsNeverShown)
{
    ui.file.exec(QStringLiteral("DELETE FROM items WHERE ItemNum = 'S1'"));
    // Calls showFor directly, without a step, because no dialog may open here. The refusal shows
    // as a false result and a message.
    EXPECT_FALSE(Preview::showFor(*ui.ctx, quote, nullptr));
    EXPECT_TRUE(ui.dialogs.dialogsShown.isEmpty());
    EXPECT_EQ(ui.messenger.lastText(), QStringLiteral("Print cancelled, items missing"));
}

TEST_F(PreviewTest, TwoCopiesAreAskedForFirst)
{
    ui.state.PrintCopies = 2;
    const QString file = path(QStringLiteral("copies.pdf"));
    // The answers are used in the order given: the first print is refused and must leave no file,
    // the second goes ahead.
    ui.messenger.answer(MsgAnswer::No);
    ui.messenger.answer(MsgAnswer::Yes);
    ASSERT_TRUE(open([&](Preview &p) {
        printToFile(file);
        action(p, "mnuPrintQuotation")->trigger();
        EXPECT_FALSE(QFile::exists(file));
        action(p, "mnuPrintQuotation")->trigger();
    }));
    // Both attempts must have asked, each with the same question, no title and the Yes and No
    // buttons.
    ASSERT_EQ(ui.messenger.shown.size(), 2);
    for (const auto &shown : ui.messenger.shown) {
        EXPECT_EQ(shown.text, QStringLiteral("Print 2 copies"));
        EXPECT_TRUE(shown.title.isEmpty());
        EXPECT_EQ(shown.icon, MsgIcon::Question);
        EXPECT_EQ(shown.buttons, MsgButtons::YesNo);
    }
    // Each copy is a page of the file.
    EXPECT_EQ(pdfText(file).count(QStringLiteral("Quote:1042")), 2);
}

TEST_F(PreviewTest, SaveAsPdfProposesTheDocumentsFolderAndWritesTheShownDocument)
{
    const QString file = path(QStringLiteral("saved.pdf"));
    // The answer the file dialog will give. The name proposed to the user is recorded apart from
    // it and checked below.
    ui.dialogs.onSaveFile(file);
    ASSERT_TRUE(open([&](Preview &p) {
        // The name follows the kind passed in, not the one shown: the window shows the quotation
        // here and still proposes "Invoice 1042.pdf" for the invoice.
        EXPECT_EQ(p.proposedPdfName(DocumentKind::Invoice),
                  QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) +
                      QStringLiteral("/Invoice 1042.pdf"));
        action(p, "mnuSavePdf")->trigger();
    }));
    EXPECT_EQ(ui.dialogs.lastProposedFile,
              QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QStringLiteral("/Quote 1042.pdf"));
    const QString text = pdfText(file);
    EXPECT_TRUE(text.contains(QStringLiteral("Quote:1042"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Northwind Supply")));
}

TEST_F(PreviewTest, APdfThatCannotBeWrittenIsReported)
{
    // The folders in this path do not exist, so opening the file for writing fails.
    ui.dialogs.onSaveFile(path(QStringLiteral("missing/folder/saved.pdf")));
    ASSERT_TRUE(open([&](Preview &p) { action(p, "mnuSavePdf")->trigger(); }));
    ASSERT_EQ(ui.messenger.shown.size(), 1);
    // Only the beginning is compared, as the rest of the message may depend on the path and the
    // system.
    EXPECT_TRUE(ui.messenger.shown[0].text.startsWith(QStringLiteral("75 : Can't write"))) << ui.messenger.lastText().toStdString();
    EXPECT_EQ(ui.messenger.shown[0].title, QStringLiteral("ERROR"));
    EXPECT_EQ(ui.messenger.beeps, 1);
}

TEST_F(PreviewTest, ActivationShowsTheStatusAndClosingClearsIt)
{
    ASSERT_TRUE(open([&](Preview &p) {
        QEvent activate(QEvent::WindowActivate);
        // sendEvent delivers at once and returns after the window has handled the event, so the
        // status can be checked on the next line.
        QCoreApplication::sendEvent(&p, &activate);
        EXPECT_EQ(ui.main.status, QStringLiteral("Print preview"));
        action(p, "mnuExit")->trigger();
    }));
    EXPECT_EQ(ui.main.status, QStringLiteral("Ready"));
}

TEST_F(PreviewTest, TheWindowShowsTheDrawnPage)
{
    ASSERT_TRUE(open([&](Preview &p) {
        p.show();
        QWidget *page = p.findChild<QWidget *>(QStringLiteral("picPage"));
        const QImage shot = page->grab().toImage();
        int dark = 0;
        // Counts pixels darker than middle grey. A blank light page gives 0; more than 500 means
        // that text or lines were really painted.
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                dark += qGray(shot.pixel(x, y)) < 128 ? 1 : 0;
        EXPECT_GT(dark, 500);
        p.hide();
    }));
    EXPECT_TRUE(ui.messenger.shown.isEmpty());
}

TEST(ImageTarget, ThePrinterPagePaintsTheLogoAtTheTopLeft)
{
    QuoteRec q;
    q.QuoteNum = QStringLiteral("7");
    // The margin is 0 because the point sampled below is reckoned from the page's own edge.
    q.Margin = QStringLiteral("0");
    AdminRecord admin;
    Clock clock;
    RecordingMessenger messenger;
    QuoteDocument doc(q, admin, clock, messenger);
    ImageTarget target(QSizeF(576, 756), 72);
    ASSERT_TRUE(doc.DrawQuotation(target));
    // The page is ended before its image is read.
    target.EndDoc();
    const QImage &page = target.image();
    // The logo's navy square sits one thirtieth of the width from the left edge.
    const QColor logo = page.pixelColor(576 / 30 + 10, 17);
    // Little red and a clear share of blue tell navy from white paper, where red would be 255, and
    // from black, where blue would be 0.
    EXPECT_LT(logo.red(), 60);
    EXPECT_GT(logo.blue(), 70);
}

} // namespace
