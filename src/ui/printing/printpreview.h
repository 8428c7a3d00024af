#pragma once

#include "core/printing/quotedocument.h"

#include <QDialog>
#include <memory>

struct UiContext;
class QPrinter;

namespace Ui {
class PrintPreview;
}

/// The print preview of `CurrentQuote`: shows the quotation or the invoice as it
/// prints (the printer's paper, layout and fonts, scaled to the window, with zoom),
/// prints either (the invoice only once the quote is invoiced) to the printer of
/// print set-up, or writes it as a PDF file. Opened modally through the dialog seam.
class PrintPreview : public QDialog {
    Q_OBJECT
public:
    /// How the page is scaled: to fit the window, to fit its width, or by a factor.
    enum class Zoom { FitPage, FitWidth, Factor };

    explicit PrintPreview(UiContext &ctx, QWidget *parent = nullptr);
    ~PrintPreview() override;

    /// The whole print request: prepares `quote` (PrepareQuoteForPrint), copies it
    /// into CurrentQuote and shows the preview modally. False when it was refused.
    static bool showFor(UiContext &ctx, QuoteRec &quote, QWidget *parent);

    DocumentKind view() const { return m_view; }
    /// The View menus: redraw the window as this document.
    void viewAs(DocumentKind kind);
    /// The Print menus: the copies question, then each copy.
    void printAs(DocumentKind kind);
    /// "Save as PDF...": the document shown, to a file chosen in a file dialog.
    void saveAsPdf();
    /// "Send by e-mail...": the document shown, to the user's mail program.
    void sendByEmail();
    /// The "Setup" menu: print set-up, then the caption and the page.
    void setup();

    /// "Quote 1042.pdf" / "Invoice 1042.pdf" in the user's documents folder.
    QString proposedPdfName(DocumentKind kind) const;

    Zoom zoomMode() const { return m_zoomMode; }
    /// The page's scale: 1 is its printed size on this screen.
    double zoom() const { return m_zoom; }
    void setZoom(Zoom mode, double factor = 1.0);
    /// Ctrl++ / Ctrl+- and Ctrl+wheel: one step larger or smaller.
    void zoomBy(int steps);

    void done(int result) override;

protected:
    bool event(QEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    void refreshCaption();
    void paintPage(QPainter &painter, const QSize &area);
    void updateSaveEnabled();
    void layoutPage();
    QSizeF paperPixels() const;
    bool writePdf(const QString &fileName, DocumentKind kind, int copies);
    QString askPdfName(DocumentKind kind);

    std::unique_ptr<Ui::PrintPreview> m_ui;
    UiContext &m_ctx;
    QuoteDocument m_document;
    DocumentKind m_view;
    bool m_failureReported = false;
    Zoom m_zoomMode = Zoom::FitPage;
    double m_zoom = 1.0;
    int m_wheelDelta = 0;
};
