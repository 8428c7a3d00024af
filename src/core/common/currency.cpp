#include "core/common/currency.h"

#include "core/common/numbertext.h"

#include <QLocale>
#include <cmath>
#include <limits>

namespace {

// Divides by a power of ten, rounding ties to even.
__int128 divRoundEven(__int128 value, __int128 divisor)
{
    __int128 q = value / divisor;
    __int128 r = value % divisor;
    const __int128 twice = (r < 0 ? -r : r) * 2;
    if (twice > divisor || (twice == divisor && (q % 2 != 0)))
        q += value < 0 ? -1 : 1;
    return q;
}

qint64 checked(__int128 v)
{
    if (v > std::numeric_limits<qint64>::max() || v < std::numeric_limits<qint64>::min())
        throw NumberError::overflow();
    return qint64(v);
}

// The digits of a decimal as read: the whole part and the first four decimals in
// ten-thousandths, and what the decimals past the fourth say about rounding.
struct DecimalDigits {
    __int128 scaled = 0;
    int firstDropped = -1;   // the fifth decimal, -1 when there is none
    bool stickyDropped = false;
    int fractionDigits = 0;
    int digits = 0;
};

int skipSpaces(const QString &text, int i)
{
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    return i;
}

void addDigit(DecimalDigits &out, int d, bool point)
{
    constexpr __int128 limit = __int128(std::numeric_limits<qint64>::max()) + 1;
    if (!point) {
        out.scaled = out.scaled * 10 + d;
        if (out.scaled > limit)
            throw NumberError::overflow();
    } else if (out.fractionDigits < 4) {
        out.scaled = out.scaled * 10 + d;
        ++out.fractionDigits;
    } else if (out.firstDropped < 0) {
        out.firstDropped = d;
    } else if (d != 0) {
        out.stickyDropped = true;
    }
}

// Reads digits[.digits] from i; returns where they end.
int readDigits(const QString &text, int i, DecimalDigits &out)
{
    bool point = false;
    for (; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'.' && !point) {
            point = true;
            continue;
        }
        if (c < u'0' || c > u'9')
            break;
        ++out.digits;
        addDigit(out, c.unicode() - u'0', point);
    }
    return i;
}

// The value in ten-thousandths, the dropped decimals rounded ties to even.
qint64 rounded(DecimalDigits d, bool negative)
{
    for (int k = d.fractionDigits; k < 4; ++k)
        d.scaled *= 10;
    if (d.firstDropped > 5 || (d.firstDropped == 5 && (d.stickyDropped || d.scaled % 2 != 0)))
        ++d.scaled;
    return checked(negative ? -d.scaled : d.scaled);
}

// Parses [blanks][sign]digits[.digits][blanks]; with `leading` the text may go on
// after the number and an absent number reads as 0. Any number of decimals is
// read: those past the fourth only decide the rounding (ties to even).
bool parseDecimal(const QString &text, bool leading, qint64 &out)
{
    int i = skipSpaces(text, 0);
    const int n = text.size();
    bool negative = false;
    if (i < n && (text.at(i) == u'-' || text.at(i) == u'+')) {
        negative = text.at(i) == u'-';
        ++i;
    }
    DecimalDigits d;
    i = readDigits(text, i, d);
    if (!leading) {
        if (skipSpaces(text, i) != n || d.digits == 0)
            return false;
    } else if (d.digits == 0) {
        out = 0;
        return true;
    }
    out = rounded(d, negative);
    return true;
}

} // namespace

Currency Currency::fromUnits(qint64 whole)
{
    return fromRaw(checked(__int128(whole) * Scale));
}

Currency Currency::fromDouble(double value)
{
    const double scaled = value * Scale;
    if (!(scaled < 9.2e18 && scaled > -9.2e18))
        throw NumberError::overflow();
    // Round half to even on the scaled value.
    double whole = 0;
    const double frac = std::modf(scaled, &whole);
    qint64 r = qint64(whole);
    if (std::fabs(frac) > 0.5 || (std::fabs(frac) == 0.5 && (r % 2 != 0)))
        r += scaled < 0 ? -1 : 1;
    return fromRaw(r);
}

Currency Currency::parse(const QString &text)
{
    qint64 raw = 0;
    if (!parseDecimal(text, false, raw))
        throw NumberError::typeMismatch();
    return fromRaw(raw);
}

Currency Currency::parseLeading(const QString &text)
{
    qint64 raw = 0;
    parseDecimal(text, true, raw);
    return fromRaw(raw);
}

namespace {

bool tryConvert(Currency (*convert)(const QString &), const QString &text, Currency *out, QString *error)
{
    try {
        *out = convert(text);
        return true;
    } catch (const NumberError &e) {
        if (error)
            *error = QString::fromUtf8(e.what());
        return false;
    }
}

// Divides by a positive divisor, rounding ties away from zero.
__int128 divRoundAway(__int128 value, __int128 divisor)
{
    __int128 q = value / divisor;
    const __int128 r = value % divisor;
    if ((r < 0 ? -r : r) * 2 >= divisor)
        q += value < 0 ? -1 : 1;
    return q;
}

constexpr qint64 CentUnit = Currency::Scale / 100;

} // namespace

bool Currency::tryParse(const QString &text, Currency *out, QString *error)
{
    return tryConvert(&Currency::parse, text, out, error);
}

bool Currency::tryParseLeading(const QString &text, Currency *out, QString *error)
{
    return tryConvert(&Currency::parseLeading, text, out, error);
}

Currency Currency::cents() const
{
    return fromRaw(checked(divRoundAway(m_raw, CentUnit) * CentUnit));
}

Currency Currency::timesToCents(Currency o) const
{
    return timesRatioToCents(o.m_raw, Scale);
}

Currency Currency::timesRatioToCents(qint64 numerator, qint64 denominator) const
{
    return fromRaw(checked(divRoundAway(__int128(m_raw) * numerator, __int128(denominator) * CentUnit) * CentUnit));
}

Currency Currency::operator+(Currency o) const
{
    return fromRaw(checked(__int128(m_raw) + o.m_raw));
}

Currency Currency::operator-(Currency o) const
{
    return fromRaw(checked(__int128(m_raw) - o.m_raw));
}

Currency Currency::operator-() const
{
    return fromRaw(checked(-__int128(m_raw)));
}

Currency Currency::operator*(qint64 n) const
{
    return fromRaw(checked(__int128(m_raw) * n));
}

Currency Currency::operator*(Currency o) const
{
    return fromRaw(checked(divRoundEven(__int128(m_raw) * o.m_raw, Scale)));
}

QString Currency::formatFixed(int decimals) const
{
    decimals = qBound(0, decimals, 4);
    __int128 divisor = 1;
    for (int k = decimals; k < 4; ++k)
        divisor *= 10;
    __int128 v = divRoundEven(m_raw, divisor);
    const bool negative = v < 0;
    // At most the magnitude of the smallest qint64, which an unsigned 64-bit number holds.
    quint64 u = quint64(negative ? -v : v);
    // Written backwards into a buffer: every list row shows an amount.
    char16_t buf[32];
    char16_t *p = buf + sizeof buf / sizeof buf[0];
    for (int k = 0; k < decimals; ++k) {
        *--p = char16_t(u'0' + int(u % 10));
        u /= 10;
    }
    if (decimals > 0)
        *--p = u'.';
    p = NumberText::writeBackwards(p, u);
    if (negative)
        *--p = u'-';
    return NumberText::fromBuffer(p, buf + sizeof buf / sizeof buf[0]);
}

QString Currency::formatPrice() const
{
    QString s = formatFixed(4);
    while (s.endsWith(u'0') && s.indexOf(u'.') < s.size() - 3)
        s.chop(1);
    return s;
}

QString Currency::display(const QLocale &locale, int decimals) const
{
    QString plain = formatFixed(qBound(2, decimals, 4));
    while (plain.endsWith(u'0') && plain.indexOf(u'.') < plain.size() - 3)
        plain.chop(1);
    const bool negative = plain.startsWith(u'-');
    const qsizetype point = plain.indexOf(u'.');
    const QStringView whole = QStringView(plain).mid(negative ? 1 : 0, point - (negative ? 1 : 0));
    // Separators even where the locale leaves them out of numbers by default (C).
    QLocale grouping(locale);
    grouping.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    QString shown = grouping.toString(whole.toULongLong()) + locale.decimalPoint() + plain.mid(point + 1);
    if (negative)
        shown.prepend(locale.negativeSign());
    return shown;
}

QString Currency::toPlainText() const
{
    QString s = formatFixed(4);
    if (s.contains(u'.')) {
        while (s.endsWith(u'0'))
            s.chop(1);
        if (s.endsWith(u'.'))
            s.chop(1);
    }
    return s;
}
