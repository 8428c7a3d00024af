#include "quoteeditor_fixture.h"

#include "core/data/database.h"
#include "support/ui/keytyping.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <functional>

// The quote editor's header and money boxes over stored values longer than the
// boxes: what the user leaves alone is written back exactly as the file held it.
namespace {

/// Non-ASCII letters and the characters past "z", as a keyboard types them.
const QString Letters = QStringLiteral("Müller é ñ € {|}~");


using Row = QMap<QString, QVariant>;

struct LongQuoteCase {
    const char *name;
    /// What the user does in the editor before Save.
    std::function<void(QuoteEditorFixture &)> act;
    /// What the stored quote row then holds differently, by column.
    std::function<void(Row &)> changes;
};

void PrintTo(const LongQuoteCase &c, std::ostream *os)
{
    *os << c.name;
}

class QuoteLongStored : public ::testing::TestWithParam<LongQuoteCase>, public QuoteEditorFixture {
protected:
    /// The quote row whole, and its frozen lines.
    Row row(const QString &number)
    {
        Row out;
        QSqlQuery q(ui.state.db().connection());
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT * FROM quotes WHERE QuoteNum = %1").arg(number.toInt())));
        EXPECT_TRUE(q.next());
        for (int c = 0; c < q.record().count(); ++c)
            out.insert(q.record().fieldName(c), q.value(c));
        QSqlQuery lines(ui.state.db().connection());
        EXPECT_TRUE(lines.exec(QStringLiteral("SELECT * FROM QuoteLines WHERE QuoteNum = %1").arg(number.toInt())));
        for (int k = 0; lines.next(); ++k) {
            for (int c = 0; c < lines.record().count(); ++c)
                out.insert(QStringLiteral("line%1.").arg(k) + lines.record().fieldName(c), lines.value(c));
        }
        return out;
    }
    static std::string text(const Row &r)
    {
        QStringList out;
        for (auto it = r.begin(); it != r.end(); ++it)
            out << it.key() + u'=' + it.value().toString();
        return out.join(u'\n').toStdString();
    }
};

TEST_P(QuoteLongStored, EveryValueTheUserLeftAloneIsWrittenBackExactlyAsStored)
{
    // Goods of 10.00 x 2, shipping 12,345.67 (a box of 7 holds 1234.56) and a
    // margin of 0 written longer than its box; the figures add up.
    const QString number = storeQuote({QStringLiteral("A1|10.00|2")});
    const QString comments = Letters + u' ' + QString(230, u'W');
    ui.file.exec(QStringLiteral("UPDATE quotes SET PurchaseOrder = ?, ShipDate = ?, ShipVia = ?, Terms = ?, FOB = ?, "
                                "Comments = ?, Shipping = 123456700, Margin = '0.000000000', SubTotal = 200000, "
                                "Profit = 0, tax = 0, total = 123656700 WHERE QuoteNum = ?"),
                 {QStringLiteral("  ") + QString(18, u'W') + QStringLiteral("  "), QString(20, u'W'),
                  QString(20, u'W'), QString(25, u'W'), QString(25, u'W'), comments, number.toInt()});
    Row expected = row(number);
    ASSERT_EQ(expected.value(QStringLiteral("Comments")).toString(), comments);
    openStored(number);
    ASSERT_TRUE(ui.messenger.shown.isEmpty()) << ui.messenger.texts().join(u';').toStdString();
    // Shown whole, and priced with the whole figures.
    EXPECT_EQ(w<QLineEdit>("txtShipCost")->text(), QStringLiteral("12345.67"));
    EXPECT_EQ(w<QLineEdit>("txtMargin")->text(), QStringLiteral("0.000000000"));
    EXPECT_EQ(w<QLineEdit>("txtTerms")->text(), QString(25, u'W'));
    EXPECT_EQ(w<QPlainTextEdit>("txtComments")->toPlainText(), comments);
    EXPECT_EQ(label("lbTotal"), QStringLiteral("12,365.67"));

    GetParam().act(*this);
    GetParam().changes(expected);
    expected[QStringLiteral("ChangeCount")] = expected.value(QStringLiteral("ChangeCount")).toLongLong() + 1;
    w<QPushButton>("cmdSave")->click();
    EXPECT_TRUE(ui.messenger.shown.isEmpty()) << ui.messenger.texts().join(u';').toStdString();
    EXPECT_TRUE(ui.state.currentQuote.saved);
    EXPECT_EQ(text(row(number)), text(expected));
}

const LongQuoteCase longQuoteCases[] = {
    // One other thing changed: the line's quantity, priced with the whole shipping.
    {"Quantity",
     [](QuoteEditorFixture &f) {
         QuoteEditorFixture::click(f.grid(), 1, 0);
         f.acceptSetItem(QStringLiteral("3"));
         f.editor()->popEdit();
         EXPECT_EQ(f.label("lbTotal"), QStringLiteral("12,375.67"));
     },
     [](Row &r) {
         r[QStringLiteral("Line0")] = QStringLiteral("A1|10.00|3");
         r[QStringLiteral("SubTotal")] = 300000;
         r[QStringLiteral("total")] = 123756700;
         r[QStringLiteral("line0.Quantity")] = 3;
         r[QStringLiteral("line0.Amount")] = 300000;
     }},
    {"TaxFlag", [](QuoteEditorFixture &f) { f.w<QCheckBox>("ckTaxable")->click(); },
     [](Row &r) { r[QStringLiteral("Taxable")] = 1; }},
    // A full box takes nothing more: its limit stops typing, never the stored value.
    {"TypingIntoFullBoxes",
     [](QuoteEditorFixture &f) {
         for (const char *name : {"txtPO", "txtShipDate", "txtShipVia", "txtTerms", "txtFOB", "txtShipCost"}) {
             QLineEdit *box = f.w<QLineEdit>(name);
             box->setFocus();
             box->end(false);
             KeyTyping::type(box, QStringLiteral("WW"));
         }
         auto *notes = f.w<QPlainTextEdit>("txtComments");
         notes->setFocus();
         notes->moveCursor(QTextCursor::End);
         KeyTyping::type(notes, QStringLiteral("WW"));
         QTest::keyClick(notes, Qt::Key_Return);
         f.w<QCheckBox>("ckTaxable")->click();
     },
     [](Row &r) { r[QStringLiteral("Taxable")] = 1; }},
    // A box the user changes is stored as typed, trimmed; the others stay whole.
    {"TermsTyped",
     [](QuoteEditorFixture &f) {
         QLineEdit *terms = f.w<QLineEdit>("txtTerms");
         terms->setFocus();
         terms->selectAll();
         QTest::keyClicks(terms, QStringLiteral(" Net 30 "));
     },
     [](Row &r) { r[QStringLiteral("Terms")] = QStringLiteral("Net 30"); }},
};
INSTANTIATE_TEST_SUITE_P(Actions, QuoteLongStored, ::testing::ValuesIn(longQuoteCases),
                         [](const auto &info) { return std::string(info.param.name); });

class QuoteTypedTexts : public ::testing::Test, public QuoteEditorFixture {};

TEST_F(QuoteTypedTexts, TypedLettersAreStoredAsTypedAndEachBoxStopsAtItsLimit)
{
    // The editor is kept between quotes: a long quote shown before leaves no wider limits.
    const QString before = storeQuote({QStringLiteral("A1|10.00|1")});
    ui.file.exec(QStringLiteral("UPDATE quotes SET PurchaseOrder = ?, Terms = ?, Comments = ? WHERE QuoteNum = ?"),
                 {QString(40, u'W'), QString(40, u'W'), QString(300, u'W'), before.toInt()});
    openStored(before);
    editor()->reject();
    newQuote();
    addFromCategory(0, QStringLiteral("A1"));
    auto *notes = w<QPlainTextEdit>("txtComments");
    notes->setFocus();
    KeyTyping::type(notes, Letters + u' ' + QString(200, u'W'));
    const struct {
        const char *box;
        int limit;
    } boxes[] = {{"txtPO", 15}, {"txtShipDate", 15}, {"txtShipVia", 15}, {"txtTerms", 20}, {"txtFOB", 20}};
    for (const auto &b : boxes) {
        QLineEdit *box = w<QLineEdit>(b.box);
        box->setFocus();
        KeyTyping::type(box, QString(b.limit + 3, u'W'));
    }
    w<QPushButton>("cmdSave")->click();
    ASSERT_TRUE(ui.state.currentQuote.saved) << ui.messenger.texts().join(u';').toStdString();
    QSqlQuery q(ui.state.db().connection());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT Comments, PurchaseOrder, ShipDate, ShipVia, Terms, FOB FROM quotes "
                                      "WHERE QuoteNum = %1")
                           .arg(ui.state.currentQuote.quoteNum.toInt())));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), (Letters + u' ' + QString(200, u'W')).left(200));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(q.value(i + 1).toString(), QString(boxes[i].limit, u'W')) << boxes[i].box;
}

} // namespace
