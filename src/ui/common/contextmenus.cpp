/*
 * Builds four popup menus once, each with a list of its actions in display order, so that a caller
 * can turn the action a popup returns into a plain number. The lists and the menus are filled
 * together by one builder, and a position in a list is the entry's number.
 */
#include "ui/common/contextmenus.h"

#include <QAction>
#include <QMenu>

ContextMenus::ContextMenus(QWidget *parent) : QObject(parent)
{
    mnuCustGrid = build(parent, QStringLiteral("mnuCustGrid"), QStringLiteral("CustGrid"),
                        {QStringLiteral("&Edit"), QStringLiteral("&Delete"), QStringLiteral("&Print"),
                         QStringLiteral("Set as &Invoiced"), QStringLiteral("&Set as Paid"),
                         QStringLiteral("Send by e-&mail...")},
                        QStringLiteral("mnuCustGridOps"), mnuCustGridOps);
    mnuSetItem = build(parent, QStringLiteral("mnuSetItem"), QStringLiteral("mnuSetItem"),
                       {QStringLiteral("&Edit"), QStringLiteral("&Delete")}, QStringLiteral("mnuSetItemOp"),
                       mnuSetItemOp);
    mnuInvenOptions = build(parent, QStringLiteral("mnuInvenOptions"), QStringLiteral("mnuInven"),
                            {QStringLiteral("&Edit"), QStringLiteral("&Delete")}, QStringLiteral("mnuInvenOps"),
                            mnuInvenOps);
    mnuOvdueOptions = build(parent, QStringLiteral("mnuOvdueOptions"), QStringLiteral("mnuOvdueOptions"),
                            {QStringLiteral("&Edit")}, QStringLiteral("mnuOvdueOps"), mnuOvdueOps);
}

int ContextMenus::entryIndex(const QList<QAction *> &entries, const QAction *chosen)
{
    // The null test comes first because a popup dismissed without a choice gives no action to ask.
    if (!chosen || !chosen->isEnabled())
        return -1;
    // An action of another menu is not found here, and indexOf then gives -1 too.
    return int(entries.indexOf(chosen));
}

QMenu *ContextMenus::build(QWidget *parent, const QString &name, const QString &caption,
                           const QStringList &entries, const QString &entryName, QList<QAction *> &actions)
{
    auto *menu = new QMenu(caption, parent);
    menu->setObjectName(name);
    for (int i = 0; i < entries.size(); ++i) {
        QAction *a = menu->addAction(entries.at(i));
        // The object names count from 0 like the list, so "&Delete" of the first menu is
        // mnuCustGridOps_1.
        a->setObjectName(QStringLiteral("%1_%2").arg(entryName).arg(i));
        actions.append(a);
    }
    return menu;
}
