#pragma once

#include <QValidator>
#include <functional>

class Messenger;
class QLineEdit;

/// The rule of one text box over the whole text it would hold, so that typed,
/// pasted and dropped text are judged alike: a change the rule refuses leaves the
/// box as it was. Keys that insert nothing (Delete, Backspace, Home, End, arrows,
/// Ctrl+A/C/X/V/Z) never reach the rule; only the text they leave does. A refused
/// change of the user's beeps when the rule says so; a text the program sets is
/// never refused and never beeps.
class InputValidator : public QValidator {
public:
    enum class Verdict { Accept, Refuse, RefuseBeep };
    using Rule = std::function<Verdict(const QString &text)>;

    /// Sets the rule on the box, which owns it.
    static InputValidator *install(QLineEdit *box, Messenger &messenger, Rule rule);

    /// Whether the rule takes a whole text (the check a dialog's Ok makes).
    bool accepts(const QString &text) const;
    State validate(QString &input, int &pos) const override;

    /// Digits only; others refused with or without a beep.
    static Rule digits(bool beep);
    /// Digits and one "."; anything else refused with beep. With maxWhole > 0 at
    /// most that many digits before the point, with maxDecimals >= 0 at most that
    /// many after it (refused with beep). A second point is refused as `secondPoint` says.
    static Rule decimal(int maxWhole = 0, int maxDecimals = -1, Verdict secondPoint = Verdict::RefuseBeep);
    /// One line of text: line breaks, tabs and other control characters refused with a beep.
    static Rule oneLine();
    /// Everything but one character, which is refused silently.
    static Rule allBut(QChar refused);

private:
    InputValidator(QLineEdit *box, Messenger &messenger, Rule rule);
    void rejected();

    QLineEdit *m_box;
    Messenger &m_messenger;
    Rule m_rule;
    mutable bool m_lastBeeps = false;
};
