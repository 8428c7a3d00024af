/*
 * Lets the user edit the company texts and the logo, and writes them back on Save. load() puts the
 * stored texts into the boxes through StoredText, remembers them in m_stored and sets m_loaded
 * last. chooseLogo() and removeLogo() change just the bytes held in m_logo and set m_logoChanged;
 * nothing is written until saveClicked() finds no blank box. The constructor reports the start of
 * the administration period before loading, and closeEvent() reports its end once.
 */
#include "ui/admin/companywindow.h"

#include "core/admin/companyinfo.h"
#include "core/admin/companylogo.h"
#include "core/app/appstate.h"
#include "paint/messenger.h"
#include "paint/logopicture.h"
#include "ui/common/childwindowkeys.h"
#include "ui/common/dialogrunner.h"
#include "ui/common/mainwindowops.h"
#include "ui/common/plaintextfilter.h"
#include "ui/common/storedtext.h"
#include "ui/common/uicontext.h"
#include "ui_companywindow.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QPixmap>

namespace {
// Boxes white with black text, labels pale yellow, frames the window's own colour.
const QString kBoxStyle = QStringLiteral("color: black; background-color: white;");
const QString kLabelStyle = QStringLiteral("color: black; background-color: #FFFFC0;");
} // namespace

CompanyWindow::CompanyWindow(UiContext &ctx, QWidget *parent) : QWidget(parent), m_ui(std::make_unique<Ui::CompanyWindow>()), m_ctx(ctx)
{
    m_ui->setupUi(this);
    // Wide enough for a business's name, phone line or address at a glance.
    for (QLineEdit *box : findChildren<QLineEdit *>()) {
        box->setStyleSheet(kBoxStyle);
        // Room for 36 average characters in the box's own font: at 7 pixels each, at least 252
        // pixels.
        box->setMinimumWidth(box->fontMetrics().averageCharWidth() * 36);
    }
    m_ui->txtFooter->setStyleSheet(kBoxStyle);
    for (QLabel *label : findChildren<QLabel *>())
        label->setStyleSheet(kLabelStyle);
    connect(m_ui->cmdSave, &QPushButton::clicked, this, &CompanyWindow::saveClicked);
    connect(m_ui->cmdCancel, &QPushButton::clicked, this, [this] { ChildWindowKeys::closeChild(this); });
    connect(m_ui->cmdLogo, &QPushButton::clicked, this, &CompanyWindow::chooseLogo);
    connect(m_ui->cmdRemoveLogo, &QPushButton::clicked, this, &CompanyWindow::removeLogo);
    // picLogo is a QLabel too and has just been given the label colours by the loop above, so this
    // line must come after it.
    m_ui->picLogo->setStyleSheet(kBoxStyle);
    // Sent before load(), because closeEvent() sends the matching false whether or not loading
    // succeeded.
    m_ctx.main.admNotifyStatus(true);
    load();
}

// Defined here, where Ui::CompanyWindow is a complete type: the unique_ptr member could not delete
// it from the header's forward declaration.
CompanyWindow::~CompanyWindow() = default;

void CompanyWindow::load()
{
    QStringList stored;
    QList<int> sizes;
    if (const DbError e = CompanyInfo::load(m_ctx.state.db(), &stored, &sizes)) {
        m_ctx.messenger.alert(QStringLiteral("Error:") + e.description);
        return;
    }
    // A stored text longer than its column (a file written elsewhere) is shown
    // whole: a box never cuts what the file holds.
    QLineEdit *const lines[] = {m_ui->txtCompany, m_ui->txtPhone, m_ui->txtAddress, m_ui->txtCityStZip, m_ui->txtHeader};
    // f indexes the box, its column size and later its stored text, so the array above must keep
    // the order of the CompanyInfo fields that come before Footer.
    for (int f = 0; f < CompanyInfo::Footer; ++f) {
        lines[f]->setMaxLength(sizes[f]);
        m_texts << StoredText::attach(lines[f]);
    }
    // The footer is one paragraph that the printout wraps: Enter is refused, and a
    // pasted line break becomes a blank. The stored text is shown as it is.
    auto *footer = new PlainTextFilter(m_ui->txtFooter, m_ctx.messenger, 32, 0xFFFF, QString(), sizes[CompanyInfo::Footer]);
    // Appended last, so that m_texts has the footer at index CompanyInfo::Footer, as the loop
    // below and texts() need.
    m_texts << StoredText::attach(m_ui->txtFooter, footer);
    for (int f = 0; f < CompanyInfo::FieldCount; ++f)
        m_texts[f]->show(stored[f]);
    m_stored = stored;
    if (const DbError e = CompanyLogo::load(m_ctx.state.db(), &m_logo, &m_storedTooLarge)) {
        m_ctx.messenger.alert(QStringLiteral("Error:") + e.description);
        return;
    }
    showLogo();
    m_loaded = true;
}

void CompanyWindow::showLogo()
{
    QLabel *const label = m_ui->picLogo;
    const LogoPicture picture(m_logo);
    if (!picture.isNull()) {
        const qreal ratio = devicePixelRatioF();
        const QSize box = label->minimumSize();
        // The picture is fitted into the label's minimum size, which does not vary with the
        // window. A 400x100 picture in a 200x100 box is shown at 200x50; with a device ratio of 2
        // it is drawn at 400x100 pixels and marked with that ratio, so it stays sharp at the same
        // size. A very flat picture, say 2000x2, would scale to height 0, hence the lower bound of
        // 1x1.
        const QSize shown = picture.size().scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
        QImage image = picture.image(shown * ratio);
        image.setDevicePixelRatio(ratio);
        label->setPixmap(QPixmap::fromImage(image));
    } else if (m_storedTooLarge || !m_logo.isEmpty()) {
        label->setText(QStringLiteral("The stored logo cannot be read;\nno logo prints."));
    } else {
        label->setText(QStringLiteral("None: Tallyman's logo prints."));
    }
    // Also enabled for a stored logo that cannot be shown, so that the user can still remove it.
    m_ui->cmdRemoveLogo->setEnabled(m_storedTooLarge || !m_logo.isEmpty());
}

void CompanyWindow::chooseLogo()
{
    const QString path = m_ctx.dialogs.openFileName(this, QStringLiteral("Logo"), QString(),
                                                    QStringLiteral("Pictures (*.png *.jpg *.jpeg *.svg)"));
    if (path.isEmpty())
        return;
    const QString name = QFileInfo(path).fileName();
    QByteArray bytes;
    QString error;
    CompanyLogo::Outcome outcome = CompanyLogo::read(path, &bytes, &error);
    // Judged by its decoded size only once the bytes were read; a failed read keeps its own
    // outcome and error text.
    if (outcome == CompanyLogo::Outcome::Taken)
        outcome = CompanyLogo::judge(bytes, LogoPicture(bytes).size());
    QString refusal;
    switch (outcome) {
    case CompanyLogo::Outcome::Taken:
        break;
    case CompanyLogo::Outcome::Unreadable:
        refusal = QStringLiteral("Could not read '%1': %2").arg(name, error);
        break;
    case CompanyLogo::Outcome::TooLarge:
        refusal = QStringLiteral("'%1' is too large for a logo: choose a file of at most %2 MB and %3 pixels a side.")
                      .arg(name)
                      .arg(CompanyLogo::MaxBytes / (1024 * 1024))
                      .arg(CompanyLogo::MaxPixels);
        break;
    case CompanyLogo::Outcome::NotAPicture:
        refusal = QStringLiteral("'%1' is not a PNG, JPEG or SVG picture.").arg(name);
        break;
    }
    if (!refusal.isEmpty()) {
        m_ctx.messenger.alert(refusal, QStringLiteral("ERROR"), MsgIcon::Exclamation);
        return;
    }
    // Reached only by an accepted file: until here a refusal or a cancelled dialog leaves the
    // previous logo and its flags as they were.
    m_logo = bytes;
    m_storedTooLarge = false;
    m_logoChanged = true;
    showLogo();
}

// With m_logoChanged set, saveClicked() passes an empty byte array, which means something
// different from the nullopt it passes for an untouched logo.
void CompanyWindow::removeLogo()
{
    m_logo.clear();
    m_storedTooLarge = false;
    m_logoChanged = true;
    showLogo();
}

QStringList CompanyWindow::texts() const
{
    QStringList out;
    for (const StoredText *t : m_texts)
        out << t->text();
    return out;
}

void CompanyWindow::saveClicked()
{
    const QStringList typed = texts();
    // firstBlank() answers FieldCount when no text is blank; any other answer indexes the boxes
    // below, which follow the field order.
    if (const CompanyInfo::Field blank = CompanyInfo::firstBlank(typed); blank != CompanyInfo::FieldCount) {
        // Named by its box, which gets the focus: every box is printed on the documents.
        QWidget *const boxes[] = {m_ui->txtCompany, m_ui->txtPhone,  m_ui->txtAddress,
                                  m_ui->txtCityStZip, m_ui->txtHeader, m_ui->txtFooter};
        QWidget *box = boxes[blank];
        m_ctx.messenger.alert(emptyBoxMessage(box->accessibleName()), QStringLiteral("ERROR"), MsgIcon::Exclamation);
        box->setFocus();
        return;
    }
    // Only what the user changed is written; the rest stays as the file holds it now.
    if (const DbError e = CompanyInfo::save(m_ctx.state, m_stored, typed,
                                            m_logoChanged ? std::optional<QByteArray>(m_logo) : std::nullopt)) {
        m_ctx.messenger.alert(QStringLiteral("Could not save:") + e.description, QStringLiteral("ERROR"),
                              MsgIcon::Exclamation);
        return;
    }
    // Reached only after a successful save; a failure leaves the window open with everything the
    // user typed.
    ChildWindowKeys::closeChild(this);
}

void CompanyWindow::closeEvent(QCloseEvent *event)
{
    // A window can receive more than one close event; the flag keeps the end of the administration
    // period from being reported twice.
    if (!m_unloaded) {
        m_unloaded = true;
        m_ctx.main.admNotifyStatus(false);
    }
    event->accept();
}

bool CompanyWindow::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        m_ctx.messenger.setBusy(false);
    return QWidget::event(event);
}
