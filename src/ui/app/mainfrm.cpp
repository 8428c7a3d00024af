/*
 * Builds the main window around an MDI area and ties together menus, child windows, the opening of
 * data files and shutdown. run calls startUp, which settles preferences and the data folder, shows
 * the window and opens a data file, and enters the event loop only if that worked. Menu entries
 * pass through onEntry, and most child windows come in through openChild. Two counters, moved by
 * SetUserCnt and AdmNotifyStatus, decide which menus are enabled and when the database goes back
 * to shared use.
 */
#include "ui/app/mainfrm.h"

#include "core/app/appfolder.h"
#include "core/app/datafilemove.h"
#include "core/printing/quotedocument.h"
#include "paint/pictures.h"
#include "ui/admin/company.h"
#include "ui/admin/system.h"
#include "ui/app/aboutbox.h"
#include "ui/app/firstrunguide.h"
#include "ui/app/helpviewer.h"
#include "ui/app/pickdata.h"
#include "ui/app/ui_mainfrm.h"
#include "ui/common/childwindowkeys.h"
#include "ui/common/contextmenus.h"
#include "ui/common/modaldialog.h"
#include "ui/common/uicontext.h"
#include "ui/customers/customeredit.h"
#include "ui/common/windowplacement.h"
#include "ui/charts/businessglance.h"
#include "ui/customers/customers.h"
#include "ui/customers/ovdueinv.h"
#include "ui/inventory/inventory.h"
#include "ui/printing/reports.h"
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
    // Q_INIT_RESOURCE cannot be used inside a namespace, so this function stands outside the
    // unnamed one below.
    Q_INIT_RESOURCE(tallyman);
}

namespace {
// QSettings finds its store by this pair of names; changing either would leave the saved
// preferences and the chosen data folder behind.
const QString kOrganization = QStringLiteral("Tallyman");
const QString kApplication = QStringLiteral("Tallyman");
// A folder the user chose to keep the data files in (the program folder of an earlier run).
const QString kDataFolderKey = QStringLiteral("Startup/DataFolder");
const QString kEarlierAskedKey = QStringLiteral("Startup/EarlierFilesAsked");
} // namespace

MainFrm::MainFrm(QWidget *parent) : MainFrm(Services{}, parent) {}

// A service that is not given falls back to the window's own Qt version. The program folder is the
// first one set of the given program folder, the given data folder and the one AppFolder finds.
MainFrm::MainFrm(const Services &services, QWidget *parent)
    : QMainWindow(parent),
      m_ui(std::make_unique<Ui::MainFrm>()),
      m_qtMessenger(this),
      m_messenger(services.messenger ? *services.messenger : static_cast<Messenger &>(m_qtMessenger)),
      m_dialogs(services.dialogs ? *services.dialogs : static_cast<DialogRunner &>(m_qtDialogs)),
      m_fileMessages(m_messenger, [this](const QString &s) { SetStatus(s); }),
      m_opener(m_state, m_fileMessages, *this),
      m_programFolder(!services.programFolder.isEmpty() ? AppFolder::withSlash(services.programFolder)
                      : !services.dataFolder.isEmpty() ? AppFolder::withSlash(services.dataFolder)
                                                       : AppFolder::programFolder()),
      m_givenDataFolder(services.dataFolder)
{
    installFontSubstitutes();
    // Every window of the program, dialogs and message boxes too, shows the logo.
    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(Pictures::image(QuoteDocument::logoPicture()))));
    // Done before setupUi, so that pictures named in the form can be found.
    initResources();
    m_ui->setupUi(this);
    m_ui->mdiArea->setBackground(QColor(0, 128, 128));
    m_childKeys = new ChildWindowKeys(m_ui->mdiArea);
    // Status fields keep their widths whatever they show, so a new status text
    // never moves the strip or changes the window's size limits.
    const QFontMetrics fm(m_ui->picStatus->font());
    m_ui->lbInvTracking->setFixedWidth(fm.horizontalAdvance(QStringLiteral("OFF")) + 12);
    // An explicit minimum takes the place of the text's width as the layout's lower bound, so a
    // long file name does not raise the window's own minimum.
    m_ui->lbdata->setMinimumWidth(fm.horizontalAdvance(QString(16, u'x')));
    m_menus = new ContextMenus(this);
    m_ctx = std::make_unique<UiContext>(UiContext{m_state, m_messenger, m_dialogs, *m_menus, *this, m_printers});
    m_quoteEditors = std::make_unique<QuoteEditorHost>(*m_ctx, this);
    // The host needs the context and the context points back to the host, so this pointer is
    // filled in once both exist.
    m_ctx->quoteEditors = m_quoteEditors.get();
    m_help = new HelpViewer(AppFolder::helpFile(m_programFolder), this);
    wireMenus();
    makeGuide();
    // Sized before it is shown, so the window system gets its size hints once.
    layout()->activate();
}

MainFrm::~MainFrm() = default;

// Qt turns to a substitute only when the named family is missing. Liberation Serif and Mono have
// the same character widths as Times New Roman and Courier New, so text laid out for those still
// fits.
void MainFrm::installFontSubstitutes()
{
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("small fonts"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("times new roman"), QStringLiteral("Liberation Serif"));
    QFont::insertSubstitution(QStringLiteral("courier new"), QStringLiteral("Liberation Mono"));
}

void MainFrm::wireMenus()
{
    Ui::MainFrm &ui = *m_ui;
    onEntry(ui.mnuFileData, [this] { mnuFileData_Click(); });
    onEntry(ui.mnuFilePrintSetup, [this] { mnuFilePrintSetup_Click(); });
    onEntry(ui.mnuFileExit, [this] { close(); });
    onEntry(ui.mnuWinTile, [&ui] { ui.mdiArea->tileSubWindows(); });
    onEntry(ui.mnuWinCascade, [&ui] { ui.mdiArea->cascadeSubWindows(); });
    onEntry(ui.mnuHelpAbout, [this] { mnuHelpAbout_Click(); });
    onEntry(ui.mnuHelpUsing, [this] { m_help->open(); });
    onEntry(ui.mnuSalesCustomers, [this] { openChild(new Customers(*m_ctx), true); });
    onEntry(ui.mnuSalesUnpaid, [this] { openChild(new OvDueInv(*m_ctx), true); });
    // The windows behind a chart open as their menu entries open them.
    onEntry(ui.mnuSalesGlance, [this, &ui] {
        // The callback triggers a menu entry by its object name and hands back the child window
        // that is active afterwards, or null when there is none. It relies on an opened or raised
        // window becoming the active one.
        openChild(new BusinessGlance(*m_ctx, [this, &ui](const QString &entry) -> QWidget * {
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
            if (qobject_cast<Inventory *>(sub->widget())) {
                ui.mdiArea->setActiveSubWindow(sub);
                return;
            }
        }
        openChild(new Inventory(*m_ctx), true);
    });
    onEntry(ui.mnuAdminSystem, [this] { mnuAdminSystem_Click(); });
    onEntry(ui.mnuAdminCompany, [this] { mnuAdminCompany_Click(); });
    onEntry(ui.mnuAdmCompress, [this] { maintenance().compact(); });
    onEntry(ui.mnuAdmRepair, [this] { maintenance().repair(); });

    // Entries whose windows are not part of the program yet: present, disabled.
    // Report entries carry their report code and option as properties.
    for (QAction *a : findChildren<QAction *>()) {
        // An action without this property gives an invalid QVariant and is passed over, so a new
        // report entry needs only its two properties in the form.
        if (a->property("reportCode").isValid())
            onEntry(a, [this, a] {
                openReport(a->property("reportCode").toInt(), a->property("reportOption").toInt());
            });
    }
    for (QAction *a : std::as_const(m_unavailable))
        a->setEnabled(false);
}

bool MainFrm::modalDialogUp()
{
    return QApplication::activeModalWidget() != nullptr;
}

void MainFrm::onEntry(QAction *entry, std::function<void()> handler)
{
    // A modal dialog's exec() may still use the windows behind it: while one is up,
    // no entry opens or closes a window, however it is chosen (a key, the menu, or
    // the accessibility interface, which a modal dialog does not block).
    connect(entry, &QAction::triggered, this, [handler = std::move(handler)] {
        if (!modalDialogUp())
            handler();
    });
}

void MainFrm::enable(QAction *entry, bool on)
{
    // Entries in m_unavailable stay disabled even when a whole group is switched on again.
    entry->setEnabled(on && !m_unavailable.contains(entry));
}

void MainFrm::enable(QMenu *menu, bool on)
{
    // A menu is switched through the action that shows it in the menu bar, so the entries inside
    // keep their own state.
    enable(menu->menuAction(), on);
}

// Locking and unlocking both read this one list, so that what was locked is also what is released.
QList<QAction *> MainFrm::lockedByAdministration() const
{
    return {m_ui->mnuAdmCompress, m_ui->mnuAdmRepair, m_ui->mnuReport->menuAction(),
            m_ui->mnuSales->menuAction(), m_ui->mnuInventory->menuAction()};
}

bool MainFrm::startUp()
{
    {
        // The store lives only in this block: its end writes out what offerEarlierFiles has set,
        // before the data file is opened.
        QSettings store(kOrganization, kApplication);
        m_state.UserSettings = UserPrefs::read(store);
        // A test's folder stands in for the user's data folder, not for one the user chose.
        const QString chosen = store.value(kDataFolderKey).toString();
        // The state's ProgramFolder holds the folder of the data files, while m_programFolder is
        // where the help file and an earlier run's files are looked for. A folder the user chose
        // wins over the given one.
        m_state.ProgramFolder = chosen.isEmpty() && !m_givenDataFolder.isEmpty()
                                    ? AppFolder::withSlash(m_givenDataFolder)
                                    : AppFolder::dataFolder(chosen);
        // The folder has to exist before files can be moved into it, and a folder that does not
        // exist has no canonical path to compare. offerEarlierFiles may still change
        // ProgramFolder.
        setUpDataFolder();
        offerEarlierFiles(store);
    }
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        // Room for the customers window and the status strip side by side, but
        // never larger than the screen; the size the user left it at next time.
        const QRect avail = screen->availableGeometry();
        // On an available area of 1920 by 1080 this gives 1100 by 760; on 1024 by 768 it gives
        // nine tenths, 921 by 691.
        resize(qMin(1100, avail.width() * 9 / 10), qMin(760, avail.height() * 9 / 10));
        move(avail.center() - rect().center());
    }
    // Follows the default size and place, which would otherwise overwrite those restored from the
    // last run.
    WindowPlacement::manage(this);
    // Settle the layout's size limits before the window exists, so they are not
    // pushed to an already shown window.
    layout()->activate();
    show();
    m_state.DataFileName.clear();
    // Without a data file at startup the program ends: the window closes and run returns without
    // an event loop.
    if (!m_opener.openRoutine()) {
        m_messenger.setBusy(false);
        close();
        return false;
    }
    m_quoteEditors->quoteEditor();  // created hidden, last
    m_messenger.setBusy(false);
    // Comes after the busy pointer is taken back, because the guide starts by asking a question.
    guideIfNew();
    return true;
}

int MainFrm::run()
{
    // The close in startUp came before any event loop, so it cannot end one; exec must not be
    // entered after it.
    if (!startUp())
        return 0;
    return QApplication::exec();
}

void MainFrm::SetStatus(const QString &s)
{
    m_ui->lbStatus->setText(s.isEmpty() ? QStringLiteral("Ready") : s);
}

void MainFrm::SetInvTracking(bool on)
{
    m_ui->lbInvTracking->setText(on ? QStringLiteral("ON") : QStringLiteral("OFF"));
}

// Calls must come in pairs. Two windows counting in make 2 and disable the Admin menu; the first
// to leave makes 1 and changes nothing, the second makes 0, which enables it again and resets the
// status.
void MainFrm::SetUserCnt(bool adding)
{
    m_userCount += adding ? 1 : -1;
    if (m_userCount == 0) {
        enable(m_ui->mnuAdmin, true);
        SetStatus(QString());
    } else {
        enable(m_ui->mnuAdmin, false);
    }
}

// Only the last administration window to leave unlocks the entries and reopens the database as
// shared. With System and Company both open, closing one takes the count from 2 to 1 and the lock
// stays.
void MainFrm::AdmNotifyStatus(bool opened)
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
        SetStatus(QString());
        for (QAction *a : lockedByAdministration())
            enable(a, true);
        m_opener.sharedReopen();
    }
}

void MainFrm::UpdateViews(const QString &frm, int utype, const QString &msg, int code)
{
    for (QMdiSubWindow *sub : m_ui->mdiArea->subWindowList()) {
        QWidget *w = sub->widget();
        // `frm` is an object name: child windows that bear it are left out of the notice.
        if (!w || w->objectName() == frm)
            continue;
        // Children need no common base class; one takes part by having an invokable onUpdate. The
        // signature is compared as text in Qt's normalized form, without spaces or const
        // references, and a window without a match is skipped.
        if (w->metaObject()->indexOfMethod("onUpdate(int,QString,int)") < 0)
            continue;
        QMetaObject::invokeMethod(w, "onUpdate", Q_ARG(int, utype), Q_ARG(QString, msg), Q_ARG(int, code));
    }
}

bool MainFrm::adminGate()
{
    // While an administration window is open the exclusive hold is already there, so a second
    // window does not ask for it again.
    if (m_adminCount > 0)
        return true;
    return m_opener.exclusiveReopen();
}

// The MDI area wraps `window` in a subwindow and takes ownership of it, so callers must not delete
// it afterwards. The key watch and the placement need that subwindow, so they follow addSubWindow,
// and they are in place before the window shows.
QMdiSubWindow *MainFrm::openChild(QWidget *window, bool cascade)
{
    BusyPointer busy(m_messenger);
    QMdiSubWindow *sub = m_ui->mdiArea->addSubWindow(window);
    m_childKeys->watch(sub);
    WindowPlacement::manage(sub, window);
    window->show();
    busy.restore();
    if (cascade) {
        // Cascading moves the windows; each keeps its own size and stays in the frame.
        QHash<QMdiSubWindow *, QSize> sizes;
        for (QMdiSubWindow *open : m_ui->mdiArea->subWindowList())
            sizes.insert(open, open->size());
        m_ui->mdiArea->cascadeSubWindows();
        for (QMdiSubWindow *open : m_ui->mdiArea->subWindowList())
            WindowPlacement::fit(open, sizes.value(open));
    }
    return sub;
}

void MainFrm::closeQuoteEditor()
{
    m_quoteEditors->closeQuoteEditor();
}

void MainFrm::pickDataFile()
{
    m_guideDue = false;
    // A start file is used once and then cleared, so a later choice from the File menu brings up
    // the dialog.
    if (!m_startFile.isEmpty()) {
        const QFileInfo file(m_startFile);
        m_startFile.clear();
        // Canonical paths make a link or another spelling of the data folder count as the same
        // place. With the data folder /data, /data/shop.mdb becomes shop.mdb, while
        // /other/shop.mdb keeps its whole path.
        m_state.DataFileName = QDir(file.absolutePath()).canonicalPath() == QDir(m_state.ProgramFolder).canonicalPath()
                                   ? file.fileName()
                                   : file.absoluteFilePath();
        return;
    }
    ModalDialog<PickData> dialog(*m_ctx, this);
    dialog->run(m_dialogs);
    m_guideDue = dialog && dialog->madeEmptyBusiness();
}

void MainFrm::closeChildWindows()
{
    m_ui->mdiArea->closeAllSubWindows();
    closeQuoteEditor();
}

void MainFrm::closeMainWindow()
{
    close();
}

void MainFrm::dataFileOpened()
{
    // A newly opened file starts with no users and no administration, so the counts are set
    // outright and the menus switched on without waiting for windows to count out.
    m_adminCount = 0;
    m_userCount = 0;
    for (QMenu *menu : {m_ui->mnuAdmin, m_ui->mnuSales, m_ui->mnuReport, m_ui->mnuInventory})
        enable(menu, true);
    m_ui->lbdata->setText(m_state.dataFileShortName());
    m_ui->lbdata->setToolTip(m_state.fullDataPath());
    SetStatus(QString());
    SetInvTracking(m_state.AdminInfo.InvTracking);
}

DataFileMaintenance MainFrm::maintenance()
{
    // Each command gets a fresh object that works on the shared state and opener, so nothing
    // carries over from one run to the next.
    return DataFileMaintenance(m_state, m_opener);
}

bool MainFrm::bringUp(const QMetaObject &kind)
{
    for (QMdiSubWindow *sub : m_ui->mdiArea->subWindowList()) {
        // Comparing meta-objects matches the exact class only; unlike qobject_cast, it does not
        // accept a subclass.
        if (!sub->widget() || sub->widget()->metaObject() != &kind)
            continue;
        if (sub->isMinimized())
            sub->showNormal();
        m_ui->mdiArea->setActiveSubWindow(sub);
        return true;
    }
    return false;
}

// Null here tells the guide that no window came up, and it then goes on to its next step.
QWidget *MainFrm::childOf(const QMetaObject &kind) const
{
    for (QMdiSubWindow *sub : m_ui->mdiArea->subWindowList()) {
        if (sub->widget() && sub->widget()->metaObject() == &kind)
            return sub->widget();
    }
    return nullptr;
}

void MainFrm::makeGuide()
{
    FirstRunGuide::Openers open;
    // The openers go through the menu's own handlers, so the exclusive gate and the reuse of an
    // open window hold for the guide too; the window is looked up afterwards.
    open.company = [this]() -> QWidget * {
        mnuAdminCompany_Click();
        return childOf(Company::staticMetaObject);
    };
    open.system = [this](const QString &tabName) -> QWidget * {
        mnuAdminSystem_Click();
        QWidget *system = childOf(System::staticMetaObject);
        if (system) {
            auto *tabs = system->findChild<QTabWidget *>(QStringLiteral("SSTab1"));
            // If the tab or the tab widget is not found, the window simply stays on the tab it
            // shows.
            if (QWidget *tab = system->findChild<QWidget *>(tabName); tabs && tab)
                tabs->setCurrentWidget(tab);
        }
        return system;
    };
    open.inventory = [this]() -> QWidget * {
        m_ui->mnuInventoryItems->trigger();
        return childOf(Inventory::staticMetaObject);
    };
    open.newCustomer = [this] {
        // The buffer is emptied first, so that nothing of an earlier customer is left in the new
        // record.
        m_state.CustBuffer = CustomerRec{};
        m_state.CustBuffer.isNew = true;
        CustomerEdit::showFor(*m_ctx, this);
    };
    m_guide = new FirstRunGuide(*m_ctx, std::move(open), this);
}

void MainFrm::mnuAdminSystem_Click()
{
    // One window of a kind: a second would write over what the first shows.
    if (bringUp(System::staticMetaObject) || !adminGate())
        return;
    // Reached only once exclusive access is granted; a refusal leaves the quote editor open.
    closeQuoteEditor();
    auto *system = new System(*m_ctx);
    if (!system->loaded()) {
        system->close();  // ends the administration period it began
        // The window has not gone to openChild yet, so the MDI area does not own it and it has to
        // be deleted here.
        delete system;
        return;
    }
    openChild(system, false);
}

void MainFrm::mnuAdminCompany_Click()
{
    if (bringUp(Company::staticMetaObject) || !adminGate())
        return;
    auto *company = new Company(*m_ctx);
    if (!company->loaded()) {
        company->close();  // ends the administration period it began
        delete company;
        return;
    }
    openChild(company, false);
}

void MainFrm::mnuFileData_Click()
{
    // Unlike at startup, a false result does not close the program here; it only leaves out the
    // guide.
    const bool opened = m_opener.openRoutine();
    m_messenger.setBusy(false);
    if (opened)
        guideIfNew();
}

void MainFrm::guideIfNew()
{
    // The flag is read and cleared in one step, so one new business starts the guide only once.
    if (std::exchange(m_guideDue, false))
        m_guide->start();
}

void MainFrm::mnuFilePrintSetup_Click()
{
    m_printers.run(m_dialogs, m_state, this);
}

void MainFrm::openReport(int kind, int option)
{
    ModalDialog<Reports> report(*m_ctx, this);
    report->SetUp(kind, option);
    // The window puts the pointer back once it has drawn the report.
    m_messenger.setBusy(true);
    m_dialogs.exec(*report);
    // Takes the pointer back also when the report was closed before it had drawn anything.
    m_messenger.setBusy(false);
}

void MainFrm::mnuHelpAbout_Click()
{
    ModalDialog<Aboutbox> box(this);
    m_dialogs.exec(*box);
}

void MainFrm::setUpDataFolder()
{
    // mkpath succeeds when the folder is already there. A failure is only reported, and startup
    // goes on.
    if (!QDir().mkpath(m_state.ProgramFolder))
        m_messenger.alert(QStringLiteral("The data folder %1 cannot be made.").arg(m_state.ProgramFolder));
}

void MainFrm::offerEarlierFiles(QSettings &store)
{
    const QString earlier = m_programFolder;
    // The question is dropped when the environment or an earlier choice has already settled the
    // folder, when it was put before, or when both paths lead to the same folder and there is
    // nothing to move.
    if (AppFolder::folderFromEnvironment() || store.value(kEarlierAskedKey).toBool() ||
        !store.value(kDataFolderKey).toString().isEmpty() ||
        QDir(earlier).canonicalPath() == QDir(m_state.ProgramFolder).canonicalPath())
        return;
    const QStringList files = AppFolder::dataFiles(earlier);
    if (files.isEmpty())
        return;
    // Noted before the question, so that ending the program at the box does not bring it back, but
    // only after files were found, so that a start without any does not use up the one question.
    store.setValue(kEarlierAskedKey, true);
    const MsgAnswer answer = m_messenger.show(
        QStringLiteral("Tallyman now keeps its data files in %1, where deleting the build cannot take them.\n\n"
                       "Data files of an earlier run are in %2: %3.\n\n"
                       "Yes moves them (and their backups) to the new folder; No keeps using them where they are.")
            .arg(m_state.ProgramFolder, earlier, files.join(QStringLiteral(", "))),
        QStringLiteral("Tallyman"), MsgIcon::Question, MsgButtons::YesNo);
    if (answer != MsgAnswer::Yes) {
        // Storing the earlier folder makes the next startUp read it as the chosen one; the line
        // below does the same for this run.
        store.setValue(kDataFolderKey, earlier);
        m_state.ProgramFolder = AppFolder::dataFolder(earlier);
        return;
    }
    QStringList problems;
    // Each file has an outcome of its own, and the reasons for those left behind are gathered into
    // one alert.
    for (const DataFileMove::Outcome &o : DataFileMove::moveAll(earlier, m_state.ProgramFolder)) {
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

void MainFrm::savePreferences()
{
    QSettings store(kOrganization, kApplication);
    m_state.UserSettings.save(store);
}

void MainFrm::closeEvent(QCloseEvent *event)
{
    // Not while a modal dialog is up: its exec() runs inside the windows that would close.
    if (modalDialogUp()) {
        event->ignore();
        return;
    }
    // Every other window closes first, each by its own close logic; one that
    // refuses keeps the program running.
    m_ui->mdiArea->closeAllSubWindows();
    // closeAllSubWindows returns no result, so a refusal is seen by a subwindow that is still
    // visible. The program then keeps running with its database open.
    for (QMdiSubWindow *sub : m_ui->mdiArea->subWindowList()) {
        if (sub->isVisible()) {
            event->ignore();
            return;
        }
    }
    closeQuoteEditor();
    m_help->closeWindow();
    // The database is let go only after the windows that work with it have closed.
    m_state.MainDb.reset();
    // Saved last, so that preferences changed while the windows closed are written too.
    savePreferences();
    event->accept();
}
