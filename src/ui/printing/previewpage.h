#pragma once

#include <QWidget>
#include <functional>

/// The preview's white drawing area; its owner draws the page in each paint event.
class PreviewPage : public QWidget {
    Q_OBJECT
public:
    using Painter = std::function<void(QPainter &, const QSize &)>;

    explicit PreviewPage(QWidget *parent = nullptr);
    void setPainter(Painter painter) { m_painter = std::move(painter); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Painter m_painter;
};
