// The inventory browser on a real data file, driven like a user: clicks, keys, the
// popup and the item editor, with another real process changing items meanwhile.
#include "core/data/selectedrows.h"
#include "core/quotes/itemcatalog.h"
#include "core/quotes/quotestore.h"
#include "support/customerfixture.h"
#include "support/datatoolrun.h"
#include "support/ui/testui.h"
#include "ui/common/grid.h"
#include "ui/inventory/inventorywindow.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Saved items carry this moment: the grid shows it as 5/4/2026 and the file holds 2026-05-04
// 10:30:00.
const QDateTime Today(QDate(2026, 5, 4), QTime(10, 30));

// Seeds categories and items but leaves the window closed, because a test first chooses the mode
// it opens in. Expectations come from three places: the grid, the current item in the shared
// state, and the file itself.
class InventoryWindowTest : public ::testing::Test {
protected:
    // The stock figures are picked for the filters. PC-1 (5 on hand, level 8) and C6 (1, level 5)
    // are below their reorder level; PC-2 and C5 have 4 and 12 on order. The category "Empty" gets
    // no items.
    InventoryWindowTest()
    {
        m_ui.state.clock.setFixed(Today);
        Database &db = m_ui.state.db();
        for (const char *c : {"Hardware", "Cables", "Empty"})
            CustomerFixture::addCategory(db, QString::fromLatin1(c));
        add(QStringLiteral("PC-1"), QStringLiteral("Hardware"), 125000, 5, 8, 0);
        add(QStringLiteral("PC-2"), QStringLiteral("Hardware"), 99000, 10, 2, 4);
        add(QStringLiteral("C5"), QStringLiteral("Cables"), 20000, 0, 0, 12);
        add(QStringLiteral("C6"), QStringLiteral("Cables"), 30000, 1, 5, 0);
        // The rows above went straight into the file, so the state is reloaded before a window is
        // built on it.
        m_ui.reload();
    }
    // Cost is in ten-thousandths, so 125000 is shown as 12.50. The "|" in the description parts
    // its two lines. The column name update is quoted because it is an SQL keyword.
    void add(const QString &num, const QString &cat, qint64 cost, int onHand, int reorder, int onOrder)
    {
        m_ui.file.exec(QStringLiteral("INSERT INTO items (ItemNum, Category, Description, Cost, NumOnHand, ReorderAt, "
                                    "OnOrder, NumSold, \"update\") VALUES (?, ?, ?, ?, ?, ?, ?, 2, '2025-12-01 08:00:00')"),
                     {num, cat, QStringLiteral("Item|") + num, cost, onHand, reorder, onOrder});
    }
    // The mode is written to the settings before the window is built, since the window takes its
    // starting mode from there. Showing it and processing events lays out the grid, which the
    // mouse helpers need for real cell positions.
    void open(bool byCategory = true)
    {
        m_ui.state.userSettings.iEditCat = byCategory ? 1 : 0;
        m_window = std::make_unique<InventoryWindow>(*m_ui.ctx);
        m_window->resize(900, 500);
        m_window->show();
        QApplication::processEvents();
    }
    template <typename T> T *w(const QString &name)
    {
        T *found = m_window->findChild<T *>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    Grid *grid() { return w<Grid>(QStringLiteral("grdData")); }
    QComboBox *cats() { return w<QComboBox>(QStringLiteral("cmbCats")); }
    QCheckBox *byCategory() { return w<QCheckBox>(QStringLiteral("ckUseItemCats")); }
    QLineEdit *search() { return w<QLineEdit>(QStringLiteral("txtItemstrg")); }
    // Setting the index emits currentIndexChanged when it differs from the old one, but not
    // activated. Choosing the entry already shown therefore does nothing here; the test for that
    // case emits activated itself.
    void chooseCategory(const QString &name) { cats()->setCurrentIndex(cats()->findText(name)); }
    QStringList column(int c)
    {
        QStringList out;
        for (int r = 1; r < grid()->rowCount(); ++r)
            out << grid()->textMatrix(r, c);
        return out;
    }
    QStringList row(int r)
    {
        QStringList out;
        for (int c = 0; c < 8; ++c)
            out << grid()->textMatrix(r, c);
        return out;
    }
    // Grid rows count the headings as row 0 and model rows do not, so grid row 2 is model index 1.
    // The event goes to the viewport, where an item view receives its mouse input.
    void click(int r)
    {
        const QRect cell = grid()->visualRect(grid()->model()->index(r - 1, 0));
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, cell.center());
    }
    /// The highlighted block as (row, first column, last column), or (0, 0, 0).
    std::tuple<int, int, int> highlight()
    {
        // A selection that is not exactly one block on one row also gives (0, 0, 0). Row 0 is the
        // headings, so it cannot be mistaken for an item. Model row 0 with its first six columns
        // highlighted comes back as (1, 0, 5).
        const QItemSelection h = grid()->selectionModel()->selection();
        if (h.size() != 1 || h[0].top() != h[0].bottom())
            return {0, 0, 0};
        return {h[0].top() + 1, h[0].left(), h[0].right()};
    }
    /// Right button released over a row, then `entry` of the popup.
    void popup(int r, const QString &entry)
    {
        // The choice is queued first because the menu opens while the release is being handled.
        // There is no press, and the release does not select the row: the entries act on the item
        // already selected, so tests click first when they need another one.
        m_ui.dialogs.choosePopup(entry);
        const QRect cell = grid()->visualRect(grid()->model()->index(r - 1, 0));
        QTest::mouseRelease(grid()->viewport(), Qt::RightButton, {}, cell.center());
    }
    /// The item editor's next showing: `change` fills it, then OK.
    void onEditor(std::function<void(QDialog &)> change)
    {
        // Must be called before the click or popup that opens the editor. The callback is moved
        // into the handler because it runs after this function has returned. The result is read
        // after OK, so it tells how the dialog ended.
        m_ui.dialogs.onDialog([change = std::move(change)](QDialog &d) {
            change(d);
            d.findChild<QPushButton *>(QStringLiteral("cmdOk"))->click();
            return d.result();
        });
    }
    // The boxes run: 0 number, 1 and 2 the two description lines, 3 cost, 4 on hand, 5 reorder
    // level, 6 on order. The text lists in the tests follow this order.
    static QLineEdit *box(QDialog &d, int i) { return d.findChild<QLineEdit *>(QStringLiteral("txtadd_%1").arg(i)); }
    // Reads one value from the file, past the grid, to prove what was really stored. A failed
    // query is reported with its SQL and gives an invalid QVariant.
    QVariant value(const QString &sql)
    {
        QVariant v;
        EXPECT_FALSE(m_ui.state.db().scalar(sql, {}, &v)) << sql.toStdString();
        return v;
    }
    // Runs the data tool on the same file, so the open window is not told of the change. ASSERT
    // leaves just this helper; the calling test goes on after a failure.
    static void other(const QStringList &args)
    {
        QString err;
        ASSERT_EQ(DataToolRun::run(args, nullptr, &err), 0) << err.toStdString();
    }
    /// The stored rows of a category as text, every column but the change date and counter.
    QStringList stored(const QString &category)
    {
        // The result is flat, eight values to an item in the order of the SELECT: index 3 is the
        // cost, 5 the reorder level, 7 the number sold. With one item in the category these
        // indexes address it directly.
        QStringList out;
        SelectedRows q;
        EXPECT_FALSE(m_ui.state.db().select(q,
                                          QStringLiteral("SELECT ItemNum, Category, Description, Cost, NumOnHand, "
                                                         "ReorderAt, OnOrder, NumSold FROM items WHERE Category = ? "
                                                         "ORDER BY ItemNum"),
                                          {category}));
        while (q.next()) {
            for (int c = 0; c < q.columnCount(); ++c)
                out << q.text(c);
        }
        return out;
    }

    // Declared before the window so that it is destroyed after it; the window is built on its
    // context.
    TestUi m_ui;
    std::unique_ptr<InventoryWindow> m_window;
};

TEST_F(InventoryWindowTest, OpensWithoutAQueryInTheModeOfTheLastRun)
{
    open(true);
    EXPECT_EQ(m_window->windowTitle(), QStringLiteral("Inventory (Alt + \"H\" for Hints)"));
    EXPECT_EQ(m_ui.main.userCount, 1);
    EXPECT_TRUE(byCategory()->isChecked());
    EXPECT_TRUE(cats()->isEnabled());
    EXPECT_FALSE(w<QGroupBox>(QStringLiteral("frmSelectItems"))->isEnabled());
    // No category is chosen, so there is nothing to list yet, even in category mode.
    EXPECT_EQ(cats()->currentIndex(), -1);
    EXPECT_EQ(cats()->count(), m_ui.state.categoryList.size());
    EXPECT_EQ(grid()->rowCount(), 2);
    EXPECT_EQ(row(1), QStringList(8, QString()));
    QStringList headings;
    for (int c = 0; c < 8; ++c)
        headings << grid()->textMatrix(0, c);
    EXPECT_EQ(headings, (QStringList{"Item #", "Desc.", "Cost", "On hand", "Reorder at", "On order", "Updated", "Category"}));
    EXPECT_TRUE(w<QRadioButton>(QStringLiteral("opFind_0"))->isChecked());
    m_window->close();
    EXPECT_EQ(m_ui.main.userCount, 0);
}

TEST_F(InventoryWindowTest, ACategoryFillsTheGridAndSelectsTheFirstItem)
{
    open(true);
    chooseCategory(QStringLiteral("Hardware"));
    EXPECT_EQ(row(1), (QStringList{"PC-1", "Item|PC-1", "12.50", "5", "8", "0", "12/1/2025", "Hardware"}));
    EXPECT_EQ(column(0), (QStringList{"PC-1", "PC-2"}));
    // The highlight covers columns 0 to 5 and leaves out Updated and Category.
    EXPECT_EQ(highlight(), std::make_tuple(1, 0, 5));
    EXPECT_EQ(m_ui.state.curItem.itemNum, QStringLiteral("PC-1"));
    click(2);
    EXPECT_EQ(m_ui.state.curItem.itemNum, QStringLiteral("PC-2"));
    // The current item keeps the cost as the grid shows it: 99000 ten-thousandths read as 9.90.
    EXPECT_EQ(m_ui.state.curItem.shownCost, QStringLiteral("9.90"));
    EXPECT_EQ(highlight(), std::make_tuple(2, 0, 5));
    // The keyboard moves the selection as the mouse does.
    QTest::keyClick(grid(), Qt::Key_Up);
    EXPECT_EQ(m_ui.state.curItem.itemNum, QStringLiteral("PC-1"));
    EXPECT_TRUE(m_ui.messenger.shown.isEmpty());
}

TEST_F(InventoryWindowTest, AnEmptyCategoryLeavesOneBlankRowAndNoMenu)
{
    open(true);
    // Listing Hardware first gives the empty category two rows and a selection to clear.
    chooseCategory(QStringLiteral("Hardware"));
    chooseCategory(QStringLiteral("Empty"));
    EXPECT_EQ(grid()->rowCount(), 2);
    EXPECT_EQ(row(1), QStringList(8, QString()));
    EXPECT_EQ(highlight(), std::make_tuple(0, 0, 0));
    popup(1, QStringLiteral("Edit"));
    EXPECT_TRUE(m_ui.dialogs.lastPopupEntries.isEmpty());  // no menu
    EXPECT_TRUE(m_ui.dialogs.dialogsShown.isEmpty());
}

// What is typed into the search box, the filter button (0 all, 1 below the reorder level, 2 on
// order) and the numbers expected in order. An empty list stands for the blank row.
struct FilterCase {
    const char *typed;
    int option;
    QStringList found;
};

class InventoryFilters : public InventoryWindowTest, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(InventoryFilters, AnItemNumberSearchListsWhatTheFilterKeeps)
{
    open(false);
    w<QRadioButton>(QStringLiteral("opFind_%1").arg(GetParam().option))->click();
    search()->setFocus();
    // Typed key by key, because setText would pass by the input checks that keep a "*" out.
    QTest::keyClicks(search(), QString::fromLatin1(GetParam().typed));
    QTest::keyClick(search(), Qt::Key_Return);
    // column(0) of an empty list is one empty string and so never equals an empty QStringList; the
    // blank row is checked on its own.
    if (GetParam().found.isEmpty()) {
        EXPECT_EQ(grid()->rowCount(), 2);
        EXPECT_EQ(row(1), QStringList(8, QString()));
    } else {
        EXPECT_EQ(column(0), GetParam().found);
        EXPECT_EQ(m_ui.state.curItem.itemNum, GetParam().found.first());
    }
}

// The match is on the start of the number and ignores case: "pc" finds PC-1, while "C" does not,
// though PC-1 contains one. With option 1, C5 stays out because 0 on hand is not below a level of
// 0. "C*" ends up as "C" and finds both cables.
const FilterCase filterCases[] = {
    {"", 0, {"C5", "C6", "PC-1", "PC-2"}},
    {"pc", 0, {"PC-1", "PC-2"}},
    {"", 1, {"C6", "PC-1"}},     // Reorder: below the reorder level
    {"C", 1, {"C6"}},
    {"", 2, {"C5", "PC-2"}},     // On order
    {"P", 2, {"PC-2"}},
    {"C*", 0, {"C5", "C6"}},     // a typed "*" never gets in
    {"C%", 0, {}},               // "%" is a plain character
    {"X", 0, {}},
};
INSTANTIATE_TEST_SUITE_P(Inventory, InventoryFilters, ::testing::ValuesIn(filterCases));

TEST_F(InventoryWindowTest, SwitchingTheCheckBoxEmptiesTheListAndSwapsTheControls)
{
    open(true);
    chooseCategory(QStringLiteral("Cables"));
    ASSERT_EQ(column(0), (QStringList{"C5", "C6"}));
    byCategory()->click();
    // The setting changes at the click, without waiting for the window to close.
    EXPECT_EQ(m_ui.state.userSettings.iEditCat, 0);
    EXPECT_EQ(cats()->currentIndex(), -1);
    EXPECT_FALSE(cats()->isEnabled());
    EXPECT_TRUE(w<QGroupBox>(QStringLiteral("frmSelectItems"))->isEnabled());
    EXPECT_TRUE(w<QPushButton>(QStringLiteral("cmdFindItems"))->isEnabled());
    EXPECT_EQ(grid()->rowCount(), 2);
    EXPECT_EQ(row(1), QStringList(8, QString()));
    popup(1, QStringLiteral("Delete"));
    EXPECT_TRUE(m_ui.dialogs.lastPopupEntries.isEmpty());
    byCategory()->click();
    EXPECT_EQ(m_ui.state.userSettings.iEditCat, 1);
    EXPECT_TRUE(cats()->isEnabled());
}

TEST_F(InventoryWindowTest, AnEditShowsTheCostAsTypedAndTodayAndIsStored)
{
    open(true);
    chooseCategory(QStringLiteral("Hardware"));
    click(2);
    onEditor([](QDialog &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Edit item"));
        EXPECT_EQ(box(d, 0)->text(), QStringLiteral("PC-2"));
        // Selecting the old text first makes the keystrokes replace it and not add to it.
        box(d, 3)->selectAll();
        QTest::keyClicks(box(d, 3), QStringLiteral("7.5"));
        box(d, 4)->selectAll();
        QTest::keyClicks(box(d, 4), QStringLiteral("44"));
    });
    popup(2, QStringLiteral("Edit"));
    EXPECT_EQ(m_ui.dialogs.lastPopupEntries, (QStringList{"&Edit", "&Delete"}));
    // The row is updated in place with the cost as typed, 7.5 and not 7.50, while the file gets
    // 75000. The two counts left alone, 2 and 4, are unchanged.
    EXPECT_EQ(row(2), (QStringList{"PC-2", "Item|PC-2", "7.5", "44", "2", "4", "5/4/2026", "Hardware"}));
    EXPECT_EQ(highlight(), std::make_tuple(2, 0, 5));  // the selection stays
    EXPECT_EQ(value(QStringLiteral("SELECT Cost FROM items WHERE ItemNum = 'PC-2'")).toLongLong(), 75000);
    EXPECT_EQ(value(QStringLiteral("SELECT NumOnHand FROM items WHERE ItemNum = 'PC-2'")).toInt(), 44);
    EXPECT_EQ(value(QStringLiteral("SELECT \"update\" FROM items WHERE ItemNum = 'PC-2'")).toString(),
              QStringLiteral("2026-05-04 10:30:00"));
    // A second edit of the same row carries the counter the first left.
    onEditor([](QDialog &d) { box(d, 5)->setText(QStringLiteral("9")); });
    popup(2, QStringLiteral("Edit"));
    // Had the row kept the counter from before the first save, this second save would look like
    // another user's change and ask a question.
    EXPECT_TRUE(m_ui.messenger.shown.isEmpty());
    EXPECT_EQ(value(QStringLiteral("SELECT ReorderAt FROM items WHERE ItemNum = 'PC-2'")).toInt(), 9);
    // Cancel changes nothing.
    m_ui.dialogs.onDialog([](QDialog &d) {
        box(d, 1)->setText(QStringLiteral("Gone"));
        d.reject();
        return d.result();
    });
    popup(2, QStringLiteral("Edit"));
    EXPECT_EQ(grid()->textMatrix(2, 1), QStringLiteral("Item|PC-2"));
}

TEST_F(InventoryWindowTest, AnAddedItemGoesOnTopSelectedWhateverWasSelected)
{
    open(true);
    chooseCategory(QStringLiteral("Hardware"));
    click(2);
    onEditor([](QDialog &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Add new item"));
        // The item goes into Cables while Hardware is listed; it is shown on top all the same,
        // without the list being loaded again.
        d.findChild<QComboBox *>(QStringLiteral("cmbCats"))->setCurrentIndex(1);
        const QStringList texts{"ZZ-9", "New one", "", "3.25", "7", "1", "0"};
        for (int i = 0; i < texts.size(); ++i)
            box(d, i)->setText(texts.at(i));
    });
    w<QPushButton>(QStringLiteral("cmdNew"))->click();
    EXPECT_EQ(column(0), (QStringList{"ZZ-9", "PC-1", "PC-2"}));
    EXPECT_EQ(row(1), (QStringList{"ZZ-9", "New one", "3.25", "7", "1", "0", "5/4/2026", "Cables"}));
    EXPECT_EQ(highlight(), std::make_tuple(1, 0, 5));
    EXPECT_EQ(m_ui.state.curItem.itemNum, QStringLiteral("ZZ-9"));
    EXPECT_EQ(value(QStringLiteral("SELECT NumSold FROM items WHERE ItemNum = 'ZZ-9'")).toInt(), 0);
    // And edited at once, it carries its own counter.
    onEditor([](QDialog &d) { box(d, 4)->setText(QStringLiteral("8")); });
    popup(1, QStringLiteral("Edit"));
    EXPECT_TRUE(m_ui.messenger.shown.isEmpty());
    EXPECT_EQ(value(QStringLiteral("SELECT NumOnHand FROM items WHERE ItemNum = 'ZZ-9'")).toInt(), 8);
}

TEST_F(InventoryWindowTest, AnAddIntoAnEmptyListFillsRowOneAndAnExistingNumberIsRefused)
{
    open(true);
    chooseCategory(QStringLiteral("Empty"));
    // Queues the editor's handler and then presses New, so one call is one complete attempt to add
    // an item.
    const auto fillNew = [this](const QString &number) {
        onEditor([number](QDialog &d) {
            d.findChild<QComboBox *>(QStringLiteral("cmbCats"))->setCurrentIndex(2);
            const QStringList texts{number, "Thing", "", "1", "0", "0", "0"};
            for (int i = 0; i < texts.size(); ++i)
                box(d, i)->setText(texts.at(i));
        });
        w<QPushButton>(QStringLiteral("cmdNew"))->click();
    };
    fillNew(QStringLiteral("pc-1"));
    // "pc-1" clashes with the stored PC-1, so numbers are compared without regard to case. The
    // message repeats the number as typed, and the four seeded items remain four.
    EXPECT_EQ(m_ui.messenger.lastText(), QStringLiteral("Item:pc-1 currently exists in Category  Hardware"));
    EXPECT_EQ(grid()->rowCount(), 2);
    EXPECT_EQ(row(1), QStringList(8, QString()));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM items")).toInt(), 4);
    fillNew(QStringLiteral("E1"));
    // Still two rows: the new item takes over the blank row and is not put above it.
    EXPECT_EQ(grid()->rowCount(), 2);
    EXPECT_EQ(grid()->textMatrix(1, 0), QStringLiteral("E1"));
    EXPECT_EQ(highlight(), std::make_tuple(1, 0, 5));
}

TEST_F(InventoryWindowTest, AServiceIsStoredWithOneOnHandAndNothingToReorder)
{
    open(false);
    onEditor([](QDialog &d) {
        const QStringList texts{"LAB-1", "Labour", "per hour", "75", "5", "3", "2"};
        for (int i = 0; i < texts.size(); ++i)
            box(d, i)->setText(texts.at(i));
        // The category is chosen after the counts are typed, so 5, 3 and 2 are already in the
        // boxes and must still be stored as 1, 0 and 0.
        auto *cats = d.findChild<QComboBox *>(QStringLiteral("cmbCats"));
        cats->setCurrentIndex(cats->findText(QStringLiteral("Service")));
    });
    w<QPushButton>(QStringLiteral("cmdNew"))->click();
    EXPECT_EQ(row(1), (QStringList{"LAB-1", "Labour|per hour", "75", "1", "0", "0", "5/4/2026", "Service"}));
    EXPECT_EQ(value(QStringLiteral("SELECT NumOnHand || '/' || ReorderAt || '/' || OnOrder FROM items "
                                   "WHERE ItemNum = 'LAB-1'")).toString(),
              QStringLiteral("1/0/0"));
}

TEST_F(InventoryWindowTest, DeletingTheOnlyRowBlanksItAndDeletingAnotherRemovesIt)
{
    open(true);
    chooseCategory(QStringLiteral("Cables"));
    click(2);
    // The answer is queued before the popup because the confirmation comes up while the entry is
    // being carried out.
    m_ui.messenger.answer(MsgAnswer::Yes);
    popup(2, QStringLiteral("Delete"));
    EXPECT_EQ(m_ui.messenger.lastText(), QStringLiteral("Delete Item C6"));
    EXPECT_EQ(column(0), QStringList{"C5"});
    EXPECT_EQ(highlight(), std::make_tuple(0, 0, 0));  // nothing is selected now
    // Nothing selected: the popup's entries do nothing.
    popup(1, QStringLiteral("Delete"));
    // Still the one question from deleting C6: without a selection, Delete does not even ask.
    EXPECT_EQ(m_ui.messenger.shown.size(), 1);
    click(1);
    m_ui.messenger.answer(MsgAnswer::Yes);
    popup(1, QStringLiteral("Delete"));
    // Deleting the last item leaves the grid with its headings and a blank row, the same as an
    // empty category.
    EXPECT_EQ(grid()->rowCount(), 2);
    EXPECT_EQ(row(1), QStringList(8, QString()));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM items WHERE Category = 'Cables'")).toInt(), 0);
    // The recorded entries stay from the last menu that opened, so they are cleared to show that
    // no new one appears.
    m_ui.dialogs.lastPopupEntries.clear();
    popup(1, QStringLiteral("Delete"));
    EXPECT_TRUE(m_ui.dialogs.lastPopupEntries.isEmpty());
}

TEST_F(InventoryWindowTest, AnItemAnotherCopyChangedOrDeletedIsNotSilentlyOverwritten)
{
    // With inventory tracking on, turning the quote into an invoice takes its items out of stock.
    // That is the outside change this test needs.
    m_ui.state.adminInfo.invTracking = true;
    CustomerFixture::addCustomer(m_ui.state.db(), {7, "Ann", "Abbot", "ABC", "Boston"});
    CustomerFixture::addQuote(m_ui.state.db(), {1042, 7, Today.addDays(-1), "", false, false, {QStringLiteral("PC-1|20.00|3")}});
    open(true);
    chooseCategory(QStringLiteral("Hardware"));  // PC-1 shows 5 on hand
    // The quote holds three PC-1, so the file goes from 5 on hand to 2 while the grid still shows
    // 5.
    other({QStringLiteral("invoice"), m_ui.file.path(), QStringLiteral("1042")});

    onEditor([](QDialog &d) { box(d, 1)->setText(QStringLiteral("Renamed")); });
    m_ui.messenger.answer(MsgAnswer::No);
    popup(1, QStringLiteral("Edit"));
    EXPECT_EQ(m_ui.messenger.lastText(),
              QStringLiteral("This item was changed by another user since you opened it. Save your version anyway?"));
    // Answering No keeps the other copy's 5 - 3 = 2 and drops the new description, both in the
    // file and in the grid.
    EXPECT_EQ(value(QStringLiteral("SELECT NumOnHand FROM items WHERE ItemNum = 'PC-1'")).toInt(), 2);
    EXPECT_EQ(value(QStringLiteral("SELECT Description FROM items WHERE ItemNum = 'PC-1'")).toString(),
              QStringLiteral("Item|PC-1"));
    EXPECT_EQ(grid()->textMatrix(1, 1), QStringLiteral("Item|PC-1"));

    click(2);
    other({QStringLiteral("item"), m_ui.file.path(), QStringLiteral("PC-2"), QStringLiteral("--delete")});
    onEditor([](QDialog &d) { box(d, 1)->setText(QStringLiteral("Renamed")); });
    popup(2, QStringLiteral("Edit"));
    EXPECT_EQ(m_ui.messenger.lastText(), QStringLiteral("PC-2 not found."));
    // Saving an edit of a deleted item must not bring it back as a new row.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM items WHERE ItemNum = 'PC-2'")).toInt(), 0);
    m_ui.messenger.answer(MsgAnswer::Yes);
    popup(2, QStringLiteral("Delete"));
    EXPECT_EQ(m_ui.messenger.lastText(), QStringLiteral("Item not found, may already be deleted."));
    EXPECT_EQ(column(0), (QStringList{"PC-1", "PC-2"}));  // the list changes only when it is loaded again
}

TEST_F(InventoryWindowTest, ChoosingTheSameCategoryAgainShowsWhatAnotherCopyChanged)
{
    open(true);
    chooseCategory(QStringLiteral("Cables"));
    ASSERT_EQ(column(0), (QStringList{"C5", "C6"}));
    other({QStringLiteral("item"), m_ui.file.path(), QStringLiteral("C6"), QStringLiteral("--delete")});
    // The user opens the list and picks the entry already shown.
    const auto pickShown = [this] {
        cats()->showPopup();
        QApplication::processEvents();
        cats()->hidePopup();
        // Qt emits activated for a user's pick even when the index stays the same. The test sends
        // it by hand because hiding the list picks nothing.
        emit cats()->activated(cats()->currentIndex());
    };
    pickShown();
    EXPECT_EQ(column(0), QStringList{"C5"});
    // A choice that changes the entry lists once.
    chooseCategory(QStringLiteral("Hardware"));
    // A user's pick that changes the entry emits currentIndexChanged and then activated. The
    // second signal is added here to match, and the rows must not come out twice.
    emit cats()->activated(cats()->currentIndex());
    EXPECT_EQ(column(0), (QStringList{"PC-1", "PC-2"}));
    pickShown();
    EXPECT_EQ(column(0), (QStringList{"PC-1", "PC-2"}));
    EXPECT_TRUE(m_ui.messenger.shown.isEmpty());
}

TEST_F(InventoryWindowTest, QuotesAndTheCatalogueMeetADeletedItemAsAMissingOne)
{
    CustomerFixture::addCustomer(m_ui.state.db(), {7, "Ann", "Abbot", "ABC", "Boston"});
    CustomerFixture::addQuote(m_ui.state.db(), {1042, 7, Today.addDays(-1), "", false, false,
                                              {QStringLiteral("PC-1|20.00|3"), QStringLiteral("PC-2|15.00|1")}});
    open(true);
    chooseCategory(QStringLiteral("Hardware"));
    m_ui.messenger.answer(MsgAnswer::Yes);
    // No click is needed before this: loading the category has already selected its first item,
    // PC-1.
    popup(1, QStringLiteral("Delete"));
    QList<CatalogItem> listed;
    ASSERT_FALSE(ItemCatalog::byCategory(m_ui.state.db(), QStringLiteral("Hardware"), listed));
    ASSERT_EQ(listed.size(), 1);
    EXPECT_EQ(listed.first().itemNum, QStringLiteral("PC-2"));
    QuoteRec q;
    q.quoteNum = QStringLiteral("1042");
    // Loading succeeds although PC-1 is gone. Of the two stored lines only PC-2 is kept, and
    // itemsMissing tells the caller that the quote is incomplete.
    ASSERT_TRUE(QuoteStore(m_ui.state).loadQuote(q));
    EXPECT_TRUE(q.itemsMissing);
    EXPECT_EQ(q.lineCount(), 1);
}

// ---- values longer than their boxes ------------------------------------------------------

struct KeptCase {
    // Also serves as the test's name, so it holds letters and digits only, as GoogleTest requires.
    const char *name;
    QString number;
    QStringList sets;  ///< what another copy stored, as `tallyman-data item --set` takes it
};

// GoogleTest finds this by argument-dependent lookup and uses it to name the case in a failure.
// Without it the struct would be printed as raw bytes.
void PrintTo(const KeptCase &c, std::ostream *os)
{
    *os << c.name;
}

class InventoryKeepsStored : public InventoryWindowTest, public ::testing::WithParamInterface<KeptCase> {};

// The editor's boxes hold less than the file can. Saving must write a box's text back only for a
// value the user changed; otherwise a long number, a fine cost or outer blanks would be cut down
// by an edit of something else.
TEST_P(InventoryKeepsStored, AnEditOfTheReorderLevelWritesEveryOtherValueBackAsStored)
{
    const KeptCase &c = GetParam();
    // A later --set of the same name wins.
    QStringList args{QStringLiteral("item"), m_ui.file.path(), c.number, QStringLiteral("--set"),
                     QStringLiteral("Category=Empty"), QStringLiteral("--set"), QStringLiteral("Description=Wide")};
    // The case's own settings come last, so a Description in the case replaces "Wide".
    for (const QString &set : c.sets)
        args << QStringLiteral("--set") << set;
    other(args);
    // The expected values are read back from the file and not taken from the case, so the
    // comparison is with what the tool really stored. Eight values mean exactly one item, which
    // will be grid row 1.
    QStringList expected = stored(QStringLiteral("Empty"));
    ASSERT_EQ(expected.size(), 8);
    ASSERT_EQ(expected.at(0), c.number);
    // Index 5 is the reorder level, the one value the edit may change.
    expected[5] = QStringLiteral("7");

    open(true);
    chooseCategory(QStringLiteral("Empty"));
    onEditor([](QDialog &d) {
        QLineEdit *reorder = box(d, 5);
        reorder->setFocus();
        reorder->selectAll();
        QTest::keyClicks(reorder, QStringLiteral("7"));
    });
    popup(1, QStringLiteral("Edit"));
    EXPECT_TRUE(m_ui.messenger.shown.isEmpty()) << m_ui.messenger.texts().join(u'|').toStdString();
    EXPECT_EQ(stored(QStringLiteral("Empty")).join(u'/'), expected.join(u'/'));
    // Opened again and left alone, nothing moves either.
    onEditor([](QDialog &) {});
    popup(1, QStringLiteral("Edit"));
    EXPECT_TRUE(m_ui.messenger.shown.isEmpty()) << m_ui.messenger.texts().join(u'|').toStdString();
    EXPECT_EQ(stored(QStringLiteral("Empty")).join(u'/'), expected.join(u'/'));
}

// The longest number the editor's box takes: 20 of the 23 characters typed in the test below.
const QString W20(20, u'W');
// Each case stores something the boxes would not give back unchanged: 31 characters against a
// limit of 20, 65 against 45, or a cost of 0.0125, finer than a cent. "WIDE|" would lose its
// separator if the lines were simply joined again, as an empty second line is stored without one.
// 2147483647 is the largest 32-bit count.
const KeptCase keptCases[] = {
    {"NumberOf31", QString(31, u'W'), {}},
    {"DescriptionOf65", QStringLiteral("W1"), {QStringLiteral("Description=") + QString(65, u'W')}},
    {"TwoLinesOf50", QStringLiteral("W2"),
     {QStringLiteral("Description=") + QString(50, u'W') + u'|' + QString(50, u'M')}},
    {"EmptySecondLine", QStringLiteral("W3"), {QStringLiteral("Description=WIDE|")}},
    {"BlanksAround", QStringLiteral("W4"), {QStringLiteral("Description=  WIDE | LINE  ")}},
    {"CostOf9Characters", QStringLiteral("W5"), {QStringLiteral("Cost=123456.78")}},
    {"CostBelowACent", QStringLiteral("W6"), {QStringLiteral("Cost=0.0125")}},
    {"CostOfFourDecimals", QStringLiteral("W7"), {QStringLiteral("Cost=99999999.9999")}},
    {"CountsOf10", QStringLiteral("W8"),
     {QStringLiteral("NumOnHand=-123456789"), QStringLiteral("OnOrder=2147483647")}},
};
INSTANTIATE_TEST_SUITE_P(Inventory, InventoryKeepsStored, ::testing::ValuesIn(keptCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(InventoryWindowTest, EveryBoxTypedFullOfTheWidestCharactersIsStoredWholeAndKeptByAnEdit)
{
    open(true);
    chooseCategory(QStringLiteral("Empty"));
    onEditor([](QDialog &d) {
        auto *cats = d.findChild<QComboBox *>(QStringLiteral("cmbCats"));
        cats->setCurrentIndex(cats->findText(QStringLiteral("Empty")));
        // Three characters past each limit; the box takes what fits.
        const QStringList typed{QString(23, u'W'), QString(48, u'W'), QString(48, u'M'), QStringLiteral("99999.999"),
                                QStringLiteral("123456789"), QStringLiteral("876543219"), QStringLiteral("999999999")};
        for (int i = 0; i < typed.size(); ++i) {
            box(d, i)->setFocus();
            box(d, i)->selectAll();
            QTest::keyClicks(box(d, i), typed.at(i));
        }
    });
    w<QPushButton>(QStringLiteral("cmdNew"))->click();
    EXPECT_TRUE(m_ui.messenger.shown.isEmpty()) << m_ui.messenger.texts().join(u'|').toStdString();
    // In the order of stored(): 20 characters for the number and 45 for each description line. The
    // cost is cut to 99999.99, which is 999999900 in ten-thousandths, and the counts to eight
    // digits. The number sold starts at 0.
    const QStringList expected{W20,          QStringLiteral("Empty"), QString(45, u'W') + u'|' + QString(45, u'M'),
                               QStringLiteral("999999900"), QStringLiteral("12345678"), QStringLiteral("87654321"),
                               QStringLiteral("99999999"),  QStringLiteral("0")};
    EXPECT_EQ(stored(QStringLiteral("Empty")).join(u'/'), expected.join(u'/'));
    onEditor([](QDialog &) {});
    popup(1, QStringLiteral("Edit"));
    EXPECT_TRUE(m_ui.messenger.shown.isEmpty()) << m_ui.messenger.texts().join(u'|').toStdString();
    EXPECT_EQ(stored(QStringLiteral("Empty")).join(u'/'), expected.join(u'/'));
}

TEST_F(InventoryWindowTest, ANumberWithTheLinesSeparatorIsRefusedByTheEditorAndTheDataTool)
{
    open(true);
    chooseCategory(QStringLiteral("Empty"));
    bool stayed = false;
    // Capturing by reference works because the handler runs during the click on New, while the
    // test's variables still exist.
    onEditor([&](QDialog &d) {
        auto *cats = d.findChild<QComboBox *>(QStringLiteral("cmbCats"));
        cats->setCurrentIndex(cats->findText(QStringLiteral("Empty")));
        const QStringList texts{"WW|1", "Wide", "", "5", "1", "0", "0"};
        for (int i = 0; i < texts.size(); ++i)
            box(d, i)->setText(texts.at(i));
        // This first OK must be refused. The one that onEditor presses afterwards closes the
        // mended editor.
        d.findChild<QPushButton *>(QStringLiteral("cmdOk"))->click();
        // A result of 0 together with the description still in its box shows that the refusal
        // neither accepted the dialog nor lost what was typed.
        stayed = d.result() == 0 && box(d, 1)->text() == QStringLiteral("Wide");
        // Mended, the rest as typed.
        box(d, 0)->setText(QStringLiteral("WW-1"));
    });
    w<QPushButton>(QStringLiteral("cmdNew"))->click();
    EXPECT_TRUE(stayed);
    ASSERT_EQ(m_ui.messenger.shown.size(), 1);
    EXPECT_EQ(m_ui.messenger.lastText(),
              QStringLiteral("An item number cannot hold \"|\": quotes use it to separate the parts of their lines."));
    EXPECT_EQ(m_ui.messenger.shown.last().title, QStringLiteral("ERROR"));
    // value(0) gives an empty string when nothing was stored, so a failed add shows up as a
    // mismatch and not as an index out of range.
    EXPECT_EQ(stored(QStringLiteral("Empty")).value(0), QStringLiteral("WW-1"));

    QString err;
    // The same rule holds outside the window: the tool ends with 1, gives the same reason and
    // stores nothing.
    EXPECT_EQ(DataToolRun::run({QStringLiteral("item"), m_ui.file.path(), QStringLiteral("WW|2"), QStringLiteral("--set"),
                                QStringLiteral("Category=Empty")},
                               nullptr, &err),
              1);
    EXPECT_TRUE(err.contains(QStringLiteral("An item number cannot hold \"|\""))) << err.toStdString();
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM items WHERE ItemNum LIKE '%|%'")).toInt(), 0);
}

TEST_F(InventoryWindowTest, AltHShowsTheHints)
{
    open(true);
    QApplication::setActiveWindow(m_window.get());
    // Qt matches a shortcut only in the active window, so the key must not be sent before
    // activation has come through.
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
    cats()->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_H, Qt::AltModifier);
    // An access key presses its button as a click would, visibly.
    EXPECT_TRUE(QTest::qWaitFor([this] { return !m_ui.messenger.shown.isEmpty(); }, 2000));
    ASSERT_EQ(m_ui.messenger.shown.size(), 1);
    EXPECT_EQ(m_ui.messenger.shown.last().title, QStringLiteral("Hints"));
    EXPECT_EQ(m_ui.messenger.lastText(),
              QStringLiteral("Specify items by Category, or item numbers.\n\nA filter can be used for item number "
                             "searches.\n\nLeft click on an item to select it.\n\nRight click on the items grid for a menu."));
}

TEST_F(InventoryWindowTest, EveryInputIsNamedForScreenReaders)
{
    open(false);
    // Asks through QAccessible, the interface screen readers use, so it tests the name they
    // receive, wherever the widget takes it from.
    const auto name = [](QWidget *wdg) { return QAccessible::queryAccessibleInterface(wdg)->text(QAccessible::Name); };
    EXPECT_EQ(name(search()), QStringLiteral("Items by #"));
    EXPECT_EQ(name(cats()), QStringLiteral("Items by Category"));
    EXPECT_EQ(name(grid()), QStringLiteral("Items"));
}

} // namespace
