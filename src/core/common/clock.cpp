#include "core/common/clock.h"

#include <QStringList>

QDateTime Clock::now() const
{
    if (m_fixed)
        return *m_fixed;
    QDateTime t = QDateTime::currentDateTime();
    t.setTime(QTime(t.time().hour(), t.time().minute(), t.time().second()));
    return t;
}

QString Clock::formatMdy(const QDate &date)
{
    if (!date.isValid())
        return QString();
    return QStringLiteral("%1/%2/%3").arg(date.month()).arg(date.day()).arg(date.year());
}

QDateTime Clock::parseMdy(const QString &text)
{
    const QStringList parts = text.trimmed().split(u' ', Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return {};
    const QStringList mdy = parts.first().split(u'/');
    if (mdy.size() != 3)
        return {};
    bool ok1 = false, ok2 = false, ok3 = false;
    const QDate d(mdy[2].toInt(&ok3), mdy[0].toInt(&ok1), mdy[1].toInt(&ok2));
    if (!ok1 || !ok2 || !ok3 || !d.isValid())
        return {};
    QTime t(0, 0, 0);
    if (parts.size() > 1) {
        const QTime parsed = QTime::fromString(parts[1], QStringLiteral("H:mm:ss"));
        if (parsed.isValid())
            t = parsed;
    }
    return QDateTime(d, t);
}

QString Clock::toStorage(const QDateTime &moment)
{
    if (!moment.isValid())
        return QString();
    return moment.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QDateTime Clock::fromStorage(const QString &text)
{
    QDateTime t = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!t.isValid())
        t = QDateTime(QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
    return t;
}
