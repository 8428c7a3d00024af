#pragma once

#include <QObject>
#include <QPointer>
#include <QTextBrowser>
#include <QString>

class QWidget;

/// The program's help window: shows the help file of the program folder. F1 in
/// any window opens it, above a modal dialog too.
class HelpViewer : public QObject {
    Q_OBJECT
public:
    /// `frame` owns the window when no modal dialog is up.
    HelpViewer(const QString &helpFile, QWidget *frame);
    ~HelpViewer() override;

    /// Shows the help file in the help window (made anew above a modal dialog).
    void open();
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
