/*
 * Tests a shop's logo from the file chooser to the printed quotation, over a real data file. A
 * test picks a picture in the company window, saves it, and checks the Admin row, the shared admin
 * info and a PDF written by the data tool. Since the tool works from the data file's path, its PDF
 * shows what was stored rather than what the window holds. The printed logo is recognised by its
 * pixel size in the PDF's image list, or by pure red pixels on a rendered page. Refused, damaged
 * and vector pictures are covered too, as is a logo stored by another copy while the window is
 * open.
 */
#include "core/admin/companylogo.h"
#include "core/printing/printpreparation.h"
#include "core/printing/quotedocument.h"
#include "paint/imagetarget.h"
#include "paint/paperarea.h"
#include "paint/pdfexport.h"
#include "support/datatoolrun.h"
#include "support/samplequote.h"
#include "support/ui/testui.h"
#include "ui/admin/companywindow.h"
#include "ui/printing/printpreview.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

// The business's own logo, chosen in the company information window over a real
// data file, and the documents that print it.
namespace {

// The odd size serves as a fingerprint: "347x123" in a PDF's image list means this logo was
// embedded at its own resolution. The first test asserts that the program's logo has another size,
// or the check would prove nothing.
const QSize kLogoSize(347, 123);

/// A PNG of `size`: red, with a white band so it is not one colour.
QByteArray png(const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::red);
    // The painter is a temporary, so painting ends with this statement and the image is free to be
    // saved below. For a height of 123 the band is 24 rows.
    QPainter(&image).fillRect(0, 0, size.width(), size.height() / 5, Qt::white);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Plain red and exactly twice as wide as tall, so the vector test can find the logo by colour and
// check its proportions against 2.0.
const QByteArray kSvg("<?xml version='1.0'?>\n<svg xmlns='http://www.w3.org/2000/svg' width='200' height='100' "
                      "viewBox='0 0 200 100'><rect width='200' height='100' fill='#ff0000'/></svg>");

/// The images of a PDF as "width x height", from pdfimages.
QStringList imagesOf(const QString &pdf)
{
    QProcess images;
    images.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
    images.waitForFinished(60000);
    // page num type width height color comp bpc enc interp object ID x-ppi y-ppi size ratio
    QStringList lines = QString::fromUtf8(images.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    QStringList out;
    // The first two lines are the column titles and the dashed rule beneath them.
    for (const QString &line : lines.mid(2)) {
        const QStringList f = line.simplified().split(u' ');
        // Column 2 is the type. A transparency mask is listed as a row of its own with the type
        // "smask", and must not count as a second picture.
        if (f.size() > 4 && f[2] == QLatin1String("image"))
            out << f[3] + u'x' + f[4];
    }
    return out;
}

class CompanyWindowLogoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The company window refuses to save while a box is empty, so the row gets a footer as
        // well as a name. The reload brings the shared state in line with the row that was just
        // written directly.
        SampleQuote::addAll(m_ui.file);
        m_ui.file.exec(QStringLiteral("UPDATE Admin SET company_name = 'Tally Shop', Footer = 'Thanks'"));
        m_ui.reload();
    }
    std::unique_ptr<CompanyWindow> open()
    {
        auto w = std::make_unique<CompanyWindow>(*m_ui.ctx);
        w->show();
        return w;
    }
    static QPushButton *button(CompanyWindow &w, const char *name) { return w.findChild<QPushButton *>(QString::fromLatin1(name)); }
    static QLabel *shown(CompanyWindow &w) { return w.findChild<QLabel *>(QStringLiteral("picLogo")); }
    QString write(const QString &name, const QByteArray &bytes)
    {
        // The folder and the name are joined without a separator, so folder() has to end in one.
        // The file is closed when `f` goes out of scope, so its bytes are on disk before a caller
        // hands the path to the chooser.
        QFile f(m_ui.file.folder() + name);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    }
    /// Chooses `path` through the window's "&Logo..." file chooser.
    void choose(CompanyWindow &w, const QString &path)
    {
        // The answer has to be waiting before the click, because click() runs the button's handler
        // before it returns.
        m_ui.dialogs.onOpenFile(path);
        button(w, "cmdLogo")->click();
    }
    QVariant storedLogo()
    {
        QVariant v;
        // scalar() returns something that tests false on success and puts the value in `v`. A NULL
        // column leaves `v` null, which the tests read as "no logo stored".
        EXPECT_FALSE(m_ui.state.db().scalar(QStringLiteral("SELECT Logo FROM Admin"), {}, &v));
        return v;
    }
    /// The quotation written by `tallyman-data pdf`, as another copy prints it.
    QString toolPdf(const QString &name)
    {
        const QString out = m_ui.file.folder() + name;
        QString err;
        // The tool gets the path of the same data file, so a logo that was chosen but not yet
        // saved cannot appear in its PDF.
        EXPECT_EQ(DataToolRun::run({QStringLiteral("pdf"), m_ui.file.path(), QStringLiteral("1042"), out}, nullptr, &err), 0)
            << err.toStdString();
        return out;
    }

    TestUi m_ui;
};

TEST_F(CompanyWindowLogoTest, ALogoChosenIsShownSavedAndPrintedInPlaceOfTheProgramsThenRemoved)
{
    const QByteArray bytes = png(kLogoSize);
    // The baseline, printed with no logo stored. The last step of the test expects the same list
    // again once the shop's logo is removed.
    const QStringList programs = imagesOf(toolPdf(QStringLiteral("before.pdf")));
    ASSERT_EQ(programs.size(), 1);
    ASSERT_NE(programs[0], QStringLiteral("347x123"));
    {
        auto w = open();
        EXPECT_FALSE(button(*w, "cmdRemoveLogo")->isEnabled());
        EXPECT_TRUE(shown(*w)->pixmap().isNull());
        choose(*w, write(QStringLiteral("shop.png"), bytes));
        EXPECT_TRUE(m_ui.messenger.shown.isEmpty()) << m_ui.messenger.lastText().toStdString();
        EXPECT_EQ(m_ui.dialogs.lastOpenFilter, QStringLiteral("Pictures (*.png *.jpg *.jpeg *.svg)"));
        const QPixmap preview = shown(*w)->pixmap();
        // 347 / 123 is about 2.82. The tolerance allows for the preview's sides being rounded to
        // whole pixels.
        ASSERT_FALSE(preview.isNull());
        // Fitted in the window's box with its proportions.
        EXPECT_NEAR(double(preview.width()) / preview.height(), 347.0 / 123.0, 0.05);
        EXPECT_TRUE(button(*w, "cmdRemoveLogo")->isEnabled());
        // Nothing is written before Save.
        EXPECT_TRUE(storedLogo().isNull());
        button(*w, "cmdSave")->click();
        EXPECT_FALSE(w->isVisible());
    }
    // The column holds the chosen file byte for byte, not a picture decoded and encoded again.
    EXPECT_EQ(storedLogo().toByteArray(), bytes);
    EXPECT_EQ(m_ui.state.adminInfo.logo, bytes);

    // Another copy prints it, at its own resolution and not as a lossy copy.
    EXPECT_EQ(imagesOf(toolPdf(QStringLiteral("tool.pdf"))), QStringList{QStringLiteral("347x123")});
    // The preview shows it where the program's stood, and saves it as PDF.
    QuoteRec quote;
    quote.quoteNum = QStringLiteral("1042");
    quote.customerId = QString::number(SampleQuote::CustomerId);
    quote.acctName = QStringLiteral("RETAIL");
    const QString saved = m_ui.file.folder() + QStringLiteral("saved.pdf");
    m_ui.dialogs.onSaveFile(saved);
    // This runs while showFor() below has the dialog up, so both it and the save path must be
    // registered before that call. It returns Rejected to end the dialog without printing.
    m_ui.dialogs.onDialog([&](QDialog &d) {
        d.show();
        const QImage page = d.findChild<QWidget *>(QStringLiteral("picPage"))->grab().toImage();
        int red = 0;
        // Only the top eighth and left third of the page are searched, which is where the logo
        // belongs. Scaling blends some pixels, so a modest count of pure red ones is enough.
        for (int y = 0; y < page.height() / 8; ++y)
            for (int x = 0; x < page.width() / 3; ++x)
                red += page.pixelColor(x, y) == QColor(Qt::red) ? 1 : 0;
        EXPECT_GT(red, 20);
        d.findChild<QAction *>(QStringLiteral("mnuSavePdf"))->trigger();
        d.hide();
        return int(QDialog::Rejected);
    });
    ASSERT_TRUE(PrintPreview::showFor(*m_ui.ctx, quote, nullptr));
    EXPECT_EQ(imagesOf(saved), QStringList{QStringLiteral("347x123")});

    {
        auto w = open();
        EXPECT_FALSE(shown(*w)->pixmap().isNull());
        button(*w, "cmdRemoveLogo")->click();
        EXPECT_TRUE(shown(*w)->pixmap().isNull());
        EXPECT_FALSE(button(*w, "cmdRemoveLogo")->isEnabled());
        button(*w, "cmdSave")->click();
    }
    // Removal has to leave NULL in the column, and the printout then returns to exactly the
    // baseline images.
    EXPECT_TRUE(storedLogo().isNull());
    EXPECT_TRUE(m_ui.state.adminInfo.logo.isEmpty());
    EXPECT_EQ(imagesOf(toolPdf(QStringLiteral("after.pdf"))), programs);
}

TEST_F(CompanyWindowLogoTest, AltLChoosesTheLogoAndAltGRemovesIt)
{
    auto w = open();
    QApplication::setActiveWindow(w.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    // The keys are sent to the widget that has the focus, so one must have it. Starting in a text
    // box also shows that the access keys work while the user is typing.
    w->findChild<QLineEdit *>(QStringLiteral("txtCompany"))->setFocus();
    m_ui.dialogs.onOpenFile(write(QStringLiteral("shop.png"), png(kLogoSize)));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_L, Qt::AltModifier);
    // An access key presses its button as a click would, visibly.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown(*w)->pixmap().isNull(); }, 2000));
    // Sent after the wait above, because the remove button is disabled until a logo is shown and a
    // disabled button ignores its access key.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_G, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown(*w)->pixmap().isNull(); }, 2000));
    EXPECT_TRUE(m_ui.messenger.shown.isEmpty()) << m_ui.messenger.lastText().toStdString();
}

TEST_F(CompanyWindowLogoTest, WhatIsNotAPictureOrTooLargeIsRefusedAndTheLogoKept)
{
    const QByteArray kept = png(QSize(40, 20));
    m_ui.file.exec(QStringLiteral("UPDATE Admin SET Logo = ?"), {kept});
    // One pixel over the limit in width but at one bit per pixel, so the file stays small. The
    // assertion on its byte count below makes sure that the side length alone causes the refusal.
    QImage huge(CompanyLogo::MaxPixels + 1, 8, QImage::Format_Mono);
    huge.fill(0);
    QByteArray hugeBytes;
    QBuffer buffer(&hugeBytes);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(huge.save(&buffer, "PNG"));
    ASSERT_LT(hugeBytes.size(), CompanyLogo::MaxBytes);
    const QByteArray whole = png(kLogoSize);
    // "cut.png" starts as a genuine PNG and breaks off halfway, so looking at the first bytes
    // would not be enough to refuse it. "photo.png" is a readable 4 by 4 picture with MaxBytes of
    // padding behind it, so it is over the limit by the size of the picture itself.
    const struct {
        const char *file;
        QByteArray bytes;
        const char *message;
    } cases[] = {
        {"notes.png", "Pay within 30 days", "'notes.png' is not a PNG, JPEG or SVG picture."},
        {"cut.png", whole.left(whole.size() / 2), "'cut.png' is not a PNG, JPEG or SVG picture."},
        {"broken.svg", "<svg width='10' height='10'><rect", "'broken.svg' is not a PNG, JPEG or SVG picture."},
        {"photo.png", png(QSize(4, 4)) + QByteArray(CompanyLogo::MaxBytes, 'x'),
         "'photo.png' is too large for a logo: choose a file of at most 2 MB and 4000 pixels a side."},
        {"wide.png", hugeBytes, "'wide.png' is too large for a logo: choose a file of at most 2 MB and 4000 pixels a side."},
    };
    auto w = open();
    const QImage before = shown(*w)->pixmap().toImage();
    ASSERT_FALSE(before.isNull());
    for (const auto &c : cases) {
        // Cleared in each round, so the count of one below belongs to this file alone.
        m_ui.messenger.shown.clear();
        choose(*w, write(QString::fromLatin1(c.file), c.bytes));
        ASSERT_EQ(m_ui.messenger.shown.size(), 1) << c.file;
        EXPECT_EQ(m_ui.messenger.shown[0].text, QString::fromLatin1(c.message));
        EXPECT_EQ(m_ui.messenger.shown[0].title, QStringLiteral("ERROR"));
        EXPECT_EQ(m_ui.messenger.shown[0].icon, MsgIcon::Exclamation);
        EXPECT_EQ(shown(*w)->pixmap().toImage(), before) << c.file;
    }
    // Saving after five refusals shows that none of them left a pending change behind.
    button(*w, "cmdSave")->click();
    EXPECT_EQ(storedLogo().toByteArray(), kept);
}

TEST_F(CompanyWindowLogoTest, SavingTheTextsLeavesTheLogoAsStoredUnlessTheUserChangedIt)
{
    auto w = open();
    // Another copy stores a logo while the window is open.
    const QByteArray theirs = png(QSize(60, 30));
    // The window opened with no logo. If Save wrote what the window holds, it would erase this
    // one, so the column may be written only after the user has chosen or removed a logo.
    m_ui.file.exec(QStringLiteral("UPDATE Admin SET Logo = ?"), {theirs});
    w->findChild<QLineEdit *>(QStringLiteral("txtCompany"))->setText(QStringLiteral("Tally & Sons"));
    button(*w, "cmdSave")->click();
    EXPECT_TRUE(m_ui.messenger.shown.isEmpty()) << m_ui.messenger.lastText().toStdString();
    EXPECT_EQ(storedLogo().toByteArray(), theirs);
}

TEST_F(CompanyWindowLogoTest, ADamagedStoredLogoIsToldAndRemovableAndTheDocumentPrintsWithoutALogo)
{
    // The first 200 bytes keep the PNG signature but not the whole picture.
    const QByteArray damaged = png(kLogoSize).left(200);
    m_ui.file.exec(QStringLiteral("UPDATE Admin SET Logo = ?"), {damaged});
    m_ui.reload();
    // An unreadable logo prints nothing at all: the program's own logo does not take its place,
    // which would have shown up as one image.
    EXPECT_TRUE(imagesOf(toolPdf(QStringLiteral("damaged.pdf"))).isEmpty());
    auto w = open();
    EXPECT_TRUE(shown(*w)->pixmap().isNull());
    EXPECT_EQ(shown(*w)->text(), QStringLiteral("The stored logo cannot be read;\nno logo prints."));
    // The button follows whether a logo is stored, not whether a preview can be drawn. Otherwise a
    // damaged logo could not be removed.
    ASSERT_TRUE(button(*w, "cmdRemoveLogo")->isEnabled());
    button(*w, "cmdRemoveLogo")->click();
    EXPECT_EQ(shown(*w)->text(), QStringLiteral("None: Tallyman's logo prints."));
    button(*w, "cmdSave")->click();
    EXPECT_TRUE(storedLogo().isNull());
}

TEST_F(CompanyWindowLogoTest, AnSvgLogoPrintsAsVectorsSharpAtAnyResolution)
{
    auto w = open();
    choose(*w, write(QStringLiteral("shop.svg"), kSvg));
    EXPECT_TRUE(m_ui.messenger.shown.isEmpty()) << m_ui.messenger.lastText().toStdString();
    ASSERT_FALSE(shown(*w)->pixmap().isNull());
    button(*w, "cmdSave")->click();
    EXPECT_EQ(m_ui.state.adminInfo.logo, kSvg);

    // No picture in the PDF: the logo is drawn, not pasted as pixels.
    EXPECT_TRUE(imagesOf(toolPdf(QStringLiteral("svg.pdf"))).isEmpty());
    // On a page of 300 dpi it fills its box to the edge, twice as wide as tall.
    QuoteRec quote;
    quote.quoteNum = QStringLiteral("1042");
    ASSERT_TRUE(PrintPreparation(m_ui.state).prepareByNumber(quote).ok());
    QuoteDocument document(quote, m_ui.state.adminInfo, m_ui.state.clock);
    // 612 by 792 points is a Letter page, so at 300 dpi the image is 2550 by 3300 pixels.
    ImageTarget target(QSizeF(612, 792), 300);
    ASSERT_FALSE(document.tryDraw(DocumentKind::Quotation, target));
    target.endDoc();
    const QImage &page = target.image();
    // The bounds start inside out. If no red pixel is found, `right` stays at -1 and the assertion
    // after the loop fails before the ratio is computed.
    int left = page.width();
    int right = -1;
    int top = page.height();
    int bottom = -1;
    for (int y = 0; y < page.height() / 4; ++y) {
        for (int x = 0; x < page.width() / 2; ++x) {
            if (page.pixelColor(x, y) == QColor(Qt::red)) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    ASSERT_GT(right, left);
    // Both bounds are inclusive, hence the + 1: columns 100 to 299 and rows 50 to 149 give 200 /
    // 100 = 2.0.
    EXPECT_NEAR(double(right - left + 1) / (bottom - top + 1), 2.0, 0.02);
    // Every pixel inside the box is the logo's: no blur at its edges.
    int other = 0;
    // The outermost rows and columns are left out, since an edge that falls between two pixels may
    // be blended there.
    for (int y = top + 1; y < bottom; ++y)
        for (int x = left + 1; x < right; ++x)
            other += page.pixelColor(x, y) != QColor(Qt::red) ? 1 : 0;
    EXPECT_EQ(other, 0);
}

} // namespace
