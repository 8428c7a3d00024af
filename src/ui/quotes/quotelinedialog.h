#pragma once

#include <QDialog>
#include <memory>

class InputValidator;
class Messenger;
struct UiContext;

namespace Ui {
class QuoteLineDialog;
}

/// The small modal dialog in which a quote line's quantity and unit price (Each)
/// are confirmed or changed. The caller sets both texts and the caption, shows it,
/// and reads the quantity afterwards: empty means cancelled.
class QuoteLineDialog : public QDialog {
    Q_OBJECT
public:
    explicit QuoteLineDialog(Messenger &messenger, QWidget *parent = nullptr);
    ~QuoteLineDialog() override;

    QString quantity() const;
    QString each() const;
    void setQuantity(const QString &text);
    void setEach(const QString &text);

    /// Shows the dialog through the context's dialog seam with the proposed texts
    /// and `caption` ("Add item A1", "Change item A1"). Returns false when the user
    /// cancelled; otherwise `quantity` and `each` hold the accepted texts.
    static bool ask(UiContext &ctx, QWidget *parent, const QString &caption, QString &quantity, QString &each);

    /// Cancel: both boxes emptied, the dialog hidden (Esc and the close box too).
    void reject() override;

private:
    void okClicked();

    std::unique_ptr<Ui::QuoteLineDialog> m_ui;
    Messenger &m_messenger;
    InputValidator *m_price = nullptr;
    InputValidator *m_count = nullptr;
};
