#pragma once

struct AppState;
class ContextMenus;
class DialogRunner;
class MainWindowOps;
class PrinterSetup;
class Messenger;

/// What every window is handed by the main window (or by a test).
struct UiContext {
    AppState &state;
    Messenger &messenger;
    DialogRunner &dialogs;
    ContextMenus &menus;
    MainWindowOps &main;
    PrinterSetup &printers;
};
