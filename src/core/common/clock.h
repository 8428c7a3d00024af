#pragma once

#include <QDateTime>
#include <optional>

/// The one source of the current date and time. It carries the time of day to the
/// second everywhere, so an invoice and a sales reset on the same day still order
/// correctly. Tests and the demo generator set it.
class Clock {
public:
    QDateTime now() const;
    QDate today() const { return now().date(); }
    void setFixed(const QDateTime &moment) { m_fixed = moment; }
    void clearFixed() { m_fixed.reset(); }

    /// "m/d/yyyy", the date form of quote dates and displays.
    static QString formatMdy(const QDate &date);
    static QString formatMdy(const QDateTime &moment) { return formatMdy(moment.date()); }
    /// Reads "m/d/yyyy" (a time part after a blank is accepted); invalid when it is not a date.
    static QDateTime parseMdy(const QString &text);
    /// Stored form of a Date/Time column: "yyyy-MM-dd HH:mm:ss".
    static QString toStorage(const QDateTime &moment);
    static QDateTime fromStorage(const QString &text);

private:
    std::optional<QDateTime> m_fixed;
};
