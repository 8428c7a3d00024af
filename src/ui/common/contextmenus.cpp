#include "ui/common/contextmenus.h"

#include "core/app/appstate.h"

#include <QAction>
#include <QMenu>

ContextMenus::ContextMenus(AppState &state, QWidget *parent) : QObject(parent), m_state(state)
{
    mnuCustGrid = build(parent, QStringLiteral("mnuCustGrid"), QStringLiteral("CustGrid"),
                        {QStringLiteral("&Edit"), QStringLiteral("&Delete"), QStringLiteral("&Print"),
                         QStringLiteral("Set as &Invoiced"), QStringLiteral("&Set as Paid"),
                         QStringLiteral("Send by e-&mail...")},
                        QStringLiteral("mnuCustGridOps"), mnuCustGridOps, &AppState::CustGridChoice);
    mnuSetItem = build(parent, QStringLiteral("mnuSetItem"), QStringLiteral("mnuSetItem"),
                       {QStringLiteral("&Edit"), QStringLiteral("&Delete")}, QStringLiteral("mnuSetItemOp"),
                       mnuSetItemOp, &AppState::SetItemChoice);
    mnuInvenOptions = build(parent, QStringLiteral("mnuInvenOptions"), QStringLiteral("mnuInven"),
                            {QStringLiteral("&Edit"), QStringLiteral("&Delete")}, QStringLiteral("mnuInvenOps"),
                            mnuInvenOps, &AppState::InvenChoice);
    mnuOvdueOptions = build(parent, QStringLiteral("mnuOvdueOptions"), QStringLiteral("mnuOvdueOptions"),
                            {QStringLiteral("&Edit")}, QStringLiteral("mnuOvdueOps"), mnuOvdueOps,
                            &AppState::OvdueChoice);
}

QMenu *ContextMenus::build(QWidget *parent, const QString &name, const QString &caption,
                           const QStringList &entries, const QString &entryName, QList<QAction *> &actions,
                           int AppState::*choice)
{
    auto *menu = new QMenu(caption, parent);
    menu->setObjectName(name);
    for (int i = 0; i < entries.size(); ++i) {
        QAction *a = menu->addAction(entries.at(i));
        a->setObjectName(QStringLiteral("%1_%2").arg(entryName).arg(i));
        connect(a, &QAction::triggered, this, [this, choice, i] { m_state.*choice = i; });
        actions.append(a);
    }
    return menu;
}
