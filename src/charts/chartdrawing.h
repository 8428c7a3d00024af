#pragma once

#include "core/charts/chartkind.h"
#include "core/printing/drawtarget.h"

#include <QString>
#include <optional>
#include <vector>

class ChartContent;
struct GlanceFigures;

/// The charts of the business at a glance drawn on one page of a drawing target
/// (printer, PDF, image): one chart fills the page, the five share it in two
/// columns. The same charts the window shows.
class ChartDrawing {
public:
    /// Draws on the target's current page; false when the target cannot take
    /// pictures. The target's failures are thrown as DrawFailure.
    static bool draw(DrawTarget &target, const std::vector<ChartKind> &kinds, const GlanceFigures &figures,
                     const ChartContent &words);
    /// The same, for the document writers: the failure in place of a throw.
    static std::optional<DrawFailure> tryDraw(DrawTarget &target, const std::vector<ChartKind> &kinds,
                                              const GlanceFigures &figures, const ChartContent &words);
    /// Writes the charts as a PNG image of `width` × `height` pixels, whole or
    /// not at all: false with the reason.
    static bool writePng(const QString &fileName, const std::vector<ChartKind> &kinds, const GlanceFigures &figures,
                         const ChartContent &words, int width, int height, QString *error);
    /// The image size of one chart and of the whole page of five.
    static constexpr int ChartWidth = 900, ChartHeight = 560;
    static constexpr int PageWidth = 1600, PageHeight = 1500;
};
