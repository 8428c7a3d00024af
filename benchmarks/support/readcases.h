#pragma once

#include "core/customers/customersearch.h"

/// The reads the benchmarks time on either engine, each through the core and through
/// the engine's own interface.
namespace ReadCases {

struct Search {
    CustomerSearch::Mode mode;
    const char *text;
};
// In the order of the window's choices: a company stem, a few letters of a last name,
// a city, one customer, the customers of an account, a quote's owner.
inline const Search searches[] = {
    {CustomerSearch::Company, "Sum"},   {CustomerSearch::LastName, "Ba"},     {CustomerSearch::City, "Hil"},
    {CustomerSearch::CustNumber, "4242"}, {CustomerSearch::Account, "MEDICAL"}, {CustomerSearch::QuoteNumber, "249"},
};

struct Report {
    int kind;
    int option;
    /// The fastest statement found for the same rows.
    const char *sql;
};
inline const Report reports[] = {
    {1, 0,
     "SELECT a.Name, COALESCE(t.sales, 0), COALESCE(t.profit, 0) FROM AccountNames a LEFT JOIN "
     "(SELECT c.AcctName AS AcctName, SUM(s.sales) AS sales, SUM(s.profit) AS profit FROM "
     "(SELECT customerID, SUM(total) AS sales, SUM(Profit) AS profit FROM quotes WHERE Invoiced <> 0 "
     "GROUP BY customerID) s JOIN customers c ON c.CustomerID = s.customerID GROUP BY c.AcctName) t "
     "ON t.AcctName = a.Name ORDER BY a.Name"},
    {2, 0, "SELECT NumSold, ItemNum, Category FROM items WHERE NumSold >= 0 ORDER BY NumSold, rowid"},
    {3, 0, "SELECT Category, SUM(NumSold), SUM(NumSold * Cost) FROM items GROUP BY Category ORDER BY 2 DESC, 1"},
    {4, 0, "SELECT Category, SUM(NumSold), SUM(NumSold * Cost) FROM items GROUP BY Category ORDER BY 3 DESC, 1"},
    {5, 30,
     "SELECT customerID, QuoteNum, Date FROM quotes WHERE Date < ? AND Invoiced <> 0 AND Paid = 0 ORDER BY Date"},
    {6, 0, "SELECT ReorderAt, OnOrder, NumOnHand, ItemNum FROM items WHERE NumOnHand < ReorderAt ORDER BY ItemNum"},
    {7, 0, "SELECT OnOrder, NumOnHand, ItemNum FROM items WHERE OnOrder > 0 ORDER BY ItemNum"},
    {8, 0,
     "SELECT s.customerID, c.Last_Name, c.Company, s.Sumoftotal FROM (SELECT customerID, SUM(total) AS Sumoftotal "
     "FROM quotes WHERE Invoiced <> 0 GROUP BY customerID) s LEFT JOIN customers c ON c.CustomerID = s.customerID "
     "ORDER BY c.Last_Name, s.customerID"},
};

} // namespace ReadCases
