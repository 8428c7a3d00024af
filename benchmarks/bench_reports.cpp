// The eight reports on the demo files of support/bigfile.h (99,999 customers, 20,000
// items and 10,000, 50,000 or 99,999 quotes, and the 1M-quote stress file): building
// each report's content through the core, against the best SQL found for it read by
// SQLite directly on the same file in the same run; and writing three reports' pages
// as PDF files, against Qt's own PDF engine drawing the same cells.
#include "core/common/clock.h"
#include "core/data/database.h"
#include "core/printing/reportbuilder.h"
#include "core/printing/reportengine.h"
#include "paint/fontfaces.h"
#include "paint/paperarea.h"
#include "paint/pdfexport.h"
#include "paint/surfacetarget.h"
#include "support/bigfile.h"
#include "support/recordingmessenger.h"
#include "support/openbigfile.h"
#include "support/readcases.h"
#include "support/sqlitefloor.h"

#include <QFile>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>
#include <vector>

namespace {

using ReadCases::Report;
using ReadCases::reports;

/// Sizes 0-2: the demo files of BigFile::Sizes quotes; 3: the 1M-quote stress file.
constexpr int Stress = BigFile::Stress;

OpenBigFile &file(int size)
{
    return OpenBigFile::sized(size);
}

std::string fileLabel(int size)
{
    return size == Stress ? "stress, 1M quotes" : BigFile::quotesLabel(BigFile::Sizes[size]).toStdString();
}

void bmBuildReport(benchmark::State &st)
{
    OpenBigFile &f = file(int(st.range(1)));
    if (!f.ok())
        return st.SkipWithError("no big file");
    const Report &r = reports[st.range(0)];
    ReportContent content;
    for (auto _ : st) {
        if (!ReportBuilder(f.state).build(r.kind, r.option, content).ok())
            return st.SkipWithError("the report was not built");
        benchmark::DoNotOptimize(content.repCells.size());
    }
    st.SetLabel(fileLabel(int(st.range(1))));
    st.counters["rows"] = content.rowCount();
}

void bmDirectSql(benchmark::State &st)
{
    OpenBigFile &f = file(int(st.range(1)));
    SqliteFloor floor(f.path);
    if (!f.ok() || !floor.ok())
        return st.SkipWithError("no big file");
    const Report &r = reports[st.range(0)];
    QVariantList values;
    if (QString::fromLatin1(r.sql).contains(u'?'))
        values << Clock::toStorage(Clock::at(f.state.clock.today().addDays(-r.option)));
    int rows = 0;
    for (auto _ : st) {
        rows = floor.run(QString::fromLatin1(r.sql), values);
        if (rows < 0)
            return st.SkipWithError("the statement failed");
    }
    st.SetLabel(fileLabel(int(st.range(1))));
    st.counters["rows"] = rows;
}

/// A report of the goals' file, built once, with its pages as the program lays them out.
struct LaidOut {
    ReportContent content;
    QList<int> pages;
    bool ok = false;
};

const LaidOut &laidOut(int report)
{
    static std::map<int, LaidOut> made;
    LaidOut &out = made[report];
    OpenBigFile &f = file(BigFile::Goal);
    if (!out.ok && f.ok() && ReportBuilder(f.state).build(reports[report].kind, reports[report].option, out.content).ok()) {
        SurfaceTarget paper(PaperArea::pageLayout(Paper::Size::Letter), 1200);
        out.pages = ReportEngine(out.content).paginate(paper, ReportSurface::Printer);
        out.ok = true;
    }
    return out;
}

// A report's pages laid out and written as the PDF file prints (Letter).
void bmReportPdf(benchmark::State &st)
{
    const LaidOut &report = laidOut(int(st.range(0)));
    if (!report.ok)
        return st.SkipWithError("the report was not built");
    RecordingMessenger messenger;
    ReportEngine engine(report.content);
    QTemporaryDir dir;
    int pages = 0;
    for (auto _ : st) {
        // Letter, as the figures in docs/benchmarks.md were measured on.
        const QPageLayout layout = PaperArea::pageLayout(Paper::Size::Letter);
        SurfaceTarget paper(layout, 1200);
        pages = int(engine.paginate(paper, ReportSurface::Printer).size());
        if (!PdfExport::write(dir.filePath(QStringLiteral("report.pdf")), layout, 1, messenger,
                              [&](DrawTarget &t) { return engine.tryRender(t, ReportSurface::Printer); }))
            return st.SkipWithError("the PDF file was not written");
    }
    st.counters["rows"] = report.content.rowCount();
    st.counters["pages"] = pages;
}

// The floor of a report PDF: Qt's own PDF engine drawing the same cells on the same
// pages, in the same faces and sizes, a plain painter loop without the program.
void bmQtPdf(benchmark::State &st)
{
    const LaidOut &report = laidOut(int(st.range(0)));
    if (!report.ok)
        return st.SkipWithError("the report was not built");
    const ReportContent &c = report.content;
    QTemporaryDir dir;
    QFont body;
    body.setFamilies(FontFaces::families(ReportEngine::printerFace()));
    body.setPointSize(10);
    QFont head = body;
    head.setPointSize(ReportEngine::PrinterHeadSize);
    head.setBold(true);
    for (auto _ : st) {
        QFile out(dir.filePath(QStringLiteral("floor.pdf")));
        if (!out.open(QIODevice::WriteOnly))
            return st.SkipWithError("the PDF file was not written");
        QPdfWriter writer(&out);
        writer.setPageLayout(PaperArea::pageLayout(Paper::Size::Letter));
        writer.setResolution(1200);
        QPainter painter(&writer);
        const QFontMetricsF metrics(body, &writer);
        const double line = metrics.lineSpacing();
        const double zero = metrics.horizontalAdvance(u'0');
        std::vector<double> x{0};
        for (int column = 0; column < c.colCount; ++column)
            x.push_back(x.back() + zero * (c.colChars.value(column) + 2));
        for (qsizetype page = 0; page < report.pages.size(); ++page) {
            if (page > 0)
                writer.newPage();
            double y = line;
            painter.setFont(head);
            painter.drawText(QPointF(0, y), c.repTitle);
            y += 2 * line;
            for (int column = 0; column < c.colCount; ++column)
                painter.drawText(QPointF(x[size_t(column)], y), c.colHead.value(column));
            painter.setFont(body);
            const int end = page + 1 < report.pages.size() ? report.pages.at(page + 1) : c.rowCount();
            for (int row = report.pages.at(page); row < end; ++row) {
                y += line;
                painter.drawText(QPointF(0, y), c.cell(row, 0));
                // The figures right-aligned in their columns.
                for (int column = 1; column < c.colCount; ++column)
                    painter.drawText(QRectF(x[size_t(column)], y - line, x[size_t(column) + 1] - x[size_t(column)], line),
                                     Qt::AlignRight | Qt::AlignBottom, c.cell(row, column));
            }
            painter.drawText(QPointF(x[1], writer.height() - line), QStringLiteral("(%1)").arg(page + 1));
        }
        painter.end();
    }
    st.counters["rows"] = c.rowCount();
    st.counters["pages"] = double(report.pages.size());
}

} // namespace

// Every report on the goals' file; those that read the quotes on each size, and on
// the stress file.
BENCHMARK(bmBuildReport)->Apply([](benchmark::internal::Benchmark *b) {
    for (int k = 0; k < 8; ++k)
        b->Args({k, BigFile::Goal});
    for (int k : {0, 4, 7})
        for (int size : {0, 1, Stress})
            b->Args({k, size});
})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(bmDirectSql)->Apply([](benchmark::internal::Benchmark *b) {
    for (int k = 0; k < 8; ++k)
        b->Args({k, BigFile::Goal});
    for (int k : {0, 4, 7})
        for (int size : {0, 1, Stress})
            b->Args({k, size});
})->Unit(benchmark::kMillisecond)->UseRealTime();
// Item sales (every item), unpaid invoices and sales by customer.
BENCHMARK(bmReportPdf)->Arg(1)->Arg(4)->Arg(7)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(bmQtPdf)->Arg(1)->Arg(4)->Arg(7)->Unit(benchmark::kMillisecond)->UseRealTime();
