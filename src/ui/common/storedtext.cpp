/*
 * Fills a one-line or plain-text box and remembers both the stored value and what the box made of
 * it. text() compares the box with the second to decide whether to return the first, so an edit
 * typed back to the same text counts as unchanged. Whichever attach() is used sets just one of
 * m_line and m_plain.
 */
#include "ui/common/storedtext.h"

#include "ui/common/plaintextfilter.h"

#include <QLineEdit>
#include <QPlainTextEdit>

StoredText::StoredText(QObject *box, int limit, QLineEdit *line, QPlainTextEdit *plain, PlainTextFilter *filter)
    : QObject(box), m_limit(limit), m_line(line), m_plain(plain), m_filter(filter)
{
}

StoredText *StoredText::attach(QLineEdit *box)
{
    return new StoredText(box, box->maxLength(), box, nullptr, nullptr);
}

StoredText *StoredText::attach(QPlainTextEdit *box, PlainTextFilter *filter)
{
    return new StoredText(box, filter->maxLength(), nullptr, box, filter);
}

QString StoredText::boxText() const
{
    return m_line ? m_line->text() : m_plain->toPlainText();
}

void StoredText::setBoxText(const QString &text)
{
    // The limit rises to a longer text before it is put and falls back to the
    // box's own after, so neither cuts (the text shown now, nor the one put).
    const int limit = qMax(m_limit, int(text.size()));
    if (m_line) {
        // With m_limit 10, a shown text of 15 and a new one of 12, the limit stays 15 during
        // setText() and then drops to 12.
        m_line->setMaxLength(qMax(limit, m_line->maxLength()));
        m_line->setText(text);
        m_line->setMaxLength(limit);
        m_line->setCursorPosition(0);
    } else {
        m_filter->setMaxLength(limit);
        m_plain->setPlainText(text);
    }
}

void StoredText::show(const QString &stored)
{
    setBoxText(stored);
    m_held = true;
    m_stored = stored;
    // Read back from the box because a widget may alter line breaks; compared with the stored
    // value, that would look like an edit.
    m_shown = boxText();
}

void StoredText::put(const QString &text)
{
    // What show() recorded is kept, so a different text put here counts as a change.
    setBoxText(text);
}

QString StoredText::text() const
{
    return unchanged() ? m_stored : boxText();
}

void StoredText::trim()
{
    const QString now = boxText();
    if (unchanged() || now.trimmed() == now)
        return;
    if (m_line)
        m_line->setText(now.trimmed());
    else
        m_plain->setPlainText(now.trimmed());
}
