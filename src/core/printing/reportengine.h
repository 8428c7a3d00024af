#pragma once

#include "core/printing/drawtarget.h"
#include "core/printing/reportcontent.h"

#include <QList>
#include <optional>

/// Where a report is drawn: the report window (a small face, sized to mirror the
/// printed line) or paper (the printer and PDF files).
enum class ReportSurface { Window, Printer };

/// Lays a report out on any drawing target, page by page: a centred title, the
/// underlined headings and the rows; a page ends when three more lines would not
/// fit and at least two rows remain, and never leaves the TOTAL row and its dashes
/// without a row above them; pages are numbered at the bottom when there is more
/// than one. Pages are drawn one at a time; only the first row of each page is kept.
/// Each column is as wide as its widest text or its width in characters; a table
/// wider than the page shortens its texts with "…" inside their columns. Columns
/// of figures stand right-aligned, grouped by thousands, amounts with two decimals.
class ReportEngine {
public:
    static QString windowFace() { return QStringLiteral("small fonts"); }
    static QString printerFace() { return QStringLiteral("courier new"); }
    /// The face FitScreenFont measures the printed line with.
    static QString measureFace() { return QStringLiteral("times new roman"); }
    static constexpr int WindowHeadSize = 7;
    static constexpr int PrinterHeadSize = 12;

    explicit ReportEngine(const ReportContent &content) : m_content(content) {}

    /// The printer's font size (`RepFont`).
    int repFont = 10;
    /// The body's size on the window, set by FitScreenFont.
    int screenFontSize = 7;

    /// The smallest size from 3 to 7 at which the window holds fewer characters of
    /// "A" than a printed line does at RepFont (7 when none does).
    void fitScreenFont(DrawTarget &printer, DrawTarget &window);
    /// The body font of the surface.
    void setReportFont(DrawTarget &target, ReportSurface surface);

    /// The first row of each page on this target.
    QList<int> paginate(DrawTarget &target, ReportSurface surface);
    /// The pages as they print on `paper`, for the window: its font is then set
    /// smaller (to 3 at the least) until `window` holds each of them whole.
    QList<int> paginateForWindow(DrawTarget &paper, DrawTarget &window);
    /// Draws page `page` (0-based) of `pages`, as paginate gave them: its rows up to
    /// the next page's first.
    void drawPage(DrawTarget &target, ReportSurface surface, const QList<int> &pages, int page);
    /// The same for a paint event: the failure is returned.
    [[nodiscard]] std::optional<DrawFailure> tryDrawPage(DrawTarget &target, ReportSurface surface,
                                                         const QList<int> &pages, int page);
    /// Every page, a new page between them (the caller ends the document). A
    /// failure is returned and the rest is not drawn.
    [[nodiscard]] std::optional<DrawFailure> tryRender(DrawTarget &target, ReportSurface surface);
    /// "(2)" at the bottom, in the middle.
    void pageFooter(DrawTarget &target, ReportSurface surface, int page);

    /// Left edge of each column on the last target laid out.
    const QList<int> &columnX() const { return m_colX; }
    /// Width of each column on the last target laid out.
    const QList<int> &columnWidth() const { return m_colW; }
    /// Cell (row, column) as the report shows it.
    QString shown(int row, int column) const;

private:
    /// Lays out one page from row `first`, up to row `end` when it is given, else
    /// while the page has room; draws only when `draw`. Returns the first row of the
    /// next page, or the row count when the report ends on this page.
    int layPage(DrawTarget &target, ReportSurface surface, int first, bool draw, int end = -1);
    void pageHead(DrawTarget &target, ReportSurface surface, bool draw);
    /// The row after the last of page `page`.
    int pageEnd(const QList<int> &pages, int page) const;
    void placeColumns(DrawTarget &target);
    void findFigures();
    /// Prints `text` in column `column`, right-aligned for figures, else cut to fit.
    void printCell(DrawTarget &target, int column, const QString &text);

    const ReportContent &m_content;
    QList<int> m_colX;
    QList<int> m_colW;
    QList<bool> m_figures;  ///< the column holds figures only
    QList<bool> m_cents;    ///< ...and some have decimals: amounts
    int m_centerX = 0;
};
