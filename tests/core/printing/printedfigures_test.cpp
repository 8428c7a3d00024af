// The printed table adds up: on the demonstration business's own documents,
// every line's Each times Qty is its Cost, the Cost column sums to the Sub Total
// and the totals add to the Total.
#include "core/common/currency.h"
#include "support/datatoolrun.h"
#include "support/pdftext.h"
#include "support/testdatafile.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

/// A printed amount, grouped by thousands.
Currency money(const QString &text)
{
    static const QRegularExpression grouped(QStringLiteral("^\\d{1,3}(,\\d{3})*\\.\\d{2,4}$"));
    EXPECT_TRUE(grouped.match(text).hasMatch()) << text.toStdString();
    Currency c;
    EXPECT_TRUE(Currency::tryParse(QString(text).remove(u','), &c)) << text.toStdString();
    return c;
}

Currency labelled(const QString &text, const char *label)
{
    const QRegularExpression re(QString::fromLatin1(label) + QStringLiteral(":\\s*\\$([\\d,]+\\.\\d\\d)"));
    const QRegularExpressionMatch m = re.match(text);
    EXPECT_TRUE(m.hasMatch()) << label;
    return money(m.captured(1));
}

TEST(PrintedFigures, DemoDocumentsAddUpToTheCent)
{
    TestDataFile file(QStringLiteral("demo.mdb"), TestDataFile::Made::Demo);
    ASSERT_FALSE(::testing::Test::HasFailure());

    struct Sample {
        QString number;
        int lines;
        bool invoiced;
    };
    std::vector<Sample> samples;
    {
        std::unique_ptr<Database> db = file.open();
        SelectedRows q;
        // Every seventh quote: small and large ones, quotes and invoices.
        ASSERT_FALSE(db->select(q, QStringLiteral("SELECT QuoteNum, ItemTop, Invoiced FROM quotes "
                                                  "WHERE QuoteNum % 7 = 0 ORDER BY QuoteNum LIMIT 60")));
        while (q.next())
            samples.push_back({q.value(0).toString(), q.value(1).toInt() + 1, q.value(2).toInt() != 0});
    }
    ASSERT_GE(samples.size(), 40u);

    // A row's Qty and item number, and its Each and Cost, are centred in the row while a
    // two-line description sits above and below them, so the text layout may put them
    // on different lines; taken in order from the table, the k-th of each is row k.
    static const QRegularExpression start(QStringLiteral("^(\\s*)(\\d+)\\s+\\S+"));
    static const QRegularExpression figures(QStringLiteral("\\s([\\d,]+\\.\\d{2,4})\\s+([\\d,]+\\.\\d\\d)\\s*$"));
    for (const Sample &s : samples) {
        const QString pdf = file.folder() + s.number + QStringLiteral(".pdf");
        QStringList args{QStringLiteral("pdf"), file.path(), s.number, pdf};
        if (s.invoiced)
            args << QStringLiteral("--invoice");
        QString err;
        ASSERT_EQ(DataToolRun::run(args, nullptr, &err), 0) << err.toStdString();
        const QString text = PdfText::of(pdf);
        QStringList quantities;
        QList<QPair<QString, QString>> amounts;
        qsizetype itemColumn = -1;
        for (const QString &line : text.split(u'\n')) {
            if (itemColumn < 0) {
                if (line.trimmed().startsWith(QLatin1String("Qty")))
                    itemColumn = line.indexOf(QLatin1String("Item Num."));
                continue;
            }
            if (line.contains(QLatin1String("Sub Total:")))
                break;
            // A description line may begin with a figure too; only the Qty column's count.
            const QRegularExpressionMatch q = start.match(line);
            if (q.hasMatch() && q.capturedEnd(2) < itemColumn)
                quantities << q.captured(2);
            const QRegularExpressionMatch f = figures.match(line);
            if (f.hasMatch())
                amounts.append({f.captured(1), f.captured(2)});
        }
        ASSERT_GT(itemColumn, 0) << "quote " << s.number.toStdString() << "\n" << text.toStdString();
        EXPECT_EQ(quantities.size(), s.lines) << "quote " << s.number.toStdString() << "\n" << text.toStdString();
        ASSERT_EQ(amounts.size(), quantities.size()) << "quote " << s.number.toStdString() << "\n"
                                                      << text.toStdString();
        Currency sum;
        for (qsizetype k = 0; k < amounts.size(); ++k) {
            const Currency each = money(amounts[k].first);
            const Currency cost = money(amounts[k].second);
            EXPECT_EQ((each * quantities[k].toLongLong()).cents(), cost)
                << "quote " << s.number.toStdString() << ", row " << k + 1;
            sum += cost;
        }
        const Currency sub = labelled(text, "Sub Total");
        EXPECT_EQ(sum, sub) << "quote " << s.number.toStdString();
        EXPECT_EQ(sub + labelled(text, "Shipping") + labelled(text, "Tax"), labelled(text, "Total cost"))
            << "quote " << s.number.toStdString();
        if (HasFailure())
            return;
    }
}

} // namespace
