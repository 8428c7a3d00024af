/*
 * Edits one customer, with an e-mail address, through the shared custBuffer in a modal dialog.
 * Every text box is wrapped in a StoredText: loading a stored record uses show(), values the
 * dialog enters itself use put(), and text() reads back what OK will write. OK runs trimAll(), the
 * required-field tests, the copy into the buffer and store(), and closes after store() succeeds;
 * reject() empties the text positions instead. The caller prepares the buffer before showFor() and
 * reads saved afterwards.
 */
#include "ui/customers/customereditor.h"

#include "core/app/appstate.h"
#include "paint/messenger.h"
#include "core/customers/customerrecords.h"
#include "ui/common/dialogrunner.h"
#include "ui/common/inputvalidator.h"
#include "ui/common/mainwindowops.h"
#include "ui/common/modaldialog.h"
#include "ui/common/plaintextfilter.h"
#include "ui/common/storedtext.h"
#include "ui/common/uicontext.h"
#include "ui_customereditor.h"
#include "ui/common/windowplacement.h"
#include "ui/customers/customermessages.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

namespace {
// The boxes txtCust_N follow the stored column order.
constexpr int Notes = 10;
constexpr int Margin = 18;
constexpr int NotesLength = 250;
const QString Status = QStringLiteral("Editing Customer");
} // namespace

CustomerEditor::CustomerEditor(UiContext &ctx, QWidget *parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::CustomerEditor>()), m_ctx(ctx)
{
    m_ui->setupUi(this);
    WindowPlacement::manage(this);
    Messenger &m = m_ctx.messenger;
    for (int i = 0; i < CustomerRec::Positions; ++i) {
        // The notes box is not a QLineEdit, so m_boxes stays null at this position; m_texts gets
        // its entry further down, before the record is loaded.
        if (i == Notes)
            continue;
        m_boxes[size_t(i)] = findChild<QLineEdit *>(QStringLiteral("txtCust_%1").arg(i));
        // A name or street of the box's length shows whole in ordinary letters.
        QLineEdit *box = m_boxes[size_t(i)];
        // With an average letter of 7 pixels, a box for 40 characters gets at least 7 * 25 + 12 =
        // 187 pixels and one for 2 characters gets 26.
        box->setMinimumWidth(box->fontMetrics().averageCharWidth() * qMin(box->maxLength(), 25) + 12);
        m_texts[size_t(i)] = StoredText::attach(m_boxes[size_t(i)]);
        // Each box is one line of a printed block and of the copied address.
        if (i != Margin)
            InputValidator::install(m_boxes[size_t(i)], m, InputValidator::oneLine());
    }
    // A whole percentage: digits only, two at most (the box's length).
    m_margin = InputValidator::install(m_boxes[Margin], m, InputValidator::digits(true));
    // The notes are lines of any letters.
    auto *notes = new PlainTextFilter(m_ui->txtCust_10, m, 32, 0xFFFF, QString(), NotesLength,
                                      PlainTextFilter::Lines::Many);
    // With this entry m_texts has no gap, so text(), copy() and trimAll() need no special case for
    // the notes.
    m_texts[Notes] = StoredText::attach(m_ui->txtCust_10, notes);
    InputValidator::install(m_ui->txtEmail, m, InputValidator::oneLine());
    m_email = StoredText::attach(m_ui->txtEmail);

    const CustomerRec &buf = m_ctx.state.custBuffer;
    for (const QString &name : m_ctx.state.accountList)
        m_ui->cmbAcct->addItem(name);
    if (buf.isNew) {
        setWindowTitle(QStringLiteral("New customer"));
        m_ui->ckTaxable->setChecked(true);
        m_texts[Margin]->put(QStringLiteral("0"));
        // With one account there is nothing to choose.
        m_ui->cmbAcct->setCurrentIndex(m_ctx.state.accountList.size() == 1 ? 0 : -1);
    } else {
        setWindowTitle(QStringLiteral("Edit customer"));
        for (int i = 0; i < CustomerRec::TextPositions; ++i)
            m_texts[size_t(i)]->show(buf.text(i));
        // The customer number is a number in the record, so it is turned into text here; for a new
        // customer the box is not filled.
        m_texts[CustomerRec::IdPosition]->show(QString::number(buf.customerId));
        m_ui->ckTaxable->setChecked(buf.taxable);
        m_email->show(buf.email);
        // None is chosen when the stored account left the list.
        m_ui->cmbAcct->setCurrentIndex(m_ui->cmbAcct->findText(buf.acctName, Qt::MatchExactly));
    }

    connect(m_ui->cmdMove, &QPushButton::clicked, this, &CustomerEditor::cmdMoveClick);
    connect(m_ui->cmdCopy, &QPushButton::clicked, this, &CustomerEditor::cmdCopyClick);
    connect(m_ui->cmdCancel, &QPushButton::clicked, this, &CustomerEditor::reject);
    connect(m_ui->cmdOK, &QPushButton::clicked, this, &CustomerEditor::cmdOkClick);

    adjustSize();
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

// Defined here, where ui_customereditor.h makes Ui::CustomerEditor a complete type; unique_ptr
// can't delete the type that the header merely declares.
CustomerEditor::~CustomerEditor() = default;

bool CustomerEditor::showFor(UiContext &ctx, QWidget *parent, bool viewOnly)
{
    // The result travels in the buffer, so a true from an earlier run has to go before this dialog
    // opens.
    ctx.state.custBuffer.saved = false;
    ModalDialog<CustomerEditor> dialog(ctx, parent);
    dialog->setViewOnly(viewOnly);
    // Nothing of the dialog is touched after exec(): its parent may have deleted it.
    MainWindowOps &main = ctx.main;
    main.setStatus(Status);
    ctx.dialogs.exec(*dialog);
    main.setStatus(QString());
    return ctx.state.custBuffer.saved;
}

void CustomerEditor::setViewOnly(bool viewOnly)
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
    // The e-mail box is not in m_boxes and has to be disabled by itself.
    m_ui->txtEmail->setEnabled(false);
    m_ui->txtCust_10->setEnabled(true);
}

bool CustomerEditor::event(QEvent *e)
{
    if (e->type() == QEvent::WindowActivate) {
        m_ctx.main.setStatus(Status);
        m_ctx.messenger.setBusy(false);
    }
    return QDialog::event(e);
}

QString CustomerEditor::text(int position) const
{
    return m_texts.at(size_t(position))->text();
}

void CustomerEditor::copy(int from, int to)
{
    m_texts.at(size_t(to))->put(text(from));
}

void CustomerEditor::trimAll()
{
    for (int i = 0; i < CustomerRec::TextPositions; ++i)
        m_texts.at(size_t(i))->trim();
    m_email->trim();
}

void CustomerEditor::cmdMoveClick()
{
    trimAll();
    copy(0, 11);
    copy(1, 12);
    // The loop copies 3 to 13 up to 7 to 17; a filled position 8 then replaces what position 17
    // just received.
    for (int i = 0; i < 5; ++i)
        copy(3 + i, 13 + i);
    // The work phone, when there is one, is where the goods are received.
    if (!text(8).isEmpty())
        copy(8, 17);
}

QString CustomerEditor::copyText() const
{
    const QString crlf = QStringLiteral("\r\n");
    QString out;
    for (int i = 0; i <= Notes; ++i) {
        // The form must hold a label lbCust_N for positions 0 to 10, since its text is read
        // without a null test.
        const auto *label = findChild<QLabel *>(QStringLiteral("lbCust_%1").arg(i));
        out += label->text() + u':' + text(i) + crlf;
    }
    // The notes' own lines end as every other line of the copy does.
    out.replace(crlf, QStringLiteral("\n"));
    // Reducing CR LF to LF first keeps an existing pair from becoming CR CR LF. Notes of "a" LF
    // "b" inside the text end as "a" CR LF "b" CR LF.
    return out.replace(u'\n', crlf);
}

void CustomerEditor::cmdCopyClick()
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(copyText());
}

void CustomerEditor::reject()
{
    CustomerRec &buf = m_ctx.state.custBuffer;
    buf.saved = false;
    // buf.text(i) gives a reference into the shared record, so clear() empties the record itself.
    for (int i = 0; i < CustomerRec::TextPositions; ++i)
        buf.text(i).clear();
    m_ctx.main.setStatus(QString());
    QDialog::reject();
}

void CustomerEditor::cmdOkClick()
{
    // Blanks trimmed to nothing fail the tests below; a single filled position among 11 to 17
    // satisfies the ship-to test.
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
    CustomerRec &buf = m_ctx.state.custBuffer;
    for (int i = 0; i < CustomerRec::TextPositions; ++i)
        buf.text(i) = text(i);
    buf.acctName = m_ui->cmbAcct->currentText();
    buf.taxable = m_ui->ckTaxable->isChecked();
    buf.email = m_email->text();
    // Stored before the dialog closes, so a refused add or a declined overwrite keeps what was typed.
    if (!store(buf)) {
        buf.saved = false;
        return;
    }
    buf.saved = true;
    m_ctx.main.setStatus(QString());
    accept();
}

bool CustomerEditor::store(CustomerRec &buf)
{
    CustomerRecords records(m_ctx.state);
    const CustomerMessages words(m_ctx.messenger);
    DbError e;
    // An edit asks through the callback before overwriting. edited() takes e by reference and so
    // reads it after storeEdit() has filled it.
    if (!buf.isNew)
        return words.edited(records.storeEdit(buf, [&] { return words.saveOverChange(); }, &e), e);
    // The busy pointer is up during add() but must be down while the user answers the overwrite
    // question, so the callback restores it. The second restore() covers an add that asked nothing
    // and precedes the message from added().
    BusyPointer busy(m_ctx.messenger);
    const CustomerRecords::Added added = records.add(
        buf,
        [&] {
            busy.restore();
            return words.overwriteTaken();
        },
        &e);
    busy.restore();
    return words.added(added, e);
}
