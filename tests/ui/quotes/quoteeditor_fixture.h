/*
 * Fills a data file with a known set of items and drives the quote editor over it with Qt events.
 * A quote, new or loaded back from the file, goes into the state's currentQuote, and openEditor
 * then sets the editor up and shows it. Dialog answers are queued before the click that opens the
 * dialog, and results are read from grids and labels found by object name. Grid rows count from 1,
 * because row 0 holds the headings.
 */
#pragma once

#include "core/quotes/quotestore.h"
#include "support/quotelinetexts.h"
#include "support/ui/testui.h"
#include "ui/common/grid.h"
#include "ui/quotes/quoteeditor.h"
#include "ui/quotes/quotelinedialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>
#include <memory>

/// A real data file with the categories A, B, C and Service (positions 0..3) and a
/// few items in each, and the editor as the main window keeps it.
class QuoteEditorFixture {
public:
    QuoteEditorFixture()
    {
        ui.file.exec(QStringLiteral("DELETE FROM categories"));
        for (const char *c : {"A", "B", "C", "Service"})
            ui.file.exec(QStringLiteral("INSERT INTO categories (Name) VALUES (?)"), {QString::fromUtf8(c)});
        addItem("A1", "A", "Anchor", 100000, 5);
        addItem("A2", "A", "Angle", 50000, 3);
        addItem("B1", "B", "Bolt", 200000, 7);
        addItem("C1", "C", "Clamp", 75000, 1);
        addItem("G1", "A", "Gate", 800000, 2);
        addItem("S1", "Service", "Labour", 500000, 0);
        // X1 names a category that has no row in the categories table.
        addItem("X1", "Gone", "Orphan", 30000, 0);
        // These three start with P and differ in the next character. A search for P% or P_ that
        // treated % or _ as an SQL wildcard would bring up PX3 as well.
        addItem("P%1", "C", "Percent", 10000, 0);
        addItem("P_2", "C", "Underscore", 10000, 0);
        addItem("PX3", "C", "Plain", 10000, 0);
        ui.reload();
        ui.state.userSettings.qEditCat = 1;
        ui.state.userSettings.qEditDown = 0;
    }

    // The cost is in ten-thousandths: 100000 is 10.00 and 75000 is 7.50. The category is stored as
    // plain text and need not exist in categories.
    void addItem(const char *num, const char *cat, const char *desc, qint64 costRaw, int onHand)
    {
        ui.file.exec(QStringLiteral("INSERT INTO items (ItemNum, Category, Description, Cost, NumOnHand) "
                                    "VALUES (?, ?, ?, ?, ?)"),
                     {QString::fromUtf8(num), QString::fromUtf8(cat), QString::fromUtf8(desc), costRaw, onHand});
    }

    QuoteEditor *editor() { return ui.ctx->quoteEditors->quoteEditor(); }

    // Looks a child widget up by object name and type. A miss fails the test but does not stop it,
    // and null is returned, so a caller that dereferences at once needs the exact name.
    template <typename T> T *w(const char *name)
    {
        T *found = editor()->findChild<T *>(QString::fromUtf8(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    Grid *grid() { return w<Grid>("Grid"); }
    Grid *catalogue() { return w<Grid>("gridProd"); }
    QString label(const char *name) { return w<QLabel>(name)->text(); }

    /// A brand-new quote for a customer with the given default margin, set up and shown.
    void newQuote(const QString &margin = QStringLiteral("0"))
    {
        QuoteRec q;
        q.custName = QStringLiteral("Ann Lee");
        q.customerId = QStringLiteral("1");
        q.isNew = true;
        q.margin = margin;
        q.date = Clock::formatMdy(ui.state.clock.today());
        ui.state.currentQuote = q;
        openEditor();
    }

    /// Stores a quote with lines "item|each|qty" and returns its number.
    QString storeQuote(const QStringList &lines, bool invoiced = false)
    {
        QuoteRec q;
        q.customerId = QStringLiteral("1");
        q.isNew = true;
        q.margin = QStringLiteral("0");
        q.date = QStringLiteral("3/4/2026");
        for (int k = 0; k < lines.size(); ++k) {
            // Three parts are required, since at() does not accept an index past the end:
            // A1|10.00|2 is two of A1 at 10.00 each.
            const QStringList parts = lines.at(k).split(u'|');
            // As the editor adds a line: the item's category and description with it.
            QVariantList row;
            bool found = false;
            EXPECT_FALSE(ui.state.db().row(QStringLiteral("SELECT Category, Description FROM items WHERE ItemNum = ?"),
                                           {parts.at(0)}, &row, &found));
            q.lines.push_back(QuoteLineTexts::line(parts.at(0), parts.at(1), parts.at(2),
                                                   found ? row.at(0).toString() : QString(),
                                                   found ? row.at(1).toString() : QString()));
        }
        QuoteStore store(ui.state);
        // Saving fills in q.quoteNum, which the update below and the return value rely on.
        EXPECT_TRUE(store.saveQuote(q)) << ui.messenger.texts().join(u';').toStdString();
        if (invoiced)
            ui.file.exec(QStringLiteral("UPDATE quotes SET Invoiced = 1 WHERE QuoteNum = ?"), {q.quoteNum.toInt()});
        return q.quoteNum;
    }

    /// Loads a stored quote into CurrentQuote as the customers window does and opens the editor.
    void openStored(const QString &number)
    {
        QuoteRec q;
        q.quoteNum = number;
        q.custName = QStringLiteral("Ann Lee");
        QuoteStore store(ui.state);
        // A failed load leaves only this helper, not the calling test, and the editor is then not
        // opened.
        ASSERT_TRUE(store.loadQuote(q));
        ui.state.currentQuote = q;
        openEditor();
    }

    // Shows the editor for whatever currentQuote holds, so that must be set first. The fixed size
    // and the processed events settle the layout before mouse() asks for cell rectangles.
    void openEditor()
    {
        editor()->setUp();
        editor()->show();
        editor()->resize(1100, 800);
        QApplication::processEvents();
    }

    // Sends one mouse event to the middle of a cell. Grid row 1 is model row 0, while columns
    // count from 0 in both. The event goes to the viewport, whose coordinates visualRect uses.
    static void mouse(Grid *g, QEvent::Type type, int row, int col, Qt::MouseButton button)
    {
        const QPoint p = g->visualRect(g->model()->index(row - 1, col)).center();
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent e(type, QPointF(p), QPointF(g->viewport()->mapToGlobal(p)), button, held, Qt::NoModifier);
        QApplication::sendEvent(g->viewport(), &e);
    }
    static void click(Grid *g, int row, int col, Qt::MouseButton button = Qt::LeftButton)
    {
        mouse(g, QEvent::MouseButtonPress, row, col, button);
        mouse(g, QEvent::MouseButtonRelease, row, col, button);
    }
    static void doubleClick(Grid *g, int row, int col)
    {
        click(g, row, col);
        mouse(g, QEvent::MouseButtonDblClick, row, col, Qt::LeftButton);
        mouse(g, QEvent::MouseButtonRelease, row, col, Qt::LeftButton);
    }

    /// Row of the catalogue holding an item number, 0 when none.
    int catalogueRow(const QString &itemNum)
    {
        for (int r = 1; r < catalogue()->rowCount(); ++r)
            if (catalogue()->textMatrix(r, 0) == itemNum)
                return r;
        return 0;
    }

    /// Accepts the next SetItem dialog, optionally with a changed quantity/price.
    void acceptSetItem(const QString &quantity = QString(), const QString &each = QString())
    {
        // Only queues the answer; the dialog opens later. An empty text leaves the dialog's own
        // value. The cast to a reference throws if another kind of dialog turns up.
        ui.dialogs.onDialog([quantity, each](QDialog &d) {
            auto &dialog = dynamic_cast<QuoteLineDialog &>(d);
            if (!quantity.isEmpty())
                dialog.setQuantity(quantity);
            if (!each.isEmpty())
                dialog.setEach(each);
            dialog.findChild<QPushButton *>(QStringLiteral("cmdOk"))->click();
            return dialog.result();
        });
    }

    /// Picks a category, then double clicks the item to add it with the dialog's values.
    void addFromCategory(int category, const QString &itemNum, const QString &quantity = QString(),
                         const QString &each = QString())
    {
        w<QListWidget>("lstCats")->setCurrentRow(category);
        addShown(itemNum, quantity, each);
    }

    void addShown(const QString &itemNum, const QString &quantity = QString(), const QString &each = QString())
    {
        const int row = catalogueRow(itemNum);
        // The row is checked first, so that a missing item leaves no unused answer queued for a
        // later dialog.
        ASSERT_GT(row, 0) << itemNum.toStdString();
        // Queued before the double click, because that click opens the dialog.
        acceptSetItem(quantity, each);
        doubleClick(catalogue(), row, 0);
    }

    /// Column c of every line, top to bottom.
    QStringList column(int c)
    {
        QStringList out;
        for (int r = 1; r <= editor()->lineCount(); ++r)
            out << grid()->textMatrix(r, c);
        return out;
    }

    // Key and text are passed separately, so a key can carry the odd text a platform gives it,
    // such as Delete with the character 7f. The events go straight to the box and need no focus.
    static void type(QWidget *box, int key, const QString &text)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(box, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(box, &release);
    }

    QStringList figures()
    {
        return {label("lbScost"), label("lbProfit"), label("lbSubTotal"), label("lbTax"), label("lbTotal")};
    }

    TestUi ui;
};
