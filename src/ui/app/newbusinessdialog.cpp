/*
 * Collects a name and a kind for a new data file; the caller reads both through fileName() and
 * kind() after Accepted. Each edit of the name runs updateOk().
 */
#include "ui/app/newbusinessdialog.h"

#include "ui/app/ui_newbusinessdialog.h"

#include <QPushButton>

NewBusinessDialog::NewBusinessDialog(QWidget *parent) : QDialog(parent), m_ui(std::make_unique<Ui::NewBusinessDialog>())
{
    m_ui->setupUi(this);
    connect(m_ui->cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_ui->cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_ui->txtName, &QLineEdit::textChanged, this, &NewBusinessDialog::updateOk);
    // textChanged fires only on a change, so the first state of Ok is set here.
    updateOk();
    layout()->activate();
}

NewBusinessDialog::~NewBusinessDialog() = default;

QString NewBusinessDialog::fileName() const
{
    return NewDataFile::fileNameFor(m_ui->txtName->text());
}

NewDataFile::Kind NewBusinessDialog::kind() const
{
    return m_ui->optDemo->isChecked() ? NewDataFile::Kind::Demo : NewDataFile::Kind::Empty;
}

void NewBusinessDialog::updateOk()
{
    m_ui->cmdOK->setEnabled(!fileName().isEmpty());
}
