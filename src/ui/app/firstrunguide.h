#pragma once

#include "core/app/firststeps.h"

#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;
struct UiContext;

/// Leads the user of a new, empty business through its first steps in the
/// program's own windows: each due step is offered in turn ("No" skips it), its
/// window opened, and the next offered when that window closes.
class FirstRunGuide : public QObject {
    Q_OBJECT
public:
    /// How the main window opens each step's window. A window step returns the
    /// window it opened (null when it could not); the customer editor is modal.
    struct Openers {
        std::function<QWidget *()> company;
        std::function<QWidget *(const QString &tabName)> system;  ///< System on the named tab
        std::function<QWidget *()> inventory;
        std::function<void()> newCustomer;
    };

    FirstRunGuide(UiContext &ctx, Openers openers, QObject *parent = nullptr);

    /// Starts afresh on the data file just opened; nothing when no step is due.
    void start();
    /// The question of a step, "step 2 of 4".
    static QString question(FirstSteps::Step step, int number, int total);

private:
    void offerNext();
    /// Runs the current step; false when it opened no window to wait for.
    bool run(FirstSteps::Step step);
    /// The next offer follows once `window` has closed.
    bool after(QWidget *window);

    UiContext &m_ctx;
    Openers m_open;
    QList<FirstSteps::Step> m_steps;
    int m_number = 0;
    int m_total = 0;
    bool m_itemNext = false;  ///< the category is done: the item comes next
};
