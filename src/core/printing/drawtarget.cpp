/*
 * Keeps the current position and font for every target and leaves the actual drawing to the
 * virtual methods. Text, lines, boxes and bars are drawn before the position moves, so a drawing
 * call that throws leaves it where it was.
 */
#include "core/printing/drawtarget.h"

void DrawTarget::setFont(const QString &name, int pointSize, bool bold, bool italic, bool underline)
{
    // Stored because setBold, setItalic and setFontSize repeat the selection with one value
    // changed.
    m_fontName = name;
    m_fontSize = pointSize;
    m_bold = bold;
    m_italic = italic;
    m_underline = underline;
    applyFont(name, pointSize, bold, italic, underline);
}

void DrawTarget::print(const QString &text, bool stayOnLine)
{
    if (!text.isEmpty())
        drawText(currentX, currentY, text);
    if (stayOnLine) {
        currentX += textWidth(text);
    } else {
        currentX = 0;
        currentY += textHeight(QStringLiteral("A"));
    }
}

void DrawTarget::line(int x1, int y1, int x2, int y2)
{
    drawLine(x1, y1, x2, y2);
    currentX = x2;
    currentY = y2;
}

void DrawTarget::box(int x1, int y1, int x2, int y2)
{
    drawBox(x1, y1, x2, y2);
    currentX = x2;
    currentY = y2;
}

void DrawTarget::bar(int x1, int y1, int x2, int y2)
{
    fillBar(x1, y1, x2, y2);
    currentX = x2;
    currentY = y2;
}

QSize DrawTarget::paintLogo(const QByteArray &logo, int x, int y, int width, int height)
{
    const QSize natural = logoSize(logo);
    if (natural.isEmpty() || width <= 0 || height <= 0)
        return {};
    // A 1000 by 1 logo in a 100 by 100 space scales to 100 by 0, hence the minimum below.
    QSize fitted = natural.scaled(width, height, Qt::KeepAspectRatio);
    // A logo of a hairline still takes a unit each way.
    fitted = fitted.expandedTo(QSize(1, 1));
    if (!drawLogo(logo, x, y, fitted.width(), fitted.height()))
        return {};
    return fitted;
}
