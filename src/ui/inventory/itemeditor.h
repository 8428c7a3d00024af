#pragma once

#include <QDialog>
#include <QList>
#include <memory>

class QLineEdit;
class StoredText;
struct ItemRec;
struct UiContext;

namespace Ui {
class ItemEditor;
}

/// The modal dialog in which one catalogue item is typed in (add) or changed
/// (edit). It never touches the data file: it is filled from, and returns its
/// result into, the shared CurItem record, whose IsNew the browser sets first.
class ItemEditor : public QDialog {
    Q_OBJECT
public:
    explicit ItemEditor(UiContext &ctx, QWidget *parent = nullptr);
    ~ItemEditor() override;

    /// Shows a new dialog for CurItem through the context's dialog seam; the
    /// dialog is deleted afterwards. Returns CurItem.accepted.
    static bool showFor(UiContext &ctx, QWidget *parent);

    /// The check OK makes: the changed texts trimmed (and a cost's last "." dropped)
    /// in their boxes; false, with the refusal shown, when no category is chosen, a
    /// box other than the second description line is empty, or a new item's number
    /// is one the catalogue does not allow.
    bool validateItem();

    /// Cancel, Esc and the frame's close: CurItem.accepted false.
    void reject() override;

private:
    void categoryChosen(int index);
    void setFieldStates();
    void ordToHandClicked();
    void okClicked();
    /// The cost and counts of the boxes into `item`; false, with the failure
    /// shown, for a value past what is stored.
    bool takeNumbers(ItemRec &item);
    QLineEdit *box(int i) const { return m_boxes.at(i); }
    StoredText *stored(int i) const { return m_texts.at(i); }

    std::unique_ptr<Ui::ItemEditor> m_ui;
    UiContext &m_ctx;
    QList<QLineEdit *> m_boxes;  ///< txtadd 0..6
    QList<StoredText *> m_texts;  ///< what each box shows of the stored item
    bool m_isService = false;
};
