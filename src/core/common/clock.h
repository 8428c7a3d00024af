#pragma once

#include <QDateTime>
#include <optional>

/// The one source of the current date and time. It carries the time of day to the
/// second everywhere, so an invoice and a sales reset on the same day still order
/// correctly. Tests and the demo generator set it.
///
/// Every moment is the local wall-clock reading held as a zone-free (UTC) value,
/// the way the file stores it: a local midnight that does not exist on the day
/// clocks go forward is still a valid date, and comparisons never shift by an hour.
class Clock {
public:
    QDateTime now() const;
    QDate today() const { return now().date(); }
    /// From now on now() is this moment's wall-clock reading.
    void setFixed(const QDateTime &moment) { m_fixed = wallClock(moment); }
    void clearFixed() { m_fixed.reset(); }

    /// "m/d/yyyy", the date form of quote dates and displays.
    static QString formatMdy(const QDate &date);
    static QString formatMdy(const QDateTime &moment) { return formatMdy(moment.date()); }
    /// Reads "m/d/yyyy" (a time part after a blank is accepted); invalid when it is not a date.
    static QDateTime parseMdy(const QString &text);
    /// Stored form of a Date/Time column: "yyyy-MM-dd HH:mm:ss".
    static QString toStorage(const QDateTime &moment);
    static QDateTime fromStorage(const QString &text);
    /// The date part of a stored moment (its first ten characters), invalid when it has none.
    static QDate dateFromStorage(QStringView text);
    /// The wall-clock reading of a moment, zone-free, to the second.
    static QDateTime wallClock(const QDateTime &moment);
    /// A date at a wall-clock time, zone-free.
    static QDateTime at(const QDate &date, const QTime &time = QTime(0, 0));

private:
    std::optional<QDateTime> m_fixed;
};
