#pragma once

#include "core/common/currency.h"

#include <QString>
#include <QtGlobal>

/// A tax rate held exactly as a whole number of thousandths of a percent
/// (7 % = 7000, 8.25 % = 8250, 7.375 % = 7375): the unit every stored or carried
/// rate uses. A rate runs from 0 to 100 %.
class TaxRate {
public:
    /// Thousandths in one percent.
    static constexpr qint64 PerPercent = 1000;
    static constexpr qint64 Highest = 100 * PerPercent;

    constexpr TaxRate() = default;
    /// Refuses (false) a value outside 0..100 %.
    static bool fromThousandths(qint64 thousandths, TaxRate *out);
    /// A whole percent, as files before the rate's decimals hold it.
    static bool fromPercent(qint64 percent, TaxRate *out) { return percent >= 0 && percent <= 100 && fromThousandths(percent * PerPercent, out); }
    /// Plain decimal text of a percent: digits, at most one "." and at most three
    /// decimals, blanks around it ("7", "8.25", " 7.375 ", "7."); no sign, no
    /// separators. False for anything else or beyond 100 %.
    static bool parse(const QString &text, TaxRate *out);

    constexpr qint64 thousandths() const { return m_thousandths; }
    bool isZero() const { return m_thousandths == 0; }
    /// The percent in its shortest form: "7", "8.25", "7.375".
    QString format() const;
    /// The whole percent nearest the rate, halves up (7.5 % gives 8).
    qint64 nearestPercent() const { return (m_thousandths + PerPercent / 2) / PerPercent; }
    /// The tax on an amount: base × rate rounded once, straight to whole cents,
    /// halves away from zero. Overflow throws NumberError.
    Currency taxOn(Currency base) const { return base.timesRatioToCents(m_thousandths, 100 * PerPercent); }

    friend constexpr bool operator==(TaxRate a, TaxRate b) { return a.m_thousandths == b.m_thousandths; }

private:
    qint64 m_thousandths = 0;
};
