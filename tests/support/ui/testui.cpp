#include "support/ui/testui.h"

#include "core/data/sharedlists.h"

#include <gtest/gtest.h>

TestUi::TestUi(const QString &fileName) : file(fileName)
{
    state.ProgramFolder = file.folder();
    state.DataFileName = file.name();
    state.MainDb = file.open();
    state.messenger = &messenger;
    reload();
    menus = std::make_unique<ContextMenus>(state, &menuOwner);
    ctx = std::make_unique<UiContext>(UiContext{state, messenger, dialogs, *menus, main, printers});
    quoteEditors = std::make_unique<QuoteEditorHost>(*ctx, nullptr);
    ctx->quoteEditors = quoteEditors.get();
}

TestUi::~TestUi() = default;

void TestUi::reload()
{
    if (!state.MainDb)
        return;
    const SharedLists::Outcome o = SharedLists::load(*state.MainDb, state);
    if (o.kind == SharedLists::Outcome::Failed)
        ADD_FAILURE() << "loading shared lists failed: " << o.error.description.toStdString();
}
