#pragma once

#include "core/printing/drawtarget.h"

#include <QFont>
#include <QFontMetricsF>
#include <QSize>
#include <memory>

class LogoPicture;
class QPainter;

/// A drawing target over a QPainter: the page is `units` wide and high, and a
/// point of font size is `pixelsPerPoint` units. Subclasses own the device.
/// Drawing on a painter that could not start throws DrawFailure.
class PainterTarget : public DrawTarget {
public:
    int scaleWidth() const override { return m_units.width(); }
    int scaleHeight() const override { return m_units.height(); }
    int textWidth(const QString &text) const override;
    int textHeight(const QString &text) const override;
    bool paintPicture(const QString &name, int x, int y, int width, int height) override;
    /// The painter, for pictures another library draws (the charts), in the
    /// target's units; throws DrawFailure when it is not drawing.
    QPainter &activePainter()
    {
        ensureActive();
        return *m_painter;
    }

protected:
    PainterTarget();
    ~PainterTarget() override;
    /// `inactiveText` describes the failure when the painter is not active.
    void attach(QPainter *painter, QSize units, qreal pixelsPerPoint, const QString &inactiveText);
    QPainter *painter() const { return m_painter; }
    /// Throws DrawFailure when the painter is not drawing.
    void ensureActive() const;
    /// Paints the whole page white.
    void clearPage();

    void applyFont(const QString &name, int pointSize, bool bold, bool italic, bool underline) override;
    void drawText(int x, int y, const QString &text) override;
    void drawLine(int x1, int y1, int x2, int y2) override;
    void drawBox(int x1, int y1, int x2, int y2) override;
    void fillBar(int x1, int y1, int x2, int y2) override;
    QSize logoSize(const QByteArray &logo) const override;
    bool drawLogo(const QByteArray &logo, int x, int y, int width, int height) override;

private:
    QPainter *m_painter = nullptr;
    QSize m_units;
    qreal m_pixelsPerPoint = 1.0;
    QString m_inactiveText;
    QFont m_font;
    QFontMetricsF m_metrics;
    /// The last logo decoded, kept for the page's next use of the same bytes.
    mutable std::unique_ptr<LogoPicture> m_logo;
    mutable QByteArray m_logoBytes;

    const LogoPicture &logo(const QByteArray &bytes) const;
};
