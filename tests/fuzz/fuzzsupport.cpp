/*
 * Turns fuzz bytes into text, ends the process on a broken rule, and builds the data file the
 * targets work on. The first call of dataFile creates, opens and fills that file, then loads the
 * shared lists from it. Later calls return the same state, so what one input writes is still there
 * for the next.
 */
#include "fuzzsupport.h"

#include "core/data/schema.h"
#include "core/data/sharedlists.h"
#include "core/quotes/frozenlinestore.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

namespace Fuzz {

QString text(const uint8_t *data, size_t size)
{
    // The length is passed along, so a NUL byte does not end the text; bytes that are not valid
    // UTF-8 become replacement characters.
    return QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
}

void fail(const char *rule, const QString &input)
{
    std::fprintf(stderr, "rule broken: %s\ninput: %s\n", rule, qPrintable(input.left(400)));
    std::abort();
}

AppState &dataFile()
{
    // QCoreApplication keeps references to argc and argv, so they must live as long as it does.
    // Statics are destroyed in reverse order: the state goes before the folder its file lies in.
    static int argc = 1;
    static char name[] = "fuzz";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    static QTemporaryDir dir;
    static AppState state = [] {
        AppState s;
        const QString path = dir.path() + QStringLiteral("/fuzz.mdb");
        DbError e = Schema::create(path);
        if (!e)
            s.mainDb = Database::open(path, Database::Mode::Shared, &e);
        if (e) {
            std::fprintf(stderr, "cannot make the data file: %s\n", qPrintable(e.description));
            std::abort();
        }
        Database &db = *s.mainDb;
        // The names carry a quote, both LIKE wildcards, a backslash and the line separator. Cost
        // is stored in ten-thousandths: 125000 is 12.50.
        for (const char *sql : {
                 "INSERT INTO categories (Name) VALUES ('Hardware')",
                 "INSERT INTO customers (First_Name, Last_Name, Company, City, CustomerID, AcctName) "
                 "VALUES ('Ann', 'O''Neil_%', 'Acme\\Tools', 'Portland', 1, 'GENERAL')",
                 "INSERT INTO items (ItemNum, Category, Description, Cost) VALUES ('A', 'Hardware', 'Widget|blue', 125000)",
                 "INSERT INTO items (ItemNum, Category, Description, Cost) VALUES ('S', 'Service', 'Setup', 400000)",
                 "INSERT INTO quotes (QuoteNum, customerID, Date, Margin, ItemTop, Line0) "
                 "VALUES (1, 1, '2024-03-10 09:30:00', '25', 0, 'A|12.50|2')",
             }) {
            if (DbError bad = db.execute(QString::fromLatin1(sql))) {
                std::fprintf(stderr, "cannot fill the data file: %s\n", qPrintable(bad.description));
                std::abort();
            }
        }
        // The quote's frozen lines, as its save would have written them.
        if (DbError bad = FrozenLineStore::deriveMissing(db)) {
            std::fprintf(stderr, "cannot fill the data file: %s\n", qPrintable(bad.description));
            std::abort();
        }
        SharedLists::load(db, s);
        return s;
    }();
    return state;
}

} // namespace Fuzz
