/*
 * Asks for the quantity and unit price of one quote line in a modal dialog and hands both back as
 * text. ask() fills the boxes, runs the dialog and reads them afterwards; the outcome travels in
 * the quantity box, which OK leaves filled and a cancel empties. The validators installed on the
 * boxes are used a second time when OK is pressed, on the complete texts.
 */
#include "ui/quotes/quotelinedialog.h"

#include "paint/messenger.h"
#include "ui/common/dialogrunner.h"
#include "ui/common/inputvalidator.h"
#include "ui/common/modaldialog.h"
#include "ui/common/uicontext.h"
#include "ui_quotelinedialog.h"
#include "ui/common/windowplacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

namespace {

// A "." typed into a price that has one already goes silently; other refused keys beep.
InputValidator::Rule priceRule()
{
    return InputValidator::decimal(0, 2, InputValidator::Verdict::Refuse);
}

// A price such as "." holds no digit, so okClicked() turns it down whatever the decimal rule says
// of it.
bool hasDigit(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

} // namespace

QuoteLineDialog::QuoteLineDialog(Messenger &messenger, QWidget *parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::QuoteLineDialog>()), m_messenger(messenger)
{
    m_ui->setupUi(this);
    WindowPlacement::manage(this);
    // Both validators are kept as members because okClicked() puts the final texts to them again.
    m_price = InputValidator::install(m_ui->txtEach, m_messenger, priceRule());
    m_count = InputValidator::install(m_ui->txtQuantity, m_messenger, InputValidator::digits(false));
    connect(m_ui->cmdOk, &QPushButton::clicked, this, &QuoteLineDialog::okClicked);
    connect(m_ui->cmdCancel, &QPushButton::clicked, this, &QuoteLineDialog::reject);

    adjustSize();
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

QuoteLineDialog::~QuoteLineDialog() = default;

QString QuoteLineDialog::quantity() const
{
    return m_ui->txtQuantity->text();
}

QString QuoteLineDialog::each() const
{
    return m_ui->txtEach->text();
}

void QuoteLineDialog::setQuantity(const QString &text)
{
    m_ui->txtQuantity->setText(text);
}

void QuoteLineDialog::setEach(const QString &text)
{
    m_ui->txtEach->setText(text);
}

void QuoteLineDialog::okClicked()
{
    const QString each = m_ui->txtEach->text(), quantity = m_ui->txtQuantity->text();
    // An empty quantity must not be accepted: ask() would take it for a cancel.
    if (each.isEmpty() || quantity.isEmpty()) {
        m_messenger.alert(QStringLiteral("Price and quantity must be set"));
        return;
    }
    // The boxes refuse what the user types or pastes; the texts they were given
    // (stored values) are judged here.
    if (!m_price->accepts(each) || !hasDigit(each)) {
        m_messenger.alert(QStringLiteral("The price must be a number with at most two decimals"));
        m_ui->txtEach->setFocus();
        return;
    }
    if (!m_count->accepts(quantity)) {
        m_messenger.alert(QStringLiteral("The quantity must be a whole number"));
        m_ui->txtQuantity->setFocus();
        return;
    }
    accept();
}

void QuoteLineDialog::reject()
{
    // The emptied quantity is what ask() reads as a cancel, whichever way the dialog was left.
    m_ui->txtEach->clear();
    m_ui->txtQuantity->clear();
    QDialog::reject();
}

bool QuoteLineDialog::ask(UiContext &ctx, QWidget *parent, const QString &caption, QString &quantity, QString &each)
{
    ModalDialog<QuoteLineDialog> dialog(ctx.messenger, parent);
    dialog->setWindowTitle(caption);
    dialog->setQuantity(quantity);
    dialog->setEach(each);
    ctx.dialogs.exec(*dialog);
    // An empty quantity is how the dialog tells a cancel; a dialog deleted with
    // its parent is a cancel too.
    if (!dialog || dialog->quantity().isEmpty())
        return false;
    // The caller's strings are written only here, so after a cancel they still hold the proposed
    // texts.
    quantity = dialog->quantity();
    each = dialog->each();
    return true;
}
