/*
 * Runs a modal dialog that edits one customer held in the shared CustBuffer. The constructor
 * builds the form and loads it from the buffer, so a caller fills the buffer before calling
 * showFor(). text() and setText() hide that the notes sit in a multi-line box while the other
 * positions are line edits, and the buttons work through them. OK trims, checks, copies the form
 * back and stores it before closing; Cancel empties the buffer's text. Saved in the buffer carries
 * the outcome to the caller.
 */
#include "ui/customers/customeredit.h"

#include "core/app/appstate.h"
#include "core/common/messenger.h"
#include "core/customers/customerrecords.h"
#include "ui/common/dialogrunner.h"
#include "ui/common/inputvalidator.h"
#include "ui/common/mainwindowops.h"
#include "ui/common/modaldialog.h"
#include "ui/common/plaintextfilter.h"
#include "ui/common/uicontext.h"
#include "ui_customeredit.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

namespace {
constexpr int Notes = CustomerRec::NotesPosition;
constexpr int Margin = CustomerRec::MarginPosition;
constexpr int NotesLength = 250;
const QString Status = QStringLiteral("Editing Customer");
} // namespace

CustomerEdit::CustomerEdit(UiContext &ctx, QWidget *parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::CustomerEdit>()), m_ctx(ctx)
{
    m_ui->setupUi(this);
    for (int i = 0; i < CustomerRec::Positions; ++i) {
        if (i != Notes)
            m_boxes[size_t(i)] = findChild<QLineEdit *>(QStringLiteral("txtCust_%1").arg(i));
    }
    Messenger &m = m_ctx.messenger;
    // Each box is one line of a printed block and of the copied address.
    for (int i = 0; i < CustomerRec::Positions; ++i) {
        if (i != Notes && i != Margin)
            InputValidator::install(m_boxes[size_t(i)], m, InputValidator::oneLine());
    }
    // A whole percentage: digits only, two at most (the box's length).
    m_margin = InputValidator::install(m_boxes[Margin], m, InputValidator::digits(true));
    new PlainTextFilter(m_ui->txtCust_10, m, 32, 126, QString(), NotesLength);

    const CustomerRec &buf = m_ctx.state.CustBuffer;
    for (const QString &name : m_ctx.state.AccountList)
        m_ui->cmbAcct->addItem(name);
    // A new customer starts taxable with a margin of 0 and no account, so cmdOK_Click() refuses
    // the form until an account is picked.
    if (buf.IsNew) {
        setWindowTitle(QStringLiteral("New customer"));
        m_ui->ckTaxable->setChecked(true);
        setText(Margin, QStringLiteral("0"));
        m_ui->cmbAcct->setCurrentIndex(-1);
    } else {
        setWindowTitle(QStringLiteral("Edit customer"));
        for (int i = 0; i < CustomerRec::Positions; ++i)
            setText(i, buf.Fields.at(size_t(i)));
        m_ui->ckTaxable->setChecked(buf.Taxable);
        // None is chosen when the stored account left the list.
        m_ui->cmbAcct->setCurrentIndex(m_ui->cmbAcct->findText(buf.AcctName, Qt::MatchExactly));
    }

    connect(m_ui->cmdMove, &QPushButton::clicked, this, &CustomerEdit::cmdMove_Click);
    connect(m_ui->cmdCopy, &QPushButton::clicked, this, &CustomerEdit::cmdCopy_Click);
    connect(m_ui->cmdCancel, &QPushButton::clicked, this, &CustomerEdit::reject);
    connect(m_ui->cmdOK, &QPushButton::clicked, this, &CustomerEdit::cmdOK_Click);

    // rect() has its final size once adjustSize() has run. A 600 by 400 dialog has its centre at
    // (299, 199); with the screen's at (959, 519) its corner goes to (660, 320).
    adjustSize();
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

CustomerEdit::~CustomerEdit() = default;

bool CustomerEdit::showFor(UiContext &ctx, QWidget *parent, bool viewOnly)
{
    // Cleared first, so a true left by an earlier run can't be returned as the result of this one.
    ctx.state.CustBuffer.Saved = false;
    ModalDialog<CustomerEdit> dialog(ctx, parent);
    dialog->SetViewOnly(viewOnly);
    // Nothing of the dialog is touched after exec(): its parent may have deleted it.
    MainWindowOps &main = ctx.main;
    main.SetStatus(Status);
    ctx.dialogs.exec(*dialog);
    main.SetStatus(QString());
    return ctx.state.CustBuffer.Saved;
}

// Call it after the constructor, whose title it replaces. False leaves the dialog as it is and
// does not undo an earlier true.
void CustomerEdit::SetViewOnly(bool viewOnly)
{
    if (!viewOnly)
        return;
    setWindowTitle(QStringLiteral("Edit NOTES field only"));
    m_ui->ckTaxable->hide();
    m_ui->cmdMove->setEnabled(false);
    m_ui->cmdOK->setEnabled(false);
    for (QLineEdit *box : m_boxes) {
        if (box)
            box->setEnabled(false);
    }
    m_ui->cmbAcct->setEnabled(false);
    m_ui->txtCust_10->setEnabled(true);
}

bool CustomerEdit::event(QEvent *e)
{
    // Customers sets the messenger busy before it opens this dialog; activation ends that and puts
    // the status text back, should another window have replaced it.
    if (e->type() == QEvent::WindowActivate) {
        m_ctx.main.SetStatus(Status);
        m_ctx.messenger.setBusy(false);
    }
    return QDialog::event(e);
}

QString CustomerEdit::text(int position) const
{
    return position == Notes ? m_ui->txtCust_10->toPlainText() : m_boxes.at(size_t(position))->text();
}

void CustomerEdit::setText(int position, const QString &value)
{
    if (position == Notes)
        m_ui->txtCust_10->setPlainText(value);
    else
        m_boxes.at(size_t(position))->setText(value);
}

void CustomerEdit::trimAll()
{
    // A box is rewritten just when trimming changes it, since setting the text also resets the
    // cursor. Text of blanks becomes empty and then fails the required-field tests in
    // cmdOK_Click().
    for (int i = 0; i < CustomerRec::EditedPositions; ++i) {
        const QString now = text(i);
        if (now.trimmed() != now)
            setText(i, now.trimmed());
    }
}

void CustomerEdit::cmdMove_Click()
{
    trimAll();
    setText(11, text(0));
    setText(12, text(1));
    // Positions 3 to 7 go to 13 to 17, and position 2 is left out. Empty sources are copied too,
    // so old ship-to text is overwritten. Position 17 first gets position 7 and then position 8 if
    // that has text.
    for (int i = 0; i < 5; ++i)
        setText(13 + i, text(3 + i));
    // The work phone, when there is one, is where the goods are received.
    if (!text(8).isEmpty())
        setText(17, text(8));
}

QString CustomerEdit::copyText() const
{
    QString out;
    for (int i = 0; i <= Notes; ++i) {
        const auto *label = findChild<QLabel *>(QStringLiteral("lbCust_%1").arg(i));
        out += label->text() + u':' + text(i) + QStringLiteral("\r\n");
    }
    return out;
}

void CustomerEdit::cmdCopy_Click()
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(copyText());
}

// QDialog also calls this for Escape and for the window's close button, so those paths empty the
// buffer just as Cancel does.
void CustomerEdit::reject()
{
    CustomerRec &buf = m_ctx.state.CustBuffer;
    buf.Saved = false;
    for (int i = 0; i < CustomerRec::EditedPositions; ++i)
        buf.Fields[size_t(i)].clear();
    m_ctx.main.SetStatus(QString());
    QDialog::reject();
}

void CustomerEdit::cmdOK_Click()
{
    // Trimming comes first so that blanks can't pass as a name or as ship-to text.
    trimAll();
    bool shipTo = false;
    for (int i = 11; i <= 17; ++i)
        shipTo = shipTo || !text(i).isEmpty();
    // A margin the file held in another form is checked like a typed one.
    const bool acceptable = !m_ui->cmbAcct->currentText().isEmpty() && !text(Margin).isEmpty()
                            && m_margin->accepts(text(Margin)) && !text(0).isEmpty() && !text(1).isEmpty() && shipTo;
    if (!acceptable) {
        m_ctx.messenger.alert(QStringLiteral("Need First and Last names, margin, Account, Ship to..."),
                              QStringLiteral("ERROR"), MsgIcon::Information);
        return;
    }
    CustomerRec &buf = m_ctx.state.CustBuffer;
    for (int i = 0; i < CustomerRec::EditedPositions; ++i)
        buf.Fields[size_t(i)] = text(i);
    buf.AcctName = m_ui->cmbAcct->currentText();
    buf.Taxable = m_ui->ckTaxable->isChecked();
    // Stored before the dialog closes, so a refused add or a declined overwrite keeps what was typed.
    CustomerRecords records(m_ctx.state);
    // On failure the dialog stays open with Saved false, and the next OK copies the form into the
    // buffer again.
    if (!(buf.IsNew ? records.add(buf) : records.storeEdit(buf))) {
        buf.Saved = false;
        return;
    }
    buf.Saved = true;
    m_ctx.main.SetStatus(QString());
    accept();
}
