#pragma once

#include "core/customers/customerlist.h"
#include "core/quotes/quoterec.h"

#include <QWidget>
#include <memory>

class CustomerLinesModel;
class QButtonGroup;
class QuoteListModel;
struct QuoteListRow;
struct UiContext;

namespace Ui {
class CustomersWindow;
}

/// The customers window, a child of the main window's document area. The upper
/// frame finds customers; the lower one lists them in a sorted, fixed-pitch
/// drop-down and shows the chosen customer's quotes and invoices, newest first,
/// with the grid popup of the main window (edit, delete, print, invoice, paid).
///
/// It counts as a data window: SetUserCnt(true) when it is created and
/// SetUserCnt(false) when it closes.
class CustomersWindow : public QWidget {
    Q_OBJECT
public:
    explicit CustomersWindow(UiContext &ctx, QWidget *parent = nullptr);
    ~CustomersWindow() override;

    /// A customer is (true) or is no longer (false) chosen: buttons, selected name,
    /// the quote row selection and the quote count follow.
    void setCustomerSelection(bool gotOne);
    /// Item data of the chosen list line, 0 when none is chosen.
    int selectedIndex() const;
    /// The list line of a customer in the current list order.
    QString formatEntry(const QString &name, const QString &company, const QString &number) const;
    /// Takes the chosen customer out of the list (after it was deleted).
    void removeFromList();
    /// Appends a customer to the list and chooses it, which reads it and lists its quotes.
    void addToList(const QString &name, const QString &company, const QString &number);
    /// Rewrites the chosen customer's entry and line after an edit; its number stays.
    void updateListEntry(const QString &first, const QString &last, const QString &company, const QString &number);
    /// Rebuilds the list in the current order, keeping the chosen customer chosen
    /// without rereading it.
    void refillList();

    void clearQuoteGrid();
    void setQuoteRow(int row);
    void removeQuoteRow();
    /// Writes the window's quote record into its row: the row of its number, or a
    /// new row at the top for a new quote (which is then selected).
    void putQuoteRow(bool isNew);

protected:
    void closeEvent(QCloseEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    /// The search and list-order options, as the user last left them.
    void setUpOptions();
    /// The controls' signals and the window's shortcuts.
    void connectControls();
    void prepareGrid();
    void searchModeClicked(int index);
    void listOrderClicked(int index);
    void showSearchBox(int mode);
    void findClicked();
    void hintClicked();
    /// After an import: the accounts offered again.
    void customersImported();
    void showCount(int found);
    void fillCustomerLines();
    /// The open list is wide enough for its longest line.
    void fitListWidth(const QString &longest);
    void selectLine(int line);
    void customerChosen();
    bool loadQuotes();
    void gridClicked(int row);
    void gridDoubleClicked(int row);
    void gridPopupRequested(const QPoint &globalPos);
    void editQuote();
    void deleteQuote();
    void printQuote();
    /// The popup's "Send by e-mail...": the quote (or invoice) to the mail program.
    void emailQuote();
    void invoiceQuote();
    void paidQuote();
    /// The highlighted row shows the invoice and paid marks and date of m_quote.
    void showQuoteStatus();
    void newQuoteClicked();
    void deleteCustomerClicked();
    void newCustomerClicked();
    void editCustomerClicked();
    /// Copies the record into CurrentQuote, runs the quote editor and copies it back.
    void runQuoteEditor();
    bool byName() const;

    std::unique_ptr<Ui::CustomersWindow> m_ui;
    UiContext &m_ctx;
    QButtonGroup *m_opSrch = nullptr;
    QButtonGroup *m_opSelectCust = nullptr;
    bool m_loading = false;
    bool m_unloaded = false;

    // The customers found and the chosen one.
    CustomerList m_customers;
    CustomerLinesModel *m_lines = nullptr;
    QString m_curCustNumber;
    QString m_curLast;
    QString m_curFirst;
    QString m_curMargin;
    bool m_curTaxable = false;
    QString m_curAccount;
    QString m_selectedName;
    bool m_reselectOnly = false;
    bool m_readByChange = false;  ///< the current line was read when it became current

    // The quote grid.
    QuoteListModel *m_quotes = nullptr;
    int m_quoteCount = 0;
    int m_selQuoteRow = 0;
    QString m_selQuoteNumber;
    bool m_selInvoiced = false;
    bool m_selPaid = false;
    QuoteRec m_quote;
    bool m_shownOnce = false;
};
