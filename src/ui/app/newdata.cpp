/*
 * Asks for the name and kind of a new data file, which PickData reads back through fileName() and
 * kind() once the dialog is accepted.
 */
#include "ui/app/newdata.h"

#include "ui/app/ui_newdata.h"

#include <QPushButton>

NewData::NewData(QWidget *parent) : QDialog(parent), m_ui(std::make_unique<Ui::NewData>())
{
    m_ui->setupUi(this);
    connect(m_ui->cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_ui->cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_ui->txtName, &QLineEdit::textChanged, this, &NewData::updateOk);
    // Run once by hand, since textChanged has not fired for the starting text.
    updateOk();
    layout()->activate();
}

NewData::~NewData() = default;

QString NewData::fileName() const
{
    return NewDataFile::fileNameFor(m_ui->txtName->text());
}

NewDataFile::Kind NewData::kind() const
{
    return m_ui->optDemo->isChecked() ? NewDataFile::Kind::Demo : NewDataFile::Kind::Empty;
}

void NewData::updateOk()
{
    m_ui->cmdOK->setEnabled(!fileName().isEmpty());
}
