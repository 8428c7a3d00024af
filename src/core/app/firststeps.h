#pragma once

#include "core/data/dberror.h"

#include <QList>

class Database;
struct AdminRecord;

/// What a new, empty business still needs before its first quote, in the order a
/// user is led through it: the company information printed on every document, the
/// tax rate, a category and an item to quote, and a customer. Only a business
/// with neither customers nor items is led; each step is due while it is undone.
class FirstSteps {
public:
    enum class Step { Company, TaxRate, CategoryAndItem, Customer };

    /// The steps still due; none when the business already has customers or items.
    static DbError due(Database &db, const AdminRecord &admin, QList<Step> *steps);
};
