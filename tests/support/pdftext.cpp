/*
 * Runs poppler's command line tools on a PDF and reads the text or the page count from their
 * standard output.
 */
#include "support/pdftext.h"

#include <QProcess>
#include <QStringList>

namespace {
QString output(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}
} // namespace

QString PdfText::of(const QString &pdf, bool layout)
{
    // The "-" makes pdftotext write to standard output instead of a file.
    QStringList args{pdf, QStringLiteral("-")};
    if (layout)
        args.prepend(QStringLiteral("-layout"));
    return output(QStringLiteral("pdftotext"), args);
}

int PdfText::pages(const QString &pdf)
{
    for (const QString &line : output(QStringLiteral("pdfinfo"), {pdf}).split(u'\n')) {
        // "Pages:" is six characters, so "Pages:   3" leaves "   3", which trims to 3.
        if (line.startsWith(QLatin1String("Pages:")))
            return line.mid(6).trimmed().toInt();
    }
    return -1;
}
