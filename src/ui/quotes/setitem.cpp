/*
 * Lets the user confirm or change a quantity and a unit price in a modal dialog. ask() fills both
 * boxes, runs the dialog and reads the boxes back, an empty quantity meaning cancel. The key
 * filters judge single keystrokes, and OK itself checks only that neither box is empty.
 */
#include "ui/quotes/setitem.h"

#include "core/common/messenger.h"
#include "ui/common/dialogrunner.h"
#include "ui/common/keyfilter.h"
#include "ui/common/modaldialog.h"
#include "ui/common/uicontext.h"
#include "ui_setitem.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

using Verdict = KeyFilter::Verdict;

bool isDigit(QChar key)
{
    return key >= u'0' && key <= u'9';
}

// Enter reaches the dialog, which runs the default button.
Verdict priceKey(const QString &text, QChar key)
{
    if (key == u'\r' || isDigit(key))
        return Verdict::Accept;
    // With "1.5" in the box a second "." is refused by the verdict without a beep, while a letter
    // falls through to the one with a beep.
    if (key == u'.')
        return text.contains(u'.') ? Verdict::Refuse : Verdict::Accept;
    return Verdict::RefuseBeep;
}

// The text already in the box plays no part: a digit is accepted at every position, and a point or
// minus sign is refused.
Verdict quantityKey(const QString &, QChar key)
{
    return key == u'\r' || isDigit(key) ? Verdict::Accept : Verdict::Refuse;
}

} // namespace

SetItem::SetItem(Messenger &messenger, QWidget *parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::SetItem>()), m_messenger(messenger)
{
    m_ui->setupUi(this);
    new KeyFilter(m_ui->txtEach, m_messenger, priceKey);
    new KeyFilter(m_ui->txtQuantity, m_messenger, quantityKey);
    connect(m_ui->cmdOk, &QPushButton::clicked, this, &SetItem::okClicked);
    connect(m_ui->cmdCancel, &QPushButton::clicked, this, &SetItem::reject);

    adjustSize();
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

SetItem::~SetItem() = default;

QString SetItem::quantity() const
{
    return m_ui->txtQuantity->text();
}

QString SetItem::each() const
{
    return m_ui->txtEach->text();
}

void SetItem::setQuantity(const QString &text)
{
    m_ui->txtQuantity->setText(text);
}

void SetItem::setEach(const QString &text)
{
    m_ui->txtEach->setText(text);
}

void SetItem::okClicked()
{
    // An accepted empty quantity would look like a cancel to ask().
    if (m_ui->txtEach->text().isEmpty() || m_ui->txtQuantity->text().isEmpty()) {
        m_messenger.alert(QStringLiteral("Price and quantity must be set"));
        return;
    }
    accept();
}

void SetItem::reject()
{
    // Emptying the boxes is the cancel signal, so it belongs to every path that ends in reject().
    m_ui->txtEach->clear();
    m_ui->txtQuantity->clear();
    QDialog::reject();
}

bool SetItem::ask(UiContext &ctx, QWidget *parent, const QString &caption, QString &quantity, QString &each)
{
    ModalDialog<SetItem> dialog(ctx.messenger, parent);
    dialog->setWindowTitle(caption);
    dialog->setQuantity(quantity);
    dialog->setEach(each);
    ctx.dialogs.exec(*dialog);
    // An empty quantity is how the dialog tells a cancel; a dialog deleted with
    // its parent is a cancel too.
    if (!dialog || dialog->quantity().isEmpty())
        return false;
    // Reached only after acceptance; a cancel leaves the caller's strings untouched.
    quantity = dialog->quantity();
    each = dialog->each();
    return true;
}
