#pragma once

#include <QString>

/// One customer found by a search, as the customer list keeps it: three short
/// texts; everything else is read when the customer is chosen.
struct CustomerEntry {
    QString ListName;     ///< last name, ",", first name (no blank added)
    QString ListCompany;  ///< the company as stored, possibly empty
    QString ListNumber;   ///< the customer number as text

    /// The parts of ListName before and after its first comma.
    QString lastName() const { return ListName.section(u',', 0, 0); }
    QString firstName() const
    {
        const qsizetype comma = ListName.indexOf(u',');
        return comma < 0 ? QString() : ListName.mid(comma + 1);
    }

    static QString nameOf(const QString &last, const QString &first) { return last + u',' + first; }
};
