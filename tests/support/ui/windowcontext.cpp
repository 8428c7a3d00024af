/*
 * Builds a window's surroundings in dependency order: the state and its lists first, then the
 * menus, the context that uses them, and the quote editor host.
 */
#include "support/ui/windowcontext.h"

#include "core/data/sharedlists.h"

#include <gtest/gtest.h>

WindowContext::WindowContext() = default;

WindowContext::~WindowContext() = default;

void WindowContext::attach(std::unique_ptr<Database> db, const QString &folder, const QString &name)
{
    state.programFolder = folder;
    state.dataFileName = name;
    state.mainDb = std::move(db);
    reload();
    menus = std::make_unique<ContextMenus>(&menuOwner);
    ctx = std::make_unique<UiContext>(UiContext{state, messenger, dialogs, *menus, main, printers});
    quoteEditors = std::make_unique<QuoteEditorHost>(*ctx, nullptr);
    // The host needs the context to exist, so the context learns of the host only afterwards.
    ctx->quoteEditors = quoteEditors.get();
}

void WindowContext::reload()
{
    // Without a database the lists stay as they are and no second failure is added.
    if (!state.mainDb)
        return;
    const SharedLists::Outcome o = SharedLists::load(*state.mainDb, state);
    if (o.kind == SharedLists::Outcome::Failed)
        ADD_FAILURE() << "loading shared lists failed: " << o.error.description.toStdString();
}
