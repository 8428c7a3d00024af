#pragma once

#include "core/inventory/itemrec.h"

#include <QWidget>
#include <memory>

class ItemListModel;
class QButtonGroup;
struct UiContext;

namespace Ui {
class InventoryWindow;
}

/// The inventory browser, a child of the main window's document area: items of
/// one category, or by item-number prefix with a stock filter, in a grid with the
/// main window's popup (edit, delete) and "Add new item". Items are added and
/// changed through the item editor, exchanged in CurItem.
///
/// It counts as a data window: SetUserCnt(true) when it is created and
/// SetUserCnt(false) when it closes.
class InventoryWindow : public QWidget {
    Q_OBJECT
public:
    explicit InventoryWindow(UiContext &ctx, QWidget *parent = nullptr);
    ~InventoryWindow() override;

    /// Blanks the eight cells of a grid row; a row outside the data rows means row 1.
    void emptyRow(int rowNum);

protected:
    void closeEvent(QCloseEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void prepareGrid();
    void setControls();
    void clearGrid();
    void checkBoxChanged();
    void categoryChosen(int index);
    void findClicked();
    /// Fills the grid from a list; true when at least one row was loaded.
    bool loadGrid(bool byCategory, const QString &value);
    void selectRow(int row);
    void getGridRow();
    void putGridRow();
    void popupRequested(const QPoint &globalPos);
    void editItem();
    void addNewItem();
    void deleteItem();
    void hintClicked();
    /// After an import: the categories offered again, the grid emptied.
    void itemsImported();

    std::unique_ptr<Ui::InventoryWindow> m_ui;
    UiContext &m_ctx;
    QButtonGroup *m_opFind = nullptr;
    bool m_unloaded = false;
    bool m_listedByChange = false;  ///< the chosen category was listed when it became current

    int m_rowCount = 0;
    int m_selRow = 0;
    bool m_itemSelected = false;
    ItemListModel *m_model = nullptr;  ///< the listed items, with the counters they were read with
};
