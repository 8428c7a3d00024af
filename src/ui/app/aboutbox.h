/*
 * Declares a dialog whose version text is joined at compile time from a literal and the
 * TALLYMAN_VERSION macro.
 */
#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class Aboutbox;
}

/// Help ▸ About: the program's name and version.
class Aboutbox : public QDialog {
    Q_OBJECT
public:
    explicit Aboutbox(QWidget *parent = nullptr);
    ~Aboutbox() override;

    static QString versionText() { return QStringLiteral("Version " TALLYMAN_VERSION); }

private:
    std::unique_ptr<Ui::Aboutbox> m_ui;
};
