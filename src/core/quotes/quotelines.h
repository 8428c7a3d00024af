#pragma once

#include "core/quotes/quoteline.h"
#include "core/quotes/quoterec.h"

#include <QString>
#include <optional>
#include <vector>

struct PriceLine;
struct PriceTerms;
struct TextRefusal;
struct Totals;

/// The lines of the quote being edited and their rules: kept grouped in
/// category-list order, at most 25, re-priced at an item's current cost on
/// request, and totalled by the one pricing routine. The quote record's lines are
/// taken and given back only in fromQuote and toQuote.
class QuoteLines {
public:
    static constexpr int MaxLines = QuoteRec::MaxLines;

    /// The lines of `quote` (at most MaxLines).
    static QuoteLines fromQuote(const QuoteRec &quote);
    /// Gives the lines, their texts trimmed, back to `quote`.
    void toQuote(QuoteRec &quote) const;

    /// A line from the texts the editor was given: a whole quantity and a plain
    /// price (digits and at most one point). The refusal names the text otherwise.
    static std::optional<TextRefusal> lineFromTexts(const QString &quantity, const QString &each, QuoteLine &line);

    int count() const { return int(m_lines.size()); }
    bool isEmpty() const { return m_lines.empty(); }
    bool isFull() const { return count() >= MaxLines; }
    const QuoteLine &at(int k) const { return m_lines[size_t(k)]; }
    const std::vector<QuoteLine> &lines() const { return m_lines; }

    /// Puts `line` after the lines of its category and before the first line of a
    /// later category; returns its index, or -1 when the quote is full.
    int add(const QuoteLine &line);
    void remove(int k);
    void clear() { m_lines.clear(); }
    /// A new quantity and price for line k.
    void change(int k, const QuoteLine &texts);

    enum class Reprice { Repriced, NoAdjustment, Failed };
    /// Line k at the item's current cost: the adjustment added to the price (in
    /// cents) and cleared. Failed leaves the line as it was and gives the reason.
    Reprice reprice(int k, QString *error);

    /// The lines as the pricing routine reads them.
    std::vector<PriceLine> priceLines() const;
    /// The figures of the lines with `terms`.
    Totals totals(const PriceTerms &terms) const;

private:
    std::vector<QuoteLine> m_lines;
};
