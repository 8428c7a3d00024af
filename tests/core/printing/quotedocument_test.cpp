/*
 * Draws quotes onto a recording target and checks the recorded texts, lines, boxes and pictures by
 * position and size, so the layout is tested without a printer. quoteWith and quoteOfLines build a
 * quote, and freeze stores line prices and totals that agree with its lines, as a document must
 * have before it draws. The fixture's draw runs a QuoteDocument over the quote, admin record and
 * clock, keeps any failure and returns the target. Tests that need a special target or admin
 * record build the document themselves.
 */
#include "core/common/clock.h"
#include "core/printing/quotedocument.h"
#include "core/quotes/pricing.h"
#include "support/quotelinetexts.h"
#include "support/recordingmessenger.h"
#include "support/recordingtarget.h"

#include <QRect>
#include <gtest/gtest.h>

namespace {

using Kind = RecordingTarget::Kind;

// One quote line as plain literals. The field order differs from the argument order of
// QuoteLineTexts::line, so quoteWith passes them by name. The category decides the pricing: the
// tests expect Hardware to be marked up and Service to keep its Each.
struct Line {
    const char *category;
    const char *description;
    const char *itemNum;
    const char *each;
    const char *qty;
};

// The lines frozen and the figures stored as a save of the quote writes them.
void freeze(QuoteRec &q)
{
    const Totals t = Pricing::calcTotals(q, TaxRate());
    // Lines that cannot be priced leave the quote's stored figures as they were.
    if (!t.ok() || !t.subTotal)
        return;
    for (size_t k = 0; k < t.lines.size(); ++k)
        q.prices[k] = t.lines[k];
    q.subTotal = *t.subTotal;
    q.profit = *t.profit;
    // Sub Total, Shipping and Tax must add to the Total. A test that changes one of them after
    // this has to keep the sum right, or the document is refused.
    q.total = q.subTotal + q.shipping + q.tax;
}

// The margin is a markup on the Each: at the default 25, an Each of 80.00 prints as 100.00, and
// three of them cost 300.00.
QuoteRec quoteWith(std::initializer_list<Line> lines, const QString &margin = QStringLiteral("25"))
{
    QuoteRec q;
    q.quoteNum = QStringLiteral("1042");
    q.date = QStringLiteral("3/14/2026");
    q.custName = QStringLiteral("John Smith");
    q.customerId = QStringLiteral("7");
    q.acctName = QStringLiteral("RETAIL");
    q.margin = margin;
    for (const Line &l : lines)
        q.lines.push_back(QuoteLineTexts::line(QString::fromLatin1(l.itemNum), QString::fromLatin1(l.each),
                                               QString::fromLatin1(l.qty), QString::fromLatin1(l.category),
                                               QString::fromLatin1(l.description)));
    freeze(q);
    return q;
}

QuoteRec quoteOfLines(int count)
{
    // Takes the heading fields from quoteWith. That call froze a quote without lines, so the
    // figures are frozen again once the lines P0, P1 and so on are in.
    QuoteRec q = quoteWith({});
    for (int k = 0; k < count; ++k)
        q.lines.push_back(QuoteLineTexts::line(QStringLiteral("P%1").arg(k), QStringLiteral("1.00"), QStringLiteral("1"),
                                               QStringLiteral("Hardware"), QStringLiteral("Part %1").arg(k)));
    freeze(q);
    return q;
}

class QuoteDocumentTest : public ::testing::Test {
protected:
    // Draws on a fresh target and returns it, even after a failure, with whatever was recorded
    // until then. m_failure and m_ok describe the latest call, so check them before drawing again.
    // Changes to m_admin and m_clock must be made before the call.
    RecordingTarget draw(const QuoteRec &q, DocumentKind kind = DocumentKind::Quotation)
    {
        RecordingTarget t;
        QuoteDocument doc(q, m_admin, m_clock);
        m_failure = doc.tryDraw(kind, t);
        m_ok = !m_failure;
        return t;
    }

    AdminRecord m_admin;
    Clock m_clock;
    RecordingMessenger m_messenger;
    std::optional<DrawFailure> m_failure;
    bool m_ok = false;
};

// Texts drawn on the same text line as `anchor`.
QStringList rowOf(const RecordingTarget &t, const QString &anchor)
{
    const RecordingTarget::Op *a = t.text(anchor);
    QStringList out;
    // A missing anchor gives an empty row, so the comparison in the test fails instead of a null
    // pointer being read.
    if (!a)
        return out;
    for (const auto &op : t.ofKind(Kind::Text)) {
        // Fewer than 20 units up or down counts as the same line, which allows for small
        // differences in height between the columns.
        if (qAbs(op.y - a->y) < 20)
            out << op.text;
    }
    return out;
}

TEST_F(QuoteDocumentTest, GoodsAreMarkedUpAndServiceLinesPrintTheirEach)
{
    // 80.00 marked up by 25 percent is 100.00, times 3 is 300.00. The service line keeps its
    // 50.00, times 2 is 100.00. Both kinds of document must show the same figures.
    for (DocumentKind kind : {DocumentKind::Quotation, DocumentKind::Invoice}) {
        const RecordingTarget t = draw(quoteWith({{"Hardware", "Widget", "W100", "80.00", "3"},
                                                  {"Service", "On-site setup", "S1", "50.00", "2"}}),
                                       kind);
        ASSERT_TRUE(m_ok);
        EXPECT_EQ(rowOf(t, QStringLiteral("W100")),
                  (QStringList{"3", "W100", "Widget", "100.00", "300.00"}));
        EXPECT_EQ(rowOf(t, QStringLiteral("S1")),
                  (QStringList{"2", "S1", "On-site setup", "50.00", "100.00"}));
    }
}

TEST_F(QuoteDocumentTest, AZeroOrEmptyMarginLeavesGoodsAtTheirEach)
{
    // An empty margin counts as zero and is not an error: 3 at 80.00 make 240.00.
    for (const QString &margin : {QStringLiteral("0"), QString()}) {
        const RecordingTarget t = draw(quoteWith({{"Hardware", "Widget", "W100", "80.00", "3"}}, margin));
        EXPECT_EQ(rowOf(t, QStringLiteral("W100")), (QStringList{"3", "W100", "Widget", "80.00", "240.00"}));
    }
}

TEST_F(QuoteDocumentTest, ADescriptionWithABarPrintsTwoSmallLinesInItsRow)
{
    const RecordingTarget t = draw(quoteWith({{"Hardware", "Widget|blue, large", "W100", "80.00", "1"}}));
    const auto *item = t.text(QStringLiteral("W100"));
    const auto *first = t.text(QStringLiteral("Widget"));
    const auto *second = t.text(QStringLiteral("blue, large"));
    ASSERT_TRUE(item && first && second);
    EXPECT_FALSE(t.texts().contains(QStringLiteral("Widget|blue, large")));
    EXPECT_EQ(first->size, DocumentFonts::forPrinter().size(1));
    EXPECT_EQ(second->size, first->size);
    EXPECT_EQ(first->x, second->x);
    // Raised above the row's text line, the second line below it, both inside the row.
    const auto boxes = t.ofKind(Kind::Box);
    ASSERT_EQ(boxes.size(), 1);
    // A one-line quote has the 22-row page. The headings take the first row of the box, so the
    // first item's row begins one row height below its top.
    const int rh = (boxes[0].y2 - boxes[0].y) / 22;
    const int rowTop = boxes[0].y + rh;
    EXPECT_LT(first->y, item->y);
    EXPECT_GT(second->y, first->y);
    EXPECT_GE(first->y, rowTop);
    // A text's y is its top and its line is 12 units high for each unit of size, so this is the
    // bottom edge of the second line.
    EXPECT_LE(second->y + 12 * second->size, rowTop + rh);
}

// Descriptions of the schema's 91 characters: a line wider than its column wraps
// onto a second line or is set smaller; the lines stay apart, inside the row and
// inside the column.
class LongDescription : public QuoteDocumentTest, public ::testing::WithParamInterface<const char *> {};

TEST_P(LongDescription, StaysInItsColumnAndRowOnAtMostTwoLines)
{
    const QString description = QString::fromLatin1(GetParam());
    ASSERT_EQ(description.size(), 91);
    // Holds the bytes that the Line below points to, so it must live until quoteWith has copied
    // them into a QString.
    const QByteArray stored = description.toLatin1();
    QuoteRec q = quoteWith({{"Hardware", stored.constData(), "W100", "80.00", "3"}});
    // Enough lines for the 26-row page, with the longest description on the last.
    q.lines.resize(25, q.lines[0]);
    q.lines[0].description = QStringLiteral("Widget");
    const RecordingTarget t = draw(q);
    ASSERT_TRUE(m_ok);

    const auto boxes = t.ofKind(Kind::Box);
    ASSERT_EQ(boxes.size(), 1);
    const int rh = (boxes[0].y2 - boxes[0].y) / 26;
    // Row 0 holds the headings, so the 25th line, lines[24], stands in row 25.
    const int rowTop = boxes[0].y + rh * 25;  // the last row
    QList<int> separators;
    // A line with equal x at both ends is vertical. Four of them divide the table into Qty, item
    // number, description, Each and Cost, so the second and third enclose the description. The
    // indexes count on the separators being drawn from left to right.
    for (const auto &op : t.ofKind(Kind::Line)) {
        if (op.x == op.x2)
            separators << op.x;
    }
    ASSERT_EQ(separators.size(), 4);
    const int columnLeft = separators[1];
    const int columnRight = separators[2];

    QList<RecordingTarget::Op> lines;
    for (const auto &op : t.ofKind(Kind::Text)) {
        if (op.y >= rowTop && op.y < rowTop + rh && op.x > columnLeft && op.x < columnRight)
            lines << op;
    }
    ASSERT_GE(lines.size(), 1);
    ASSERT_LE(lines.size(), 2);
    QString printed;
    for (const auto &line : lines) {
        printed += line.text;
        // The recording target counts 5 units of width for each character and unit of size, so
        // this is the right end of the text.
        EXPECT_LT(line.x + int(line.text.size()) * 5 * line.size, columnRight) << line.text.toStdString();
        EXPECT_LE(line.y + 12 * line.size, rowTop + rh) << line.text.toStdString();
    }
    if (lines.size() == 2) {
        EXPECT_LT(lines[0].y + 12 * lines[0].size, lines[1].y) << "the two lines touch";
    }
    // Wrapping may drop the space at a break and the bar becomes a break, so both are left out of
    // the comparison. Every other character must be printed, in order, which rules out a
    // description cut short to fit.
    EXPECT_EQ(printed.remove(u' ').toStdString(), QString(description).remove(u'|').remove(u' ').toStdString());
}

// Three ways to be too long: words with spaces to wrap at, a bar that already splits the text into
// 46 and 44 characters, and 91 letters with no space, which must be broken inside the word or set
// smaller.
INSTANTIATE_TEST_SUITE_P(
    Descriptions, LongDescription,
    ::testing::Values("Rack mount enclosure with stainless steel locking front door, cable management and fan tray",
                      "Rack mount enclosure with stainless steel lock|front door, cable management and a fan trayx",
                      "abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyzabcdefghijklm"));

TEST_F(QuoteDocumentTest, RowsPerPageAre22UpTo21LinesThen26)
{
    // The headings use one row, so 21 lines just fill 22 rows and 25 lines just fill 26. The pairs
    // test both sides of the switch and both ends of the range.
    for (const auto &[lines, rows] : {std::pair{21, 22}, std::pair{22, 26}, std::pair{1, 22}, std::pair{25, 26}}) {
        const QuoteRec q = quoteOfLines(lines);
        EXPECT_EQ(QuoteDocument::rowsPerPageFor(q), rows) << lines << " lines";
        const RecordingTarget t = draw(q);
        // value(0) gives a default Op when nothing was recorded, so a missing box or line fails a
        // check and does not index past the end.
        const auto box = t.ofKind(Kind::Box).value(0);
        const auto headerLine = t.ofKind(Kind::Line).value(0);
        // The first line drawn is the one under the headings, so its distance from the top of the
        // box is one row height.
        EXPECT_EQ(headerLine.y - box.y, (box.y2 - box.y) / rows) << lines << " lines";
        // Numbering starts at P0, so this is the last line: with 25 lines it is P24.
        EXPECT_TRUE(t.text(QStringLiteral("P%1").arg(lines - 1))) << lines << " lines";
    }
}

TEST_F(QuoteDocumentTest, TotalsPrintWithDollarSignsBesideTheirLabels)
{
    QuoteRec q = quoteWith({{"Hardware", "Widget", "W100", "80.00", "3"}});
    // These replace the frozen figures and still agree with them: the line is 3 times 100.00, and
    // 300.00 + 10.00 + 18.60 is 328.60.
    q.subTotal = Currency::parse(QStringLiteral("300"));
    q.shipping = Currency::parse(QStringLiteral("10"));
    q.tax = Currency::parse(QStringLiteral("18.6"));
    q.total = Currency::parse(QStringLiteral("328.6"));
    for (DocumentKind kind : {DocumentKind::Quotation, DocumentKind::Invoice}) {
        const RecordingTarget t = draw(q, kind);
        const std::pair<QString, QString> expected[] = {{"Sub Total:", "$300.00"},
                                                        {"Shipping:", "$10.00"},
                                                        {"Tax:", "$18.60"},
                                                        {"Total cost:", "$328.60"}};
        // Starts above the page so that the first label passes; each later label must stand lower
        // than the one before.
        int previousY = -1;
        for (const auto &[label, value] : expected) {
            const auto *l = t.text(label);
            const auto *v = t.text(value);
            ASSERT_TRUE(l && v) << label.toStdString();
            EXPECT_EQ(l->y, v->y);
            EXPECT_LT(l->x, v->x);
            EXPECT_GT(l->y, previousY);
            previousY = l->y;
        }
        // All values end at one x, as amounts do on a business document.
        auto end = [&t](const QString &value) {
            // The pointer is not checked here because the loop above has already asserted that
            // each of these values was drawn.
            const RecordingTarget::Op *op = t.text(value);
            return op->x + int(value.size()) * 5 * op->size;  // the recording's width of a text
        };
        // Each pair compares a six-character amount with a seven-character one. Amounts aligned at
        // the left would end 5 times the size apart and fail.
        EXPECT_EQ(end(QStringLiteral("$10.00")), end(QStringLiteral("$300.00")));
        EXPECT_EQ(end(QStringLiteral("$18.60")), end(QStringLiteral("$328.60")));
    }
}

TEST_F(QuoteDocumentTest, NotesPrintUpToTheFirstEmptyLine)
{
    QuoteRec q = quoteWith({{"Hardware", "Widget", "W100", "80.00", "3"}});
    // 130 characters, too long for one line of the notes: the text must wrap at its one space,
    // which is dropped, and leave both words whole.
    q.comments = QString(74, u'a') + u' ' + QString(55, u'b');
    const RecordingTarget t = draw(q);
    const auto *first = t.text(QString(74, u'a'));
    const auto *second = t.text(QString(55, u'b'));
    ASSERT_TRUE(first && second);
    EXPECT_GT(second->y, first->y);
    // The notes begin level with the totals, beside them and not below.
    EXPECT_EQ(first->y, t.text(QStringLiteral("Sub Total:"))->y);
}

TEST_F(QuoteDocumentTest, ANotesLineBreaksAreKept)
{
    QuoteRec q = quoteWith({{"Hardware", "Widget", "W100", "80.00", "3"}});
    // Mixes both kinds of line end: a carriage return with a line feed must count as one break,
    // and the two line feeds in a row leave an empty line.
    q.comments = QStringLiteral("Deliver to the rear\r\nCall first\n\nGate code 42");
    const RecordingTarget t = draw(q);
    const auto *first = t.text(QStringLiteral("Deliver to the rear"));
    const auto *second = t.text(QStringLiteral("Call first"));
    const auto *fourth = t.text(QStringLiteral("Gate code 42"));
    ASSERT_TRUE(first && second && fourth);
    EXPECT_EQ(second->y - first->y, 12 * second->size);
    // The empty line keeps its height, so the last text stands two line heights below the second.
    EXPECT_EQ(fourth->y - second->y, 2 * 12 * fourth->size);
    EXPECT_TRUE(t.ofKind(Kind::NewPage).isEmpty());
}

TEST_F(QuoteDocumentTest, HeadersAndCustomerBlock)
{
    m_admin.companyName = QStringLiteral("Northwind Supply");
    m_admin.header = QStringLiteral("Since 1988");
    QuoteRec q = quoteWith({{"Hardware", "Widget", "W100", "80.00", "3"}});
    q.company = QStringLiteral("Acme Tools");
    q.shipTo = {QStringLiteral("Mary Jones"), QStringLiteral("9 Dock Lane"), QStringLiteral("Peoria, IL  61602"),
                QStringLiteral("555-0123")};
    // The invoice's Printed date comes from the clock, while Date is the quote's own. Fixing the
    // clock at another day shows that the two are not mixed up.
    m_clock.setFixed(QDateTime(QDate(2026, 4, 2), QTime(9, 0)));

    const QStringList quotation = draw(q).texts();
    // The customer's own texts are set apart from the labels around them.
    for (const char *text : {"Northwind Supply", "Quote: 1042", "Date: 3/14/2026", "Since 1988", "Acct:",
                             "\u2068RETAIL\u2069", "Name:", "\u2068\u2068John Smith\u2069 (C# 7)\u2069", "Company:",
                             "\u2068Acme Tools\u2069"})
        EXPECT_TRUE(quotation.contains(QString::fromUtf8(text))) << text;

    // The invoice has its own set of texts: the ship-to name stands without isolate marks, and the
    // customer's name has one pair where the quotation nests a second around name and number.
    const QStringList invoice = draw(q, DocumentKind::Invoice).texts();
    for (const char *text : {"Invoice: 1042", "Printed: 4/2/2026", "Bill to:", "Ship to:", "Mary Jones",
                             "Date: 3/14/2026", "\u2068John Smith\u2069 (C# 7)"})
        EXPECT_TRUE(invoice.contains(QString::fromUtf8(text))) << text;
    EXPECT_FALSE(invoice.contains(QStringLiteral("Since 1988")));
    EXPECT_FALSE(invoice.contains(QStringLiteral("Acct:")));
}

TEST_F(QuoteDocumentTest, TheLogoPaintsAtTheTopLeftAndTheFooterEndsThePage)
{
    const QuoteRec q = quoteWith({{"Hardware", "Widget", "W100", "80.00", "3"}});
    m_admin.footer = QStringLiteral("Thank you");

    RecordingTarget withLogo;
    QuoteDocument doc(q, m_admin, m_clock);
    ASSERT_FALSE(doc.tryDraw(DocumentKind::Quotation, withLogo));
    ASSERT_EQ(withLogo.ofKind(Kind::Picture).size(), 1);
    EXPECT_EQ(withLogo.ofKind(Kind::Picture)[0].text, QuoteDocument::logoPicture());
    const int footerLine = 12 * DocumentFonts::forPrinter().footerSize;
    // The footer's bottom edge meets the bottom of the page exactly.
    EXPECT_EQ(withLogo.text(QStringLiteral("Thank you"))->y + footerLine, withLogo.scaleHeight());

    QuoteDocument twoLines(q, [&] {
        AdminRecord a = m_admin;
        a.footer = QStringLiteral("Thank you\nSee you");
        return a;
    }(), m_clock);
    RecordingTarget footerOfTwo;
    ASSERT_FALSE(twoLines.tryDraw(DocumentKind::Quotation, footerOfTwo));
    // With two footer lines the last one keeps the bottom place and the first moves up. The second
    // bar on the page must rise by the same one line, or it would run into the footer.
    EXPECT_EQ(footerOfTwo.text(QStringLiteral("See you"))->y, footerOfTwo.text(QStringLiteral("Thank you"))->y + footerLine);
    EXPECT_EQ(footerOfTwo.ofKind(Kind::Bar).value(1).y, withLogo.ofKind(Kind::Bar).value(1).y - footerLine);

    RecordingTarget noLogo;
    // The target now reports that pictures cannot be painted. The same document object is drawn a
    // second time, so a draw must not depend on what an earlier one left behind.
    noLogo.picturesPaint = false;
    ASSERT_FALSE(doc.tryDraw(DocumentKind::Quotation, noLogo));
    // The width factor 1.11 widens the columns.
    EXPECT_GT(noLogo.text(QStringLiteral("Description"))->x, withLogo.text(QStringLiteral("Description"))->x);
    EXPECT_EQ(withLogo.text(QStringLiteral("W100"))->size, DocumentFonts::forPrinter().size(2));
    // The headings a size above the rows.
    EXPECT_EQ(withLogo.text(QStringLiteral("Qty"))->size, DocumentFonts::forPrinter().size(3));
}

TEST_F(QuoteDocumentTest, TheBusinesssLogoPrintsInPlaceOfTheProgramsFittedAndClearOfTheName)
{
    const QuoteRec q = quoteWith({{"Hardware", "Widget", "W100", "80.00", "3"}});
    m_admin.companyName = QStringLiteral("Tally Shop");
    m_admin.logo = QByteArray("\x89PNG\r\n\x1a\n", 8);  // what the bytes decode to is the target's to say
    // The shapes reach different limits of a box three sides wide and one side high. At 400 by 100
    // the width is the limit, giving 3 sides by three quarters of one. At 100 by 300 the height
    // is, giving a third of a side by one. The hairline's height would round to nothing and must
    // stay at least 1.
    const struct {
        const char *name;
        QSize natural;
    } cases[] = {
        {"square", {500, 500}}, {"wide", {400, 100}}, {"wider than the box", {2000, 100}},
        {"tall", {100, 300}},   {"a hairline", {3000, 1}},
    };
    for (DocumentKind kind : {DocumentKind::Quotation, DocumentKind::Invoice}) {
        RecordingTarget programs;
        // The same quote without a logo of its own gives the program's square picture, whose place
        // and side are the measure for every case below.
        QuoteDocument plain(q, [&] {
            AdminRecord a = m_admin;
            a.logo.clear();
            return a;
        }(), m_clock);
        ASSERT_FALSE(plain.tryDraw(kind, programs));
        ASSERT_EQ(programs.ofKind(Kind::Picture).size(), 1);
        const RecordingTarget::Op square = programs.ofKind(Kind::Picture)[0];
        const int side = square.y2 - square.y;
        for (const auto &c : cases) {
            SCOPED_TRACE(c.name);
            RecordingTarget t;
            t.logoNatural = c.natural;
            QuoteDocument doc(q, m_admin, m_clock);
            ASSERT_FALSE(doc.tryDraw(kind, t));
            EXPECT_TRUE(t.ofKind(Kind::Picture).isEmpty()) << "the program's logo as well";
            ASSERT_EQ(t.ofKind(Kind::Logo).size(), 1);
            const RecordingTarget::Op logo = t.ofKind(Kind::Logo)[0];
            const int width = logo.x2 - logo.x;
            const int height = logo.y2 - logo.y;
            // Where the program's stands, as tall as it or as wide as three of it.
            EXPECT_EQ(logo.x, square.x);
            EXPECT_EQ(logo.y, square.y);
            EXPECT_LE(width, 3 * side);
            EXPECT_LE(height, side);
            // The logo must be enlarged or reduced until it reaches one of the two limits, so a
            // small picture is not left at its natural size.
            EXPECT_TRUE(width == 3 * side || height == side);
            EXPECT_GE(std::min(width, height), 1);
            // Proportions kept to a unit.
            EXPECT_NEAR(double(width) * c.natural.height(), double(height) * c.natural.width(),
                        double(std::max(c.natural.width(), c.natural.height())));
            const RecordingTarget::Op *name = t.text(QStringLiteral("Tally Shop"));
            ASSERT_TRUE(name);
            EXPECT_GT(name->x, logo.x2);

            // Every letterhead text at its box's limit in the widest capitals stays clear of it.
            AdminRecord full = m_admin;
            full.companyName = QString(25, u'W');
            full.header = QString(70, u'W');
            full.companyPhone = QString(50, u'M');
            full.address = QString(35, u'W');
            full.cityStZip = QString(35, u'M');
            RecordingTarget atLimits;
            atLimits.logoNatural = c.natural;
            QuoteDocument limits(q, full, m_clock);
            ASSERT_FALSE(limits.tryDraw(kind, atLimits));
            const RecordingTarget::Op box = atLimits.ofKind(Kind::Logo).value(0);
            // QRect counts its bottom right corner as inside, while x2 and y2 lie just past the
            // edge, so one is taken off each.
            const QRect logoRect(QPoint(box.x, box.y), QPoint(box.x2 - 1, box.y2 - 1));
            for (const RecordingTarget::Op &text : atLimits.ofKind(Kind::Text)) {
                const QRect r(text.x, text.y, int(text.text.size()) * text.size * 5, text.size * 12);
                EXPECT_FALSE(r.intersects(logoRect)) << text.text.toStdString();
                EXPECT_LE(r.right(), atLimits.scaleWidth()) << text.text.toStdString();
            }
        }
        // Bytes that make no picture print the document without a logo.
        RecordingTarget damaged;
        QuoteDocument doc(q, m_admin, m_clock);
        ASSERT_FALSE(doc.tryDraw(kind, damaged));
        EXPECT_TRUE(damaged.ofKind(Kind::Logo).isEmpty());
        EXPECT_TRUE(damaged.ofKind(Kind::Picture).isEmpty());
        ASSERT_TRUE(damaged.text(QStringLiteral("W100")));
        EXPECT_LT(damaged.text(QStringLiteral("Tally Shop"))->x, programs.text(QStringLiteral("Tally Shop"))->x);
        EXPECT_TRUE(m_messenger.shown.isEmpty());
    }
}

TEST_F(QuoteDocumentTest, AFailureIsReturnedWithItsNumberAndDescription)
{
    RecordingTarget t;
    // The target accepts three texts and then fails, so the failure comes in the middle of the
    // page. The texts already drawn stay recorded, and the error is handed to the caller without a
    // message being shown.
    t.failAfterTexts = 3;
    QuoteDocument doc(quoteWith({{"Hardware", "Widget", "W100", "80.00", "3"}}), m_admin, m_clock);
    const std::optional<DrawFailure> outOfPaper = doc.tryDraw(DocumentKind::Quotation, t);
    ASSERT_TRUE(outOfPaper);
    EXPECT_EQ(outOfPaper->number(), DrawFailure::PrinterError);
    EXPECT_EQ(outOfPaper->text(), QStringLiteral("482 : Out of paper"));
    EXPECT_EQ(t.texts().size(), 3);
    EXPECT_TRUE(m_messenger.shown.isEmpty());

    // Stored figures that do not add up are never printed: nothing is drawn.
    QuoteRec q = quoteWith({{"Hardware", "Widget", "W100", "80.00", "3"}});
    // The line still comes to 300.00 while Sub Total and Total agree with each other at 301.00, so
    // the mismatch can be found just by adding up the lines. The check has to come before the
    // first text is drawn.
    q.subTotal = Currency::parse(QStringLiteral("301"));
    q.total = q.subTotal;
    EXPECT_TRUE(draw(q).texts().isEmpty());
    EXPECT_FALSE(m_ok);
    ASSERT_TRUE(m_failure);
    EXPECT_EQ(m_failure->text(), QStringLiteral("13 : the stored figures of quote 1042 do not add up (its lines "
                                              "300.00, Sub Total 301.00, Total 301.00)"));
}

} // namespace
