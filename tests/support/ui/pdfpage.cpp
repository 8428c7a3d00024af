/*
 * Runs poppler's tools on page one and keeps the results for layout checks. read() first parses
 * the words and page size from pdftotext, then loads a grey picture from pdftoppm; the word
 * queries use the former, the line and ink queries the latter. Pixels and points are converted
 * through dotsPerInch, at 72 points to the inch.
 */
#include "support/ui/pdfpage.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

QByteArray run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    // Waits up to a minute. A program that cannot start leaves the output empty, which read()
    // turns into a page of size 0.
    p.waitForFinished(60000);
    return p.readAllStandardOutput();
}

constexpr int Dark = 160;  // grey level below which a pixel counts as drawn

} // namespace

PdfPage PdfPage::read(const QString &pdf, int dotsPerInch)
{
    PdfPage page;
    const QString html = QString::fromUtf8(
        run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"),
                                          QStringLiteral("-l"), QStringLiteral("1"), pdf, QStringLiteral("-")}));
    static const QRegularExpression pageTag(QStringLiteral("<page width=\"([\\d.]+)\" height=\"([\\d.]+)\""));
    const QRegularExpressionMatch size = pageTag.match(html);
    if (!size.hasMatch())
        return page;
    page.size = QSizeF(size.captured(1).toDouble(), size.captured(2).toDouble());
    static const QRegularExpression wordTag(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    for (auto it = wordTag.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        QString text = m.captured(5);
        text.replace(QStringLiteral("&amp;"), QStringLiteral("&"))
            .replace(QStringLiteral("&lt;"), QStringLiteral("<"))
            .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
            .replace(QStringLiteral("&quot;"), QStringLiteral("\""));
        page.words.append({text, QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                        QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))});
    }

    QTemporaryDir dir;
    const QString stem = dir.filePath(QStringLiteral("page"));
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-gray"), QStringLiteral("-r"), QString::number(dotsPerInch),
                                     QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                     QStringLiteral("1"), QStringLiteral("-singlefile"), pdf, stem});
    // pdftoppm adds ".pgm" to the stem itself. The conversion guarantees one byte per pixel, which
    // inkWithin() needs when it indexes a scan line. The picture is loaded before the temporary
    // folder goes.
    page.picture = QImage(stem + QStringLiteral(".pgm")).convertToFormat(QImage::Format_Grayscale8);
    page.dotsPerInch = dotsPerInch;
    return page;
}

QList<PdfPage::Word> PdfPage::wordsIn(const QRectF &area) const
{
    QList<Word> found;
    for (const Word &w : words) {
        if (area.contains(w.box))
            found << w;
    }
    return found;
}

const PdfPage::Word *PdfPage::word(const QString &text) const
{
    for (const Word &w : words) {
        // The pointer refers into `words`, so it holds only while the page lives and its list is
        // unchanged.
        if (w.text == text)
            return &w;
    }
    return nullptr;
}

QList<double> PdfPage::verticalLines(double minLength) const
{
    const double pixelsPerPoint = dotsPerInch / 72.0;
    // At 150 dots per inch, 72 points become a run of 150 pixels.
    const int minRun = int(minLength * pixelsPerPoint);
    QList<double> lines;
    int first = -1;
    // Ends a band of neighbouring dark columns, `x` being the first column after it, and records
    // its middle once. Columns 300 to 302 close at 303: the middle is column 301, and half a pixel
    // more gives its centre, 301.5 pixels or 144.72 points at 150 dpi.
    auto close = [&](int x) {
        if (first >= 0)
            lines << (first + x - 1) / 2.0 / pixelsPerPoint + 0.5 / pixelsPerPoint;
        first = -1;
    };
    for (int x = 0; x < picture.width(); ++x) {
        int run = 0;
        int longest = 0;
        for (int y = 0; y < picture.height(); ++y) {
            // A light pixel restarts the count, so a dashed line measures only as long as its
            // longest dash.
            run = qGray(picture.pixel(x, y)) < Dark ? run + 1 : 0;
            longest = qMax(longest, run);
        }
        if (longest >= minRun) {
            if (first < 0)
                first = x;
        } else {
            close(x);
        }
    }
    // Closes a line that reaches the picture's right edge, where no light column follows.
    close(picture.width());
    return lines;
}

bool PdfPage::inkWithin(double edge) const
{
    const int band = int(edge * dotsPerInch / 72.0);
    for (int y = 0; y < picture.height(); ++y) {
        const bool rowInBand = y < band || y >= picture.height() - band;
        const uchar *line = picture.constScanLine(y);
        for (int x = 0; x < picture.width(); ++x) {
            // Stricter than Dark: even pale grey counts as ink here, and only near-white passes as
            // blank paper.
            if ((rowInBand || x < band || x >= picture.width() - band) && line[x] < 250)
                return true;
        }
    }
    return false;
}
