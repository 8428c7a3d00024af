#pragma once

#include "core/admin/categorymaintenance.h"
#include "core/common/taxrate.h"

#include <QStringList>
#include <QWidget>
#include <memory>

class QButtonGroup;
struct UiContext;

namespace Ui {
class SystemWindow;
}

/// The administration window, a child of the main window's document area, with
/// seven tabs: accounts, categories, numbering, tax, the purge of old quotes and
/// the sales reset, the status figures, and inventory tracking with the bulk
/// stock statements. It is an administration window: AdmNotifyStatus(true) when
/// it is created, AdmNotifyStatus(false) when it closes. Before every change that
/// destroys data a dated backup copy of the file is written; when it cannot be,
/// nothing is changed.
class SystemWindow : public QWidget {
    Q_OBJECT
public:
    explicit SystemWindow(UiContext &ctx, QWidget *parent = nullptr);
    ~SystemWindow() override;

    /// False when the window could not be filled; the user was told and the
    /// window is to be closed.
    bool loaded() const { return m_loaded; }

protected:
    void closeEvent(QCloseEvent *event) override;
    bool event(QEvent *event) override;

private:
    bool load();
    void trackingCaption();
    /// Writes the backup copy and says where it went; false (told) when it failed.
    bool backupFirst();

    void newNameChanged();
    void addAccountClicked();
    void replaceAccountClicked();
    void showAccounts(const QStringList &names, const QString &current);

    void newCatChanged();
    void catChosen();
    /// Shows what a category change left: the list as stored, `select` selected,
    /// and why the change was refused, if it was; on a failure the list as it was
    /// (`backup`, `row` selected), and the failure is returned for the caller's words.
    DbError categoryChanged(const CategoryMaintenance::Outcome &out, const QStringList &backup, int row,
                            const QString &select);
    QStringList shownCategories() const;
    void showCategories(const QStringList &list, int selected);
    bool categoryExists(const QString &typed) const;
    void addCategoryClicked();
    void deleteCategoryClicked();
    void renameCategoryClicked();

    void setNumberClicked(bool quote);
    void taxSaveClicked();
    void purgeClicked();
    void trackingClicked();
    void bulkClicked(bool addOnOrder);
    void resetSalesClicked();
    void statusClicked();

    std::unique_ptr<Ui::SystemWindow> m_ui;
    UiContext &m_ctx;
    QButtonGroup *m_purge = nullptr;
    bool m_loading = false;
    bool m_loaded = false;
    bool m_unloaded = false;
    TaxRate m_taxRate;  ///< the rate the Tax tab shows
};
