#include "core/printing/reportengine.h"
#include "support/recordingtarget.h"

#include <gtest/gtest.h>

namespace {

/// `rows` data rows, and with `total` a row of dashes and a TOTAL row.
ReportContent sample(int rows, bool total)
{
    ReportContent c;
    c.repTitle = QStringLiteral("Sales by Account[t.mdb]  1/2/26");
    c.colCount = 3;
    c.colChars = {22, 20, 16};
    c.colHead = {QStringLiteral("Account"), QStringLiteral("Total sales"), QStringLiteral("Total Profit")};
    for (int r = 0; r < rows; ++r)
        c.repCells << QStringLiteral("ACCT%1").arg(r) << QString::number(r) << QString::number(r * 2);
    if (total) {
        c.separatorRow = rows;
        c.repCells << QString(19, u'-') << QString(17, u'-') << QString(13, u'-');
        c.repCells << QStringLiteral("TOTAL") << QStringLiteral("1") << QStringLiteral("2");
        c.boldLastRow = true;
    }
    return c;
}

/// The rows of each page as drawn: the first cell of each row, page by page.
QList<QStringList> pagesOf(const RecordingTarget &t)
{
    // Begins with one page already open, as the target records a new page only between pages.
    // Titles, headings, figures and page numbers are passed over.
    QList<QStringList> pages{{}};
    for (const RecordingTarget::Op &op : t.ops) {
        if (op.kind == RecordingTarget::Kind::NewPage)
            pages << QStringList();
        else if (op.kind == RecordingTarget::Kind::Text && op.text.startsWith(QLatin1String("ACCT")))
            pages.last() << op.text;
        else if (op.kind == RecordingTarget::Kind::Text &&
                 (op.text == QLatin1String("TOTAL") || op.text == QString(19, u'-')))
            pages.last() << op.text;
    }
    return pages;
}

TEST(ReportEngineTest, AOnePageReportHasHeadingsRowsAndNoPageNumber)
{
    const ReportContent c = sample(3, true);
    ReportEngine engine(c);
    engine.repFont = 10;
    RecordingTarget paper(6000, 8000);
    // tryRender() returns the failure, if any, so an empty result means that everything was drawn.
    ASSERT_FALSE(engine.tryRender(paper, ReportSurface::Printer));
    EXPECT_TRUE(paper.ofKind(RecordingTarget::Kind::NewPage).isEmpty());
    EXPECT_FALSE(paper.text(QStringLiteral("(1)")));

    // Title bold at 12 and centred; headings at the columns; the table centred.
    const RecordingTarget::Op *title = paper.text(c.repTitle);
    ASSERT_TRUE(title);
    // The title is two points larger than the rows, 12 against 10. Its 31 characters of 60 units
    // are 1860 wide, which centres it at 3000 - 930 = 2070.
    EXPECT_EQ(title->size, 12);
    EXPECT_TRUE(title->bold);
    EXPECT_EQ(title->x, 3000 - int(c.repTitle.size()) * 60 / 2);
    // The widths 22 + 20 + 16 make 58 characters of 50 units, or 2900, so the table starts at 3000
    // - 1450 = 1550.
    const int tableWidth = 58 * 50;
    const RecordingTarget::Op *account = paper.text(QStringLiteral("Account"));
    ASSERT_TRUE(account);
    EXPECT_EQ(account->x, 3000 - tableWidth / 2);
    EXPECT_EQ(account->font, QStringLiteral("courier new"));
    EXPECT_EQ(account->size, 10);
    // Headings of figures stand right-aligned over them, a character clear of the next column.
    EXPECT_EQ(paper.text(QStringLiteral("Total sales"))->x + 11 * 50, account->x + 42 * 50 - 50);
    EXPECT_EQ(paper.text(QStringLiteral("Total Profit"))->x + 12 * 50, account->x + 58 * 50 - 50);
    EXPECT_GT(account->y, title->y);
    // Only the TOTAL row is bold.
    EXPECT_TRUE(paper.text(QStringLiteral("TOTAL"))->bold);
    EXPECT_FALSE(paper.text(QStringLiteral("ACCT2"))->bold);
    EXPECT_GT(paper.text(QStringLiteral("TOTAL"))->y, paper.text(QStringLiteral("ACCT2"))->y);
}

// Trying every count from 1 to 60 makes the page end fall at each possible place, also just before
// the dashes or between them and TOTAL. There the engine has to move a data row on to the last
// page as well.
TEST(ReportEngineTest, PagesRepeatTheHeadsAreNumberedAndNeverLeaveTheTotalAlone)
{
    // Page 2000 high, lines 120 high: around a dozen rows a page. Every row count
    // across several page ends.
    for (int rows = 1; rows <= 60; ++rows) {
        const ReportContent c = sample(rows, true);
        ReportEngine engine(c);
        engine.repFont = 10;
        RecordingTarget paper(6000, 2000);
            ASSERT_FALSE(engine.tryRender(paper, ReportSurface::Printer));
        const QList<QStringList> pages = pagesOf(paper);
        const int n = int(pages.size());
        int drawn = 0;
        for (const QStringList &p : pages)
            drawn += int(p.size());
        // Counts the data rows, the dashes and TOTAL over all pages, so a row lost or drawn twice
        // at a page end shows up here.
        EXPECT_EQ(drawn, rows + 2) << rows;
        // With one data row this is exactly 3: the row, the dashes and TOTAL.
        EXPECT_GE(pages.last().size(), 3) << rows << ": the TOTAL and its dashes keep a row above them";
        EXPECT_EQ(pages.last().last(), QStringLiteral("TOTAL")) << rows;
        EXPECT_EQ(paper.texts().count(c.repTitle), n) << rows;
        EXPECT_EQ(paper.texts().count(QStringLiteral("Account")), n) << rows;
        for (int p = 1; p <= n; ++p)
            EXPECT_EQ(paper.texts().count(QStringLiteral("(%1)").arg(p)), n > 1 ? 1 : 0) << rows << " page " << p;
        EXPECT_FALSE(paper.text(QStringLiteral("(%1)").arg(n + 1)));
        // Paging on a surface gives the same pages one at a time.
        RecordingTarget measure(6000, 2000);
        // paginate() gives the index of the first row of each page, so its size is the number of
        // pages.
        EXPECT_EQ(engine.paginate(measure, ReportSurface::Printer).size(), n) << rows;
        // Rows never run into the page number.
        if (n > 1) {
            const RecordingTarget::Op *footer = paper.text(QStringLiteral("(1)"));
            // Looks at the first page alone, as "(1)" stands there. The footer is told apart by
            // its address, being one of the recorded operations itself.
            for (const RecordingTarget::Op &op : paper.ops) {
                if (op.kind == RecordingTarget::Kind::NewPage)
                    break;
                if (op.kind == RecordingTarget::Kind::Text && &op != footer) {
                    EXPECT_LT(op.y + 120, footer->y) << rows << " " << op.text.toStdString();
                }
            }
        }
    }
}

TEST(ReportEngineTest, TheWindowDrawsOnePageAtATimeInItsSmallFace)
{
    const ReportContent c = sample(40, false);
    ReportEngine engine(c);
    engine.screenFontSize = 5;
    RecordingTarget window(4000, 1500);
    const QList<int> pages = engine.paginate(window, ReportSurface::Window);
    // The checks below read the start of the third page to know where the second ends, so there
    // must be at least three.
    ASSERT_GT(pages.size(), 2);
    EXPECT_EQ(pages.first(), 0);

    RecordingTarget second(4000, 1500);
    // The third argument is the list from paginate(), and the page index counts from 0, so 1 is
    // the page numbered "(2)". It covers the rows from pages[1] up to, but not including,
    // pages[2].
    engine.drawPage(second, ReportSurface::Window, pages, 1);
    const RecordingTarget::Op *first = second.text(QStringLiteral("ACCT%1").arg(pages.at(1)));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->font, QStringLiteral("small fonts"));
    EXPECT_EQ(first->size, 5);
    EXPECT_FALSE(second.text(QStringLiteral("ACCT%1").arg(pages.at(1) - 1)));
    EXPECT_FALSE(second.text(QStringLiteral("ACCT%1").arg(pages.at(2))));
    EXPECT_TRUE(second.text(QStringLiteral("ACCT%1").arg(pages.at(2) - 1)));
    EXPECT_EQ(second.text(c.repTitle)->size, 7);
    ASSERT_TRUE(second.text(QStringLiteral("(2)")));
    EXPECT_EQ(second.text(QStringLiteral("(2)"))->size, 7);
    EXPECT_TRUE(second.text(QStringLiteral("(2)"))->bold);
    // The window shows one page per call, so drawing must not start another one.
    EXPECT_TRUE(second.ofKind(RecordingTarget::Kind::NewPage).isEmpty());
}

// Sizes are tried from 3 upwards, and an equal number of characters is not enough: 2400 / (5 x 4)
// = 120 against 120 printed moves on to size 5. If none fits, 7 is used. The expected sizes follow
// from the widths alone.
TEST(ReportEngineTest, TheScreenFontMirrorsThePrintedLine)
{
    // A printed line of 6000 units holds 6000 / (5 * RepFont) characters; the
    // window takes the smallest size at which it holds fewer.
    const struct {
        int repFont;
        int windowWidth;
        int expected;
    } cases[] = {
        {10, 1000, 3},  // 66 characters at size 3, fewer than 120 printed
        {10, 2400, 5},  // 160 at 3, 120 at 4 (not fewer), 96 at 5
        {8, 2400, 4},   // 150 printed: 120 at 4
        {12, 2400, 5},  // 100 printed: 96 at 5
        {10, 9000, 7},  // no size from 3 to 7 is small enough
    };
    for (const auto &k : cases) {
        const ReportContent c = sample(1, false);
        ReportEngine engine(c);
        engine.repFont = k.repFont;
        RecordingTarget paper(6000, 8000);
        RecordingTarget window(k.windowWidth, 1000);
        engine.fitScreenFont(paper, window);
        EXPECT_EQ(engine.screenFontSize, k.expected) << k.repFont << " " << k.windowWidth;
    }
}

TEST(ReportEngineTest, ADrawingFailureIsShownAndTheRestIsNotDrawn)
{
    const ReportContent c = sample(30, true);
    ReportEngine engine(c);
    RecordingTarget paper(6000, 2000);
    // Makes the target fail partway through, long before the 30 rows are drawn.
    paper.failAfterTexts = 10;
    const std::optional<DrawFailure> failure = engine.tryRender(paper, ReportSurface::Printer);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->text(), QStringLiteral("482 : Out of paper"));
    // TOTAL belongs to the last row, so its absence shows that drawing stopped at the failure.
    EXPECT_FALSE(paper.text(QStringLiteral("TOTAL")));
}

} // namespace

namespace {

// The window takes its page breaks from the paper and shrinks its font until a whole printed page
// fits. At size 7 the 42 rows alone need 42 x 84 = 3528 units of the 2400 there are, and at size 5
// still 2520. At size 4 they take 2016, so the engine has to go down to 4 or less.
TEST(ReportEngineTest, TheWindowShowsEachPrintedPageWholeAtASmallerFont)
{
    const ReportContent c = sample(40, true);
    ReportEngine engine(c);
    engine.repFont = 10;
    engine.screenFontSize = 7;
    RecordingTarget paper(6000, 8000);
    RecordingTarget window(3000, 2400);
    const QList<int> pages = engine.paginateForWindow(paper, window);
    RecordingTarget printed(6000, 8000);
    ASSERT_FALSE(engine.tryRender(printed, ReportSurface::Printer));
    // A new page is recorded between pages, hence one more page than such records.
    EXPECT_EQ(pages.size(), printed.ofKind(RecordingTarget::Kind::NewPage).size() + 1);
    EXPECT_LT(engine.screenFontSize, 7);
    for (int p = 0; p < pages.size(); ++p) {
        RecordingTarget shown(3000, 2400);
        engine.drawPage(shown, ReportSurface::Window, pages, p);
        // The last page has no start after it, so it runs to the end of the content.
        const int end = p + 1 < pages.size() ? pages.at(p + 1) : c.rowCount();
        int rows = 0;
        for (const RecordingTarget::Op &op : shown.ofKind(RecordingTarget::Kind::Text)) {
            // Checks the lower edge of each text, headings and title included, against the height
            // of the window.
            EXPECT_LE(op.y + 12 * op.size, shown.scaleHeight()) << op.text.toStdString();
            rows += op.text.startsWith(QLatin1String("ACCT")) || op.text == QLatin1String("TOTAL");
        }
        // The row of dashes is not counted above, so the page that ends the report expects one
        // less. With all 42 rows on one page that is 42 - 0 - 1 = 41: ACCT0 to ACCT39 and TOTAL.
        EXPECT_EQ(rows, end - pages.at(p) - (end == c.rowCount() ? 1 : 0)) << "page " << p;
    }
}

} // namespace
