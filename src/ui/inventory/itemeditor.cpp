/*
 * Edits one item, new or existing, in a modal dialog that works on curItem in the application
 * state. The caller sets curItem and its isNew flag and calls showFor; OK checks the boxes,
 * converts the numbers and only then writes the entries back and marks the item accepted. Nothing
 * is saved here: showFor returns true when the caller has entries to store. A cancel touches only
 * the accepted flag, so the rest of curItem keeps its values.
 */
#include "ui/inventory/itemeditor.h"

#include "core/app/appstate.h"
#include "core/common/clock.h"
#include "paint/messenger.h"
#include "core/common/splitdescription.h"
#include "core/data/schema.h"
#include "core/inventory/itemstore.h"
#include "ui/common/dialogrunner.h"
#include "ui/common/inputvalidator.h"
#include "ui/common/modaldialog.h"
#include "ui/common/storedtext.h"
#include "ui/common/uicontext.h"
#include "ui_itemeditor.h"
#include "ui/common/windowplacement.h"
#include "ui/inventory/itemmessages.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

// The values index m_boxes, m_texts and the shown array, so all must keep this order. The three
// quantities must stay adjacent, since takeNumbers reaches them as BoxOnHand + i.
enum Box { BoxNumber, BoxLine1, BoxLine2, BoxCost, BoxOnHand, BoxReorderAt, BoxOnOrder, BoxCount };

/// The quantity boxes hold at most this much.
constexpr qint64 MaxQuantity = 99999;

} // namespace

ItemEditor::ItemEditor(UiContext &ctx, QWidget *parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::ItemEditor>()), m_ctx(ctx)
{
    m_ui->setupUi(this);
    WindowPlacement::manage(this);
    m_boxes = {m_ui->txtadd_0, m_ui->txtadd_1, m_ui->txtadd_2, m_ui->txtadd_3,
               m_ui->txtadd_4, m_ui->txtadd_5, m_ui->txtadd_6};
    // Appended in box order, so one index finds both a box and its stored text.
    for (QLineEdit *b : std::as_const(m_boxes))
        m_texts.append(StoredText::attach(b));

    Messenger &m = m_ctx.messenger;
    // The cost takes digits and one "."; the quantities digits only. What is typed,
    // pasted or dropped is judged alike.
    InputValidator::install(box(BoxCost), m, InputValidator::decimal());
    for (int i : {BoxOnHand, BoxReorderAt, BoxOnOrder})
        InputValidator::install(box(i), m, InputValidator::digits(true));

    m_ui->cmbCats->addItems(m_ctx.state.categoryList);
    m_ui->cmbCats->setCurrentIndex(-1);

    const ItemRec &item = m_ctx.state.curItem;
    if (!item.isNew) {
        setWindowTitle(QStringLiteral("Edit item"));
        // Shown whole however long; the cost with every stored decimal.
        const DescriptionLines lines = splitDescription(item.description);
        const QString shown[BoxCount] = {item.itemNum,
                                         lines.first,
                                         lines.second,
                                         item.cost.formatPrice(),
                                         QString::number(item.onHand),
                                         QString::number(item.reorderAt),
                                         QString::number(item.onOrder)};
        for (int i = 0; i < BoxCount; ++i)
            stored(i)->show(shown[i]);
    } else {
        setWindowTitle(QStringLiteral("Add new item"));
    }
    // Connected before the item's category is set, so that categoryChosen also runs for it and
    // finds out whether it is a service. A category missing from the list gives -1, and OK then
    // asks for one.
    connect(m_ui->cmbCats, &QComboBox::currentIndexChanged, this, &ItemEditor::categoryChosen);
    if (!item.isNew)
        m_ui->cmbCats->setCurrentIndex(m_ui->cmbCats->findText(item.category, Qt::MatchExactly));
    // Needed here as well, because categoryChosen does not run for a new item or an unlisted
    // category.
    setFieldStates();

    connect(m_ui->cmdOrdToHand, &QPushButton::clicked, this, &ItemEditor::ordToHandClicked);
    connect(m_ui->cmdOk, &QPushButton::clicked, this, &ItemEditor::okClicked);
    connect(m_ui->cmdCancel, &QPushButton::clicked, this, &ItemEditor::reject);

    adjustSize();
    // On an available area of 1920 by 1040 at the origin the centre is (959, 519); a 400 by 300
    // dialog with centre (199, 149) moves to (760, 370).
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

ItemEditor::~ItemEditor() = default;

// accepted is cleared first so that a value left from an earlier item cannot pass for an OK.
bool ItemEditor::showFor(UiContext &ctx, QWidget *parent)
{
    ctx.state.curItem.accepted = false;
    ModalDialog<ItemEditor> dialog(ctx, parent);
    ctx.messenger.setBusy(false);
    ctx.dialogs.exec(*dialog);
    // A dialog deleted with its parent is a cancel.
    return dialog && ctx.state.curItem.accepted;
}

void ItemEditor::categoryChosen(int index)
{
    if (index < 0)
        return;
    m_isService = m_ui->cmbCats->itemText(index) == Schema::serviceCategory();
    setFieldStates();
}

void ItemEditor::setFieldStates()
{
    // An edit never changes the key.
    box(BoxNumber)->setEnabled(m_ctx.state.curItem.isNew);
    for (int i : {BoxOnHand, BoxReorderAt, BoxOnOrder})
        box(i)->setEnabled(!m_isService);
    m_ui->cmdOrdToHand->setEnabled(!m_isService);
}

// Moves the ordered quantity into stock: 12 on hand and 5 on order become 17 and 0. The sum stops
// at MaxQuantity, so 99990 and 20 give 99999. If either box is empty it beeps and changes nothing.
void ItemEditor::ordToHandClicked()
{
    QLineEdit *onHand = box(BoxOnHand), *onOrder = box(BoxOnOrder);
    if (onHand->text().isEmpty() || onOrder->text().isEmpty()) {
        m_ctx.messenger.beep();
        return;
    }
    const qint64 total = qMin(onHand->text().toLongLong() + onOrder->text().toLongLong(), MaxQuantity);
    onOrder->setText(QStringLiteral("0"));
    onHand->setText(QString::number(total));
}

// The trailing point goes before the check for empty boxes, so "12." becomes "12" and a lone "."
// counts as missing. Only the second description line may stay empty. The number rule applies to
// new items alone, as an edit cannot change the number.
bool ItemEditor::validateItem()
{
    QLineEdit *cost = box(BoxCost);
    if (cost->text().endsWith(u'.'))
        cost->setText(cost->text().chopped(1));
    bool valid = !m_ui->cmbCats->currentText().isEmpty();
    for (int i = 0; i < BoxCount; ++i) {
        stored(i)->trim();
        if (i != BoxLine2 && box(i)->text().isEmpty())
            valid = false;
    }
    if (!valid) {
        m_ctx.messenger.alert(QStringLiteral("Select a Category & fill in ALL information."), QStringLiteral("ERROR"),
                              MsgIcon::Information);
        return false;
    }
    // Refused here, so the user can mend the number with everything else kept.
    if (m_ctx.state.curItem.isNew && !ItemStore::numberAllowed(box(BoxNumber)->text())) {
        ItemMessages(m_ctx.messenger).refuseNumber();
        box(BoxNumber)->setFocus();
        return false;
    }
    return true;
}

// Converts into locals and writes to item only when all conversions succeeded, so a bad entry
// leaves it unchanged. The loop stops at the first error. A service skips the boxes and gets the
// starting counts: 1 on hand, 0 for reorder and 0 on order.
bool ItemEditor::takeNumbers(ItemRec &item)
{
    Currency cost;
    qint64 counts[3] = {1, 0, 0};
    DbError e = ItemStore::costFromText(stored(BoxCost)->text(), &cost);
    // A service is never counted in stock.
    for (int i = 0; !e && !m_isService && i < 3; ++i)
        e = ItemStore::countFromText(stored(BoxOnHand + i)->text(), &counts[i]);
    if (e) {
        ItemMessages(m_ctx.messenger).failed(e);
        return false;
    }
    item.cost = cost;
    item.shownCost = stored(BoxCost)->text();
    item.onHand = counts[0];
    item.reorderAt = counts[1];
    item.onOrder = counts[2];
    return true;
}

// validateItem must come first, since it trims the texts that takeNumbers converts. If either
// fails, the dialog stays open with the entries kept.
void ItemEditor::okClicked()
{
    ItemRec &item = m_ctx.state.curItem;
    if (!validateItem() || !takeNumbers(item))
        return;
    item.updated = Clock::formatMdy(m_ctx.state.clock.now());
    item.accepted = true;
    item.itemNum = stored(BoxNumber)->text();
    // Two lines left alone are the description as stored ("A|" keeps its bar).
    if (!(stored(BoxLine1)->unchanged() && stored(BoxLine2)->unchanged())) {
        // "Red" and "Blue" are joined as "Red|Blue"; with an empty second line only "Red" is
        // stored, without a bar.
        item.description = box(BoxLine1)->text();
        if (!box(BoxLine2)->text().isEmpty())
            item.description += u'|' + box(BoxLine2)->text();
    }
    item.category = m_ui->cmbCats->currentText();
    accept();
}

// Escape and closing the window end here too, so each way out except OK counts as a cancel.
void ItemEditor::reject()
{
    m_ctx.state.curItem.accepted = false;
    QDialog::reject();
}
