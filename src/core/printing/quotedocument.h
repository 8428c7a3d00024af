#pragma once

#include "core/common/clock.h"
#include "core/data/adminrecord.h"
#include "core/printing/documentfonts.h"
#include "core/printing/drawtarget.h"
#include "core/quotes/quoterec.h"

#include <algorithm>
#include <optional>

/// Which document a quote is drawn as.
enum class DocumentKind { Quotation, Invoice };

/// Draws one quote as a quotation or an invoice, on the company's letterhead,
/// on any drawing target: the printer, a PDF file, or the preview window, which
/// shows the page as printed. Every text stays inside its column or block: a
/// text wider than its room wraps or is set smaller. The lines print as they were
/// frozen when the quote was saved, a saved subtotal override as a row of its own
/// ("Adjustment"); the totals are the stored figures.
class QuoteDocument {
public:
    /// The picture painted at the top left of the letterhead.
    static QString logoPicture() { return QStringLiteral("logo"); }
    /// Table rows per page, the header row included: 22 for up to 21 rows (the
    /// lines and an adjustment row), else 26, or one more for 25 lines and an adjustment.
    static int rowsPerPageFor(const QuoteRec &quote)
    {
        const int rows = quote.lineCount() + (quote.adjustment.isZero() ? 0 : 1);
        return rows <= 21 ? 22 : std::max(26, rows + 1);
    }

    /// The rows per page are fixed here, from the quote's lines.
    QuoteDocument(const QuoteRec &quote, const AdminRecord &admin, const Clock &clock);

    const QuoteRec &quote() const { return m_quote; }
    int rowsPerPage() const { return m_rows; }

    /// Draws the whole document; stored figures that do not add up (each line, the
    /// table with its adjustment to Sub Total, Sub Total + Shipping + Tax to Total)
    /// are a failure before anything is drawn. A failure leaves the page partly
    /// drawn and is returned, for the caller to tell.
    [[nodiscard]] std::optional<DrawFailure> tryDraw(DocumentKind kind, DrawTarget &target);

private:
    QuoteRec m_quote;
    AdminRecord m_admin;
    Clock m_clock;
    const DocumentFonts m_fonts = DocumentFonts::forPrinter();
    int m_rows;
};
