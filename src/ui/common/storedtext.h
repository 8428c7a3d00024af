#pragma once

#include <QObject>
#include <QString>

class PlainTextFilter;
class QLineEdit;
class QPlainTextEdit;

/// A box that shows a stored value. The box's limit stops typing, never a text
/// the program puts in: a stored value longer than the limit is shown whole, and
/// the box then takes no more characters than that value has. Left as it was
/// shown, the box gives the stored value back exactly (blanks and all), so a Save
/// writes what the file held for every field the user did not change.
class StoredText : public QObject {
public:
    /// Attaches to a one-line box (which owns it); the box's max length now is its limit.
    static StoredText *attach(QLineEdit *box);
    /// Attaches to a plain-text box, whose filter keeps the limit.
    static StoredText *attach(QPlainTextEdit *box, PlainTextFilter *filter);

    /// Shows a stored value whole; text() gives it back while the box holds it.
    void show(const QString &stored);
    /// Puts a text the program made (a copy of another box) whole.
    void put(const QString &text);
    /// The box's text; the stored value exactly while the box shows it unchanged.
    QString text() const;
    /// Whether the box still shows the stored value as it was shown.
    bool unchanged() const { return m_held && boxText() == m_shown; }
    /// Trims the blanks around a changed text in the box; a stored value stays as it is.
    void trim();

private:
    StoredText(QObject *box, int limit, QLineEdit *line, QPlainTextEdit *plain, PlainTextFilter *filter);
    QString boxText() const;
    void setBoxText(const QString &text);

    int m_limit;
    QLineEdit *m_line;
    QPlainTextEdit *m_plain;
    PlainTextFilter *m_filter;
    bool m_held = false;
    QString m_stored;
    QString m_shown;  ///< the stored value as the box shows it
};
