#pragma once

#include "core/app/appstate.h"
#include "core/quotes/quotestore.h"
#include "paint/quotemessages.h"
#include "support/recordingmessenger.h"
#include "support/testdatafile.h"

#include <QStringList>
#include <vector>

/// A real data file with a few catalogue items, an AppState on it and a quote store.
class QuoteFixture {
public:
    struct Line {
        QString item, each, qty;
    };

    QuoteFixture();

    void addItem(const QString &num, const QString &category, const QString &cost, int sold = 0, int onHand = 0);
    /// A new quote of customer 7 with the given lines, dated today.
    QuoteRec newQuote(const std::vector<Line> &lines) const;
    /// Saves a new quote and returns its number (-1 on failure).
    qint64 saveNew(const std::vector<Line> &lines);
    /// The 25 stored line texts of a quote, then its ItemTop.
    QStringList storedRow(qint64 number) const;
    QVariant value(const QString &sql, const QVariantList &values = {}) const;
    QuoteRec load(qint64 number, bool copy = false);
    /// A load or save as the windows run it: a failure is told in the program's words.
    bool loadTelling(QuoteRec &q);
    bool saveTelling(QuoteRec &q);

    TestDataFile file;
    RecordingMessenger messenger;
    AppState state;
    QuoteStore store{state};
    QuoteMessages words{messenger};
};
