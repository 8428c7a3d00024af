/*
 * Connects a rule over whole texts to a line edit's validation. The box offers the text a change
 * would produce to validate(), which runs the rule and remembers whether a refusal should sound.
 * When the box turns the change down it emits inputRejected, and rejected() uses that memory to
 * beep. The rule factories return functions that capture their settings by value, so a rule does
 * not depend on the place that made it.
 */
#include "ui/common/inputvalidator.h"

#include "paint/messenger.h"

#include <QLineEdit>
#include <utility>

namespace {

// Compares with ASCII digits on purpose narrower than QChar::isDigit, which also takes the digits
// of other scripts.
bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace

InputValidator::InputValidator(QLineEdit *box, Messenger &messenger, Rule rule)
    : QValidator(box), m_box(box), m_messenger(messenger), m_rule(std::move(rule))
{
}

// The box becomes the validator's parent and frees it; setValidator alone would not pass
// ownership. The messenger is held by reference and must outlive the box.
InputValidator *InputValidator::install(QLineEdit *box, Messenger &messenger, Rule rule)
{
    auto *validator = new InputValidator(box, messenger, std::move(rule));
    box->setValidator(validator);
    connect(box, &QLineEdit::inputRejected, validator, &InputValidator::rejected);
    return validator;
}

bool InputValidator::accepts(const QString &text) const
{
    return m_rule(text) == Verdict::Accept;
}

// Intermediate is not used, so a rule must accept unfinished texts such as "" or "12." or they
// could not be typed. The beep flag is mutable because this override is const.
QValidator::State InputValidator::validate(QString &input, int &) const
{
    const Verdict v = m_rule(input);
    m_lastBeeps = v == Verdict::RefuseBeep;
    return v == Verdict::Accept ? Acceptable : Invalid;
}

// The flag is cleared as it is read, so one refusal beeps at most once.
void InputValidator::rejected()
{
    // The box is modified only while the user's own change is judged; a text the
    // program sets (a stored value) is taken as it is, without a sound.
    if (std::exchange(m_lastBeeps, false) && m_box->isModified())
        m_messenger.beep();
}

InputValidator::Rule InputValidator::digits(bool beep)
{
    return [beep](const QString &text) {
        for (const QChar c : text) {
            if (!isDigit(c))
                return beep ? Verdict::RefuseBeep : Verdict::Refuse;
        }
        return Verdict::Accept;
    };
}

// With maxWhole 3 and maxDecimals 2, "123.45" has its point at 3 and 6 - 3 - 1 = 2 decimals and is
// accepted; "123.456" has 3 and is refused. An empty text and a lone point pass.
InputValidator::Rule InputValidator::decimal(int maxWhole, int maxDecimals, Verdict secondPoint)
{
    return [=](const QString &text) {
        const qsizetype point = text.indexOf(u'.');
        for (qsizetype i = 0; i < text.size(); ++i) {
            // The scan stops at the first offence from the left: "1.2.x" gets the second point's
            // verdict, "1x.2." the beep for the letter.
            if (text.at(i) == u'.') {
                if (i != point)
                    return secondPoint;
            } else if (!isDigit(text.at(i))) {
                return Verdict::RefuseBeep;
            }
        }
        const qsizetype whole = point < 0 ? text.size() : point;
        if (maxWhole > 0 && whole > maxWhole)
            return Verdict::RefuseBeep;
        if (maxDecimals >= 0 && point >= 0 && text.size() - point - 1 > maxDecimals)
            return Verdict::RefuseBeep;
        return Verdict::Accept;
    };
}

InputValidator::Rule InputValidator::oneLine()
{
    return [](const QString &text) {
        for (const QChar c : text) {
            if (c.category() == QChar::Other_Control)
                return Verdict::RefuseBeep;
        }
        return Verdict::Accept;
    };
}

// One occurrence anywhere refuses the whole change; a pasted text is not stripped of the
// character.
InputValidator::Rule InputValidator::allBut(QChar refused)
{
    return [refused](const QString &text) { return text.contains(refused) ? Verdict::Refuse : Verdict::Accept; };
}
