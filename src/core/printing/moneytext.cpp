/*
 * Puts commas into a number's text without converting it, so no digit is rounded.
 */
#include "core/printing/moneytext.h"

#include <QRegularExpression>

QString MoneyText::grouped(const QString &plain)
{
    static const QRegularExpression number(QStringLiteral("^(-?)(\\d+)(\\.\\d+)?$"));
    const QRegularExpressionMatch m = number.match(plain);
    if (!m.hasMatch())
        return plain;
    QString whole = m.captured(2);
    // Going from the right keeps the remaining positions valid: 1234567, 1234,567, 1,234,567.
    for (qsizetype at = whole.size() - 3; at > 0; at -= 3)
        whole.insert(at, u',');
    return m.captured(1) + whole + m.captured(3);
}
