#include "core/printing/quotedocument.h"

#include "core/common/splitdescription.h"
#include "core/printing/moneytext.h"
#include "core/printing/textblock.h"
#include "core/printing/textfit.h"

#include <QList>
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

    /// `logo`: the business's own, printed in place of the program's; bytes that
    /// make no picture print the page without a logo.
    void start(const QByteArray &logo)
    {
        unit = t.scaleWidth() / 30;
        left = unit;
        right = t.scaleWidth() - unit;
        for (int n = 1; n <= 5; ++n) {
            body(n, false);
            th[size_t(n)] = t.textHeight(A);
        }
        // Beside the letterhead block, as tall as three body lines; the business's
        // own may be up to three times as wide as tall.
        const int side = 3 * th[4];
        QSize drawn;
        if (!logo.isEmpty())
            drawn = t.paintLogo(logo, left, 0, LogoWidths * side, side);
        else if (t.paintPicture(QuoteDocument::logoPicture(), left, 0, side, side))
            drawn = QSize(side, side);
        if (!drawn.isEmpty()) {
            body(4, false);
            indent = drawn.width() + t.textWidth(A);
            logoBottom = drawn.height();
        } else {
            noLogo = true;
            s = 1.11;
        }
        body(4, false);
        em = t.textWidth(A);
        body(2, false);
        x[0] = 0;
        x[1] = x[0] + sw(A.repeated(8));
        x[2] = x[1] + sw(A.repeated(18));
        x[3] = x[2] + sw(A.repeated(35));
        x[4] = right - sw(A.repeated(15));
        pad = t.textWidth(QStringLiteral("i")) / 2;
        quarterA = t.textWidth(A) / 4;
        amountRight = right - pad;
        // Each keeps room for an amount however far the width factor moves the
        // columns before it; the description gives way.
        const int eachRoom = sw(QStringLiteral("00000.00")) + 2 * pad + quarterA;
        x[3] = std::min(x[3], x[4] - eachRoom);
    }

    void body(int n, bool bold, bool italic = false) { t.setFont(f.body, f.size(n), bold, italic); }
    TextBlock::Face face(int n, bool bold, bool italic = false) const { return {f.body, f.size(n), bold, italic}; }
    void bodyAt(int pointSize) { t.setFont(f.body, pointSize, false, false); }
    /// A width in the current font times the width factor.
    int sw(const QString &text) const { return int(std::lround(t.textWidth(text) * s)); }
    void printAt(int xPos, const QString &text, bool stayOnLine = false)
    {
        t.currentX = xPos;
        t.print(text, stayOnLine);
    }
    /// A letterhead or address block: TextBlock::fit with at most BoxLines lines a text.
    TextBlock fit(const TextBlock::Face &face, const QStringList &texts, int width, int floor)
    {
        return TextBlock::fit(t, face, texts, width, floor, BoxLines);
    }

    /// "First Last (C# 7)", the name kept apart from the label around it.
    QString customerName() const
    {
        return TextFit::isolated(q.custName.trimmed()) + QStringLiteral(" (C# ") + q.customerId + u')';
    }

    /// The room labelled rows need: the widest label, a blank, the widest value.
    int labelledWidth(const QList<std::pair<QString, QString>> &rows)
    {
        QStringList labels;
        QStringList values;
        for (const auto &[label, value] : rows) {
            labels << label;
            values << TextFit::isolated(value);
        }
        return TextBlock::naturalWidth(t, face(4, true), labels) + em / 2 +
               TextBlock::naturalWidth(t, face(4, false), values);
    }

    /// Bold labels and their values from `top` down, the values in one column
    /// after the widest label, a value wider than its room wrapped in it; returns
    /// the bottom.
    int labelledRows(const QList<std::pair<QString, QString>> &rows, int x, int top, int room)
    {
        QStringList labels;
        for (const auto &row : rows)
            labels << row.first;
        const int labelWidth = std::min(room / 3, TextBlock::naturalWidth(t, face(4, true), labels));
        const int valueX = x + labelWidth + em / 2;
        int y = top;
        for (const auto &[label, value] : rows) {
            const TextBlock l = fit(face(4, true), {label}, labelWidth, f.size(1));
            const TextBlock v = fit(face(4, false), {TextFit::isolated(value)}, x + room - valueX, f.size(3));
            l.draw(t, x, y, labelWidth, TextBlock::Align::Left);
            v.draw(t, valueX, y, x + room - valueX, TextBlock::Align::Left);
            y += std::max(l.height(), v.height());
        }
        return y;
    }

    /// The footer's lines across the page, in the footer face, set smaller or wrapped.
    TextBlock footer(const QString &text)
    {
        return fit({DocumentFonts::footerFace(), f.footerSize, false, false}, text.split(u'\n'), right - left,
                   TextFit::MinSize);
    }

    /// The totals, right-aligned under the Cost column, and the notes at left,
    /// from `totalsTop` down to the footer bar at `barY`.
    void totalsAndNotes(int totalsTop, int barY)
    {
        body(4, true);
        const std::pair<QString, QString> lines[] = {
            {QStringLiteral("Sub Total:"), dollars(q.subTotal)},
            {QStringLiteral("Shipping:"), dollars(q.shipping)},
            {QStringLiteral("Tax:"), dollars(q.tax)},
            {QStringLiteral("Total cost:"), dollars(q.total)},
        };
        int valueWidth = 0;
        int labelWidth = 0;
        for (const auto &[label, value] : lines) {
            valueWidth = std::max(valueWidth, t.textWidth(value));
            labelWidth = std::max(labelWidth, sw(label));
        }
        const int labelX = amountRight - valueWidth - std::max(sw(QStringLiteral("Sub Total:x")), labelWidth + sw(A));
        t.currentY = totalsTop;
        for (const auto &[label, value] : lines) {
            printAt(labelX, label, true);
            printAt(amountRight - t.textWidth(value), value);
        }

        if (q.comments.isEmpty())
            return;
        body(2, false);
        notes(totalsTop, barY - th[3] / 4, labelX - sw(A) - left);
    }

    /// The note's lines, its own line breaks kept, broken at the notes' width and
    /// set smaller, down to NotesFloor, until they fit above `bottom`. What still
    /// does not fit waits for the pages after this one, and the last line says so.
    void notes(int top, int bottom, int width)
    {
        QStringList paragraphs = QString(q.comments).remove(u'\r').split(u'\n');
        while (!paragraphs.isEmpty() && paragraphs.last().trimmed().isEmpty())
            paragraphs.removeLast();
        QStringList lines;
        QList<int> from;  // the paragraph of each line
        for (int size = f.size(2);; --size) {
            bodyAt(size);
            lines.clear();
            from.clear();
            for (int k = 0; k < paragraphs.size(); ++k) {
                const QStringList wrapped = TextFit::wrap(t, paragraphs[k], width);
                for (const QString &line : wrapped.isEmpty() ? QStringList{QString()} : wrapped) {
                    lines << line;
                    from << k;
                }
            }
            if (int(lines.size()) * t.textHeight(A) <= bottom - top || size <= NotesFloor)
                break;
        }
        const qsizetype room = std::max(1, (bottom - top) / t.textHeight(A));
        if (lines.size() > room) {
            // The rest goes on as paragraphs, to be broken again at the next page's width.
            const qsizetype cut = room - 1;
            const QString &paragraph = paragraphs[from[cut]];
            qsizetype at = 0;
            for (qsizetype k = from.indexOf(from[cut]); k < cut; ++k)
                at = paragraph.indexOf(lines[k], at) + lines[k].size();
            overflow = QStringList{paragraph.mid(at).trimmed()} + paragraphs.mid(from[cut] + 1);
            lines.resize(cut);
            lines << TextFit::elide(t, QStringLiteral("(continued on the next page)"), width);
        }
        t.currentY = top;
        for (const QString &line : std::as_const(lines))
            printAt(left, line);
    }

    /// The rest of the note on pages of its own, under the document's title.
    void continuation(const QString &title)
    {
        QStringList lines;
        bodyAt(f.size(2));
        for (const QString &paragraph : std::as_const(overflow)) {
            const QStringList wrapped = TextFit::wrap(t, paragraph, right - left);
            lines << (wrapped.isEmpty() ? QStringList{QString()} : wrapped);
        }
        while (!lines.isEmpty()) {
            t.newPage();
            const TextBlock heading = fit(face(4, true), {title + QStringLiteral(", notes continued")}, right - left,
                                          f.size(1));
            heading.draw(t, left, 0, right - left, TextBlock::Align::Left);
            const int top = heading.height() + th[4] / 2;
            bodyAt(f.size(2));
            const int lineHeight = t.textHeight(A);
            const qsizetype room = std::max(1, (t.scaleHeight() - top) / lineHeight);
            for (qsizetype i = 0; i < std::min(room, lines.size()); ++i) {
                t.currentY = top + int(i) * lineHeight;
                printAt(left, lines[i]);
            }
            lines = lines.mid(room);
        }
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
        while (t.textWidth(text) > to - from && size > TextFit::MinSize)
            bodyAt(--size);
        const QString shown = TextFit::elide(t, text, to - from);
        const int width = t.textWidth(shown);
        const int xPos = align == Align::Left ? from : align == Align::Right ? to - width : (from + to - width) / 2;
        t.currentY = rowTop + (rh - t.textHeight(A)) / 2;
        printAt(xPos, shown);
    }

    /// The description in size 1, on one line or two (its "|" line, or wrapped),
    /// set smaller until both lines fit the column and the row with a gap
    /// between them and to the next row.
    void description(int rowTop, int rh, const QString &text)
    {
        const int from = cellFrom(2);
        const int width = cellTo(2) - from;
        const DescriptionLines split = splitDescription(text);
        QStringList lines;
        int lineHeight = 0;
        int gap = 0;
        for (int size = f.size(1);; --size) {
            bodyAt(size);
            lines = split.second.isEmpty() ? TextFit::wrap(t, split.first, width)
                                           : QStringList{split.first, split.second};
            lineHeight = t.textHeight(A);
            gap = std::max(1, lineHeight / 10);
            bool fits = lines.size() <= 2 && int(lines.size()) * (lineHeight + gap) <= rh;
            for (const QString &line : std::as_const(lines))
                fits = fits && t.textWidth(line) <= width;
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
            t.currentY = top + i * (lineHeight + gap);
            printAt(from, TextFit::elide(t, lines[i], width));
        }
    }

    void itemTable(int top, int bottom)
    {
        // The bar above the box takes the header row's font: a size above the rows'.
        body(3, true);
        t.box(left, top, right, bottom);
        const int rh = (bottom - top) / rows;
        t.line(left, top + rh, right, top + rh);
        t.bar(left, top - t.textHeight(A) / 6, right, top);

        const QString headers[] = {QStringLiteral("Qty"), QStringLiteral("Item Num."),
                                   QStringLiteral("Description"), QStringLiteral("Each"), QStringLiteral("Cost")};
        for (int c = 0; c < 5; ++c) {
            t.currentY = top + (rh - th[3]) / 2;
            // The amounts' headings stand over the amounts, right-aligned.
            const int xPos = c < 3 ? cellFrom(c) : cellTo(c) - t.textWidth(headers[c]);
            printAt(xPos, headers[c]);
        }

        // The line figures as they were frozen when the quote was saved.
        for (int k = 0; k < q.lineCount() && k < QuoteRec::MaxLines; ++k) {
            const QuoteLine &line = q.lines[size_t(k)];
            const int rowTop = top + rh * (k + 1);

            cell(0, rowTop, rh, QString::number(line.quantity), Align::Centre);
            cell(1, rowTop, rh, line.itemNum.left(20), Align::Left);
            description(rowTop, rh, line.description);

            const PricedLine &figures = q.prices[size_t(k)];
            cell(3, rowTop, rh, MoneyText::grouped(figures.each.formatPrice()), Align::Right);
            cell(4, rowTop, rh, MoneyText::grouped(figures.amount.format()), Align::Right);
        }
        // A saved subtotal override is a row of its own, so the Cost column adds up to Sub Total.
        if (!q.adjustment.isZero()) {
            const int rowTop = top + rh * (q.lineCount() + 1);
            description(rowTop, rh, QStringLiteral("Adjustment"));
            cell(4, rowTop, rh, MoneyText::grouped(q.adjustment.format()), Align::Right);
        }

        for (int c = 1; c <= 4; ++c) {
            const int lineX = left + x[size_t(c)] - quarterA;
            t.line(lineX, top, lineX, bottom);
        }
    }

    static QString dollars(Currency c) { return u'$' + MoneyText::grouped(c.format()); }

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
    int logoBottom = 0;       ///< where the logo ends, 0 without one
    int em = 0;               ///< the width of an "A" in body size 4: the gap between blocks
    QStringList overflow;     ///< note paragraphs that wait for the next page
    static constexpr int NotesFloor = 7;  ///< the note is set no smaller than this
    static constexpr int LogoWidths = 3;  ///< a logo is at most this many times as wide as tall
    /// The most lines a letterhead or address text takes; only a stored value longer
    /// than its box needs more, and is cut with "…".
    static constexpr int BoxLines = 4;
    int pad = 0;              ///< space between a column's separator and its text: half an "i"
    int quarterA = 0;         ///< separators stand this far before their column
    int amountRight = 0;      ///< where the amounts and the totals end
};

void drawQuotation(Page &p, const AdminRecord &admin)
{
    DrawTarget &t = p.t;
    const QuoteRec &q = p.q;
    const int th4 = p.th[4];
    const int width = p.right - p.left;
    const int g = th4 / 4;

    // The title and the date stacked at right; the company's name, beside the
    // logo, takes the rest of the line, set smaller or wrapped.
    const TextBlock::Face titleFace{DocumentFonts::titleFace(), p.f.titleSize, true, false};
    const QString titleText = QStringLiteral("Quote: ") + q.quoteNum;
    const QString dateText = QStringLiteral("Date: ") + q.date;
    const int rightWidth = std::min(width / 2, std::max(TextBlock::naturalWidth(t, titleFace, {titleText}),
                                                        TextBlock::naturalWidth(t, p.face(4, true), {dateText})));
    const TextBlock title = p.fit(titleFace, {titleText}, rightWidth, p.f.size(2));
    const TextBlock date = p.fit(p.face(4, true), {dateText}, rightWidth, p.f.size(1));
    const int nameX = p.left + p.indent;
    const int nameRoom = p.right - rightWidth - p.em - nameX;
    const TextBlock name = p.fit({DocumentFonts::companyFace(), p.f.companySize, true, false},
                                          {admin.companyName}, nameRoom, p.f.size(3));
    name.draw(t, nameX, g, nameRoom, TextBlock::Align::Left);
    title.draw(t, p.right - rightWidth, g, rightWidth, TextBlock::Align::Right);
    date.draw(t, p.right - rightWidth, g + title.height(), rightWidth, TextBlock::Align::Right);
    int y = std::max({p.logoBottom, g + name.height(), g + title.height() + date.height()});

    if (!admin.header.isEmpty()) {
        const TextBlock header = p.fit(p.face(4, true, true), {admin.header}, width, p.f.size(1));
        header.draw(t, p.left, y + g, width, TextBlock::Align::Centre);
        y += g + header.height();
    }
    // Clear of the descenders above.
    y += th4 / 6;
    t.bar(p.left, y, p.right, y + th4 / 7);
    y += th4 / 7 + th4 / 6;

    // The account at left, the company's phone at right.
    const int phoneNeeds = TextBlock::naturalWidth(t, p.face(4, false), {admin.companyPhone});
    const QList<std::pair<QString, QString>> account = {{QStringLiteral("Acct:"), q.acctName}};
    const auto [acctRoom, phoneRoom] = TextBlock::share(width, p.em, p.labelledWidth(account), phoneNeeds);
    const TextBlock phone = p.fit(p.face(4, false), {admin.companyPhone}, phoneRoom, p.f.size(1));
    phone.draw(t, p.right - phoneRoom, y, phoneRoom, TextBlock::Align::Right);
    y = std::max(p.labelledRows(account, p.left, y, acctRoom), y + phone.height());

    y += int(th4 * p.s / 6);
    QList<std::pair<QString, QString>> customer = {{QStringLiteral("Name:"), p.customerName()}};
    if (!q.company.isEmpty())
        customer.append({QStringLiteral("Company:"), q.company});
    customer.append({QStringLiteral("Address:"), q.street + QStringLiteral("  ") + q.cityLine});
    customer.append({QStringLiteral("Phone:"), q.phoneLine.trimmed()});
    const int tableTop = p.labelledRows(customer, p.left, y, width) + th4 / 3;

    // The company's address and the footer close the page, however many lines they take.
    const int th3 = p.th[3];
    const TextBlock address = p.fit(p.face(3, true), {admin.address + QStringLiteral("  ") + admin.cityStZip},
                                             width, p.f.size(1));
    const TextBlock footer = p.footer(admin.footer);
    const int barY = t.scaleHeight() - footer.height() - footer.lineHeight() / 2 - address.height() - th3 / 2;
    t.bar(p.left, barY, p.right, barY + th3 / 7);
    address.draw(t, p.left, barY + th3 / 2, width, TextBlock::Align::Centre);
    footer.draw(t, p.left, barY + th3 / 2 + address.height() + footer.lineHeight() / 2, width,
                TextBlock::Align::Centre);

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
    const int width = p.right - p.left;
    const int g = th4 / 4;

    // The title centred on the page, clear of the logo.
    const int leftX = p.left + p.indent;
    const TextBlock title = p.fit({p.f.body, p.f.invoiceTitleSize, true, false},
                                           {QStringLiteral("Invoice: ") + q.quoteNum}, p.right - leftX, p.f.size(3));
    title.draw(t, std::max(leftX, (p.left + p.right) / 2 - title.width() / 2), g, title.width(),
               TextBlock::Align::Left);
    const int top = g + title.height() + g;

    // The company at left beside the logo, the invoice's terms at right.
    const TextBlock::Face nameFace = p.face(5, true);
    const QStringList company = {admin.address, admin.cityStZip, admin.companyPhone};
    const QStringList terms = {QStringLiteral("Date: ") + q.date,          QStringLiteral("Terms: ") + q.terms,
                               QStringLiteral("F.O.B.: ") + q.fob,         QStringLiteral("Ship Date: ") + q.shipDate,
                               QStringLiteral("Ship Via: ") + q.shipVia,   QStringLiteral("Printed: ") + today};
    const auto [companyRoom, termsRoom] = TextBlock::share(
        p.right - leftX, p.em,
        std::max(TextBlock::naturalWidth(t, nameFace, {admin.companyName}),
                 TextBlock::naturalWidth(t, p.face(4, false), company)),
        TextBlock::naturalWidth(t, p.face(4, false), terms));
    const TextBlock name = p.fit(nameFace, {admin.companyName}, companyRoom, p.f.size(2));
    const TextBlock address = p.fit(p.face(4, false), company, companyRoom, p.f.size(1));
    const TextBlock termsBlock = p.fit(p.face(4, false), terms, termsRoom, p.f.size(1));
    name.draw(t, leftX, top, companyRoom, TextBlock::Align::Left);
    address.draw(t, leftX, top + name.height(), companyRoom, TextBlock::Align::Left);
    termsBlock.draw(t, p.right - termsBlock.width(), top, termsBlock.width(), TextBlock::Align::Left);

    const int barTop = std::max({p.logoBottom, top + name.height() + address.height(), top + termsBlock.height()}) +
                       th4 / 5;
    t.bar(p.left, barTop, p.right, barTop + th4 / 10);
    const int billY = barTop + th4 / 10 + th4 / 4;

    // Bill to at left, ship to at right.
    QStringList bill = {QStringLiteral("Purchase Order: ") + q.purchaseOrder, p.customerName()};
    if (!q.company.isEmpty())
        bill << q.company;
    bill << q.street << q.cityLine << q.phoneLine.trimmed();
    const QStringList ship(q.shipTo.begin(), q.shipTo.end());
    const TextBlock::Face heading = p.face(5, true);
    const QString billHeading = QStringLiteral("Bill to:");
    const QString shipHeading = QStringLiteral("Ship to:");
    const TextBlock::Face lines = p.face(4, false);
    const auto [billRoom, shipRoom] = TextBlock::share(
        width, p.em,
        std::max(TextBlock::naturalWidth(t, heading, {billHeading}), TextBlock::naturalWidth(t, lines, bill)),
        std::max(TextBlock::naturalWidth(t, heading, {shipHeading}), TextBlock::naturalWidth(t, lines, ship)));
    const TextBlock billTitle = p.fit(heading, {billHeading}, billRoom, p.f.size(1));
    const TextBlock shipTitle = p.fit(heading, {shipHeading}, shipRoom, p.f.size(1));
    const TextBlock billTo = p.fit(p.face(4, false), bill, billRoom, p.f.size(1));
    const TextBlock shipTo = p.fit(p.face(4, false), ship, shipRoom, p.f.size(1));
    const int shipX = p.right - std::max(shipTo.width(), shipTitle.width());
    billTitle.draw(t, p.left, billY, billRoom, TextBlock::Align::Left);
    billTo.draw(t, p.left, billY + billTitle.height(), billRoom, TextBlock::Align::Left);
    shipTitle.draw(t, shipX, billY, p.right - shipX, TextBlock::Align::Left);
    shipTo.draw(t, shipX, billY + shipTitle.height(), p.right - shipX, TextBlock::Align::Left);
    const int tableTop = billY + std::max(billTitle.height() + billTo.height(), shipTitle.height() + shipTo.height()) +
                         int(th4 * p.s / 2);

    const TextBlock footer = p.footer(admin.footer);
    const int th3 = p.th[3];
    const int barY = t.scaleHeight() - footer.height() - footer.lineHeight() / 2 - th3 / 10;
    t.bar(p.left, barY, p.right, barY + th3 / 10);
    footer.draw(t, p.left, barY + th3 / 10 + footer.lineHeight() / 2, width, TextBlock::Align::Centre);

    const int totalsTop = barY - int(4.5 * th4);
    p.body(4, true);
    const int tableBottom = totalsTop - int(t.textHeight(QStringLiteral("a")) * p.s / 2);
    p.totalsAndNotes(totalsTop, barY);
    p.itemTable(tableTop, tableBottom);
}

// A document prints only figures that add up: each line, the table to Sub Total, on to Total.
void checkFigures(const QuoteRec &q)
{
    Currency lines = q.adjustment;
    bool each = true;
    for (int k = 0; k < q.lineCount() && k < QuoteRec::MaxLines; ++k) {
        const PricedLine &l = q.prices[size_t(k)];
        each = each && l.each * q.lines[size_t(k)].quantity == l.amount;
        lines += l.amount;
    }
    if (!each || lines != q.subTotal || q.subTotal + q.shipping + q.tax != q.total)
        throw NumberError(QStringLiteral("the stored figures of quote %1 do not add up (its lines %2, Sub Total %3, "
                                         "Total %4)")
                              .arg(q.quoteNum, lines.format(), q.subTotal.format(), q.total.format())
                              .toStdString());
}

DrawFailure fromNumberError(const NumberError &e)
{
    const QString description = QString::fromStdString(e.what());
    const bool overflow = description == NumberError::overflow().what();
    return DrawFailure(overflow ? DrawFailure::Overflow : DrawFailure::TypeMismatch, description);
}

} // namespace

QuoteDocument::QuoteDocument(const QuoteRec &quote, const AdminRecord &admin, const Clock &clock)
    : m_quote(quote), m_admin(admin), m_clock(clock), m_rows(rowsPerPageFor(quote))
{
}

std::optional<DrawFailure> QuoteDocument::tryDraw(DocumentKind kind, DrawTarget &target)
{
    try {
        checkFigures(m_quote);
        Page page(target, m_fonts, m_quote, m_rows);
        page.start(m_admin.logo);
        if (kind == DocumentKind::Quotation)
            drawQuotation(page, m_admin);
        else
            drawInvoice(page, m_admin, Clock::formatMdy(m_clock.today()));
        page.continuation((kind == DocumentKind::Quotation ? QStringLiteral("Quote: ") : QStringLiteral("Invoice: ")) +
                          m_quote.quoteNum);
    } catch (const DrawFailure &e) {
        return e;
    } catch (const NumberError &e) {
        return fromNumberError(e);
    }
    return std::nullopt;
}
