#pragma once

#include "core/common/currency.h"
#include "core/data/dberror.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <vector>

class Database;
struct GlanceFigures;
enum class ChartKind;

/// One calendar month of sales: the invoices dated in it and their lines.
struct MonthFigures {
    QDate month;  ///< its first day
    qint64 invoices = 0;
    Currency sales;   ///< the lines' amounts, in cents
    Currency profit;  ///< the lines' amounts less their cost, in cents
};

/// The unpaid invoices of one age: dated at least `fromDays` days back (and less
/// than the next age's days).
struct AgeFigures {
    int fromDays = 0;
    qint64 invoices = 0;
    Currency owed;  ///< the invoices' totals, in cents
};

struct CustomerFigures {
    qint64 customerId = 0;
    QString name;  ///< the company, else the person's names; empty when no longer on file
    Currency sales;
    /// The share of the period's sales, in hundredths of a percent (1234 = 12.34 %).
    qint64 shareHundredths = 0;
};

struct ItemFigures {
    QString itemNum;
    QString description;
    qint64 quantity = 0;
    Currency sales;
};

/// The items of the catalogue by what they sold in the period.
struct ItemSalesFigures {
    std::vector<ItemFigures> best;     ///< most sold first, ten at most
    std::vector<ItemFigures> slowest;  ///< least sold first, ten at most
    qint64 neverSold = 0;  ///< items of the catalogue that sold nothing in the period
    qint64 items = 0;      ///< items in the catalogue
};

struct CategoryFigures {
    QString category;
    qint64 items = 0;
    qint64 toReorder = 0;  ///< items with fewer on hand than their reorder level
    Currency value;  ///< on hand × cost, in cents
};

/// The figures of the business at a glance, each read by one statement over the
/// quotes and their frozen lines (or the catalogue), with the rules of the
/// reports: invoiced quotes are sales, dated by their invoice date; profit is the
/// lines' amounts less their cost; paid invoices are not owed. Every figure is
/// rounded to cents once, where it is made.
class BusinessFigures {
public:
    /// What a read can fail with beside the engine.
    static constexpr int BadStoredValue = 13;  ///< a stored sum or count is not a whole number

    static constexpr int SalesMonths = 24;
    static constexpr int RankingMonths = 12;
    static constexpr int Ranked = 10;
    /// The ages of money owed, in days.
    static constexpr int Ages[] = {0, 30, 60, 90};

    BusinessFigures(Database &db, const QDateTime &now);

    /// The first day of the first month of a period of `months` months ending
    /// with the current one.
    QDate periodStart(int months) const;
    /// The first day of the month after the current one: every period ends before it.
    QDate periodEnd() const;

    /// The last SalesMonths months, oldest first, months without sales included.
    DbError salesByMonth(std::vector<MonthFigures> *out);
    /// One entry per age, youngest first, ages without invoices included.
    DbError owedByAge(std::vector<AgeFigures> *out);
    /// The Ranked customers with the most sales in the last RankingMonths months.
    DbError topCustomers(std::vector<CustomerFigures> *out, Currency *periodSales = nullptr);
    /// The Ranked best-selling and slowest items of the last RankingMonths months.
    DbError itemSales(ItemSalesFigures *out);
    /// Every category of the catalogue's items, by name.
    DbError stockByCategory(std::vector<CategoryFigures> *out);

    /// The periods of `figures` and the figures of one chart read into it.
    DbError read(ChartKind kind, GlanceFigures *figures);

    /// The statements, for the benchmark beside the engine's own interface.
    static QString salesStatement();
    static QString owedStatement();
    static QString customersStatement();
    static QString itemsStatement();
    static QString stockStatement();
    /// The bound values of each statement, in order.
    QVariantList salesValues() const;
    QVariantList owedValues() const;
    QVariantList rankingValues() const;

private:
    Database &m_db;
    QDateTime m_now;
};
