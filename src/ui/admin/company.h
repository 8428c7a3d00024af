#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>
#include <memory>

class QLineEdit;
class StoredText;
struct UiContext;

namespace Ui {
class Company;
}

/// The company information window, a child of the main window's document area:
/// the company block printed on every quote and invoice. It is an administration
/// window: AdmNotifyStatus(true) when it is created and AdmNotifyStatus(false)
/// when it closes (the main window's gate has made the file exclusive).
class Company : public QWidget {
    Q_OBJECT
public:
    explicit Company(UiContext &ctx, QWidget *parent = nullptr);
    ~Company() override;

    /// False when the Admin row could not be read; the user was told and the
    /// window is to be closed.
    bool loaded() const { return m_loaded; }

protected:
    void closeEvent(QCloseEvent *event) override;
    bool event(QEvent *event) override;

private:
    void load();
    void saveClicked();
    QStringList texts() const;

    std::unique_ptr<Ui::Company> m_ui;
    UiContext &m_ctx;
    QStringList m_stored;                ///< the texts as loaded, in CompanyInfo's order
    QList<StoredText *> m_texts;         ///< the boxes, in the same order
    bool m_loaded = false;
    bool m_unloaded = false;
};
