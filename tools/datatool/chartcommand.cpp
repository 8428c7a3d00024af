/*
 * Draws one chart or the whole page to PNG or PDF, or writes one chart's figures as CSV. The
 * command line is checked in full before the file is opened. BusinessFigures then fills a single
 * GlanceFigures for the requested kinds, the database is closed, and the chosen output is made
 * from those figures alone, with ChartContent supplying the words.
 */
#include "datatool/chartcommand.h"

#include "charts/chartdrawing.h"
#include "core/app/appstate.h"
#include "core/charts/businessfigures.h"
#include "core/charts/chartcontent.h"
#include "core/charts/glancefigures.h"
#include "core/printing/reportcsv.h"
#include "datatool/consolemessenger.h"
#include "datatool/paperoption.h"
#include "paint/paperarea.h"
#include "paint/pdfexport.h"

#include <QCommandLineParser>

TALLYMAN_COMMAND(ChartCommand)

QList<QCommandLineOption> ChartCommand::options() const
{
    return {
        QCommandLineOption(QStringLiteral("png"), QStringLiteral("Draw it as a PNG image."), QStringLiteral("OUT.png")),
        QCommandLineOption(QStringLiteral("pdf"), QStringLiteral("Draw it as printed."), QStringLiteral("OUT.pdf")),
        QCommandLineOption(QStringLiteral("csv"), QStringLiteral("Write its figures as CSV."), QStringLiteral("OUT.csv")),
        PaperOption::option(),
    };
}

int ChartCommand::run(const QCommandLineParser &line)
{
    const QString file = line.positionalArguments().at(0);
    const QString kindName = line.positionalArguments().at(1);
    const QStringList outputs{QStringLiteral("png"), QStringLiteral("pdf"), QStringLiteral("csv")};
    int given = 0;
    // Values are counted, not options, so --png a.png --png b.png makes 2 and is refused just as
    // --png with --pdf is.
    for (const QString &o : outputs)
        given += int(line.values(o).size());
    if (given != 1)
        return fail(QStringLiteral("chart needs exactly one of --png OUT, --pdf OUT and --csv OUT"));
    std::vector<ChartKind> kinds;
    if (kindName == QStringLiteral("all"))
        kinds.assign(std::begin(ChartKinds::all), std::end(ChartKinds::all));
    else if (const std::optional<ChartKind> kind = ChartKinds::fromName(kindName))
        kinds.push_back(*kind);
    else
        return fail(QStringLiteral("chart: %1 is not a chart (%2 or all)").arg(kindName, ChartKinds::names().join(u", ")));
    // Read for every output, so a wrong --paper is refused even when the result is a PNG or CSV
    // that does not use it.
    const std::optional<Paper::Size> paper = PaperOption::read(line);
    if (!paper)
        return fail(QStringLiteral("chart: the paper is a4 or letter"));
    if (line.isSet(QStringLiteral("csv")) && kinds.size() != 1)
        return fail(QStringLiteral("chart: --csv writes the figures of one chart"));

    ConsoleMessenger messenger;
    AppState state;
    QString error;
    if (!openShared(state, file, &error))
        return fail(error);
    GlanceFigures figures;
    BusinessFigures reader(*state.mainDb, state.clock.now());
    // The kinds add to the same figures, and the first failure ends the command before any output
    // is begun.
    for (ChartKind kind : kinds)
        if (DbError e = reader.read(kind, &figures))
            return fail(QStringLiteral("reading the figures failed: %1").arg(e.description));
    // The figures are complete, so the file is not held open while drawing. The reader was built
    // on this database and must not be used after this.
    state.mainDb.reset();

    if (line.isSet(QStringLiteral("csv"))) {
        const ChartContent words(figures, QLocale(), ChartContent::Figures::Plain);
        // front() is the only kind here, since --csv with more than one was refused above.
        if (!ReportCsv::write(words.table(kinds.front()), line.value(QStringLiteral("csv")), &error))
            return fail(error);
        return 0;
    }
    const ChartContent words(figures, QLocale());
    if (line.isSet(QStringLiteral("png"))) {
        // A single chart gets the chart's own size; several share an image of page size.
        const bool one = kinds.size() == 1;
        if (!ChartDrawing::writePng(line.value(QStringLiteral("png")), kinds, figures, words,
                                    one ? ChartDrawing::ChartWidth : ChartDrawing::PageWidth,
                                    one ? ChartDrawing::ChartHeight : ChartDrawing::PageHeight, &error))
            return fail(error);
        return 0;
    }
    const bool written = PdfExport::write(line.value(QStringLiteral("pdf")), PaperArea::pageLayout(*paper), 1, messenger,
                                          [&](DrawTarget &t) { return ChartDrawing::tryDraw(t, kinds, figures, words); });
    // PdfExport was given the messenger instead of an error string, so only the exit code is
    // settled here.
    return written ? 0 : 1;
}
