#pragma once

#include <QObject>
#include <QPointer>
#include <QTextBrowser>
#include <QString>

class QWidget;

/// The program's help window: shows the help file of the program folder. F1 in
/// any window opens it at that window's section, above a modal dialog too; Esc
/// and Ctrl+W close it.
class HelpViewer : public QObject {
    Q_OBJECT
public:
    /// `frame` owns the window when no modal dialog is up.
    HelpViewer(const QString &helpFile, QWidget *frame);
    ~HelpViewer() override;

    /// Shows the help file in the help window (made anew above a modal dialog), at
    /// the section named `section` when there is one.
    void open(const QString &section = QString());
    /// The help section of the window `widget` belongs to ("" for none).
    static QString sectionOf(const QWidget *widget);
    /// The help window, null while it has never been opened.
    QTextBrowser *window() const { return m_window; }
    void closeWindow();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString m_helpFile;
    QWidget *m_frame;
    QPointer<QTextBrowser> m_window;
};
