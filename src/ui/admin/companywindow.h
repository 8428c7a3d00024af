#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <QWidget>
#include <memory>

class QLineEdit;
class StoredText;
struct UiContext;

namespace Ui {
class CompanyWindow;
}

/// The company information window, a child of the main window's document area:
/// the company block printed on every quote and invoice. It is an administration
/// window: AdmNotifyStatus(true) when it is created and AdmNotifyStatus(false)
/// when it closes (the main window's gate has made the file exclusive).
class CompanyWindow : public QWidget {
    Q_OBJECT
public:
    explicit CompanyWindow(UiContext &ctx, QWidget *parent = nullptr);
    ~CompanyWindow() override;

    /// False when the Admin row could not be read; the user was told and the
    /// window is to be closed.
    bool loaded() const { return m_loaded; }
    /// Why Save refused: the box named is empty.
    static QString emptyBoxMessage(const QString &box)
    {
        return QStringLiteral("The box \"%1\" is empty. Fill in every box: each is printed on your quotes and "
                              "invoices.").arg(box);
    }

protected:
    void closeEvent(QCloseEvent *event) override;
    bool event(QEvent *event) override;

private:
    void load();
    void saveClicked();
    QStringList texts() const;
    /// "&Logo...": a PNG, JPEG or SVG file replaces the shown logo; anything else is refused.
    void chooseLogo();
    void removeLogo();
    /// Shows m_logo, or says what prints without one.
    void showLogo();

    std::unique_ptr<Ui::CompanyWindow> m_ui;
    UiContext &m_ctx;
    QStringList m_stored;                ///< the texts as loaded, in CompanyInfo's order
    QList<StoredText *> m_texts;         ///< the boxes, in the same order
    bool m_loaded = false;
    bool m_unloaded = false;
    QByteArray m_logo;            ///< the logo shown, empty without one
    bool m_logoChanged = false;   ///< Save writes the logo only when the user changed it
    bool m_storedTooLarge = false;  ///< the file holds a logo too large to be read
};
