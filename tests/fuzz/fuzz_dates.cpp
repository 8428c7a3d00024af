// Dates as typed ("m/d/yyyy") and as a file may store them.
#include "core/common/clock.h"
#include "fuzzsupport.h"

// Gives the same text to the typed-date parser and the stored-date reader, and requires each date
// they accept to survive being written and read again. Text that is no date is not an error.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString input = Fuzz::text(data, size);
    const QDateTime typed = Clock::parseMdy(input);
    if (typed.isValid()) {
        // Only the days are compared, since m/d/yyyy has no room for a time; the storage check
        // below compares the whole value.
        Fuzz::require(Clock::parseMdy(Clock::formatMdy(typed)).date() == typed.date(), "m/d/yyyy reads back", input);
        Fuzz::require(Clock::fromStorage(Clock::toStorage(typed)) == typed, "a typed date stores and reads back", input);
    }
    // The quick reader of stored dates agrees with the engine-independent ISO reader.
    Fuzz::require(Clock::dateFromStorage(input) == QDate::fromString(input.left(10), Qt::ISODate),
                  "a stored date reads as the ISO reader reads it", input);
    // Unlike dateFromStorage above, this keeps the time as well, so the round trip covers both.
    const QDateTime stored = Clock::fromStorage(input);
    if (stored.isValid()) {
        Fuzz::require(Clock::fromStorage(Clock::toStorage(stored)) == stored, "a stored date reads back", input);
        Fuzz::require(Clock::wallClock(stored) == stored, "stored dates are wall-clock readings", input);
        const QDate d = stored.date();
        Fuzz::require(Clock::formatMdy(d) == QStringLiteral("%1/%2/%3").arg(d.month()).arg(d.day()).arg(d.year()),
                      "m/d/yyyy is month, day and year", input);
    }
    return 0;
}
