#pragma once

#include <QPoint>
#include <QString>

class QAction;
class QDialog;
class QMenu;
class QWidget;

/// The seam through which windows open modal dialogs, popup menus and file
/// choosers, so that a test can drive a whole window without a person.
class DialogRunner {
public:
    virtual ~DialogRunner() = default;
    /// Shows the dialog modally; returns its result code.
    virtual int exec(QDialog &dialog) = 0;
    /// Pops the menu up at a global position; returns the chosen action or null.
    virtual QAction *popup(QMenu &menu, const QPoint &globalPos) = 0;
    /// Asks for a file name to save to; empty when cancelled.
    virtual QString saveFileName(QWidget *parent, const QString &caption, const QString &proposed,
                                 const QString &filter) = 0;
    /// Asks for an existing file to read; empty when cancelled.
    virtual QString openFileName(QWidget *parent, const QString &caption, const QString &filter) = 0;
};

/// The real seam: Qt's own modal loops.
class QtDialogRunner : public DialogRunner {
public:
    int exec(QDialog &dialog) override;
    QAction *popup(QMenu &menu, const QPoint &globalPos) override;
    QString saveFileName(QWidget *parent, const QString &caption, const QString &proposed,
                         const QString &filter) override;
    QString openFileName(QWidget *parent, const QString &caption, const QString &filter) override;
};
