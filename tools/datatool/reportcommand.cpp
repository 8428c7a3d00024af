#include "datatool/reportcommand.h"

#include "core/app/appstate.h"
#include "core/printing/reportbuilder.h"
#include "core/printing/reportcsv.h"
#include "core/printing/reportengine.h"
#include "datatool/consolemessenger.h"
#include "datatool/paperoption.h"
#include "paint/paperarea.h"
#include "paint/pdfexport.h"
#include "paint/printmessages.h"

#include <QCommandLineParser>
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

QList<QCommandLineOption> ReportCommand::options() const
{
    return {
        QCommandLineOption(QStringLiteral("option"),
                           QStringLiteral("The option of the kind: 0, 1 or 2 for 2; 30, 60 or 90 for 5."),
                           QStringLiteral("N")),
        QCommandLineOption(QStringLiteral("pdf"), QStringLiteral("Write it as printed."), QStringLiteral("OUT.pdf")),
        QCommandLineOption(QStringLiteral("csv"), QStringLiteral("Write it as CSV."), QStringLiteral("OUT.csv")),
        PaperOption::option(),
        QCommandLineOption(QStringLiteral("no-bom"),
                           QStringLiteral("Write the CSV without the byte-order mark spreadsheets need.")),
    };
}

int ReportCommand::run(const QCommandLineParser &line)
{
    const QStringList plain = line.positionalArguments();
    const QString pdf = line.value(QStringLiteral("pdf"));
    const QString csv = line.value(QStringLiteral("csv"));
    if (line.isSet(QStringLiteral("pdf")) == line.isSet(QStringLiteral("csv")))
        return fail(QStringLiteral("report needs exactly one of --pdf OUT.pdf and --csv OUT.csv"));
    if (line.values(QStringLiteral("pdf")).size() + line.values(QStringLiteral("csv")).size() > 1 ||
        line.values(QStringLiteral("option")).size() > 1)
        return fail(QStringLiteral("report: an option is given twice"));
    if ((line.isSet(QStringLiteral("pdf")) && pdf.isEmpty()) || (line.isSet(QStringLiteral("csv")) && csv.isEmpty()))
        return fail(QStringLiteral("report: the output file name is empty"));
    const std::optional<Paper::Size> paper = PaperOption::read(line);
    if (!paper)
        return fail(QStringLiteral("report: the paper is a4 or letter"));
    const QString option = line.isSet(QStringLiteral("option")) ? line.value(QStringLiteral("option")) : QString();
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
    if (!openWithLists(state, file, &error))
        return fail(error);
    state.DataFileName = QFileInfo(file).fileName();

    ReportContent content;
    const ReportBuilder::Outcome built = ReportBuilder(state).build(kind, value, content);
    if (!built.ok()) {
        PrintMessages::tell(messenger, built);
        return 1;
    }
    // The data file is not needed for writing.
    state.MainDb.reset();
    if (!csv.isEmpty()) {
        const ReportCsv::ByteOrderMark mark = line.isSet(QStringLiteral("no-bom")) ? ReportCsv::ByteOrderMark::Omit
                                                                                  : ReportCsv::ByteOrderMark::Write;
        if (!ReportCsv::write(content, csv, &error, mark))
            return fail(error);
        return 0;
    }
    ReportEngine engine(content);
    engine.RepFont = state.UserSettings.RepFont;
    const bool written = PdfExport::write(pdf, PaperArea::pageLayout(*paper), 1, messenger, [&](DrawTarget &t) {
        return engine.tryRender(t, ReportSurface::Printer);
    });
    return written ? 0 : 1;
}
