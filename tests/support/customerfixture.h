/*
 * Static helpers that take plain structs with defaults, so a test sets just the fields it cares
 * about.
 */
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

class Database;

/// Customers, items and quotes written straight into a test's data file.
class CustomerFixture {
public:
    struct Customer {
        // Stored as given, since nothing here hands out numbers; a quote refers to its customer by
        // repeating this in customerId.
        int id = 0;
        QString first;
        QString last;
        QString company;
        QString city;
        QString acct = QStringLiteral("GENERAL");
        QString margin;
        bool taxable = false;
    };
    struct Quote {
        int number = 0;
        int customerId = 0;
        QDateTime date;
        QString purchaseOrder;
        bool invoiced = false;
        bool paid = false;
        /// Stored lines "item|each|qty".
        QStringList lines;
    };

    static void addCustomer(Database &db, const Customer &c);
    static void addQuote(Database &db, const Quote &q);
    // The cost is text, parsed by Currency and stored as its raw number.
    static void addItem(Database &db, const QString &itemNum, const QString &category, const QString &cost,
                        int onHand, int sold = 0);
    static void addAccount(Database &db, const QString &name);
    static void addCategory(Database &db, const QString &name);
};
