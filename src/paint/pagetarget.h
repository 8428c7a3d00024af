#pragma once

#include "paint/paintertarget.h"

#include <QPainter>

class QPagedPaintDevice;

/// A paged device: a printer or a PDF writer. The units are the device's pixels;
/// the document is drawn in the paper's document area (PaperArea). A device that
/// cannot start makes the first drawing operation fail with "Can't start printing
/// on <name>".
class PageTarget : public PainterTarget {
public:
    PageTarget(QPagedPaintDevice &device, const QString &deviceName);
    ~PageTarget() override;

    bool active() const { return m_painter.isActive(); }

    void newPage() override;
    void endDoc() override;

private:
    QPagedPaintDevice &m_device;
    QPainter m_painter;
    QString m_deviceName;
};
