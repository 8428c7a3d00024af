/*
 * Fills the administration tabs from the open database and turns the buttons into calls on the
 * core maintenance classes. The constructor connects the signals, announces the administration
 * period and then runs load(), whose result becomes m_loaded. Handlers that destroy data call
 * backupFirst(), run the statement under a BusyPointer, and the account and category ones then
 * redraw from the list the core call reports as stored. Values the rest of the program shares are
 * kept in m_ctx.state; closeEvent() hands over the account list and ends the period.
 */
#include "ui/admin/systemwindow.h"

#include "core/admin/accountmaintenance.h"
#include "core/admin/adminsettings.h"
#include "core/admin/categorymaintenance.h"
#include "core/admin/quotepurge.h"
#include "core/admin/statusfigures.h"
#include "core/admin/stockmaintenance.h"
#include "core/app/appstate.h"
#include "paint/messenger.h"
#include "core/data/backupcopy.h"
#include "core/data/schema.h"
#include "core/data/sharedlists.h"
#include "ui/common/childwindowkeys.h"
#include "ui/common/inputvalidator.h"
#include "ui/common/mainwindowops.h"
#include "ui/common/uicontext.h"
#include "ui_systemwindow.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QDoubleSpinBox>
#include <QLocale>

namespace {
const QString kBoxStyle = QStringLiteral("color: black; background-color: white;");
} // namespace

SystemWindow::SystemWindow(UiContext &ctx, QWidget *parent) : QWidget(parent), m_ui(std::make_unique<Ui::SystemWindow>()), m_ctx(ctx)
{
    m_ui->setupUi(this);
    // The button ids are the positions 0 to 3 in this list, and purgeClicked() casts the checked
    // id straight to QuotePurge::Option. The order here must therefore stay in step with that
    // enumeration.
    m_purge = new QButtonGroup(this);
    const QList<QRadioButton *> options{m_ui->opQpurge_0, m_ui->opQpurge_1, m_ui->opQpurge_2, m_ui->opQpurge_3};
    for (int i = 0; i < options.size(); ++i)
        m_purge->addButton(options.at(i), i);
    // One option is checked from the start, so checkedId() gives 0 rather than -1 before the user
    // has touched the group.
    m_ui->opQpurge_0->setChecked(true);
    // The search is recursive and runs after setupUi(), so it also reaches the line edits that
    // spin boxes and editable combo boxes create inside themselves.
    for (QWidget *box : findChildren<QLineEdit *>())
        box->setStyleSheet(kBoxStyle);
    for (QWidget *box : findChildren<QComboBox *>())
        box->setStyleSheet(kBoxStyle);
    m_ui->SSTab1->setCurrentIndex(0);  // "Accounts"
    // These five start disabled and are switched by newNameChanged(), newCatChanged() and
    // catChosen(), which first run when load() fills the widgets.
    m_ui->cmdAcctReplace->setEnabled(false);
    m_ui->cmdAddtoAccts->setEnabled(false);
    m_ui->cmdDeleteCat->setEnabled(false);
    m_ui->cmdAddCat->setEnabled(false);
    m_ui->cmdRenameCat->setEnabled(false);

    InputValidator::install(m_ui->txtQuoteNum, m_ctx.messenger, InputValidator::digits(true));
    InputValidator::install(m_ui->txtCustNum, m_ctx.messenger, InputValidator::digits(true));
    // The rule for what a category may contain stays in CategoryMaintenance; the box only turns
    // its answer into a verdict.
    InputValidator::install(m_ui->txtNewCat, m_ctx.messenger, [](const QString &text) {
        return CategoryMaintenance::acceptableText(text) ? InputValidator::Verdict::Accept
                                                         : InputValidator::Verdict::RefuseBeep;
    });

    connect(m_ui->cmdDone, &QPushButton::clicked, this, [this] { ChildWindowKeys::closeChild(this); });
    // The text and the combo box share one slot because the Replace button depends on both of
    // them.
    connect(m_ui->txtNewName, &QLineEdit::textChanged, this, &SystemWindow::newNameChanged);
    connect(m_ui->cmbAcctNames, &QComboBox::currentIndexChanged, this, &SystemWindow::newNameChanged);
    connect(m_ui->cmdAddtoAccts, &QPushButton::clicked, this, &SystemWindow::addAccountClicked);
    connect(m_ui->cmdAcctReplace, &QPushButton::clicked, this, &SystemWindow::replaceAccountClicked);
    connect(m_ui->txtNewCat, &QLineEdit::textChanged, this, &SystemWindow::newCatChanged);
    connect(m_ui->lstCats, &QListWidget::currentRowChanged, this, &SystemWindow::catChosen);
    connect(m_ui->cmdAddCat, &QPushButton::clicked, this, &SystemWindow::addCategoryClicked);
    connect(m_ui->cmdDeleteCat, &QPushButton::clicked, this, &SystemWindow::deleteCategoryClicked);
    connect(m_ui->cmdRenameCat, &QPushButton::clicked, this, &SystemWindow::renameCategoryClicked);
    // Connected before load() puts the stored number in the box, so the button's state already
    // follows that first text. The customer number below works the same way.
    connect(m_ui->txtQuoteNum, &QLineEdit::textChanged, this,
            [this](const QString &t) { m_ui->CmdSetQuoteNum->setEnabled(!t.isEmpty()); });
    connect(m_ui->txtCustNum, &QLineEdit::textChanged, this,
            [this](const QString &t) { m_ui->cmdSetCustNum->setEnabled(!t.isEmpty()); });
    connect(m_ui->CmdSetQuoteNum, &QPushButton::clicked, this, [this] { setNumberClicked(true); });
    connect(m_ui->cmdSetCustNum, &QPushButton::clicked, this, [this] { setNumberClicked(false); });
    // The rate is typed with "." as the decimal point whatever the locale, like every figure.
    m_ui->hsTax->setLocale(QLocale::c());
    // Keeps m_taxRate and lbTax in step with the box. Rounding is needed because a typed 8.255
    // times PerPercent may land a hair beside the whole number, and cutting it off could lose a
    // thousandth. The label changes only when fromThousandths() accepts the value. While load()
    // sets the box the slot does nothing, as m_taxRate then already holds the stored rate.
    connect(m_ui->hsTax, &QDoubleSpinBox::valueChanged, this, [this](double v) {
        if (m_loading)
            return;
        // The box holds three decimals, so the value is a whole number of thousandths.
        if (TaxRate::fromThousandths(qRound64(v * double(TaxRate::PerPercent)), &m_taxRate))
            m_ui->lbTax->setText(m_taxRate.format());
    });
    connect(m_ui->cmdTaxSave, &QPushButton::clicked, this, &SystemWindow::taxSaveClicked);
    connect(m_ui->cmdPurge, &QPushButton::clicked, this, &SystemWindow::purgeClicked);
    connect(m_ui->CmdInventory, &QPushButton::clicked, this, &SystemWindow::trackingClicked);
    connect(m_ui->cmdOHplusOO, &QPushButton::clicked, this, [this] { bulkClicked(true); });
    connect(m_ui->cmdOOtoZero, &QPushButton::clicked, this, [this] { bulkClicked(false); });
    connect(m_ui->cmdResetSalesto0, &QPushButton::clicked, this, &SystemWindow::resetSalesClicked);
    connect(m_ui->cmdGetStatus, &QPushButton::clicked, this, &SystemWindow::statusClicked);

    // The administration period begins before anything can fail, so that the
    // window's close always ends it.
    m_ctx.main.admNotifyStatus(true);
    // Runs last, so that filling the widgets goes through the connections above and sets the
    // button states. A false result does not close the window here; the creator has to ask
    // loaded().
    m_loaded = load();
}

// Defined here, where Ui::SystemWindow is a complete type, because the unique_ptr member needs
// that to delete it.
SystemWindow::~SystemWindow() = default;

// Does all its reading before it touches a widget or the shared state, so a failed read leaves
// both as they were. It also returns false when there are no accounts, but by then the other tabs
// and m_ctx.state have been filled.
bool SystemWindow::load()
{
    Database &db = m_ctx.state.db();
    AdminSettings::Values v;
    // The reads form a chain: each later one runs only while e is clear, so the first failure is
    // the one reported.
    DbError e = AdminSettings::read(db, &v);
    QStringList accounts;
    QStringList categories;
    int nameSize = 0;
    if (!e)
        e = AccountMaintenance::stored(db, &accounts);
    if (!e)
        nameSize = db.definedSize(QStringLiteral("AccountNames"), QStringLiteral("Name"), &e);
    // The categories as stored, so that a list another copy changed since the file
    // was opened is the one shown.
    if (!e)
        e = SharedLists::loadCategories(db, categories);
    if (e) {
        m_ctx.messenger.alert(QStringLiteral("Error:") + e.description);
        return false;
    }
    // The values as stored now: another copy may have changed them since the file was opened.
    m_ctx.state.adminInfo.taxRate = v.taxRate;
    m_ctx.state.adminInfo.invTracking = v.invTracking;
    m_ctx.main.setInvTracking(v.invTracking);
    trackingCaption();
    // Only the tax box's slot looks at this flag. The text boxes still send their signals, which
    // is what sets the two number buttons.
    m_loading = true;
    m_ui->lbCompress->setText(QStringLiteral("Last Database compaction:") + v.lastCompress);
    m_ui->lbLastReset->setText(QStringLiteral("Last Reset on: ") + v.itemsResetDate);
    m_ui->txtQuoteNum->setText(QString::number(v.quoteNumber));
    m_ui->txtCustNum->setText(QString::number(v.customerNumber));
    m_taxRate = v.taxRate;
    // The reverse of the conversion in the box's slot: the rate is kept as whole thousandths and
    // divided only for display.
    m_ui->hsTax->setValue(double(m_taxRate.thousandths()) / double(TaxRate::PerPercent));
    m_ui->lbTax->setText(m_taxRate.format());
    const QDate today = m_ctx.state.clock.today();
    // Any first of a month from January of last year to December of this year,
    // starting at this month of last year.
    m_ui->dtCutoff->setDateRange(QDate(today.year() - 1, 1, 1), QDate(today.year(), 12, 1));
    // Using day 1 keeps the date valid whatever today is: on 29 February 2024 this gives 1
    // February 2023, where the same day a year earlier would not exist.
    m_ui->dtCutoff->setDate(QDate(today.year() - 1, today.month(), 1));
    m_loading = false;

    m_ctx.state.categoryList = categories;
    // Selecting row 0 triggers catChosen(), which enables Delete only if there are at least two
    // rows.
    showCategories(categories, 0);
    // The combo box is still empty on this way out. As m_loaded then stays false, closeEvent()
    // leaves the shared account list alone.
    if (accounts.isEmpty()) {
        m_ctx.messenger.show(QStringLiteral("No Account names"), QStringLiteral("Edit AcctNames"), MsgIcon::Information);
        return false;
    }
    // Limits typing to what the Name column holds. A size of 0 or less sets no limit.
    if (nameSize > 0)
        m_ui->txtNewName->setMaxLength(nameSize);
    // Adding to the empty box selects the first account, which runs newNameChanged().
    m_ui->cmbAcctNames->addItems(accounts);
    return true;
}

// The caption names what a click will do, not the present state: with tracking on it ends in
// "OFF". It reads adminInfo, so that must be up to date before the call.
void SystemWindow::trackingCaption()
{
    m_ui->CmdInventory->setText(QStringLiteral("Set Inventory tracking ")
                                + (m_ctx.state.adminInfo.invTracking ? QStringLiteral("OFF") : QStringLiteral("ON")));
}

// Call this after the user has agreed and before the first write, and return at once on false.
// That way a cancelled question leaves no copy behind, and a failed copy leaves the data
// unchanged.
bool SystemWindow::backupFirst()
{
    QString written;
    if (const DbError e = BackupCopy::write(m_ctx.state.db(), m_ctx.state.clock.now(), &written)) {
        m_ctx.messenger.alert(QStringLiteral("Nothing was changed: ") + e.description, QStringLiteral("ERROR"),
                              MsgIcon::Exclamation);
        return false;
    }
    m_ctx.main.setStatus(QStringLiteral("Backup copy: ") + written);
    return true;
}

// Balances the admNotifyStatus(true) of the constructor. m_unloaded lets the hand-over happen once
// even if the window receives a second close event. The event is accepted in every case, so
// nothing here can keep the window open.
void SystemWindow::closeEvent(QCloseEvent *event)
{
    if (!m_unloaded) {
        m_unloaded = true;
        QStringList accounts;
        for (int i = 0; i < m_ui->cmbAcctNames->count(); ++i)
            accounts << m_ui->cmbAcctNames->itemText(i);
        // After a failed load the combo box may be empty, and copying it would wipe the shared
        // account list.
        if (m_loaded)
            m_ctx.state.accountList = accounts;
        m_ctx.main.admNotifyStatus(false);
    }
    event->accept();
}

// Activation clears the busy state, and the event still goes on to QWidget, which dispatches the
// specific handlers such as closeEvent().
bool SystemWindow::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        m_ctx.messenger.setBusy(false);
    return QWidget::event(event);
}

// Accounts

void SystemWindow::newNameChanged()
{
    // Add needs only a typed name, while Replace also needs an account chosen in the combo box.
    const bool add = !m_ui->txtNewName->text().isEmpty();
    m_ui->cmdAddtoAccts->setEnabled(add);
    m_ui->cmdAcctReplace->setEnabled(add && !m_ui->cmbAcctNames->currentText().isEmpty());
}

// The normalized name is put back in the box so that the user sees exactly what is compared and
// stored. The search of the shown list catches a duplicate without going to the database; add()
// can still report one, because the stored list may have gained names since it was loaded.
void SystemWindow::addAccountClicked()
{
    const QString name = AccountMaintenance::normalized(m_ui->txtNewName->text());
    m_ui->txtNewName->setText(name);
    if (m_ui->cmbAcctNames->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0) {
        m_ctx.messenger.alert(QStringLiteral("Account name already exists"));
        return;
    }
    const AccountMaintenance::AddOutcome out = AccountMaintenance::add(m_ctx.state.db(), name);
    if (out.error) {
        m_ctx.messenger.alert(QStringLiteral("Could not add Account name"));
        return;
    }
    // The list is redrawn before the duplicate is reported, so the name in question is already on
    // view behind the message.
    showAccounts(out.stored, name);
    if (out.exists)
        m_ctx.messenger.alert(QStringLiteral("Account name already exists"));
}

// Falls back to the first entry when `current` is not in the list, since indexOf() then gives -1,
// which would leave the box without a selection.
void SystemWindow::showAccounts(const QStringList &names, const QString &current)
{
    m_ui->cmbAcctNames->clear();
    m_ui->cmbAcctNames->addItems(names);
    m_ui->cmbAcctNames->setCurrentIndex(qMax(0, names.indexOf(current)));
}

// The combo box holds the account to give up and the text box the one to use instead, which must
// be another account already in the list. Both names are upper-cased before they are compared, and
// the list is searched case-sensitively, so typing "smith" finds "SMITH".
void SystemWindow::replaceAccountClicked()
{
    m_ui->txtNewName->setText(m_ui->txtNewName->text().trimmed());
    const QString newName = m_ui->txtNewName->text().toUpper();
    const QString oldName = m_ui->cmbAcctNames->currentText().toUpper();
    if (newName == oldName) {
        m_ctx.messenger.alert(QStringLiteral("Replacement Account same as specified one"));
        return;
    }
    if (m_ui->cmbAcctNames->findText(newName, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0) {
        m_ctx.messenger.alert(QStringLiteral("Enter the name of a valid Account"));
        return;
    }
    // Comes after the checks on the names, so refused input costs no backup copy.
    if (!backupFirst())
        return;
    AccountMaintenance::ReplaceFailure f;
    {
        // The inner block ends the BusyPointer before a message can appear; the other handlers use
        // the same pattern.
        BusyPointer busy(m_ctx.messenger);
        f = AccountMaintenance::replace(m_ctx.state.db(), oldName, newName);
    }
    // Must be dealt with before the general failure branch, whose `leads` table ends at index 3.
    if (f.step == 4) {
        // Another copy replaced the chosen name meanwhile: the list shows the names as stored.
        showAccounts(f.stored, oldName);
        m_ctx.messenger.alert(QStringLiteral("Enter the name of a valid Account"));
        return;
    }
    if (!f.ok()) {
        // Indexed by the failed step. Step 0 has no lead because its text is the error number and
        // description instead.
        static const QString leads[] = {QString(), QStringLiteral("Incomplete customer transfer:"),
                                        QStringLiteral("Old Account could not be removed"),
                                        QStringLiteral("Can't find Account name in table")};
        // At step 3 the list is redrawn from the stored names; after the other failures handled
        // here it stays as it was.
        if (f.step == 3)
            showAccounts(f.stored, newName);
        QString text;
        if (f.step == 0)
            text = QString::number(f.error.number) + u' ' + f.error.description;
        else if (f.step == 1)
            text = leads[1] + QString::number(f.moved);
        else
            text = leads[f.step];
        m_ctx.messenger.alert(text, QStringLiteral("UPDATE ERROR"), MsgIcon::Exclamation);
        return;
    }
    showAccounts(f.stored, newName);
}

// Categories

QStringList SystemWindow::shownCategories() const
{
    QStringList list;
    for (int i = 0; i < m_ui->lstCats->count(); ++i)
        list << m_ui->lstCats->item(i)->text();
    return list;
}

// A `selected` of -1 leaves no row current. Changing the current row also runs catChosen(), so the
// Delete button follows each redraw.
void SystemWindow::showCategories(const QStringList &list, int selected)
{
    m_ui->lstCats->clear();
    m_ui->lstCats->addItems(list);
    m_ui->lstCats->setCurrentRow(selected);
}

// Looks only at the rows on screen. A name that is in the file but not yet shown comes back from
// the core call as Refusal::Exists.
bool SystemWindow::categoryExists(const QString &typed) const
{
    return shownCategories().contains(typed);
}

// Blanks alone do not count as a name, because the handlers trim the text before they use it.
void SystemWindow::newCatChanged()
{
    const bool any = !m_ui->txtNewCat->text().trimmed().isEmpty();
    m_ui->cmdAddCat->setEnabled(any);
    m_ui->cmdRenameCat->setEnabled(any);
}

void SystemWindow::catChosen()
{
    if (!m_ui->txtNewCat->text().isEmpty())
        m_ui->cmdAddCat->setEnabled(true);
    const int row = m_ui->lstCats->currentRow();
    // The last row is kept from deletion: with five rows, 0 to 3 enable the button and 4 does not.
    // Having no current row gives -1 and disables it too.
    m_ui->cmdDeleteCat->setEnabled(row >= 0 && row < m_ui->lstCats->count() - 1);
}

// The last step of adding, deleting and renaming. Those handlers have already drawn the list they
// expect, so a failure must put `backup` back, while a success or a refusal replaces it with what
// is stored.
DbError SystemWindow::categoryChanged(const CategoryMaintenance::Outcome &out, const QStringList &backup, int row,
                                const QString &select)
{
    if (out.error) {
        showCategories(backup, row);
        return out.error;
    }
    // The list as stored now, another copy's changes with it.
    m_ctx.state.categoryList = out.stored;
    // An empty `select`, as after a deletion, clears the selection. A name missing from the stored
    // list does the same, since indexOf() gives -1.
    showCategories(out.stored, select.isEmpty() ? -1 : int(out.stored.indexOf(select)));
    using Refusal = CategoryMaintenance::Refusal;
    // A refusal is not a failure: it is explained here and an empty error is returned, so the
    // caller adds no second message. The list is already redrawn when the message appears.
    switch (out.refused) {
    case Refusal::None:
        break;
    case Refusal::Exists:
        m_ctx.messenger.alert(QStringLiteral("Category already exists"), QStringLiteral("ERROR"), MsgIcon::Exclamation);
        break;
    case Refusal::NotFound:
        m_ctx.messenger.alert(QStringLiteral("The category is no longer in the file; nothing was changed. "
                                             "The list shows the categories as stored now."),
                              QStringLiteral("ERROR"), MsgIcon::Exclamation);
        break;
    case Refusal::Service:
        m_ctx.messenger.alert(QStringLiteral("No category or Service selected"), QStringLiteral("ERROR"),
                              MsgIcon::Information);
        break;
    case Refusal::HasItems:
        m_ctx.messenger.alert(QStringLiteral("Items have been filed under the category meanwhile; nothing was "
                                             "removed."),
                              QStringLiteral("ERROR"), MsgIcon::Exclamation);
        break;
    }
    return {};
}

void SystemWindow::addCategoryClicked()
{
    const int row = m_ui->lstCats->currentRow();
    // A row can stay current after its selection is cleared, so both are tested. The test for a
    // negative row comes first because currentItem() is null then.
    if (row < 0 || !m_ui->lstCats->currentItem()->isSelected()) {
        m_ctx.messenger.alert(QStringLiteral("Select a category as the insertion point for the new category"),
                              QStringLiteral("Before proceeding"), MsgIcon::Information);
        return;
    }
    if (categoryExists(m_ui->txtNewCat->text())) {
        m_ctx.messenger.alert(QStringLiteral("Category already exists"), QStringLiteral("ERROR"), MsgIcon::Exclamation);
        return;
    }
    const QStringList backup = shownCategories();
    const QString name = m_ui->txtNewCat->text().trimmed();
    // The place is passed to the core class as the name of the following category, not as a row
    // number, since row numbers may differ in a stored list that has changed meanwhile.
    const QString before = backup.at(row);
    QStringList list = backup;
    // The new name goes in front of the selected row: with A, B, C and B selected, adding X gives
    // A, X, B, C and `before` is "B". The last row therefore stays last on screen.
    list.insert(row, name);
    showCategories(list, row);
    if (const DbError e = categoryChanged(CategoryMaintenance::add(m_ctx.state.db(), name, before), backup, row, name))
        m_ctx.messenger.alert(QStringLiteral("Error saving categories:") + e.description);
}

// Asks once about the category and a second time if items are filed under it. Both answers come
// before the backup and the first change.
void SystemWindow::deleteCategoryClicked()
{
    const int row = m_ui->lstCats->currentRow();
    // Repeats the condition of catChosen(), so the last row is refused here even if the button was
    // left enabled.
    if (row < 0 || row >= m_ui->lstCats->count() - 1) {
        m_ctx.messenger.alert(QStringLiteral("No category or Service selected"), QStringLiteral("ERROR"),
                              MsgIcon::Information);
        return;
    }
    const QString name = m_ui->lstCats->item(row)->text();
    if (m_ctx.messenger.alert(QStringLiteral("Remove Category:") + name, QStringLiteral("WAIT!"), MsgIcon::Question,
                              MsgButtons::OkCancel)
        != MsgAnswer::Ok)
        return;
    bool withItems = false;
    if (const DbError e = CategoryMaintenance::hasItems(m_ctx.state.db(), name, &withItems)) {
        m_ctx.messenger.alert(QStringLiteral("Delete aborted:") + e.description, QStringLiteral("ERROR"),
                              MsgIcon::Exclamation);
        return;
    }
    if (withItems
        && m_ctx.messenger.show(QStringLiteral("This category has associated Items which\nwill be removed, still want to proceed."),
                                QStringLiteral("WAIT!"), MsgIcon::Question, MsgButtons::OkCancel)
               != MsgAnswer::Ok)
        return;
    // A copy is written only when items will go with the category; removing an empty one makes
    // none.
    if (withItems && !backupFirst())
        return;
    const QStringList backup = shownCategories();
    QStringList list = backup;
    list.removeAt(row);
    // Shows the expected result while the statement runs; categoryChanged() then settles what the
    // list really holds.
    showCategories(list, -1);
    CategoryMaintenance::Outcome out;
    {
        BusyPointer busy(m_ctx.messenger);
        // withItems carries what the user agreed to. Items filed after the hasItems() check come
        // back as Refusal::HasItems when no removal of items was agreed.
        out = CategoryMaintenance::remove(m_ctx.state.db(), name, withItems);
    }
    if (const DbError e = categoryChanged(out, backup, row, QString()))
        m_ctx.messenger.alert((withItems ? QStringLiteral("Delete aborted:") : QStringLiteral("Error saving categories:"))
                                  + e.description,
                              QStringLiteral("ERROR"), MsgIcon::Exclamation);
}

// The last row is refused as it is for deletion. The renamed category keeps its row, and the
// question shows the trimmed name, the same text that is then stored.
void SystemWindow::renameCategoryClicked()
{
    const int row = m_ui->lstCats->currentRow();
    if (row < 0 || row >= m_ui->lstCats->count() - 1) {
        m_ctx.messenger.alert(QStringLiteral("No category or Service selected"), QStringLiteral("ERROR"),
                              MsgIcon::Information);
        return;
    }
    if (categoryExists(m_ui->txtNewCat->text())) {
        m_ctx.messenger.alert(QStringLiteral("Category already exists"), QStringLiteral("ERROR"), MsgIcon::Exclamation);
        return;
    }
    const QString oldName = m_ui->lstCats->item(row)->text();
    const QString newName = m_ui->txtNewCat->text().trimmed();
    if (m_ctx.messenger.alert(QStringLiteral("Rename category ") + oldName + QStringLiteral(" to ") + newName,
                              QStringLiteral("Wait"), MsgIcon::None, MsgButtons::OkCancel)
        != MsgAnswer::Ok)
        return;
    const QStringList backup = shownCategories();
    QStringList list = backup;
    list[row] = newName;
    showCategories(list, row);
    CategoryMaintenance::Outcome out;
    {
        BusyPointer busy(m_ctx.messenger);
        out = CategoryMaintenance::rename(m_ctx.state.db(), oldName, newName);
    }
    // Selects by the new name, so the category stays selected even if its row differs in the
    // stored list.
    if (const DbError e = categoryChanged(out, backup, row, newName))
        m_ctx.messenger.alert(QStringLiteral("Rename cancelled:") + e.description, QStringLiteral("ERROR"),
                              MsgIcon::Exclamation);
}

// Numbering, tax, purge

void SystemWindow::setNumberClicked(bool quote)
{
    // Read as 64 bits so that a ten-digit entry is compared with the limit as typed, instead of
    // failing to fit an int.
    const qint64 value = (quote ? m_ui->txtQuoteNum : m_ui->txtCustNum)->text().toLongLong();
    if (value > AdminSettings::HighestNumber) {
        m_ctx.messenger.alert(QStringLiteral("Must be less then 99999"));
        return;
    }
    if (const DbError e = AdminSettings::setNextNumber(m_ctx.state.db(), quote, value))
        m_ctx.messenger.alert(QStringLiteral("Could not save:") + e.description, QStringLiteral("ERROR"),
                              MsgIcon::Exclamation);
}

void SystemWindow::taxSaveClicked()
{
    // The rate stored is the one the box and lbTax show, never one left over from an unfinished text.
    if (!m_ui->hsTax->hasAcceptableInput()) {
        m_ctx.messenger.alert(QStringLiteral("Enter a tax rate from 0 to 100 with at most three decimals"),
                              QStringLiteral("ERROR"), MsgIcon::Exclamation);
        return;
    }
    // Passes m_taxRate, not the box's floating-point value, so what is stored is exactly the rate
    // that lbTax was formatted from.
    if (const DbError e = AdminSettings::setTaxRate(m_ctx.state, m_taxRate))
        m_ctx.messenger.alert(QStringLiteral("Could not save:") + e.description, QStringLiteral("ERROR"),
                              MsgIcon::Exclamation);
}

void SystemWindow::purgeClicked()
{
    const QDate chosen = m_ui->dtCutoff->date();
    // Whatever day the date box holds, the cutoff is the first of its month: 17 March becomes 1
    // March.
    const QDate cutoff(chosen.year(), chosen.month(), 1);
    if (m_ctx.messenger.show(QStringLiteral("Proceed, are you sure"), QStringLiteral("WAIT"), MsgIcon::Question,
                             MsgButtons::OkCancel)
        != MsgAnswer::Ok)
        return;
    if (!backupFirst())
        return;
    int deleted = 0;
    DbError e;
    {
        BusyPointer busy(m_ctx.messenger);
        // checkedId() is -1 when no button is checked; qMax turns that into option 0, so the cast
        // never sees a negative value.
        e = QuotePurge::run(m_ctx.state.db(), QuotePurge::Option(qMax(0, m_purge->checkedId())), cutoff, &deleted);
    }
    if (e) {
        m_ctx.messenger.alert(QStringLiteral("ERROR:") + e.description, QString(), MsgIcon::Exclamation);
        return;
    }
    m_ctx.messenger.show(QStringLiteral("Quotes deleted = ") + QString::number(deleted), QString(), MsgIcon::Information);
}

// Inventory, sales reset, status

void SystemWindow::trackingClicked()
{
    // The click asks for the opposite of the current state. The main window and the caption follow
    // only once that has been stored, so after an error they still show the old state.
    const bool on = !m_ctx.state.adminInfo.invTracking;
    if (const DbError e = AdminSettings::setTracking(m_ctx.state, on)) {
        m_ctx.messenger.show(QStringLiteral("Error:") + e.description);
        return;
    }
    m_ctx.main.setInvTracking(on);
    // The caption is built from adminInfo.invTracking, which this handler does not set itself; it
    // relies on setTracking(), which is given the state, to have done so.
    trackingCaption();
}

// Both stock buttons share the question, the backup and the error message; the flag picks the
// statement. Success is silent.
void SystemWindow::bulkClicked(bool addOnOrder)
{
    if (m_ctx.messenger.show(QStringLiteral("Are you sure"), QString(), MsgIcon::Question, MsgButtons::OkCancel)
        != MsgAnswer::Ok)
        return;
    if (!backupFirst())
        return;
    DbError e;
    {
        BusyPointer busy(m_ctx.messenger);
        e = addOnOrder ? StockMaintenance::addOnOrderToOnHand(m_ctx.state.db())
                       : StockMaintenance::clearOnOrder(m_ctx.state.db());
    }
    if (e)
        m_ctx.messenger.alert(QStringLiteral("ERROR:") + e.description);
}

void SystemWindow::resetSalesClicked()
{
    if (m_ctx.messenger.show(QStringLiteral("Are you sure"), QString(), MsgIcon::Question, MsgButtons::OkCancel)
        != MsgAnswer::Ok)
        return;
    if (!backupFirst())
        return;
    // One moment is read and used for both the reset and the label, so the time shown is the one
    // given to resetSales().
    const QDateTime now = m_ctx.state.clock.now();
    DbError e;
    {
        BusyPointer busy(m_ctx.messenger);
        e = StockMaintenance::resetSales(m_ctx.state, now);
    }
    if (e) {
        m_ctx.messenger.show(e.description, QString(), MsgIcon::Exclamation);
        return;
    }
    m_ui->lbLastReset->setText(QStringLiteral("Last Reset on: ") + Clock::toStorage(now));
}

void SystemWindow::statusClicked()
{
    StatusFigures::Figures customers, quotes;
    DbError e;
    {
        BusyPointer busy(m_ctx.messenger);
        e = StatusFigures::read(m_ctx.state.db(), &customers, &quotes);
    }
    if (e) {
        m_ctx.messenger.show(e.description);
        return;
    }
    // The customer lines come first, then the quote lines, and they fill the labels in that order.
    // Together they must number at least six, because at() requires a valid index.
    const QStringList lines = StatusFigures::lines(QStringLiteral("Customer"), customers)
                              + StatusFigures::lines(QStringLiteral("Quote"), quotes);
    QLabel *const labels[] = {m_ui->lbStat_0, m_ui->lbStat_1, m_ui->lbStat_2, m_ui->lbStat_3, m_ui->lbStat_4, m_ui->lbStat_5};
    for (int i = 0; i < 6; ++i)
        labels[i]->setText(lines.at(i));
}
