#pragma once

#include <QObject>
#include <QRect>
#include <QSize>

class QWidget;

/// Opens a window at the size its user left it at, else at the size its layout
/// asks for, never larger than the room it opens in (the screen's free area, or the
/// frame's area for a child window) and wholly inside that room; and remembers the
/// size, the positions of its splitters and (for the main window and the child
/// windows, not dialogs) its place per user when it closes, under the window's name
/// in the group "Windows" of the program's settings. A place on a screen that is
/// gone is forgotten.
class WindowPlacement : public QObject {
    Q_OBJECT
public:
    /// Watches `frame`: a top-level window, or the child-window frame around `window`.
    static void manage(QWidget *frame, QWidget *window = nullptr);
    /// Places `frame` now: sized to `wanted` within its room and moved inside it.
    static void fit(QWidget *frame, QSize wanted);
    /// The area a window opens in.
    static QRect room(const QWidget *frame);
    /// What the window system adds around a top-level window (its title bar and
    /// borders), at least room for a title bar.
    static QSize decoration(const QWidget *frame);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    WindowPlacement(QWidget *frame, QWidget *window);
    bool remembersPlace() const;
    QString key() const;
    void restore();
    void save() const;

    QWidget *m_frame;
    QWidget *m_window;
    bool m_placed = false;
};
