#pragma once

#include "core/quotes/quoteline.h"

#include <QString>
#include <QStringList>

/// A quote line from the texts a test writes it with ("A1", "9.5", "3"), as the
/// editor takes them; texts the editor would refuse are kept as far as a line holds them.
class QuoteLineTexts {
public:
    static QuoteLine line(const QString &item, const QString &each, const QString &quantity,
                          const QString &category = {}, const QString &description = {});
    /// Every field of `line` as text: category, description, item, each as typed,
    /// quantity, adjustment ("" for none), category position.
    static QStringList texts(const QuoteLine &line);
};
