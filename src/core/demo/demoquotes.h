#pragma once

#include "core/data/dberror.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

struct AppState;
struct QuoteRec;

/// Demo quotes, invoices and paid invoices for the customers and items already in
/// the file, written through the program's own quote storage and invoicing, each
/// priced as the quote editor prices it. Quotes are written in batches, each one
/// transaction; a batch that fails busy is rolled back whole and written again.
class DemoQuotes {
public:
    struct Counts {
        int quotes = 0;
        int invoices = 0;
        int paid = 0;
    };

    /// Told after each committed batch: one "number:status:total" entry per quote,
    /// status Q (quote), I (invoiced) or P (paid), total as stored.
    using CommitLog = std::function<void(const QStringList &entries)>;

    /// Quotes in a new demo file.
    static constexpr int NewFileQuotes = 600;
    /// Quotes per transaction: few enough that other copies wait only briefly.
    static constexpr int BatchSize = 50;

    /// `state` holds the open file; its clock is moved to each quote's moment.
    DemoQuotes(AppState &state, quint32 seed);

    /// Loads the file's tax rate, tracking switch and categories into `state`, then
    /// adds `count` quotes dated over the two years up to now.
    static DbError addTo(AppState &state, int count, quint32 seed, Counts *done = nullptr, const CommitLog &log = {});

    /// Adds `count` quotes dated over the two years before `end`, oldest first.
    DbError add(int count, const QDateTime &end, Counts *done = nullptr, const CommitLog &log = {});

    /// Saves one new quote dated now on its own, as the quote editor's Save does (one
    /// attempt). The file's customers and items are read at the first call; the
    /// caller loads the shared lists first, as addTo does.
    DbError saveOne();

private:
    struct Customer {
        QString id;
        QString margin;
        bool taxable = false;
    };
    struct Item {
        QString number;
        QString category;
        QString description;
        QString cost;
        int categoryIndex = 0;
    };

    DbError readFile();
    QuoteRec makeQuote(const Customer &customer);
    int pick(int count) { return int(m_rng.bounded(quint32(count))); }
    /// Writes the quotes dated `offsets` seconds before `end` (one batch).
    DbError addBatch(const std::vector<qint64> &offsets, const QDateTime &end, Counts &counts, QStringList &entries);

    AppState &m_state;
    QRandomGenerator m_rng;
    std::vector<Customer> m_customers;
    std::vector<Item> m_goods;
    std::vector<Item> m_services;
};
