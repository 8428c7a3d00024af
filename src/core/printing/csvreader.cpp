#include "core/printing/csvreader.h"

#include "core/printing/reportcsv.h"

#include <QStringDecoder>

#include <algorithm>

namespace {

QString decoded(const QByteArray &bytes, CsvReader::Encoding *encoding)
{
    static const QByteArray bom("\xEF\xBB\xBF");
    const QByteArray body = bytes.startsWith(bom) ? bytes.mid(bom.size()) : bytes;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(body);
    if (!utf8.hasError()) {
        *encoding = CsvReader::Encoding::Utf8;
        return text;
    }
    *encoding = CsvReader::Encoding::Latin1;
    return QString::fromLatin1(body);
}

/// The separator the first record uses most outside quotes; a comma when it uses neither.
QChar separatorOf(const QString &text)
{
    qsizetype commas = 0;
    qsizetype semicolons = 0;
    bool quoted = false;
    for (const QChar ch : text) {
        if (ch == u'"')
            quoted = !quoted;
        else if (quoted)
            continue;
        else if (ch == u'\n' || ch == u'\r')
            break;
        else if (ch == u',')
            ++commas;
        else if (ch == u';')
            ++semicolons;
    }
    return semicolons > commas ? QChar(u';') : QChar(u',');
}

QString unguarded(const QString &field)
{
    if (field.startsWith(u'\'') && ReportCsv::guarded(field))
        return field.mid(1);
    return field;
}

} // namespace

CsvReader::Outcome CsvReader::read(const QByteArray &bytes)
{
    Outcome out;
    const QString text = decoded(bytes, &out.encoding);
    out.separator = separatorOf(text);

    QStringList record;
    QString field;
    int line = 1;
    int recordLine = 1;
    int quoteLine = 0;
    bool quoted = false;
    auto endField = [&] {
        record << unguarded(field);
        field.clear();
    };
    auto endRecord = [&] {
        endField();
        const bool blank = std::all_of(record.cbegin(), record.cend(), [](const QString &f) { return f.isEmpty(); });
        if (!blank) {
            out.records << record;
            out.lines << recordLine;
        }
        record.clear();
    };
    bool fieldStarted = false; // a quote only opens a quoted field at its start
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        if (quoted) {
            if (ch == u'"') {
                if (i + 1 < text.size() && text.at(i + 1) == u'"') {
                    field += u'"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                if (ch == u'\n' || (ch == u'\r' && !(i + 1 < text.size() && text.at(i + 1) == u'\n')))
                    ++line;
                field += ch;
            }
        } else if (ch == u'"' && !fieldStarted) {
            quoted = true;
            fieldStarted = true;
            quoteLine = line;
        } else if (ch == out.separator) {
            endField();
            fieldStarted = false;
        } else if (ch == u'\r' || ch == u'\n') {
            if (ch == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
            endRecord();
            fieldStarted = false;
            recordLine = ++line;
        } else {
            // The plain run up to the next separator, line end or quote, in one piece.
            qsizetype end = i + 1;
            while (end < text.size()) {
                const QChar c = text.at(end);
                if (c == out.separator || c == u'\r' || c == u'\n' || c == u'"')
                    break;
                ++end;
            }
            field += QStringView(text).sliced(i, end - i);
            i = end - 1;
            fieldStarted = true;
        }
    }
    if (quoted) {
        out.error = Error::UnterminatedQuote;
        out.errorLine = quoteLine;
        out.records.clear();
        out.lines.clear();
        return out;
    }
    if (fieldStarted || !record.isEmpty())
        endRecord();
    return out;
}
