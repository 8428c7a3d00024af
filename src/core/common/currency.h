#pragma once

#include <QString>

class QLocale;
#include <QtGlobal>
#include <stdexcept>

/// Arithmetic or conversion failure of a money or number value; what() is the
/// description shown to the user ("Overflow", "Type mismatch").
class NumberError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    static NumberError overflow() { return NumberError("Overflow"); }
    static NumberError typeMismatch() { return NumberError("Type mismatch"); }
};

/// Exact money: a signed 64-bit count of ten-thousandths. Sums and products with
/// whole numbers are exact; products of two amounts and conversions from text or
/// floating point round to four decimals, ties to even. Overflow throws NumberError.
class Currency {
public:
    static constexpr qint64 Scale = 10000;

    constexpr Currency() = default;
    static constexpr Currency fromRaw(qint64 raw) { Currency c; c.m_raw = raw; return c; }
    static Currency fromUnits(qint64 whole);
    /// Nearest currency to a floating value, four decimals, ties to even.
    static Currency fromDouble(double value);
    /// Strict text conversion: optional blanks and sign, digits with at most one
    /// ".", at least one digit; anything else is a type mismatch.
    static Currency parse(const QString &text);
    /// Leading numeric part of the text, "." as decimal point; 0 when there is none.
    static Currency parseLeading(const QString &text);
    /// The same conversions without exceptions, for values read from a file or a
    /// box: false with the description ("Type mismatch", "Overflow").
    static bool tryParse(const QString &text, Currency *out, QString *error = nullptr);
    static bool tryParseLeading(const QString &text, Currency *out, QString *error = nullptr);

    constexpr qint64 raw() const { return m_raw; }
    double toDouble() const { return double(m_raw) / Scale; }
    bool isZero() const { return m_raw == 0; }

    Currency operator+(Currency o) const;
    Currency operator-(Currency o) const;
    Currency operator-() const;
    Currency &operator+=(Currency o) { return *this = *this + o; }
    Currency &operator-=(Currency o) { return *this = *this - o; }
    /// Exact product with a whole number.
    Currency operator*(qint64 n) const;
    /// Product of two amounts, rounded to four decimals.
    Currency operator*(Currency o) const;
    /// Rounded to whole cents, ties away from zero: every figure a document shows.
    Currency cents() const;
    /// Product of two amounts rounded once, straight to whole cents, ties away from zero.
    Currency timesToCents(Currency o) const;
    /// Product with the ratio numerator / denominator (denominator > 0), rounded
    /// once, straight to whole cents, ties away from zero.
    Currency timesRatioToCents(qint64 numerator, qint64 denominator) const;

    friend constexpr bool operator==(Currency a, Currency b) { return a.m_raw == b.m_raw; }
    friend constexpr auto operator<=>(Currency a, Currency b) { return a.m_raw <=> b.m_raw; }

    /// Two decimals, no separators, leading minus, at least one integer digit
    /// (the "####0.00" family of patterns).
    QString format() const { return formatFixed(2); }
    QString formatFixed(int decimals) const;
    /// A unit price: two decimals, or up to four when the value has more ("12.50", "12.345").
    QString formatPrice() const;
    /// The figure as every window shows it: rounded to `decimals` (2 to 4) places
    /// but never fewer than two, dropping only trailing zeros past the second, with
    /// the locale's decimal point, minus sign and thousands separators ("1,234.50").
    QString display(const QLocale &locale, int decimals = 2) const;
    /// Shortest plain decimal text: 10, 10.5, 0.1234.
    QString toPlainText() const;

private:
    qint64 m_raw = 0;
};
