#pragma once

#include "core/app/appstate.h"

#include <QString>
#include <cstddef>
#include <cstdint>

/// What the fuzz targets share: the input as text, a stop that libFuzzer
/// reports as a finding, and a small data file of ours to run stored text through.
namespace Fuzz {

/// The input as the program would receive it from a box, a file or the clipboard.
QString text(const uint8_t *data, size_t size);

/// A broken rule: ends the run so that libFuzzer keeps the input that did it.
[[noreturn]] void fail(const char *rule, const QString &input);
inline void require(bool holds, const char *rule, const QString &input)
{
    if (!holds)
        fail(rule, input);
}

/// A data file made by the schema writer in a temporary folder, open shared, with
/// customer 1, items "A" (goods, 12.50) and "S" (Service, 40.00) and quote 1.
AppState &dataFile();

} // namespace Fuzz
