/*
 * Turns a report's headings and body cells into comma-separated text. The file overload opens the
 * target, lets the stream overload send the mark, the headings and the rows through one line
 * builder, and commits at the end. That builder passes each cell to field(), which first asks
 * guarded() and then decides on quotes. Nothing is carried from one call to the next.
 */
#include "core/printing/reportcsv.h"

#include <QRegularExpression>
#include <QSaveFile>

namespace {
void writeRow(QIODevice &out, const QStringList &cells)
{
    QString line;
    for (qsizetype i = 0; i < cells.size(); ++i) {
        if (i > 0)
            line += u',';
        line += ReportCsv::field(cells.at(i));
    }
    line += QStringLiteral("\r\n");
    out.write(line.toUtf8());
}
} // namespace

bool ReportCsv::guarded(const QString &cell)
{
    static const QRegularExpression number(QStringLiteral("^[-+]?\\d+(\\.\\d+)?$"));
    static const QString formulaStarts = QStringLiteral("=+-@\t\r");
    qsizetype start = 0;
    // "'=A1" is tested as "=A1" and so goes out as "''=A1"; a cell of apostrophes alone leaves
    // nothing to test and is not guarded.
    while (start < cell.size() && cell.at(start) == u'\'')
        ++start;
    const QString text = cell.mid(start);
    return !text.isEmpty() && formulaStarts.contains(text.front()) && !number.match(text).hasMatch();
}

QString ReportCsv::field(const QString &cell)
{
    QString text = cell;
    // The apostrophe goes in before the quoting, so it lands inside the quotes: =A1,B1 becomes
    // "'=A1,B1".
    if (guarded(text))
        text.prepend(u'\'');
    const bool quoted = text.contains(u',') || text.contains(u'"') || text.contains(u'\n') || text.contains(u'\r');
    if (!quoted)
        return text;
    QString out = text;
    out.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + out + u'"';
}

void ReportCsv::write(const ReportContent &content, QIODevice &out, ByteOrderMark mark)
{
    if (mark == ByteOrderMark::Write)
        out.write("\xEF\xBB\xBF");
    writeRow(out, content.colHead.mid(0, content.colCount));
    QStringList cells;
    for (int r = 0; r < content.rowCount(); ++r) {
        if (r == content.separatorRow)
            continue;
        cells.clear();
        for (int c = 0; c < content.colCount; ++c)
            cells << content.cell(r, c);
        writeRow(out, cells);
    }
}

bool ReportCsv::write(const ReportContent &content, const QString &fileName, QString *error, ByteOrderMark mark)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = QStringLiteral("Can't write %1: %2").arg(fileName, file.errorString());
        return false;
    }
    write(content, file, mark);
    // QSaveFile remembers a failed write and refuses to commit, so this also catches the writes
    // whose results are not checked.
    if (!file.commit()) {
        *error = QStringLiteral("Can't write %1: %2").arg(fileName, file.errorString());
        return false;
    }
    return true;
}
