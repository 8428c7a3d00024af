// The quote's notes split into printed lines, and item descriptions into two.
#include "core/common/splitdescription.h"
#include "core/printing/splitnotes.h"
#include "fuzzsupport.h"

namespace {
QString withoutBlanks(QString s)
{
    return s.remove(u' ');
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString input = Fuzz::text(data, size);
    const NoteLines lines = SplitNotes(input);
    QString joined;
    for (const QString &line : lines) {
        Fuzz::require(input.contains(line), "a note line is a piece of the notes", input);
        joined += line;
    }
    // Lines break only at blanks; what does not fit on four lines is left off.
    Fuzz::require(withoutBlanks(input).startsWith(withoutBlanks(joined)), "the lines keep the notes in order", input);
    if (input.size() <= 60)
        Fuzz::require(lines[0] == input, "short notes are one line", input);

    const DescriptionLines d = SplitDescription(input);
    Fuzz::require(input.contains(u'|') ? d.first + u'|' + d.second == input : d.first == input && d.second.isEmpty(),
                  "the two description lines make the description", input);
    return 0;
}
