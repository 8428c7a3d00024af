#include "ui/common/windowplacement.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QSettings>
#include <QSplitter>
#include <QWidget>

namespace {

QSettings store()
{
    return QSettings(QStringLiteral("Tallyman"), QStringLiteral("Tallyman"));
}

} // namespace

WindowPlacement::WindowPlacement(QWidget *frame, QWidget *window)
    : QObject(frame), m_frame(frame), m_window(window ? window : frame)
{
    frame->installEventFilter(this);
}

void WindowPlacement::manage(QWidget *frame, QWidget *window)
{
    if (!frame->findChild<WindowPlacement *>(QString(), Qt::FindDirectChildrenOnly))
        new WindowPlacement(frame, window);
}

QRect WindowPlacement::room(const QWidget *frame)
{
    if (auto *sub = qobject_cast<const QMdiSubWindow *>(frame)) {
        if (QMdiArea *area = sub->mdiArea())
            return area->viewport()->rect();
    }
    // A window of its own opens on the screen its corner was left on, while that screen is there.
    const QScreen *screen = frame->isWindow() ? QGuiApplication::screenAt(frame->pos()) : nullptr;
    if (!screen)
        screen = frame->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(QPoint(0, 0), frame->size());
}

QSize WindowPlacement::decoration(const QWidget *frame)
{
    if (!frame->isWindow())
        return QSize(0, 0);
    // Never less than a title bar of two lines of its font: some window systems tell
    // only the borders, or nothing, until the window is on the screen.
    const QSize told = frame->frameGeometry().size() - frame->size();
    const int title = QFontMetrics(QApplication::font("QMdiSubWindowTitleBar")).height() * 2;
    return told.expandedTo(QSize(8, title + 4));
}

void WindowPlacement::fit(QWidget *frame, QSize wanted)
{
    const QRect area = room(frame);
    // The title bar and borders the window system adds come out of the room too.
    const QSize decoration = WindowPlacement::decoration(frame);
    const QSize most = area.size() - decoration;
    const QSize size = wanted.expandedTo(frame->minimumSize()).boundedTo(most).expandedTo(QSize(1, 1));
    frame->resize(size);
    QPoint at = frame->isWindow() ? frame->pos() : frame->geometry().topLeft();
    if (frame->isWindow() && frame->parentWidget()) {
        // A dialog opens over the middle of the window it belongs to.
        const QRect owner = frame->parentWidget()->window()->geometry();
        at = owner.center() - QPoint(size.width() / 2, size.height() / 2);
    }
    // The frame's top left corner is where the window is moved; the title bar is above the content.
    const QSize outer = size + decoration;
    at.setX(qBound(area.left(), at.x(), qMax(area.left(), area.right() + 1 - outer.width())));
    at.setY(qBound(area.top(), at.y(), qMax(area.top(), area.bottom() + 1 - outer.height())));
    frame->move(at);
}

bool WindowPlacement::remembersPlace() const
{
    // Dialogs open over the window they belong to; the main window and the child
    // windows open where they were left.
    return qobject_cast<const QMdiSubWindow *>(m_frame) || (m_frame->isWindow() && !m_frame->parentWidget());
}

QString WindowPlacement::key() const
{
    return QStringLiteral("Windows/") + m_window->objectName();
}

void WindowPlacement::restore()
{
    // A window without a name has nothing remembered.
    QSize wanted;
    if (!m_window->objectName().isEmpty()) {
        QSettings settings = store();
        settings.beginGroup(key());
        wanted = settings.value(QStringLiteral("size")).toSize();
        const QVariant at = settings.value(QStringLiteral("pos"));
        // A place on a screen that is no longer there is forgotten.
        if (remembersPlace() && at.isValid() && (!m_frame->isWindow() || QGuiApplication::screenAt(at.toPoint())))
            m_frame->move(at.toPoint());
        for (QSplitter *splitter : m_window->findChildren<QSplitter *>()) {
            const QByteArray state =
                settings.value(QStringLiteral("splitter-") + splitter->objectName()).toByteArray();
            if (!state.isEmpty())
                splitter->restoreState(state);
        }
        settings.endGroup();
    }
    // Without a remembered size: the size the program gave it, else what its layout asks for.
    if (wanted.isEmpty())
        wanted = m_frame->testAttribute(Qt::WA_Resized) ? m_frame->size() : m_frame->sizeHint();
    fit(m_frame, wanted.isValid() ? wanted : m_frame->size());
}

void WindowPlacement::save() const
{
    if (m_window->objectName().isEmpty())
        return;
    QSettings settings = store();
    settings.beginGroup(key());
    settings.setValue(QStringLiteral("size"), m_frame->size());
    if (remembersPlace())
        settings.setValue(QStringLiteral("pos"), m_frame->pos());
    for (QSplitter *splitter : m_window->findChildren<QSplitter *>())
        settings.setValue(QStringLiteral("splitter-") + splitter->objectName(), splitter->saveState());
    settings.endGroup();
}

bool WindowPlacement::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_frame) {
        if (event->type() == QEvent::Show && !m_placed) {
            m_placed = true;
            restore();
        } else if (event->type() == QEvent::Hide && m_placed) {
            save();
        }
    }
    return QObject::eventFilter(watched, event);
}
