#pragma once

struct AppState;
class ContextMenus;
class DialogRunner;
class MainWindowOps;
class PrinterSetup;
class Messenger;
class QuoteEditorHost;

/// What every window is handed by the main window (or by a test).
struct UiContext {
    AppState &state;
    Messenger &messenger;
    DialogRunner &dialogs;
    ContextMenus &menus;
    MainWindowOps &main;
    PrinterSetup &printers;
    /// The one quote editor; set by its owner (the main window, or a test).
    QuoteEditorHost *quoteEditors = nullptr;
};
