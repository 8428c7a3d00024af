#pragma once

#include <QString>
#include <QStringList>

class TestDataFile;

/// Records for printing tests: the company block, a customer, a small catalogue
/// and quotes stored as the quote editor stores them.
class SampleQuote {
public:
    static constexpr int CustomerId = 7;

    /// Company block of the Admin row and a 6 % tax rate.
    static void addCompany(const TestDataFile &file);
    /// Customer 7, John Smith of Acme Tools, account RETAIL, with a ship-to address.
    static void addCustomer(const TestDataFile &file);
    /// W100 "Widget|blue, large" 80.00 (Hardware), C200 "Network cable" 2.50 (Hardware),
    /// S1 "On-site setup" 50.00 (Service).
    static void addItems(const TestDataFile &file);

    struct Quote {
        int number = 1042;
        QStringList lines;  ///< stored form "item|each|qty"
        QString margin = QStringLiteral("25");
        bool invoiced = false;
        QString comments;
        qint64 shipping = 0;  ///< raw currency values
        qint64 subTotal = 0;
        qint64 tax = 0;
        qint64 total = 0;
    };
    static void addQuote(const TestDataFile &file, const Quote &quote);

    /// Everything above and quote 1042: a widget (3 at 80.00), a service line
    /// (1 at 50.00), margin 25, shipping 10, taxable at 6 %.
    static Quote standard();
    static void addAll(const TestDataFile &file, bool invoiced = false);

    /// The company, the customer and quote 1042 at the schema's limits: 25 lines of
    /// 91-character descriptions (mostly words, some with a "|", one without a
    /// blank), 20-character item numbers, amounts of every width, the largest
    /// totals and a 200-character note without a blank.
    static Quote longest();
    static void addLongest(const TestDataFile &file, bool invoiced = false);
    /// Description of line k of the longest quote, as stored.
    static QString longDescription(int k);
    /// Item number of line k of the longest quote.
    static QString longItemNumber(int k);
};
