#pragma once

#include "ui/common/dialogrunner.h"

#include <QStringList>
#include <deque>
#include <functional>

/// Answers modal dialogs, popups and file choosers from a script. A dialog step
/// gets the real dialog (to fill in and click) and returns its result code.
class ScriptedDialogRunner : public DialogRunner {
public:
    using DialogStep = std::function<int(QDialog &)>;
    using PopupStep = std::function<QAction *(QMenu &)>;

    void onDialog(DialogStep step) { m_dialogs.push_back(std::move(step)); }
    void onPopup(PopupStep step) { m_popups.push_back(std::move(step)); }
    /// Chooses the popup entry whose objectName or text (without "&") matches.
    void choosePopup(const QString &entry);
    void onSaveFile(const QString &name) { m_files.push_back(name); }
    /// The answer of the next file chooser that opens a file ("" cancels it).
    void onOpenFile(const QString &name) { m_openFiles.push_back(name); }

    int exec(QDialog &dialog) override;
    QAction *popup(QMenu &menu, const QPoint &globalPos) override;
    QString saveFileName(QWidget *parent, const QString &caption, const QString &proposed,
                         const QString &filter) override;
    QString openFileName(QWidget *parent, const QString &caption, const QString &folder,
                         const QString &filter) override;

    /// Window titles of the dialogs shown, in order.
    QStringList dialogsShown;
    /// Captions and enabled state of the last popup's entries ("&Edit" / "-&Edit" when disabled).
    QStringList lastPopupEntries;
    QString lastProposedFile;
    /// The file filter the last file chooser to open a file was given.
    QString lastOpenFilter;

private:
    std::deque<DialogStep> m_dialogs;
    std::deque<PopupStep> m_popups;
    std::deque<QString> m_files;
    std::deque<QString> m_openFiles;
};
