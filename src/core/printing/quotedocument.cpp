#include "core/printing/quotedocument.h"

#include "core/common/messenger.h"
#include "core/common/splitdescription.h"
#include "core/printing/splitnotes.h"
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
        if (f.printer) {
            // Beside the letterhead block, as tall as three body lines.
            const int side = 3 * th[4];
            if (t.PaintPicture(QuoteDocument::logoPicture(), left, 0, side, side)) {
                body(4, false);
                indent = side + t.TextWidth(A);
            } else {
                noLogo = true;
                s = 1.11;
            }
        }
        body(2, false);
        x[0] = 0;
        x[1] = x[0] + sw(A.repeated(8));
        x[2] = x[1] + sw(A.repeated(18));
        x[3] = x[2] + sw(A.repeated(35));
        x[4] = right - sw(A.repeated(15));
    }

    void body(int n, bool bold, bool italic = false) { t.setFont(f.body, f.size(n), bold, italic); }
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

    void totalsAndNotes(int totalsTop)
    {
        body(4, true);
        const QString sub = dollars(q.SubTotal);
        const int valueX = right - sw(sub);
        const int labelX = valueX - sw(QStringLiteral("Sub Total:x"));
        const std::pair<QString, QString> lines[] = {
            {QStringLiteral("Sub Total:"), sub},
            {QStringLiteral("Shipping:"), dollars(q.Shipping)},
            {QStringLiteral("Tax:"), dollars(q.Tax)},
            {QStringLiteral("Total cost:"), dollars(q.Total)},
        };
        t.CurrentY = totalsTop;
        for (const auto &[label, value] : lines) {
            printAt(labelX, label, true);
            printAt(valueX, value);
        }

        if (q.Comments.isEmpty())
            return;
        body(2, false);
        t.CurrentY = totalsTop;
        for (const QString &line : SplitNotes(q.Comments)) {
            if (line.isEmpty())
                break;
            printAt(left, line);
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
        int wi = t.TextWidth(QStringLiteral("i"));
        for (int c = 0; c < 5; ++c) {
            t.CurrentY = top + (rh - th[4]) / 2;
            printAt(left + x[size_t(c)] + wi / 2, headers[c]);
        }

        // The line figures come from the routine that priced the stored totals.
        const Totals priced = Pricing::CalcTotals(q, Currency());
        if (!priced.ok())
            throw NumberError(priced.error.toStdString());
        const int rowSize = f.printer ? 2 : 1;
        body(rowSize, false);
        const int rowTh = t.TextHeight(A);
        wi = t.TextWidth(QStringLiteral("i"));
        for (int k = 0; k <= q.ItemTop && k < QuoteRec::MaxLines; ++k) {
            const auto &line = q.Items[size_t(k)];
            const int y = top + rh * (k + 1) + (rh - rowTh) / 2;

            const QString &qty = line[QuoteRec::CellQty];
            const int qtyCentre = left + (x[1] - x[0]) / 2;
            t.CurrentY = y;
            printAt(qtyCentre - t.TextWidth(qty) / 2 + wi / 2, qty);
            t.CurrentY = y;
            printAt(left + x[1] + wi / 2, line[QuoteRec::CellItemNum].left(20));

            body(1, false);
            const int descTh = t.TextHeight(A);
            const DescriptionLines desc = SplitDescription(line[QuoteRec::CellDescription]);
            const int descX = left + x[2] + wi / 2;
            if (desc.second.isEmpty()) {
                t.CurrentY = y;
                printAt(descX, desc.first);
            } else {
                t.CurrentY = y - (rh - descTh) / 3;
                printAt(descX, desc.first);
                t.CurrentY -= descTh / 4;
                printAt(descX, desc.second);
            }
            body(rowSize, false);

            const PricedLine &figures = priced.lines[size_t(k)];
            t.CurrentY = y;
            printAt(left + x[3] + wi / 2, figures.each.formatPrice());
            t.CurrentY = y;
            printAt(left + x[4] + wi / 2, figures.amount.format());
        }

        const int quarterA = t.TextWidth(A) / 4;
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
    p.totalsAndNotes(totalsTop);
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
    p.totalsAndNotes(totalsTop);
    p.itemTable(tableTop, tableBottom);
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
