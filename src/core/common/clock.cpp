/*
 * Supplies the current moment and converts dates and times to and from their stored and displayed
 * text. Moments built here pass through at(), which labels the wall-clock reading as UTC without
 * shifting it, so they compare by what the clock showed. Readers return an invalid value when the
 * date cannot be read, while a missing or unreadable time becomes midnight.
 */
#include "core/common/clock.h"

#include "core/common/numbertext.h"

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
    // Rebuilding the time from its parts drops the milliseconds, which the stored form does not
    // keep, so a moment still equals itself after being saved and read back.
    return at(moment.date(), QTime(t.hour(), t.minute(), t.second()));
}

QDateTime Clock::at(const QDate &date, const QTime &time)
{
    return QDateTime(date, time, QTimeZone::utc());
}

namespace {
bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Does no checking of its own: the caller must have made sure that the range lies in the text and
// holds digits only.
int digitsAt(QStringView text, qsizetype from, qsizetype count)
{
    int v = 0;
    for (qsizetype i = from; i < from + count; ++i)
        v = v * 10 + (text.at(i).unicode() - u'0');
    return v;
}

/// "HH:mm:ss" read straight; anything else as the format reader takes it.
QTime timeFromStorage(QStringView text)
{
    const bool plain = text.size() == 8 && isDigit(text.at(0)) && isDigit(text.at(1)) && text.at(2) == u':'
        && isDigit(text.at(3)) && isDigit(text.at(4)) && text.at(5) == u':' && isDigit(text.at(6))
        && isDigit(text.at(7));
    if (!plain)
        return QTime::fromString(text.toString(), QStringLiteral("HH:mm:ss"));
    return QTime(digitsAt(text, 0, 2), digitsAt(text, 3, 2), digitsAt(text, 6, 2));
}
} // namespace

QString Clock::formatMdy(const QDate &date)
{
    if (!date.isValid())
        return QString();
    // Shown in every list row: built in place rather than through three arg() calls.
    char16_t buf[32];
    char16_t *const end = buf + 32;
    const int year = date.year();
    // The year is widened before its sign is changed, so even the smallest int can be negated. The
    // text is built from the end: year, day, then month.
    char16_t *p = NumberText::writeBackwards(end, quint64(year < 0 ? -qint64(year) : year));
    if (year < 0)
        *--p = u'-';
    *--p = u'/';
    p = NumberText::writeBackwards(p, quint64(date.day()));
    *--p = u'/';
    p = NumberText::writeBackwards(p, quint64(date.month()));
    return NumberText::fromBuffer(p, end);
}

QDate Clock::dateFromStorage(QStringView text)
{
    // The stored form, "yyyy-MM-dd", read straight; anything else as the ISO reader takes it.
    const bool plain = text.size() >= 10 && isDigit(text.at(0)) && isDigit(text.at(1)) && isDigit(text.at(2))
        && isDigit(text.at(3)) && text.at(4) == u'-' && isDigit(text.at(5)) && isDigit(text.at(6))
        && text.at(7) == u'-' && isDigit(text.at(8)) && isDigit(text.at(9));
    if (!plain)
        return QDate::fromString(text.left(10), Qt::ISODate);
    const int year = digitsAt(text, 0, 4);
    // There is no year 0 in QDate, so a stored "0000" gives an invalid date.
    return year > 0 ? QDate(year, digitsAt(text, 5, 2), digitsAt(text, 8, 2)) : QDate();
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
    // The parts come as month, day, year and are reordered for QDate: "3/14/2026" becomes
    // QDate(2026, 3, 14).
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
    const QDate date = dateFromStorage(text);
    if (!date.isValid())
        return {};
    // The time starts after the ten date characters and one separator; eight characters are taken,
    // so fractions of a second are ignored.
    const QTime time = text.size() > 10 ? timeFromStorage(QStringView(text).mid(11, 8)) : QTime();
    return at(date, time.isValid() ? time : QTime(0, 0));
}
