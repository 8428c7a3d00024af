#pragma once

#include "core/printing/reportcontent.h"

#include <QString>

class QIODevice;

/// A report as comma-separated values (RFC 4180, UTF-8 after a byte-order mark
/// so that spreadsheets read every name right, CRLF line ends): the heading row,
/// then every row of the body except the row of dashes. Cells are written as the
/// report holds them, numbers as plain figures; a text a spreadsheet would run as
/// a formula is written as text.
class ReportCsv {
public:
    enum class ByteOrderMark { Write, Omit };

    /// The whole file, or nothing: false with the reason when it cannot be written.
    static bool write(const ReportContent &content, const QString &fileName, QString *error,
                      ByteOrderMark mark = ByteOrderMark::Write);
    static void write(const ReportContent &content, QIODevice &out, ByteOrderMark mark = ByteOrderMark::Write);
    /// One field: a text starting with "=", "+", "-", "@", a tab or a carriage
    /// return gets a leading "'" unless it is a plain number ("-757", "12.5"); then
    /// quoted when it holds a comma, a double quote or a line break.
    static QString field(const QString &text);
    /// True for the texts field() writes with a leading "'": the ones above, also
    /// after any "'" they start with, so that a reader taking one "'" off gets
    /// back every text as it was.
    static bool guarded(const QString &text);
};
