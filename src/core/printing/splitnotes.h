#pragma once

#include <QString>
#include <array>

/// The note lines printed beside the totals.
using NoteLines = std::array<QString, 4>;

/// Splits a quote's comments into at most four lines of about 60 characters,
/// breaking at the first blank after each 60th character (a word longer than 61
/// characters is cut). Lines after the last one are empty.
NoteLines SplitNotes(const QString &comments);
