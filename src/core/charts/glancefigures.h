#pragma once

#include "core/charts/businessfigures.h"

/// The figures of every chart of the business at a glance, with their periods.
struct GlanceFigures {
    QDate salesStart;    ///< first day of the sales chart's first month
    QDate rankingStart;  ///< first day of the rankings' first month
    QDate periodEnd;     ///< first day after every period
    QDate today;
    std::vector<MonthFigures> months;
    std::vector<AgeFigures> ages;
    std::vector<CustomerFigures> customers;
    Currency customerSales;  ///< all sales of the rankings' period
    ItemSalesFigures items;
    std::vector<CategoryFigures> stock;
};
