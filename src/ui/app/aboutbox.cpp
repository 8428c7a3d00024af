#include "ui/app/aboutbox.h"

#include "ui/app/ui_aboutbox.h"
#include "ui/common/windowplacement.h"

Aboutbox::Aboutbox(QWidget *parent) : QDialog(parent), m_ui(std::make_unique<Ui::Aboutbox>())
{
    m_ui->setupUi(this);
    WindowPlacement::manage(this);
    m_ui->lblVersion->setText(versionText());
    // Sized before it is shown, so the window system gets its size hints once.
    layout()->activate();
}

Aboutbox::~Aboutbox() = default;
