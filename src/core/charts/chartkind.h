#pragma once

#include <QString>
#include <QStringList>
#include <optional>

/// The five charts of the business at a glance, in the order the window shows them.
enum class ChartKind { SalesByMonth, OwedByAge, TopCustomers, ItemSales, StockByCategory };

/// The names the data tool takes for the charts ("sales", "owed", ...).
class ChartKinds {
public:
    static QString name(ChartKind kind);
    static std::optional<ChartKind> fromName(const QString &name);
    static QStringList names();
    static constexpr ChartKind all[] = {ChartKind::SalesByMonth, ChartKind::OwedByAge, ChartKind::TopCustomers,
                                        ChartKind::ItemSales, ChartKind::StockByCategory};
};
