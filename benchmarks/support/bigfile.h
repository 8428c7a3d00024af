#pragma once

#include "core/data/database.h"

#include <QString>
#include <QStringList>
#include <memory>

/// The big data files of the benchmarks, made once and kept in $TALLYMAN_BENCH_DIR
/// (default /tmp/tallyman-bench); delete a file to make it again.
///
/// customers-big.mdb: the data tool writes a demo business with 99,999 customers,
/// 2,000 items and 50,000 quotes through the program's own storage; the quotes are
/// then copied 19 times over to other customers (quote numbers above the counter's
/// range, which only the program's numbering is bound to), and customer 4242 gets
/// exactly 500 quotes: about 1,000,000 quotes.
///
/// reports-big.mdb: a copy of it with 20,000 more items. reports-100k.mdb: the same
/// with only the first 100,000 quotes.
///
/// inventory-big.mdb: a new file with 50,000 demo items (`demo --items 50000`).
class BigFile {
public:
    static constexpr int HeavyCustomer = 4242;
    static constexpr int HeavyQuotes = 500;

    static QString cacheDir();
    /// The file's path, made first when missing; empty when it could not be made.
    static QString customers();
    static QString reports();
    static QString reports100k();
    static QString inventory(int items);
    /// Opened shared; null after printing why not.
    static std::unique_ptr<Database> open(const QString &path);
};
