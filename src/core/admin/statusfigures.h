#pragma once

#include "core/data/dberror.h"

#include <QStringList>

class Database;

/// The lowest and highest customer and quote numbers and how many there are.
class StatusFigures {
public:
    struct Figures {
        qint64 minimum = 0;
        qint64 maximum = 0;
        qint64 total = 0;
    };

    static DbError read(Database &db, Figures *customers, Figures *quotes);
    /// "Minimum Customer number:5", "Maximum Customer number:12", "Total Customers:3".
    static QStringList lines(const QString &word, const Figures &f);
};
