/*
 * Fills a test data file with a company, a customer, items and one quote, either an ordinary quote
 * or one whose texts and figures are long enough to strain a layout. addAll and addLongest put the
 * company, customer and items in first and the quote last, so what the quote refers to is already
 * there. addQuote writes the quote row and then has the frozen lines derived from it. The totals
 * are given figures, not computed from the lines.
 */
#include "support/samplequote.h"

#include "core/data/schema.h"
#include "core/quotes/frozenlinestore.h"
#include "support/testdatafile.h"

#include <gtest/gtest.h>

namespace {
// Amounts are whole ten-thousandths, so 80 * Scale is 80.00 and a plain 25000 is 2.50. The 64-bit
// type matters: 9999999 * Scale would overflow 32 bits.
constexpr qint64 Scale = 10000;
}

void SampleQuote::addCompany(const TestDataFile &file)
{
    // An UPDATE, so the Admin row must already exist; on an empty table it would change nothing.
    file.exec(QStringLiteral("UPDATE Admin SET company_name = ?, company_phone = ?, Address = ?, CityStZip = ?, "
                             "Header = ?, Footer = ?, TaxRate = 6000"),
              {QStringLiteral("Northwind Supply"), QStringLiteral("(555) 201-3300"),
               QStringLiteral("12 Harbor Road"), QStringLiteral("Portland, OR 97201"),
               QStringLiteral("Computers, networks and service since 1988"),
               QStringLiteral("Thank you for your business. Payment due within 30 days.")});
}

void SampleQuote::addCustomer(const TestDataFile &file)
{
    file.exec(QStringLiteral("INSERT INTO AccountNames (Name) VALUES ('RETAIL')"));
    // Twenty values are bound for 21 columns; the last, Taxable, is the literal 1.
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
    // The bar in the first description starts a second line. S1 is in the category Service, which
    // this method does not add to `categories`.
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
    // Every line column gets a value, with empty text after the last line. Lines beyond
    // Schema::LineColumns would not be written.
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
    // These values must keep the order of the names above, as they are matched by position alone.
    // The last one is the index of the last line: 1 for two lines, -1 for none.
    values << q.number << CustomerId << QStringLiteral("2026-03-14 10:30:00") << QStringLiteral("Net 30")
           << QStringLiteral("Portland") << QStringLiteral("UPS Ground") << QStringLiteral("PO-7781")
           << QStringLiteral("3/20/2026") << q.comments << q.shipping << q.subTotal << q.tax << q.total
           << q.margin << 1 << (q.invoiced ? 1 : 0) << int(q.lines.size()) - 1;
    // One marker for each column, so the statement still fits when columns are added above.
    QStringList marks;
    for (int i = 0; i < cols.size(); ++i)
        marks << QStringLiteral("?");
    file.exec(QStringLiteral("INSERT INTO quotes (%1) VALUES (%2)").arg(cols.join(u','), marks.join(u',')), values);
    // Its frozen lines, as a save would have written them with the line columns.
    const std::unique_ptr<Database> db = file.open();
    ASSERT_TRUE(db);
    // This must come after the INSERT, since it works on quotes already in the file.
    const DbError e = FrozenLineStore::deriveMissing(*db);
    ASSERT_FALSE(e) << e.description.toStdString();
}

SampleQuote::Quote SampleQuote::standard()
{
    Quote q;
    // A line is item, price each and quantity, parted by bars.
    q.lines = {QStringLiteral("W100|80.00|3"), QStringLiteral("S1|50.00|1")};
    q.comments = QStringLiteral("Delivery to the loading dock at the rear.");
    q.shipping = 10 * Scale;
    q.subTotal = 350 * Scale;
    q.tax = 216000;    // (350 + 10) * 0.06
    // 3500000 + 100000 + 216000, for subtotal, shipping and tax.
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

// The result has 91 characters whatever k is. Where k % 4 is 1, the bar at index 45 leaves 45
// characters on either side of it.
QString SampleQuote::longDescription(int k)
{
    // The last of the 25 lines is one unbroken word, 104 letters cut to 91, with no space where a
    // layout could wrap it.
    if (k == 24)
        return QStringLiteral("abcdefghijklmnopqrstuvwxyz").repeated(4).left(91);
    static const QStringList words = {
        QStringLiteral("Rack"),    QStringLiteral("mount"),      QStringLiteral("enclosure"),
        QStringLiteral("with"),    QStringLiteral("stainless"),  QStringLiteral("steel"),
        QStringLiteral("locking"), QStringLiteral("front"),      QStringLiteral("door,"),
        QStringLiteral("cable"),   QStringLiteral("management"), QStringLiteral("heavy-duty"),
        QStringLiteral("fan"),     QStringLiteral("tray"),       QStringLiteral("dust"),
        QStringLiteral("filter"),  QStringLiteral("and"),        QStringLiteral("WIDE"),
    };
    QString text;
    // Starting at word k gives neighbouring lines different texts: k = 1 begins with "mount". The
    // index wraps after 18 words.
    for (int i = k; text.size() < 91; ++i)
        text += (text.isEmpty() ? QString() : QStringLiteral(" ")) + words[i % words.size()];
    text = text.left(91);
    // A space at the cut would not show in print, so a letter takes its place and the text stays
    // visibly full length.
    if (text.endsWith(u' '))
        text[90] = u'x';
    // Every fourth has its own second line.
    if (k % 4 == 1)
        text[45] = u'|';
    return text;
}

// longest and addLongest both call this with the same k, so each quote line finds its item. The
// two-digit k keeps the numbers apart: 6 gives "WMW-06-" and 7 gives "HDX-07-" at the front.
QString SampleQuote::longItemNumber(int k)
{
    // The widest letters on some lines.
    return k % 6 == 0 ? QStringLiteral("WMW-%1-WWMWWMWWMWWM").arg(k, 2, 10, QChar(u'0'))
                      : QStringLiteral("HDX-%1-RACKMOUNT-BB").arg(k, 2, 10, QChar(u'0'));
}

SampleQuote::Quote SampleQuote::longest()
{
    static const char *const eaches[] = {"9.99", "99.99", "999.99", "9999.99"};
    static const char *const quantities[] = {"1", "25", "999", "12", "7"};
    Quote q;
    for (int k = 0; k < 25; ++k)
        q.lines << longItemNumber(k) + u'|' + QString::fromLatin1(eaches[k % 4]) + u'|' +
                       QString::fromLatin1(quantities[k % 5]);
    // 33 letters seven times make 231, cut to 200, again without a space to break at.
    q.comments = QStringLiteral("DELIVERYTOTHELOADINGDOCKATTHEREAR").repeated(7).left(200);
    q.shipping = 99999 * Scale;
    q.subTotal = 9999999 * Scale;
    q.tax = 599999 * Scale;
    // The sum of the three amounts above: 99999 + 9999999 + 599999.
    q.total = 10699997 * Scale;
    return q;
}

void SampleQuote::addLongest(const TestDataFile &file, bool invoiced)
{
    addCompany(file);
    addCustomer(file);
    file.exec(QStringLiteral("INSERT INTO categories (Name) VALUES ('Hardware')"));
    // One item for each of the 25 lines of longest; the two counts must stay equal, or some lines
    // would have no item.
    for (int k = 0; k < 25; ++k)
        file.exec(QStringLiteral("INSERT INTO items (ItemNum, Category, Description, Cost) VALUES (?, 'Hardware', ?, ?)"),
                  {longItemNumber(k), longDescription(k), 10 * Scale});
    Quote q = longest();
    q.invoiced = invoiced;
    addQuote(file, q);
}
