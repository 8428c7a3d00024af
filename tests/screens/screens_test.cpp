// Every window opened on the screen this run was started with (a 1366×768 laptop,
// 2× scaling, a 1.5× font): the window lies inside the room it opens in, every
// visible control inside the window and inside each panel that holds it, no control
// squeezed below the size its text needs, and no two texts on top of each other.
// Each window is also saved as a picture for a person to look at.

#include "core/app/appstate.h"
#include "support/datatoolrun.h"
#include "support/recordingmessenger.h"
#include "support/ui/scripteddialogrunner.h"
#include "support/ui/testui.h"
#include "ui/app/helpviewer.h"
#include "ui/app/mainwindow.h"
#include "ui/app/datafiledialog.h"
#include "ui/common/windowplacement.h"
#include "ui/customers/customereditor.h"
#include "ui/inventory/itemeditor.h"
#include "ui/printing/printpreview.h"
#include "ui/printing/reportwindow.h"
#include "ui/quotes/quoteeditor.h"
#include "ui/quotes/quotelinedialog.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace {

QString configuration()
{
    const QString name = qEnvironmentVariable("TALLYMAN_SCREEN");
    return name.isEmpty() ? QStringLiteral("default") : name;
}

bool isControl(const QWidget *w)
{
    return qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QLineEdit *>(w)
           || qobject_cast<const QComboBox *>(w) || qobject_cast<const QAbstractSpinBox *>(w)
           || qobject_cast<const QLabel *>(w) || qobject_cast<const QAbstractItemView *>(w)
           || qobject_cast<const QPlainTextEdit *>(w) || qobject_cast<const QTextEdit *>(w)
           || qobject_cast<const QTabBar *>(w) || qobject_cast<const QMenuBar *>(w);
}

/// Inside a scrolled area the content may lie outside the visible part: that is what scrolling is for.
bool scrolled(const QWidget *w, const QWidget *window)
{
    for (const QWidget *p = w->parentWidget(); p && p != window; p = p->parentWidget()) {
        if (auto *area = qobject_cast<const QAbstractScrollArea *>(p->parentWidget()); area && area->viewport() == p)
            return true;
    }
    return false;
}

/// A control drawn by another control (a spin box's line, a combo box's line, a tab
/// widget's bar's buttons) is checked as part of it.
bool ownPart(const QWidget *w)
{
    for (const QWidget *p = w->parentWidget(); p; p = p->parentWidget()) {
        if (qobject_cast<const QAbstractSpinBox *>(p) || qobject_cast<const QComboBox *>(p)
            || qobject_cast<const QTabBar *>(p) || qobject_cast<const QAbstractScrollArea *>(p))
            return true;
    }
    return false;
}

QString nameOf(const QWidget *w)
{
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

/// The least sizes of a window's panels, to tell which one makes it too large.
std::string parts(const QWidget *window)
{
    QString out;
    for (const QWidget *w : window->findChildren<QWidget *>()) {
        const QSize least = w->minimumSizeHint().expandedTo(w->minimumSize());
        if (w->isVisibleTo(window) && !ownPart(w) && least.height() > window->height() / 8)
            out += QStringLiteral(" %1 %2x%3").arg(nameOf(w)).arg(least.width()).arg(least.height());
    }
    return out.toStdString();
}

/// The room the window opens in, in the coordinates of the window's parent (or the screen).
void expectFits(QWidget *frame, QWidget *window, const QString &what)
{
    QApplication::processEvents();
    const QRect room = WindowPlacement::room(frame);
    // The offscreen platform draws no title bar: room is left for one.
    QRect outer = frame->isWindow() ? frame->frameGeometry() : frame->geometry();
    if (frame->isWindow())
        outer.setSize(frame->size() + WindowPlacement::decoration(frame));
    EXPECT_TRUE(room.contains(outer)) << what.toStdString() << ": the window " << outer.x() << ',' << outer.y()
                                      << ' ' << outer.width() << 'x' << outer.height() << " leaves the room "
                                      << room.width() << 'x' << room.height() << "; its parts need " << parts(window);
    const QRect inside = window->rect();
    QList<QPair<QString, QRect>> texts;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(window) || !isControl(w) || ownPart(w) || scrolled(w, window))
            continue;
        const QRect at(w->mapTo(window, QPoint(0, 0)), w->size());
        const std::string name = (what + u'/' + nameOf(w)).toStdString();
        EXPECT_TRUE(inside.contains(at)) << name << " lies outside the window";
        for (QWidget *p = w->parentWidget(); p && p != window; p = p->parentWidget()) {
            const QRect panel(p->mapTo(window, QPoint(0, 0)), p->size());
            EXPECT_TRUE(panel.contains(at)) << name << " is cut by " << nameOf(p).toStdString();
        }
        // A size the window set itself stands for the hint.
        const QSize least(w->minimumWidth() > 0 ? w->minimumWidth() : w->minimumSizeHint().width(),
                          w->minimumHeight() > 0 ? w->minimumHeight() : w->minimumSizeHint().height());
        const bool sized = qobject_cast<QLabel *>(w) || qobject_cast<QAbstractButton *>(w);
        if (least.isValid() && !(qobject_cast<QLabel *>(w) && static_cast<QLabel *>(w)->wordWrap())) {
            EXPECT_GE(w->height(), least.height()) << name << " is cut in height";
            if (sized) {
                EXPECT_GE(w->width(), least.width()) << name << " is cut in width";
            }
        }
        const auto *label = qobject_cast<QLabel *>(w);
        if ((label && !label->text().isEmpty()) || qobject_cast<QAbstractButton *>(w))
            texts.append({QString::fromStdString(name), at});
    }
    for (qsizetype i = 0; i < texts.size(); ++i) {
        for (qsizetype j = i + 1; j < texts.size(); ++j)
            EXPECT_FALSE(texts[i].second.intersects(texts[j].second))
                << texts[i].first.toStdString() << " and " << texts[j].first.toStdString() << " overlap";
    }
}

void savePicture(QWidget *window, const QString &name)
{
    const QString folder = QStringLiteral(TALLYMAN_SCREENS_DIR "/") + configuration();
    QDir().mkpath(folder);
    EXPECT_TRUE(window->grab().save(folder + u'/' + name + QStringLiteral(".png"))) << name.toStdString();
}

/// Fills every box to its limit with the widest letter, as a user at the limit would.
void fillToTheLimit(QWidget *window)
{
    for (QLineEdit *box : window->findChildren<QLineEdit *>()) {
        if (box->isVisibleTo(window) && !ownPart(box) && box->maxLength() < 1000)
            box->setText(QString(box->maxLength(), u'W'));
    }
}

TEST(Screens, TheMainWindowAndItsChildWindows)
{
    QTemporaryDir folder;
    ASSERT_EQ(DataToolRun::run({QStringLiteral("create"), folder.filePath(QStringLiteral("tlydata.mdb")),
                                QStringLiteral("--demo")}),
              0);
    QFile::copy(QStringLiteral(TALLYMAN_HELP_FILE), folder.filePath(QStringLiteral("Tlyhelp.html")));
    RecordingMessenger messenger;
    ScriptedDialogRunner dialogs;
    MainWindow frame(MainWindow::Services{&messenger, &dialogs, folder.path()});
    dialogs.onDialog([](QDialog &d) {
        d.accept();
        return QDialog::Accepted;
    });
    ASSERT_TRUE(frame.startUp());
    expectFits(&frame, &frame, QStringLiteral("MainFrm"));
    savePicture(&frame, QStringLiteral("MainFrm"));

    auto *area = frame.findChild<QMdiArea *>(QStringLiteral("mdiArea"));
    for (const char *entry : {"mnuSalesCustomers", "mnuSalesUnpaid", "mnuSalesGlance", "mnuInventoryItems",
                              "mnuAdminCompany", "mnuAdminSystem"}) {
        frame.findChild<QAction *>(QString::fromLatin1(entry))->trigger();
        QMdiSubWindow *sub = area->activeSubWindow();
        ASSERT_TRUE(sub) << entry;
        QWidget *window = sub->widget();
        const QString name = window->objectName();
        fillToTheLimit(window);
        // The unpaid invoices listed, as a user looks at them.
        if (auto *find = window->findChild<QAbstractButton *>(QStringLiteral("cmdFind")))
            find->click();
        if (auto *tabs = window->findChild<QTabWidget *>()) {
            for (int t = 0; t < tabs->count(); ++t) {
                tabs->setCurrentIndex(t);
                expectFits(sub, window, name + u'/' + tabs->tabText(t));
                savePicture(sub, name + u'-' + QString::number(t));
            }
        } else {
            expectFits(sub, window, name);
            savePicture(sub, name);
        }
        sub->close();
    }
    // The report window over the biggest report of the demonstration file.
    dialogs.onDialog([](QDialog &d) {
        d.show();
        QApplication::processEvents();
        expectFits(&d, &d, QStringLiteral("Reports"));
        savePicture(&d, QStringLiteral("Reports"));
        return QDialog::Rejected;
    });
    frame.findChild<QAction *>(QStringLiteral("mnuRepSaleCust"))->trigger();
    dialogs.onDialog([](QDialog &d) {
        d.show();
        expectFits(&d, &d, QStringLiteral("Aboutbox"));
        savePicture(&d, QStringLiteral("Aboutbox"));
        return QDialog::Rejected;
    });
    frame.findChild<QAction *>(QStringLiteral("mnuHelpAbout"))->trigger();
}

TEST(Screens, TheEditorsAtTheirLimits)
{
    TestUi ui;
    const auto check = [](QDialog &d, const QString &name) {
        d.show();
        fillToTheLimit(&d);
        expectFits(&d, &d, name);
        savePicture(&d, name);
        d.hide();
    };
    {
        CustomerEditor edit(*ui.ctx);
        check(edit, QStringLiteral("CustomerEdit"));
    }
    {
        ItemEditor edit(*ui.ctx);
        check(edit, QStringLiteral("ItemEdit"));
    }
    {
        QuoteLineDialog set(ui.messenger);
        check(set, QStringLiteral("SetItem"));
    }
    check(*ui.quoteEditors->quoteEditor(), QStringLiteral("QuotEdit"));
    {
        DataFileDialog pick(*ui.ctx);
        check(pick, QStringLiteral("PickData"));
    }
    {
        PrintPreview preview(*ui.ctx);
        check(preview, QStringLiteral("Preview"));
    }
    QWidget owner;
    HelpViewer help(QStringLiteral(TALLYMAN_HELP_FILE), &owner);
    help.open(QStringLiteral("keys"));
    ASSERT_TRUE(help.window());
    expectFits(help.window(), help.window(), QStringLiteral("Help"));
    savePicture(help.window(), QStringLiteral("Help"));
}

} // namespace
