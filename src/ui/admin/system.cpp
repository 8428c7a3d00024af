/*
 * Runs the administration tabs: account names, categories, next numbers, tax, quote purge, stock
 * and sales resets, and status figures. The constructor wires the buttons, reports the start of
 * the administration period and then calls load(), whose result decides in closeEvent() whether
 * the account names go back to the shared state. The slots check the input, ask where needed, and
 * hand the work to the core classes, with backupFirst() ahead of the bulk changes. Category edits
 * are shown first and put back if the database refuses them; state.CategoryList follows only after
 * success.
 */
#include "ui/admin/system.h"

#include "core/admin/accountmaintenance.h"
#include "core/admin/adminsettings.h"
#include "core/admin/categorymaintenance.h"
#include "core/admin/quotepurge.h"
#include "core/admin/statusfigures.h"
#include "core/admin/stockmaintenance.h"
#include "core/app/appstate.h"
#include "core/common/messenger.h"
#include "core/data/backupcopy.h"
#include "core/data/schema.h"
#include "ui/common/childwindowkeys.h"
#include "ui/common/inputvalidator.h"
#include "ui/common/mainwindowops.h"
#include "ui/common/uicontext.h"
#include "ui_system.h"

#include <QButtonGroup>
#include <QCloseEvent>

namespace {
const QString kBoxStyle = QStringLiteral("color: black; background-color: white;");
// Longest category name the entry box takes: 18 characters pass, a 19th is refused.
constexpr int CategoryLimit = 18;
} // namespace

System::System(UiContext &ctx, QWidget *parent) : QWidget(parent), m_ui(std::make_unique<Ui::System>()), m_ctx(ctx)
{
    m_ui->setupUi(this);
    m_purge = new QButtonGroup(this);
    const QList<QRadioButton *> options{m_ui->opQpurge_0, m_ui->opQpurge_1, m_ui->opQpurge_2, m_ui->opQpurge_3};
    // The button ids equal the list positions, because purgeClicked() casts the checked id
    // straight to a QuotePurge::Option. Reordering the list would change what gets purged.
    for (int i = 0; i < options.size(); ++i)
        m_purge->addButton(options.at(i), i);
    m_ui->opQpurge_0->setChecked(true);
    for (QWidget *box : findChildren<QLineEdit *>())
        box->setStyleSheet(kBoxStyle);
    for (QWidget *box : findChildren<QComboBox *>())
        box->setStyleSheet(kBoxStyle);
    m_ui->SSTab1->setCurrentIndex(0);  // "Accounts"
    // These buttons start disabled and are switched on by newNameChanged(), newCatChanged() and
    // catChosen() as soon as there is something to act on.
    m_ui->cmdAcctReplace->setEnabled(false);
    m_ui->cmdAddtoAccts->setEnabled(false);
    m_ui->cmdDeleteCat->setEnabled(false);
    m_ui->cmdAddCat->setEnabled(false);
    m_ui->cmdRenameCat->setEnabled(false);

    InputValidator::install(m_ui->txtQuoteNum, m_ctx.messenger, InputValidator::digits(true));
    InputValidator::install(m_ui->txtCustNum, m_ctx.messenger, InputValidator::digits(true));
    // Judges the whole text, so a paste that is too long or holds an angle bracket is refused as a
    // typed character would be.
    InputValidator::install(m_ui->txtNewCat, m_ctx.messenger, [](const QString &text) {
        if (text.contains(u'<') || text.contains(u'>') || text.size() > CategoryLimit)
            return InputValidator::Verdict::RefuseBeep;
        return InputValidator::Verdict::Accept;
    });

    connect(m_ui->cmdDone, &QPushButton::clicked, this, [this] { ChildWindowKeys::closeChild(this); });
    connect(m_ui->txtNewName, &QLineEdit::textChanged, this, &System::newNameChanged);
    connect(m_ui->cmbAcctNames, &QComboBox::currentIndexChanged, this, &System::newNameChanged);
    connect(m_ui->cmdAddtoAccts, &QPushButton::clicked, this, &System::addAccountClicked);
    connect(m_ui->cmdAcctReplace, &QPushButton::clicked, this, &System::replaceAccountClicked);
    connect(m_ui->txtNewCat, &QLineEdit::textChanged, this, &System::newCatChanged);
    connect(m_ui->lstCats, &QListWidget::currentRowChanged, this, &System::catChosen);
    connect(m_ui->cmdAddCat, &QPushButton::clicked, this, &System::addCategoryClicked);
    connect(m_ui->cmdDeleteCat, &QPushButton::clicked, this, &System::deleteCategoryClicked);
    connect(m_ui->cmdRenameCat, &QPushButton::clicked, this, &System::renameCategoryClicked);
    connect(m_ui->txtQuoteNum, &QLineEdit::textChanged, this,
            [this](const QString &t) { m_ui->CmdSetQuoteNum->setEnabled(!t.isEmpty()); });
    connect(m_ui->txtCustNum, &QLineEdit::textChanged, this,
            [this](const QString &t) { m_ui->cmdSetCustNum->setEnabled(!t.isEmpty()); });
    connect(m_ui->CmdSetQuoteNum, &QPushButton::clicked, this, [this] { setNumberClicked(true); });
    connect(m_ui->cmdSetCustNum, &QPushButton::clicked, this, [this] { setNumberClicked(false); });
    // Ignored while load() sets the bar: QScrollBar clamps a value to its range, and the clamped
    // number would otherwise replace the stored percentage in m_taxPercent.
    connect(m_ui->hsTax, &QScrollBar::valueChanged, this, [this](int v) {
        if (m_loading)
            return;
        m_taxPercent = v;
        m_ui->lbTax->setText(QString::number(v));
    });
    connect(m_ui->cmdTaxSave, &QPushButton::clicked, this, &System::taxSaveClicked);
    connect(m_ui->cmdPurge, &QPushButton::clicked, this, &System::purgeClicked);
    connect(m_ui->CmdInventory, &QPushButton::clicked, this, &System::trackingClicked);
    connect(m_ui->cmdOHplusOO, &QPushButton::clicked, this, [this] { bulkClicked(true); });
    connect(m_ui->cmdOOtoZero, &QPushButton::clicked, this, [this] { bulkClicked(false); });
    connect(m_ui->cmdResetSalesto0, &QPushButton::clicked, this, &System::resetSalesClicked);
    connect(m_ui->cmdGetStatus, &QPushButton::clicked, this, &System::statusClicked);

    // The administration period begins before anything can fail, so that the
    // window's close always ends it.
    m_ctx.main.AdmNotifyStatus(true);
    // Comes after the connections, so the texts set by load() already reach the slots; filling the
    // number boxes, for instance, enables their Set buttons.
    m_loaded = load();
}

// Defined here because the unique_ptr member needs the complete Ui::System to delete it, and
// ui_system.h is included in this file.
System::~System() = default;

// Reads everything from the database before it fills the boxes. The first error skips the
// remaining reads and is reported once. False also comes back when there are no account names,
// although the numbers, tax and categories are on show by then.
bool System::load()
{
    Database &db = m_ctx.state.db();
    // Needs just the shared state, so the button has its caption even if the reads below fail.
    trackingCaption();
    AdminSettings::Values v;
    DbError e = AdminSettings::read(db, &v);
    QStringList accounts;
    int nameSize = 0;
    if (!e) {
        SelectedRows q;
        e = db.select(q, QStringLiteral("SELECT Name FROM AccountNames ORDER BY rowid"));
        while (!e && q.next())
            accounts << q.text(0);
        q.finish();
        if (!e)
            nameSize = db.definedSize(QStringLiteral("AccountNames"), QStringLiteral("Name"), &e);
    }
    if (e) {
        m_ctx.messenger.alert(QStringLiteral("Error:") + e.description);
        return false;
    }
    m_loading = true;
    m_ui->lbCompress->setText(QStringLiteral("Last Database compaction:") + v.lastCompress);
    m_ui->lbLastReset->setText(QStringLiteral("Last Reset on: ") + v.itemsResetDate);
    m_ui->txtQuoteNum->setText(QString::number(v.quoteNumber));
    m_ui->txtCustNum->setText(QString::number(v.customerNumber));
    m_taxPercent = v.taxPercent;
    m_ui->hsTax->setValue(m_taxPercent);
    // Set by hand, since the scroll bar's handler returns early while m_loading is true.
    m_ui->lbTax->setText(QString::number(m_taxPercent));
    const QDate today = m_ctx.state.clock.today();
    // Any first of a month from January of last year to December of this year,
    // starting at this month of last year.
    m_ui->dtCutoff->setDateRange(QDate(today.year() - 1, 1, 1), QDate(today.year(), 12, 1));
    // On 15 March 2024 the range runs from 1 January 2023 to 1 December 2024 and the box starts at
    // 1 March 2023. The range is set first, because a date edit keeps its date within the range it
    // has at that moment.
    m_ui->dtCutoff->setDate(QDate(today.year() - 1, today.month(), 1));
    m_loading = false;

    showCategories(m_ctx.state.CategoryList, 0);
    if (accounts.isEmpty()) {
        m_ctx.messenger.show(QStringLiteral("No Account names"), QStringLiteral("Edit AcctNames"), MsgIcon::Information);
        return false;
    }
    // A size of 0 or less gives no usable limit, so the box then keeps the one it has.
    if (nameSize > 0)
        m_ui->txtNewName->setMaxLength(nameSize);
    m_ui->cmbAcctNames->addItems(accounts);
    return true;
}

// The caption names what a click will do, not the present state: with tracking on it offers OFF.
// It must be called again after each change of InvTracking.
void System::trackingCaption()
{
    m_ui->CmdInventory->setText(QStringLiteral("Set Inventory tracking ")
                                + (m_ctx.state.AdminInfo.InvTracking ? QStringLiteral("OFF") : QStringLiteral("ON")));
}

// Writes a backup copy and shows its name in the status bar. On false the user has already been
// told that nothing was changed, so a caller must return without touching the data and without a
// second message.
bool System::backupFirst()
{
    QString written;
    if (const DbError e = BackupCopy::write(m_ctx.state.db(), m_ctx.state.clock.now(), &written)) {
        m_ctx.messenger.alert(QStringLiteral("Nothing was changed: ") + e.description, QStringLiteral("ERROR"),
                              MsgIcon::Exclamation);
        return false;
    }
    m_ctx.main.SetStatus(QStringLiteral("Backup copy: ") + written);
    return true;
}

void System::closeEvent(QCloseEvent *event)
{
    // The flag lets a repeated close event pass without publishing the list or ending the
    // administration period again.
    if (!m_unloaded) {
        m_unloaded = true;
        QStringList accounts;
        for (int i = 0; i < m_ui->cmbAcctNames->count(); ++i)
            accounts << m_ui->cmbAcctNames->itemText(i);
        // After a failed load the combo box is empty, and copying it would wipe the shared account
        // list. The period is ended below in either case.
        if (m_loaded)
            m_ctx.state.AccountList = accounts;
        m_ctx.main.AdmNotifyStatus(false);
    }
    event->accept();
}

bool System::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        m_ctx.messenger.setBusy(false);
    return QWidget::event(event);
}

// Accounts

void System::newNameChanged()
{
    const bool add = !m_ui->txtNewName->text().isEmpty();
    m_ui->cmdAddtoAccts->setEnabled(add);
    // Replacing needs both a typed name and a chosen account, which is why this slot is connected
    // to the text box and to the combo box.
    m_ui->cmdAcctReplace->setEnabled(add && !m_ui->cmbAcctNames->currentText().isEmpty());
}

// The normalized name is put back into the box, so the user sees exactly what is compared and
// stored. The combo box gets it only after the database accepted it; the shared list follows in
// closeEvent().
void System::addAccountClicked()
{
    const QString name = AccountMaintenance::normalized(m_ui->txtNewName->text());
    m_ui->txtNewName->setText(name);
    if (m_ui->cmbAcctNames->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0) {
        m_ctx.messenger.alert(QStringLiteral("Account name already exists"));
        return;
    }
    if (AccountMaintenance::add(m_ctx.state.db(), name)) {
        m_ctx.messenger.alert(QStringLiteral("Could not add Account name"));
        return;
    }
    m_ui->cmbAcctNames->addItem(name);
}

// Merges the chosen account into another existing one: the typed name must already be in the list,
// and the chosen one is removed from it afterwards. Both names are compared in upper case, so
// typing "sales" with "SALES" chosen is refused as the same account.
void System::replaceAccountClicked()
{
    m_ui->txtNewName->setText(m_ui->txtNewName->text().trimmed());
    const QString newName = m_ui->txtNewName->text().toUpper();
    const QString oldName = m_ui->cmbAcctNames->currentText().toUpper();
    if (newName == oldName) {
        m_ctx.messenger.alert(QStringLiteral("Replacement Account same as specified one"));
        return;
    }
    int target = m_ui->cmbAcctNames->findText(newName, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (target < 0) {
        m_ctx.messenger.alert(QStringLiteral("Enter the name of a valid Account"));
        return;
    }
    // Taken after the checks, so that a refused name leaves no needless copy behind.
    if (!backupFirst())
        return;
    AccountMaintenance::ReplaceFailure f;
    {
        // The inner block destroys the BusyPointer as soon as the work is done, before any message
        // box opens.
        BusyPointer busy(m_ctx.messenger);
        f = AccountMaintenance::replace(m_ctx.state.db(), oldName, newName);
    }
    if (!f.ok()) {
        static const QString leads[] = {QString(), QStringLiteral("Incomplete customer transfer:"),
                                        QStringLiteral("Old Account could not be removed"),
                                        QStringLiteral("Can't find Account name in table")};
        QString text;
        // Step 0 shows the database's own number and text, step 1 adds the count in f.moved to its
        // lead, and the others show the lead alone. As step is an index into leads, a new step
        // needs an entry there.
        if (f.step == 0)
            text = QString::number(f.error.number) + u' ' + f.error.description;
        else if (f.step == 1)
            text = leads[1] + QString::number(f.moved);
        else
            text = leads[f.step];
        m_ctx.messenger.alert(text, QStringLiteral("UPDATE ERROR"), MsgIcon::Exclamation);
        return;
    }
    const int old = m_ui->cmbAcctNames->currentIndex();
    // Removing an entry moves those after it up by one. With the old account at 1 and the target
    // at 3, the target is at 2 after the removal; a target before the old one keeps its index.
    if (target > old)
        --target;
    m_ui->cmbAcctNames->removeItem(old);
    m_ui->cmbAcctNames->setCurrentIndex(target);
}

// Categories

QStringList System::shownCategories() const
{
    QStringList list;
    for (int i = 0; i < m_ui->lstCats->count(); ++i)
        list << m_ui->lstCats->item(i)->text();
    return list;
}

// Replaces the whole list and chooses a row; -1 leaves none chosen. The row change runs
// catChosen(), which sets the Delete button again for the new list.
void System::showCategories(const QStringList &list, int selected)
{
    m_ui->lstCats->clear();
    m_ui->lstCats->addItems(list);
    m_ui->lstCats->setCurrentRow(selected);
}

bool System::categoryExists(const QString &typed) const
{
    return shownCategories().contains(typed);
}

void System::newCatChanged()
{
    // Judged without surrounding blanks, because adding and renaming store the trimmed name.
    const bool any = !m_ui->txtNewCat->text().trimmed().isEmpty();
    m_ui->cmdAddCat->setEnabled(any);
    m_ui->cmdRenameCat->setEnabled(any);
}

void System::catChosen()
{
    if (!m_ui->txtNewCat->text().isEmpty())
        m_ui->cmdAddCat->setEnabled(true);
    const int row = m_ui->lstCats->currentRow();
    // The last row can be neither deleted nor renamed: of five rows, 0 to 3 qualify.
    // deleteCategoryClicked() and renameCategoryClicked() test the same bound themselves.
    m_ui->cmdDeleteCat->setEnabled(row >= 0 && row < m_ui->lstCats->count() - 1);
}

// Used for adding, where the list is all that changes. Deleting and renaming give their list to
// CategoryMaintenance together with the category's name.
bool System::saveCategories(const QStringList &list)
{
    if (const DbError e = CategoryMaintenance::save(m_ctx.state.db(), list)) {
        m_ctx.messenger.alert(QStringLiteral("Error saving categories:") + e.description);
        return false;
    }
    return true;
}

void System::addCategoryClicked()
{
    const int row = m_ui->lstCats->currentRow();
    // In a list widget the current row and the selection are separate, so a row can be current
    // without being highlighted; both are required here.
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
    QStringList list = backup;
    // The new name goes in above the selected row. Even with the last row selected, that row moves
    // down and stays last, which the protection of the last row relies on.
    list.insert(row, m_ui->txtNewCat->text().trimmed());
    showCategories(list, row);
    if (!saveCategories(list)) {
        // Puts the earlier list back on screen, so that it again matches the database and the
        // shared state.
        showCategories(backup, row);
        return;
    }
    // Updated only after the save, so the rest of the program does not see a category that was not
    // stored.
    m_ctx.state.CategoryList = list;
}

void System::deleteCategoryClicked()
{
    const int row = m_ui->lstCats->currentRow();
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
    // A category with items needs a second consent and a backup, since its items go with it; an
    // empty one needs just the first question.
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
    if (withItems && !backupFirst())
        return;
    const QStringList backup = shownCategories();
    QStringList list = backup;
    list.removeAt(row);
    // No row stays chosen, so a second click on Delete cannot take the neighbour that moved up
    // into this place.
    showCategories(list, -1);
    DbError e;
    {
        BusyPointer busy(m_ctx.messenger);
        // Gets the list without the name already in it, and withItems tells whether the items are
        // to be removed too.
        e = CategoryMaintenance::remove(m_ctx.state.db(), list, name, withItems);
    }
    if (e) {
        showCategories(backup, row);
        m_ctx.messenger.alert((withItems ? QStringLiteral("Delete aborted:") : QStringLiteral("Error saving categories:"))
                                  + e.description,
                              QStringLiteral("ERROR"), MsgIcon::Exclamation);
        return;
    }
    m_ctx.state.CategoryList = list;
}

void System::renameCategoryClicked()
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
    // The name changes in place, so the order of the categories and the protected last row stay as
    // they were.
    list[row] = newName;
    showCategories(list, row);
    DbError e;
    {
        BusyPointer busy(m_ctx.messenger);
        e = CategoryMaintenance::rename(m_ctx.state.db(), list, oldName, newName);
    }
    if (e) {
        showCategories(backup, row);
        m_ctx.messenger.alert(QStringLiteral("Rename cancelled:") + e.description, QStringLiteral("ERROR"),
                              MsgIcon::Exclamation);
        return;
    }
    m_ctx.state.CategoryList = list;
}

// Numbering, tax, purge

void System::setNumberClicked(bool quote)
{
    const qint64 value = (quote ? m_ui->txtQuoteNum : m_ui->txtCustNum)->text().toLongLong();
    if (value > AdminSettings::HighestNumber) {
        m_ctx.messenger.alert(QStringLiteral("Must be less then 99999"));
        return;
    }
    if (const DbError e = AdminSettings::setNextNumber(m_ctx.state.db(), quote, value))
        m_ctx.messenger.alert(QStringLiteral("Could not save:") + e.description, QStringLiteral("ERROR"),
                              MsgIcon::Exclamation);
}

void System::taxSaveClicked()
{
    // Saves m_taxPercent and not the bar's value, so a stored percentage outside the bar's range
    // survives until the user moves the bar.
    if (const DbError e = AdminSettings::setTaxPercent(m_ctx.state, m_taxPercent))
        m_ctx.messenger.alert(QStringLiteral("Could not save:") + e.description, QStringLiteral("ERROR"),
                              MsgIcon::Exclamation);
}

void System::purgeClicked()
{
    const QDate chosen = m_ui->dtCutoff->date();
    // The cutoff is always the first of the month, even if a day was typed into the date box: 17
    // March becomes 1 March.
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
        // never gets a negative number.
        e = QuotePurge::run(m_ctx.state.db(), QuotePurge::Option(qMax(0, m_purge->checkedId())), cutoff, &deleted);
    }
    if (e) {
        m_ctx.messenger.alert(QStringLiteral("ERROR:") + e.description, QString(), MsgIcon::Exclamation);
        return;
    }
    m_ctx.messenger.show(QStringLiteral("Quotes deleted = ") + QString::number(deleted), QString(), MsgIcon::Information);
}

// Inventory, sales reset, status

void System::trackingClicked()
{
    // The new state is worked out once, before the save, and the same value goes to the database
    // and the main window. On an error both the window and the caption stay as they are.
    const bool on = !m_ctx.state.AdminInfo.InvTracking;
    if (const DbError e = AdminSettings::setTracking(m_ctx.state, on)) {
        m_ctx.messenger.show(QStringLiteral("Error:") + e.description);
        return;
    }
    m_ctx.main.SetInvTracking(on);
    trackingCaption();
}

// Serves two buttons: true adds the quantities on order to those on hand, false clears the
// quantities on order. The question and the backup are common to both, and success gives no
// message.
void System::bulkClicked(bool addOnOrder)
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

void System::resetSalesClicked()
{
    if (m_ctx.messenger.show(QStringLiteral("Are you sure"), QString(), MsgIcon::Question, MsgButtons::OkCancel)
        != MsgAnswer::Ok)
        return;
    if (!backupFirst())
        return;
    // Read once, so that the time shown in the label below is the one handed to resetSales(),
    // however long the work takes.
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

void System::statusClicked()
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
    // The customer lines come first, then the quote lines, matching the labels from top index 0 to
    // 5. Together they must give at least six entries, because at() requires a valid index.
    const QStringList lines = StatusFigures::lines(QStringLiteral("Customer"), customers)
                              + StatusFigures::lines(QStringLiteral("Quote"), quotes);
    QLabel *const labels[] = {m_ui->lbStat_0, m_ui->lbStat_1, m_ui->lbStat_2, m_ui->lbStat_3, m_ui->lbStat_4, m_ui->lbStat_5};
    for (int i = 0; i < 6; ++i)
        labels[i]->setText(lines.at(i));
}
