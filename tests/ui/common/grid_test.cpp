// The grid every window lists in, over a long list of a window's own model, driven
// by real key and mouse events: the highlighted block follows the current row
// however it moves, and the keys do what the mouse does.
#include "ui/common/grid.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QItemSelectionModel>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <tuple>

namespace {

/// A long list whose cells are made where they are drawn.
class LongList : public QAbstractTableModel {
public:
    static constexpr int Rows = 10000;
    // Only the invisible root has rows. A valid parent is a cell, and answering 0 for it keeps the
    // table flat.
    int rowCount(const QModelIndex &parent = QModelIndex()) const override { return parent.isValid() ? 0 : Rows; }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override { return parent.isValid() ? 0 : 5; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        // The row is written from 1 and the column from 0, so model index (9999, 4) reads
        // "10000/4", in step with a grid whose row 0 is the heading.
        return QStringLiteral("%1/%2").arg(index.row() + 1).arg(index.column());
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
            return {};
        return QStringLiteral("Heading %1").arg(section);
    }
};

class GridOverAModel : public ::testing::Test {
protected:
    // The grid is shown and its events are run before a test asks for cell positions or sends
    // keys, since both need a laid out viewport. At 300 pixels high it holds a small part of the
    // 10000 rows, so End has to scroll.
    GridOverAModel()
    {
        m_grid.setModel(&m_list);
        m_grid.resize(400, 300);
        m_grid.show();
        QApplication::processEvents();
        m_grid.setFocus();
    }
    /// The highlighted block as (row, first column, last column), or (0, 0, 0).
    std::tuple<int, int, int> highlight() const
    {
        // A selection is a list of ranges. One range that is one row high counts as a whole block;
        // a split, empty or taller selection gives zeros, which no listed row can match because
        // rows are reported from 1.
        const QItemSelection h = m_grid.selectionModel()->selection();
        if (h.size() != 1 || h[0].top() != h[0].bottom())
            return {0, 0, 0};
        return {h[0].top() + 1, h[0].left(), h[0].right()};
    }
    // Takes the grid's row number, counted from 1, and answers in viewport coordinates, so clicks
    // go to the viewport and global positions are mapped from it.
    QPoint cellAt(int row, int col) const { return m_grid.visualRect(m_list.index(row - 1, col)).center(); }

    // Declared before the grid, so it is destroyed after it and the grid never outlives its model.
    LongList m_list;
    Grid m_grid;
};

TEST_F(GridOverAModel, ReadsTheModelAsItsRows)
{
    // The heading counts as row 0, which makes 10001 rows for 10000 records and LongList::Rows the
    // last valid row number.
    EXPECT_EQ(m_grid.rowCount(), LongList::Rows + 1);
    EXPECT_EQ(m_grid.columnCount(), 5);
    EXPECT_EQ(m_grid.textMatrix(0, 2), QStringLiteral("Heading 2"));
    EXPECT_EQ(m_grid.textMatrix(LongList::Rows, 4), QStringLiteral("10000/4"));
}

struct MoveCase {
    const char *name;
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    int from;
    int to;  ///< 0: somewhere past `from` in the key's direction
    // Sign of the expected move. It is read only when `to` is 0, so the cases that name their
    // target row may leave it at 0.
    int direction;
};

void PrintTo(const MoveCase &c, std::ostream *os)
{
    *os << c.name;
}

class GridMoves : public GridOverAModel, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(GridMoves, TheHighlightFollowsTheCurrentRowAndTheMoveIsTold)
{
    const MoveCase &c = GetParam();
    m_grid.highlight(c.from, 1, 3);
    ASSERT_EQ(highlight(), std::make_tuple(c.from, 1, 3));
    // The spy starts after the block is placed, so that placing it is not counted as a move.
    QSignalSpy moved(&m_grid, &Grid::currentRowMoved);
    QTest::keyClick(&m_grid, c.key, c.mods);
    const int now = m_grid.currentRow();
    // How many rows a page holds depends on font and style, so the paging cases check the sign
    // alone: from 500 to 480 with direction -1 gives 20, which is above 0.
    if (c.to != 0)
        EXPECT_EQ(now, c.to);
    else
        EXPECT_GT((now - c.from) * c.direction, 0) << now;
    EXPECT_EQ(highlight(), std::make_tuple(now, 1, 3)) << "the block stays whole, on the current row";
    // A key that leaves the row where it was must stay silent, while a jump of thousands of rows
    // is told once, with the row it ended on.
    if (now == c.from) {
        EXPECT_EQ(moved.count(), 0);
    } else {
        ASSERT_EQ(moved.count(), 1);
        EXPECT_EQ(moved.first().first().toInt(), now);
    }
    EXPECT_TRUE(m_grid.visualRect(m_list.index(now - 1, 1)).intersects(m_grid.viewport()->rect())) << "the row is in view";
}

const MoveCase moveCases[] = {
    {"Down", Qt::Key_Down, Qt::NoModifier, 5, 6, 1},
    {"Up", Qt::Key_Up, Qt::NoModifier, 5, 4, -1},
    {"Home", Qt::Key_Home, Qt::NoModifier, 500, 1, -1},
    {"End", Qt::Key_End, Qt::NoModifier, 5, LongList::Rows, 1},
    {"PageDown", Qt::Key_PageDown, Qt::NoModifier, 5, 0, 1},
    {"PageUp", Qt::Key_PageUp, Qt::NoModifier, 500, 0, -1},
    {"Right", Qt::Key_Right, Qt::NoModifier, 5, 5, 0},
    {"UpOnTheFirstRow", Qt::Key_Up, Qt::NoModifier, 1, 1, 0},
};
// The name becomes part of the test's name, so it must be unique here and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Keys, GridMoves, ::testing::ValuesIn(moveCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(GridOverAModel, KeysDoWhatTheMouseDoesOnTheCurrentRow)
{
    m_grid.highlight(7, 1, 3);
    QSignalSpy clicked(&m_grid, &Grid::cellClickedAt);
    QSignalSpy doubled(&m_grid, &Grid::cellDoubleClickedAt);
    QSignalSpy popup(&m_grid, &Grid::popupRequested);

    QTest::keyClick(&m_grid, Qt::Key_Return);
    ASSERT_EQ(doubled.count(), 1);
    EXPECT_EQ(doubled.first(), (QList<QVariant>{7, 1}));
    // The keypad's Enter is a key code of its own in Qt, apart from Return, so it needs its own
    // press.
    QTest::keyClick(&m_grid, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(doubled.count(), 2);

    // Drops whatever the two presses above reported, so the count of 2 below belongs to the popup
    // keys.
    clicked.clear();
    QTest::keyClick(&m_grid, Qt::Key_Menu);
    QTest::keyClick(&m_grid, Qt::Key_F10, Qt::ShiftModifier);
    ASSERT_EQ(popup.count(), 2);
    // The keys carry no mouse position, so the popup is asked for at the centre of the current
    // cell, here the block's first column, in global coordinates.
    const QPoint atCell = m_grid.viewport()->mapToGlobal(cellAt(7, 1));
    EXPECT_EQ(popup.at(0).first().toPoint(), atCell);
    EXPECT_EQ(popup.at(1).first().toPoint(), atCell);
    EXPECT_EQ(clicked.count(), 2);
    EXPECT_EQ(clicked.first(), (QList<QVariant>{7, 1}));

    // The right button asks for the popup where it is released, over the current row as it was.
    popup.clear();
    QTest::mouseClick(m_grid.viewport(), Qt::RightButton, {}, cellAt(9, 2));
    ASSERT_EQ(popup.count(), 1);
    EXPECT_EQ(popup.first().first().toPoint(), m_grid.viewport()->mapToGlobal(cellAt(9, 2)));
    EXPECT_EQ(highlight(), std::make_tuple(7, 1, 3));

    // A left click moves the block to the clicked row.
    QTest::mouseClick(m_grid.viewport(), Qt::LeftButton, {}, cellAt(9, 4));
    // Column 4 lies outside the block. The block keeps its columns 1 to 3 and changes its row,
    // while the signal tells the cell really clicked.
    EXPECT_EQ(highlight(), std::make_tuple(9, 1, 3));
    EXPECT_EQ(clicked.last(), (QList<QVariant>{9, 4}));
}

} // namespace
