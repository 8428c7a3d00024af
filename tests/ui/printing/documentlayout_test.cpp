/*
 * Prints the longest sample quote as a quotation and as an invoice, reads the PDF back as words
 * and lines with their positions, and checks that nothing is cut, overlaps or leaves its place.
 * The PDF comes from the data tool run as a process of its own, or from the drawing code in this
 * process on a given page layout. The quote has to be in the test's file before either route runs.
 * The test then works down the page, using words such as "Qty" and "Sub" as landmarks for the
 * table and the totals.
 */
#include "core/printing/paper.h"
#include "core/printing/printpreparation.h"
#include "core/printing/quotedocument.h"
#include "paint/pdfexport.h"
#include "support/samplequote.h"
#include "support/ui/pdfpage.h"
#include "support/ui/testui.h"

#include <QPageLayout>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <algorithm>
#include <gtest/gtest.h>
#include <map>

namespace {

/// Where the PDF comes from: the data tool (the locale's paper) or
/// the drawing code on a page layout a printer may report.
enum class Source { DataTool, ProgramPrinter, A4WithoutMargins };

struct LayoutCase {
    const char *name;
    DocumentKind kind;
    Source paper;
};

// GoogleTest finds this by its name and uses it to show the case in a failure, in place of the
// bytes of the struct.
void PrintTo(const LayoutCase &c, std::ostream *os)
{
    *os << c.name;
}

// Millimetres become inches by 25.4 and points by 72, so a margin of 10 mm, for example, would be
// about 28.3 points.
constexpr double Edge = Paper::MinMarginMm / 25.4 * 72.0;  // in points
constexpr double Clear = 0.3;               // the least room between a word and a line, in points

class PrintedLayout : public ::testing::TestWithParam<LayoutCase> {
protected:
    void SetUp() override
    {
        // The quote is added before the reload, so that the state read for drawing in this process
        // has it. The data tool opens the same file by its path.
        SampleQuote::addLongest(m_ui.file, true);
        m_ui.reload();
    }

    // Returns the path of the PDF made for the current case. A failure here is noted with EXPECT,
    // because ASSERT cannot be used in a function that returns a value; the test stops later if
    // the page turns out empty.
    QString write()
    {
        const LayoutCase &c = GetParam();
        const QString out = m_ui.file.folder() + QStringLiteral("longest.pdf");
        if (c.paper == Source::DataTool) {
            QStringList args{QStringLiteral("pdf"), m_ui.file.path(), QStringLiteral("1042"), out};
            if (c.kind == DocumentKind::Invoice)
                args << QStringLiteral("--invoice");
            QProcess tool;
            tool.start(QStringLiteral(TALLYMAN_DATA_TOOL), args);
            tool.waitForFinished(60000);
            EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
            return out;
        }
        // The A4 layout reports no margins at all, so the document has to keep its distance from
        // the paper's edge by itself.
        const QPageLayout layout =
            c.paper == Source::ProgramPrinter
                ? m_ui.printers.printer().pageLayout()
                : QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
        QuoteRec quote;
        quote.quoteNum = QStringLiteral("1042");
        // The record holds just a number until this call completes it, so it has to come before
        // the document is built.
        EXPECT_TRUE(PrintPreparation(m_ui.state).prepareByNumber(quote).ok());
        QuoteDocument document(quote, m_ui.state.adminInfo, m_ui.state.clock);
        EXPECT_TRUE(PdfExport::write(out, layout, 1, m_ui.messenger,
                                     [&](DrawTarget &t) { return document.tryDraw(c.kind, t); }));
        return out;
    }

    TestUi m_ui;
};

QString joined(QList<PdfPage::Word> words)
{
    // Tops are compared in tenths of a point, so words at 99.98 and 100.02 both count as 1000 and
    // are ordered from left to right as one line. The texts are then joined without blanks, and
    // the expected text must have none either.
    std::sort(words.begin(), words.end(), [](const PdfPage::Word &a, const PdfPage::Word &b) {
        return std::pair(qRound(a.box.top() * 10), a.box.left()) < std::pair(qRound(b.box.top() * 10), b.box.left());
    });
    QString text;
    for (const PdfPage::Word &w : words)
        text += w.text;
    return text;
}

TEST_P(PrintedLayout, EveryTextStaysInItsColumnAndAwayFromThePapersEdge)
{
    const PdfPage page = PdfPage::read(write());
    ASSERT_FALSE(page.size.isEmpty());

    // Nothing printed (text, logo, rules) within the least margin of the paper's edge.
    EXPECT_FALSE(page.inkWithin(Edge));
    const QRectF printable(Edge, Edge, page.size.width() - 2 * Edge, page.size.height() - 2 * Edge);
    for (const PdfPage::Word &w : page.words)
        EXPECT_TRUE(printable.contains(w.box)) << w.text.toStdString();
    for (const PdfPage::Word &w : page.words)
        EXPECT_FALSE(w.text.contains(QChar(0x2026))) << "cut short: " << w.text.toStdString();

    // The table: five columns between the box's edges and its four separators.
    const QList<double> lines = page.verticalLines(150);
    // Six lines bound five columns. The loop below reads up to lines[5], so any other count ends
    // the test.
    ASSERT_EQ(lines.size(), 6);
    const PdfPage::Word *qtyHeader = page.word(QStringLiteral("Qty"));
    const PdfPage::Word *subTotal = page.word(QStringLiteral("Sub"));
    ASSERT_TRUE(qtyHeader && subTotal);
    const double rowsTop = qtyHeader->box.bottom();
    std::map<int, QList<PdfPage::Word>> columns;
    // The area runs from just above the header to one point above the subtotal. Header words are
    // checked against the column lines too, but are not collected, since they do not lie below
    // rowsTop.
    for (const PdfPage::Word &w :
         page.wordsIn(QRectF(0, qtyHeader->box.top() - 1, page.size.width(), subTotal->box.top() - qtyHeader->box.top()))) {
        // Stays -1 when a word fits no column with room to spare: with a line at 100, a word
        // starting at 100.2 fails because it must start beyond 100.3.
        int column = -1;
        for (int c = 0; c < 5; ++c) {
            if (w.box.left() > lines[c] + Clear && w.box.right() < lines[c + 1] - Clear)
                column = c;
        }
        EXPECT_GE(column, 0) << "crosses a column line: " << w.text.toStdString();
        if (w.box.top() > rowsTop)
            columns[column] << w;
    }

    QStringList itemNumbers;
    QString descriptions;
    for (int k = 0; k < 25; ++k) {
        itemNumbers << SampleQuote::longItemNumber(k);
        // The bar and the blanks go because joined() puts words together without any separator.
        descriptions += SampleQuote::longDescription(k).remove(u'|').remove(u' ');
    }
    // The widest totals are more than the lines add up to: the difference is the
    // quote's adjustment, a row of its own under the 25 lines.
    descriptions += QStringLiteral("Adjustment");
    QStringList printedItems;
    for (const PdfPage::Word &w : columns[1])
        printedItems << w.text;
    // Both lists are sorted, so this checks that every number is printed whole and as often as
    // expected, but not in which row.
    std::sort(printedItems.begin(), printedItems.end());
    std::sort(itemNumbers.begin(), itemNumbers.end());
    EXPECT_EQ(printedItems.join(u' ').toStdString(), itemNumbers.join(u' ').toStdString());
    EXPECT_EQ(joined(columns[2]).toStdString(), descriptions.toStdString());

    // Description lines, in a row and from row to row, never touch.
    std::map<int, QRectF> descriptionLines;
    // Words whose tops agree to a tenth of a point are merged into one box for the line, and the
    // map keeps the lines from top to bottom for the comparison of neighbours.
    for (const PdfPage::Word &w : columns[2])
        descriptionLines[qRound(w.box.top() * 10)] |= w.box;
    for (auto it = descriptionLines.begin(); std::next(it) != descriptionLines.end(); ++it)
        EXPECT_LT(it->second.bottom(), std::next(it)->second.top()) << "lines at " << it->second.top();

    // Amounts are right-aligned.
    static const QRegularExpression amount(QStringLiteral("^-?\\$?\\d{1,3}(,\\d{3})*\\.\\d\\d$"));  // an adjustment may be below 0
    for (int c : {3, 4}) {
        // Column 4 has one amount more than the 25 lines because the adjustment's row has an
        // amount but no unit price. The count must hold before first() is used below.
        ASSERT_EQ(columns[c].size(), c == 4 ? 26 : 25) << "column " << c;
        for (const PdfPage::Word &w : columns[c]) {
            EXPECT_TRUE(amount.match(w.text).hasMatch()) << w.text.toStdString();
            EXPECT_NEAR(w.box.right(), columns[c].first().box.right(), 0.3) << w.text.toStdString();
        }
    }

    // The totals, and the notes at their left, never under them.
    const double bandBottom = std::min(page.word(QStringLiteral("Thank"))->box.top(),
                                       page.word(QStringLiteral("Harbor")) && GetParam().kind == DocumentKind::Quotation
                                           ? page.word(QStringLiteral("Harbor"))->box.top()
                                           : page.size.height());
    QList<PdfPage::Word> values;
    // Starts at the page's full width, so the first label found sets it and later ones can only
    // move it left.
    double totalsLeft = page.size.width();
    QList<PdfPage::Word> band = page.wordsIn(
        QRectF(0, subTotal->box.top() - 1, page.size.width(), bandBottom - subTotal->box.top() + 1));
    for (const PdfPage::Word &w : band) {
        if (w.text.startsWith(u'$'))
            values << w;
        if (QStringList{"Sub", "Shipping:", "Tax:", "Total"}.contains(w.text))
            totalsLeft = std::min(totalsLeft, w.box.left());
    }
    // The subtotal, shipping, tax and total each have one value starting with a dollar sign.
    ASSERT_EQ(values.size(), 4);
    for (const PdfPage::Word &v : values)
        EXPECT_NEAR(v.box.right(), values.first().box.right(), 0.3) << v.text.toStdString();
    QList<PdfPage::Word> note;
    // A second pass is needed because totalsLeft is final only after all the labels have been
    // seen. A word starting left of it is part of the notes and must end more than a point before
    // it.
    for (const PdfPage::Word &w : band) {
        if (w.box.left() < totalsLeft) {
            note << w;
            EXPECT_LT(w.box.right(), totalsLeft - 1) << "runs under the totals: " << w.text.toStdString();
        }
    }
    EXPECT_EQ(joined(note).toStdString(), SampleQuote::longest().comments.toStdString());
}

// Both kinds of document go through all three sources, as each source can give a different page.
const LayoutCase layoutCases[] = {
    {"QuotationFromTheDataTool", DocumentKind::Quotation, Source::DataTool},
    {"InvoiceFromTheDataTool", DocumentKind::Invoice, Source::DataTool},
    {"QuotationOnTheProgramsPrinter", DocumentKind::Quotation, Source::ProgramPrinter},
    {"InvoiceOnTheProgramsPrinter", DocumentKind::Invoice, Source::ProgramPrinter},
    {"QuotationOnA4WithoutMargins", DocumentKind::Quotation, Source::A4WithoutMargins},
    {"InvoiceOnA4WithoutMargins", DocumentKind::Invoice, Source::A4WithoutMargins},
};

INSTANTIATE_TEST_SUITE_P(LongestQuote, PrintedLayout, ::testing::ValuesIn(layoutCases),
                         [](const ::testing::TestParamInfo<LayoutCase> &info) { return std::string(info.param.name); });

} // namespace
