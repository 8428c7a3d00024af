/*
 * Walks a queue of setup steps, asking about each and opening the window that does it. start fills
 * the queue, and offerNext loops over it until a step has opened a window to wait for; after then
 * ties the next offerNext to the end of that window, so the walk goes on by events and not by a
 * nested wait. Steps that are declined, modal or without a window let the loop go on at once.
 */
#include "ui/app/firstrunguide.h"

#include "core/app/appstate.h"
#include "paint/messenger.h"
#include "ui/common/uicontext.h"

#include <QWidget>

FirstRunGuide::FirstRunGuide(UiContext &ctx, Openers openers, QObject *parent)
    : QObject(parent), m_ctx(ctx), m_open(std::move(openers))
{
}

QString FirstRunGuide::question(FirstSteps::Step step, int number, int total)
{
    QString what;
    switch (step) {
    case FirstSteps::Step::Company:
        what = QStringLiteral("Company information: your business's name, phone and address and the header and "
                              "footer printed on every quote and invoice.");
        break;
    case FirstSteps::Step::TaxRate:
        what = QStringLiteral("The tax rate charged on taxable quotes (Admin, System, Tax).");
        break;
    case FirstSteps::Step::CategoryAndItem:
        what = QStringLiteral("A category for what you sell (Admin, System, Categories), then an item to quote "
                              "(Inventory, Items, Add).");
        break;
    case FirstSteps::Step::Customer:
        what = QStringLiteral("Your first customer.");
        break;
    }
    return QStringLiteral("A new business, step %1 of %2:\n\n%3\n\nDo it now? \"No\" skips this step.")
        .arg(number)
        .arg(total)
        .arg(what);
}

void FirstRunGuide::start()
{
    m_steps.clear();
    m_itemNext = false;
    if (!m_ctx.state.mainDb)
        return;
    // A file that cannot be read for this is left to the windows that read it.
    if (FirstSteps::due(m_ctx.state.db(), m_ctx.state.adminInfo, &m_steps))
        m_steps.clear();
    // Kept apart from m_steps, which shrinks along the way, so the questions go on naming the same
    // total.
    m_total = int(m_steps.size());
    m_number = 0;
    offerNext();
}

void FirstRunGuide::offerNext()
{
    while (!m_steps.isEmpty()) {
        // Second half of the category step: the user has already said yes to it, so the item
        // window opens without a new question or number.
        if (m_itemNext) {
            m_itemNext = false;
            m_steps.removeFirst();
            if (after(m_open.inventory()))
                return;
            continue;
        }
        const FirstSteps::Step step = m_steps.first();
        // Skipped steps count too: with three steps due and the first declined, the next question
        // reads "step 2 of 3".
        ++m_number;
        if (m_ctx.messenger.show(question(step, m_number, m_total), QStringLiteral("First steps"), MsgIcon::Question,
                                 MsgButtons::YesNo) != MsgAnswer::Yes) {
            m_steps.removeFirst();
            continue;
        }
        if (run(step))
            return;
    }
}

bool FirstRunGuide::run(FirstSteps::Step step)
{
    switch (step) {
    case FirstSteps::Step::Company:
        m_steps.removeFirst();
        return after(m_open.company());
    case FirstSteps::Step::TaxRate:
        m_steps.removeFirst();
        return after(m_open.system(QStringLiteral("tabTax")));
    case FirstSteps::Step::CategoryAndItem:
        // The step stays first until its item part has run.
        m_itemNext = true;
        // When System does not open, false sends offerNext round again with m_itemNext set, so the
        // item window is still tried.
        if (after(m_open.system(QStringLiteral("tabCategories"))))
            return true;
        return false;
    case FirstSteps::Step::Customer:
        m_steps.removeFirst();
        m_open.newCustomer();
        return false;
    }
    return false;
}

// With the guide as the connection's context, neither the connection nor a queued offer outlives
// it.
bool FirstRunGuide::after(QWidget *window)
{
    if (!window)
        return false;
    // Offered once the window is gone, not from inside its closing.
    connect(window, &QObject::destroyed, this, [this] { QMetaObject::invokeMethod(this, &FirstRunGuide::offerNext, Qt::QueuedConnection); });
    return true;
}
