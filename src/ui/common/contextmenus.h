#pragma once

#include <QList>
#include <QObject>

class QAction;
class QMenu;
class QWidget;

/// The four context menus of the main window that child windows borrow. A window
/// pops a menu up through its dialog seam and acts on the entry it returns.
class ContextMenus : public QObject {
    Q_OBJECT
public:
    explicit ContextMenus(QWidget *parent);

    QMenu *mnuCustGrid = nullptr;       ///< "CustGrid": Edit, Delete, Print, Set as Invoiced, Set as Paid
    QMenu *mnuSetItem = nullptr;        ///< "mnuSetItem": Edit, Delete
    QMenu *mnuInvenOptions = nullptr;   ///< "mnuInven": Edit, Delete
    QMenu *mnuOvdueOptions = nullptr;   ///< "mnuOvdueOptions": Edit
    QList<QAction *> mnuCustGridOps;
    QList<QAction *> mnuSetItemOp;
    QList<QAction *> mnuInvenOps;
    QList<QAction *> mnuOvdueOps;

    /// The index of the chosen entry among `entries`; -1 for none, one of another
    /// menu, or a disabled one (which a person cannot choose either).
    static int entryIndex(const QList<QAction *> &entries, const QAction *chosen);

private:
    static QMenu *build(QWidget *parent, const QString &name, const QString &caption, const QStringList &entries,
                        const QString &entryName, QList<QAction *> &actions);
};
