#pragma once

#include <QByteArrayView>
#include <QString>
#include <QTypeInfo>
#include <QVarLengthArray>

/// One customer found by a search, as the customer list keeps it: three short
/// texts; everything else is read when the customer is chosen.
struct CustomerEntry {
    QString listName;     ///< last name, ",", first name (no blank added)
    QString listCompany;  ///< the company as stored, possibly empty
    QString listNumber;   ///< the customer number as text

    /// The parts of ListName before and after its first comma.
    QString lastName() const { return listName.section(u',', 0, 0); }
    QString firstName() const
    {
        const qsizetype comma = listName.indexOf(u',');
        return comma < 0 ? QString() : listName.mid(comma + 1);
    }

    static QString nameOf(const QString &last, const QString &first) { return last + u',' + first; }
    /// The same from the stored UTF-8 texts, made in one piece: every listed line has one.
    static QString nameOf(QByteArrayView last, QByteArrayView first)
    {
        QVarLengthArray<char, 256> joined;
        joined.append(last.data(), last.size());
        joined.append(',');
        joined.append(first.data(), first.size());
        return QString::fromUtf8(joined.constData(), joined.size());
    }
};
// Moved as bytes when a list of thousands grows.
Q_DECLARE_TYPEINFO(CustomerEntry, Q_RELOCATABLE_TYPE);
