#include "ui/common/childwindowkeys.h"

#include <QAbstractButton>
#include <QAction>
#include <QChildEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>

namespace {

const char *const WatchedProperty = "childWindowKeysWatched";

QList<QKeySequence> closeKeys()
{
    return {QKeySequence(Qt::CTRL | Qt::Key_F4), QKeySequence(Qt::CTRL | Qt::Key_W)};
}

/// The Alt+letter a caption marks with "&", or an empty sequence.
QKeySequence accessKey(const QString &caption)
{
    return QKeySequence::mnemonic(caption);
}

} // namespace

ChildWindowKeys::ChildWindowKeys(QMdiArea *area) : QObject(area)
{
    // One action for every child window, so the keys also work while the focus is
    // in the frame itself; the platform's own close keys of a child window differ
    // from desktop to desktop.
    auto *close = new QAction(area);
    close->setShortcuts(closeKeys());
    close->setShortcutContext(Qt::WindowShortcut);
    connect(close, &QAction::triggered, area, &QMdiArea::closeActiveSubWindow);
    area->addAction(close);
}

void ChildWindowKeys::closeChild(QWidget *window)
{
    if (auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget()))
        sub->close();
    else
        window->close();
}

void ChildWindowKeys::watch(QMdiSubWindow *sub)
{
    // The child window's own close entry keeps showing its keys but leaves them to
    // the action above while its menu is closed (two owners of a key make it do nothing).
    if (QMenu *menu = sub->systemMenu()) {
        const QList<QKeySequence> platform = QKeySequence::keyBindings(QKeySequence::Close);
        for (QAction *a : menu->actions()) {
            if (!a->shortcuts().isEmpty() && a->shortcuts() == platform) {
                a->setShortcuts(closeKeys());
                a->setShortcutContext(Qt::WidgetShortcut);
            }
        }
    }
    if (QWidget *window = sub->widget())
        watchTree(window);
}

void ChildWindowKeys::watchTree(QWidget *widget)
{
    if (widget->property(WatchedProperty).toBool())
        return;
    widget->setProperty(WatchedProperty, true);
    widget->installEventFilter(this);
    for (QObject *child : widget->children()) {
        if (child->isWidgetType())
            watchTree(static_cast<QWidget *>(child));
    }
}

QWidget *ChildWindowKeys::accessKeyTarget(QObject *watched, const QKeyEvent &key) const
{
    if ((key.modifiers() & ~Qt::KeypadModifier) != Qt::AltModifier)
        return nullptr;
    const QKeySequence pressed(QKeyCombination(Qt::AltModifier, Qt::Key(key.key())));
    QWidget *w = static_cast<QWidget *>(watched);
    while (w && !qobject_cast<QMdiSubWindow *>(w->parentWidget()))
        w = w->parentWidget();
    if (!w)
        return nullptr;
    QWidget *found = nullptr;
    const auto take = [&found](QWidget *target) {
        if (found)
            return false;  // two of its own: Qt's own turn-taking decides
        found = target;
        return true;
    };
    for (QAbstractButton *b : w->findChildren<QAbstractButton *>()) {
        if (b->isVisible() && b->isEnabled() && accessKey(b->text()) == pressed && !take(b))
            return nullptr;
    }
    for (QLabel *l : w->findChildren<QLabel *>()) {
        QWidget *buddy = l->buddy();
        if (buddy && l->isVisible() && buddy->isVisible() && buddy->isEnabled() && accessKey(l->text()) == pressed
            && !take(buddy))
            return nullptr;
    }
    return found;
}

bool ChildWindowKeys::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ChildAdded:
        if (QObject *child = static_cast<QChildEvent *>(event)->child(); child && child->isWidgetType())
            watchTree(static_cast<QWidget *>(child));
        return false;
    case QEvent::ShortcutOverride:
        // Claimed here, the key comes as a key press instead of reaching the menu bar.
        if (accessKeyTarget(watched, *static_cast<QKeyEvent *>(event))) {
            event->accept();
            return true;
        }
        return false;
    case QEvent::KeyPress:
        if (QWidget *target = accessKeyTarget(watched, *static_cast<QKeyEvent *>(event))) {
            if (auto *button = qobject_cast<QAbstractButton *>(target)) {
                if (button->focusPolicy() != Qt::NoFocus)
                    button->setFocus(Qt::ShortcutFocusReason);
                button->animateClick();
            } else {
                target->setFocus(Qt::ShortcutFocusReason);
            }
            return true;
        }
        return false;
    default:
        return false;
    }
}
