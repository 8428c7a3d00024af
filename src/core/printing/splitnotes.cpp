/*
 * Cuts a text into at most four pieces by moving a position, counted from 1, forward to the next
 * blank, copying what lies between the start and that blank, and skipping the blanks before the
 * next piece.
 */
#include "core/printing/splitnotes.h"

namespace {
constexpr qsizetype LineLength = 60;
constexpr qsizetype MaxSearch = 61;
}

NoteLines SplitNotes(const QString &comments)
{
    NoteLines lines;
    const qsizetype length = comments.size();
    if (length <= LineLength) {
        lines[0] = comments;
        return lines;
    }
    // Positions count from 1, as the notes' character positions do.
    auto at = [&comments](qsizetype pos) { return comments.at(pos - 1); };
    qsizetype start = 1;
    qsizetype pos = LineLength;
    size_t line = 0;
    while (pos <= length && line < lines.size()) {
        for (qsizetype steps = 0; steps < MaxSearch && pos < length && at(pos) != u' '; ++steps)
            ++pos;
        if (pos >= length && at(pos) != u' ') {
            // No blank before the end: the rest is the last line.
            lines[line] = comments.mid(start - 1);
            break;
        }
        lines[line] = comments.mid(start - 1, pos - start);
        while (pos <= length && at(pos) == u' ')
            ++pos;
        if (pos > length)
            break;
        ++line;
        start = pos;
        // The limit keeps a short remainder in the loop: with 70 characters and a start at 62, pos
        // becomes 70 instead of 122, and the rest becomes the last line.
        pos = qMin(pos + LineLength, length);
    }
    return lines;
}
