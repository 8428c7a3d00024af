#include "core/printing/quotedocument.h"

#include "core/common/messenger.h"
#include "core/common/splitdescription.h"
#include "core/printing/splitnotes.h"
#include "core/printing/textfit.h"
#include "core/quotes/pricing.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

namespace {

const QString A = QStringLiteral("A");

// One drawing pass: the page geometry of the common start and the parts both
// documents share.
class Page {
public:
    Page(DrawTarget &t, const DocumentFonts &f, const QuoteRec &q, int rows) : t(t), f(f), q(q), rows(rows) {}

    void start()
    {
        unit = t.ScaleWidth() / 30;
        left = unit;
        right = t.ScaleWidth() - unit;
        for (int n = 1; n <= 5; ++n) {
            body(n, false);
            th[size_t(n)] = t.TextHeight(A);
        }
        // Beside the letterhead block, as tall as three body lines.
        const int side = 3 * th[4];
        if (t.PaintPicture(QuoteDocument::logoPicture(), left, 0, side, side)) {
            body(4, false);
            indent = side + t.TextWidth(A);
        } else {
            noLogo = true;
            s = 1.11;
        }
        body(2, false);
        x[0] = 0;
        x[1] = x[0] + sw(A.repeated(8));
        x[2] = x[1] + sw(A.repeated(18));
        x[3] = x[2] + sw(A.repeated(35));
        x[4] = right - sw(A.repeated(15));
        pad = t.TextWidth(QStringLiteral("i")) / 2;
        quarterA = t.TextWidth(A) / 4;
        amountRight = right - pad;
        // Each keeps room for an amount however far the width factor moves the
        // columns before it; the description gives way.
        const int eachRoom = sw(QStringLiteral("00000.00")) + 2 * pad + quarterA;
        x[3] = std::min(x[3], x[4] - eachRoom);
    }

    void body(int n, bool bold, bool italic = false) { t.setFont(f.body, f.size(n), bold, italic); }
    void bodyAt(int pointSize) { t.setFont(f.body, pointSize, false, false); }
    /// A width in the current font times the width factor.
    int sw(const QString &text) const { return int(std::lround(t.TextWidth(text) * s)); }
    int centred(const QString &text) const { return (left + right) / 2 - t.TextWidth(text) / 2; }
    void printAt(int xPos, const QString &text, bool stayOnLine = false)
    {
        t.CurrentX = xPos;
        t.Print(text, stayOnLine);
    }
    /// Bold label, normal value, at left; then the next line.
    void labelled(const QString &label, const QString &value)
    {
        body(4, true);
        printAt(left, label, true);
        body(4, false);
        t.Print(value);
    }

    /// The totals, right-aligned under the Cost column, and the notes at left,
    /// from `totalsTop` down to the footer bar at `barY`.
    void totalsAndNotes(int totalsTop, int barY)
    {
        body(4, true);
        const std::pair<QString, QString> lines[] = {
            {QStringLiteral("Sub Total:"), dollars(q.SubTotal)},
            {QStringLiteral("Shipping:"), dollars(q.Shipping)},
            {QStringLiteral("Tax:"), dollars(q.Tax)},
            {QStringLiteral("Total cost:"), dollars(q.Total)},
        };
        int valueWidth = 0;
        int labelWidth = 0;
        for (const auto &[label, value] : lines) {
            valueWidth = std::max(valueWidth, t.TextWidth(value));
            labelWidth = std::max(labelWidth, sw(label));
        }
        const int labelX = amountRight - valueWidth - std::max(sw(QStringLiteral("Sub Total:x")), labelWidth + sw(A));
        t.CurrentY = totalsTop;
        for (const auto &[label, value] : lines) {
            printAt(labelX, label, true);
            printAt(amountRight - t.TextWidth(value), value);
        }

        if (q.Comments.isEmpty())
            return;
        body(2, false);
        notes(totalsTop, barY - th[3] / 4, labelX - sw(A) - left);
    }

    /// The note lines, broken at the notes' width and set smaller until they fit
    /// above `bottom`.
    void notes(int top, int bottom, int width)
    {
        QStringList lines;
        for (int size = f.size(2);; --size) {
            bodyAt(size);
            lines.clear();
            for (const QString &line : SplitNotes(q.Comments)) {
                if (line.isEmpty())
                    break;
                lines << TextFit::wrap(t, line, width);
            }
            if (int(lines.size()) * t.TextHeight(A) <= bottom - top || size <= TextFit::MinSize)
                break;
        }
        const qsizetype room = std::max(1, (bottom - top) / t.TextHeight(A));
        if (lines.size() > room) {
            lines.resize(room);
            lines.last() = TextFit::elide(t, lines.last() + QChar(0x2026), width);
        }
        t.CurrentY = top;
        for (const QString &line : std::as_const(lines))
            printAt(left, line);
    }

    enum class Align { Left, Centre, Right };

    /// Where the text of column c may go: inside its separators, a little in.
    int cellFrom(int c) const { return left + x[size_t(c)] + pad; }
    int cellTo(int c) const { return (c < 4 ? left + x[size_t(c + 1)] - quarterA : right) - pad; }

    /// One line in a table cell, in size 2 of the body font, or smaller until it
    /// fits the column; centred in its row.
    void cell(int c, int rowTop, int rh, const QString &text, Align align)
    {
        const int from = cellFrom(c);
        const int to = cellTo(c);
        int size = f.size(2);
        bodyAt(size);
        while (t.TextWidth(text) > to - from && size > TextFit::MinSize)
            bodyAt(--size);
        const QString shown = TextFit::elide(t, text, to - from);
        const int width = t.TextWidth(shown);
        const int xPos = align == Align::Left ? from : align == Align::Right ? to - width : (from + to - width) / 2;
        t.CurrentY = rowTop + (rh - t.TextHeight(A)) / 2;
        printAt(xPos, shown);
    }

    /// The description in size 1, on one line or two (its "|" line, or wrapped),
    /// set smaller until both lines fit the column and the row with a gap
    /// between them and to the next row.
    void description(int rowTop, int rh, const QString &text)
    {
        const int from = cellFrom(2);
        const int width = cellTo(2) - from;
        const DescriptionLines split = SplitDescription(text);
        QStringList lines;
        int lineHeight = 0;
        int gap = 0;
        for (int size = f.size(1);; --size) {
            bodyAt(size);
            lines = split.second.isEmpty() ? TextFit::wrap(t, split.first, width)
                                           : QStringList{split.first, split.second};
            lineHeight = t.TextHeight(A);
            gap = std::max(1, lineHeight / 10);
            bool fits = lines.size() <= 2 && int(lines.size()) * (lineHeight + gap) <= rh;
            for (const QString &line : std::as_const(lines))
                fits = fits && t.TextWidth(line) <= width;
            if (fits || size <= TextFit::MinSize)
                break;
        }
        if (lines.size() > 2) {
            lines[1] = lines.mid(1).join(u' ');
            lines.resize(2);
        }
        const int block = int(lines.size()) * lineHeight + (int(lines.size()) - 1) * gap;
        const int top = rowTop + (rh - block) / 2;
        for (int i = 0; i < int(lines.size()); ++i) {
            t.CurrentY = top + i * (lineHeight + gap);
            printAt(from, TextFit::elide(t, lines[i], width));
        }
    }

    void itemTable(int top, int bottom)
    {
        // The bar above the box takes the header row's font.
        body(4, true);
        t.Box(left, top, right, bottom);
        const int rh = (bottom - top) / rows;
        t.Line(left, top + rh, right, top + rh);
        t.Bar(left, top - t.TextHeight(A) / 6, right, top);

        const QString headers[] = {QStringLiteral("Qty"), QStringLiteral("Item Num."),
                                   QStringLiteral("Description"), QStringLiteral("Each"), QStringLiteral("Cost")};
        for (int c = 0; c < 5; ++c) {
            t.CurrentY = top + (rh - th[4]) / 2;
            // The amounts' headings stand over the amounts, right-aligned.
            const int xPos = c < 3 ? cellFrom(c) : cellTo(c) - t.TextWidth(headers[c]);
            printAt(xPos, headers[c]);
        }

        // The line figures as they were frozen when the quote was saved.
        for (int k = 0; k <= q.ItemTop && k < QuoteRec::MaxLines; ++k) {
            const auto &line = q.Items[size_t(k)];
            const int rowTop = top + rh * (k + 1);

            const QString &qty = line[QuoteRec::CellQty];
            cell(0, rowTop, rh, qty, Align::Centre);
            cell(1, rowTop, rh, line[QuoteRec::CellItemNum].left(20), Align::Left);
            description(rowTop, rh, line[QuoteRec::CellDescription]);

            const PricedLine &figures = q.Prices[size_t(k)];
            cell(3, rowTop, rh, figures.each.formatPrice(), Align::Right);
            cell(4, rowTop, rh, figures.amount.format(), Align::Right);
        }
        // A saved subtotal override is a row of its own, so the Cost column adds up to Sub Total.
        if (!q.Adjustment.isZero()) {
            const int rowTop = top + rh * (q.lineCount() + 1);
            description(rowTop, rh, QStringLiteral("Adjustment"));
            cell(4, rowTop, rh, q.Adjustment.format(), Align::Right);
        }

        for (int c = 1; c <= 4; ++c) {
            const int lineX = left + x[size_t(c)] - quarterA;
            t.Line(lineX, top, lineX, bottom);
        }
    }

    static QString dollars(Currency c) { return u'$' + c.format(); }

    DrawTarget &t;
    const DocumentFonts &f;
    const QuoteRec &q;
    int rows;
    int unit = 0;
    int left = 0;
    int right = 0;
    std::array<int, 6> th{};  ///< th[n]: height of "A" in body size n
    std::array<int, 5> x{};   ///< column offsets from left
    double s = 1.0;           ///< width factor
    bool noLogo = false;
    int indent = 0;           ///< room taken by the logo beside the letterhead block
    int pad = 0;              ///< space between a column's separator and its text: half an "i"
    int quarterA = 0;         ///< separators stand this far before their column
    int amountRight = 0;      ///< where the amounts and the totals end
};

void drawQuotation(Page &p, const AdminRecord &admin)
{
    DrawTarget &t = p.t;
    const QuoteRec &q = p.q;
    const int th4 = p.th[4];

    t.setFont(DocumentFonts::companyFace(), p.f.companySize, true, false);
    const int g = t.TextHeight(A) / 4;
    t.CurrentY = g;
    p.printAt(p.left + p.indent, admin.CompanyName, true);
    const int companyEnd = t.CurrentX;

    t.setFont(DocumentFonts::titleFace(), p.f.titleSize, true, false);
    const QString title = QStringLiteral("Quote:") + q.QuoteNum;
    const int titleX = std::max((p.left + p.right) / 2 - p.sw(title) / 2, companyEnd + p.sw(A));
    t.CurrentY = g;
    p.printAt(titleX, title);

    p.body(4, true);
    const QString date = QStringLiteral("Date:") + q.Date;
    t.CurrentY = g;
    p.printAt(p.right - p.sw(date), date);

    p.body(4, true, true);
    t.Print(QString());
    p.printAt(p.centred(admin.Header), admin.Header);

    t.Bar(p.left, t.CurrentY, p.right, t.CurrentY + th4 / 7);

    p.body(4, true);
    p.printAt(p.left, QStringLiteral("Acct: "), true);
    p.body(4, false);
    t.Print(q.AcctName, true);
    p.printAt(p.right - t.TextWidth(admin.CompanyPhone), admin.CompanyPhone);

    t.CurrentY += int(th4 * p.s / 6);
    p.labelled(QStringLiteral("Name:"), q.CustName + QStringLiteral(" (C# ") + q.CustomerID + QStringLiteral(" )"));
    if (!q.Company.isEmpty())
        p.labelled(QStringLiteral("Company:"), q.Company);
    p.labelled(QStringLiteral("Address:"), q.Street + QStringLiteral("  ") + q.CityLine);
    p.labelled(QStringLiteral("Phone:"), q.PhoneLine);
    const int tableTop = t.CurrentY + th4 / 3;

    p.body(3, true);
    const int th3 = p.th[3];
    const int barY = t.ScaleHeight() - (p.noLogo ? 4 : 3) * th3;
    t.Bar(p.left, barY, p.right, barY + th3 / 7);
    t.CurrentY = barY + th3 / 2;
    const QString address = admin.Address + QStringLiteral("  ") + admin.CityStZip;
    p.printAt(p.centred(address), address);

    t.setFont(DocumentFonts::footerFace(), p.f.footerSize, false, false);
    t.CurrentY += t.TextHeight(A) / 2;
    p.printAt(p.centred(admin.Footer), admin.Footer);

    const int totalsTop = barY - int(4.5 * th4);
    const int tableBottom = totalsTop - th4 / 2;
    p.totalsAndNotes(totalsTop, barY);
    p.itemTable(tableTop, tableBottom);
}

void drawInvoice(Page &p, const AdminRecord &admin, const QString &today)
{
    DrawTarget &t = p.t;
    const QuoteRec &q = p.q;
    const int th4 = p.th[4];

    t.setFont(p.f.body, p.f.invoiceTitleSize, true, false);
    const QString title = QStringLiteral("Invoice:") + q.QuoteNum;
    t.CurrentY = t.TextHeight(A) / 2;
    p.printAt((p.left + p.right) / 2 - p.sw(title) / 2, title);

    p.body(4, false);
    const int blockY = th4 / 2;
    t.CurrentY = blockY;
    for (const QString &line : {today, admin.CompanyName, admin.Address, admin.CityStZip, admin.CompanyPhone})
        p.printAt(p.left + p.indent, line);

    const QStringList terms = {QStringLiteral("Date:") + q.Date, QStringLiteral("Terms:") + q.Terms,
                               QStringLiteral("F.O.B.: ") + q.FOB, QStringLiteral("Ship Date: ") + q.ShipDate,
                               QStringLiteral("Ship Via: ") + q.ShipVia};
    int widest = 0;
    for (const QString &line : terms)
        widest = std::max(widest, t.TextWidth(line));
    t.CurrentY = blockY;
    for (const QString &line : terms)
        p.printAt(p.right - widest, line);

    const int barTop = t.CurrentY + th4 / 5;
    t.Bar(p.left, barTop, p.right, barTop + th4 / 10);

    t.CurrentY += th4 / 4;
    const int billY = t.CurrentY;
    p.body(5, true);
    p.printAt(p.left, QStringLiteral("Bill to:"));
    p.body(4, false);
    QStringList bill = {QStringLiteral("Purchase Order: ") + q.PurchaseOrder,
                        q.CustName + QStringLiteral(" (C# ") + q.CustomerID + QStringLiteral(" )")};
    if (!q.Company.isEmpty())
        bill << q.Company;
    bill << q.Street << q.CityLine << q.PhoneLine.trimmed();
    for (const QString &line : bill)
        p.printAt(p.left, line);
    const int tableTop = t.CurrentY + int(th4 * p.s / 2);

    int widestShip = 0;
    for (const QString &line : q.ShipTo)
        widestShip = std::max(widestShip, p.sw(line));
    p.body(5, true);
    const int shipX = p.right - std::max(widestShip, t.TextWidth(QStringLiteral("Ship toX")));
    t.CurrentY = billY;
    p.printAt(shipX, QStringLiteral("Ship to:"));
    p.body(4, false);
    for (const QString &line : q.ShipTo)
        p.printAt(shipX, line);

    p.body(3, false);
    const int th3 = p.th[3];
    const int barY = t.ScaleHeight() - (p.noLogo ? 3 * th3 : int(1.5 * th3));
    t.Bar(p.left, barY, p.right, barY + th3 / 10);
    t.setFont(DocumentFonts::footerFace(), p.f.footerSize, false, false);
    t.CurrentY = barY + t.TextHeight(A) / 2;
    p.printAt(p.centred(admin.Footer), admin.Footer);

    const int totalsTop = barY - int(4.5 * th4);
    p.body(4, true);
    const int tableBottom = totalsTop - int(t.TextHeight(QStringLiteral("a")) * p.s / 2);
    p.totalsAndNotes(totalsTop, barY);
    p.itemTable(tableTop, tableBottom);
}

// A document prints only figures that add up: each line, the table to Sub Total, on to Total.
void checkFigures(const QuoteRec &q)
{
    Currency lines = q.Adjustment;
    bool each = true;
    for (int k = 0; k <= q.ItemTop && k < QuoteRec::MaxLines; ++k) {
        const PricedLine &l = q.Prices[size_t(k)];
        each = each && l.each * Pricing::parseQuantity(q.Items[size_t(k)][QuoteRec::CellQty]) == l.amount;
        lines += l.amount;
    }
    if (!each || lines != q.SubTotal || q.SubTotal + q.Shipping + q.Tax != q.Total)
        throw NumberError(QStringLiteral("the stored figures of quote %1 do not add up (its lines %2, Sub Total %3, "
                                         "Total %4)")
                              .arg(q.QuoteNum, lines.format(), q.SubTotal.format(), q.Total.format())
                              .toStdString());
}

DrawFailure fromNumberError(const NumberError &e)
{
    const QString description = QString::fromStdString(e.what());
    const bool overflow = description == NumberError::overflow().what();
    return DrawFailure(overflow ? DrawFailure::Overflow : DrawFailure::TypeMismatch, description);
}

} // namespace

QuoteDocument::QuoteDocument(const QuoteRec &quote, const AdminRecord &admin, const Clock &clock,
                             Messenger &messenger)
    : m_quote(quote), m_admin(admin), m_clock(clock), m_messenger(messenger), m_rows(RowsPerPage(quote))
{
}

std::optional<DrawFailure> QuoteDocument::tryDraw(DocumentKind kind, DrawTarget &target)
{
    BusyPointer busy(m_messenger);
    try {
        checkFigures(m_quote);
        Page page(target, m_fonts, m_quote, m_rows);
        page.start();
        if (kind == DocumentKind::Quotation)
            drawQuotation(page, m_admin);
        else
            drawInvoice(page, m_admin, Clock::formatMdy(m_clock.today()));
    } catch (const DrawFailure &e) {
        return e;
    } catch (const NumberError &e) {
        return fromNumberError(e);
    }
    return std::nullopt;
}

bool QuoteDocument::draw(DocumentKind kind, DrawTarget &target)
{
    if (const std::optional<DrawFailure> failure = tryDraw(kind, target)) {
        failure->report(m_messenger);
        return false;
    }
    return true;
}
