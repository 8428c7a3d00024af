/*
 * Prints quotations and invoices to PDF with contents at or past their limits and measures the
 * resulting pages. Each test fills a sample database, reloads the program's state, prepares quote
 * 1042 by its number, draws it through PdfExport and reads the file back as placed words, plain
 * text or a list of images. The parameterized fixture does this for boxes filled to their defined
 * size and counts the letters that come out. The other tests cover values far too long for their
 * box, the resolution of the logo and a note that runs on to a second page.
 */
#include "core/printing/paper.h"
#include "core/printing/printpreparation.h"
#include "core/printing/quotedocument.h"
#include "paint/paperarea.h"
#include "paint/pdfexport.h"
#include "support/pdftext.h"
#include "support/samplequote.h"
#include "support/ui/pdfpage.h"
#include "support/ui/testui.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace {

// Every text the letterhead and the address boxes print, by the box that holds it.
struct Box {
    const char *table;
    const char *column;
    // The two flags decide whether the box's letters are added to the expected count for the kind
    // of document under test; the column is filled either way.
    bool onQuotation;
    bool onInvoice;
};

// The columns that begin with S, and the order details of the quote, count for the invoice only;
// Header and AcctName count for the quotation only.
const Box boxes[] = {
    {"Admin", "company_name", true, true},   {"Admin", "company_phone", true, true},
    {"Admin", "Address", true, true},        {"Admin", "CityStZip", true, true},
    {"Admin", "Header", true, false},        {"Admin", "Footer", true, true},
    {"customers", "First_Name", true, true}, {"customers", "Last_Name", true, true},
    {"customers", "Company", true, true},    {"customers", "Street", true, true},
    {"customers", "City", true, true},       {"customers", "State", true, true},
    {"customers", "Zip", true, true},        {"customers", "Phone_Home", true, true},
    {"customers", "Phone_Work", true, true}, {"customers", "Fax", true, true},
    {"customers", "SFirst_Name", false, true}, {"customers", "SLast_Name", false, true},
    {"customers", "SStreet", false, true},   {"customers", "SCity", false, true},
    {"customers", "SState", false, true},    {"customers", "SZip", false, true},
    {"customers", "SPhone", false, true},    {"customers", "AcctName", true, false},
    {"quotes", "PurchaseOrder", false, true}, {"quotes", "ShipDate", false, true},
    {"quotes", "ShipVia", false, true},      {"quotes", "Terms", false, true},
    {"quotes", "FOB", false, true},
};

struct LimitCase {
    const char *name;
    DocumentKind kind;
    Paper::Size paper;
    // Fills each box, and is counted again on the page, so other text that holds this capital has
    // to be left out or added to the expected count.
    QChar letter;
};

/// Two texts may touch (lines of one block sit on each other) but never overlap.
void expectNoOverlaps(const PdfPage &page)
{
    // Both sides of the common area must exceed this before it is an overlap: 30 wide by 0.3 high
    // passes as touching, 30 by 0.5 fails.
    constexpr double touch = 0.4;
    for (qsizetype i = 0; i < page.words.size(); ++i) {
        // Starting at i + 1 compares each pair once and never a word with itself.
        for (qsizetype j = i + 1; j < page.words.size(); ++j) {
            const QRectF common = page.words[i].box.intersected(page.words[j].box);
            EXPECT_FALSE(common.width() > touch && common.height() > touch)
                << page.words[i].text.toStdString() << " overlaps " << page.words[j].text.toStdString();
        }
    }
}

// GoogleTest finds this by argument lookup and shows the case's name in its messages instead of
// the bytes of the struct.
void PrintTo(const LimitCase &c, std::ostream *os)
{
    *os << c.name;
}

/// Every letterhead and address box filled to its limit with one of the widest
/// capitals, over the longest quote, printed as the program prints it.
class LetterheadAtLimits : public ::testing::TestWithParam<LimitCase> {
protected:
    void SetUp() override
    {
        // The rows must exist first, because most of the boxes are filled by UPDATE alone.
        SampleQuote::addLongest(m_ui.file, true);
        const LimitCase &c = GetParam();
        std::unique_ptr<Database> db = m_ui.file.open();
        for (const Box &b : boxes) {
            // The limit comes from the database's own definition of the column, so a change to the
            // schema changes the test text and the expected count with it.
            const int size = db->definedSize(QString::fromLatin1(b.table), QString::fromLatin1(b.column));
            ASSERT_GT(size, 0) << b.column;
            const QString text = QString(size, c.letter);
            // The account name is also a row of AccountNames, so the same text is added there
            // before the customer refers to it.
            if (QLatin1String(b.column) == QLatin1String("AcctName"))
                m_ui.file.exec(QStringLiteral("INSERT INTO AccountNames (Name) VALUES (?)"), {text});
            // Table and column names cannot be bound as parameters and are put into the statement;
            // the value is bound. Without a WHERE the text goes into each row of the table.
            m_ui.file.exec(QStringLiteral("UPDATE %1 SET %2 = ?").arg(QLatin1String(b.table), QLatin1String(b.column)),
                         {text});
            const bool printed = c.kind == DocumentKind::Quotation ? b.onQuotation : b.onInvoice;
            if (printed)
                m_expected += size;
        }
        // The handle used for the column sizes is given up before the reload, which has to follow
        // the last write to the file.
        db.reset();
        m_ui.reload();
    }

    PdfPage print()
    {
        const LimitCase &c = GetParam();
        const QString out = m_ui.file.folder() + QStringLiteral("limits.pdf");
        QuoteRec quote;
        quote.quoteNum = QStringLiteral("1042");
        // These are EXPECT and not ASSERT because a method that returns a value cannot use ASSERT,
        // which returns without one. The test checks for an empty page size instead.
        EXPECT_TRUE(PrintPreparation(m_ui.state).prepareByNumber(quote).ok());
        QuoteDocument document(quote, m_ui.state.adminInfo, m_ui.state.clock);
        EXPECT_TRUE(PdfExport::write(out, PaperArea::pageLayout(c.paper), 1, m_ui.messenger,
                                     [&](DrawTarget &t) { return document.tryDraw(c.kind, t); }));
        return PdfPage::read(out);
    }

    TestUi m_ui;
    int m_expected = 0;  ///< letters the boxes put on the page
};

TEST_P(LetterheadAtLimits, NoTwoTextsOverlapNoneLeavesThePageNoneIsCut)
{
    const PdfPage page = print();
    ASSERT_FALSE(page.size.isEmpty());
    // Millimetres to points: 25.4 mm are an inch and an inch is 72 points, so a margin of 10 mm
    // would give about 28.35.
    const double edge = Paper::MinMarginMm / 25.4 * 72.0;
    const QRectF printable(edge, edge, page.size.width() - 2 * edge, page.size.height() - 2 * edge);
    for (const PdfPage::Word &w : page.words) {
        EXPECT_TRUE(printable.contains(w.box)) << "leaves the page: " << w.text.toStdString();
        // U+2026 is the ellipsis that ends a shortened text. A value at its column's limit has to
        // fit in full.
        EXPECT_FALSE(w.text.contains(QChar(0x2026))) << "cut short: " << w.text.toStdString();
    }
    // The ink is held to 95 % of the margin, which leaves a little slack for what lies right on
    // its edge.
    EXPECT_FALSE(page.inkWithin(edge * 0.95));

    expectNoOverlaps(page);

    // Every letter of the boxes is printed: the table (from its heading to the
    // totals) holds the only other capitals of the kind, and the phone's "Work:".
    const PdfPage::Word *heading = page.word(QStringLiteral("Qty"));
    const PdfPage::Word *total = page.word(QStringLiteral("cost:"));
    ASSERT_TRUE(heading && total);
    // A band over the full page width with 0.1 to spare above and below, so that rounding does not
    // push the outer words out of it. With the heading's top at 300 and the total's bottom at 600
    // it runs from 299.9 to 600.1.
    const QRectF table(0, heading->box.top() - 0.1, page.size.width(), total->box.bottom() - heading->box.top() + 0.2);
    const QChar letter = GetParam().letter;
    int printed = 0;
    for (const PdfPage::Word &w : page.words) {
        if (!table.contains(w.box))
            printed += int(w.text.count(letter));
    }
    // The added 1 is the capital of "Work:", which lies outside the table and is not part of a
    // box's value. With M as the letter nothing is added.
    EXPECT_EQ(printed, m_expected + (letter == u'W' ? 1 : 0));
}

TEST(StoredValueLongerThanItsBox, IsCutWithAnEllipsisAndTheDocumentKeepsItsShape)
{
    TestUi ui;
    SampleQuote::addAll(ui.file, true);
    // 3000 characters, with blanks so that the text can also be broken into lines.
    const QString huge = QStringLiteral("WIDE ").repeated(600);
    ui.file.exec(QStringLiteral("UPDATE Admin SET company_name = ?, Header = ?, Footer = ?"), {huge, huge, huge});
    ui.file.exec(QStringLiteral("UPDATE customers SET Company = ?, Street = ?"), {huge, huge});
    ui.reload();
    for (const DocumentKind kind : {DocumentKind::Quotation, DocumentKind::Invoice}) {
        QuoteRec quote;
        quote.quoteNum = QStringLiteral("1042");
        ASSERT_TRUE(PrintPreparation(ui.state).prepareByNumber(quote).ok());
        QuoteDocument document(quote, ui.state.adminInfo, ui.state.clock);
        // Both kinds write to the same name; each pass reads its page before the next one prints.
        const QString out = ui.file.folder() + QStringLiteral("huge.pdf");
        ASSERT_TRUE(PdfExport::write(out, PaperArea::pageLayout(Paper::Size::Letter), 1, ui.messenger,
                                     [&](DrawTarget &t) { return document.tryDraw(kind, t); }));
        const PdfPage page = PdfPage::read(out);
        expectNoOverlaps(page);
        const PdfPage::Word *heading = page.word(QStringLiteral("Qty"));
        const PdfPage::Word *total = page.word(QStringLiteral("$381.60"));
        ASSERT_TRUE(heading && total);
        // The table must still begin in the upper half: long values are cut and do not push it
        // down the page.
        EXPECT_LT(heading->box.top(), page.size.height() / 2);
        int cut = 0;
        for (const PdfPage::Word &w : page.words)
            cut += w.text.endsWith(QChar(0x2026));
        // Each word that ends in an ellipsis adds 1. Five columns hold the long text, but not each
        // of them need show on both kinds of document, so the test asks for three at least.
        EXPECT_GE(cut, 3);
    }
}

TEST(Logo, PrintsSharpAndUnblurred)
{
    TestUi ui;
    SampleQuote::addAll(ui.file);
    ui.reload();
    QuoteRec quote;
    quote.quoteNum = QStringLiteral("1042");
    ASSERT_TRUE(PrintPreparation(ui.state).prepareByNumber(quote).ok());
    QuoteDocument document(quote, ui.state.adminInfo, ui.state.clock);
    const QString out = ui.file.folder() + QStringLiteral("logo.pdf");
    ASSERT_TRUE(PdfExport::write(out, PaperArea::pageLayout(Paper::Size::Letter), 1, ui.messenger,
                                 [&](DrawTarget &t) { return document.tryDraw(DocumentKind::Quotation, t); }));
    QProcess images;
    images.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), out});
    images.waitForFinished(60000);
    // If pdfimages cannot be started the output is empty, and the size check below ends the test
    // before a line is indexed.
    const QStringList lines = QString::fromUtf8(images.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    // page num type width height color comp bpc enc interp object ID x-ppi y-ppi size ratio
    ASSERT_GE(lines.size(), 3);
    // The first two lines are the column headings and a rule, so index 2 is the first image.
    // "object ID" makes two fields, which puts x-ppi at 12 and y-ppi at 13.
    const QStringList logo = lines[2].simplified().split(u' ');
    ASSERT_GE(logo.size(), 14);
    EXPECT_EQ(logo[2], QStringLiteral("image"));
    EXPECT_NE(logo[8], QStringLiteral("jpeg")) << "a lossy copy";
    EXPECT_GE(logo[12].toInt(), 300) << "x-ppi";
    EXPECT_GE(logo[13].toInt(), 300) << "y-ppi";
}

TEST(LongNote, ShrinksThenGoesOnOnTheNextPageAndLosesNothing)
{
    TestUi ui;
    SampleQuote::addAll(ui.file);
    // A file may hold a longer note than the box takes.
    QStringList words;
    QString note;
    for (int k = 1; k <= 300; ++k) {
        // Four digits keep one word from being part of another: "note1" would also be found in
        // "note10", but "note0001" occurs once.
        words << QStringLiteral("note%1").arg(k, 4, 10, QChar(u'0'));
        // A line break after each twelfth word gives 25 lines of 12 words.
        note += words.last() + (k % 12 == 0 ? QStringLiteral("\n") : QStringLiteral(" "));
    }
    ui.file.exec(QStringLiteral("UPDATE quotes SET Comments = ?"), {note});
    ui.reload();
    QuoteRec quote;
    quote.quoteNum = QStringLiteral("1042");
    ASSERT_TRUE(PrintPreparation(ui.state).prepareByNumber(quote).ok());
    QuoteDocument document(quote, ui.state.adminInfo, ui.state.clock);
    const QString out = ui.file.folder() + QStringLiteral("note.pdf");
    ASSERT_TRUE(PdfExport::write(out, PaperArea::pageLayout(Paper::Size::A4), 1, ui.messenger,
                                 [&](DrawTarget &t) { return document.tryDraw(DocumentKind::Quotation, t); }));
    EXPECT_EQ(PdfText::pages(out), 2);
    const QString text = PdfText::of(out, false);
    // Exactly one hit rules out both a word lost at the page break and one printed on both pages.
    for (const QString &w : std::as_const(words))
        EXPECT_EQ(text.count(w), 1) << w.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("(continued on the next page)")));
    EXPECT_TRUE(text.contains(QStringLiteral("Quote: 1042, notes continued")));
    // The first page still holds the whole quotation, its note beside the totals.
    const PdfPage first = PdfPage::read(out);
    EXPECT_TRUE(first.word(QStringLiteral("note0001")) && first.word(QStringLiteral("$381.60")));
}

const LimitCase limitCases[] = {
    {"QuotationInWOnLetter", DocumentKind::Quotation, Paper::Size::Letter, u'W'},
    {"QuotationInMOnA4", DocumentKind::Quotation, Paper::Size::A4, u'M'},
    {"QuotationInWOnA4", DocumentKind::Quotation, Paper::Size::A4, u'W'},
    {"InvoiceInWOnLetter", DocumentKind::Invoice, Paper::Size::Letter, u'W'},
    {"InvoiceInMOnA4", DocumentKind::Invoice, Paper::Size::A4, u'M'},
    {"InvoiceInWOnA4", DocumentKind::Invoice, Paper::Size::A4, u'W'},
};

// The case's name becomes the end of the test's name. GoogleTest requires these to be unique and
// made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(EveryBox, LetterheadAtLimits, ::testing::ValuesIn(limitCases),
                         [](const ::testing::TestParamInfo<LimitCase> &info) { return std::string(info.param.name); });

} // namespace
