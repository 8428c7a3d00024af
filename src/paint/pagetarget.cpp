/*
 * Opens a painter on a paged device, ends it when the job finishes, and turns the device's
 * refusals into DrawFailure.
 */
#include "paint/pagetarget.h"

#include "paint/paperarea.h"

#include <QPagedPaintDevice>

PageTarget::PageTarget(QPagedPaintDevice &device, const QString &deviceName)
    : m_device(device), m_deviceName(deviceName)
{
    const QRect area = PaperArea::documentRect(m_device.pageLayout(), m_device.logicalDpiX());
    if (m_painter.begin(&m_device)) {
        m_painter.setRenderHint(QPainter::Antialiasing);
        m_painter.setRenderHint(QPainter::TextAntialiasing);
        // documentRect() counts from the printable area's top left, the painter's origin, so this
        // shift makes the document's corner (0, 0).
        m_painter.translate(area.topLeft());
    }
    attach(&m_painter, area.size(), m_device.logicalDpiY() / 72.0,
           QStringLiteral("Can't start printing on ") + deviceName);
}

PageTarget::~PageTarget()
{
    // After endDoc() there is nothing left to end; a job broken off by a failure is ended here.
    if (m_painter.isActive())
        m_painter.end();
}

void PageTarget::newPage()
{
    ensureActive();
    if (!m_device.newPage())
        throw DrawFailure(DrawFailure::PrinterError, QStringLiteral("No new page on ") + m_deviceName);
}

void PageTarget::endDoc()
{
    ensureActive();
    if (!m_painter.end())
        throw DrawFailure(DrawFailure::PrinterError, QStringLiteral("Can't finish printing on ") + m_deviceName);
}
