/*
 * Lets the user pick the data source to open and leaves the answer in AppState::dataFileName. The
 * constructor lists the sources and preselects one; Ok, New and Browse store a name and accept,
 * while Cancel and the other ways of closing clear it and reject. A source in the program folder
 * is held by its bare name and one elsewhere by its absolute path, and the preselection and
 * cmdOkClick() depend on that form.
 */
#include "ui/app/datafiledialog.h"

#include "core/app/appfolder.h"
#include "core/app/appstate.h"
#include "paint/messenger.h"
#include "core/app/newdatafile.h"
#include "core/app/recentfiles.h"
#include "core/data/server/serverprofile.h"
#include "ui/app/newbusinessdialog.h"
#include "ui/app/ui_datafiledialog.h"
#include "ui/common/modaldialog.h"
#include "ui/common/dialogrunner.h"
#include "ui/common/mainwindowops.h"
#include "ui/common/uicontext.h"
#include "ui/common/windowplacement.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>

DataFileDialog::DataFileDialog(UiContext &ctx, QWidget *parent) : QDialog(parent), m_ui(std::make_unique<Ui::DataFileDialog>()), m_ctx(ctx)
{
    m_ui->setupUi(this);
    WindowPlacement::manage(this);
    m_ui->Label2->setText(hint());
    // Sized before it is shown, so the window system gets its size hints once.
    layout()->activate();
    connect(m_ui->cmdOK, &QPushButton::clicked, this, &DataFileDialog::cmdOkClick);
    connect(m_ui->cmdCancel, &QPushButton::clicked, this, &DataFileDialog::cmdCancelClick);
    connect(m_ui->cmdNew, &QPushButton::clicked, this, &DataFileDialog::cmdNewClick);
    connect(m_ui->cmdBrowse, &QPushButton::clicked, this, &DataFileDialog::cmdBrowseClick);

    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // Puts the two centres on each other: with the area's centre at (960, 540) and a dialog of
        // 400 by 300, whose own centre is (199, 149), the top left corner goes to (761, 391).
        move(area.center() - rect().center());
    }

    AppState &state = ctx.state;
    // Entries are added in the order of this list, so an index found in it further down serves
    // directly as the row to select.
    const QStringList files = listedSources(state.programFolder);
    for (const QString &source : files)
        addEntry(source);
    if (files.isEmpty()) {
        // Nothing to choose yet: making a business is the way on, and Cancel the way out.
        m_noFiles = true;
        state.dataFileName.clear();
        m_ui->Label2->setText(noFilesHint(state.programFolder));
        m_ui->cmdOK->setDefault(false);
        m_ui->cmdNew->setDefault(true);
        m_ui->cmdNew->setFocus();
        m_ui->cmdCancel->setEnabled(true);
        return;
    }
    // With a data file open the user may keep it; at start-up a file must be chosen.
    m_ui->cmdCancel->setEnabled(!state.dataFileName.isEmpty());
    // The default name goes in only after Cancel has been decided from the name the dialog was
    // opened with; the other way round Cancel would be enabled at start-up too.
    if (state.dataFileName.isEmpty())
        state.dataFileName = AppFolder::defaultDataFile();
    if (const int match = files.indexOf(state.dataFileName); match >= 0) {
        m_ui->Fi->setCurrentRow(match);
        return;
    }
    // The name is not in the list. The first entry is offered instead, and the name is cleared so
    // that the state does not keep a source the user cannot see.
    if (m_ui->Fi->selectedItems().isEmpty()) {
        m_ui->Fi->setCurrentRow(0);
        state.dataFileName.clear();
    }
}

DataFileDialog::~DataFileDialog() = default;

QStringList DataFileDialog::listedSources(const QString &folder)
{
    QStringList sources = AppFolder::dataSources(folder);
    QSettings store(QStringLiteral("Tallyman"), QStringLiteral("Tallyman"));
    const QString canonical = QDir(folder).canonicalPath();
    for (const QString &recent : RecentFiles::read(store)) {
        // Recent files in the program folder are left out because dataSources() covers that
        // folder. Canonical paths are compared so that a symbolic link or a different spelling
        // does not list a file twice.
        if (QFileInfo(recent).canonicalPath() != canonical)
            sources << recent;
    }
    return sources;
}

QString DataFileDialog::entryText(const QString &source)
{
    if (!ServerProfile::isProfile(source))
        return source;
    // A profile is the business on the server, known by its name; one elsewhere says where it is.
    const QString name = ServerProfile::nameOf(source);
    // A profile named Shop at /srv/shop.tlyserver shows as "Shop (/srv/shop.tlyserver)", and one
    // in the program folder just as "Shop".
    return QDir::isAbsolutePath(source) ? QStringLiteral("%1 (%2)").arg(name, source) : name;
}

void DataFileDialog::addEntry(const QString &source)
{
    auto *entry = new QListWidgetItem(entryText(source), m_ui->Fi);
    // The visible text may be a profile's name, so the source itself is kept beside it for
    // selectedName() to return.
    entry->setData(Qt::UserRole, source);
    if (ServerProfile::isProfile(source))
        entry->setToolTip(QStringLiteral("Server profile %1").arg(source));
}

QString DataFileDialog::hint()
{
    return QStringLiteral("You can always press F1 for context sensitive help. In some windows (when indicated),  "
                          "press Alt \"H\" for quick Hints.  To select different data, use \"Data\" in the  File menu.");
}

QString DataFileDialog::noFilesHint(const QString &folder)
{
    return QStringLiteral("There is no data file in %1 yet. Make a business with \"New\" (an empty one, or the "
                          "demonstration business to try Tallyman), or find a data file or a server profile elsewhere with \"Browse\".")
        .arg(folder);
}

int DataFileDialog::run(DialogRunner &dialogs)
{
    // Nothing of the dialog is touched after exec(): its parent may have deleted it.
    MainWindowOps &main = m_ctx.main;
    main.setStatus(QStringLiteral("Selecting data"));
    const int result = dialogs.exec(*this);
    main.setStatus(QString());
    return result;
}

// With the program folder /opt/tally, /opt/tally/shop.mdb is stored as "shop.mdb". A file anywhere
// else keeps its full path and is also added to the recent files, from which listedSources()
// offers it next time. Accepts the dialog in both cases.
void DataFileDialog::choose(const QString &path)
{
    const QFileInfo file(path);
    if (file.canonicalPath() == QDir(m_ctx.state.programFolder).canonicalPath()) {
        m_ctx.state.dataFileName = file.fileName();
    } else {
        m_ctx.state.dataFileName = file.absoluteFilePath();
        QSettings store(QStringLiteral("Tallyman"), QStringLiteral("Tallyman"));
        RecentFiles::add(store, file.absoluteFilePath());
    }
    accept();
}

void DataFileDialog::cmdNewClick()
{
    ModalDialog<NewBusinessDialog> ask(this);
    // The second test comes after exec() on purpose: the inner dialog may have been destroyed
    // while it ran, and its fields are read below.
    if (m_ctx.dialogs.exec(*ask) != QDialog::Accepted || !ask)
        return;
    const QString folder = m_ctx.state.programFolder;
    const QString name = ask->fileName();
    NewDataFile::Outcome made;
    {
        BusyPointer busy(m_ctx.messenger);
        // The two are joined without a separator, so programFolder has to end in one.
        made = NewDataFile::create(folder + name, ask->kind());
    }
    switch (made.result) {
    case NewDataFile::Result::Made:
        // Set before choose(), because that call closes the dialog.
        m_madeEmpty = ask->kind() == NewDataFile::Kind::Empty;
        choose(folder + name);
        return;
    case NewDataFile::Result::Exists:
        m_ctx.messenger.alert(QStringLiteral("There is already a data file named %1 in %2. Choose another name.")
                                  .arg(name, folder));
        return;
    case NewDataFile::Result::NoFolder:
        m_ctx.messenger.alert(QStringLiteral("The folder %1 does not exist.").arg(folder));
        return;
    case NewDataFile::Result::FolderNotWritable:
        m_ctx.messenger.alert(QStringLiteral("You may not make files in the folder %1.").arg(folder));
        return;
    case NewDataFile::Result::Failed:
        m_ctx.messenger.alert(QStringLiteral("The data file %1 could not be made: %2").arg(name, made.error));
        return;
    }
}

void DataFileDialog::cmdBrowseClick()
{
    const QString path = m_ctx.dialogs.openFileName(this, QStringLiteral("Open a data file or server profile"),
                                                    m_ctx.state.programFolder, browseFilter());
    // An empty path means the user cancelled, and this dialog stays open.
    if (!path.isEmpty())
        choose(path);
}

QString DataFileDialog::browseFilter()
{
    return QStringLiteral("Data files and server profiles (*.mdb *.MDB *.tlyserver *.TLYSERVER);;"
                          "Data files (*.mdb *.MDB);;Server profiles (*.tlyserver *.TLYSERVER);;All files (*)");
}

QString DataFileDialog::selectedName() const
{
    const QList<QListWidgetItem *> chosen = m_ui->Fi->selectedItems();
    return chosen.isEmpty() ? QString() : chosen.first()->data(Qt::UserRole).toString();
}

void DataFileDialog::cmdOkClick()
{
    const QString name = selectedName();
    if (name.isEmpty()) {
        m_ctx.messenger.beep();
        return;
    }
    // An absolute path goes through choose() so that it is recorded as recently used; a bare name
    // is already in the form the state keeps.
    if (QDir::isAbsolutePath(name)) {
        choose(name);
        return;
    }
    m_ctx.state.dataFileName = name;
    accept();
}

void DataFileDialog::cmdCancelClick()
{
    m_ctx.state.dataFileName.clear();
    // Names the base class on purpose: this class's own reject() calls back into this method and
    // would recurse without end.
    QDialog::reject();
}

void DataFileDialog::reject()
{
    // Any way of closing the dialog but "&Ok" leaves without a file.
    cmdCancelClick();
}

// The check must come before the base class sees the key, as QDialog answers Esc with reject(),
// which would clear the name.
void DataFileDialog::keyPressEvent(QKeyEvent *event)
{
    // Esc is the Cancel button: while Cancel is disabled it does nothing.
    if (event->key() == Qt::Key_Escape && !m_ui->cmdCancel->isEnabled())
        return;
    QDialog::keyPressEvent(event);
}
