#pragma once

#include "core/printing/reportcontent.h"

#include <QString>

class QIODevice;

/// A report as comma-separated values (RFC 4180, UTF-8, CRLF line ends): the
/// heading row, then every row of the body except the row of dashes. Cells are
/// written as the report shows them, numbers as plain figures.
class ReportCsv {
public:
    /// The whole file, or nothing: false with the reason when it cannot be written.
    static bool write(const ReportContent &content, const QString &fileName, QString *error);
    static void write(const ReportContent &content, QIODevice &out);
    /// One field, quoted when it holds a comma, a double quote or a line break.
    static QString field(const QString &text);
};
