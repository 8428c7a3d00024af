/*
 * Lays charts out in a grid and paints them on a page through Qt's graphics scene. draw() does the
 * work and reports trouble in two ways, by returning false or by throwing DrawFailure; tryDraw()
 * turns both into a returned value, and writePng() turns both into an error text around an
 * in-memory image.
 */
#include "charts/chartdrawing.h"

#include "charts/glancechart.h"
#include "paint/imagetarget.h"

#include <QChart>
#include <QGraphicsScene>
#include <QSaveFile>
#include <memory>

namespace {
// Charts are laid out at this size and scaled to their place, so that their text
// keeps one size against the chart on every device.
const QSizeF layoutSize(ChartDrawing::ChartWidth, ChartDrawing::ChartHeight);
} // namespace

bool ChartDrawing::draw(DrawTarget &target, const std::vector<ChartKind> &kinds, const GlanceFigures &figures,
                        const ChartContent &words)
{
    // Only a target with a QPainter can take a scene; for others nothing is drawn.
    auto *painterTarget = dynamic_cast<PainterTarget *>(&target);
    if (!painterTarget || kinds.empty())
        return false;
    QPainter &painter = painterTarget->activePainter();
    const int columns = kinds.size() > 1 ? 2 : 1;
    // Rounds up, so five charts in two columns give (5 + 2 - 1) / 2 = 3 rows.
    const int rows = int(kinds.size() + columns - 1) / columns;
    const qreal cellWidth = qreal(target.scaleWidth()) / columns;
    const qreal cellHeight = qreal(target.scaleHeight()) / rows;
    // Each cell keeps the chart's proportions.
    const qreal scale = std::min(cellWidth / layoutSize.width(), cellHeight / layoutSize.height());
    // The tighter side decides: a cell of 800 by 500 gives min(0.889, 0.893), so the chart is 800
    // by about 498 and is centred in the height left over.
    const QSizeF drawn = layoutSize * scale;
    for (size_t i = 0; i < kinds.size(); ++i) {
        QGraphicsScene scene;
        QChart *chart = GlanceChart::make(kinds[i], figures, words);
        // The scene takes ownership, so the chart is deleted with it at the end of each pass.
        scene.addItem(chart);
        chart->setGeometry(QRectF(QPointF(0, 0), layoutSize));
        const int column = int(i) % columns;
        const int row = int(i) / columns;
        const QRectF place(column * cellWidth + (cellWidth - drawn.width()) / 2,
                           row * cellHeight + (cellHeight - drawn.height()) / 2, drawn.width(), drawn.height());
        scene.render(&painter, place, QRectF(QPointF(0, 0), layoutSize));
    }
    return true;
}

std::optional<DrawFailure> ChartDrawing::tryDraw(DrawTarget &target, const std::vector<ChartKind> &kinds,
                                                 const GlanceFigures &figures, const ChartContent &words)
{
    try {
        if (!draw(target, kinds, figures, words))
            return DrawFailure(DrawFailure::PrinterError, QStringLiteral("The charts cannot be drawn on this device"));
    } catch (const DrawFailure &e) {
        return e;
    }
    return std::nullopt;
}

bool ChartDrawing::writePng(const QString &fileName, const std::vector<ChartKind> &kinds, const GlanceFigures &figures,
                            const ChartContent &words, int width, int height, QString *error)
{
    constexpr int dotsPerInch = 96;
    // Converts pixels to points: 900 pixels at 96 dots per inch are 675 points.
    ImageTarget target(QSizeF(width, height) * (72.0 / dotsPerInch), dotsPerInch);
    try {
        if (!draw(target, kinds, figures, words)) {
            *error = QStringLiteral("nothing to draw");
            return false;
        }
        // The document is ended before the image is read below, and inside the try because a
        // target reports failures by throwing.
        target.endDoc();
    } catch (const DrawFailure &e) {
        *error = e.text();
        return false;
    }
    QSaveFile out(fileName);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failure
    // before that leaves an existing file as it was.
    if (!out.open(QIODevice::WriteOnly) || !target.image().save(&out, "PNG") || !out.commit()) {
        *error = out.errorString();
        return false;
    }
    return true;
}
