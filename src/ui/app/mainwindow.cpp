/*
 * Runs the program's main frame: it builds the menus and status strip, opens child windows in a
 * multiple-document area and takes the program from start-up to shutdown. Start-up settles the
 * data folder first, then shows the frame and lets the opener choose and open a data file, calling
 * back into this class to pick the file and to reset the menus. Child windows reach the shared
 * AppState through one UiContext and report back through two counters. Open user windows disable
 * the administration menu, and open administration windows lock sales, reports and inventory.
 * Administration needs the file held exclusively, and closing its last window reopens the file
 * shared.
 */
#include "ui/app/mainwindow.h"

#include "core/app/appfolder.h"
#include "core/app/datafilemove.h"
#include "core/data/server/serverpassword.h"
#include "core/printing/quotedocument.h"
#include "paint/pictures.h"
#include "ui/admin/companywindow.h"
#include "ui/admin/systemwindow.h"
#include "ui/app/aboutdialog.h"
#include "ui/app/firstrunguide.h"
#include "ui/app/helpviewer.h"
#include "ui/app/datafiledialog.h"
#include "ui/app/serverpasswordbox.h"
#include "ui/app/ui_mainwindow.h"
#include "ui/common/childwindowkeys.h"
#include "ui/common/contextmenus.h"
#include "ui/common/modaldialog.h"
#include "ui/common/uicontext.h"
#include "ui/customers/customereditor.h"
#include "ui/common/windowplacement.h"
#include "ui/charts/businessglancewindow.h"
#include "ui/customers/customerswindow.h"
#include "ui/customers/unpaidinvoiceswindow.h"
#include "ui/inventory/inventorywindow.h"
#include "ui/printing/reportwindow.h"
#include "ui/quotes/quoteeditorhost.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QIcon>
#include <QMdiSubWindow>
#include <QScreen>
#include <QTabWidget>
#include <utility>
#include <QSettings>

// The pictures live in the static UI library, whose resources must be registered.
static void initResources()
{
    // The macro must be expanded outside any namespace, so this function is a global static
    // instead of sitting with the constants below.
    Q_INIT_RESOURCE(tallyman);
}

namespace {
const QString kOrganization = QStringLiteral("Tallyman");
const QString kApplication = QStringLiteral("Tallyman");
// A folder the user chose to keep the data files in (the program folder of an earlier run).
const QString kDataFolderKey = QStringLiteral("Startup/DataFolder");
// Set just before the question about earlier files is shown; once true, offerEarlierFiles returns
// without asking.
const QString kEarlierAskedKey = QStringLiteral("Startup/EarlierFilesAsked");
} // namespace

MainWindow::MainWindow(QWidget *parent) : MainWindow(Services{}, parent) {}

// Members are initialized in the header's declaration order, so the Qt messenger and dialog runner
// exist before the references that may bind to them. Services passed in must outlive the window,
// which keeps only references to them. The program folder falls back in steps: the given program
// folder, then the given data folder, then the program's own.
MainWindow::MainWindow(const Services &services, QWidget *parent)
    : QMainWindow(parent),
      m_ui(std::make_unique<Ui::MainWindow>()),
      m_qtMessenger(this),
      m_messenger(services.messenger ? *services.messenger : static_cast<Messenger &>(m_qtMessenger)),
      m_dialogs(services.dialogs ? *services.dialogs : static_cast<DialogRunner &>(m_qtDialogs)),
      m_fileMessages(m_messenger, [this](const QString &s) { setStatus(s); }),
      m_opener(m_state, m_fileMessages, *this),
      m_programFolder(!services.programFolder.isEmpty() ? AppFolder::withSlash(services.programFolder)
                      : !services.dataFolder.isEmpty() ? AppFolder::withSlash(services.dataFolder)
                                                       : AppFolder::programFolder()),
      m_givenDataFolder(services.dataFolder)
{
    // Comes before setupUi and the font measuring below, so both already see the substitutes.
    installFontSubstitutes();
    // Every window of the program, dialogs and message boxes too, shows the logo.
    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(Pictures::image(QuoteDocument::logoPicture()))));
    initResources();
    m_ui->setupUi(this);
    m_ui->mdiArea->setBackground(QColor(0, 128, 128));
    m_childKeys = new ChildWindowKeys(m_ui->mdiArea);
    // Status fields keep their widths whatever they show, so a new status text
    // never moves the strip or changes the window's size limits.
    const QFontMetrics fm(m_ui->picStatus->font());
    // "OFF" is the longer of the two texts setInvTracking shows; 12 pixels are added to its width.
    m_ui->lbInvTracking->setFixedWidth(fm.horizontalAdvance(QStringLiteral("OFF")) + 12);
    m_ui->lbdata->setMinimumWidth(fm.horizontalAdvance(QString(16, u'x')));
    m_menus = new ContextMenus(this);
    // The context is built from *m_menus, so the menus must be created first.
    m_ctx = std::make_unique<UiContext>(UiContext{m_state, m_messenger, m_dialogs, *m_menus, *this, m_printers});
    m_quoteEditors = std::make_unique<QuoteEditorHost>(*m_ctx, this);
    // The host needs the context to be constructed and the context needs the host, so this pointer
    // is filled in afterwards.
    m_ctx->quoteEditors = m_quoteEditors.get();
    m_help = new HelpViewer(AppFolder::helpFile(m_programFolder), this);
    wireMenus();
    makeGuide();
    // A server that asks for a password nobody stored asks the user, over this window.
    ServerPassword::setAsker([this](const QString &profile, const QString &user, QString *password) {
        return ServerPasswordBox::ask(m_dialogs, this, profile, user, password);
    });
    // Sized before it is shown, so the window system gets its size hints once.
    layout()->activate();
}

MainWindow::~MainWindow()
{
    // The asker is held outside this object and its lambda captured this window, so it is cleared
    // here; a later password request would otherwise call through a dangling pointer.
    ServerPassword::setAsker({});
}

// Qt tries the requested family first and turns to the substitute when it is not installed, so a
// machine that has the original fonts keeps them. The table is process-wide.
void MainWindow::installFontSubstitutes()
{
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("small fonts"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("times new roman"), QStringLiteral("Liberation Serif"));
    QFont::insertSubstitution(QStringLiteral("courier new"), QStringLiteral("Liberation Mono"));
}

// Connects the menu entries through onEntry, which adds the modal dialog check. Lambdas capturing
// `ui` by reference refer to the form m_ui owns, not to the local name, so they stay valid after
// this method returns.
void MainWindow::wireMenus()
{
    Ui::MainWindow &ui = *m_ui;
    onEntry(ui.mnuFileData, [this] { mnuFileDataClick(); });
    onEntry(ui.mnuFilePrintSetup, [this] { mnuFilePrintSetupClick(); });
    onEntry(ui.mnuFileExit, [this] { close(); });
    onEntry(ui.mnuWinTile, [&ui] { ui.mdiArea->tileSubWindows(); });
    onEntry(ui.mnuWinCascade, [&ui] { ui.mdiArea->cascadeSubWindows(); });
    onEntry(ui.mnuHelpAbout, [this] { mnuHelpAboutClick(); });
    onEntry(ui.mnuHelpUsing, [this] { m_help->open(); });
    onEntry(ui.mnuSalesCustomers, [this] { openChild(new CustomersWindow(*m_ctx), true); });
    onEntry(ui.mnuSalesUnpaid, [this] { openChild(new UnpaidInvoicesWindow(*m_ctx), true); });
    // The windows behind a chart open as their menu entries open them.
    onEntry(ui.mnuSalesGlance, [this, &ui] {
        // The chart window passes an entry's object name. trigger() runs the handler before it
        // returns, so the active sub-window read next is the one that entry opened or brought
        // forward. The result is null when no child is active.
        openChild(new BusinessGlanceWindow(*m_ctx, [this, &ui](const QString &entry) -> QWidget * {
                      if (auto *action = findChild<QAction *>(entry))
                          action->trigger();
                      QMdiSubWindow *sub = ui.mdiArea->activeSubWindow();
                      return sub ? sub->widget() : nullptr;
                  }),
                  true);
    });
    onEntry(ui.mnuInventoryItems, [this, &ui] {
        // There is one inventory window: the entry brings it forward once it is open.
        for (QMdiSubWindow *sub : ui.mdiArea->subWindowList()) {
            if (qobject_cast<InventoryWindow *>(sub->widget())) {
                ui.mdiArea->setActiveSubWindow(sub);
                return;
            }
        }
        openChild(new InventoryWindow(*m_ctx), true);
    });
    onEntry(ui.mnuAdminSystem, [this] { mnuAdminSystemClick(); });
    onEntry(ui.mnuAdminCompany, [this] { mnuAdminCompanyClick(); });
    onEntry(ui.mnuAdmCompress, [this] { maintenance().compact(); });
    onEntry(ui.mnuAdmRepair, [this] { maintenance().repair(); });

    // Entries whose windows are not part of the program yet: present, disabled.
    // Report entries carry their report code and option as properties.
    for (QAction *a : findChildren<QAction *>()) {
        // A report entry is recognised by having the reportCode property at all, so a code of 0
        // still counts. A missing reportOption reads as 0.
        if (a->property("reportCode").isValid())
            onEntry(a, [this, a] {
                openReport(a->property("reportCode").toInt(), a->property("reportOption").toInt());
            });
    }
    for (QAction *a : std::as_const(m_unavailable))
        a->setEnabled(false);
}

// Shared by onEntry and closeEvent, so menu entries and closing the frame follow the same rule.
bool MainWindow::modalDialogUp()
{
    return QApplication::activeModalWidget() != nullptr;
}

void MainWindow::onEntry(QAction *entry, std::function<void()> handler)
{
    // A modal dialog's exec() may still use the windows behind it: while one is up,
    // no entry opens or closes a window, however it is chosen (a key, the menu, or
    // the accessibility interface, which a modal dialog does not block).
    connect(entry, &QAction::triggered, this, [handler = std::move(handler)] {
        // Tested when the entry is triggered, not when it is connected, because dialogs come and
        // go during the connection's life.
        if (!modalDialogUp())
            handler();
    });
}

void MainWindow::enable(QAction *entry, bool on)
{
    entry->setEnabled(on && !m_unavailable.contains(entry));
}

// A menu is greyed out in the menu bar through its own action, so it can share the check made for
// entries.
void MainWindow::enable(QMenu *menu, bool on)
{
    enable(menu->menuAction(), on);
}

// The administration menu itself is not in this list: a second administration window may open
// while the first is up, but compaction and repair may not run.
QList<QAction *> MainWindow::lockedByAdministration() const
{
    return {m_ui->mnuAdmCompress, m_ui->mnuAdmRepair, m_ui->mnuReport->menuAction(),
            m_ui->mnuSales->menuAction(), m_ui->mnuInventory->menuAction()};
}

// The order matters: preferences and the data folder come first because the open routine works in
// that folder, and the frame is shown before any file is asked for. When no file is opened the
// window closes again and the event loop is not entered.
bool MainWindow::startUp()
{
    {
        QSettings store(kOrganization, kApplication);
        m_state.userSettings = UserPrefs::read(store);
        // A test's folder stands in for the user's data folder, not for one the user chose.
        const QString chosen = store.value(kDataFolderKey).toString();
        // A folder stored in the settings wins over one given to the constructor. The given one
        // counts only while nothing is stored, and with neither, dataFolder() gets an empty string
        // and picks the user's folder.
        m_state.programFolder = chosen.isEmpty() && !m_givenDataFolder.isEmpty()
                                    ? AppFolder::withSlash(m_givenDataFolder)
                                    : AppFolder::dataFolder(chosen);
        setUpDataFolder();
        // Must follow setUpDataFolder: canonicalPath() is empty for a folder that does not exist,
        // which would spoil the comparison made there, and files are moved into this folder.
        offerEarlierFiles(store);
    }
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        // Room for the customers window and the status strip side by side, but
        // never larger than the screen; the size the user left it at next time.
        const QRect avail = screen->availableGeometry();
        // With 1920 by 1080 available, 90% is 1728 by 972, so the window gets 1100 by 760; with
        // 1000 by 700 it gets 900 by 630.
        resize(qMin(1100, avail.width() * 9 / 10), qMin(760, avail.height() * 9 / 10));
        move(avail.center() - rect().center());
    }
    WindowPlacement::manage(this);
    // Settle the layout's size limits before the window exists, so they are not
    // pushed to an already shown window.
    layout()->activate();
    show();
    m_state.dataFileName.clear();
    // The busy pointer is turned off on both outcomes, so neither the closing window nor the guide
    // appears under an hourglass.
    if (!m_opener.openRoutine()) {
        m_messenger.setBusy(false);
        close();
        return false;
    }
    m_quoteEditors->quoteEditor();  // created hidden, last
    m_messenger.setBusy(false);
    guideIfNew();
    return true;
}

// Returns 0 when no data file was opened, so giving up at the file choice looks like a normal exit
// to the caller.
int MainWindow::run()
{
    if (!startUp())
        return 0;
    return QApplication::exec();
}

// An empty text means idle and shows "Ready"; other methods here pass QString() to reset the
// strip.
void MainWindow::setStatus(const QString &s)
{
    m_ui->lbStatus->setText(s.isEmpty() ? QStringLiteral("Ready") : s);
}

void MainWindow::setInvTracking(bool on)
{
    m_ui->lbInvTracking->setText(on ? QStringLiteral("ON") : QStringLiteral("OFF"));
}

// Child windows must pair each true with one false. With two such windows open the count is 2 and
// administration is disabled; closing one leaves 1 and it stays disabled; closing the second gives
// 0, which enables the menu and resets the status text.
void MainWindow::setUserCnt(bool adding)
{
    m_userCount += adding ? 1 : -1;
    if (m_userCount == 0) {
        enable(m_ui->mnuAdmin, true);
        setStatus(QString());
    } else {
        enable(m_ui->mnuAdmin, false);
    }
}

// Administration windows call this with true when they begin and false when they end, strictly in
// pairs. Opening two and closing one leaves the count at 1, so the menus stay locked; only the
// return to 0 unlocks them.
void MainWindow::admNotifyStatus(bool opened)
{
    if (opened) {
        ++m_adminCount;
        m_ui->lbStatus->setText(QStringLiteral("Database Locked"));
        for (QAction *a : lockedByAdministration())
            enable(a, false);
    } else {
        --m_adminCount;
    }
    if (m_adminCount == 0) {
        setStatus(QString());
        for (QAction *a : lockedByAdministration())
            enable(a, true);
        // Gives up the exclusive hold that adminGate obtained, so this must wait until the last
        // administration window has ended.
        m_opener.sharedReopen();
    }
}

// Tells the other child windows that data changed. `frm` is the object name of the window to leave
// out, normally the sender, so it does not refresh itself.
void MainWindow::updateViews(const QString &frm, int utype, const QString &msg, int code)
{
    for (QMdiSubWindow *sub : m_ui->mdiArea->subWindowList()) {
        QWidget *w = sub->widget();
        if (!w || w->objectName() == frm)
            continue;
        // indexOfMethod wants the normalized signature, in which `const QString &` becomes
        // `QString`. A child whose onUpdate has other parameter types is passed over silently.
        if (w->metaObject()->indexOfMethod("onUpdate(int,QString,int)") < 0)
            continue;
        // Sender and receivers live in the GUI thread, so this is a direct call: the views have
        // been updated when updateViews returns.
        QMetaObject::invokeMethod(w, "onUpdate", Q_ARG(int, utype), Q_ARG(QString, msg), Q_ARG(int, code));
    }
}

// A count above 0 means an earlier administration window already obtained the exclusive hold, so
// the file is not reopened for a second one.
bool MainWindow::adminGate()
{
    if (m_adminCount > 0)
        return true;
    return m_opener.exclusiveReopen();
}

// addSubWindow reparents the window, so from there on the frame owns it and the caller must not
// delete it. Key handling and placement are set up before the window is shown.
QMdiSubWindow *MainWindow::openChild(QWidget *window, bool cascade)
{
    BusyPointer busy(m_messenger);
    QMdiSubWindow *sub = m_ui->mdiArea->addSubWindow(window);
    m_childKeys->watch(sub);
    WindowPlacement::manage(sub, window);
    window->show();
    // Restored before the cascade instead of at the end of the scope, since the window is already
    // up.
    busy.restore();
    if (cascade) {
        // Cascading moves the windows; each keeps its own size and stays in the frame.
        QHash<QMdiSubWindow *, QSize> sizes;
        // Sizes are recorded first because cascadeSubWindows() resizes the windows as well as
        // moving them; fit() then gets each old size back.
        for (QMdiSubWindow *open : m_ui->mdiArea->subWindowList())
            sizes.insert(open, open->size());
        m_ui->mdiArea->cascadeSubWindows();
        for (QMdiSubWindow *open : m_ui->mdiArea->subWindowList())
            WindowPlacement::fit(open, sizes.value(open));
    }
    return sub;
}

void MainWindow::closeQuoteEditor()
{
    m_quoteEditors->closeQuoteEditor();
}

// Called back by the open routine, and answers through m_state. A start file is used once and
// skips the dialog; later calls ask the user. Clearing m_guideDue first keeps an earlier choice
// from starting the guide for this file.
void MainWindow::pickDataFile()
{
    m_guideDue = false;
    if (!m_startFile.isEmpty()) {
        const QFileInfo file(m_startFile);
        m_startFile.clear();
        // Canonical paths make links and different spellings of one folder compare equal. With
        // /home/a/data as the data folder, /home/a/data/shop.dat becomes "shop.dat", while
        // /mnt/shop.dat keeps its full path.
        m_state.dataFileName = QDir(file.absolutePath()).canonicalPath() == QDir(m_state.programFolder).canonicalPath()
                                   ? file.fileName()
                                   : file.absoluteFilePath();
        return;
    }
    ModalDialog<DataFileDialog> dialog(*m_ctx, this);
    dialog->run(m_dialogs);
    m_guideDue = dialog && dialog->madeEmptyBusiness();
}

// The quote editor is kept by its own host, so it is closed separately, after the child windows.
void MainWindow::closeChildWindows()
{
    m_ui->mdiArea->closeAllSubWindows();
    closeQuoteEditor();
}

void MainWindow::closeMainWindow()
{
    close();
}

// Starts the frame afresh for the new file: both counts return to 0 and the menus they govern are
// enabled. The file name and adminInfo must already be loaded into m_state, because the status
// strip is filled from them.
void MainWindow::dataFileOpened()
{
    m_adminCount = 0;
    m_userCount = 0;
    for (QMenu *menu : {m_ui->mnuAdmin, m_ui->mnuSales, m_ui->mnuReport, m_ui->mnuInventory})
        enable(menu, true);
    m_ui->lbdata->setText(m_state.dataFileShortName());
    m_ui->lbdata->setToolTip(m_state.fullDataPath());
    setStatus(QString());
    setInvTracking(m_state.adminInfo.invTracking);
}

DataFileMaintenance MainWindow::maintenance()
{
    return DataFileMaintenance(m_state, m_opener);
}

// Compares meta-object addresses, so only the exact class matches, not one derived from it. A
// minimized window is restored first, as activating it alone would leave it minimized.
bool MainWindow::bringUp(const QMetaObject &kind)
{
    for (QMdiSubWindow *sub : m_ui->mdiArea->subWindowList()) {
        if (!sub->widget() || sub->widget()->metaObject() != &kind)
            continue;
        if (sub->isMinimized())
            sub->showNormal();
        m_ui->mdiArea->setActiveSubWindow(sub);
        return true;
    }
    return false;
}

QWidget *MainWindow::childOf(const QMetaObject &kind) const
{
    for (QMdiSubWindow *sub : m_ui->mdiArea->subWindowList()) {
        if (sub->widget() && sub->widget()->metaObject() == &kind)
            return sub->widget();
    }
    return nullptr;
}

// The guide opens windows through the same handlers as the menus, so the exclusive hold and the
// single-window rule apply to it too. The window is looked up afterwards with childOf, which gives
// null when the handler did not open one.
void MainWindow::makeGuide()
{
    FirstRunGuide::Openers open;
    open.company = [this]() -> QWidget * {
        mnuAdminCompanyClick();
        return childOf(CompanyWindow::staticMetaObject);
    };
    open.system = [this](const QString &tabName) -> QWidget * {
        mnuAdminSystemClick();
        QWidget *system = childOf(SystemWindow::staticMetaObject);
        if (system) {
            auto *tabs = system->findChild<QTabWidget *>(QStringLiteral("SSTab1"));
            // The tab is switched only if both the tab widget and the named page are found;
            // otherwise the window opens on its current tab.
            if (QWidget *tab = system->findChild<QWidget *>(tabName); tabs && tab)
                tabs->setCurrentWidget(tab);
        }
        return system;
    };
    open.inventory = [this]() -> QWidget * {
        m_ui->mnuInventoryItems->trigger();
        return childOf(InventoryWindow::staticMetaObject);
    };
    open.newCustomer = [this] {
        // The editor receives only the context, so the new record travels in the shared buffer.
        // Assigning a fresh CustomerRec first drops whatever the previous customer left there.
        m_state.custBuffer = CustomerRec{};
        m_state.custBuffer.isNew = true;
        CustomerEditor::showFor(*m_ctx, this);
    };
    m_guide = new FirstRunGuide(*m_ctx, std::move(open), this);
}

// An open window is brought forward before the gate is tried, so choosing the entry again does not
// touch the data file. The quote editor is closed only once the gate has passed, so a refusal
// leaves it alone.
void MainWindow::mnuAdminSystemClick()
{
    // One window of a kind: a second would write over what the first shows.
    if (bringUp(SystemWindow::staticMetaObject) || !adminGate())
        return;
    closeQuoteEditor();
    auto *system = new SystemWindow(*m_ctx);
    // The window has not been given to the frame yet, so on a failed load this method has to
    // delete it itself.
    if (!system->loaded()) {
        system->close();  // ends the administration period it began
        delete system;
        return;
    }
    openChild(system, false);
}

// Follows the same steps as the system window, except that the quote editor stays as it is.
void MainWindow::mnuAdminCompanyClick()
{
    if (bringUp(CompanyWindow::staticMetaObject) || !adminGate())
        return;
    auto *company = new CompanyWindow(*m_ctx);
    if (!company->loaded()) {
        company->close();  // ends the administration period it began
        delete company;
        return;
    }
    openChild(company, false);
}

void MainWindow::mnuFileDataClick()
{
    const bool opened = m_opener.openRoutine();
    m_messenger.setBusy(false);
    if (opened)
        guideIfNew();
}

void MainWindow::guideIfNew()
{
    // Reads and clears the flag in one step, so one newly made business starts the guide once,
    // however often files are opened later.
    if (std::exchange(m_guideDue, false))
        m_guide->start();
}

void MainWindow::mnuFilePrintSetupClick()
{
    m_printers.run(m_dialogs, m_state, this);
}

void MainWindow::openReport(int kind, int option)
{
    ModalDialog<ReportWindow> report(*m_ctx, this);
    report->setUp(kind, option);
    // The window puts the pointer back once it has drawn the report.
    m_messenger.setBusy(true);
    m_dialogs.exec(*report);
    // Also covers a report window that was closed before it had drawn anything.
    m_messenger.setBusy(false);
}

void MainWindow::mnuHelpAboutClick()
{
    ModalDialog<AboutDialog> box(this);
    m_dialogs.exec(*box);
}

// mkpath() succeeds when the folder already exists, so the alert means it really could not be
// made. Start-up continues after it.
void MainWindow::setUpDataFolder()
{
    if (!QDir().mkpath(m_state.programFolder))
        m_messenger.alert(QStringLiteral("The data folder %1 cannot be made.").arg(m_state.programFolder));
}

// Asks only if no folder comes from the environment, the question was not put before, no folder is
// stored, and the program folder differs from the data folder. It may change
// m_state.programFolder, so it has to run before a data file is opened.
void MainWindow::offerEarlierFiles(QSettings &store)
{
    const QString earlier = m_programFolder;
    if (AppFolder::folderFromEnvironment() || store.value(kEarlierAskedKey).toBool() ||
        !store.value(kDataFolderKey).toString().isEmpty() ||
        QDir(earlier).canonicalPath() == QDir(m_state.programFolder).canonicalPath())
        return;
    // Returns before the asked key is written, so with nothing to move a later start looks again.
    const QStringList files = AppFolder::dataFiles(earlier);
    if (files.isEmpty())
        return;
    // Written before the box appears, so a run that ends while the question is up does not ask
    // again.
    store.setValue(kEarlierAskedKey, true);
    const MsgAnswer answer = m_messenger.show(
        QStringLiteral("Tallyman now keeps its data files in %1, where deleting the build cannot take them.\n\n"
                       "Data files of an earlier run are in %2: %3.\n\n"
                       "Yes moves them (and their backups) to the new folder; No keeps using them where they are.")
            .arg(m_state.programFolder, earlier, files.join(QStringLiteral(", "))),
        QStringLiteral("Tallyman"), MsgIcon::Question, MsgButtons::YesNo);
    // Anything but Yes counts as No. The earlier folder is stored as the chosen one, which startUp
    // reads next time, and is also put to use for this run.
    if (answer != MsgAnswer::Yes) {
        store.setValue(kDataFolderKey, earlier);
        m_state.programFolder = AppFolder::dataFolder(earlier);
        return;
    }
    // Each file is moved or left on its own, so one failure does not undo the others. The reasons
    // are gathered into a single message, one line per file that stays.
    QStringList problems;
    for (const DataFileMove::Outcome &o : DataFileMove::moveAll(earlier, m_state.programFolder)) {
        switch (o.result) {
        case DataFileMove::Result::Moved:
            break;
        case DataFileMove::Result::NameTaken:
            problems << QStringLiteral("%1 stays in %2: the new folder has a file of that name.").arg(o.name, earlier);
            break;
        case DataFileMove::Result::InUse:
            problems << QStringLiteral("%1 stays in %2: another copy of Tallyman has it open.").arg(o.name, earlier);
            break;
        case DataFileMove::Result::Failed:
            problems << QStringLiteral("%1 stays in %2: %3").arg(o.name, earlier, o.error);
            break;
        }
    }
    if (!problems.isEmpty())
        m_messenger.alert(problems.join(u'\n'));
}

// Opens the store under the same organization and application names as startUp, so the next start
// reads what is written here.
void MainWindow::savePreferences()
{
    QSettings store(kOrganization, kApplication);
    m_state.userSettings.save(store);
}

// Can be refused at two points, a modal dialog or a child window that stays open, and nothing of
// the shutdown below has happened by then. Preferences are therefore saved only when the window
// really closes.
void MainWindow::closeEvent(QCloseEvent *event)
{
    // Not while a modal dialog is up: its exec() runs inside the windows that would close.
    if (modalDialogUp()) {
        event->ignore();
        return;
    }
    // Every other window closes first, each by its own close logic; one that
    // refuses keeps the program running.
    m_ui->mdiArea->closeAllSubWindows();
    for (QMdiSubWindow *sub : m_ui->mdiArea->subWindowList()) {
        // A closed sub-window can still be listed while its deletion is pending, so visibility,
        // not presence in the list, shows which one refused.
        if (sub->isVisible()) {
            event->ignore();
            return;
        }
    }
    closeQuoteEditor();
    m_help->closeWindow();
    // The database is released only after the child windows, the quote editor and the help window
    // are closed, so their closing code can still use it.
    m_state.mainDb.reset();
    savePreferences();
    event->accept();
}
