#pragma once

/// What the open routine asks of the main window.
class DataFileFrame {
public:
    virtual ~DataFileFrame() = default;
    /// Shows the data-file dialog; it leaves the choice in AppState::DataFileName,
    /// "" when the user cancelled or no data file exists.
    virtual void pickDataFile() = 0;
    /// Closes every window but the main window, each running its own close logic.
    virtual void closeChildWindows() = 0;
    /// Closes the main window: the program ends.
    virtual void closeMainWindow() = 0;
    /// A data file was opened: counters to 0, data menus enabled, the status strip
    /// shows the file name, "Ready" and the tracking switch.
    virtual void dataFileOpened() = 0;
};
