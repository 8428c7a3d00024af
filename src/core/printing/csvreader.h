#pragma once

#include <QByteArray>
#include <QChar>
#include <QList>
#include <QStringList>

/// Comma-separated values as spreadsheets and other programs write them, and as
/// ReportCsv writes them: UTF-8 (a byte-order mark skipped) or else Latin-1,
/// comma or semicolon separated (whichever the heading row uses), RFC 4180
/// quoting with commas, doubled quotes and line breaks inside quoted fields.
/// A leading "'" that the writer put before a text a spreadsheet would run as a
/// formula is taken off again.
class CsvReader {
public:
    enum class Encoding { Utf8, Latin1 };
    enum class Error { None, UnterminatedQuote };

    struct Outcome {
        Error error = Error::None;
        int errorLine = 0;          ///< the line where the unterminated quote opened
        Encoding encoding = Encoding::Utf8;
        QChar separator = u',';
        QList<QStringList> records; ///< the heading row first; blank lines left out
        QList<int> lines;           ///< the line each record starts on, from 1
    };

    static Outcome read(const QByteArray &bytes);
};
