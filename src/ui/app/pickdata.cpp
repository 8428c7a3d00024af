#include "ui/app/pickdata.h"

#include "core/app/appfolder.h"
#include "core/app/appstate.h"
#include "core/common/messenger.h"
#include "ui/app/ui_pickdata.h"
#include "ui/common/dialogrunner.h"
#include "ui/common/mainwindowops.h"
#include "ui/common/uicontext.h"
#include "ui/common/windowplacement.h"

#include <QDir>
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

    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - rect().center());
    }

    AppState &state = ctx.state;
    // With a data file open the user may keep it; at start-up a file must be chosen.
    m_ui->cmdCancel->setEnabled(!state.DataFileName.isEmpty());

    const QStringList files = QDir(state.ProgramFolder)
                                  .entryList({QStringLiteral("*.mdb")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    m_ui->Fi->addItems(files);
    if (files.isEmpty()) {
        m_noFiles = true;
        state.DataFileName.clear();
        return;
    }
    if (state.DataFileName.isEmpty())
        state.DataFileName = AppFolder::defaultDataFile();
    const int match = files.indexOf(state.DataFileName);
    if (match >= 0) {
        m_ui->Fi->setCurrentRow(match);
        return;
    }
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

int PickData::run(DialogRunner &dialogs)
{
    // Nothing of the dialog is touched after exec(): its parent may have deleted it.
    MainWindowOps &main = m_ctx.main;
    main.SetStatus(QStringLiteral("Selecting data"));
    int result = QDialog::Rejected;
    if (m_noFiles)
        m_ctx.messenger.alert(QStringLiteral("Error, no database files(*.mdb) in ") + m_ctx.state.ProgramFolder);
    else
        result = dialogs.exec(*this);
    main.SetStatus(QString());
    return result;
}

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
    m_ctx.state.DataFileName = name;
    accept();
}

void PickData::cmdCancel_Click()
{
    m_ctx.state.DataFileName.clear();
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
    QDialog::keyPressEvent(event);
}
