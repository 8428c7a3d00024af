/*
 * Judges key presses before a text box handles them. The event filter lets shortcuts and editing
 * keys through, gives Enter to its action if one is set, and puts other typed characters to the
 * rule together with the text left once the selection is gone. A length limit is then applied on
 * top of the rule's verdict. Ctrl+V passes as a shortcut, so in a plain-text box the limit is
 * enforced a second time after the text has changed.
 */
#include "ui/common/keyfilter.h"

#include "core/common/messenger.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>

// The box is both parent and watched object, so the filter lives as long as it does. The messenger
// is held by reference and must outlive them.
KeyFilter::KeyFilter(QWidget *box, Messenger &messenger, Rule rule)
    : QObject(box), m_box(box), m_messenger(messenger), m_rule(std::move(rule))
{
    box->installEventFilter(this);
}

// Has no effect on a line edit. A length of 0 or less means no limit.
void KeyFilter::setMaxLength(int length)
{
    auto *edit = qobject_cast<QPlainTextEdit *>(m_box);
    if (!edit)
        return;
    m_maxLength = length;
    connect(edit, &QPlainTextEdit::textChanged, this, [this, edit] {
        const QString text = edit->toPlainText();
        if (m_maxLength > 0 && text.size() > m_maxLength) {
            // Setting the text emits textChanged again, and the nested call stops because the size
            // now equals the limit: with a limit of 10, 14 characters become 10, and 10 > 10 is
            // false. This also clears the undo history and sends the cursor to the start, hence
            // the move to the end.
            edit->setPlainText(text.left(m_maxLength));
            edit->moveCursor(QTextCursor::End);
        }
    });
}

QString KeyFilter::textWithoutSelection() const
{
    if (auto *line = qobject_cast<QLineEdit *>(m_box)) {
        QString text = line->text();
        // Without a selection selectionStart() is -1, so it must not be used unguarded. A text
        // cursor needs no such test: its start and end are then equal and nothing is removed.
        if (line->hasSelectedText())
            text.remove(line->selectionStart(), line->selectedText().size());
        return text;
    }
    if (auto *plain = qobject_cast<QPlainTextEdit *>(m_box)) {
        const QTextCursor c = plain->textCursor();
        QString text = plain->toPlainText();
        text.remove(c.selectionStart(), c.selectionEnd() - c.selectionStart());
        return text;
    }
    return QString();
}

// Returning true swallows the key; false hands it on to the box.
bool KeyFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_box || event->type() != QEvent::KeyPress)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    // Shortcuts pass; Ctrl+Alt is AltGr on many keyboards and types characters.
    const Qt::KeyboardModifiers mods = key->modifiers();
    if ((mods & (Qt::ControlModifier | Qt::MetaModifier)) && !(mods & Qt::AltModifier))
        return false;
    switch (key->key()) {
    // These keys can carry a control character as their text, so without this exit the rule would
    // judge them as typed characters.
    case Qt::Key_Backspace:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Escape:
        return false;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_enter) {
            m_enter();
            return true;
        }
        // With no action set, Enter goes on to the rule like a character.
        break;
    default:
        break;
    }
    const QString typed = key->text();
    if (typed.isEmpty())
        return false;  // arrows, Home, Delete and the like
    // Both Enter keys reach the rule as a carriage return, whatever text the event carries.
    const QChar c = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ? QChar(u'\r') : typed.at(0);
    const QString text = textWithoutSelection();
    Verdict v = m_rule(text, c);
    // The selection is already taken out, so a full box still lets the user type over a selected
    // part: limit 10, 3 of 10 selected, leaves 7 and the key is accepted. At the limit the refusal
    // is silent.
    if (v == Verdict::Accept && m_maxLength > 0 && text.size() >= m_maxLength)
        v = Verdict::Refuse;
    if (v == Verdict::RefuseBeep)
        m_messenger.beep();
    return v != Verdict::Accept;
}

KeyFilter::Rule KeyFilter::digits(bool beep)
{
    return [beep](const QString &, QChar key) {
        if (key >= u'0' && key <= u'9')
            return Verdict::Accept;
        return beep ? Verdict::RefuseBeep : Verdict::Refuse;
    };
}

// With maxWhole 3, the text "123" refuses a fourth digit but takes a point; digits after it are
// not counted.
KeyFilter::Rule KeyFilter::decimal(int maxWhole)
{
    return [maxWhole](const QString &text, QChar key) {
        const bool hasPoint = text.contains(u'.');
        if (key == u'.')
            return hasPoint ? Verdict::RefuseBeep : Verdict::Accept;
        if (key < u'0' || key > u'9')
            return Verdict::RefuseBeep;
        if (maxWhole > 0 && !hasPoint && text.size() >= maxWhole)
            return Verdict::RefuseBeep;
        return Verdict::Accept;
    };
}

// Both ends are included. Enter arrives as code 13, so a range starting at 32 refuses it with a
// beep unless an Enter action is set.
KeyFilter::Rule KeyFilter::codes(ushort first, ushort last)
{
    return [first, last](const QString &, QChar key) {
        return key.unicode() >= first && key.unicode() <= last ? Verdict::Accept : Verdict::RefuseBeep;
    };
}

KeyFilter::Rule KeyFilter::allBut(QChar refused)
{
    return [refused](const QString &, QChar key) { return key == refused ? Verdict::Refuse : Verdict::Accept; };
}
