/*
 * Creates the single editor on first request and hands out the same one until it is destroyed.
 */
#include "ui/quotes/quoteeditorhost.h"

#include "ui/common/windowplacement.h"
#include "ui/quotes/quoteeditor.h"

QuoteEditorHost::QuoteEditorHost(UiContext &ctx, QWidget *parent) : m_ctx(ctx), m_parent(parent) {}

QuoteEditorHost::~QuoteEditorHost()
{
    delete m_editor.data();
}

QuoteEditor *QuoteEditorHost::quoteEditor()
{
    if (!m_editor) {
        m_editor = new QuoteEditor(m_ctx, m_parent);
        WindowPlacement::manage(m_editor);
    }
    return m_editor;
}

void QuoteEditorHost::closeQuoteEditor()
{
    if (!m_editor)
        return;
    m_editor->close();
    // The QPointer turns null here, so the next request builds a new editor.
    delete m_editor.data();
}
