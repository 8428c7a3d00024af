/*
 * Edits state.currentQuote in a dialog: items picked from the catalogue become lines, and the
 * figures are worked out again after a change. setUp() resets what the last quote left and fills
 * the boxes and the working copy m_lines from the record. Double clicks and the popup menu change
 * m_lines, the line model redraws it, and calcTotals() drops a typed subtotal, held in
 * m_adjustment, before it shows new figures. The edited lines and texts leave the window when
 * saveClicked() hands them to QuoteSaveSequence. An invoice refuses item changes.
 */
#include "ui/quotes/quoteeditor.h"

#include "ui_quoteeditor.h"

#include "core/app/appstate.h"
#include "paint/messenger.h"
#include "core/quotes/itemcatalog.h"
#include "core/quotes/pricing.h"
#include "core/quotes/quotesavesequence.h"
#include "core/quotes/quotestore.h"
#include "paint/quotemessages.h"
#include "ui/common/blackonwhite.h"
#include "ui/common/contextmenus.h"
#include "ui/common/dialogrunner.h"
#include "ui/common/figurelabel.h"
#include "ui/common/inputvalidator.h"
#include "ui/common/mainwindowops.h"
#include "ui/common/plaintextfilter.h"
#include "ui/common/storedtext.h"
#include "ui/common/uicontext.h"
#include "ui/quotes/cataloguemodel.h"
#include "ui/quotes/quotelinesmodel.h"
#include "ui/quotes/quotelinedialog.h"

#include <QCloseEvent>
#include <QSignalBlocker>
#include <QMenu>

namespace {

using C = CatalogueModel;
using L = QuoteLinesModel;

QString letters(int n)
{
    return QString(n, u'a');
}

const QString &editingStatus()
{
    static const QString s = QStringLiteral("Editing quote/invoice");
    return s;
}

} // namespace

QuoteEditor::QuoteEditor(UiContext &ctx, QWidget *parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::QuoteEditor>()), m_ctx(ctx),
      m_invoiceHint(QStringLiteral("No item changes on invoices"))
{
    m_ui->setupUi(this);
    m_catalogue = new CatalogueModel(this);
    m_lineModel = new QuoteLinesModel(this);

    m_ui->ckMovePick->setChecked(m_ctx.state.userSettings.qEditDown != 0);
    m_ui->ckUseCats->setChecked(m_ctx.state.userSettings.qEditCat != 0);
    applyUseCats();

    BlackOnWhite::apply({m_ui->txtQuant, m_ui->txtItemstrg, m_ui->txtSubtotal, m_ui->txtPO, m_ui->txtTerms,
                         m_ui->txtFOB, m_ui->txtShipVia, m_ui->txtShipDate, m_ui->txtComments, m_ui->txtMargin,
                         m_ui->txtShipCost, m_ui->gridProd, m_ui->Grid, m_ui->lstCats});

    setUpGrids();
    // This must precede the connections below: their handlers reach terms(), which reads the
    // StoredText objects created here.
    setUpInputRules();
    // The list is filled before its signal is connected, so no catalogue query runs here; setUp()
    // makes the first selection.
    m_ui->lstCats->addItems(m_ctx.state.categoryList);

    // clicked, unlike toggled, is not sent when code sets the box, so the settings are written for
    // the user's own clicks alone.
    connect(m_ui->ckUseCats, &QCheckBox::clicked, this, &QuoteEditor::useCatsClicked);
    connect(m_ui->ckMovePick, &QCheckBox::clicked, this, &QuoteEditor::movePickClicked);
    connect(m_ui->lstCats, &QListWidget::currentRowChanged, this, &QuoteEditor::categoryClicked);
    connect(m_ui->cmdFindItems, &QPushButton::clicked, this, &QuoteEditor::findItemsClicked);
    connect(m_ui->gridProd, &Grid::cellDoubleClickedAt, this, [this](int row, int) { catalogueDoubleClicked(row); });
    connect(m_ui->Grid, &Grid::cellClickedAt, this, [this](int row, int) { gridClicked(row); });
    connect(m_ui->Grid, &Grid::cellDoubleClickedAt, this, &QuoteEditor::gridDoubleClicked);
    connect(m_ui->Grid, &Grid::popupRequested, this, &QuoteEditor::gridPopupRequested);
    connect(m_ui->txtMargin, &QLineEdit::textChanged, this, &QuoteEditor::marginChanged);
    connect(m_ui->txtShipCost, &QLineEdit::textChanged, this, &QuoteEditor::shipCostChanged);
    connect(m_ui->txtSubtotal, &QLineEdit::textChanged, this,
            [this](const QString &t) { m_ui->cmdSubTotal->setEnabled(!t.isEmpty()); });
    connect(m_ui->cmdSubTotal, &QPushButton::clicked, this, &QuoteEditor::subTotalClicked);
    // toggled is sent for setChecked() too, so setUp() can reach calcTotals() through this box; it
    // empties m_lines first.
    connect(m_ui->ckTaxable, &QCheckBox::toggled, this, &QuoteEditor::calcTotals);
    connect(m_ui->cmdHints, &QPushButton::clicked, this, &QuoteEditor::hintsClicked);
    connect(m_ui->cmdAttn, &QPushButton::clicked, this, &QuoteEditor::attnClicked);
    connect(m_ui->cmdSave, &QPushButton::clicked, this, &QuoteEditor::saveClicked);
    connect(m_ui->cmdCancel, &QPushButton::clicked, this, &QuoteEditor::reject);
}

QuoteEditor::~QuoteEditor() = default;

void QuoteEditor::setUpGrids()
{
    Grid &g = *m_ui->Grid;
    g.setModel(m_lineModel);
    g.setColumnWidthText(L::ColCategory, letters(13));
    g.setColumnWidthText(L::ColItemNum, letters(13));
    g.setColumnWidthText(L::ColDescription, letters(31));
    g.setColumnWidthText(L::ColEach, letters(8));
    g.setColumnWidthText(L::ColQty, QStringLiteral("Q0ty"));
    g.setColumnWidthText(L::ColAdj, QStringLiteral("00.000"));
    g.hideCol(L::ColCatIndex);
    g.showColAs(L::ColDescription, ShownText::Kind::Description);
    g.showColAs(L::ColEach, ShownText::Kind::Price);
    g.showColAs(L::ColAdj, ShownText::Kind::Money);
    g.setStretchCol(L::ColDescription);

    // The "On hand" column is there only while stock is tracked; the item number
    // takes its room otherwise.
    const bool tracking = m_ctx.state.adminInfo.invTracking;
    Grid &p = *m_ui->gridProd;
    p.setModel(m_catalogue);
    p.setColumnWidthText(C::ColItemNum, letters(tracking ? 13 : 19));
    p.setColumnWidthText(C::ColDescription, letters(31));
    p.setColumnWidthText(C::ColEach, QStringLiteral("AAAAAAAA"));
    p.setColumnWidthText(C::ColOnHand, letters(8));
    p.hideCol(C::ColOnHand, !tracking);
    // A hidden column can still be read with textMatrix(), as catalogueDoubleClicked() does for
    // the category of an item found by its number.
    p.hideCol(C::ColCategory);
    p.showColAs(C::ColDescription, ShownText::Kind::Description);
    p.showColAs(C::ColEach, ShownText::Kind::Price);
    p.setStretchCol(C::ColDescription);
}

void QuoteEditor::setUpInputRules()
{
    Messenger &m = m_ctx.messenger;
    using V = InputValidator;
    V::install(m_ui->txtQuant, m, V::digits(true));
    V::install(m_ui->txtItemstrg, m, V::allBut(u'*'));
    connect(m_ui->txtItemstrg, &QLineEdit::returnPressed, this, &QuoteEditor::findItemsClicked);
    // The notes are one paragraph of any letters, 200 characters as their column holds.
    auto *comments = new PlainTextFilter(m_ui->txtComments, m, 32, 0xFFFF, QString(), 200);
    m_comments = StoredText::attach(m_ui->txtComments, comments);
    V::install(m_ui->txtMargin, m, V::decimal(2));
    // Amounts of money are typed to the cent.
    V::install(m_ui->txtShipCost, m, V::decimal(4, 2));
    V::install(m_ui->txtSubtotal, m, V::decimal(0, 2));
    // A box's limit stops typing; a stored value longer than it is shown and kept whole.
    m_purchaseOrder = StoredText::attach(m_ui->txtPO);
    // terms() and saveClicked() read the texts through these objects and not from the boxes, so
    // that a value longer than its box reaches the calculation and the save whole.
    m_shipDate = StoredText::attach(m_ui->txtShipDate);
    m_shipVia = StoredText::attach(m_ui->txtShipVia);
    m_terms = StoredText::attach(m_ui->txtTerms);
    m_fob = StoredText::attach(m_ui->txtFOB);
    m_margin = StoredText::attach(m_ui->txtMargin);
    m_shipCost = StoredText::attach(m_ui->txtShipCost);
}

// ---- set-up ---------------------------------------------------------------------------------

void QuoteEditor::setUp()
{
    QuoteRec &q = m_ctx.state.currentQuote;
    selectCategory(0);
    m_lines.clear();
    showLines();

    m_ui->ssQuote->setTitle(q.invoiced ? QStringLiteral("Invoice items") : QStringLiteral("Quote items"));
    setWindowTitle(q.custName + QStringLiteral(" (") + (q.invoiced ? QStringLiteral("Invoice:") : QStringLiteral("Quote:"))
                   + (q.isNew ? QStringLiteral(" ?") : q.quoteNum) + QStringLiteral(")  Alt H for Hints"));

    m_ui->cmdAttn->setEnabled(false);
    // closeEvent() empties the quote's lines and header fields while this is false.
    q.saved = false;
    m_adjustment = Currency();

    // If this changes the box, calcTotals() runs at once, while the margin and shipping boxes
    // still hold the last quote's values. The figures shown then are replaced by clearTotals()
    // below.
    m_ui->ckTaxable->setChecked(q.taxable);

    // Every box starts empty at its own limit, whatever the last quote left in it.
    setSilently(m_ui->txtMargin, m_margin, QStringLiteral("0"));
    setSilently(m_ui->txtShipCost, m_shipCost, QString());
    for (StoredText *box : {m_shipDate, m_comments, m_purchaseOrder, m_terms, m_fob, m_shipVia})
        box->show(QString());
    m_ui->txtQuant->setText(QStringLiteral("1"));
    clearTotals();

    // A quote that is not loaded stops here with no lines. Its margin is shown with signals on, so
    // a text other than the 0 already there passes through marginChanged() and its limit.
    if (!q.loaded) {
        // A brand-new quote: the caller put the customer's default margin here.
        m_margin->show(q.margin);
        m_ctx.messenger.setBusy(false);
        return;
    }

    if (q.itemsMissing) {
        m_ctx.messenger.alert(QStringLiteral("Items were missing. Click the Items ???") + u'\n'
                                  + QStringLiteral("button for the list."),
                              QStringLiteral("Warning"), MsgIcon::Information);
        m_ui->cmdAttn->setEnabled(true);
    }

    // The order matters: boxes, then lines, then the adjustment, then one calculation over them
    // together. Going through calcTotals() instead would set the stored adjustment back to zero.
    showStored(q);
    m_lines = QuoteLines::fromQuote(q);
    showLines();

    // The override saved with a stored quote stands until the next recalculation.
    m_adjustment = q.isNew ? Currency() : q.adjustment;
    showCalculated();
    m_ctx.messenger.setBusy(false);
    // On an invoice gridClicked() answers with a refusal; the flag lets the first row be
    // highlighted here without that message.
    m_settingUp = true;
    m_ui->Grid->setRow(1);
    gridClicked(1);
    m_settingUp = false;
}

// Margin and shipping are set silently because their change handlers call calcTotals(), which
// would run before the lines are loaded. The other boxes filled here have no such handlers.
void QuoteEditor::showStored(const QuoteRec &q)
{
    setSilently(m_ui->txtMargin, m_margin, q.margin);
    setSilently(m_ui->txtShipCost, m_shipCost, q.shipping.toPlainText());
    m_shipVia->show(q.shipVia);
    m_terms->show(q.terms);
    m_fob->show(q.fob);
    m_purchaseOrder->show(q.purchaseOrder);
    m_shipDate->show(q.shipDate);
    m_comments->show(q.comments);
}

void QuoteEditor::showLines()
{
    m_lineModel->show(m_lines);
}

// The blocker lasts until the end of the function and silences this box alone, so stored must be
// the StoredText attached to the same box.
void QuoteEditor::setSilently(QLineEdit *box, StoredText *stored, const QString &text)
{
    const QSignalBlocker quiet(box);
    stored->show(text);
}

// ---- catalogue ------------------------------------------------------------------------------

void QuoteEditor::applyUseCats()
{
    // The category list and the search frame take turns. Moving on to the next category has a
    // meaning with the list alone, so its check box hides with it.
    const bool cats = m_ui->ckUseCats->isChecked();
    m_ui->lstCats->setVisible(cats);
    m_ui->ckMovePick->setVisible(cats);
    m_ui->frmSelectItems->setVisible(!cats);
}

void QuoteEditor::useCatsClicked()
{
    m_ctx.state.userSettings.qEditCat = m_ui->ckUseCats->isChecked() ? 1 : 0;
    applyUseCats();
    // The items shown came from the other way of choosing, so they are dropped. Categories reload
    // the selected entry at once, while a search waits for the user.
    resetCatalogue();
    if (m_ui->ckUseCats->isChecked())
        categoryClicked();
}

void QuoteEditor::movePickClicked()
{
    m_ctx.state.userSettings.qEditDown = m_ui->ckMovePick->isChecked() ? 1 : 0;
}

// A different row reaches categoryClicked() through currentRowChanged, which is not sent for the
// row already selected. An index outside the list is ignored.
void QuoteEditor::selectCategory(int index)
{
    if (index < 0 || index >= m_ui->lstCats->count())
        return;
    if (m_ui->lstCats->currentRow() == index)
        categoryClicked();  // selecting the same entry again still reloads it
    else
        m_ui->lstCats->setCurrentRow(index);
}

void QuoteEditor::categoryClicked()
{
    const QListWidgetItem *it = m_ui->lstCats->currentItem();
    if (!it)
        return;
    fillItemGrid(true, it->text().trimmed());
}

void QuoteEditor::findItemsClicked()
{
    const QString text = m_ui->txtItemstrg->text().trimmed();
    m_ui->txtItemstrg->setText(text);
    if (text.isEmpty()) {
        m_ctx.messenger.alert(QStringLiteral("Enter something to search for"));
        return;
    }
    fillItemGrid(false, text);
}

void QuoteEditor::resetCatalogue()
{
    m_catalogue->setRecords({});
}

void QuoteEditor::fillItemGrid(bool byCategory, const QString &value)
{
    // Cleared before the query, so that a failed one leaves an empty grid and not the items of the
    // last choice.
    resetCatalogue();
    QList<CatalogItem> items;
    BusyPointer busy(m_ctx.messenger);
    const DbError e = byCategory ? ItemCatalog::byCategory(m_ctx.state.db(), value, items)
                                 : ItemCatalog::byItemPrefix(m_ctx.state.db(), value, items);
    if (e) {
        busy.restore();
        m_ctx.messenger.show(QStringLiteral("Problem with Items table:") + e.description);
        return;
    }
    m_catalogue->setRecords(std::move(items));
}

// ---- adding and changing lines --------------------------------------------------------------

bool QuoteEditor::isInvoice() const
{
    return m_ctx.state.currentQuote.invoiced;
}

void QuoteEditor::refuseOnInvoice()
{
    m_ctx.messenger.alert(m_invoiceHint, QString(), MsgIcon::Information);
}

// Turns a catalogue row into a quote line: it turns away invoices, the heading, blank rows and a
// full quote, asks for quantity and price, then adds the line, recalculates and selects it. A
// cancelled dialog or a refused text leaves m_lines as it was.
void QuoteEditor::catalogueDoubleClicked(int row)
{
    if (isInvoice()) {
        refuseOnInvoice();
        return;
    }
    Grid &p = *m_ui->gridProd;
    if (row < 1)
        return;
    p.highlight(row, C::ColItemNum, C::ColEach);
    const QString itemNum = p.textMatrix(row, C::ColItemNum);
    if (itemNum.trimmed().isEmpty())
        return;
    if (m_lines.isFull()) {
        m_ctx.messenger.alert(QStringLiteral(" %1 item limit.").arg(QuoteLines::MaxLines), QString(),
                              MsgIcon::Exclamation);
        return;
    }

    // The default quantity comes from its box, or is 1 when that is empty. The dialog starts from
    // both texts and leaves its answers in them.
    QString quantity = m_ui->txtQuant->text().isEmpty() ? QStringLiteral("1") : m_ui->txtQuant->text();
    QString each = p.textMatrix(row, C::ColEach);
    if (!QuoteLineDialog::ask(m_ctx, this, QStringLiteral("Add item ") + itemNum, quantity, each))
        return;

    const bool cats = m_ui->ckUseCats->isChecked();
    QuoteLine line;
    // In category mode the selected list entry names the category; after a search the name comes
    // from the item's hidden column.
    line.category = cats && m_ui->lstCats->currentItem() ? m_ui->lstCats->currentItem()->text()
                                                         : p.textMatrix(row, C::ColCategory);
    line.itemNum = itemNum;
    line.description = p.textMatrix(row, C::ColDescription);
    // A category that is not in the list gives -1, which becomes position 0, so the line is
    // grouped with the first category.
    line.categoryPosition = cats ? qMax(0, m_ui->lstCats->currentRow())
                                 : qMax(0, int(m_ctx.state.categoryList.indexOf(line.category)));
    // Completes the line from the two texts, or returns why they cannot be used. This runs before
    // add(), so a refusal changes nothing.
    if (const auto refused = QuoteLines::lineFromTexts(quantity, each, line)) {
        m_ctx.messenger.alert(QuoteMessages::refusalText(*refused), QString(), MsgIcon::Exclamation);
        return;
    }
    // Lines stay grouped in category-list order.
    const int at = m_lines.add(line) + 1;
    // add() returns a position counted from 0, and the grid's row 0 is the heading, so a line at
    // position 4 is on row 5.
    showLines();
    calcTotals();
    Grid &g = *m_ui->Grid;
    g.setRow(at);
    g.highlight(at, L::ColCategory, L::ColEach);

    const int current = m_ui->lstCats->currentRow();
    // With 5 categories, adding from entry 3 moves on to 4, while entry 4, the last, stays
    // selected.
    if (cats && m_ui->ckMovePick->isChecked() && current >= 0 && current < m_ui->lstCats->count() - 1)
        selectCategory(current + 1);
}

void QuoteEditor::gridClicked(int row)
{
    if (isInvoice() && !m_settingUp) {
        refuseOnInvoice();
        return;
    }
    if (row < 1 || row > m_lines.count())
        return;
    m_ui->Grid->highlight(row, L::ColCategory, L::ColEach);
}

void QuoteEditor::gridPopupRequested(const QPoint &globalPos)
{
    if (isInvoice() || m_lines.isEmpty() || m_ui->Grid->currentRow() == 0)
        return;
    // entryIndex() gives the chosen entry's place in the menu: 0 edits, 1 deletes, and another
    // result does nothing.
    const int choice =
        ContextMenus::entryIndex(m_ctx.menus.mnuSetItemOp, m_ctx.dialogs.popup(*m_ctx.menus.mnuSetItem, globalPos));
    if (choice == 0)
        popEdit();
    else if (choice == 1)
        popDelete();
}

void QuoteEditor::popEdit()
{
    Grid &g = *m_ui->Grid;
    const int row = g.currentRow();
    if (row < 1 || row > m_lines.count())
        return;
    // A copy is edited, so cancelling or a refused text leaves the line in m_lines untouched until
    // change() below.
    QuoteLine line = m_lines.at(row - 1);
    QString quantity = g.textMatrix(row, L::ColQty);
    QString each = g.textMatrix(row, L::ColEach);
    if (!QuoteLineDialog::ask(m_ctx, this, QStringLiteral("Change item ") + line.itemNum, quantity, each))
        return;
    if (const auto refused = QuoteLines::lineFromTexts(quantity, each, line)) {
        m_ctx.messenger.alert(QuoteMessages::refusalText(*refused), QString(), MsgIcon::Exclamation);
        return;
    }
    m_lines.change(row - 1, line);
    // The line keeps its place, so one row is redrawn; popDelete() shows the whole list again
    // because later lines move up.
    m_lineModel->showLine(m_lines, row - 1);
    calcTotals();
    g.setRow(1);
}

void QuoteEditor::popDelete()
{
    Grid &g = *m_ui->Grid;
    const int row = g.currentRow();
    if (row < 1 || row > m_lines.count() || m_lines.at(row - 1).itemNum.trimmed().isEmpty())
        return;
    m_lines.remove(row - 1);
    showLines();
    calcTotals();
    g.setRow(1);
}

void QuoteEditor::gridDoubleClicked(int row, int col)
{
    if (isInvoice() || row < 1 || row > m_lines.count())
        return;
    if (col != L::ColAdj) {
        m_ctx.messenger.alert(QStringLiteral("RIGHT click for a menu"), QString(), MsgIcon::Information);
        return;
    }
    QString error;
    // The first two outcomes leave the grid and the totals as they are. A repriced line goes on to
    // redraw its row and recalculate.
    switch (m_lines.reprice(row - 1, &error)) {
    case QuoteLines::Reprice::NoAdjustment:
        m_ctx.messenger.alert(QStringLiteral("No price adjustment on this item"), QString(), MsgIcon::Information);
        return;
    case QuoteLines::Reprice::Failed:
        calculationFailed(QStringLiteral("Calculation error:") + error);
        return;
    case QuoteLines::Reprice::Repriced:
        break;
    }
    m_lineModel->showLine(m_lines, row - 1);
    calcTotals();
}

// ---- totals ---------------------------------------------------------------------------------

PriceTerms QuoteEditor::terms() const
{
    // The adjustment is left at its default here: showCalculated() puts m_adjustment in itself,
    // and subTotalClicked() needs the terms without it.
    PriceTerms t;
    t.shipping = m_shipCost->text();
    t.margin = m_margin->text();
    t.taxable = m_ui->ckTaxable->isChecked();
    t.taxRate = m_ctx.state.adminInfo.taxRate;
    return t;
}

void QuoteEditor::calcTotals()
{
    // A subtotal typed for the old figures no longer fits once the lines, margin, shipping or tax
    // change, so it is dropped.
    m_adjustment = Currency();
    showCalculated();
}

void QuoteEditor::showCalculated()
{
    PriceTerms standing = terms();
    standing.adjustment = m_adjustment;
    const Totals t = m_lines.totals(standing);
    showTotals(t);
    if (!t.ok())
        calculationFailed(t.message());
}

void QuoteEditor::showTotals(const Totals &t)
{
    if (t.cleared) {
        clearTotals();
        return;
    }
    // A figure without a value leaves its label showing what it showed before.
    const auto put = [](QLabel *label, const std::optional<Currency> &value) {
        if (value)
            FigureLabel::show(label, *value);
    };
    put(m_ui->lbScost, t.stdCost);
    put(m_ui->lbProfit, t.profit);
    put(m_ui->lbSubTotal, t.subTotal);
    put(m_ui->lbTax, t.tax);
    put(m_ui->lbTotal, t.total);
}

void QuoteEditor::calculationFailed(const QString &message)
{
    m_ctx.messenger.show(message, QString(), MsgIcon::Information);
}

void QuoteEditor::clearTotals()
{
    // Emptying the box also disables cmdSubTotal through the box's textChanged handler.
    m_ui->txtSubtotal->clear();
    for (QLabel *l : {m_ui->lbScost, m_ui->lbProfit, m_ui->lbSubTotal, m_ui->lbTotal, m_ui->lbTax})
        FigureLabel::show(l, Currency());
}

void QuoteEditor::marginChanged()
{
    QLineEdit *box = m_ui->txtMargin;
    // A lone point becomes "0." so that it reads as a number while the user goes on typing.
    if (box->text() == u'.') {
        box->setText(QStringLiteral("0."));  // runs this handler again
        return;
    }
    float margin = 0;
    try {
        margin = Pricing::parseMargin(box->text());
    } catch (const NumberError &) {
        margin = 0;  // the calculation below reports the unreadable text
    }
    if (margin > Pricing::MarginLimit) {
        m_ctx.messenger.beep();
        // setText() runs this handler again inside the call, so the totals for 99 are ready before
        // the message opens and this outer run returns without calculating.
        box->setText(QStringLiteral("99"));  // recalculates through this handler
        m_ctx.messenger.show(QStringLiteral("Margin limit = 99"), QStringLiteral("ERROR"), MsgIcon::Information);
        return;
    }
    calcTotals();
}

void QuoteEditor::shipCostChanged()
{
    if (m_ui->txtShipCost->text() == u'.') {
        m_ui->txtShipCost->setText(QStringLiteral("0."));
        return;
    }
    calcTotals();
}

// Works from the standard cost shown on the label, the typed text and the terms, then acts on the
// kind of answer. A refused or below-cost amount changes no figures.
void QuoteEditor::subTotalClicked()
{
    const SubTotalOverride o =
        Pricing::overrideSubTotal(FigureLabel::figure(m_ui->lbScost), m_ui->txtSubtotal->text(), terms());
    switch (o.kind) {
    case SubTotalOverride::Kind::Refused:
        m_ctx.messenger.beep();
        break;
    case SubTotalOverride::Kind::BelowCost:
        m_ctx.messenger.alert(SubTotalOverride::belowCostMessage(), QString(), MsgIcon::Exclamation);
        break;
    case SubTotalOverride::Kind::Figures: {
        // The typed subtotal stands as an adjustment to the lines, which Save stores.
        const Totals plain = m_lines.totals(terms());
        // If the lines come to 480.00 and the typed subtotal is 450.00, the adjustment is 450.00 -
        // 480.00 = -30.00. plain leaves out an earlier adjustment, so repeated overrides do not
        // add up.
        if (plain.ok() && plain.subTotal && o.figures.subTotal)
            m_adjustment = *o.figures.subTotal - *plain.subTotal;
        // The figures are shown directly, as calcTotals() would set the adjustment back to zero.
        showTotals(o.figures);
        break;
    }
    case SubTotalOverride::Kind::NewMargin:
        // Here the typed subtotal is met by another margin and not by an adjustment, so an
        // ordinary recalculation follows.
        m_margin->put(o.margin);
        calcTotals();
        break;
    case SubTotalOverride::Kind::Failed:
        showTotals(o.figures);
        m_ctx.messenger.beep();
        calculationFailed(o.figures.message());
        break;
    }
}

// ---- buttons --------------------------------------------------------------------------------

void QuoteEditor::hintsClicked()
{
    m_ctx.messenger.show(QStringLiteral("Set Default Quantity prior to adding new items.\n"
                                        "\n"
                                        "Double click on an item to add it to the quote.\n"
                                        "\n"
                                        "Left click on a quote item to select it then\n"
                                        "right click on the items grid to delete or edit.\n"
                                        "\n"
                                        "Left click twice on the Adj column of a quote item to\n"
                                        "adjust the price to the current price (if not blank).\n"
                                        "\n"
                                        "Use Set Subtotal to override the calculated subtotal."),
                         QStringLiteral("Hints"), MsgIcon::Information);
}

void QuoteEditor::attnClicked()
{
    m_ctx.messenger.show(m_ctx.state.currentQuote.missingList + u'\n'
                             + QStringLiteral("Use SAVE to eliminate missing items"),
                         QString(), MsgIcon::Information);
}

// Gathers a copy of the lines and the texts of the boxes, lets QuoteSaveSequence decide what
// happens, and follows its outcome. When the window is to stay open, the user goes on with the
// same lines and boxes, apart from a changed margin.
void QuoteEditor::saveClicked()
{
    QuoteEditorValues v;
    v.lines = m_lines;
    v.taxable = m_ui->ckTaxable->isChecked();
    v.margin = m_margin->text();
    v.comments = m_comments->text();
    v.purchaseOrder = m_purchaseOrder->text();
    v.shipDate = m_shipDate->text();
    v.shipVia = m_shipVia->text();
    v.terms = m_terms->text();
    v.fob = m_fob->text();
    v.shipCost = m_shipCost->text();
    v.adjustment = m_adjustment;

    QuoteStore store(m_ctx.state);
    QuoteMessages words(m_ctx.messenger);
    const QuoteSaveSequence::Outcome outcome = QuoteSaveSequence(m_ctx.state, store, words).run(v);
    // A margin that differs after run() was changed by the sequence, so the box is brought into
    // line with it.
    if (v.margin != m_margin->text())
        m_margin->put(v.margin);
    // Hide ends the dialog through done(), which sends no close event, so the quote's header is
    // not emptied here. Close goes through closeEvent(), which empties it if the quote is unsaved.
    switch (outcome) {
    case QuoteSaveSequence::Outcome::Stay:
        break;
    case QuoteSaveSequence::Outcome::Hide:
        done(QDialog::Accepted);
        break;
    case QuoteSaveSequence::Outcome::Close:
        close();
        break;
    }
}

// Cancel and Escape come here without a close event, so the header fields are kept. Clearing
// itemsMissing keeps this quote's warning from carrying over to the next set-up.
void QuoteEditor::reject()
{
    m_ctx.state.currentQuote.itemsMissing = false;
    QDialog::reject();
}

// ---- window events --------------------------------------------------------------------------

bool QuoteEditor::event(QEvent *e)
{
    if (e->type() == QEvent::WindowActivate) {
        m_ctx.main.setStatus(editingStatus());
        m_ctx.messenger.setBusy(false);
    } else if (e->type() == QEvent::WindowDeactivate) {
        m_ctx.main.setStatus(QString());
    }
    return QDialog::event(e);
}

void QuoteEditor::closeEvent(QCloseEvent *e)
{
    // Closing through the close box drops an unsaved quote's header.
    QuoteRec &q = m_ctx.state.currentQuote;
    q.itemsMissing = false;
    m_ctx.main.setStatus(QString());
    // setUp() sets saved to false, so unless it has been set since, the shared record loses its
    // lines and the fields listed here.
    if (!q.saved) {
        q.lines.clear();
        q.comments.clear();
        q.quoteNum.clear();
        q.date.clear();
        q.purchaseOrder.clear();
        q.shipDate.clear();
    }
    QDialog::closeEvent(e);
}
