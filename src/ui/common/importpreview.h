#pragma once

#include "core/printing/importplan.h"

#include <QDialog>
#include <functional>
#include <memory>

namespace Ui {
class ImportPreview;
}

/// What an import of a CSV file would do, shown before anything is written: the
/// rows to add and update, the ones skipped and refused with the first refusals
/// and their reasons, the columns left out; a check box to create missing
/// categories or accounts, one to update stored rows instead of skipping them.
/// Every change of a box checks the file again. Import accepts the dialog.
class ImportPreview : public QDialog {
    Q_OBJECT
public:
    enum class Kind { Items, Customers };
    /// Checks the file with the options given; the plan, or false with the engine's failure shown.
    using Check = std::function<bool(const ImportPlan::Options &, ImportPlan *)>;

    static constexpr int RefusalsListed = 50;

    ImportPreview(Kind kind, const QString &fileName, Check check, QWidget *parent = nullptr);
    ~ImportPreview() override;

    ImportPlan::Options options() const;
    const ImportPlan &plan() const { return m_plan; }

    /// "line 14: Cost 'abc' is not a number".
    static QString refusalText(const ImportPlan::Refusal &refusal);
    /// "3 added, 1 updated, 0 skipped, 2 refused" (the plan's counts).
    static QString countsText(const ImportPlan &plan);

private:
    void recheck();

    std::unique_ptr<Ui::ImportPreview> m_ui;
    Kind m_kind;
    Check m_check;
    ImportPlan m_plan;
};
