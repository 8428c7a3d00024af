#pragma once

#include "support/testdatafile.h"
#include "support/ui/windowcontext.h"

/// Everything a window needs, on a fresh real data file opened shared.
class TestUi : public WindowContext {
public:
    explicit TestUi(const QString &fileName = QStringLiteral("tlydata.mdb"));

    TestDataFile file;
};
