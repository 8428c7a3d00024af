#pragma once

#include <QPointer>

class QWidget;
class QuoteEditor;
struct UiContext;

/// Keeps the program's one quote editor. The main window owns the host and hands
/// it to every window through `UiContext::quoteEditors`.
///
/// Opening the editor (the customers window):
///   1. copy the quote record into `state.CurrentQuote`;
///   2. `QuotEdit *editor = ctx.quoteEditors->quoteEditor();` (never null: the
///      editor is created hidden on first use, and again after it was closed);
///   3. `editor->setUp();` then `ctx.dialogs.exec(*editor);`
///   4. when exec returns the editor is hidden; copy `state.CurrentQuote` back and
///      refresh the quote list when `CurrentQuote.Saved` is true.
/// There is no failing SetUp to recover from: asking the host again is enough.
class QuoteEditorHost {
public:
    /// `parent` is the main window (null in tests).
    QuoteEditorHost(UiContext &ctx, QWidget *parent);
    ~QuoteEditorHost();
    QuoteEditorHost(const QuoteEditorHost &) = delete;
    QuoteEditorHost &operator=(const QuoteEditorHost &) = delete;

    /// The editor, created hidden when there is none.
    QuoteEditor *quoteEditor();
    /// Closes the editor as its close box does (its unload handling runs) and
    /// destroys it. The main window calls this before it opens the administration
    /// window, which may change the lists the editor shows.
    void closeQuoteEditor();
    bool hasQuoteEditor() const { return !m_editor.isNull(); }

private:
    UiContext &m_ctx;
    QWidget *m_parent;
    QPointer<QuoteEditor> m_editor;
};
