#pragma once

#include "core/common/currency.h"

#include <QDateTime>
#include <QString>

class TestDataFile;

/// Rows for the reports, written straight into a test data file.
class ReportFixture {
public:
    explicit ReportFixture(const TestDataFile &file) : m_file(file) {}

    void account(const QString &name) const;
    void customer(int id, const QString &lastName, const QString &company, const QString &account) const;
    void quote(int number, int customer, const QDateTime &date, Currency total, Currency profit, bool invoiced,
               bool paid = false) const;
    void item(const QString &number, const QString &category, Currency cost, int onHand, int reorderAt, int onOrder,
              int sold) const;
    /// `count` items "I00001".. in category "Parts", none on hand below reorder.
    void manyItems(int count) const;

private:
    const TestDataFile &m_file;
};
