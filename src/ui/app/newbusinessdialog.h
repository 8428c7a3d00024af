#pragma once

#include "core/app/newdatafile.h"

#include <QDialog>
#include <memory>

namespace Ui {
class NewBusinessDialog;
}

/// The data-file dialog's "&New...": the new business's name and whether it is
/// empty or the demonstration business. Ok is refused while the name cannot name
/// a file.
class NewBusinessDialog : public QDialog {
    Q_OBJECT
public:
    explicit NewBusinessDialog(QWidget *parent = nullptr);
    ~NewBusinessDialog() override;

    /// The file name for the name typed ("shop" gives "shop.mdb"), "" when none.
    QString fileName() const;
    NewDataFile::Kind kind() const;

private:
    void updateOk();

    std::unique_ptr<Ui::NewBusinessDialog> m_ui;
};
