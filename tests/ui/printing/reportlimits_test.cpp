/*
 * Prints each report kind from records that fill their fields and checks the position of every
 * word read back. SetUp() stores the records and reloads the state; the test builds the content
 * once, then renders it to a PDF at each font size. A word outside the margins or over another
 * word fails.
 */
#include "core/printing/paper.h"
#include "core/printing/reportbuilder.h"
#include "core/printing/reportengine.h"
#include "paint/paperarea.h"
#include "paint/pdfexport.h"
#include "support/reportfixture.h"
#include "support/ui/pdfpage.h"
#include "support/ui/testui.h"

#include <gtest/gtest.h>

namespace {

/// Every report over records at the limits of their boxes, in the widest capitals,
/// with the largest figures, printed at each report font.
class ReportAtLimits : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        const QString account = QString(20, u'W');
        m_add.account(account);
        for (int k = 0; k < 3; ++k) {
            // 5-digit customer numbers, 15-letter last names, 25-letter companies.
            const int id = 99997 + k;
            // The middle customer gets M instead of W, the other wide capital.
            m_add.customer(id, QString(15, k == 1 ? u'M' : u'W'), QString(25, u'W'), account);
            m_add.quote(100000 + k, id, QDateTime(QDate(2026, 1, 5 + k), QTime(10, 0)),
                      Currency::fromUnits(99999999), Currency::fromUnits(-9999999), true);
            // Replacing the last letter by a digit keeps 20 characters and makes each item number
            // distinct.
            m_add.item(QString(20, u'W').left(19) + QString::number(k), QString(25, u'M'), Currency::fromUnits(999999),
                     99999, 999999, 99999, 999999);
        }
        m_ui.reload();
    }

    TestUi m_ui;
    // Declared after m_ui, whose file it needs at construction.
    ReportFixture m_add{m_ui.file};
};

TEST_P(ReportAtLimits, NoTextRunsIntoTheNextColumnOrOffThePage)
{
    const int kind = GetParam();
    const int option = kind == ReportBuilder::UnpaidInvoices ? 30 : 0;
    ReportContent content;
    const ReportBuilder::Outcome built = ReportBuilder(m_ui.state).build(kind, option, content);
    ASSERT_TRUE(built.ok()) << built.error.description.toStdString();
    for (const int font : {8, 10, 12}) {
        ReportEngine engine(content);
        engine.repFont = font;
        const QString out = m_ui.file.folder() + QStringLiteral("report.pdf");
        ASSERT_TRUE(PdfExport::write(out, PaperArea::pageLayout(Paper::Size::A4), 1, m_ui.messenger, [&](DrawTarget &t) {
            return engine.tryRender(t, ReportSurface::Printer);
        }));
        const PdfPage page = PdfPage::read(out);
        // Without words the loops below would check nothing and pass.
        ASSERT_FALSE(page.words.isEmpty());
        // Millimetres to points: 25.4 mm are 72 points, so 10 mm would be about 28.3.
        const double edge = Paper::MinMarginMm / 25.4 * 72.0;
        const QRectF printable(edge, edge, page.size.width() - 2 * edge, page.size.height() - 2 * edge);
        for (qsizetype i = 0; i < page.words.size(); ++i) {
            const PdfPage::Word &a = page.words[i];
            EXPECT_TRUE(printable.contains(a.box)) << "kind " << kind << " at " << font << ": " << a.text.toStdString();
            for (qsizetype j = i + 1; j < page.words.size(); ++j) {
                const QRectF common = a.box.intersected(page.words[j].box);
                // Boxes may touch: 0.3 points of shared width passes, 0.5 fails if the shared
                // height also exceeds 0.4.
                EXPECT_FALSE(common.width() > 0.4 && common.height() > 0.4)
                    << "kind " << kind << " at " << font << ": " << a.text.toStdString() << " overlaps "
                    << page.words[j].text.toStdString();
            }
        }
    }
}

// The end is excluded, so the kinds are 1 to 8.
INSTANTIATE_TEST_SUITE_P(EveryKind, ReportAtLimits, ::testing::Range(1, 9));

} // namespace
