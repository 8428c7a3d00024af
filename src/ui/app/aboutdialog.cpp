#include "ui/app/aboutdialog.h"

#include "ui/app/ui_aboutdialog.h"
#include "ui/common/windowplacement.h"

AboutDialog::AboutDialog(QWidget *parent) : QDialog(parent), m_ui(std::make_unique<Ui::AboutDialog>())
{
    m_ui->setupUi(this);
    WindowPlacement::manage(this);
    m_ui->lblVersion->setText(versionText());
    // Sized before it is shown, so the window system gets its size hints once.
    layout()->activate();
}

AboutDialog::~AboutDialog() = default;
