#pragma once

#include <QObject>

class QAbstractButton;
class QKeyEvent;
class QMdiArea;
class QMdiSubWindow;
class QWidget;

/// The keys of the document area's child windows, the same for every window the
/// area shows: Ctrl+F4 and Ctrl+W close the active child window wherever the focus
/// is in the frame (as Esc closes a dialog), and while a child window has the focus
/// its own access keys (Alt and the marked letter of its buttons and labels) win over
/// the menu bar's, which may mark the same letter (Alt+H is "&Help" and "&Hints").
class ChildWindowKeys : public QObject {
public:
    /// Owned by the area.
    explicit ChildWindowKeys(QMdiArea *area);

    /// Takes a child window the area has just been given.
    void watch(QMdiSubWindow *sub);
    /// A child window closing itself (its Done or Save button): the frame the area
    /// gave it closes with it, running the window's close logic; a window outside
    /// the area just closes.
    static void closeChild(QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watchTree(QWidget *widget);
    /// The one widget of the child window holding `watched` whose access key the
    /// key is, or null.
    QWidget *accessKeyTarget(QObject *watched, const QKeyEvent &key) const;
};
