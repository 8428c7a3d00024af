#pragma once

#include "core/data/dberror.h"
#include "core/printing/reportcontent.h"

#include <QDate>
#include <QVariantList>
#include <functional>

struct AppState;
class StoredRow;

/// The eight reports of the report window, each built from the open data file in
/// one read: four from the file's saved queries, four from fixed statements whose
/// only outside values (the cut-off date) are bound. Before it, one look at the
/// money and count cells the read sums or picks its rows by finds any that holds
/// no whole number, which the engine would count as 0. A builder fills the content,
/// or leaves it empty and returns why not: no rows, or the engine's failure.
class ReportBuilder {
public:
    enum Kind {
        SalesByAccount = 1,
        ItemSales = 2,
        CategoriesByQuantity = 3,
        CategoriesByCost = 4,
        UnpaidInvoices = 5,
        LowStock = 6,
        OnOrder = 7,
        SalesByCustomer = 8,
    };

    /// What a build gave.
    struct Outcome {
        enum class Result { Built, NoData, Failed };
        Result result = Result::Built;
        DbError error;  ///< the failure, for Failed
        bool ok() const { return result == Result::Built; }
    };

    explicit ReportBuilder(AppState &state);

    /// The builder of `kind` with its option; BoldLastRow set for the kinds with a TOTAL row.
    [[nodiscard]] Outcome build(int kind, int option, ReportContent &out);

    Outcome buildSalesByAccount(ReportContent &out);
    /// 0 all items, 1 one or more sold, 2 none sold.
    Outcome buildItemSales(int option, ReportContent &out);
    /// "QTY" orders by quantity, anything else by amount.
    Outcome buildCategorySales(const QString &order, ReportContent &out);
    /// Invoiced quotes not yet paid, dated before today minus `days`.
    Outcome buildUnpaidInvoices(int days, ReportContent &out);
    Outcome buildLowStock(ReportContent &out);
    Outcome buildOnOrder(ReportContent &out);
    Outcome buildSalesByCustomer(ReportContent &out);

    /// The kinds of the menus and their options: 2 takes 0, 1 or 2; 5 takes 30, 60
    /// or 90; every other kind 0.
    static bool validKind(int kind) { return kind >= SalesByAccount && kind <= SalesByCustomer; }
    static bool validOption(int kind, int option);
    static bool hasTotalRow(int kind)
    {
        return kind == SalesByAccount || kind == CategoriesByQuantity || kind == CategoriesByCost;
    }
    /// A date as the titles and cells show it: the system's short date form.
    static QString shortDate(const QDate &date);

    /// The stored cells a report sums or compares: `columns` of the rows of `table`
    /// that `where` picks (all rows when it is empty).
    struct Cells {
        QString table;
        QString where;
        QStringList columns;
    };
    /// The statement that finds the first of those rows holding something other than
    /// a whole number (or Null) in one of them. Plain SQL: a column of a typed engine
    /// always passes.
    static QString notWholeStatement(const Cells &cells);

private:
    /// Appends the cells of the current record to `cells`.
    using RowReader = std::function<DbError(const StoredRow &, QStringList &cells)>;
    /// A report's title, its column headings and their widths in characters.
    struct Layout {
        QString title;
        QStringList heads;
        QList<int> widths;
    };
    /// The common course: headings, the check of the summed and compared cells, the
    /// select, one row per record.
    Outcome fill(ReportContent &out, const Layout &layout, const Cells &cells, const QString &sql,
                 const QVariantList &values, const RowReader &row,
                 const std::function<DbError(ReportContent &)> &finish = {});
    /// A sum or a comparison in the engine takes text as 0 or leaves its row out
    /// silently: the error of the first such cell instead, as reading it would give.
    DbError checkWhole(const Cells &cells);
    QString fileName() const;
    QString today() const;
    /// " from 1/2/26 to 3/20/26": the time the sales counts cover.
    QString period() const;

    AppState &m_state;
};
