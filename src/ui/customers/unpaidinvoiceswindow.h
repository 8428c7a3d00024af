#pragma once

#include <QWidget>
#include <memory>

class QButtonGroup;
class UnpaidInvoiceModel;
struct UiContext;

namespace Ui {
class UnpaidInvoicesWindow;
}

/// The unpaid-invoices window, a child of the main window's document area: Find
/// lists the invoices that are invoiced and not paid, dated before 30, 60 or 90
/// days ago, by customer number, with their count and total under the list. The
/// popup's "&Edit" (or a double click, or Enter) opens the invoice's customer in
/// the customer editor's notes-only mode. It never changes the data file.
///
/// It counts as a data window: SetUserCnt(true) when it is created and
/// SetUserCnt(false) when it closes.
class UnpaidInvoicesWindow : public QWidget {
    Q_OBJECT
public:
    explicit UnpaidInvoicesWindow(UiContext &ctx, QWidget *parent = nullptr);
    ~UnpaidInvoicesWindow() override;

    /// Days back of the chosen age option: 30, 60 or 90.
    int cutoffDays() const;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool event(QEvent *event) override;

private:
    void cmdFindClick();
    void gridPopupRequested(const QPoint &globalPos);
    /// Opens the customer of the current row read-only in the customer editor.
    void showCustomer();
    void showTotal(const QString &text);

    std::unique_ptr<Ui::UnpaidInvoicesWindow> m_ui;
    UiContext &m_ctx;
    QButtonGroup *m_opSrch = nullptr;
    UnpaidInvoiceModel *m_model = nullptr;
    qsizetype m_rowCount = 0;  ///< invoices listed, 0 when none
    bool m_unloaded = false;
};
