#pragma once

#include "core/printing/paper.h"

#include <QCommandLineOption>
#include <optional>

class QCommandLineParser;

/// --paper a4|letter of the commands that write documents; without it the paper
/// of the user's locale, as the program prints without a printer.
class PaperOption {
public:
    static QCommandLineOption option();
    /// The paper asked for; nothing when the option's value is neither name.
    static std::optional<Paper::Size> read(const QCommandLineParser &line);
};
