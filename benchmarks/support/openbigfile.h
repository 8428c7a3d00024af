#pragma once

#include "support/ui/windowcontext.h"

#include <QString>

/// A big file (support/bigfile.h) open as the main window holds it, with the
/// surroundings the main window hands its windows.
class OpenBigFile : public WindowContext {
public:
    /// `path` as a BigFile function gives it; empty when the file could not be made.
    explicit OpenBigFile(const QString &path);
    bool ok() const { return state.mainDb != nullptr; }
    /// The demo file of BigFile::Sizes[size] quotes, or the stress file for size
    /// BigFile::Stress, opened once for the whole run.
    static OpenBigFile &sized(int size);
    const QString path;
};
