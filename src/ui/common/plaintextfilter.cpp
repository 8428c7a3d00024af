#include "ui/common/plaintextfilter.h"

#include "paint/messenger.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>
#include <utility>

PlainTextFilter::PlainTextFilter(QPlainTextEdit *box, Messenger &messenger, ushort first, ushort last,
                                 const QString &blanks, int maxLength, Lines lines)
    : QObject(box), m_box(box), m_messenger(messenger), m_first(first), m_last(last), m_blanks(blanks),
      m_maxLength(maxLength), m_lines(lines)
{
    box->installEventFilter(this);
    connect(box->document(), &QTextDocument::contentsChange, this, [this](int position, int, int added) {
        m_changedFrom = position;
        m_changedLength = added;
    });
    connect(box, &QPlainTextEdit::textChanged, this, &PlainTextFilter::clean);
}

bool PlainTextFilter::isBreak(QChar c) const
{
    return c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator || c == QChar::LineSeparator;
}

bool PlainTextFilter::allowed(QChar c) const
{
    if (isBreak(c))
        return m_lines == Lines::Many;
    return c.unicode() >= m_first && c.unicode() <= m_last && c.category() != QChar::Other_Control;
}

bool PlainTextFilter::becomesBlank(QChar c) const
{
    return c == u'\t' || m_blanks.contains(c) || (isBreak(c) && m_lines == Lines::One);
}

bool PlainTextFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_box || event->type() != QEvent::KeyPress)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    // Shortcuts pass; Ctrl+Alt is AltGr on many keyboards and types characters.
    const Qt::KeyboardModifiers mods = key->modifiers();
    if ((mods & (Qt::ControlModifier | Qt::MetaModifier)) && !(mods & Qt::AltModifier))
        return false;
    // What the key would insert: Enter a line break, others their printable text.
    // Delete arrives with the text "\x7f" on X11 and inserts nothing.
    QString inserted;
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        inserted = QStringLiteral("\n");
    } else {
        for (const QChar c : key->text()) {
            if (c.isPrint())
                inserted += c;
        }
    }
    if (inserted.isEmpty())
        return false;
    for (const QChar c : std::as_const(inserted)) {
        if (!allowed(c)) {
            m_messenger.beep();
            return true;
        }
    }
    const QTextCursor cursor = m_box->textCursor();
    const int kept = m_box->document()->characterCount() - 1 - (cursor.selectionEnd() - cursor.selectionStart());
    return kept + inserted.size() > m_maxLength;
}

void PlainTextFilter::clean()
{
    const int from = std::exchange(m_changedFrom, -1), added = std::exchange(m_changedLength, 0);
    // The text the program sets (stored notes) has no undo step and is taken as it is.
    if (m_cleaning || from < 0 || !m_box->document()->isUndoAvailable())
        return;
    const QString text = m_box->toPlainText();
    // Positions in the plain text are positions in the document (a paragraph break is one).
    QList<std::pair<int, QString>> fixes;
    bool dropped = false;
    for (int i = from; i < from + added && i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (becomesBlank(c)) {
            fixes.append({i, QStringLiteral(" ")});
        } else if (!allowed(c)) {
            fixes.append({i, QString()});
            dropped = true;
        }
    }
    int length = int(text.size());
    for (const auto &fix : std::as_const(fixes))
        length -= fix.second.isEmpty() ? 1 : 0;
    if (fixes.isEmpty() && length <= m_maxLength)
        return;
    m_cleaning = true;
    QTextCursor c(m_box->document());
    // One undo takes back the change and its cleaning together.
    c.joinPreviousEditBlock();
    for (auto it = fixes.crbegin(); it != fixes.crend(); ++it) {
        c.setPosition(it->first);
        c.setPosition(it->first + 1, QTextCursor::KeepAnchor);
        c.insertText(it->second);
    }
    if (length > m_maxLength) {
        c.setPosition(m_maxLength);
        c.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        c.removeSelectedText();
    }
    c.endEditBlock();
    m_cleaning = false;
    if (dropped)
        m_messenger.beep();
}
