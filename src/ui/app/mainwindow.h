#pragma once

#include "core/app/appstate.h"
#include "core/app/datafileframe.h"
#include "core/app/datafilemaintenance.h"
#include "core/app/datafileopener.h"
#include "ui/app/datafilemessages.h"
#include "ui/common/dialogrunner.h"
#include "ui/common/mainwindowops.h"
#include "ui/common/printersetup.h"
#include "ui/common/qtmessenger.h"

#include <QList>
#include <QMainWindow>
#include <functional>
#include <memory>

namespace Ui {
class MainWindow;
}
class ChildWindowKeys;
class ContextMenus;
class HelpViewer;
class QAction;
class QMdiSubWindow;
class QMenu;
class QSettings;
class FirstRunGuide;
class QuoteEditorHost;
struct UiContext;

/// The main window: a multiple-document frame with the menus, the status strip,
/// the context menus child windows borrow, start-up and shutdown. It owns the
/// process-wide state and hands a UiContext to every window it opens.
///
/// UpdateViews calls `Q_INVOKABLE void onUpdate(int utype, const QString &msg, int code)`
/// on every child window that declares it.
class MainWindow : public QMainWindow, public MainWindowOps, private DataFileFrame {
    Q_OBJECT
public:
    /// Seams a test replaces; null members mean the Qt ones. An empty data folder
    /// means the user's (AppFolder::dataFolder); an empty program folder (the help
    /// file, the data files of earlier runs) means the data folder when one is
    /// given, else the program's own.
    struct Services {
        Messenger *messenger = nullptr;
        DialogRunner *dialogs = nullptr;
        QString dataFolder;
        QString programFolder;
    };

    explicit MainWindow(QWidget *parent = nullptr);
    explicit MainWindow(const Services &services, QWidget *parent = nullptr);
    ~MainWindow() override;

    /// Start-up: preferences, program folder, the frame shown, the data file
    /// opened. False when no data file was opened; the window is closed then.
    bool startUp();
    /// Start-up, then the event loop; the program's exit code.
    int run();
    /// A data file named on the command line: opened at start-up instead of
    /// asking. A file in the data folder is named as the dialog names it.
    void setStartFile(const QString &path) { m_startFile = path; }

    // What child windows report.
    void setStatus(const QString &s) override;
    void setUserCnt(bool adding) override;
    void admNotifyStatus(bool opened) override;
    void setInvTracking(bool on) override;
    void updateViews(const QString &frm, int utype, const QString &msg, int code) override;

    /// Before an administration window opens: the data file must be held
    /// exclusively. False when another copy has it open (the user was told and
    /// the file is open shared again).
    bool adminGate();
    /// Opens a child window in the frame with the hourglass; the frame takes it.
    QMdiSubWindow *openChild(QWidget *window, bool cascade);
    /// The hidden quote editor is closed before the administration window opens.
    void closeQuoteEditor();

    AppState &state() { return m_state; }
    UiContext &context() { return *m_ctx; }
    DataFileOpener &opener() { return m_opener; }
    HelpViewer &help() { return *m_help; }
    FirstRunGuide &guide() { return *m_guide; }
    qint16 adminCount() const { return m_adminCount; }
    qint16 userCount() const { return m_userCount; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // The open routine's side of the frame.
    void pickDataFile() override;
    void closeChildWindows() override;
    void closeMainWindow() override;
    void dataFileOpened() override;

    void wireMenus();
    /// Runs `handler` when the menu entry is chosen, unless a modal dialog is up.
    void onEntry(QAction *entry, std::function<void()> handler);
    static bool modalDialogUp();
    /// Enables an entry or menu unless its window is not part of the program yet.
    void enable(QAction *entry, bool on);
    void enable(QMenu *menu, bool on);
    QList<QAction *> lockedByAdministration() const;
    void savePreferences();
    /// The folder of the data files, made when missing.
    void setUpDataFolder();
    /// Data files an earlier run kept in the program folder: moved into the data
    /// folder, or that folder kept as the data folder, as the user says; asked once.
    void offerEarlierFiles(QSettings &store);
    static void installFontSubstitutes();

    /// Compaction and repair, their backup's place shown in the status strip.
    DataFileMaintenance maintenance();
    /// Brings the open child window of class `kind` to the front; false when none is open.
    bool bringUp(const QMetaObject &kind);
    /// The open child window of class `kind`, null when none is open.
    QWidget *childOf(const QMetaObject &kind) const;
    /// The first-run guide's ways into the program's windows.
    void makeGuide();
    /// After a data file was opened: the first-run guide for an empty business just made.
    void guideIfNew();
    void mnuAdminSystemClick();
    void mnuAdminCompanyClick();
    void mnuFileDataClick();
    void mnuFilePrintSetupClick();
    void mnuHelpAboutClick();
    /// The report window for one report kind and option, modal.
    void openReport(int kind, int option);

    std::unique_ptr<Ui::MainWindow> m_ui;
    AppState m_state;
    QtMessenger m_qtMessenger;
    QtDialogRunner m_qtDialogs;
    Messenger &m_messenger;
    DialogRunner &m_dialogs;
    PrinterSetup m_printers;
    ContextMenus *m_menus = nullptr;
    ChildWindowKeys *m_childKeys = nullptr;  ///< close keys and access keys of the child windows
    std::unique_ptr<UiContext> m_ctx;
    DataFileMessages m_fileMessages;
    DataFileOpener m_opener;
    HelpViewer *m_help = nullptr;
    QString m_programFolder;
    QString m_startFile;  ///< taken by the first open routine
    QString m_givenDataFolder;  ///< a test's folder; empty for the user's
    QList<QAction *> m_unavailable;
    std::unique_ptr<QuoteEditorHost> m_quoteEditors;  ///< the one hidden quote editor
    FirstRunGuide *m_guide = nullptr;
    bool m_guideDue = false;  ///< the file chosen is an empty business just made
    qint16 m_adminCount = 0;
    qint16 m_userCount = 0;
};
