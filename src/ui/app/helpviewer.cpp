/*
 * Keeps one help browser and opens it at the section for the window in use. An event filter on the
 * application catches F1, picks the widget in use and asks sectionOf for its section; open then
 * builds or reuses the browser and loads the file there. m_window is a QPointer, so it turns null
 * by itself when the browser deletes itself on closing, and the tests of it rely on that.
 */
#include "ui/app/helpviewer.h"

#include "ui/common/windowplacement.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QHash>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTextBrowser>
#include <QUrl>

HelpViewer::HelpViewer(const QString &helpFile, QWidget *frame) : QObject(frame), m_helpFile(helpFile), m_frame(frame)
{
    // Installed on the application, the filter sees the events of the main thread's objects, so no
    // window has to register for F1.
    qApp->installEventFilter(this);
}

HelpViewer::~HelpViewer()
{
    closeWindow();
}

QString HelpViewer::sectionOf(const QWidget *widget)
{
    // Each window by its name, the nearest one around the widget first (a child
    // window before the main window around it).
    static const QHash<QString, QString> sections{
        {QStringLiteral("MainFrm"), QStringLiteral("mainwindow")},
        {QStringLiteral("PickData"), QStringLiteral("datafile")},
        {QStringLiteral("Customers"), QStringLiteral("customers")},
        {QStringLiteral("CustomerEdit"), QStringLiteral("customereditor")},
        {QStringLiteral("OvDueInv"), QStringLiteral("unpaid")},
        {QStringLiteral("QuotEdit"), QStringLiteral("quoteeditor")},
        {QStringLiteral("SetItem"), QStringLiteral("quoteeditor")},
        {QStringLiteral("Inventory"), QStringLiteral("inventory")},
        {QStringLiteral("ItemEdit"), QStringLiteral("inventory")},
        {QStringLiteral("Preview"), QStringLiteral("printing")},
        {QStringLiteral("Reports"), QStringLiteral("reports")},
        {QStringLiteral("System"), QStringLiteral("admin")},
        {QStringLiteral("Company"), QStringLiteral("admin")},
    };
    // An input field usually has a name that is not in the table, so the walk climbs until a
    // listed window turns up. Names must match exactly, and a null widget gives the empty section.
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        const auto found = sections.constFind(w->objectName());
        if (found != sections.constEnd())
            return *found;
    }
    return QString();
}

void HelpViewer::open(const QString &section)
{
    // A window above a modal dialog must belong to it, or the dialog blocks it.
    QWidget *owner = QApplication::activeModalWidget();
    if (!owner)
        owner = m_frame;
    // The owner is set when the browser is built. If help is open over the main window and F1 is
    // pressed in a modal dialog, the owners differ, so the browser is closed and built anew under
    // the dialog.
    if (m_window && m_window->parentWidget() != owner)
        closeWindow();
    if (!m_window) {
        m_window = new QTextBrowser(owner);
        // Without this flag a widget with a parent would be drawn inside that parent; with it, the
        // owner still deletes the browser.
        m_window->setWindowFlag(Qt::Window);
        m_window->setAttribute(Qt::WA_DeleteOnClose);
        m_window->setObjectName(QStringLiteral("Help"));
        m_window->setWindowTitle(QStringLiteral("Tallyman Help"));
        m_window->setAccessibleName(QStringLiteral("Tallyman Help"));
        m_window->setOpenExternalLinks(true);
        m_window->resize(640, 520);
        WindowPlacement::manage(m_window);
        auto *close = new QAction(m_window);
        close->setShortcuts({QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)});
        connect(close, &QAction::triggered, m_window, &QWidget::close);
        m_window->addAction(close);
        if (!QFileInfo::exists(m_helpFile))
            m_window->setPlainText(QStringLiteral("The help file %1 is missing.").arg(m_helpFile));
    }
    if (QFileInfo::exists(m_helpFile)) {
        QUrl url = QUrl::fromLocalFile(m_helpFile);
        if (!section.isEmpty())
            url.setFragment(section);
        m_window->setSource(url);
        if (!section.isEmpty())
            m_window->scrollToAnchor(section);
    }
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

void HelpViewer::closeWindow()
{
    if (m_window) {
        m_window->close();
        // With WA_DeleteOnClose, close only schedules the deletion. Deleting here clears m_window
        // at once, so open can build a new browser straight away.
        delete m_window;
    }
}

bool HelpViewer::eventFilter(QObject *watched, QEvent *event)
{
    // F1 with a modifier passes through. The widget test matters because `watched` may be a window
    // object that is no QWidget, and it is cast to one below.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F1
        && static_cast<QKeyEvent *>(event)->modifiers() == Qt::NoModifier && watched->isWidgetType()) {
        QWidget *at = QApplication::focusWidget() ? QApplication::focusWidget() : static_cast<QWidget *>(watched);
        if (m_window && at->window() == m_window)
            return true;  // already reading the help
        // In the main window, the active child window is the window in use.
        if (auto *area = at->window()->findChild<QMdiArea *>(); area && at->window() == m_frame
            && area->activeSubWindow() && !area->activeSubWindow()->isAncestorOf(at))
            at = area->activeSubWindow()->widget();
        open(sectionOf(at));
        return true;
    }
    return QObject::eventFilter(watched, event);
}
