#pragma once

#include <QObject>
#include <QString>

class Messenger;
class QPlainTextEdit;

/// The rule of a plain-text box (which takes no validator): it holds only the
/// character codes first..last other than control characters, line breaks only
/// when it holds `Lines::Many`, and at most maxLength characters. A typed key that
/// would insert anything else is refused with a beep (Enter too in a one-paragraph
/// box); keys that insert nothing (Delete, Backspace, Home, End, arrows, shortcuts)
/// always pass. Text that arrives otherwise (a paste, a drop) is brought under the
/// same rule: tabs, the characters of `blanks` and (in one paragraph) line breaks
/// become blanks, any other refused character is dropped with a beep, and the text
/// is cut back to maxLength. The text the program sets (stored notes) is taken as it is.
class PlainTextFilter : public QObject {
public:
    enum class Lines { One, Many };

    /// Installs itself on the box and is owned by it.
    PlainTextFilter(QPlainTextEdit *box, Messenger &messenger, ushort first, ushort last, const QString &blanks,
                    int maxLength, Lines lines = Lines::One);

    int maxLength() const { return m_maxLength; }
    void setMaxLength(int maxLength) { m_maxLength = maxLength; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool allowed(QChar c) const;
    bool isBreak(QChar c) const;
    bool becomesBlank(QChar c) const;
    /// Brings the text the user's last change added under the rule.
    void clean();

    QPlainTextEdit *m_box;
    Messenger &m_messenger;
    ushort m_first;
    ushort m_last;
    QString m_blanks;
    int m_maxLength;
    Lines m_lines;
    bool m_cleaning = false;
    int m_changedFrom = -1;  ///< the last change's added text, until it is cleaned
    int m_changedLength = 0;
};
