#pragma once

#include <QList>
#include <QObject>

class QAction;
class QMenu;
class QWidget;
struct AppState;

/// The four context menus of the main window that child windows borrow. Choosing
/// an entry stores its index in that menu's choice integer of AppState and does
/// nothing else; the window sets the integer to -1, pops the menu up and acts on it.
class ContextMenus : public QObject {
    Q_OBJECT
public:
    ContextMenus(AppState &state, QWidget *parent);

    QMenu *mnuCustGrid = nullptr;       ///< "CustGrid": Edit, Delete, Print, Set as Invoiced, Set as Paid
    QMenu *mnuSetItem = nullptr;        ///< "mnuSetItem": Edit, Delete
    QMenu *mnuInvenOptions = nullptr;   ///< "mnuInven": Edit, Delete
    QMenu *mnuOvdueOptions = nullptr;   ///< "mnuOvdueOptions": Edit
    QList<QAction *> mnuCustGridOps;
    QList<QAction *> mnuSetItemOp;
    QList<QAction *> mnuInvenOps;
    QList<QAction *> mnuOvdueOps;

private:
    QMenu *build(QWidget *parent, const QString &name, const QString &caption, const QStringList &entries,
                 const QString &entryName, QList<QAction *> &actions, int AppState::*choice);
    AppState &m_state;
};
