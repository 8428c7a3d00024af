#include "ui/printing/preview.h"

#include "core/app/appstate.h"
#include "core/common/messenger.h"
#include "core/printing/printpreparation.h"
#include "paint/pagetarget.h"
#include "paint/pdfexport.h"
#include "paint/windowtarget.h"
#include "ui/common/dialogrunner.h"
#include "ui/common/mainwindowops.h"
#include "ui/common/modaldialog.h"
#include "ui/common/printersetup.h"
#include "ui/common/uicontext.h"
#include "ui_preview.h"

#include <QDir>
#include <QGuiApplication>
#include <QPrinter>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>

Preview::Preview(UiContext &ctx, QWidget *parent)
    : QDialog(parent),
      m_ui(std::make_unique<Ui::Preview>()),
      m_ctx(ctx),
      m_document(ctx.state.CurrentQuote, ctx.state.AdminInfo, ctx.state.clock, ctx.messenger),
      m_view(ctx.state.CurrentQuote.Invoiced ? DocumentKind::Invoice : DocumentKind::Quotation)
{
    m_ui->setupUi(this);
    m_ui->pageLayout->setMenuBar(m_ui->menuBar);
    m_ui->picPage->setPainter([this](QPainter &p, const QSize &area) { paintPage(p, area); });
    m_document.selectFonts(DocumentFonts::forPreview());
    m_ui->mnuPrintInvoice->setEnabled(m_document.quote().Invoiced);

    connect(m_ui->mnuSetup, &QAction::triggered, this, &Preview::setup);
    connect(m_ui->mnuViewQuotation, &QAction::triggered, this, [this] { viewAs(DocumentKind::Quotation); });
    connect(m_ui->mnuViewInvoice, &QAction::triggered, this, [this] { viewAs(DocumentKind::Invoice); });
    connect(m_ui->mnuPrintQuotation, &QAction::triggered, this, [this] { printAs(DocumentKind::Quotation); });
    connect(m_ui->mnuPrintInvoice, &QAction::triggered, this, [this] { printAs(DocumentKind::Invoice); });
    connect(m_ui->mnuSavePdf, &QAction::triggered, this, &Preview::saveAsPdf);
    connect(m_ui->mnuExit, &QAction::triggered, this, &QDialog::reject);

    // A page-shaped window, centred on the screen.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect free = screen->availableGeometry();
        const int height = qMin(free.height() * 9 / 10, 1000);
        resize(height * 17 / 22, height);
        move(free.center() - rect().center());
    }
    updateSaveEnabled();
    refreshCaption();
}

Preview::~Preview() = default;

bool Preview::showFor(UiContext &ctx, QuoteRec &quote, QWidget *parent)
{
    if (!PrintPreparation(ctx.state).PrepareQuoteForPrint(quote))
        return false;
    ctx.state.CurrentQuote = quote;
    ModalDialog<Preview> preview(ctx, parent);
    ctx.dialogs.exec(*preview);
    return true;
}

bool Preview::event(QEvent *e)
{
    if (e->type() == QEvent::WindowActivate) {
        m_ctx.main.SetStatus(QStringLiteral("Print preview"));
        refreshCaption();
        m_document.selectFonts(DocumentFonts::forPreview());
        m_ui->picPage->update();
    }
    return QDialog::event(e);
}

void Preview::done(int result)
{
    m_ctx.main.SetStatus(QString());
    QDialog::done(result);
}

void Preview::refreshCaption()
{
    const QPrinter &printer = m_ctx.printers.printer();
    const QString device = printer.printerName().isEmpty() ? QStringLiteral("PDF file") : printer.printerName();
    // Unlike a bare device name, the caption keeps telling that the quote is not invoiced.
    setWindowTitle(QStringLiteral("PRINTER:") + device +
                   (m_document.quote().Invoiced ? QString() : QStringLiteral(" (not invoiced)")));
}

void Preview::updateSaveEnabled()
{
    m_ui->mnuSavePdf->setEnabled(m_view == DocumentKind::Quotation || m_document.quote().Invoiced);
}

void Preview::paintPage(QPainter &painter, const QSize &area)
{
    const QSizeF page = m_ctx.printers.printer().pageLayout().paintRect(QPageLayout::Point).size();
    WindowTarget target(painter, page, area);
    const std::optional<DrawFailure> failure = m_document.tryDraw(m_view, target);
    if (failure && !m_failureReported) {
        // Shown once per view, after the paint event has ended.
        m_failureReported = true;
        QTimer::singleShot(0, this, [this, f = *failure] { f.report(m_ctx.messenger); });
    }
}

void Preview::viewAs(DocumentKind kind)
{
    m_view = kind;
    m_failureReported = false;
    m_document.selectFonts(DocumentFonts::forPreview());
    updateSaveEnabled();
    m_ui->picPage->update();
}

void Preview::setup()
{
    m_ctx.printers.run(m_ctx.dialogs, m_ctx.state, this);
    refreshCaption();
    m_ui->picPage->update();
}

bool Preview::printsOnPrinter() const
{
    const QPrinter &printer = m_ctx.printers.printer();
    return printer.outputFormat() == QPrinter::NativeFormat && !printer.printerName().isEmpty();
}

void Preview::printAs(DocumentKind kind)
{
    if (kind == DocumentKind::Invoice && !m_document.quote().Invoiced)
        return;
    const int copies = qBound(1, m_ctx.state.PrintCopies, PrinterSetup::MaxCopies);
    if (copies > 1 &&
        m_ctx.messenger.show(QStringLiteral("Print ") + QString::number(copies) + QStringLiteral(" copies"),
                             QString(), MsgIcon::Question, MsgButtons::YesNo) != MsgAnswer::Yes)
        return;

    m_document.selectFonts(DocumentFonts::forPrinter());
    QPrinter &printer = m_ctx.printers.printer();
    if (printsOnPrinter()) {
        // One job per copy: the printer must not multiply them again.
        const int chosenCopies = printer.copyCount();
        printer.setCopyCount(1);
        for (int copy = 0; copy < copies; ++copy) {
            PageTarget target(printer, printer.printerName());
            const bool drawn = m_document.draw(kind, target);
            try {
                target.EndDoc();
            } catch (const DrawFailure &e) {
                e.report(m_ctx.messenger);
                break;
            }
            if (!drawn)
                break;
        }
        printer.setCopyCount(chosenCopies);
    } else {
        // No printer installed, or print set-up chose a PDF file.
        QString file = printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName() : QString();
        if (file.isEmpty())
            file = askPdfName(kind);
        if (!file.isEmpty())
            writePdf(file, kind, copies);
    }
    m_document.selectFonts(DocumentFonts::forPreview());
}

void Preview::saveAsPdf()
{
    if (m_view == DocumentKind::Invoice && !m_document.quote().Invoiced)
        return;
    const QString file = askPdfName(m_view);
    if (file.isEmpty())
        return;
    m_document.selectFonts(DocumentFonts::forPrinter());
    writePdf(file, m_view, 1);
    m_document.selectFonts(DocumentFonts::forPreview());
}

QString Preview::proposedPdfName(DocumentKind kind) const
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString name = (kind == DocumentKind::Invoice ? QStringLiteral("Invoice ") : QStringLiteral("Quote ")) +
                         m_document.quote().QuoteNum + QStringLiteral(".pdf");
    return QDir(folder).filePath(name);
}

QString Preview::askPdfName(DocumentKind kind)
{
    return m_ctx.dialogs.saveFileName(this, QStringLiteral("Save as PDF"), proposedPdfName(kind),
                                      QStringLiteral("PDF files (*.pdf)"));
}

bool Preview::writePdf(const QString &fileName, DocumentKind kind, int copies)
{
    return PdfExport::write(fileName, m_ctx.printers.printer().pageLayout(), copies, m_ctx.messenger,
                            [this, kind](DrawTarget &t) { return m_document.draw(kind, t); });
}
