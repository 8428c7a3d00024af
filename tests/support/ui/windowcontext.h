#pragma once

#include "core/app/appstate.h"
#include "support/recordingmessenger.h"
#include "support/ui/recordingmainops.h"
#include "support/ui/scripteddialogrunner.h"
#include "ui/common/contextmenus.h"
#include "ui/common/printersetup.h"
#include "ui/common/uicontext.h"
#include "ui/quotes/quoteeditorhost.h"

#include <QWidget>
#include <memory>

/// What the main window hands a window, over a data file already open: recording
/// seams, and the shared lists loaded as the open routine loads them.
class WindowContext {
public:
    WindowContext();
    ~WindowContext();

    /// Takes the open data file `folder` + `name` and builds the context on it.
    void attach(std::unique_ptr<Database> db, const QString &folder, const QString &name);
    /// Reloads AdminInfo and the lists after the file was changed behind the windows.
    void reload();

    AppState state;
    RecordingMessenger messenger;
    ScriptedDialogRunner dialogs;
    RecordingMainOps main;
    QWidget menuOwner;
    std::unique_ptr<ContextMenus> menus;
    PrinterSetup printers;
    std::unique_ptr<UiContext> ctx;
    /// The one quote editor, as the main window keeps it (ctx->quoteEditors).
    std::unique_ptr<QuoteEditorHost> quoteEditors;
};
