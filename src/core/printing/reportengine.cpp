/*
 * Lays a report out as pages of aligned columns on whichever target it is given. Setting the body
 * font comes first, then the columns are measured in that font, then a page is laid out; the
 * public paging and drawing methods run these steps in that order. The same page routine serves
 * measuring and drawing, so page breaks found in a dry pass hold when the page is drawn. Column
 * positions, figure flags and the centre belong to the last target prepared, and the content is
 * held by reference, so it must outlive the engine.
 */
#include "core/printing/reportengine.h"

#include "core/printing/moneytext.h"
#include "core/printing/textfit.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace {
int headSize(ReportSurface surface)
{
    return surface == ReportSurface::Window ? ReportEngine::WindowHeadSize : ReportEngine::PrinterHeadSize;
}
} // namespace

// Compares how many "A"s fit on a line. If paper holds 80 and the window holds 95 at size 4 and 78
// at size 5, the result is 5. A printer width of 0 for "A" makes the printed count 0, which no
// size can go below, so 7 stays.
void ReportEngine::fitScreenFont(DrawTarget &printer, DrawTarget &window)
{
    printer.setFont(measureFace(), repFont, false, false);
    const int a = printer.textWidth(QStringLiteral("A"));
    const double printed = a > 0 ? double(printer.scaleWidth()) / a : 0;
    screenFontSize = 7;
    for (int s = 3; s <= 7; ++s) {
        window.setFont(windowFace(), s, false, false);
        const int w = window.textWidth(QStringLiteral("A"));
        if (w > 0 && double(window.scaleWidth()) / w < printed) {
            screenFontSize = s;
            break;
        }
    }
}

// Also stores the target's centre, which the page title is placed by, so it has to run again
// whenever the target changes.
void ReportEngine::setReportFont(DrawTarget &target, ReportSurface surface)
{
    m_centerX = target.scaleWidth() / 2;
    if (surface == ReportSurface::Window)
        target.setFont(windowFace(), screenFontSize, false, false);
    else
        target.setFont(printerFace(), repFont, false, false);
}

// A column counts as figures when it has at least one filled cell and every filled cell is a
// number; one text cell makes it a text column. Empty cells and the row of dashes have no say.
// "12", "" and "7.5" give a figures column with decimals.
void ReportEngine::findFigures()
{
    static const QRegularExpression figure(QStringLiteral("^-?\\d+(\\.\\d+)?$"));
    m_figures.clear();
    m_cents.clear();
    for (int c = 0; c < m_content.colCount; ++c) {
        bool any = false;
        bool all = true;
        bool cents = false;
        for (int r = 0; r < m_content.rowCount() && all; ++r) {
            const QString &cell = m_content.cell(r, c);
            if (r == m_content.separatorRow || cell.isEmpty())
                continue;
            any = true;
            all = figure.match(cell).hasMatch();
            cents = cents || cell.contains(u'.');
        }
        m_figures << (any && all);
        m_cents << (any && all && cents);
    }
}

QString ReportEngine::shown(int row, int column) const
{
    const QString &cell = m_content.cell(row, column);
    // Until the columns have been placed the flag lists are empty and value() gives false, so the
    // cell comes back unchanged.
    if (!m_figures.value(column) || cell.isEmpty())
        return cell;
    QString plain = cell;
    // In an amounts column "12" becomes "12.00" and "7.5" becomes "7.50"; longer decimals are
    // kept. The padding comes before the grouping, which works on the finished number.
    if (m_cents.value(column)) {
        const qsizetype point = plain.indexOf(u'.');
        if (point < 0)
            plain += QStringLiteral(".00");
        else if (plain.size() - point - 1 < 2)
            plain += QString(2 - (plain.size() - point - 1), u'0');
    }
    return MoneyText::grouped(plain);
}

// Measures with the font the target has now, so the body font must be set first. The figure flags
// are renewed before anything else because the shown text and the least widths depend on them.
void ReportEngine::placeColumns(DrawTarget &target)
{
    findFigures();
    const int gap = target.textWidth(QStringLiteral("0"));
    const int rows = m_content.rowCount();
    m_colW.clear();
    QList<int> least;
    for (int c = 0; c < m_content.colCount; ++c) {
        int widest = 0;
        for (int r = 0; r < rows; ++r) {
            if (r == m_content.separatorRow)
                continue;
            // The TOTAL row is measured in bold, as it is printed; measured plain, its figures
            // could come out wider than their column.
            target.setBold(m_content.boldLastRow && r == rows - 1);
            widest = std::max(widest, target.textWidth(shown(r, c)));
        }
        target.setBold(true);
        widest = std::max(widest, target.textWidth(m_content.colHead.value(c)));
        target.setBold(false);
        const int chars = target.textWidth(QString(m_content.colChars.value(c), u'0'));
        m_colW << std::max(chars, widest + gap);
        // Figures are never cut; a text keeps a few characters and its "…".
        const int shortest = target.textWidth(QStringLiteral("0000\u2026")) + gap;
        least << (m_figures.at(c) ? m_colW.last() : std::min(m_colW.last(), shortest));
    }
    int total = 0;
    int shrinkable = 0;
    for (int c = 0; c < m_colW.size(); ++c) {
        total += m_colW.at(c);
        shrinkable += m_colW.at(c) - least.at(c);
    }
    const int excess = total - target.scaleWidth();
    if (excess > 0 && shrinkable > 0) {
        // Text columns give up width in proportion to what they can spare. With widths 300 (text,
        // least 60) and 200 (figures) on a surface of 440, the excess is 60 of 240 spare, so the
        // share is 0.25 and the text column drops to 240. Rounding up keeps the sum from staying a
        // few units too wide; at a share of 1 the table may still overhang.
        const double share = std::min(1.0, double(excess) / shrinkable);
        total = 0;
        for (int c = 0; c < m_colW.size(); ++c) {
            m_colW[c] -= int(std::ceil((m_colW.at(c) - least.at(c)) * share));
            total += m_colW.at(c);
        }
    }
    // Centred; a table wider than the surface starts at its left edge.
    int x = qMax(0, target.scaleWidth() / 2 - total / 2);
    m_colX.clear();
    for (int w : std::as_const(m_colW)) {
        m_colX << x;
        x += w;
    }
}

void ReportEngine::printCell(DrawTarget &target, int column, const QString &text)
{
    // The gap that was added to the column width is taken off again here, which keeps neighbouring
    // columns apart. A figure 30 wide in a column at 100, 60 wide with a gap of 10, starts at 120
    // and ends at 150.
    const int gap = target.textWidth(QStringLiteral("0"));
    const int room = m_colW.at(column) - gap;
    if (m_figures.value(column)) {
        target.currentX = m_colX.at(column) + room - target.textWidth(text);
        target.print(text, true);
    } else {
        target.currentX = m_colX.at(column);
        target.print(TextFit::elide(target, text, room), true);
    }
}

// A dry pass prints an empty line where the title would be, at the same font size, so that
// currentY ends up where drawing would leave it. Drawing needs the centre and the column positions
// set beforehand.
void ReportEngine::pageHead(DrawTarget &target, ReportSurface surface, bool draw)
{
    target.currentX = 0;
    target.currentY = 0;
    target.setBold(true);
    const int size = target.fontSize();
    target.setFontSize(headSize(surface));
    target.print(QString());
    if (draw) {
        target.currentX = m_centerX - target.textWidth(m_content.repTitle) / 2;
        target.print(m_content.repTitle);
    } else {
        target.print(QString());
    }
    target.setFontSize(size);
    target.print(QString());
    target.setFont(target.fontName(), target.fontSize(), true, target.italic(), true);
    if (draw) {
        for (int j = 0; j < m_content.colCount && j < m_colX.size(); ++j)
            printCell(target, j, m_content.colHead.value(j));
    }
    target.print(QString());
    // Bold and underline end here; the rows that follow rely on a plain font.
    target.setFont(target.fontName(), target.fontSize(), false, target.italic(), false);
}

// With `end` given, the room on the target is not tested, so breaks measured on one surface can be
// kept on another.
int ReportEngine::layPage(DrawTarget &target, ReportSurface surface, int first, bool draw, int end)
{
    pageHead(target, surface, draw);
    const int rows = end >= 0 ? std::min(end, m_content.rowCount()) : m_content.rowCount();
    const int last = m_content.rowCount() - 1;
    // The last page starts no later than here: the TOTAL row and its dashes keep a row above them.
    const int lastStart = m_content.separatorRow >= 0 ? m_content.separatorRow - 1 : last - 1;
    for (int r = first; r < rows; ++r) {
        const bool bold = m_content.boldLastRow && r == last;
        if (bold)
            target.setBold(true);
        if (draw) {
            for (int j = 0; j < m_content.colCount && j < m_colX.size(); ++j)
                printCell(target, j, shown(r, j));
        }
        if (bold)
            target.setBold(false);
        target.print(QString());
        const int line = target.textHeight(QStringLiteral("A"));
        // With 12 rows, dashes in row 10 and TOTAL in row 11, a page may start at row 9 at the
        // latest. The three lines tested for are the room those last three rows need, so once row
        // 9 is placed on this page the rest follows without a break.
        if (end < 0 && target.currentY + 3 * line > target.scaleHeight() && r + 1 <= lastStart) {
            target.print(QString());
            return r + 1;
        }
    }
    return rows;
}

QList<int> ReportEngine::paginate(DrawTarget &target, ReportSurface surface)
{
    setReportFont(target, surface);
    placeColumns(target);
    QList<int> pages{0};
    const int rows = m_content.rowCount();
    // Each dry page returns the start of the next. For 100 rows at 45 a page the calls return 45,
    // 90 and 100, giving {0, 45, 90}. A page always takes at least one row, so the loop ends; an
    // empty report still gets one page.
    for (int next = layPage(target, surface, 0, false); next < rows; next = layPage(target, surface, next, false))
        pages << next;
    return pages;
}

int ReportEngine::pageEnd(const QList<int> &pages, int page) const
{
    return page + 1 < pages.size() ? pages.at(page + 1) : m_content.rowCount();
}

QList<int> ReportEngine::paginateForWindow(DrawTarget &paper, DrawTarget &window)
{
    const QList<int> pages = paginate(paper, ReportSurface::Printer);
    // Starts from the current size and only goes down, so fitScreenFont has to run again before a
    // larger window can get a larger font. Size 3 is accepted without a test.
    for (; screenFontSize > 3; --screenFontSize) {
        setReportFont(window, ReportSurface::Window);
        placeColumns(window);
        bool fits = true;
        for (int p = 0; p < pages.size() && fits; ++p) {
            layPage(window, ReportSurface::Window, pages.at(p), false, pageEnd(pages, p));
            // Room for the page number below the rows.
            window.setFontSize(headSize(ReportSurface::Window));
            // Measured at the heading size because the page number is printed at that size, and
            // with the same one and a half lines that pageFooter reserves.
            fits = window.currentY + window.textHeight(QStringLiteral("A")) * 3 / 2 <= window.scaleHeight();
            setReportFont(window, ReportSurface::Window);
        }
        if (fits)
            break;
    }
    return pages;
}

void ReportEngine::drawPage(DrawTarget &target, ReportSurface surface, const QList<int> &pages, int page)
{
    if (page < 0 || page >= pages.size())
        return;
    // Font and columns are worked out anew for each page drawn, since the stored positions may
    // come from another target, such as the paper used for paging.
    setReportFont(target, surface);
    placeColumns(target);
    layPage(target, surface, pages.at(page), true, pageEnd(pages, page));
    if (pages.size() > 1)
        pageFooter(target, surface, page + 1);
}

std::optional<DrawFailure> ReportEngine::tryDrawPage(DrawTarget &target, ReportSurface surface,
                                                     const QList<int> &pages, int page)
{
    try {
        // Only a DrawFailure is turned into a return value; other exceptions pass through. What
        // was drawn before the failure stays on the target.
        drawPage(target, surface, pages, page);
    } catch (const DrawFailure &e) {
        return e;
    }
    return std::nullopt;
}

std::optional<DrawFailure> ReportEngine::tryRender(DrawTarget &target, ReportSurface surface)
{
    try {
        setReportFont(target, surface);
        placeColumns(target);
        const int rows = m_content.rowCount();
        int page = 1;
        // Pages are broken while they are drawn, without a paging pass before. Page 1 therefore
        // gets its number only once a second page is known to follow, and each footer must be
        // printed before newPage() leaves its page.
        int next = layPage(target, surface, 0, true);
        while (next < rows) {
            pageFooter(target, surface, page);
            target.newPage();
            ++page;
            next = layPage(target, surface, next, true);
        }
        if (page > 1)
            pageFooter(target, surface, page);
    } catch (const DrawFailure &e) {
        return e;
    }
    return std::nullopt;
}

// Moves the print position to the bottom of the page, so it has to come after the rows. The body
// size is put back and bold switched off for the page that follows.
void ReportEngine::pageFooter(DrawTarget &target, ReportSurface surface, int page)
{
    target.currentX = target.scaleWidth() / 2;
    const int size = target.fontSize();
    target.setFontSize(headSize(surface));
    target.setBold(true);
    target.currentY = target.scaleHeight() - target.textHeight(QStringLiteral("A")) * 3 / 2;
    target.print(QStringLiteral("(") + QString::number(page) + QStringLiteral(")"));
    target.setBold(false);
    target.setFontSize(size);
}
