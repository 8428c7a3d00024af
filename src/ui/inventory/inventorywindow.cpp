/*
 * Shows the stock items of one category, or those matching an item number and stock filter, and
 * runs the popup's edit and delete and the adding of new items. Both ways of listing meet in
 * loadGrid, after which the first row is selected. The current item travels through curItem in the
 * application state: selectRow fills it from the model, ItemEditor writes the user's entries into
 * it, ItemStore saves it, and only then does the grid show it. m_rowCount counts real items and
 * not the blank placeholder row, so the handlers test it before they touch a row.
 */
#include "ui/inventory/inventorywindow.h"

#include "core/app/appstate.h"
#include "paint/messenger.h"
#include "core/inventory/itemstore.h"
#include "ui/common/blackonwhite.h"
#include "ui/common/contextmenus.h"
#include "ui/common/csvtransfer.h"
#include "ui/common/dialogrunner.h"
#include "ui/common/inputvalidator.h"
#include "ui/common/mainwindowops.h"
#include "ui/common/uicontext.h"
#include "ui/inventory/itemeditor.h"
#include "ui/inventory/itemlistmodel.h"
#include "ui/inventory/itemmessages.h"
#include "ui_inventorywindow.h"

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QCloseEvent>
#include <utility>

namespace {

using M = ItemListModel;
// popupRequested switches on the position of the picked action in mnuInvenOps, so a new menu entry
// needs its value at the same position here.
enum PopupEntry { PopEdit, PopDelete };

const QString &hintText()
{
    static const QString text = QStringList{
        QStringLiteral("Specify items by Category, or item numbers."),
        QStringLiteral("A filter can be used for item number searches."),
        QStringLiteral("Left click on an item to select it."),
        QStringLiteral("Right click on the items grid for a menu."),
    }.join(QStringLiteral("\n\n"));
    return text;
}

} // namespace

// The order matters: the check box and category list get their values while no signal is
// connected, so opening the window triggers neither a listing nor a write to the settings.
// setControls reads the check box and therefore follows its restoring.
InventoryWindow::InventoryWindow(UiContext &ctx, QWidget *parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::InventoryWindow>()), m_ctx(ctx)
{
    m_ui->setupUi(this);
    BlackOnWhite::apply({m_ui->cmbCats, m_ui->txtItemstrg, m_ui->grdData});
    m_opFind = new QButtonGroup(this);
    // Using the filter values as button ids spares a lookup, since loadGrid turns the checked id
    // back into a StockFilter.
    m_opFind->addButton(m_ui->opFind_0, int(ItemStore::StockFilter::None));
    m_opFind->addButton(m_ui->opFind_1, int(ItemStore::StockFilter::Reorder));
    m_opFind->addButton(m_ui->opFind_2, int(ItemStore::StockFilter::OnOrder));

    m_ctx.main.setUserCnt(true);
    m_itemSelected = false;
    m_rowCount = 0;
    m_ui->ckUseItemCats->setChecked(m_ctx.state.userSettings.iEditCat != 0);
    m_ui->cmbCats->addItems(m_ctx.state.categoryList);
    m_ui->cmbCats->setCurrentIndex(-1);
    prepareGrid();
    setControls();
    m_ui->grdData->setRow(1);
    CsvTransfer::addMenu(m_ctx, this, CsvTransfer::Kind::Items, [this] { itemsImported(); });
    setMinimumSize(600, 320);

    // The search appends its own wildcard; Enter runs the search.
    InputValidator::install(m_ui->txtItemstrg, m_ctx.messenger, InputValidator::allBut(u'*'));
    connect(m_ui->txtItemstrg, &QLineEdit::returnPressed, this, &InventoryWindow::findClicked);
    connect(m_ui->cmdFindItems, &QPushButton::clicked, this, &InventoryWindow::findClicked);
    connect(m_ui->ckUseItemCats, &QCheckBox::toggled, this, &InventoryWindow::checkBoxChanged);
    // Choosing the category already chosen lists it again, so that what other
    // copies changed shows; a choice that changes the entry lists it only once.
    connect(m_ui->cmbCats, &QComboBox::currentIndexChanged, this, [this](int index) {
        // The flag is set before listing so that the activated signal that follows the same pick
        // finds it and does not list a second time.
        m_listedByChange = true;
        categoryChosen(index);
    });
    connect(m_ui->cmbCats, &QComboBox::activated, this, [this](int index) {
        if (!std::exchange(m_listedByChange, false))
            categoryChosen(index);
    });
    // The popup list is a separate widget, so its Show event reaches this window only through an
    // event filter.
    m_ui->cmbCats->view()->installEventFilter(this);
    connect(m_ui->cmdNew, &QPushButton::clicked, this, &InventoryWindow::addNewItem);
    connect(m_ui->cmdHint, &QPushButton::clicked, this, &InventoryWindow::hintClicked);
    // A click and a move of the current row both lead to selectRow; running it twice for the same
    // row gives the same selection.
    connect(m_ui->grdData, &Grid::cellClickedAt, this, [this](int row, int) { selectRow(row); });
    connect(m_ui->grdData, &Grid::currentRowMoved, this, &InventoryWindow::selectRow);
    connect(m_ui->grdData, &Grid::popupRequested, this, &InventoryWindow::popupRequested);
}

InventoryWindow::~InventoryWindow() = default;

// The window may get more than one close event, but setUserCnt(false) must answer the
// constructor's setUserCnt(true) once only.
void InventoryWindow::closeEvent(QCloseEvent *event)
{
    if (!m_unloaded) {
        m_unloaded = true;
        m_ctx.main.setUserCnt(false);
    }
    event->accept();
}

// The flag can be left true by an index change that no pick followed. Clearing it as the list
// opens makes sure that a pick of the current entry lists again. The base class result is
// returned, so the view still handles its event.
bool InventoryWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The list opens: whatever the user picks there is the user's choice.
    if (watched == m_ui->cmbCats->view() && event->type() == QEvent::Show)
        m_listedByChange = false;
    return QWidget::eventFilter(watched, event);
}

bool InventoryWindow::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        m_ctx.messenger.setBusy(false);
    return QWidget::event(event);
}

// Creates the model, owned by this window, and sizes each column by sample text rather than
// pixels, so the widths follow the font. clearGrid comes last because it writes to the model and
// needs it attached to the grid.
void InventoryWindow::prepareGrid()
{
    m_model = new ItemListModel(this);
    Grid &g = *m_ui->grdData;
    g.setModel(m_model);
    const QString count(8, u'A');
    g.setColumnWidthText(M::ColItemNum, QString(14, u'a'));
    g.setColumnWidthText(M::ColDescription, QString(20, u'a'));
    g.setColumnWidthText(M::ColCost, QString(9, u'a'));
    for (int c : {M::ColOnHand, M::ColReorderAt, M::ColOnOrder})
        g.setColumnWidthText(c, count);
    // The longest date must fit whatever the font's letter widths.
    const QString date = QStringLiteral("12/31/2026");
    g.setColumnWidthText(M::ColUpdated,
                         g.fontMetrics().horizontalAdvance(count) >= g.fontMetrics().horizontalAdvance(date) ? count : date);
    g.setColumnWidthText(M::ColCategory, QString(10, u'A'));
    g.showColAs(M::ColDescription, ShownText::Kind::Description);
    g.showColAs(M::ColCost, ShownText::Kind::Price);
    clearGrid();
}

// The two ways of searching exclude each other: with the box ticked only the category list is
// enabled, otherwise only the number search and its button.
void InventoryWindow::setControls()
{
    const bool byCategory = m_ui->ckUseItemCats->isChecked();
    m_ui->frmSelectItems->setEnabled(!byCategory);
    m_ui->cmdFindItems->setEnabled(!byCategory);
    m_ui->cmbCats->setEnabled(byCategory);
}

// Translates a grid row into a model record, with row 1 as the fallback. If rowCount() is 3, row 2
// blanks record 1, and row 3 is out of range and blanks record 0.
void InventoryWindow::emptyRow(int rowNum)
{
    if (rowNum < 1 || rowNum >= m_ui->grdData->rowCount())
        rowNum = 1;
    m_model->setRecord(rowNum - 1, ItemRec());
}

// Row 1 gets a blank record so that the grid has a row to show, while m_rowCount 0 marks it as no
// item. The selection is dropped too, since m_selRow would otherwise point into the old list.
void InventoryWindow::clearGrid()
{
    m_model->setRecords({});
    emptyRow(1);
    m_ui->grdData->collapseSelection();
    m_selRow = 0;
    m_rowCount = 0;
    m_itemSelected = false;
}

void InventoryWindow::itemsImported()
{
    // Refilling the list can make its first entry current; with signals blocked this neither lists
    // that category nor sets m_listedByChange.
    const QSignalBlocker quiet(m_ui->cmbCats);
    m_ui->cmbCats->clear();
    m_ui->cmbCats->addItems(m_ctx.state.categoryList);
    m_ui->cmbCats->setCurrentIndex(-1);
    clearGrid();
}

void InventoryWindow::checkBoxChanged()
{
    m_ctx.state.userSettings.iEditCat = m_ui->ckUseItemCats->isChecked() ? 1 : 0;
    {
        // The signal for -1 would set m_listedByChange, and categoryChosen would then list nothing
        // for it.
        const QSignalBlocker quiet(m_ui->cmbCats);
        m_ui->cmbCats->setCurrentIndex(-1);
    }
    clearGrid();
    setControls();
}

// Index -1 means no category and arrives whenever the choice is taken back, so it must not start a
// read.
void InventoryWindow::categoryChosen(int index)
{
    if (index < 0)
        return;
    loadGrid(true, m_ui->cmbCats->itemText(index));
    if (m_rowCount > 0)
        selectRow(1);
}

void InventoryWindow::findClicked()
{
    if (m_ui->ckUseItemCats->isChecked())
        return;
    loadGrid(false, m_ui->txtItemstrg->text());
    if (m_rowCount > 0)
        selectRow(1);
}

// The old list goes before the read starts, so a search without matches ends with the blank row.
// The callers select row 1 by m_rowCount and not by the result, which is false for a failed read
// even when some rows arrived.
bool InventoryWindow::loadGrid(bool byCategory, const QString &value)
{
    clearGrid();
    setControls();
    QList<ItemRec> items;
    ItemStore store(m_ctx.state);
    DbError e;
    {
        BusyPointer busy(m_ctx.messenger);
        // checkedId() is -1 when no option is checked; qMax turns that into filter value 0.
        e = byCategory ? store.listCategory(value, items)
                       : store.listByNumber(value, ItemStore::StockFilter(qMax(0, m_opFind->checkedId())), items);
    }
    const bool read = ItemMessages(m_ctx.messenger).listed(e);
    // A failed read leaves the rows read before it on show.
    if (!items.isEmpty()) {
        m_rowCount = int(items.size());
        m_model->setRecords(std::move(items));
    }
    setControls();
    return read && m_rowCount > 0;
}

// Makes a row the current item for the editor and the store. Row 0 and the blank row of an empty
// list are turned away; grid row 3, for example, loads record 2 into curItem.
void InventoryWindow::selectRow(int row)
{
    if (row == 0 || m_rowCount == 0)
        return;
    m_selRow = row;
    getGridRow();
    m_itemSelected = true;
    setControls();
    m_ui->grdData->highlight(m_selRow, M::ColItemNum, M::ColOnOrder);
}

void InventoryWindow::getGridRow()
{
    // The row as read, untrimmed: an edit writes back what the user left alone as stored.
    m_ctx.state.curItem = m_model->record(m_selRow - 1);
}

// Does nothing while m_selRow is 0, the state after clearing or deleting, since there is no record
// -1 to write.
void InventoryWindow::putGridRow()
{
    if (m_selRow >= 1)
        m_model->setRecord(m_selRow - 1, m_ctx.state.curItem);
}

// Having rows is not enough: after a delete there may be rows but none selected, so editItem and
// deleteItem check m_itemSelected again.
void InventoryWindow::popupRequested(const QPoint &globalPos)
{
    if (m_rowCount == 0 || m_ui->grdData->currentRow() == 0)
        return;
    ContextMenus &menus = m_ctx.menus;
    for (QAction *a : menus.mnuInvenOps)
        a->setEnabled(m_rowCount != 0);
    switch (ContextMenus::entryIndex(menus.mnuInvenOps, m_ctx.dialogs.popup(*menus.mnuInvenOptions, globalPos))) {
    case PopEdit: editItem(); break;
    case PopDelete: deleteItem(); break;
    default: break;
    }
}

// Reloading the row drops whatever a refused save left in curItem. The editor and the store then
// share that one record by reference, and putGridRow carries it into the list only if saved()
// reports success, so a cancel leaves the row untouched.
void InventoryWindow::editItem()
{
    if (!m_itemSelected)
        return;
    // The editor shows the selected row as listed.
    getGridRow();
    ItemRec &item = m_ctx.state.curItem;
    item.isNew = false;
    if (!ItemEditor::showFor(m_ctx, this))
        return;
    const ItemMessages words(m_ctx.messenger);
    DbError e;
    const ItemStore::Saved saved = ItemStore(m_ctx.state).saveEdit(item, [&] { return words.saveOverChange(); }, &e);
    if (words.saved(saved, item, QString(), e))
        putGridRow();
}

// isNew makes the editor open with empty boxes and an enabled number box. The item reaches the
// grid only after the store has saved it.
void InventoryWindow::addNewItem()
{
    ItemRec &item = m_ctx.state.curItem;
    item.isNew = true;
    if (!ItemEditor::showFor(m_ctx, this))
        return;
    QString existing;
    DbError e;
    const ItemStore::Saved saved = ItemStore(m_ctx.state).saveNew(item, &existing, &e);
    if (!ItemMessages(m_ctx.messenger).saved(saved, item, existing, e))
        return;
    // The new item goes on top whatever the list's order.
    m_model->prependRecord(m_ctx.state.curItem);
    m_selRow = 1;
    // Must precede selectRow, which ignores calls while the count is 0, as it is when the first
    // item is added to an empty list.
    ++m_rowCount;
    m_ui->grdData->setRow(1);
    selectRow(1);
}

void InventoryWindow::deleteItem()
{
    if (!m_itemSelected)
        return;
    const ItemMessages words(m_ctx.messenger);
    const QString &number = m_ctx.state.curItem.itemNum;
    if (!words.deleteConfirmed(number))
        return;
    DbError e;
    if (!words.removed(ItemStore(m_ctx.state).remove(number, &e), e))
        return;
    // The last row leaves the blank one.
    m_model->removeRecord(m_selRow - 1);
    // With the count back at 0 the remaining blank row can be neither selected nor given a popup.
    m_rowCount = qMax(0, m_rowCount - 1);
    // No row is selected now, so none is highlighted.
    m_ui->grdData->collapseSelection();
    m_selRow = 0;
    m_itemSelected = false;
    setControls();
}

void InventoryWindow::hintClicked()
{
    m_ctx.messenger.show(hintText(), QStringLiteral("Hints"), MsgIcon::Information);
}
