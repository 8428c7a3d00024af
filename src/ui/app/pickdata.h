#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class PickData;
}
class DialogRunner;
struct UiContext;

/// The data-file dialog: lists the data files (*.mdb) of the program folder and
/// leaves the choice in AppState::DataFileName ("" when cancelled or none exists).
class PickData : public QDialog {
    Q_OBJECT
public:
    explicit PickData(UiContext &ctx, QWidget *parent = nullptr);
    ~PickData() override;

    /// Shows the dialog modally through the dialog seam. With no data file in the
    /// folder it tells the user instead and returns Rejected.
    int run(DialogRunner &dialogs);

    /// The selected list entry, "" when none.
    QString selectedName() const;
    bool noFiles() const { return m_noFiles; }

    static QString hint();

public slots:
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void cmdOK_Click();
    void cmdCancel_Click();

    std::unique_ptr<Ui::PickData> m_ui;
    UiContext &m_ctx;
    bool m_noFiles = false;
};
