#pragma once

#include <QObject>
#include <QString>
#include <functional>

class Messenger;
class QWidget;

/// Key filtering of one text box (line or plain-text edit): every typed character
/// is taken, refused silently or refused with a beep by the box's rule. Backspace,
/// navigation keys, Tab, Esc and shortcuts always pass; the rule sees the text as
/// it would stand without the selected part (which the key would replace).
class KeyFilter : public QObject {
public:
    enum class Verdict { Accept, Refuse, RefuseBeep };
    using Rule = std::function<Verdict(const QString &text, QChar key)>;

    /// Installs itself on the box and is owned by it.
    KeyFilter(QWidget *box, Messenger &messenger, Rule rule);

    /// Enter runs this instead of going through the rule.
    void setEnterAction(std::function<void()> action) { m_enter = std::move(action); }
    /// Most characters a plain-text box takes; longer text (a paste) is cut back.
    void setMaxLength(int length);

    /// Digits only; others refused with or without a beep.
    static Rule digits(bool beep);
    /// Digits and one "."; others and a second "." refused with beep. With
    /// maxWhole > 0, a digit typed into a text of maxWhole or more characters
    /// without a "." is refused with beep (at most maxWhole digits before the point).
    static Rule decimal(int maxWhole = 0);
    /// Character codes first..last; others refused with beep.
    static Rule codes(ushort first, ushort last);
    /// Everything but one character, which is refused silently.
    static Rule allBut(QChar refused);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString textWithoutSelection() const;

    QWidget *m_box;
    Messenger &m_messenger;
    Rule m_rule;
    std::function<void()> m_enter;
    int m_maxLength = 0;
};
