// Dates as typed ("m/d/yyyy") and as a file may store them.
#include "core/common/clock.h"
#include "fuzzsupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString input = Fuzz::text(data, size);
    const QDateTime typed = Clock::parseMdy(input);
    if (typed.isValid()) {
        Fuzz::require(Clock::parseMdy(Clock::formatMdy(typed)).date() == typed.date(), "m/d/yyyy reads back", input);
        Fuzz::require(Clock::fromStorage(Clock::toStorage(typed)) == typed, "a typed date stores and reads back", input);
    }
    const QDateTime stored = Clock::fromStorage(input);
    if (stored.isValid()) {
        Fuzz::require(Clock::fromStorage(Clock::toStorage(stored)) == stored, "a stored date reads back", input);
        Fuzz::require(Clock::wallClock(stored) == stored, "stored dates are wall-clock readings", input);
        Clock::formatMdy(stored);
    }
    return 0;
}
