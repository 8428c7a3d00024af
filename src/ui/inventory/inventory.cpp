/*
 * Lists items by category or by item-number search with a stock filter, and starts the editing,
 * adding and deleting of single items. A category choice or a find goes through LoadGrid, which
 * fills m_model; selectRow then copies the chosen row into the shared CurItem. The editor and
 * ItemStore both work on CurItem, and PutGridRow copies it back into the list once a save has
 * succeeded. Grid rows count from 1 and model records from 0, so each access to the model
 * subtracts one. RowCount, SelRow and ItemSelected describe the listed rows and have to change
 * together with the model.
 */
#include "ui/inventory/inventory.h"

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
#include "ui/inventory/itemedit.h"
#include "ui/inventory/itemlistmodel.h"
#include "ui/inventory/itemmessages.h"
#include "ui_inventory.h"

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QCloseEvent>
#include <utility>

namespace {

using M = ItemListModel;
// The order must match the actions in mnuInvenOps, because popupRequested compares these values
// with the index of the picked action.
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

// The starting values are set before the signals are connected, so filling the category list and
// restoring the check box neither list items nor write the setting back. prepareGrid has to run
// before anything that reaches m_model.
Inventory::Inventory(UiContext &ctx, QWidget *parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::Inventory>()), m_ctx(ctx)
{
    m_ui->setupUi(this);
    BlackOnWhite::apply({m_ui->cmbCats, m_ui->txtItemstrg, m_ui->grdData});
    m_opFind = new QButtonGroup(this);
    // The button ids are the StockFilter values themselves, so LoadGrid can cast checkedId()
    // straight back to a filter.
    m_opFind->addButton(m_ui->opFind_0, int(ItemStore::StockFilter::None));
    m_opFind->addButton(m_ui->opFind_1, int(ItemStore::StockFilter::Reorder));
    m_opFind->addButton(m_ui->opFind_2, int(ItemStore::StockFilter::OnOrder));

    m_ctx.main.SetUserCnt(true);
    ItemSelected = false;
    RowCount = 0;
    m_ui->ckUseItemCats->setChecked(m_ctx.state.UserSettings.IEditCat != 0);
    m_ui->cmbCats->addItems(m_ctx.state.CategoryList);
    m_ui->cmbCats->setCurrentIndex(-1);
    prepareGrid();
    SetControls();
    m_ui->grdData->setRow(1);
    CsvTransfer::addMenu(m_ctx, this, CsvTransfer::Kind::Items, [this] { itemsImported(); });
    setMinimumSize(600, 320);

    // The search appends its own wildcard; Enter runs the search.
    InputValidator::install(m_ui->txtItemstrg, m_ctx.messenger, InputValidator::allBut(u'*'));
    connect(m_ui->txtItemstrg, &QLineEdit::returnPressed, this, &Inventory::findClicked);
    connect(m_ui->cmdFindItems, &QPushButton::clicked, this, &Inventory::findClicked);
    connect(m_ui->ckUseItemCats, &QCheckBox::toggled, this, &Inventory::checkBoxChanged);
    // Choosing the category already chosen lists it again, so that what other
    // copies changed shows; a choice that changes the entry lists it only once.
    connect(m_ui->cmbCats, &QComboBox::currentIndexChanged, this, [this](int index) {
        // A new choice fires currentIndexChanged first, which sets the flag and lists; activated
        // then finds the flag set, clears it and lists nothing. Picking the current entry again
        // fires activated alone, which finds false and lists.
        m_listedByChange = true;
        categoryChosen(index);
    });
    connect(m_ui->cmbCats, &QComboBox::activated, this, [this](int index) {
        if (!std::exchange(m_listedByChange, false))
            categoryChosen(index);
    });
    m_ui->cmbCats->view()->installEventFilter(this);
    connect(m_ui->cmdNew, &QPushButton::clicked, this, &Inventory::AddNewItem);
    connect(m_ui->cmdHint, &QPushButton::clicked, this, &Inventory::hintClicked);
    connect(m_ui->grdData, &Grid::cellClickedAt, this, [this](int row, int) { selectRow(row); });
    connect(m_ui->grdData, &Grid::currentRowMoved, this, &Inventory::selectRow);
    connect(m_ui->grdData, &Grid::popupRequested, this, &Inventory::popupRequested);
}

Inventory::~Inventory() = default;

// m_unloaded makes one SetUserCnt(false) answer the constructor's SetUserCnt(true), however many
// close events arrive.
void Inventory::closeEvent(QCloseEvent *event)
{
    if (!m_unloaded) {
        m_unloaded = true;
        m_ctx.main.SetUserCnt(false);
    }
    event->accept();
}

// An index change made by code sets m_listedByChange with no activated signal to clear it. Without
// the reset here, the next pick of the current entry would count as already listed and be skipped.
// The event is only watched and still reaches the view.
bool Inventory::eventFilter(QObject *watched, QEvent *event)
{
    // The list opens: whatever the user picks there is the user's choice.
    if (watched == m_ui->cmbCats->view() && event->type() == QEvent::Show)
        m_listedByChange = false;
    return QWidget::eventFilter(watched, event);
}

bool Inventory::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        m_ctx.messenger.setBusy(false);
    return QWidget::event(event);
}

void Inventory::prepareGrid()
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
    // Eight letters "A" give the width unless the ten-character date is wider in the grid's font.
    g.setColumnWidthText(M::ColUpdated,
                         g.fontMetrics().horizontalAdvance(count) >= g.fontMetrics().horizontalAdvance(date) ? count : date);
    g.setColumnWidthText(M::ColCategory, QString(10, u'A'));
    g.showColAs(M::ColDescription, ShownText::Kind::Description);
    g.showColAs(M::ColCost, ShownText::Kind::Price);
    ClearGrid();
}

void Inventory::SetControls()
{
    const bool byCategory = m_ui->ckUseItemCats->isChecked();
    m_ui->frmSelectItems->setEnabled(!byCategory);
    m_ui->cmdFindItems->setEnabled(!byCategory);
    m_ui->cmbCats->setEnabled(byCategory);
}

// A RowNum outside 1 to Rows() - 1 falls back to 1. With Rows() at 5, row 4 blanks record 3, while
// 0 or 5 blanks record 0.
void Inventory::EmptyRow(int RowNum)
{
    if (RowNum < 1 || RowNum >= m_ui->grdData->Rows())
        RowNum = 1;
    m_model->setRecord(RowNum - 1, ItemRec());
}

// RowCount stays 0 although row 1 holds a blank record; that is how selectRow and popupRequested
// know there is no item to act on.
void Inventory::ClearGrid()
{
    m_model->setRecords({});
    EmptyRow(1);
    m_ui->grdData->collapseSelection();
    SelRow = 0;
    RowCount = 0;
    ItemSelected = false;
}

void Inventory::itemsImported()
{
    // Adding entries to an emptied combo box can make the first one current, which would list that
    // category at once if the signals were not blocked.
    const QSignalBlocker quiet(m_ui->cmbCats);
    m_ui->cmbCats->clear();
    m_ui->cmbCats->addItems(m_ctx.state.CategoryList);
    m_ui->cmbCats->setCurrentIndex(-1);
    ClearGrid();
}

void Inventory::checkBoxChanged()
{
    m_ctx.state.UserSettings.IEditCat = m_ui->ckUseItemCats->isChecked() ? 1 : 0;
    {
        // Unblocked, the reset to -1 would set m_listedByChange although nothing was listed.
        const QSignalBlocker quiet(m_ui->cmbCats);
        m_ui->cmbCats->setCurrentIndex(-1);
    }
    ClearGrid();
    SetControls();
}

void Inventory::categoryChosen(int index)
{
    if (index < 0)
        return;
    LoadGrid(true, m_ui->cmbCats->itemText(index));
    if (RowCount > 0)
        selectRow(1);
}

void Inventory::findClicked()
{
    if (m_ui->ckUseItemCats->isChecked())
        return;
    LoadGrid(false, m_ui->txtItemstrg->text());
    if (RowCount > 0)
        selectRow(1);
}

// Clears first, so a read that brings no rows leaves the blank grid and RowCount 0. The result is
// true only for a complete read with rows, but the callers go by RowCount: if a read fails after
// 12 rows, it returns false and the first of the 12 is still selected.
bool Inventory::LoadGrid(bool byCategory, const QString &value)
{
    ClearGrid();
    SetControls();
    QList<ItemRec> items;
    ItemStore store(m_ctx.state);
    DbError e;
    {
        // The block ends the life of busy before listed() reports on the read.
        BusyPointer busy(m_ctx.messenger);
        e = byCategory ? store.ListCategory(value, items)
                       : store.ListByNumber(value, ItemStore::StockFilter(qMax(0, m_opFind->checkedId())), items);
    }
    const bool read = ItemMessages(m_ctx.messenger).listed(e);
    // A failed read leaves the rows read before it on show.
    if (!items.isEmpty()) {
        RowCount = int(items.size());
        m_model->setRecords(std::move(items));
    }
    SetControls();
    return read && RowCount > 0;
}

// Row 0 and a list without items are refused, which keeps SelRow - 1 a usable record index. SelRow
// must be set before GetGridRow, which reads it.
void Inventory::selectRow(int row)
{
    if (row == 0 || RowCount == 0)
        return;
    SelRow = row;
    GetGridRow();
    ItemSelected = true;
    SetControls();
    m_ui->grdData->highlight(SelRow, M::ColItemNum, M::ColOnOrder);
}

void Inventory::GetGridRow()
{
    // The row as read, untrimmed: an edit writes back what the user left alone as stored.
    m_ctx.state.CurItem = m_model->record(SelRow - 1);
}

void Inventory::PutGridRow()
{
    if (SelRow >= 1)
        m_model->setRecord(SelRow - 1, m_ctx.state.CurItem);
}

// The popup needs listed rows and a current row other than 0. When no known entry was picked, the
// default case does nothing.
void Inventory::popupRequested(const QPoint &globalPos)
{
    if (RowCount == 0 || m_ui->grdData->Row() == 0)
        return;
    ContextMenus &menus = m_ctx.menus;
    for (QAction *a : menus.mnuInvenOps)
        a->setEnabled(RowCount != 0);
    switch (ContextMenus::entryIndex(menus.mnuInvenOps, m_ctx.dialogs.popup(*menus.mnuInvenOptions, globalPos))) {
    case PopEdit: EditItem(); break;
    case PopDelete: DeleteItem(); break;
    default: break;
    }
}

void Inventory::EditItem()
{
    if (!ItemSelected)
        return;
    // The editor shows the selected row as listed.
    GetGridRow();
    ItemRec &item = m_ctx.state.CurItem;
    item.isNew = false;
    if (!ItemEdit::showFor(m_ctx, this))
        return;
    const ItemMessages words(m_ctx.messenger);
    DbError e;
    // The lambda lets the store put a question to the user during the save. Only when saved()
    // returns true does the row take over CurItem, so after a refused or failed save the list
    // keeps the values it had.
    const ItemStore::Saved saved = ItemStore(m_ctx.state).SaveEdit(item, [&] { return words.saveOverChange(); }, &e);
    if (words.saved(saved, item, QString(), e))
        PutGridRow();
}

void Inventory::AddNewItem()
{
    ItemRec &item = m_ctx.state.CurItem;
    item.isNew = true;
    if (!ItemEdit::showFor(m_ctx, this))
        return;
    QString existing;
    DbError e;
    const ItemStore::Saved saved = ItemStore(m_ctx.state).SaveNew(item, &existing, &e);
    if (!ItemMessages(m_ctx.messenger).saved(saved, item, existing, e))
        return;
    // The new item goes on top whatever the list's order.
    m_model->prependRecord(m_ctx.state.CurItem);
    // The count goes up before selectRow(1), which returns at once while RowCount is 0. Adding to
    // an empty list takes it from 0 to 1, and the new row can then be selected.
    SelRow = 1;
    ++RowCount;
    m_ui->grdData->setRow(1);
    selectRow(1);
}

void Inventory::DeleteItem()
{
    if (!ItemSelected)
        return;
    const ItemMessages words(m_ctx.messenger);
    const QString &number = m_ctx.state.CurItem.itemNum;
    if (!words.deleteConfirmed(number))
        return;
    DbError e;
    if (!words.removed(ItemStore(m_ctx.state).Remove(number, &e), e))
        return;
    // The last row leaves the blank one.
    m_model->removeRecord(SelRow - 1);
    // Going from 1 to 0 also closes the popup and row selection, although a blank row is still
    // shown.
    RowCount = qMax(0, RowCount - 1);
    // No row is selected now, so none is highlighted.
    m_ui->grdData->collapseSelection();
    SelRow = 0;
    ItemSelected = false;
    SetControls();
}

void Inventory::hintClicked()
{
    m_ctx.messenger.show(hintText(), QStringLiteral("Hints"), MsgIcon::Information);
}
