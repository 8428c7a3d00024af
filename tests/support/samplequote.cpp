#include "support/samplequote.h"

#include "core/data/schema.h"
#include "support/testdatafile.h"

namespace {
constexpr qint64 Scale = 10000;
}

void SampleQuote::addCompany(const TestDataFile &file)
{
    file.exec(QStringLiteral("UPDATE Admin SET company_name = ?, company_phone = ?, Address = ?, CityStZip = ?, "
                             "Header = ?, Footer = ?, tax = 6"),
              {QStringLiteral("Northwind Supply"), QStringLiteral("(555) 201-3300"),
               QStringLiteral("12 Harbor Road"), QStringLiteral("Portland, OR 97201"),
               QStringLiteral("Computers, networks and service since 1988"),
               QStringLiteral("Thank you for your business. Payment due within 30 days.")});
}

void SampleQuote::addCustomer(const TestDataFile &file)
{
    file.exec(QStringLiteral("INSERT INTO AccountNames (Name) VALUES ('RETAIL')"));
    file.exec(QStringLiteral(
                  "INSERT INTO customers (First_Name, Last_Name, Company, Street, City, State, Zip, Phone_Home, "
                  "Phone_Work, Fax, SFirst_Name, SLast_Name, SStreet, SCity, SState, SZip, SPhone, Margin, "
                  "CustomerID, AcctName, Taxable) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1)"),
              {QStringLiteral("John"), QStringLiteral("Smith"), QStringLiteral("Acme Tools"),
               QStringLiteral("400 Main Street"), QStringLiteral("Springfield"), QStringLiteral("IL"),
               QStringLiteral("62701"), QStringLiteral("555-0101"), QStringLiteral("555-0199"), QString(),
               QStringLiteral("Mary"), QStringLiteral("Jones"), QStringLiteral("9 Dock Lane"),
               QStringLiteral("Peoria"), QStringLiteral("IL"), QStringLiteral("61602"),
               QStringLiteral("555-0123"), QStringLiteral("25"), CustomerId, QStringLiteral("RETAIL")});
}

void SampleQuote::addItems(const TestDataFile &file)
{
    file.exec(QStringLiteral("INSERT INTO categories (Name) VALUES ('Hardware')"));
    const struct {
        const char *num;
        const char *category;
        const char *description;
        qint64 cost;
    } items[] = {
        {"W100", "Hardware", "Widget|blue, large", 80 * Scale},
        {"C200", "Hardware", "Network cable", 25000},
        {"S1", "Service", "On-site setup", 50 * Scale},
    };
    for (const auto &i : items)
        file.exec(QStringLiteral("INSERT INTO items (ItemNum, Category, Description, Cost) VALUES (?, ?, ?, ?)"),
                  {QString::fromLatin1(i.num), QString::fromLatin1(i.category), QString::fromLatin1(i.description),
                   i.cost});
}

void SampleQuote::addQuote(const TestDataFile &file, const Quote &q)
{
    QStringList cols;
    QVariantList values;
    for (int k = 0; k < Schema::LineColumns; ++k) {
        cols << Schema::lineColumn(k);
        values << (k < q.lines.size() ? q.lines[k] : QStringLiteral(""));
    }
    cols << QStringLiteral("QuoteNum") << QStringLiteral("customerID") << QStringLiteral("Date")
         << QStringLiteral("Terms") << QStringLiteral("FOB") << QStringLiteral("ShipVia")
         << QStringLiteral("PurchaseOrder") << QStringLiteral("ShipDate") << QStringLiteral("Comments")
         << QStringLiteral("Shipping") << QStringLiteral("SubTotal") << QStringLiteral("tax")
         << QStringLiteral("total") << QStringLiteral("Margin") << QStringLiteral("Taxable")
         << QStringLiteral("Invoiced") << QStringLiteral("ItemTop");
    values << q.number << CustomerId << QStringLiteral("2026-03-14 10:30:00") << QStringLiteral("Net 30")
           << QStringLiteral("Portland") << QStringLiteral("UPS Ground") << QStringLiteral("PO-7781")
           << QStringLiteral("3/20/2026") << q.comments << q.shipping << q.subTotal << q.tax << q.total
           << q.margin << 1 << (q.invoiced ? 1 : 0) << int(q.lines.size()) - 1;
    QStringList marks;
    for (int i = 0; i < cols.size(); ++i)
        marks << QStringLiteral("?");
    file.exec(QStringLiteral("INSERT INTO quotes (%1) VALUES (%2)").arg(cols.join(u','), marks.join(u',')), values);
}

SampleQuote::Quote SampleQuote::standard()
{
    Quote q;
    q.lines = {QStringLiteral("W100|80.00|3"), QStringLiteral("S1|50.00|1")};
    q.comments = QStringLiteral("Delivery to the loading dock at the rear.");
    q.shipping = 10 * Scale;
    q.subTotal = 350 * Scale;
    q.tax = 216000;    // (350 + 10) * 0.06
    q.total = 3816000; // 381.60
    return q;
}

void SampleQuote::addAll(const TestDataFile &file, bool invoiced)
{
    addCompany(file);
    addCustomer(file);
    addItems(file);
    Quote q = standard();
    q.invoiced = invoiced;
    addQuote(file, q);
}
