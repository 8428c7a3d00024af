#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class DataFileDialog;
}
class DialogRunner;
struct UiContext;

/// The data-file dialog: lists the data sources of the data folder (data files
/// *.mdb by file name, server profiles *.tlyserver by their name) and those the
/// user opened from other folders (by their whole path), makes a new business
/// ("&New...") or finds a data source elsewhere ("&Browse..."), and leaves the
/// choice in AppState::DataFileName ("" when cancelled).
class DataFileDialog : public QDialog {
    Q_OBJECT
public:
    explicit DataFileDialog(UiContext &ctx, QWidget *parent = nullptr);
    ~DataFileDialog() override;

    /// Shows the dialog modally through the dialog seam. With no data file to list
    /// it says so and offers New as the default button.
    int run(DialogRunner &dialogs);

    /// The data source of the selected list entry (a file name in the data folder,
    /// else a whole path), "" when none.
    QString selectedName() const;
    bool noFiles() const { return m_noFiles; }
    /// True when the choice is an empty business New just made.
    bool madeEmptyBusiness() const { return m_madeEmpty; }

    static QString hint();
    /// What the dialog says when there is no data file to list.
    static QString noFilesHint(const QString &folder);
    /// What "&Browse..." offers to open.
    static QString browseFilter();

public slots:
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    /// The data sources of `folder`, then the recent ones kept elsewhere.
    static QStringList listedSources(const QString &folder);
    /// How the list names a data source.
    static QString entryText(const QString &source);
    void addEntry(const QString &source);
    void cmdOkClick();
    void cmdCancelClick();
    void cmdNewClick();
    void cmdBrowseClick();
    /// Takes `path` as the choice: by its name when it lies in the data folder,
    /// else by its whole path, remembered as a recent file.
    void choose(const QString &path);

    std::unique_ptr<Ui::DataFileDialog> m_ui;
    UiContext &m_ctx;
    bool m_noFiles = false;
    bool m_madeEmpty = false;
};
