#pragma once

#include <QDialog>
#include <array>
#include <memory>

class InputValidator;
class QLineEdit;
class StoredText;
struct CustomerRec;
struct UiContext;

namespace Ui {
class CustomerEditor;
}

/// The customer editor, always modal, exchanging its record through the shared
/// CustBuffer: new (IsNew; the caller stores the customer), edit (Save stores the
/// change itself, asking before it overwrites another copy's change) and
/// notes-only (SetViewOnly; nothing can be stored). It shows "Editing Customer"
/// in the status line while it is up.
class CustomerEditor : public QDialog {
    Q_OBJECT
public:
    /// Loads the dialog from CustBuffer.
    explicit CustomerEditor(UiContext &ctx, QWidget *parent = nullptr);
    ~CustomerEditor() override;

    /// Notes-only mode: only the notes box, Co&py and &Cancel work.
    void setViewOnly(bool viewOnly);

    /// Loads the dialog from CustBuffer (in the notes-only mode with `viewOnly`) and
    /// shows it modally through the dialog seam; CustBuffer.Saved tells how it ended.
    static bool showFor(UiContext &ctx, QWidget *parent, bool viewOnly = false);

    /// What Co&py puts on the clipboard: "caption:text" and CR LF for positions 0..10
    /// (the notes' lines end in CR LF too).
    QString copyText() const;

public slots:
    void reject() override;

protected:
    bool event(QEvent *e) override;

private:
    void cmdMoveClick();
    void cmdCopyClick();
    void cmdOkClick();
    /// What Save writes for a position: a stored value the user left alone exactly as stored.
    QString text(int position) const;
    /// Puts the text of one position into another, whole.
    void copy(int from, int to);
    /// Stores the record (add or edit), the failure shown; true when stored.
    bool store(CustomerRec &buf);
    /// Trims every box 0..18 the user changed.
    void trimAll();

    std::unique_ptr<Ui::CustomerEditor> m_ui;
    UiContext &m_ctx;
    std::array<QLineEdit *, 20> m_boxes{};  ///< null at the notes position
    std::array<StoredText *, 20> m_texts{};  ///< every position's box, the notes too
    InputValidator *m_margin = nullptr;
    StoredText *m_email = nullptr;  ///< the e-mail address, after the positioned columns
};
