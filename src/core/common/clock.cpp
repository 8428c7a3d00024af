#include "core/common/clock.h"

#include <QStringList>
#include <QTimeZone>

QDateTime Clock::now() const
{
    return m_fixed ? *m_fixed : wallClock(QDateTime::currentDateTime());
}

QDateTime Clock::wallClock(const QDateTime &moment)
{
    if (!moment.isValid())
        return {};
    const QTime t = moment.time();
    return at(moment.date(), QTime(t.hour(), t.minute(), t.second()));
}

QDateTime Clock::at(const QDate &date, const QTime &time)
{
    return QDateTime(date, time, QTimeZone::utc());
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
    // The file keeps four-digit years.
    if (!ok1 || !ok2 || !ok3 || !d.isValid() || d.year() < 1 || d.year() > 9999)
        return {};
    QTime t(0, 0, 0);
    if (parts.size() > 1) {
        const QTime parsed = QTime::fromString(parts[1], QStringLiteral("H:mm:ss"));
        if (parsed.isValid())
            t = parsed;
    }
    return at(d, t);
}

QString Clock::toStorage(const QDateTime &moment)
{
    if (!moment.isValid())
        return QString();
    return moment.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QDateTime Clock::fromStorage(const QString &text)
{
    // Read apart, never as a local time: a stored midnight may not exist locally.
    const QDate date = QDate::fromString(text.left(10), Qt::ISODate);
    if (!date.isValid())
        return {};
    const QTime time = text.size() > 10 ? QTime::fromString(text.mid(11, 8), QStringLiteral("HH:mm:ss")) : QTime();
    return at(date, time.isValid() ? time : QTime(0, 0));
}
