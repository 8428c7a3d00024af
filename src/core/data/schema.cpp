/*
 * Builds the data model as a list of SQL texts and writes a new data file from it in one
 * transaction. The private helpers each give one group of statements, and statements() joins them
 * in the order they must run: tables, indexes, views, then first rows and marks. SchemaCheck runs
 * the same list in a database in memory and compares files against the result, so the wording
 * counts as well as the meaning. A changed view or index reaches existing files through the
 * upgrade, which runs only on a file whose version is below Database::SchemaVersion.
 */
#include "core/data/schema.h"

#include "core/data/database.h"
#include "core/data/server/serverprofile.h"

#include <QFile>

// SchemaCheck asks this when it compares a file's columns with the writer's: a column whose index
// lies below the number returned must stand at exactly that index, and the ones after it may stand
// anywhere. In quotes, for example, Line24 must be column 24, while QuoteNum, column 25 here, is
// looked up by name alone. Letter case is ignored, as SQLite ignores it in table names.
int Schema::positionedColumns(const QString &table)
{
    // The last column held in place is CustomerID, at index 19; AcctName, Taxable and those added
    // later come after it.
    if (table.compare(QLatin1String("customers"), Qt::CaseInsensitive) == 0)
        return CustomerPositions;
    if (table.compare(QLatin1String("quotes"), Qt::CaseInsensitive) == 0)
        return LineColumns;
    // With 0 no column index is below the limit, so the order of the table's columns is not
    // checked.
    return 0;
}

// Both indexes are partial, and SQLite uses such an index only for a query whose own conditions
// imply the index's, so a report must ask for Invoiced <> 0 (and Paid = 0 for the second) to gain
// from it. A quote with Invoiced 1 and Paid 0 is in both; setting Paid to 1 takes it out of the
// second. The columns tested are also among those indexed, so that testing them needs no visit to
// the row.
QStringList Schema::reportIndexes()
{
    // Covering the reports' reads, so that they never read the wide quote rows.
    return {
        QStringLiteral("CREATE INDEX ix_quotes_Sales ON quotes (customerID, Invoiced, total, Profit) "
                       "WHERE Invoiced <> 0"),
        QStringLiteral("CREATE INDEX ix_quotes_Unpaid ON quotes (Date, Invoiced, Paid, customerID, QuoteNum) "
                       "WHERE Invoiced <> 0 AND Paid = 0"),
    };
}

// SchemaCheck accepts a view in an older file when its stored text equals one of these exactly, so
// line breaks and spaces must stay as they are. Only views whose text has since changed belong
// here; the others already match the current statement.
QStringList Schema::earlierViews()
{
    // The invoice test of SalesBYAcct stands in the join and not in a WHERE, so an account without
    // invoiced quotes keeps its row, with totals of 0.
    return {
        QStringLiteral("CREATE VIEW SalesBYCust AS\n"
                       "  SELECT q.customerID AS customerID, c.Last_Name AS Last_Name, c.Company AS Company,\n"
                       "         SUM(q.total) AS Sumoftotal\n"
                       "  FROM quotes q LEFT JOIN customers c ON c.CustomerID = q.customerID\n"
                       "  WHERE q.Invoiced <> 0\n"
                       "  GROUP BY q.customerID, c.Last_Name, c.Company\n"
                       "  ORDER BY c.Last_Name, q.customerID"),
        QStringLiteral("CREATE VIEW SalesBYAcct AS\n"
                       "  SELECT a.Name AS Name, COALESCE(SUM(q.total), 0) AS totalsales,\n"
                       "         COALESCE(SUM(q.Profit), 0) AS totalprofit\n"
                       "  FROM AccountNames a\n"
                       "  LEFT JOIN customers c ON c.AcctName = a.Name\n"
                       "  LEFT JOIN quotes q ON q.customerID = c.CustomerID AND q.Invoiced <> 0\n"
                       "  GROUP BY a.Name ORDER BY a.Name"),
    };
}

namespace {

// The tables, in the column order the program relies on.
QStringList tableStatements()
{
    QStringList lines;
    // Gives Line0 to Line24, which open the quotes table below and so take the column positions 0
    // to 24.
    for (int k = 0; k < Schema::LineColumns; ++k)
        lines << QStringLiteral("  %1 VARCHAR(40) NOT NULL DEFAULT ''").arg(Schema::lineColumn(k));

    // Money columns hold the amount times 10,000; dates are "yyyy-MM-dd HH:mm:ss".
    // The change counter comes after the first columns, so the columns reached by
    // position keep their places; in quotes the columns of version 6 follow it, as
    // the upgrade of an older file adds them.
    const QString changeCount = QStringLiteral(",\n  ") + Schema::changeCountDefinition();
    // The leading comma lets this text follow the change counter directly. ALTER TABLE adds a
    // column at the end of a table, so a new column belongs last here too, and one that is NOT
    // NULL needs a default for the rows already there.
    const QString figures = QStringLiteral(",\n  ") + Schema::quoteFigureDefinitions().join(QStringLiteral(", "));
    // Apart from QuoteLines no table declares a key; the unique indexes made next keep the numbers
    // and names from repeating. The upgrade finds the QuoteLines statement by its opening words,
    // "CREATE TABLE QuoteLines ", and runs it in files that lack the table.
    return {
        QStringLiteral(
            "CREATE TABLE customers (\n"
            "  First_Name VARCHAR(12), Last_Name VARCHAR(15) COLLATE NOCASE,\n"
            "  Company VARCHAR(25) COLLATE NOCASE, Street VARCHAR(25),\n"
            "  City VARCHAR(15) COLLATE NOCASE, State VARCHAR(10), Zip VARCHAR(10),\n"
            "  Phone_Home VARCHAR(18), Phone_Work VARCHAR(20), Fax VARCHAR(18), Notes VARCHAR(250),\n"
            "  SFirst_Name VARCHAR(12), SLast_Name VARCHAR(15), SStreet VARCHAR(25), SCity VARCHAR(15),\n"
            "  SState VARCHAR(10), SZip VARCHAR(10), SPhone VARCHAR(20), Margin VARCHAR(2),\n"
            "  CustomerID INTEGER NOT NULL, AcctName VARCHAR(20), Taxable INTEGER NOT NULL DEFAULT 0%1,\n  %2)")
            .arg(changeCount, Schema::emailDefinition()),
        QStringLiteral("CREATE TABLE quotes (\n%1,\n"
                       "  QuoteNum INTEGER NOT NULL, customerID INTEGER NOT NULL, Date TEXT,\n"
                       "  PurchaseOrder VARCHAR(15), ShipDate VARCHAR(15), ShipVia VARCHAR(15),\n"
                       "  Terms VARCHAR(20), FOB VARCHAR(20), Comments VARCHAR(200),\n"
                       "  Shipping INTEGER NOT NULL DEFAULT 0, SubTotal INTEGER NOT NULL DEFAULT 0,\n"
                       "  tax INTEGER NOT NULL DEFAULT 0, total INTEGER NOT NULL DEFAULT 0,\n"
                       "  Profit INTEGER NOT NULL DEFAULT 0, Margin VARCHAR(8), Taxable INTEGER NOT NULL DEFAULT 0,\n"
                       "  Invoiced INTEGER NOT NULL DEFAULT 0, Paid INTEGER NOT NULL DEFAULT 0,\n"
                       "  ItemTop INTEGER NOT NULL DEFAULT -1%2%3)")
            .arg(lines.join(QStringLiteral(",\n")), changeCount, figures),
        // Each quote's lines as they were priced when it was saved, kept in step with
        // its line columns: what loading, invoicing, printing and the check read.
        QStringLiteral("CREATE TABLE QuoteLines (\n"
                       "  QuoteNum INTEGER NOT NULL, LineNum INTEGER NOT NULL, ItemNum VARCHAR(40) NOT NULL,\n"
                       "  Category VARCHAR(18) NOT NULL, Description VARCHAR(91) NOT NULL,\n"
                       "  CostEach INTEGER NOT NULL, Price INTEGER NOT NULL, Quantity INTEGER NOT NULL,\n"
                       "  Amount INTEGER NOT NULL,\n"
                       "  PRIMARY KEY (QuoteNum, LineNum))"),
        QStringLiteral("CREATE TABLE items (\n"
                       "  ItemNum VARCHAR(20) NOT NULL, Category VARCHAR(18), Description VARCHAR(91),\n"
                       "  Cost INTEGER NOT NULL DEFAULT 0, NumOnHand INTEGER NOT NULL DEFAULT 0,\n"
                       "  ReorderAt INTEGER NOT NULL DEFAULT 0, OnOrder INTEGER NOT NULL DEFAULT 0,\n"
                       "  NumSold INTEGER NOT NULL DEFAULT 0, \"update\" TEXT%1)")
            .arg(changeCount),
        QStringLiteral("CREATE TABLE categories (Name VARCHAR(18) NOT NULL)"),
        QStringLiteral("CREATE TABLE AccountNames (Name VARCHAR(20) NOT NULL)"),
        QStringLiteral("CREATE TABLE Admin (\n"
                       "  QuoteNumber INTEGER NOT NULL, CustomerNumber INTEGER NOT NULL, tax INTEGER NOT NULL,\n"
                       "  company_name VARCHAR(25), company_phone VARCHAR(50), Address VARCHAR(35),\n"
                       "  CityStZip VARCHAR(35), Header VARCHAR(70), Footer VARCHAR(140),\n"
                       "  InvTracking INTEGER NOT NULL, ItemsResetDate TEXT, LastCompress TEXT,\n  %1,\n  %2)")
            .arg(Schema::taxRateDefinition(), Schema::logoDefinition()),
    };
}

// The upgrade picks the index statements out of the full list by the pattern CREATE, an optional
// UNIQUE, INDEX and a plain unquoted name, so a statement written otherwise would be passed over.
// It compares the whole text, and an index whose text differs is dropped and made again.
QStringList indexStatements()
{
    // Item numbers are unique with letter case counted: "ab1" and "AB1" can both be stored, and
    // the index that ignores case is therefore not unique. The report indexes are taken by
    // position at the end, so a third one added to reportIndexes() must be added here as well.
    return {
        QStringLiteral("CREATE UNIQUE INDEX ux_customers_CustomerID ON customers (CustomerID)"),
        QStringLiteral("CREATE UNIQUE INDEX ux_quotes_QuoteNum ON quotes (QuoteNum)"),
        QStringLiteral("CREATE UNIQUE INDEX ux_items_ItemNum ON items (ItemNum)"),
        QStringLiteral("CREATE UNIQUE INDEX ux_categories_Name ON categories (Name)"),
        QStringLiteral("CREATE UNIQUE INDEX ux_AccountNames_Name ON AccountNames (Name)"),
        QStringLiteral("CREATE INDEX ix_quotes_customerID ON quotes (customerID, Date)"),
        QStringLiteral("CREATE INDEX ix_quotes_Date ON quotes (Date)"),
        QStringLiteral("CREATE INDEX ix_items_Category ON items (Category, ItemNum)"),
        // Sales by item read the lines of an item from here alone and join their
        // quotes (date, customer, invoice mark) by number.
        QStringLiteral("CREATE INDEX ix_QuoteLines_ItemNum ON QuoteLines (ItemNum, QuoteNum, Quantity, CostEach, Amount)"),
        // Item-number searches ignore letter case.
        QStringLiteral("CREATE INDEX ix_items_ItemNum_nocase ON items (ItemNum COLLATE NOCASE)"),
        // The customer searches read the listed columns from these alone, never the
        // wide customer rows, however many customers a search finds.
        QStringLiteral("CREATE INDEX ix_customers_Company ON customers "
                       "(Company COLLATE NOCASE, Last_Name, First_Name, CustomerID)"),
        QStringLiteral("CREATE INDEX ix_customers_Last_Name ON customers "
                       "(Last_Name COLLATE NOCASE, First_Name, Company, CustomerID)"),
        QStringLiteral("CREATE INDEX ix_customers_City ON customers "
                       "(City COLLATE NOCASE, Last_Name, First_Name, Company, CustomerID)"),
        QStringLiteral("CREATE INDEX ix_customers_AcctName ON customers "
                       "(AcctName, Last_Name, First_Name, Company, CustomerID)"),
        Schema::reportIndexes().at(0),
        Schema::reportIndexes().at(1),
    };
}

QStringList viewStatements()
{
    // SalesBYCust keeps the sales of a customer number that has no customer row, with empty names,
    // while SalesBYAcct leaves them out, since its inner join needs the customer to know the
    // account. Two customers of one account with sales of 300 and 200 give it 500, and an account
    // without sales shows 0. The two item views differ only in their sorting, and both multiply
    // the quantity sold by the cost the item holds now.
    return {
        // The saved queries of the reports. Sales are invoiced quotes, summed per
        // customer first over the covering index of sales.
        QStringLiteral("CREATE VIEW SalesBYCust AS\n"
                       "  SELECT s.customerID AS customerID, c.Last_Name AS Last_Name, c.Company AS Company,\n"
                       "         s.Sumoftotal AS Sumoftotal\n"
                       "  FROM (SELECT customerID, SUM(total) AS Sumoftotal FROM quotes\n"
                       "        WHERE Invoiced <> 0 GROUP BY customerID) s\n"
                       "  LEFT JOIN customers c ON c.CustomerID = s.customerID\n"
                       "  ORDER BY c.Last_Name, s.customerID"),
        QStringLiteral("CREATE VIEW SalesBYAcct AS\n"
                       "  SELECT a.Name AS Name, COALESCE(t.sales, 0) AS totalsales, COALESCE(t.profit, 0) AS totalprofit\n"
                       "  FROM AccountNames a\n"
                       "  LEFT JOIN (SELECT c.AcctName AS AcctName, SUM(s.sales) AS sales, SUM(s.profit) AS profit\n"
                       "             FROM (SELECT customerID, SUM(total) AS sales, SUM(Profit) AS profit FROM quotes\n"
                       "                   WHERE Invoiced <> 0 GROUP BY customerID) s\n"
                       "             JOIN customers c ON c.CustomerID = s.customerID\n"
                       "             GROUP BY c.AcctName) t ON t.AcctName = a.Name\n"
                       "  ORDER BY a.Name"),
        QStringLiteral("CREATE VIEW ItemsbyCatOrdQTY AS\n"
                       "  SELECT Category, SUM(NumSold) AS tqty, SUM(NumSold * Cost) AS tCost\n"
                       "  FROM items GROUP BY Category ORDER BY tqty DESC, Category"),
        QStringLiteral("CREATE VIEW ItemsbyCatOrdPRICE AS\n"
                       "  SELECT Category, SUM(NumSold) AS tqty, SUM(NumSold * Cost) AS tCost\n"
                       "  FROM items GROUP BY Category ORDER BY tCost DESC, Category"),
    };
}

// The rows a new file starts with, and its marks.
QStringList firstRowStatements()
{
    // Logo is not named in the insert and so starts as null. The account and category names go
    // into the SQL text unescaped and must hold no apostrophe. The user_version mark tells
    // SchemaCheck::upgrade that the file is current and has nothing to upgrade.
    return {
        QStringLiteral("INSERT INTO Admin (QuoteNumber, CustomerNumber, tax, company_name, company_phone,\n"
                       "  Address, CityStZip, Header, Footer, InvTracking, ItemsResetDate, LastCompress, TaxRate)\n"
                       "  VALUES (1, 1, 0, '', '', '', '', '', '', 1, NULL, NULL, 0)"),
        QStringLiteral("INSERT INTO AccountNames (Name) VALUES ('%1')").arg(Schema::defaultAccount()),
        QStringLiteral("INSERT INTO categories (Name) VALUES ('%1')").arg(Schema::serviceCategory()),
        QStringLiteral("PRAGMA application_id = %1").arg(Database::ApplicationId),
        QStringLiteral("PRAGMA user_version = %1").arg(Database::SchemaVersion),
    };
}

} // namespace

QStringList Schema::statements()
{
    // Indexes and first rows need their tables to exist, so the tables lead. Each entry must be a
    // single statement, as SchemaCheck executes them one at a time.
    return tableStatements() + indexStatements() + viewStatements() + firstRowStatements();
}

// A DbError that tests true is a failure, so each step below runs only while the ones before it
// succeeded.
DbError Schema::create(const QString &path)
{
    DbError error;
    {
        // The inner block ends the Database object before the file is removed further down;
        // Windows refuses to delete a file that is still open.
        std::unique_ptr<Database> db = Database::createNew(path, &error);
        // Leaves without the clean-up below: when an existing file was refused, removing the path
        // would destroy that file.
        if (!db)
            return error;
        error = db->begin();
        if (!error)
            error = db->writeSchema(statements());
        if (!error)
            error = db->commit();
        if (error)
            static_cast<void>(db->rollback()); // the failure above is the one to report; the file goes
    }
    // On a server the transaction took the whole schema back with it.
    if (error && !ServerProfile::isProfile(path)) {
        QFile::remove(path);
        // SQLite names its rollback journal after the data file, so one left behind could be taken
        // for the journal of the next file made at this path. Removing a journal that does not
        // exist merely returns false.
        QFile::remove(path + QStringLiteral("-journal"));
    }
    return error;
}
