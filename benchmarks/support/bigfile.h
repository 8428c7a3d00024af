#pragma once

#include "core/data/database.h"

#include <QString>
#include <QStringList>
#include <memory>

/// The big data files of the benchmarks, made once and kept in $TALLYMAN_BENCH_DIR
/// (default /tmp/tallyman-bench); delete a file to make it again.
///
/// demo-N.mdb: what the data tool makes: `demo --customers 1 --quotes 500` into a new
/// file, so that customer 1 holds 500 quotes, then 99,998 more customers, 20,000 items
/// and the rest of the N quotes at random customers. The goals are measured on the
/// file of 99,999 quotes, the most the program numbers; 10,000 and 50,000 show growth.
///
/// stress-1M.mdb: the 99,999-quote file with its quotes copied 9 times over at numbers
/// above 99,999, which the program never gives out (their lines are not copied): a stress
/// file for the reports, not one the program makes.
///
/// inventory-big.mdb: a new file with 50,000 demo items (`demo --items 50000`).
class BigFile {
public:
    static constexpr int HeavyCustomer = 1;
    /// Quotes of the heavy customer before the rest were added (it holds a few more).
    static constexpr int HeavyQuotes = 500;
    /// The demo files' quotes: growth first, the goals' file last.
    static constexpr int Sizes[] = {10000, 50000, 99999};
    static constexpr int GoalSize = 99999;
    /// The index of the goals' file in Sizes, and the one past them for the stress file.
    static constexpr int Goal = 2;
    static constexpr int Stress = 3;

    static QString cacheDir();
    /// The file's path, made first when missing; empty when it could not be made.
    static QString demo(int quotes = GoalSize);
    static QString stress();
    /// The demo file's records written by the data tool into `source` (a data file or a
    /// server profile) that holds the schema and nothing else.
    static bool fillDemo(const QString &source, int quotes);
    static QString inventory(int items);
    /// Opened shared; null after printing why not.
    static std::unique_ptr<Database> open(const QString &path);
    /// "99,999 quotes" and the like, for labels.
    static QString quotesLabel(int quotes);
};
