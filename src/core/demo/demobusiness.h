#pragma once

#include "core/common/clock.h"
#include "core/common/currency.h"
#include "core/data/dberror.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QSet>
#include <QString>
#include <QStringList>

class Database;

/// A believable small business for demonstrations and tests: a computer supply and
/// service shop with its accounts, categories, catalogue and customers. The same
/// seed always gives the same records.
class DemoBusiness {
public:
    /// Times a busy transaction is started again: demo writers share the file with other copies.
    static constexpr int BusyAttempts = 20;

    static constexpr int DemoItems = 150;
    static constexpr int DemoCustomers = 120;

    explicit DemoBusiness(quint32 seed = 1, const Clock &clock = Clock());

    /// The whole demo business on a new file: company block, accounts, categories,
    /// DemoItems items and DemoCustomers customers.
    DbError fill(Database &db);
    /// Company block and tax rate of the Admin row; the demo accounts and
    /// categories (missing ones only; "Service" stays last).
    DbError fillCompany(Database &db);
    /// Adds `count` catalogue items with new item numbers (the demo categories are
    /// added first when the file lacks them). One transaction.
    DbError addItems(Database &db, int count);
    /// Adds `count` customers, each under the next customer number (the demo
    /// accounts are added first when the file lacks them).
    DbError addCustomers(Database &db, int count);
    /// Adds one customer under the next customer number in one transaction, started
    /// `attempts` times at most when busy (the accounts are not looked at).
    DbError addCustomer(Database &db, int attempts);

    static QStringList accounts();
    /// Demo categories in stored order, "Service" last.
    static QStringList categories();

private:
    /// A catalogue item as the demo makes it.
    struct Item {
        QString number, category, description;
        Currency cost;
        int onHand = 0, reorder = 0, onOrder = 0;
        QDateTime changed;
    };

    DbError ensureAccounts(Database &db);
    DbError ensureCategories(Database &db);
    /// A new item, its number not among `taken` (which then holds it).
    Item newItem(QSet<QString> &taken, const QDateTime &now);
    QString newItemNumber(const QString &prefix, int variant, int variants, QSet<QString> &taken);
    void pickStock(bool cheap, Item &item);
    static DbError insertItem(Database &db, const Item &item);
    int pick(int count) { return int(m_rng.bounded(quint32(count))); }
    template <typename T, size_t N> const T &pickFrom(const T (&list)[N]) { return list[pick(int(N))]; }

    QRandomGenerator m_rng;
    Clock m_clock;
};
