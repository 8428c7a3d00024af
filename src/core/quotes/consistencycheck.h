#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

struct AppState;

/// Checks that a data file is whole and that its figures agree with each other:
/// the engine's integrity check, every quote's stored Sub Total, Profit and Total
/// against its lines as the pricing gives them, each item's NumSold against the
/// invoiced lines (while the sales counts were never reset), every quote's
/// customer on file, unique numbers, and
/// the Admin counters ahead of the numbers given out. Meant for a file no other
/// copy is writing (open it exclusively).
class ConsistencyCheck {
public:
    struct Result {
        QStringList findings;  ///< one line each; empty when the file is clean
        int quotes = 0;        ///< quotes read
        int items = 0;         ///< items whose sales count was compared or read
    };

    /// `state` holds the open file and a messenger (what the quote reader would
    /// show is not passed on: its failures become findings).
    explicit ConsistencyCheck(AppState &state);

    Result run();

private:
    bool checkIntegrity();
    bool loadShared();
    void checkDuplicates();
    void checkQuotes();
    void checkQuote(qint64 number);
    void checkSales();
    void checkCustomers();
    void checkCounters();
    void add(const QString &finding) { m_result.findings << finding; }

    AppState &m_state;
    Result m_result;
    QHash<QString, qint64> m_invoiced;  ///< item number -> quantity on invoiced quotes
};
