#pragma once

#include "core/charts/chartkind.h"
#include "core/charts/glancefigures.h"

#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

namespace Ui {
class BusinessGlanceWindow;
}
class ChartContent;
class InventoryWindow;
class QChartView;
class QTableView;
struct UiContext;

/// "Business at a glance": the five charts of the business's figures, each with
/// its table of figures beside it (shown on request, read by screen readers).
/// A click on a bar opens the window behind it; Print, Save as PDF and Save as
/// PNG draw the whole page or the chart chosen.
class BusinessGlanceWindow : public QWidget {
    Q_OBJECT
public:
    /// Opens a window as the frame's menu entry of that name opens it
    /// ("mnuSalesCustomers", "mnuSalesUnpaid", "mnuInventoryItems") and returns
    /// it; null when it did not open.
    using OpenWindow = std::function<QWidget *(const QString &entry)>;

    BusinessGlanceWindow(UiContext &ctx, OpenWindow open, QWidget *parent = nullptr);
    ~BusinessGlanceWindow() override;

    /// False when the figures could not be read (the failure was shown).
    bool loaded() const { return m_loaded; }
    const GlanceFigures &figures() const { return m_figures; }
    QChartView *chartView(ChartKind kind) const;
    QTableView *tableView(ChartKind kind) const;

    /// What a click on row `row` of chart `kind` opens.
    void openBehind(ChartKind kind, int row);
    bool writePdf(const QString &fileName);
    bool writePng(const QString &fileName);

private:
    void build();
    /// What a click opens on each chart, for a row not below zero.
    void openUnpaid(size_t row);
    void openCustomer(size_t row);
    void openItem(size_t row);
    void openCategory(size_t row);
    InventoryWindow *openInventory();
    /// The charts Print and Save act on: the one chosen, or all five.
    std::vector<ChartKind> chosen() const;
    void print();
    void saveAsPdf();
    void saveAsPng();
    QString askFileName(const QString &caption, const QString &suffix, const QString &filter);

    std::unique_ptr<Ui::BusinessGlanceWindow> m_ui;
    UiContext &m_ctx;
    OpenWindow m_open;
    GlanceFigures m_figures;
    std::unique_ptr<ChartContent> m_words;
    bool m_loaded = false;
    std::vector<QChartView *> m_views;
    std::vector<QTableView *> m_tableViews;
};
