#include "ui/printing/previewpage.h"

#include <QPainter>

PreviewPage::PreviewPage(QWidget *parent) : QWidget(parent)
{
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    setPalette(white);
    setAutoFillBackground(true);
    setMinimumSize(200, 260);
}

void PreviewPage::paintEvent(QPaintEvent *)
{
    if (!m_painter)
        return;
    QPainter painter(this);
    m_painter(painter, size());
}
