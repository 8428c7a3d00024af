/*
 * Builds one report from a data file and writes it as PDF or CSV. The whole command line is
 * checked first, so a wrong request never opens the file. The report content is then built from
 * the loaded state, the database is released, and the content alone feeds the chosen writer. Both
 * formats therefore start from the same content.
 */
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
    // At most four digits, so the conversion below cannot overflow. Signs and blanks in front are
    // refused, while 0030 passes as 30.
    static const QRegularExpression digits(QStringLiteral("^\\d{1,4}$"));
    if (!digits.match(text).hasMatch())
        return false;
    *out = text.toInt();
    return true;
}

/// What the line asks for, checked before the data file is opened.
struct Request {
    // Holds a value whenever readRequest returned an empty text, so run may dereference it without
    // a check.
    std::optional<Paper::Size> paper;
    int kind = 0;
    // The option of the kind: a choice for some kinds, a number such as 30 for unpaid invoices, 0
    // where there is none.
    int value = 0;
};

/// The message for a line that asks for no report, else an empty text.
QString readRequest(const QCommandLineParser &line, Request &request)
{
    const QStringList plain = line.positionalArguments();
    const QString pdf = line.value(QStringLiteral("pdf"));
    const QString csv = line.value(QStringLiteral("csv"));
    // Equal flags mean both or neither was given; either way there is no single output to write.
    if (line.isSet(QStringLiteral("pdf")) == line.isSet(QStringLiteral("csv")))
        return QStringLiteral("report needs exactly one of --pdf OUT.pdf and --csv OUT.csv");
    // Exactly one format is set by now, so a sum above 1 means the same one was repeated, as in
    // --pdf a --pdf b.
    if (line.values(QStringLiteral("pdf")).size() + line.values(QStringLiteral("csv")).size() > 1 ||
        line.values(QStringLiteral("option")).size() > 1)
        return QStringLiteral("report: an option is given twice");
    // An empty name must stop here because run picks the format by whether the CSV name is empty;
    // an empty --csv would otherwise be taken for a PDF.
    if ((line.isSet(QStringLiteral("pdf")) && pdf.isEmpty()) || (line.isSet(QStringLiteral("csv")) && csv.isEmpty()))
        return QStringLiteral("report: the output file name is empty");
    // Read for CSV too, so a wrong paper is refused even where no paper is used.
    request.paper = PaperOption::read(line);
    if (!request.paper)
        return QStringLiteral("report: the paper is a4 or letter");
    // A null text stands for an option that was not given and keeps the default below.
    const QString option = line.isSet(QStringLiteral("option")) ? line.value(QStringLiteral("option")) : QString();
    // The order matters: validKind sees the number only after wholeNumber has stored it. The
    // message quotes the text as typed.
    if (!wholeNumber(plain[1], &request.kind) || !ReportBuilder::validKind(request.kind))
        return QStringLiteral("report: %1 is not a report kind (1-8)").arg(plain[1]);
    const int kind = request.kind;
    // The default has to be set before the option is read, which overwrites it. Kind 5 without
    // --option gets 30, the other kinds 0.
    request.value = kind == ReportBuilder::UnpaidInvoices ? 30 : 0;
    if (!option.isNull() && !wholeNumber(option, &request.value))
        return QStringLiteral("report: %1 is not an option of kind %2").arg(option).arg(kind);
    // Defaults pass through this check as well. For example, --option 45 with kind 5 is a whole
    // number but is refused here, with 30, 60 or 90 named.
    if (!ReportBuilder::validOption(kind, request.value))
        return QStringLiteral("report: %1 is not an option of kind %2 (%3)")
            .arg(request.value)
            .arg(kind)
            .arg(kind == ReportBuilder::ItemSales        ? QStringLiteral("0, 1 or 2")
                 : kind == ReportBuilder::UnpaidInvoices ? QStringLiteral("30, 60 or 90")
                                                         : QStringLiteral("0"));
    return QString();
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
    Request request;
    if (const QString wrong = readRequest(line, request); !wrong.isEmpty())
        return fail(wrong);

    const QString &file = plain[0];
    ConsoleMessenger messenger;
    AppState state;
    QString error;
    if (!openWithLists(state, file, &error))
        return fail(error);
    // The name without its folders, set before the build so that the builder finds it in the
    // state.
    state.dataFileName = QFileInfo(file).fileName();

    ReportContent content;
    const ReportBuilder::Outcome built = ReportBuilder(state).build(request.kind, request.value, content);
    if (!built.ok()) {
        PrintMessages::tell(messenger, built);
        return 1;
    }
    // The data file is not needed for writing.
    state.mainDb.reset();
    // A name here means CSV was asked for, as readRequest has ruled out empty names and both
    // formats at once.
    if (!csv.isEmpty()) {
        const ReportCsv::ByteOrderMark mark = line.isSet(QStringLiteral("no-bom")) ? ReportCsv::ByteOrderMark::Omit
                                                                                  : ReportCsv::ByteOrderMark::Write;
        if (!ReportCsv::write(content, csv, &error, mark))
            return fail(error);
        return 0;
    }
    // Reached for PDF only. The font comes from the user settings in the state, which outlive the
    // closed database.
    ReportEngine engine(content);
    engine.repFont = state.userSettings.repFont;
    const bool written = PdfExport::write(pdf, PaperArea::pageLayout(*request.paper), 1, messenger, [&](DrawTarget &t) {
        return engine.tryRender(t, ReportSurface::Printer);
    });
    return written ? 0 : 1;
}
