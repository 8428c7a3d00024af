#pragma once

#include "core/common/currency.h"
#include "core/common/taxrate.h"
#include "core/quotes/frozenlinestore.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

struct AppState;
class StoredRow;

/// Checks that a data file is whole and that its figures agree with each other:
/// the engine's integrity check; every quote's stored Sub Total, Profit, tax and
/// Total against its lines and marks; each item's NumSold against the invoices
/// counted since the last reset; every quote's customer on file; unique numbers;
/// the Admin counters ahead of the numbers given out. What ordinary use leaves
/// behind (deleted or purged invoices, a sales reset, items changed or deleted since
/// a quote was saved) is never a finding. Meant for a file no other copy is writing
/// (open it exclusively).
class ConsistencyCheck {
public:
    struct Result {
        QStringList findings;  ///< one line each; empty when the file is clean
        int quotes = 0;        ///< quotes read
        int items = 0;         ///< items whose sales count was compared or read
    };

    /// The frozen lines of one quote, and what could not be read of them.
    struct Lines {
        std::vector<FrozenLine> lines;
        QStringList problems;
    };

    /// `state` holds the open file; the check shows nothing, its Result says what it found.
    explicit ConsistencyCheck(AppState &state);

    Result run();

private:
    /// A quote's stored figures and the terms they were priced under.
    struct Figures {
        Currency shipping, subTotal, tax, total, profit, adjustment;
        TaxRate rate;
        QString margin;
        bool taxable = false;
    };

    bool checkIntegrity();
    bool loadShared();
    void checkDuplicates();
    void checkQuotes();
    void checkQuote(qint64 number, const StoredRow &row);
    /// The quote's line columns up to its last line into `packed`; false when its last line cannot be read.
    bool packedLines(const QString &name, const StoredRow &row, QStringList *packed);
    /// False when a figure cannot be read or is out of its range (each told as a finding).
    bool readFigures(const QString &name, const StoredRow &row, Figures *out);
    /// The stored figures against those the pricing gives the lines.
    void compareFigures(const QString &name, const Figures &f, const std::vector<FrozenLine> &lines);
    /// The frozen lines of quote `number`, checked against its line columns `packed`.
    Lines readLines(qint64 number, const QStringList &packed) const;
    void checkSales();
    void checkCustomers();
    void checkCounters();
    void add(const QString &finding) { m_result.findings << finding; }

    AppState &m_state;
    Result m_result;
    QHash<QString, qint64> m_invoiced;     ///< item number -> quantity on the invoices counted in NumSold
};
