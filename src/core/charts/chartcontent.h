#pragma once

#include "core/charts/chartkind.h"
#include "core/common/currency.h"
#include "core/printing/reportcontent.h"

#include <QLocale>
#include <QString>

struct AgeFigures;
struct GlanceFigures;
struct MonthFigures;

/// The words and the table of figures of each chart: the title with its period,
/// and one row per bar, slice or point, in the order the chart draws them. Shown
/// figures follow the user's locale (money grouped, months named); plain figures
/// (for CSV files) are bare decimals and ISO months.
class ChartContent {
public:
    enum class Figures { Shown, Plain };

    ChartContent(const GlanceFigures &figures, const QLocale &locale, Figures style = Figures::Shown);

    QString title(ChartKind kind) const;
    ReportContent table(ChartKind kind) const;

    /// "Jan 2026"; plain "2026-01".
    QString month(const QDate &first) const;
    /// The month alone, as an axis names it: "Jan"; plain "01".
    QString monthName(const QDate &first) const;
    /// "Current", "30 days", "60 days", "90+ days".
    static QString age(const AgeFigures &age, bool last);
    QString money(const Currency &amount) const;
    /// A share in hundredths of a percent: "12.34 %"; plain "12.34".
    QString share(qint64 hundredths) const;
    QString count(qint64 n) const;

private:
    /// "Jan 2025 – Dec 2026": the months from `start` to the one before `end`.
    QString period(const QDate &start, const QDate &end) const;

    const GlanceFigures &m_figures;
    QLocale m_locale;
    Figures m_style;
};
