#include "ui/app/helpviewer.h"

#include "ui/common/windowplacement.h"

#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QTextBrowser>
#include <QUrl>

HelpViewer::HelpViewer(const QString &helpFile, QWidget *frame) : QObject(frame), m_helpFile(helpFile), m_frame(frame)
{
    qApp->installEventFilter(this);
}

HelpViewer::~HelpViewer()
{
    closeWindow();
}

void HelpViewer::open()
{
    // A window above a modal dialog must belong to it, or the dialog blocks it.
    QWidget *owner = QApplication::activeModalWidget();
    if (!owner)
        owner = m_frame;
    if (m_window && m_window->parentWidget() != owner)
        closeWindow();
    if (!m_window) {
        m_window = new QTextBrowser(owner);
        m_window->setWindowFlag(Qt::Window);
        m_window->setAttribute(Qt::WA_DeleteOnClose);
        m_window->setObjectName(QStringLiteral("Help"));
        m_window->setWindowTitle(QStringLiteral("Tallyman Help"));
        m_window->setAccessibleName(QStringLiteral("Tallyman Help"));
        m_window->setOpenExternalLinks(true);
        m_window->resize(640, 520);
        WindowPlacement::manage(m_window);
        if (QFileInfo::exists(m_helpFile))
            m_window->setSource(QUrl::fromLocalFile(m_helpFile));
        else
            m_window->setPlainText(QStringLiteral("The help file %1 is missing.").arg(m_helpFile));
    }
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

void HelpViewer::closeWindow()
{
    if (m_window) {
        m_window->close();
        delete m_window;
    }
}

bool HelpViewer::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F1
        && static_cast<QKeyEvent *>(event)->modifiers() == Qt::NoModifier && watched->isWidgetType()) {
        open();
        return true;
    }
    return QObject::eventFilter(watched, event);
}
