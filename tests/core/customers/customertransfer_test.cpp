// The customer list out as CSV from a real data file, read back by the core's reader.
#include "core/customers/customertransfer.h"
#include "core/customers/customerwriter.h"
#include "core/printing/csvreader.h"
#include "support/testdatafile.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Writes two customers with CustomerTransfer::exportTo and parses the file again with CsvReader,
// so the comparison is of values after unquoting, not of raw bytes.
TEST(CustomerTransferTest, EveryColumnOfEveryCustomerComesOutUnderTheEditorsLabels)
{
    TestDataFile file;
    std::unique_ptr<Database> db = file.open();
    QStringList fields;
    // Distinct values f0, f1, f2 and so on make a swapped or missing column show up in the row
    // comparison below.
    for (int i = 0; i < CustomerWriter::FieldCount; ++i)
        fields << QStringLiteral("f%1").arg(i);
    // A leading equals sign, quotes, a comma and a line break must come back unchanged; an
    // unquoted comma or line break would split the row.
    fields[0] = QStringLiteral("=HYPERLINK(\"x\")");
    fields[2] = QStringLiteral("Smith, Jones & \"Co\"");
    fields[10] = QStringLiteral("line one\nline two");
    fields[18] = QStringLiteral("15");
    int first = 0, second = 0;
    ASSERT_FALSE(CustomerWriter::add(*db, fields, QStringLiteral("GENERAL"), true, &first, {}, 1,
                                     QStringLiteral("ann@example.com")));
    ASSERT_FALSE(CustomerWriter::add(*db, QStringList{QStringLiteral("Bob")}, QString(), false, &second));

    const QString path = file.folder() + QStringLiteral("customers.csv");
    QString error;
    ASSERT_TRUE(CustomerTransfer::exportTo(*db, path, &error)) << error.toStdString();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const CsvReader::Outcome back = CsvReader::read(f.readAll());
    ASSERT_EQ(back.error, CsvReader::Error::None);
    // One heading record and two customers: the line break inside position 10 must not make a
    // fourth record.
    ASSERT_EQ(back.records.size(), 3);
    EXPECT_EQ(back.records.at(0), CustomerTransfer::headings());
    EXPECT_EQ(back.records.at(0).mid(0, 3),
              (QStringList{QStringLiteral("Customer #"), QStringLiteral("First name"), QStringLiteral("Last name")}));
    EXPECT_EQ(back.records.at(0).last(), QStringLiteral("E-mail"));
    // A row is the customer number, the fields in their order, the account name, the tax flag as
    // Yes or No, and last the e-mail address.
    const QStringList expected = QStringList{QString::number(first)} + fields +
                                 QStringList{QStringLiteral("GENERAL"), QStringLiteral("Yes"),
                                             QStringLiteral("ann@example.com")};
    EXPECT_EQ(back.records.at(1), expected);
    EXPECT_EQ(back.records.at(2).at(0), QString::number(second));
    EXPECT_EQ(back.records.at(2).at(1), QStringLiteral("Bob"));
    EXPECT_EQ(back.records.at(2).at(back.records.at(2).size() - 2), QStringLiteral("No"));
}

} // namespace
