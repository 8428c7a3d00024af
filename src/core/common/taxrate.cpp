/*
 * Converts rates between percent text and whole thousandths with integers alone; parsing ends in
 * the range check of fromThousandths, and a refused value leaves `*out` untouched.
 */
#include "core/common/taxrate.h"

bool TaxRate::fromThousandths(qint64 thousandths, TaxRate *out)
{
    if (thousandths < 0 || thousandths > Highest)
        return false;
    out->m_thousandths = thousandths;
    return true;
}

bool TaxRate::parse(const QString &text, TaxRate *out)
{
    const QString t = text.trimmed();
    qint64 value = 0;
    int digits = 0;
    int decimals = -1;  // -1 until the point
    for (const QChar c : t) {
        if (c == u'.' && decimals < 0) {
            decimals = 0;
            continue;
        }
        if (c < u'0' || c > u'9' || decimals >= 3)
            return false;
        value = value * 10 + (c.unicode() - u'0');
        ++digits;
        if (decimals >= 0)
            ++decimals;
        // Checked after each digit, so a long run of digits cannot overflow `value`.
        if (value > Highest)
            return false;
    }
    if (digits == 0)
        return false;
    // Scales by the decimals not given: "8.25" arrives as 825 and becomes 8250.
    for (int k = qMax(decimals, 0); k < 3; ++k)
        value *= 10;
    return fromThousandths(value, out);
}

QString TaxRate::format() const
{
    QString text = QString::number(m_thousandths / PerPercent);
    qint64 rest = m_thousandths % PerPercent;
    if (rest == 0)
        return text;
    // Padding keeps the leading zeros: 8050 leaves 50, padded to "050", giving "8.05".
    QString decimals = QStringLiteral("%1").arg(rest, 3, 10, QLatin1Char('0'));
    while (decimals.endsWith(u'0'))
        decimals.chop(1);
    return text + u'.' + decimals;
}
