#pragma once

#include "core/customers/customerentry.h"

#include <QList>
#include <QPair>
#include <QString>

/// The customers of the last successful search, in the order the search returned
/// them. The drop-down list shows one line per entry, sorted by its text, and
/// carries the entry's index as item data, so line order and entry order differ.
class CustomerList {
public:
    /// The list line of one customer. By company: the company (or "No company...")
    /// padded to 30, a blank, then name + "[C#n]". By name: name + "[C#n] " padded
    /// to 40, then the company as given. Longer texts are never cut.
    static QString formatEntry(const QString &name, const QString &company, const QString &number, bool byName);

    /// Index of the last entry, -1 when the list is empty.
    int lastIndex() const { return int(m_entries.size()) - 1; }
    bool isEmpty() const { return m_entries.isEmpty(); }
    const CustomerEntry &at(int index) const { return m_entries.at(index); }

    void clear() { m_entries.clear(); }
    /// Appends an entry and returns its index.
    int add(const CustomerEntry &entry);
    /// Replaces the whole list (a successful search).
    void assign(QList<CustomerEntry> entries) { m_entries = std::move(entries); }
    /// Entry k's name and company after the customer was edited; its number stays.
    void rename(int k, const QString &name, const QString &company);
    /// Removes entry k; the entries after it move down one place.
    void remove(int k);

    /// Every entry's line with its index as item data, in entry order.
    QList<QPair<QString, int>> lines(bool byName) const;
    QString line(int k, bool byName) const;

    /// The item data a line carries after entry `removed` was taken out.
    static int dataAfterRemoval(int data, int removed) { return data > removed ? data - 1 : data; }

private:
    QList<CustomerEntry> m_entries;
};
