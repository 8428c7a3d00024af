#include "ui/admin/company.h"

#include "core/admin/companyinfo.h"
#include "core/app/appstate.h"
#include "core/common/messenger.h"
#include "ui/common/childwindowkeys.h"
#include "ui/common/mainwindowops.h"
#include "ui/common/plaintextfilter.h"
#include "ui/common/storedtext.h"
#include "ui/common/uicontext.h"
#include "ui_company.h"

#include <QCloseEvent>
#include <QLabel>

namespace {
// Boxes white with black text, labels pale yellow, frames the window's own colour.
const QString kBoxStyle = QStringLiteral("color: black; background-color: white;");
const QString kLabelStyle = QStringLiteral("color: black; background-color: #FFFFC0;");
} // namespace

Company::Company(UiContext &ctx, QWidget *parent) : QWidget(parent), m_ui(std::make_unique<Ui::Company>()), m_ctx(ctx)
{
    m_ui->setupUi(this);
    for (QLineEdit *box : findChildren<QLineEdit *>())
        box->setStyleSheet(kBoxStyle);
    m_ui->txtFooter->setStyleSheet(kBoxStyle);
    for (QLabel *label : findChildren<QLabel *>())
        label->setStyleSheet(kLabelStyle);
    connect(m_ui->cmdSave, &QPushButton::clicked, this, &Company::saveClicked);
    connect(m_ui->cmdCancel, &QPushButton::clicked, this, [this] { ChildWindowKeys::closeChild(this); });
    m_ctx.main.AdmNotifyStatus(true);
    load();
}

Company::~Company() = default;

void Company::load()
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
    for (int f = 0; f < CompanyInfo::Footer; ++f) {
        lines[f]->setMaxLength(sizes[f]);
        m_texts << StoredText::attach(lines[f]);
    }
    // The footer is one paragraph that the printout wraps: Enter is refused, and a
    // pasted line break becomes a blank. The stored text is shown as it is.
    auto *footer = new PlainTextFilter(m_ui->txtFooter, m_ctx.messenger, 32, 0xFFFF, QString(), sizes[CompanyInfo::Footer]);
    m_texts << StoredText::attach(m_ui->txtFooter, footer);
    for (int f = 0; f < CompanyInfo::FieldCount; ++f)
        m_texts[f]->show(stored[f]);
    m_stored = stored;
    m_loaded = true;
}

QStringList Company::texts() const
{
    QStringList out;
    for (const StoredText *t : m_texts)
        out << t->text();
    return out;
}

void Company::saveClicked()
{
    const QStringList typed = texts();
    if (CompanyInfo::anyBlank(typed)) {
        m_ctx.messenger.alert(QStringLiteral("NO information can be blank"), QStringLiteral("ERROR"), MsgIcon::Exclamation);
        return;
    }
    // Only what the user changed is written; the rest stays as the file holds it now.
    if (const DbError e = CompanyInfo::save(m_ctx.state, m_stored, typed)) {
        m_ctx.messenger.alert(QStringLiteral("Could not save:") + e.description, QStringLiteral("ERROR"),
                              MsgIcon::Exclamation);
        return;
    }
    ChildWindowKeys::closeChild(this);
}

void Company::closeEvent(QCloseEvent *event)
{
    if (!m_unloaded) {
        m_unloaded = true;
        m_ctx.main.AdmNotifyStatus(false);
    }
    event->accept();
}

bool Company::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        m_ctx.messenger.setBusy(false);
    return QWidget::event(event);
}
