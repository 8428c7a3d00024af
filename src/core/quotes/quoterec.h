#pragma once

#include "core/common/currency.h"
#include "core/quotes/quoteline.h"

#include <QString>
#include <array>
#include <vector>

/// One line as the quote shows and prints it: the unit price (goods marked up,
/// every line rounded to cents once) and the amount, that price times the quantity.
struct PricedLine {
    Currency each;
    Currency amount;
};

/// One quote in memory (`CurrentQuote` is the shared instance). The customers
/// window keeps its own copy and exchanges it with `CurrentQuote` around the
/// editor and printing.
struct QuoteRec {
    static constexpr int MaxLines = 25;
    static constexpr int Rows = 26;  ///< rows 0..25; at most 25 are used

    bool invoiced = false;
    bool paid = false;
    bool itemsMissing = false;
    bool saved = false;
    bool isNew = false;
    bool loaded = false;

    QString custName;    ///< first name, blank, last name
    QString customerId;  ///< the customer's number as text
    QString acctName;    ///< set by the caller before printing

    // Filled by PrepareQuoteForPrint.
    QString company;
    QString street;
    QString cityLine;
    QString phoneLine;
    std::array<QString, 4> shipTo;

    QString quoteNum;    ///< decimal text
    /// The stored change counter as loaded: a save that finds another value asks
    /// before overwriting what another copy wrote.
    qint64 changeCount = 0;
    QString date;        ///< "m/d/yyyy" when loaded
    QString purchaseOrder;
    QString shipDate;
    QString shipVia;
    QString terms;
    QString fob;
    QString comments;
    Currency shipping;

    /// The lines in category-list order, at most MaxLines.
    std::vector<QuoteLine> lines;
    /// Each line's unit price and amount as they were frozen when the quote was
    /// saved: what the document prints, whatever the item is now.
    std::array<PricedLine, Rows> prices{};

    QString margin;      ///< as typed, "0" when empty
    bool taxable = false;
    Currency subTotal;
    Currency tax;
    Currency total;
    Currency profit;
    /// The subtotal override that was saved: Sub Total less the sum of the line
    /// amounts (0 without one). It lasts until the lines are priced again.
    Currency adjustment;
    /// The tax rate the quote was taxed at when saved, in thousandths of a
    /// percent (7 % is 7000).
    qint32 taxRate = 0;

    QString missingList; ///< one "Item missing:" entry per missing item, newest first

    int lineCount() const { return int(lines.size()); }
};
