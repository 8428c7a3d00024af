#pragma once

#include "core/data/storedrow.h"

#include <QByteArray>
#include <QList>
#include <QString>

/// A column whose few values repeat from row to row (a category, an account): each
/// distinct value is made into text once and shared by the rows that hold it.
class RepeatedText {
public:
    QString text(const StoredRow &row, int column);

private:
    struct Seen {
        QByteArray stored;
        QString text;
    };
    /// Beyond this many distinct values the column is not one that repeats.
    static constexpr qsizetype MaxKept = 32;
    QList<Seen> m_seen;
};
