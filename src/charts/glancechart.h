#pragma once

#include "core/charts/chartkind.h"

#include <QString>
#include <functional>

class ChartContent;
struct GlanceFigures;
class QChart;

/// One chart of the business at a glance as Qt Charts draws it: bars, slices and
/// lines in colours and patterns that stay apart in grey print, figures in the
/// user's locale. A click on a bar or slice is told as the chart's row (the row of
/// its table) to `clicked`, when given.
class GlanceChart {
public:
    using Clicked = std::function<void(ChartKind kind, int row)>;

    /// A new chart; the caller owns it.
    static QChart *make(ChartKind kind, const GlanceFigures &figures, const ChartContent &words,
                        const Clicked &clicked = {});
};
