#include "core/printing/drawtarget.h"

void DrawTarget::setFont(const QString &name, int pointSize, bool bold, bool italic, bool underline)
{
    m_fontName = name;
    m_fontSize = pointSize;
    m_bold = bold;
    m_italic = italic;
    m_underline = underline;
    applyFont(name, pointSize, bold, italic, underline);
}

void DrawTarget::Print(const QString &text, bool stayOnLine)
{
    if (!text.isEmpty())
        drawText(CurrentX, CurrentY, text);
    if (stayOnLine) {
        CurrentX += TextWidth(text);
    } else {
        CurrentX = 0;
        CurrentY += TextHeight(QStringLiteral("A"));
    }
}

void DrawTarget::Line(int x1, int y1, int x2, int y2)
{
    drawLine(x1, y1, x2, y2);
    CurrentX = x2;
    CurrentY = y2;
}

void DrawTarget::Box(int x1, int y1, int x2, int y2)
{
    drawBox(x1, y1, x2, y2);
    CurrentX = x2;
    CurrentY = y2;
}

void DrawTarget::Bar(int x1, int y1, int x2, int y2)
{
    fillBar(x1, y1, x2, y2);
    CurrentX = x2;
    CurrentY = y2;
}

QSize DrawTarget::PaintLogo(const QByteArray &logo, int x, int y, int width, int height)
{
    const QSize natural = logoSize(logo);
    if (natural.isEmpty() || width <= 0 || height <= 0)
        return {};
    QSize fitted = natural.scaled(width, height, Qt::KeepAspectRatio);
    // A logo of a hairline still takes a unit each way.
    fitted = fitted.expandedTo(QSize(1, 1));
    if (!drawLogo(logo, x, y, fitted.width(), fitted.height()))
        return {};
    return fitted;
}
