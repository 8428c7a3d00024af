/*
 * Builds the text lines of a customer drop-down from entries held in search order. Each line is
 * paired with its entry's index, so a caller can sort the lines and still find the entry. Indexes
 * shift when an entry is removed.
 */
#include "core/customers/customerlist.h"

namespace {
constexpr int CompanyWidth = 30;
constexpr int NameWidth = 40;
} // namespace

QString CustomerList::formatEntry(const QString &name, const QString &company, const QString &number, bool byName)
{
    // One buffer per line: a search lists thousands of them.
    const auto tag = [&](QString &out) {
        out += name;
        out += u"[C#";
        out += number;
        out += u']';
    };
    const auto padTo = [](QString &out, qsizetype width) {
        if (out.size() < width)
            out.resize(width, u' ');
    };
    QString out;
    if (byName) {
        out.reserve(qMax<qsizetype>(name.size() + number.size() + 5, NameWidth) + company.size());
        tag(out);
        out += u' ';
        // The blank added before padding keeps a long name apart from the company. A 9-letter name
        // with number 12 makes 16 characters, so 24 more blanks follow; one past 40 gets none.
        padTo(out, NameWidth);
        out += company;
        return out;
    }
    const QString c = company.isEmpty() ? QStringLiteral("No company...") : company;
    // The 5 counts "[C#", "]" and the separating blank, so the line is built without growing the
    // buffer.
    out.reserve(qMax<qsizetype>(c.size(), CompanyWidth) + name.size() + number.size() + 5);
    out += c;
    padTo(out, CompanyWidth);
    out += u' ';
    tag(out);
    return out;
}

int CustomerList::add(const CustomerEntry &entry)
{
    m_entries.append(entry);
    return lastIndex();
}

void CustomerList::rename(int k, const QString &name, const QString &company)
{
    // An index outside the list is ignored here, whereas line() needs a valid one.
    if (k >= 0 && k < m_entries.size()) {
        m_entries[k].listName = name;
        m_entries[k].listCompany = company;
    }
}

void CustomerList::remove(int k)
{
    if (k >= 0 && k < m_entries.size())
        m_entries.removeAt(k);
}

QString CustomerList::line(int k, bool byName) const
{
    const CustomerEntry &e = m_entries.at(k);
    return formatEntry(e.listName, e.listCompany, e.listNumber, byName);
}

QList<QPair<QString, int>> CustomerList::lines(bool byName) const
{
    QList<QPair<QString, int>> out;
    out.reserve(m_entries.size());
    for (int k = 0; k < m_entries.size(); ++k)
        out.append({line(k, byName), k});
    return out;
}
