/*
 * Turns the bytes of a CSV file into records of plain text fields. The bytes are decoded first,
 * because the separator is picked by counting characters in the decoded first record, and the
 * parser needs that separator before it starts. The parser then walks the text once, gathering
 * characters into a field, fields into a record and records into the outcome, counting lines as it
 * goes. A quote still open at the end discards the records read so far.
 */
#include "core/printing/csvreader.h"

#include "core/printing/reportcsv.h"

#include <QStringDecoder>

#include <algorithm>

namespace {

QString decoded(const QByteArray &bytes, CsvReader::Encoding *encoding)
{
    static const QByteArray bom("\xEF\xBB\xBF");
    const QByteArray body = bytes.startsWith(bom) ? bytes.mid(bom.size()) : bytes;
    // Stateless makes a sequence cut off at the end of the bytes an error instead of leaving it
    // pending, so such a file falls back to Latin-1.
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
        // A doubled quote flips the flag twice and so leaves it as it was.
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

/// One pass over the decoded text, record by record, into an outcome.
class Parser {
public:
    Parser(const QString &text, CsvReader::Outcome *out) : m_text(text), m_out(out) {}

    void run()
    {
        const QChar separator = m_out->separator;
        // The helpers return the last index they consumed, and the loop's own ++i steps past it.
        for (qsizetype i = 0; i < m_text.size(); ++i) {
            const QChar ch = m_text.at(i);
            if (m_quoted) {
                i = quotedChar(i);
            } else if (ch == u'"' && !m_fieldStarted) {
                m_quoted = true;
                m_fieldStarted = true;
                m_quoteLine = m_line;
            } else if (ch == separator) {
                endField();
                m_fieldStarted = false;
            } else if (ch == u'\r' || ch == u'\n') {
                if (crlf(i))
                    ++i;
                endRecord();
                m_fieldStarted = false;
                m_recordLine = ++m_line;
            } else {
                // A quote after a field has started also lands here and is kept as text, so 5"x7
                // stays 5"x7.
                i = plainRun(i);
            }
        }
        finish();
    }

private:
    bool crlf(qsizetype i) const { return m_text.at(i) == u'\r' && i + 1 < m_text.size() && m_text.at(i + 1) == u'\n'; }

    /// A character inside quotes; the index of the last one taken.
    qsizetype quotedChar(qsizetype i)
    {
        const QChar ch = m_text.at(i);
        if (ch == u'"') {
            if (i + 1 < m_text.size() && m_text.at(i + 1) == u'"') {
                m_field += u'"';
                return i + 1;
            }
            m_quoted = false;
            return i;
        }
        // Inside quotes a CR LF pair counts as one line, at its LF, while both characters stay in
        // the field.
        if (ch == u'\n' || (ch == u'\r' && !crlf(i)))
            ++m_line;
        m_field += ch;
        return i;
    }

    /// The plain run up to the next separator, line end or quote, in one piece; the index of its last character.
    qsizetype plainRun(qsizetype i)
    {
        // The character at i is taken unchecked, so a quote in mid-field is consumed instead of
        // ending an empty run.
        qsizetype end = i + 1;
        while (end < m_text.size()) {
            const QChar c = m_text.at(end);
            if (c == m_out->separator || c == u'\r' || c == u'\n' || c == u'"')
                break;
            ++end;
        }
        m_field += QStringView(m_text).sliced(i, end - i);
        m_fieldStarted = true;
        return end - 1;
    }

    void endField()
    {
        m_record << unguarded(m_field);
        m_field.clear();
    }

    void endRecord()
    {
        endField();
        // A row of separators alone, such as ,,, is dropped like an empty line. Records and lines
        // grow together, so their indexes match.
        const bool blank =
            std::all_of(m_record.cbegin(), m_record.cend(), [](const QString &f) { return f.isEmpty(); });
        if (!blank) {
            m_out->records << m_record;
            m_out->lines << m_recordLine;
        }
        m_record.clear();
    }

    void finish()
    {
        if (m_quoted) {
            m_out->error = CsvReader::Error::UnterminatedQuote;
            m_out->errorLine = m_quoteLine;
            m_out->records.clear();
            m_out->lines.clear();
            return;
        }
        // After a closing line break nothing is pending. Without one the last record is still
        // open, and a text ending in a separator still owes its empty last field.
        if (m_fieldStarted || !m_record.isEmpty())
            endRecord();
    }

    const QString &m_text;
    CsvReader::Outcome *m_out;
    QStringList m_record;
    QString m_field;
    int m_line = 1;
    int m_recordLine = 1;
    int m_quoteLine = 0;
    bool m_quoted = false;
    bool m_fieldStarted = false;  // a quote only opens a quoted field at its start
};

}  // namespace

CsvReader::Outcome CsvReader::read(const QByteArray &bytes)
{
    Outcome out;
    const QString text = decoded(bytes, &out.encoding);
    out.separator = separatorOf(text);
    Parser(text, &out).run();
    return out;
}
