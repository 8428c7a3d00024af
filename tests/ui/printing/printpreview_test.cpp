/*
 * Opens the print preview on a sample quote and checks what it displays, prints, saves and
 * reports. A test passes a step to open(), which registers it with the dialog runner and then
 * makes the print request; the step works the preview's actions by object name and always ends the
 * dialog as rejected. Printer, messages, file dialog and status line all belong to the fixture's
 * TestUi, so a test prepares answers and output files there first and reads the results
 * afterwards. The zoom tests add a really shown window, because their sizes need a finished
 * layout. Two further tests check the image target and Qt's file dialog without that fixture.
 */
#include "core/printing/quotedocument.h"
#include "paint/imagetarget.h"
#include "core/printing/paper.h"
#include "paint/paperarea.h"
#include "support/pdftext.h"
#include "support/samplequote.h"
#include "support/ui/testui.h"
#include "ui/common/dialogrunner.h"
#include "ui/printing/printpreview.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QScrollArea>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {

class PrintPreviewTest : public ::testing::Test {
protected:
    // The sample starts as not invoiced; a test that needs an invoice changes the stored row
    // itself.
    void SetUp() override { prepare(false); }

    // The rows must be in the file before reload() runs. The quote record gets only its number,
    // customer and account; the print request has to find the rest from these.
    void prepare(bool invoiced)
    {
        SampleQuote::addAll(m_ui.file, invoiced);
        m_ui.reload();
        m_quote.quoteNum = QStringLiteral("1042");
        m_quote.customerId = QString::number(SampleQuote::CustomerId);
        m_quote.acctName = QStringLiteral("RETAIL");
    }

    /// Opens the preview through the print request and runs `step` on it while it is shown.
    bool open(const std::function<void(PrintPreview &)> &step)
    {
        // The handler has to be registered before showFor(), which runs the dialog inside the
        // call. The reference cast throws if some other dialog turns up, so a step cannot run on
        // the wrong window.
        m_ui.dialogs.onDialog([step](QDialog &d) {
            step(dynamic_cast<PrintPreview &>(d));
            return int(QDialog::Rejected);
        });
        // The result tells whether the preview was opened, not how it was closed: it is true
        // although the handler returns Rejected.
        return PrintPreview::showFor(*m_ui.ctx, m_quote, nullptr);
    }

    // findChild() gives null for a name the window does not have, and the callers use the pointer
    // directly, so the names must match the object names exactly.
    static QAction *action(PrintPreview &p, const char *name) { return p.findChild<QAction *>(QString::fromLatin1(name)); }

    // Sends the printer's output to a PDF, so that printing needs no device. It must be called
    // before a print action is triggered, since it changes the printer that the action uses.
    void printToFile(const QString &file)
    {
        m_ui.printers.printer().setOutputFormat(QPrinter::PdfFormat);
        m_ui.printers.printer().setOutputFileName(file);
    }

    // Plain concatenation: any separator after the folder has to come from folder() itself.
    QString path(const QString &name) const { return m_ui.file.folder() + name; }

    TestUi m_ui;
    QuoteRec m_quote;
};

TEST_F(PrintPreviewTest, AQuoteNotInvoicedShowsTheQuotationAndCannotPrintTheInvoice)
{
    // Proves that the step really ran; expectations inside a lambda that is never called would
    // pass unnoticed.
    bool shown = false;
    ASSERT_TRUE(open([&](PrintPreview &p) {
        shown = true;
        EXPECT_EQ(p.view(), DocumentKind::Quotation);
        EXPECT_FALSE(action(p, "mnuPrintInvoice")->isEnabled());
        EXPECT_TRUE(action(p, "mnuPrintQuotation")->isEnabled());
        EXPECT_TRUE(p.windowTitle().startsWith(QStringLiteral("PRINTER:")));
        EXPECT_TRUE(p.windowTitle().endsWith(QStringLiteral(" (not invoiced)")));
        // It can still be viewed as an invoice, but not saved as one.
        action(p, "mnuViewInvoice")->trigger();
        EXPECT_EQ(p.view(), DocumentKind::Invoice);
        EXPECT_FALSE(action(p, "mnuSavePdf")->isEnabled());
        action(p, "mnuViewQuotation")->trigger();
        // Saving follows the view and not just the quote: back on the quotation, the same action
        // is enabled again.
        EXPECT_TRUE(action(p, "mnuSavePdf")->isEnabled());
    }));
    EXPECT_TRUE(shown);
    // m_quote was given no address, so this line can only have been filled in by the print
    // request.
    EXPECT_EQ(m_ui.state.currentQuote.cityLine, QStringLiteral("Springfield, IL  62701"));
}

TEST_F(PrintPreviewTest, AnInvoiceOpensAsTheInvoiceAndPrintsAsOne)
{
    // Changed in the file after reload() and without touching m_quote, so the preview must take
    // the flag from the file when it opens.
    m_ui.file.exec(QStringLiteral("UPDATE quotes SET Invoiced = 1"));
    ASSERT_TRUE(open([&](PrintPreview &p) {
        EXPECT_EQ(p.view(), DocumentKind::Invoice);
        EXPECT_TRUE(action(p, "mnuPrintInvoice")->isEnabled());
        EXPECT_FALSE(p.windowTitle().contains(QStringLiteral("not invoiced")));
        // The output is redirected inside the step, just before the action that prints.
        printToFile(path(QStringLiteral("printed.pdf")));
        action(p, "mnuPrintInvoice")->trigger();
    }));
    EXPECT_TRUE(m_ui.messenger.shown.isEmpty()) << m_ui.messenger.lastText().toStdString();
    const QString text = PdfText::of(path(QStringLiteral("printed.pdf")), false);
    EXPECT_TRUE(text.contains(QStringLiteral("Invoice: 1042"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("$381.60")));
}

TEST_F(PrintPreviewTest, AQuoteWithMissingItemsIsNeverShown)
{
    // The sample quote uses this item. showFor() is called directly because no dialog is expected,
    // and a handler would be left waiting.
    m_ui.file.exec(QStringLiteral("DELETE FROM items WHERE ItemNum = 'S1'"));
    EXPECT_FALSE(PrintPreview::showFor(*m_ui.ctx, m_quote, nullptr));
    EXPECT_TRUE(m_ui.dialogs.dialogsShown.isEmpty());
    EXPECT_EQ(m_ui.messenger.lastText(), QStringLiteral("Print cancelled, items missing"));
}

TEST_F(PrintPreviewTest, TwoCopiesAreAskedForFirst)
{
    m_ui.state.printCopies = 2;
    const QString file = path(QStringLiteral("copies.pdf"));
    // The answers are used in the order given: No for the first print, Yes for the second.
    m_ui.messenger.answer(MsgAnswer::No);
    m_ui.messenger.answer(MsgAnswer::Yes);
    ASSERT_TRUE(open([&](PrintPreview &p) {
        printToFile(file);
        action(p, "mnuPrintQuotation")->trigger();
        // After No nothing may have been written; the second trigger then has to ask again instead
        // of remembering the refusal.
        EXPECT_FALSE(QFile::exists(file));
        action(p, "mnuPrintQuotation")->trigger();
    }));
    // One question for each time the action was triggered, not one for each copy.
    ASSERT_EQ(m_ui.messenger.shown.size(), 2);
    for (const auto &shown : m_ui.messenger.shown) {
        EXPECT_EQ(shown.text, QStringLiteral("Print 2 copies"));
        EXPECT_TRUE(shown.title.isEmpty());
        EXPECT_EQ(shown.icon, MsgIcon::Question);
        EXPECT_EQ(shown.buttons, MsgButtons::YesNo);
    }
    // Each copy is a page of the file.
    EXPECT_EQ(PdfText::of(file, false).count(QStringLiteral("Quote: 1042")), 2);
}

/// A home folder of its own for the test, without a documents folder yet, as a
/// new account has.
class FreshHome {
public:
    // The initialiser of m_old reads HOME before the body overwrites it, and m_home already exists
    // by then, as members are initialised ahead of the body.
    FreshHome() : m_old(qgetenv("HOME")) { qputenv("HOME", m_home.path().toLocal8Bit()); }
    // HOME is put back first; the temporary folder is removed only after this body, when m_home is
    // destroyed.
    ~FreshHome() { qputenv("HOME", m_old); }
    QString documents() const { return m_home.path() + QStringLiteral("/Documents"); }

private:
    QTemporaryDir m_home;
    QByteArray m_old;
};

TEST_F(PrintPreviewTest, SaveAsPdfProposesTheDocumentsFolderAndWritesTheShownDocument)
{
    // Has to exist before the preview opens, and until the checks at the end, because they look
    // into the folder it removes.
    const FreshHome home;
    // Everything below rests on Qt deriving the documents folder from HOME. Where the user's
    // configuration names another folder, the test stops here.
    ASSERT_EQ(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), home.documents());
    const QString file = path(QStringLiteral("saved.pdf"));
    m_ui.dialogs.onSaveFile(file);
    ASSERT_TRUE(open([&](PrintPreview &p) {
        // The name follows the kind passed in, not the view: the quotation is showing, yet this
        // gives an invoice name. Saving passes the shown kind, hence "Quote 1042.pdf" further
        // down.
        EXPECT_EQ(p.proposedPdfName(DocumentKind::Invoice), home.documents() + QStringLiteral("/Invoice 1042.pdf"));
        action(p, "mnuSavePdf")->trigger();
    }));
    EXPECT_EQ(m_ui.dialogs.lastProposedFile, home.documents() + QStringLiteral("/Quote 1042.pdf"));
    // The file dialog opens there only when the folder exists.
    EXPECT_TRUE(QFileInfo(home.documents()).isDir());
    const QString text = PdfText::of(file, false);
    EXPECT_TRUE(text.contains(QStringLiteral("Quote: 1042"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Northwind Supply")));
}

TEST_F(PrintPreviewTest, ThePaperIsTheLocalesUntilAPrinterSaysOtherwiseAndThePdfTakesIt)
{
    const QByteArray saved = qgetenv("LC_PAPER");
    for (const auto &[locale, id] : {std::pair("en_US.UTF-8", QPageSize::Letter), std::pair("de_DE.UTF-8", QPageSize::A4)}) {
        // Set before the PrinterSetup below is constructed, as the paper is checked straight after
        // construction.
        qputenv("LC_PAPER", locale);
        // LC_ALL overrides every other locale category, so LC_PAPER would have no effect and the
        // expected sizes would not hold.
        if (qEnvironmentVariableIsSet("LC_ALL"))
            GTEST_SKIP() << "LC_ALL decides the paper here";
        PrinterSetup setup;
        // A native printer with a name supplies its own page layout, which would hide the choice
        // made from the locale.
        if (setup.printer().outputFormat() == QPrinter::NativeFormat && !setup.printer().printerName().isEmpty())
            GTEST_SKIP() << "a default printer brings its own paper";
        EXPECT_EQ(setup.printer().pageLayout().pageSize().id(), id) << locale;
        EXPECT_GE(setup.printer().pageLayout().margins(QPageLayout::Millimeter).top(), Paper::MinMarginMm);
    }
    // The locale is restored before the second half, which sets the paper explicitly.
    qputenv("LC_PAPER", saved);

    // A printer's own paper is the document's: in the window and in the PDF.
    for (const auto &[paper, size] : {std::pair(Paper::Size::A4, "(A4)"), std::pair(Paper::Size::Letter, "(letter)")}) {
        // The layout is set on the shared printer before the preview opens, so the saved PDF can
        // only get its size from there.
        m_ui.printers.printer().setPageLayout(PaperArea::pageLayout(paper));
        const QString file = path(QStringLiteral("paper.pdf"));
        m_ui.dialogs.onSaveFile(file);
        ASSERT_TRUE(open([&](PrintPreview &p) { action(p, "mnuSavePdf")->trigger(); }));
        QProcess info;
        // pdfinfo prints the name of a known page size in brackets after the measurements, such as
        // "(A4)". Without the tool the output is empty and the expectation fails.
        info.start(QStringLiteral("pdfinfo"), {file});
        info.waitForFinished(60000);
        EXPECT_TRUE(QString::fromUtf8(info.readAllStandardOutput()).contains(QString::fromLatin1(size))) << size;
    }
}

TEST_F(PrintPreviewTest, APdfThatCannotBeWrittenIsReported)
{
    // The parent folders do not exist, so opening the file for writing fails.
    m_ui.dialogs.onSaveFile(path(QStringLiteral("missing/folder/saved.pdf")));
    // A failed save does not count as a failed preview: open() still returns true.
    ASSERT_TRUE(open([&](PrintPreview &p) { action(p, "mnuSavePdf")->trigger(); }));
    ASSERT_EQ(m_ui.messenger.shown.size(), 1);
    EXPECT_TRUE(m_ui.messenger.shown[0].text.startsWith(QStringLiteral("75 : Can't write"))) << m_ui.messenger.lastText().toStdString();
    EXPECT_EQ(m_ui.messenger.shown[0].title, QStringLiteral("ERROR"));
    EXPECT_EQ(m_ui.messenger.beeps, 1);
}

TEST_F(PrintPreviewTest, ActivationShowsTheStatusAndClosingClearsIt)
{
    ASSERT_TRUE(open([&](PrintPreview &p) {
        // The activation event is sent by hand, so the check does not depend on the window system
        // giving the window focus. sendEvent() delivers at once, so the status can be read on the
        // next line.
        QEvent activate(QEvent::WindowActivate);
        QCoreApplication::sendEvent(&p, &activate);
        EXPECT_EQ(m_ui.main.status, QStringLiteral("Print preview"));
        action(p, "mnuExit")->trigger();
    }));
    EXPECT_EQ(m_ui.main.status, QStringLiteral("Ready"));
}

TEST_F(PrintPreviewTest, TheWindowShowsTheDrawnPage)
{
    ASSERT_TRUE(open([&](PrintPreview &p) {
        p.show();
        QWidget *page = p.findChild<QWidget *>(QStringLiteral("picPage"));
        // grab() runs the widget's own painting into a pixmap, so the real paint code is tested
        // without reading the screen.
        const QImage shot = page->grab().toImage();
        int dark = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                dark += qGray(shot.pixel(x, y)) < 128 ? 1 : 0;
        // A page left blank would give 0 dark pixels; the bound only has to tell a drawn document
        // from an empty sheet.
        EXPECT_GT(dark, 500);
        p.hide();
    }));
    EXPECT_TRUE(m_ui.messenger.shown.isEmpty());
}

TEST(ImageTarget, ThePrinterPagePaintsTheLogoAtTheTopLeft)
{
    QuoteRec q;
    q.quoteNum = QStringLiteral("7");
    q.margin = QStringLiteral("0");
    AdminRecord admin;
    Clock clock;
    RecordingMessenger messenger;
    QuoteDocument doc(q, admin, clock);
    // 576 by 756 points is 8 by 10.5 inches. At 72 dots per inch a point is exactly one pixel, so
    // the positions below can be read as either.
    ImageTarget target(QSizeF(576, 756), 72);
    // tryDraw() returns an error that converts to true, so false means the page was drawn.
    ASSERT_FALSE(doc.tryDraw(DocumentKind::Quotation, target));
    // The page is finished before its image is read.
    target.endDoc();
    const QImage &page = target.image();
    // The logo's navy square sits one thirtieth of the width from the left edge.
    const QColor logo = page.pixelColor(576 / 30 + 10, 17);
    // The two bounds together single out a dark blue: white paper fails the red one, black ink the
    // blue one.
    EXPECT_LT(logo.red(), 60);
    EXPECT_GT(logo.blue(), 70);
}

// The program's file dialog opens in the proposed file's folder with its name.
TEST(SaveFileDialog, OpensInTheProposedFolderWithTheProposedName)
{
    QTemporaryDir documents;
    const QString proposed = documents.filePath(QStringLiteral("Quote 1042.pdf"));
    QString folder;
    QString chosen;
    // Queued before saveFileName(), which blocks in the dialog's own event loop; the timer fires
    // inside that loop, once the dialog is up.
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        folder = dialog->directory().absolutePath();
        // value(0) gives an empty string if nothing is selected, where indexing would abort the
        // test.
        chosen = dialog->selectedFiles().value(0);
        // Ends the modal loop, without which saveFileName() would not return. A rejected dialog
        // yields the empty name expected below.
        dialog->reject();
    });
    QtDialogRunner dialogs;
    EXPECT_TRUE(dialogs.saveFileName(nullptr, QStringLiteral("Save as PDF"), proposed,
                                     QStringLiteral("PDF files (*.pdf)"))
                    .isEmpty());
    // Both sides go through QDir, so that differences in spelling, such as a trailing slash, do
    // not matter.
    EXPECT_EQ(folder, QDir(documents.path()).absolutePath());
    EXPECT_EQ(chosen, proposed);
}

// Adds a visible, laid-out window to the preview fixture, with helpers that measure the page and
// the area it scrolls in.
class PrintPreviewZoomTest : public PrintPreviewTest {
protected:
    /// Shows the preview as exec() does and runs `step` on it.
    void shown(const std::function<void(PrintPreview &)> &step)
    {
        ASSERT_TRUE(open([&](PrintPreview &p) {
            p.show();
            p.activateWindow();
            // Layout, resizing and activation arrive as events. Until they are handled, the page
            // and viewport do not have their final sizes.
            QApplication::processEvents();
            step(p);
            p.hide();
        }));
    }
    static QWidget *page(PrintPreview &p) { return p.findChild<QWidget *>(QStringLiteral("picPage")); }
    // The viewport is the scroll area without its scroll bars and frame, which is the room the
    // page really has.
    static QWidget *viewport(PrintPreview &p) { return p.findChild<QScrollArea *>(QStringLiteral("scrPage"))->viewport(); }
    /// The paper at its printed size on this screen, in the page's pixels.
    QSizeF paperOnScreen(const QWidget *onScreen)
    {
        // fullRect() is the whole sheet, margins included, in points of 1/72 inch. Letter is 612
        // by 792 points, which at 96 dots per inch gives 816 by 1056 pixels.
        const QSizeF points = m_ui.printers.printer().pageLayout().fullRect(QPageLayout::Point).size();
        return QSizeF(points.width() * onScreen->logicalDpiX() / 72.0, points.height() * onScreen->logicalDpiY() / 72.0);
    }
};

/// The rows and columns of `image` holding anything darker than white paper.
QRect inkBounds(const QImage &image)
{
    // Starts as a null rectangle. Uniting it with the first dark pixel gives just that pixel, and
    // an image without ink leaves it null, with width and height 0.
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 200)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

/// Height of the first band of rows with ink, from the top: the letterhead's first line.
int firstBandHeight(const QImage &image)
{
    // -1 means that no inked row has been met yet, since 0 is a valid row.
    int first = -1;
    for (int y = 0; y < image.height(); ++y) {
        bool ink = false;
        // Stops at the first dark pixel; one is enough to count the row as inked.
        for (int x = 0; x < image.width() && !ink; ++x)
            ink = qGray(image.pixel(x, y)) < 200;
        if (ink && first < 0)
            first = y;
        // The first blank row after ink ends the band. With ink in rows 40 to 51, row 52 is blank
        // and the height is 52 - 40 = 12.
        if (!ink && first >= 0)
            return y - first;
    }
    // Reached when there is no ink, or when the ink runs on to the last row.
    return 0;
}

TEST_F(PrintPreviewZoomTest, ItOpensFittingThePageToTheWindow)
{
    shown([&](PrintPreview &p) {
        EXPECT_EQ(p.zoomMode(), PrintPreview::Zoom::FitPage);
        EXPECT_TRUE(action(p, "mnuViewFitPage")->isChecked());
        const QSize area = viewport(p)->size();
        const QSize sheet = page(p)->size();
        // Both sides must fit, since fitting the page must leave nothing to scroll.
        EXPECT_LE(sheet.width(), area.width());
        EXPECT_LE(sheet.height(), area.height());
        // The sheet fills the window's height (a portrait page in a portrait window), less a margin.
        EXPECT_GE(sheet.height(), area.height() * 9 / 10);
        // The page is scaled by one factor in both directions; the tolerance covers rounding to
        // whole pixels.
        EXPECT_NEAR(double(sheet.width()) / sheet.height(),
                    paperOnScreen(page(p)).width() / paperOnScreen(page(p)).height(), 0.01);
    });
}

// At actual size the preview is the printed page at the screen's resolution:
// the same picture as the page drawn for the printer at that resolution.
TEST_F(PrintPreviewZoomTest, AtActualSizeTheTextHasItsPrintedSize)
{
    shown([&](PrintPreview &p) {
        action(p, "mnuViewActualSize")->trigger();
        // Lets the page take its new size before it is measured.
        QApplication::processEvents();
        EXPECT_DOUBLE_EQ(p.zoom(), 1.0);
        EXPECT_TRUE(action(p, "mnuViewActualSize")->isChecked());
        const QSizeF paper = paperOnScreen(page(p));
        EXPECT_NEAR(page(p)->width(), paper.width(), 1.0);
        EXPECT_NEAR(page(p)->height(), paper.height(), 1.0);

        const int dpi = page(p)->logicalDpiY();
        const QPrinter &printer = m_ui.printers.printer();
        // documentRect() is in printer dots, while ImageTarget takes points. At 1200 dots per
        // inch, a width of 9600 dots becomes 9600 * 72 / 1200 = 576 points.
        const QSizeF area = QSizeF(PaperArea::documentRect(printer.pageLayout(), printer.resolution()).size()) *
                            (72.0 / printer.resolution());
        ImageTarget printed(area, dpi);
        // Uses the quote that the print request stored in the state, so both pictures are drawn
        // from the same data.
        QuoteDocument document(m_ui.state.currentQuote, m_ui.state.adminInfo, m_ui.state.clock);
        ASSERT_FALSE(document.tryDraw(DocumentKind::Quotation, printed));
        printed.endDoc();

        const QImage shown = page(p)->grab().toImage();
        const QRect onScreen = inkBounds(shown);
        const QRect onPaper = inkBounds(printed.image());
        // Only the extent of the ink is compared, not its position: the widget shows the whole
        // sheet, the image only the document area inside the margins.
        EXPECT_NEAR(onScreen.width(), onPaper.width(), 3);
        EXPECT_NEAR(onScreen.height(), onPaper.height(), 3);
        const QImage top = shown.copy(QRect(0, onScreen.top(), shown.width(), shown.height() - onScreen.top()));
        EXPECT_NEAR(firstBandHeight(top), firstBandHeight(printed.image()), 2);
        // Today's 9-point item rows: a row is 9 points of text and more.
        EXPECT_GT(firstBandHeight(printed.image()), 9 * dpi / 72);
    });
}

TEST_F(PrintPreviewZoomTest, KeysWheelAndTheViewMenuZoom)
{
    shown([&](PrintPreview &p) {
        // Keyboard shortcuts need an active window. The test stops here if the platform did not
        // activate it, instead of failing at each key.
        ASSERT_EQ(QApplication::activeWindow(), &p);
        action(p, "mnuViewActualSize")->trigger();
        // The base for all the widths below. One step multiplies or divides by 1.25: a page 816
        // pixels wide becomes 1020 and then 816 again, with 2 pixels allowed for rounding.
        const int actual = page(p)->width();

        QTest::keyClick(&p, Qt::Key_Plus, Qt::ControlModifier);
        EXPECT_NEAR(page(p)->width(), actual * 1.25, 2);
        EXPECT_FALSE(action(p, "mnuViewActualSize")->isChecked());
        QTest::keyClick(&p, Qt::Key_Minus, Qt::ControlModifier);
        EXPECT_NEAR(page(p)->width(), actual, 2);
        QTest::keyClick(&p, Qt::Key_Equal, Qt::ControlModifier);  // the unshifted "+" key
        EXPECT_NEAR(page(p)->width(), actual * 1.25, 2);

        const QPointF at(viewport(p)->width() / 2.0, viewport(p)->height() / 2.0);
        // A wheel notch is an angle of 120. The event goes straight to the viewport, where a real
        // wheel event over the page area would be handled.
        auto wheel = [&](int delta, Qt::KeyboardModifiers mods) {
            QWheelEvent e(at, viewport(p)->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, mods,
                          Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(viewport(p), &e);
        };
        wheel(-120, Qt::ControlModifier);
        EXPECT_NEAR(page(p)->width(), actual, 2);
        // Finer wheels send parts of a notch, which have to add up: 60 changes nothing, and the
        // next 60 completes 120 and gives one step.
        wheel(60, Qt::ControlModifier);  // half a notch: not yet
        EXPECT_NEAR(page(p)->width(), actual, 2);
        wheel(60, Qt::ControlModifier);
        EXPECT_NEAR(page(p)->width(), actual * 1.25, 2);
        wheel(-120, Qt::NoModifier);  // a plain wheel scrolls
        EXPECT_NEAR(page(p)->width(), actual * 1.25, 2);

        // Fitted, the sheet fills the view less a margin, and follows the window.
        action(p, "mnuViewFitWidth")->trigger();
        QApplication::processEvents();
        EXPECT_EQ(p.zoomMode(), PrintPreview::Zoom::FitWidth);
        EXPECT_LE(page(p)->width(), viewport(p)->width());
        EXPECT_GE(page(p)->width(), viewport(p)->width() * 9 / 10);
        // No menu action follows the resize, so the page can only adapt because fitting to the
        // width stays in force.
        p.resize(p.width() + 100, p.height());
        QApplication::processEvents();
        EXPECT_LE(page(p)->width(), viewport(p)->width());
        EXPECT_GE(page(p)->width(), viewport(p)->width() * 9 / 10);

        action(p, "mnuViewFitPage")->trigger();
        QApplication::processEvents();
        EXPECT_LE(page(p)->height(), viewport(p)->height());
        EXPECT_GE(page(p)->height(), viewport(p)->height() * 9 / 10);
    });
    EXPECT_TRUE(m_ui.messenger.shown.isEmpty());
}

// A page that cannot be drawn is reported once, after the paint event: a modal
// message must not run inside a paint event.
TEST_F(PrintPreviewZoomTest, AFailingPageIsReportedOnceAfterThePaintEvent)
{
    // Money is stored in ten-thousandths, so 10000 adds 1.00: Sub Total goes from 350.00 to 351.00
    // and the total from 381.60 to 382.60, while the lines still add up to 350.00.
    m_ui.file.exec(QStringLiteral("UPDATE quotes SET SubTotal = SubTotal + 10000, total = total + 10000"));
    ASSERT_TRUE(open([&](PrintPreview &p) {
        p.show();
        // grab() paints synchronously, so the drawing has already failed when it returns, and
        // still no message may have appeared.
        page(p)->grab();
        EXPECT_TRUE(m_ui.messenger.shown.isEmpty());
        // Delivers the postponed report. The second round then paints the failing page again,
        // which must not report it again.
        QApplication::processEvents();
        page(p)->grab();
        QApplication::processEvents();
        // Comparing the whole list checks the wording and that there was exactly one message.
        EXPECT_EQ(m_ui.messenger.texts(), QStringList{QStringLiteral("13 : the stored figures of quote 1042 do not add "
                                                                   "up (its lines 350.00, Sub Total 351.00, Total 382.60)")});
        p.hide();
    }));
}

} // namespace
