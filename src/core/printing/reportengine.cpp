#include "core/printing/reportengine.h"

#include "core/common/messenger.h"

namespace {
int headSize(ReportSurface surface)
{
    return surface == ReportSurface::Window ? ReportEngine::WindowHeadSize : ReportEngine::PrinterHeadSize;
}
} // namespace

void ReportEngine::FitScreenFont(DrawTarget &printer, DrawTarget &window)
{
    printer.setFont(measureFace(), RepFont, false, false);
    const int a = printer.TextWidth(QStringLiteral("A"));
    const double printed = a > 0 ? double(printer.ScaleWidth()) / a : 0;
    ScreenFontSize = 7;
    for (int s = 3; s <= 7; ++s) {
        window.setFont(windowFace(), s, false, false);
        const int w = window.TextWidth(QStringLiteral("A"));
        if (w > 0 && double(window.ScaleWidth()) / w < printed) {
            ScreenFontSize = s;
            break;
        }
    }
}

void ReportEngine::SetReportFont(DrawTarget &target, ReportSurface surface)
{
    m_centerX = target.ScaleWidth() / 2;
    if (surface == ReportSurface::Window)
        target.setFont(windowFace(), ScreenFontSize, false, false);
    else
        target.setFont(printerFace(), RepFont, false, false);
}

void ReportEngine::placeColumns(DrawTarget &target)
{
    int total = 0;
    for (int w : m_content.ColChars)
        total += w;
    // Centred; a table wider than the surface starts at its left edge.
    int x = qMax(0, target.ScaleWidth() / 2 - target.TextWidth(QString(total, u'0')) / 2);
    m_colX.clear();
    for (int w : m_content.ColChars) {
        m_colX << x;
        x += target.TextWidth(QString(w, u'0'));
    }
}

void ReportEngine::pageHead(DrawTarget &target, ReportSurface surface, bool draw)
{
    target.CurrentX = 0;
    target.CurrentY = 0;
    target.setBold(true);
    const int size = target.fontSize();
    target.setFontSize(headSize(surface));
    target.Print(QString());
    if (draw) {
        target.CurrentX = m_centerX - target.TextWidth(m_content.RepTitle) / 2;
        target.Print(m_content.RepTitle);
    } else {
        target.Print(QString());
    }
    target.setFontSize(size);
    target.Print(QString());
    target.setFont(target.fontName(), target.fontSize(), true, target.italic(), true);
    if (draw) {
        for (int j = 0; j < m_content.ColCount && j < m_colX.size(); ++j) {
            target.CurrentX = m_colX.at(j);
            target.Print(m_content.ColHead.value(j), true);
        }
    }
    target.Print(QString());
    target.setFont(target.fontName(), target.fontSize(), false, target.italic(), false);
}

int ReportEngine::layPage(DrawTarget &target, ReportSurface surface, int first, bool draw)
{
    pageHead(target, surface, draw);
    const int rows = m_content.rowCount();
    const int last = rows - 1;
    for (int r = first; r < rows; ++r) {
        const bool bold = m_content.BoldLastRow && r == last;
        if (bold)
            target.setBold(true);
        if (draw) {
            for (int j = 0; j < m_content.ColCount && j < m_colX.size(); ++j) {
                target.CurrentX = m_colX.at(j);
                target.Print(m_content.cell(r, j), true);
            }
        }
        if (bold)
            target.setBold(false);
        target.Print(QString());
        const int line = target.TextHeight(QStringLiteral("A"));
        if (target.CurrentY + 3 * line > target.ScaleHeight() && r < last - 1) {
            target.Print(QString());
            return r + 1;
        }
    }
    return rows;
}

QList<int> ReportEngine::paginate(DrawTarget &target, ReportSurface surface)
{
    SetReportFont(target, surface);
    placeColumns(target);
    QList<int> pages{0};
    const int rows = m_content.rowCount();
    for (int next = layPage(target, surface, 0, false); next < rows; next = layPage(target, surface, next, false))
        pages << next;
    return pages;
}

void ReportEngine::drawPage(DrawTarget &target, ReportSurface surface, const QList<int> &pages, int page)
{
    if (page < 0 || page >= pages.size())
        return;
    SetReportFont(target, surface);
    placeColumns(target);
    layPage(target, surface, pages.at(page), true);
    if (pages.size() > 1)
        PageFooter(target, surface, page + 1);
}

std::optional<DrawFailure> ReportEngine::tryDrawPage(DrawTarget &target, ReportSurface surface,
                                                     const QList<int> &pages, int page)
{
    try {
        drawPage(target, surface, pages, page);
    } catch (const DrawFailure &e) {
        return e;
    }
    return std::nullopt;
}

bool ReportEngine::RenderReport(DrawTarget &target, ReportSurface surface, Messenger &messenger)
{
    BusyPointer busy(messenger);
    try {
        SetReportFont(target, surface);
        placeColumns(target);
        const int rows = m_content.rowCount();
        int page = 1;
        int next = layPage(target, surface, 0, true);
        while (next < rows) {
            PageFooter(target, surface, page);
            target.NewPage();
            ++page;
            next = layPage(target, surface, next, true);
        }
        if (page > 1)
            PageFooter(target, surface, page);
    } catch (const DrawFailure &e) {
        busy.restore();
        e.report(messenger);
        return false;
    }
    return true;
}

void ReportEngine::PageFooter(DrawTarget &target, ReportSurface surface, int page)
{
    target.CurrentX = target.ScaleWidth() / 2;
    const int size = target.fontSize();
    target.setFontSize(headSize(surface));
    target.setBold(true);
    target.CurrentY = target.ScaleHeight() - target.TextHeight(QStringLiteral("A")) * 3 / 2;
    target.Print(QStringLiteral("(") + QString::number(page) + QStringLiteral(")"));
    target.setBold(false);
    target.setFontSize(size);
}
