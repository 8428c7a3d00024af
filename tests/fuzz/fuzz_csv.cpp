// CSV files from anywhere read without harm, and every table the writer writes read back whole.
#include "core/printing/csvreader.h"
#include "core/printing/reportcontent.h"
#include "core/printing/reportcsv.h"
#include "fuzzsupport.h"

#include <QBuffer>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const CsvReader::Outcome read = CsvReader::read(bytes);
    const QString input = Fuzz::text(data, size);
    Fuzz::require(read.records.size() == read.lines.size(), "every record has its line", input);
    for (qsizetype i = 1; i < read.lines.size(); ++i)
        Fuzz::require(read.lines.at(i) > read.lines.at(i - 1), "records come on later lines", input);
    Fuzz::require(read.error == CsvReader::Error::None || (read.records.isEmpty() && read.errorLine >= 1),
                  "a refused file gives no records and names a line", input);

    // The input as cells: "\x01" ends a cell; rows of a fixed width under headings A, B, ...
    const int columns = 2 + (size > 0 ? data[0] % 3 : 0);
    ReportContent table;
    table.colCount = columns;
    for (int c = 0; c < columns; ++c)
        table.colHead << QString(QChar(u'A' + c));
    QStringList cells = input.split(u'\x01');
    while (cells.size() % columns != 0)
        cells << QString();
    table.repCells = cells;
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    ReportCsv::write(table, out);
    const CsvReader::Outcome back = CsvReader::read(out.data());
    Fuzz::require(back.error == CsvReader::Error::None, "the writer's file reads", input);
    QList<QStringList> expected{table.colHead};
    for (qsizetype r = 0; r < cells.size(); r += columns) {
        const QStringList row = cells.mid(r, columns);
        // A row of empty cells is a blank line to the reader.
        if (!std::all_of(row.cbegin(), row.cend(), [](const QString &c) { return c.isEmpty(); }))
            expected << row;
    }
    // Text that is not whole UTF-16 cannot be written as UTF-8; such cells come back changed.
    if (QString::fromUtf8(input.toUtf8()) == input)
        Fuzz::require(back.records == expected, "every cell comes back as written", input);
    return 0;
}
