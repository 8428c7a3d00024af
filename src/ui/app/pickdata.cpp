/*
 * Lets the user pick the data file to work with and leaves the answer in the shared
 * AppState::DataFileName: a bare name for a file in the program folder, an absolute path for one
 * elsewhere. The constructor fills the list and settles which buttons may be used. Ok, New and
 * Browse then store a name and accept, while Cancel and reject() clear it.
 */
#include "ui/app/pickdata.h"

#include "core/app/appfolder.h"
#include "core/app/appstate.h"
#include "paint/messenger.h"
#include "core/app/newdatafile.h"
#include "core/app/recentfiles.h"
#include "ui/app/newdata.h"
#include "ui/app/ui_pickdata.h"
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

PickData::PickData(UiContext &ctx, QWidget *parent) : QDialog(parent), m_ui(std::make_unique<Ui::PickData>()), m_ctx(ctx)
{
    m_ui->setupUi(this);
    WindowPlacement::manage(this);
    m_ui->Label2->setText(hint());
    // Sized before it is shown, so the window system gets its size hints once.
    layout()->activate();
    connect(m_ui->cmdOK, &QPushButton::clicked, this, &PickData::cmdOK_Click);
    connect(m_ui->cmdCancel, &QPushButton::clicked, this, &PickData::cmdCancel_Click);
    connect(m_ui->cmdNew, &QPushButton::clicked, this, &PickData::cmdNew_Click);
    connect(m_ui->cmdBrowse, &QPushButton::clicked, this, &PickData::cmdBrowse_Click);

    // The move sets the client area's centre on the screen's: with a 1920x1040 area at 0,0 and a
    // 400x300 dialog, 959,519 less 199,149 gives 760,370.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - rect().center());
    }

    AppState &state = ctx.state;
    // Bare names of the program folder come first, then the recent files kept elsewhere as paths.
    QStringList files = AppFolder::dataFiles(state.ProgramFolder);
    {
        QSettings store(QStringLiteral("Tallyman"), QStringLiteral("Tallyman"));
        const QString folder = QDir(state.ProgramFolder).canonicalPath();
        for (const QString &recent : RecentFiles::read(store)) {
            // Canonical folders are compared, so a recent path that reaches the program folder
            // through a link or ".." does not list the same file twice.
            if (QFileInfo(recent).canonicalPath() != folder)
                files << recent;
        }
    }
    m_ui->Fi->addItems(files);
    // Returns before any row is selected, because the list has none.
    if (files.isEmpty()) {
        // Nothing to choose yet: making a business is the way on, and Cancel the way out.
        m_noFiles = true;
        state.DataFileName.clear();
        m_ui->Label2->setText(noFilesHint(state.ProgramFolder));
        m_ui->cmdOK->setDefault(false);
        m_ui->cmdNew->setDefault(true);
        m_ui->cmdNew->setFocus();
        m_ui->cmdCancel->setEnabled(true);
        return;
    }
    // With a data file open the user may keep it; at start-up a file must be chosen.
    m_ui->cmdCancel->setEnabled(!state.DataFileName.isEmpty());
    // The default name is filled in only after Cancel was set from the name found on entry; done
    // earlier, it would enable Cancel at start-up.
    if (state.DataFileName.isEmpty())
        state.DataFileName = AppFolder::defaultDataFile();
    // The index in files serves as the row number, so the list must keep the order of files.
    const int match = files.indexOf(state.DataFileName);
    if (match >= 0) {
        m_ui->Fi->setCurrentRow(match);
        return;
    }
    // With "old.mdb" in the state and only "a.mdb" and "b.mdb" listed, indexOf gives -1: row 0 is
    // marked and the state's name is cleared, so "a.mdb" counts only once the user confirms it.
    if (m_ui->Fi->selectedItems().isEmpty()) {
        m_ui->Fi->setCurrentRow(0);
        state.DataFileName.clear();
    }
}

PickData::~PickData() = default;

QString PickData::hint()
{
    return QStringLiteral("You can always press F1 for context sensitive help. In some windows (when indicated),  "
                          "press Alt \"H\" for quick Hints.  To select different data, use \"Data\" in the  File menu.");
}

QString PickData::noFilesHint(const QString &folder)
{
    return QStringLiteral("There is no data file in %1 yet. Make a business with \"New\" (an empty one, or the "
                          "demonstration business to try Tallyman), or find a data file elsewhere with \"Browse\".")
        .arg(folder);
}

// The main window is fetched from m_ctx before exec(), so that clearing the status afterwards
// reads no member.
int PickData::run(DialogRunner &dialogs)
{
    // Nothing of the dialog is touched after exec(): its parent may have deleted it.
    MainWindowOps &main = m_ctx.main;
    main.SetStatus(QStringLiteral("Selecting data"));
    const int result = dialogs.exec(*this);
    main.SetStatus(QString());
    return result;
}

// With the program folder /data, /data/shop.mdb is stored as "shop.mdb", the form the list uses.
// /other/shop.mdb keeps its full path and is also put in the recent files, which is how it gets
// listed next time.
void PickData::choose(const QString &path)
{
    const QFileInfo file(path);
    if (file.canonicalPath() == QDir(m_ctx.state.ProgramFolder).canonicalPath()) {
        m_ctx.state.DataFileName = file.fileName();
    } else {
        m_ctx.state.DataFileName = file.absoluteFilePath();
        QSettings store(QStringLiteral("Tallyman"), QStringLiteral("Tallyman"));
        RecentFiles::add(store, file.absoluteFilePath());
    }
    accept();
}

void PickData::cmdNew_Click()
{
    ModalDialog<NewData> ask(this);
    // The null test comes before any member is read: the box is a child of this dialog, so if it
    // is gone this dialog may be gone too.
    if (m_ctx.dialogs.exec(*ask) != QDialog::Accepted || !ask)
        return;
    const QString folder = m_ctx.state.ProgramFolder;
    const QString name = ask->fileName();
    NewDataFile::Outcome made;
    {
        // The inner block ends the busy pointer before a message is shown; made is declared
        // outside it to outlive it. The path is joined without adding a separator, so
        // ProgramFolder must end with one.
        BusyPointer busy(m_ctx.messenger);
        made = NewDataFile::create(folder + name, ask->kind());
    }
    // Only Made closes this dialog; after the other results it stays open for another try.
    switch (made.result) {
    case NewDataFile::Result::Made:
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

void PickData::cmdBrowse_Click()
{
    const QString path = m_ctx.dialogs.openFileName(this, QStringLiteral("Open a data file"), m_ctx.state.ProgramFolder,
                                                    QStringLiteral("Data files (*.mdb *.MDB);;All files (*)"));
    // An empty path means the user cancelled, and the state is left as it was.
    if (!path.isEmpty())
        choose(path);
}

// Reads the selection, not the current row, so a row that is current but not selected gives "".
QString PickData::selectedName() const
{
    const QList<QListWidgetItem *> chosen = m_ui->Fi->selectedItems();
    return chosen.isEmpty() ? QString() : chosen.first()->text();
}

void PickData::cmdOK_Click()
{
    const QString name = selectedName();
    if (name.isEmpty()) {
        m_ctx.messenger.beep();
        return;
    }
    // An absolute entry is one of the recent files and goes through choose(), which records it as
    // used again; a bare name is already in its stored form.
    if (QDir::isAbsolutePath(name)) {
        choose(name);
        return;
    }
    m_ctx.state.DataFileName = name;
    accept();
}

void PickData::cmdCancel_Click()
{
    m_ctx.state.DataFileName.clear();
    // Calls the base class directly: the reject() override leads back here and would recurse
    // without end.
    QDialog::reject();
}

void PickData::reject()
{
    // Any way of closing the dialog but "&Ok" leaves without a file.
    cmdCancel_Click();
}

void PickData::keyPressEvent(QKeyEvent *event)
{
    // Esc is the Cancel button: while Cancel is disabled it does nothing.
    if (event->key() == Qt::Key_Escape && !m_ui->cmdCancel->isEnabled())
        return;
    // With Cancel enabled, Esc goes on to QDialog, which calls the reject() override and so clears
    // the name.
    QDialog::keyPressEvent(event);
}
