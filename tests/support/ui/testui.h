#pragma once

#include "core/app/appstate.h"
#include "support/recordingmessenger.h"
#include "support/testdatafile.h"
#include "support/ui/recordingmainops.h"
#include "support/ui/scripteddialogrunner.h"
#include "ui/common/contextmenus.h"
#include "ui/common/printersetup.h"
#include "ui/common/uicontext.h"
#include "ui/quotes/quoteeditorhost.h"

#include <QWidget>
#include <memory>

/// Everything a window needs, on a fresh real data file opened shared, with the
/// shared lists loaded as the open routine loads them.
class TestUi {
public:
    explicit TestUi(const QString &fileName = QStringLiteral("tlydata.mdb"));
    ~TestUi();

    /// Reloads AdminInfo and the lists after the fixture changed the file.
    void reload();

    TestDataFile file;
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
