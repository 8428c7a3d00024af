#pragma once

#include "core/app/appstate.h"
#include "core/app/datafileframe.h"

#include <QString>
#include <deque>

/// The main window's side of the open routine: picks the data files it was given,
/// in order ("" once they run out), and counts what it was asked to do.
struct RecordingFrame : DataFileFrame {
    explicit RecordingFrame(AppState &s) : state(s) {}
    void pickDataFile() override
    {
        ++picked;
        state.dataFileName = picks.empty() ? QString() : picks.front();
        if (!picks.empty())
            picks.pop_front();
    }
    void closeChildWindows() override { ++childrenClosed; }
    void closeMainWindow() override { ++mainClosed; }
    void dataFileOpened() override { ++opened; }
    void reset() { picked = childrenClosed = mainClosed = opened = 0; }

    AppState &state;
    std::deque<QString> picks;
    int picked = 0;
    int childrenClosed = 0;
    int mainClosed = 0;
    int opened = 0;
};
