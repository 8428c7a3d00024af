/*
 * Declares a dialog showing the program version; TALLYMAN_VERSION must be a string literal, as it
 * is joined at compile time.
 */
#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class AboutDialog;
}

/// Help ▸ About: the program's name and version.
class AboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit AboutDialog(QWidget *parent = nullptr);
    ~AboutDialog() override;

    static QString versionText() { return QStringLiteral("Version " TALLYMAN_VERSION); }

private:
    std::unique_ptr<Ui::AboutDialog> m_ui;
};
