/*
 * Draws text, lines, boxes, bars and pictures through a borrowed QPainter and measures text with
 * the same font. attach() supplies the painter, the page size and the scale; it must come before
 * any drawing, and applyFont() then derives the pixel font and its metrics from that scale. Text,
 * lines, boxes and bars throw DrawFailure on an inactive painter, while pictures and logos answer
 * false. Measuring works without a painter.
 */
#include "paint/paintertarget.h"

#include "paint/fontfaces.h"
#include "paint/logopicture.h"
#include "paint/pictures.h"

#include <QImage>
#include <QGlyphRun>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>

namespace {
constexpr qreal LinePoints = 0.6;  // line weight of rules and boxes
}

// m_font is declared before m_metrics, so it is already built when the metrics are made from it.
PainterTarget::PainterTarget() : m_metrics(m_font) {}

PainterTarget::~PainterTarget() = default;

void PainterTarget::attach(QPainter *painter, QSize units, qreal pixelsPerPoint, const QString &inactiveText)
{
    m_painter = painter;
    m_units = units;
    m_pixelsPerPoint = pixelsPerPoint;
    m_inactiveText = inactiveText;
    // Comes last: applyFont() reads the painter and the scale set above.
    setFont(QStringLiteral("times new roman"), 10, false, false);
}

void PainterTarget::ensureActive() const
{
    if (!m_painter || !m_painter->isActive())
        throw DrawFailure(DrawFailure::PrinterError, m_inactiveText);
}

void PainterTarget::clearPage()
{
    ensureActive();
    m_painter->fillRect(QRect(QPoint(0, 0), m_units), Qt::white);
}

void PainterTarget::applyFont(const QString &name, int pointSize, bool bold, bool italic, bool underline)
{
    QFont font;
    font.setFamilies(FontFaces::families(name));
    // At 1200 dots per inch a point is 1200 / 72 = 16.67 units, so 10 points become 167 pixels.
    // The floor of 1 is there because QFont takes no pixel size of 0.
    font.setPixelSize(qMax(1, qRound(pointSize * m_pixelsPerPoint)));
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    // Unhinted outlines keep widths proportional at every scale.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    m_font = font;
    // Measured for the painter's device, so widths match what is drawn there.
    m_metrics = m_painter ? QFontMetricsF(m_font, m_painter->device()) : QFontMetricsF(m_font);
}

int PainterTarget::textWidth(const QString &text) const
{
    return qRound(m_metrics.horizontalAdvance(text));
}

int PainterTarget::textHeight(const QString &) const
{
    return qRound(m_metrics.height());
}

void PainterTarget::drawText(int x, int y, const QString &text)
{
    ensureActive();
    m_painter->setPen(Qt::black);
    QTextLayout layout(text, m_font, m_painter->device());
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    if (!line.isValid())
        return;
    // The baseline where the main face puts it, whatever face a character comes from.
    const QPointF origin(x, y + m_metrics.ascent() - line.ascent());
    // The blanks are left out: the gaps say where words end, and a PDF's text
    // then holds spaces, not the tab some faces map their blank glyph to.
    for (QGlyphRun run : layout.glyphRuns()) {
        // Glyph numbers belong to one face, and a text may mix faces, so the blanks are looked up
        // again for each run.
        const QList<quint32> blanks = run.rawFont().glyphIndexesForString(QStringLiteral(" \u00a0"));
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        QList<quint32> keptGlyphs;
        QList<QPointF> keptPositions;
        for (qsizetype i = 0; i < glyphs.size(); ++i) {
            if (!blanks.contains(glyphs[i])) {
                keptGlyphs << glyphs[i];
                // Each glyph keeps its own position: in "A B" the blank goes and B stays where it
                // was.
                keptPositions << positions[i];
            }
        }
        if (keptGlyphs.isEmpty())
            continue;
        run.setGlyphIndexes(keptGlyphs);
        run.setPositions(keptPositions);
        m_painter->drawGlyphRun(origin, run);
    }
}

void PainterTarget::drawLine(int x1, int y1, int x2, int y2)
{
    ensureActive();
    // 0.6 points at 1200 dots per inch is a 10 unit pen; the square cap carries it 5 units past
    // each end.
    m_painter->setPen(QPen(Qt::black, LinePoints * m_pixelsPerPoint, Qt::SolidLine, Qt::SquareCap));
    m_painter->drawLine(QPointF(x1, y1), QPointF(x2, y2));
}

void PainterTarget::drawBox(int x1, int y1, int x2, int y2)
{
    ensureActive();
    m_painter->setPen(QPen(Qt::black, LinePoints * m_pixelsPerPoint, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    m_painter->setBrush(Qt::NoBrush);
    // The corners may come in any order.
    m_painter->drawRect(QRectF(QPointF(x1, y1), QPointF(x2, y2)).normalized());
}

void PainterTarget::fillBar(int x1, int y1, int x2, int y2)
{
    ensureActive();
    QRectF bar = QRectF(QPointF(x1, y1), QPointF(x2, y2)).normalized();
    // A bar thinner than a line still shows as one.
    if (bar.height() < LinePoints * m_pixelsPerPoint)
        bar.setHeight(LinePoints * m_pixelsPerPoint);
    m_painter->fillRect(bar, Qt::black);
}

bool PainterTarget::paintPicture(const QString &name, int x, int y, int width, int height)
{
    if (!m_painter || !m_painter->isActive())
        return false;
    const QImage picture = Pictures::image(name);
    if (picture.isNull())
        return false;
    m_painter->setRenderHint(QPainter::SmoothPixmapTransform);
    // A PDF keeps the picture as it is, not as a JPEG.
    m_painter->setRenderHint(QPainter::LosslessImageRendering);
    m_painter->drawImage(QRectF(x, y, width, height), picture);
    return true;
}

const LogoPicture &PainterTarget::logo(const QByteArray &bytes) const
{
    // Bytes that did not decode are remembered too, so they are not tried again. The returned
    // reference holds only until a call with other bytes.
    if (!m_logo || m_logoBytes != bytes) {
        m_logo = std::make_unique<LogoPicture>(bytes);
        m_logoBytes = bytes;
    }
    return *m_logo;
}

QSize PainterTarget::logoSize(const QByteArray &bytes) const
{
    const LogoPicture &picture = logo(bytes);
    // An image too large to decode still has a declared size, but it cannot be painted, so it
    // counts as having none.
    return picture.isNull() ? QSize() : picture.size();
}

bool PainterTarget::drawLogo(const QByteArray &bytes, int x, int y, int width, int height)
{
    if (!m_painter || !m_painter->isActive())
        return false;
    const LogoPicture &picture = logo(bytes);
    if (picture.isNull())
        return false;
    picture.paint(*m_painter, QRectF(x, y, width, height));
    return true;
}
