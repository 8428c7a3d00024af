/*
 * Maps each chart kind to its short text name and back, with name() as the single table behind
 * both directions.
 */
#include "core/charts/chartkind.h"

QString ChartKinds::name(ChartKind kind)
{
    switch (kind) {
    case ChartKind::SalesByMonth: return QStringLiteral("sales");
    case ChartKind::OwedByAge: return QStringLiteral("owed");
    case ChartKind::TopCustomers: return QStringLiteral("customers");
    case ChartKind::ItemSales: return QStringLiteral("items");
    case ChartKind::StockByCategory: return QStringLiteral("stock");
    }
    return {};
}

std::optional<ChartKind> ChartKinds::fromName(const QString &name)
{
    // Searches by exact, case-sensitive name; a new kind must be in both `all` and name() to be
    // found.
    for (ChartKind kind : all)
        if (ChartKinds::name(kind) == name)
            return kind;
    return std::nullopt;
}

QStringList ChartKinds::names()
{
    QStringList out;
    for (ChartKind kind : all)
        out << name(kind);
    return out;
}
