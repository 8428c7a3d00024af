/*
 * Exports the customers table as one comma-separated file. A single list of label and column pairs
 * feeds both the heading row and the SELECT, so the two stay in step; the e-mail column is
 * appended to each on its own, its name coming from Schema. The rows are gathered in memory first,
 * and the file is written only after the read has ended without an error.
 */
#include "core/customers/customertransfer.h"

#include "core/data/database.h"
#include "core/data/schema.h"
#include "core/data/storedrow.h"
#include "core/printing/reportcontent.h"
#include "core/printing/reportcsv.h"

namespace {

/// The editor's label and the table's column of each exported column, in its order.
const struct {
    const char *label;
    const char *name;
} columns[] = {
    {"Customer #", "CustomerID"},       {"First name", "First_Name"},        {"Last name", "Last_Name"},
    {"Company", "Company"},             {"Street", "Street"},                {"City", "City"},
    {"State", "State"},                 {"Zip code", "Zip"},                 {"Phone", "Phone_Home"},
    {"Work phone", "Phone_Work"},       {"Fax number", "Fax"},               {"Notes", "Notes"},
    {"Ship to first name", "SFirst_Name"}, {"Ship to last name", "SLast_Name"}, {"Ship to street", "SStreet"},
    {"Ship to city", "SCity"},          {"Ship to state", "SState"},         {"Ship to zip code", "SZip"},
    {"Ship to phone", "SPhone"},        {"Margin (%)", "Margin"},            {"Account", "AcctName"},
    {"Taxable", "Taxable"},
};

} // namespace

QStringList CustomerTransfer::headings()
{
    QStringList out;
    for (const auto &c : columns)
        out << QString::fromLatin1(c.label);
    return out << QStringLiteral("E-mail");
}

QStringList CustomerTransfer::columnNames()
{
    QStringList out;
    for (const auto &c : columns)
        out << QString::fromLatin1(c.name);
    // Must come last, as its heading does: exportTo finds the taxable column by its place in the
    // list.
    return out << Schema::emailColumn();
}

bool CustomerTransfer::exportTo(Database &db, const QString &fileName, QString *error)
{
    QStringList names;
    for (const QString &name : columnNames())
        names << Database::ownName(name);
    ReportContent content;
    content.colHead = headings();
    // Also the row width: repCells is one flat run without row breaks, so each customer must add
    // exactly this many cells (22 pairs and the e-mail address, 23).
    content.colCount = int(content.colHead.size());
    // Taxable must stay the last pair: 22 pairs give index 21, with the e-mail address after it at
    // 22.
    const int taxable = int(std::size(columns)) - 1;
    const DbError e = db.readRows(QStringLiteral("SELECT %1 FROM customers ORDER BY CustomerID").arg(names.join(u',')),
                                  {}, [&](const StoredRow &r) -> DbError {
                                      for (int i = 0; i < content.colCount; ++i) {
                                          qint64 mark = 0;
                                          // A mark that does not read as an integer becomes "No",
                                          // as zero does; any other number, such as -1, becomes
                                          // "Yes".
                                          if (i != taxable)
                                              content.repCells << r.text(i);
                                          else
                                              content.repCells << (r.integer(i, &mark) && mark != 0
                                                                       ? QStringLiteral("Yes")
                                                                       : QStringLiteral("No"));
                                      }
                                      return {};
                                  });
    if (e) {
        *error = e.description;
        return false;
    }
    // With no customers this still runs, with the headings and no cells.
    return ReportCsv::write(content, fileName, error);
}
