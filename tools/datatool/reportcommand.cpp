#include "datatool/reportcommand.h"

#include "core/app/appstate.h"
#include "core/data/sharedlists.h"
#include "core/printing/reportbuilder.h"
#include "core/printing/reportcsv.h"
#include "core/printing/reportengine.h"
#include "datatool/consolemessenger.h"
#include "paint/pdfexport.h"

#include <QFileInfo>
#include <QRegularExpression>

TALLYMAN_COMMAND(ReportCommand)

namespace {
/// A whole number in plain digits; false for anything else.
bool wholeNumber(const QString &text, int *out)
{
    static const QRegularExpression digits(QStringLiteral("^\\d{1,4}$"));
    if (!digits.match(text).hasMatch())
        return false;
    *out = text.toInt();
    return true;
}
} // namespace

int ReportCommand::run(const QStringList &args)
{
    QStringList plain;
    QString option, pdf, csv;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        QString key = a;
        QString value;
        bool inlineValue = false;
        if (a.startsWith(QLatin1String("--")) && a.contains(u'=')) {
            key = a.section(u'=', 0, 0);
            value = a.section(u'=', 1);
            inlineValue = true;
        }
        if (key == QLatin1String("--option") || key == QLatin1String("--pdf") || key == QLatin1String("--csv")) {
            if (!inlineValue) {
                if (i + 1 >= args.size())
                    return fail(QStringLiteral("report: %1 needs a value").arg(key));
                value = args.at(++i);
            }
            QString &target = key == QLatin1String("--option") ? option : key == QLatin1String("--pdf") ? pdf : csv;
            if (!target.isNull())
                return fail(QStringLiteral("report: %1 given twice").arg(key));
            target = value;
        } else if (a.startsWith(QLatin1String("--"))) {
            return fail(QStringLiteral("report: unknown option %1").arg(a));
        } else {
            plain << a;
        }
    }
    if (plain.size() != 2)
        return fail(QStringLiteral("report needs FILE KIND and --pdf OUT.pdf or --csv OUT.csv"));
    if (pdf.isNull() == csv.isNull())
        return fail(QStringLiteral("report needs exactly one of --pdf OUT.pdf and --csv OUT.csv"));
    if ((!pdf.isNull() && pdf.isEmpty()) || (!csv.isNull() && csv.isEmpty()))
        return fail(QStringLiteral("report: the output file name is empty"));
    int kind = 0;
    if (!wholeNumber(plain[1], &kind) || !ReportBuilder::validKind(kind))
        return fail(QStringLiteral("report: %1 is not a report kind (1-8)").arg(plain[1]));
    int value = kind == ReportBuilder::UnpaidInvoices ? 30 : 0;
    if (!option.isNull() && !wholeNumber(option, &value))
        return fail(QStringLiteral("report: %1 is not an option of kind %2").arg(option).arg(kind));
    if (!ReportBuilder::validOption(kind, value))
        return fail(QStringLiteral("report: %1 is not an option of kind %2 (%3)")
                        .arg(value)
                        .arg(kind)
                        .arg(kind == ReportBuilder::ItemSales        ? QStringLiteral("0, 1 or 2")
                             : kind == ReportBuilder::UnpaidInvoices ? QStringLiteral("30, 60 or 90")
                                                                     : QStringLiteral("0")));

    const QString &file = plain[0];
    ConsoleMessenger messenger;
    AppState state;
    QString error;
    if (!openShared(state, messenger, file, &error))
        return fail(error);
    state.DataFileName = QFileInfo(file).fileName();
    const SharedLists::Outcome lists = SharedLists::load(*state.MainDb, state);
    if (lists.kind == SharedLists::Outcome::Failed)
        return fail(QStringLiteral("reading the company information failed: %1").arg(lists.error.description));

    ReportContent content;
    if (!ReportBuilder(state, messenger).build(kind, value, content))
        return 1;
    // The data file is not needed for writing.
    state.MainDb.reset();
    if (!csv.isNull()) {
        if (!ReportCsv::write(content, csv, &error))
            return fail(error);
        return 0;
    }
    ReportEngine engine(content);
    engine.RepFont = state.UserSettings.RepFont;
    const bool written = PdfExport::write(pdf, PdfExport::defaultLayout(), 1, messenger, [&](DrawTarget &t) {
        return engine.RenderReport(t, ReportSurface::Printer, messenger);
    });
    return written ? 0 : 1;
}
