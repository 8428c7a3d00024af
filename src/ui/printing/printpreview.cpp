#include "ui/printing/printpreview.h"

#include "core/app/appstate.h"
#include "paint/messenger.h"
#include "core/printing/printpreparation.h"
#include "paint/pdfexport.h"
#include "paint/printmessages.h"
#include "paint/windowtarget.h"
#include "ui/common/dialogrunner.h"
#include "ui/common/mainwindowops.h"
#include "ui/common/modaldialog.h"
#include "ui/common/printersetup.h"
#include "ui/common/uicontext.h"
#include "ui/printing/mailsender.h"
#include "ui_printpreview.h"
#include "ui/common/windowplacement.h"

#include <QAction>
#include <QActionGroup>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPrinter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTimer>
#include <QWheelEvent>
#include <cmath>

namespace {
constexpr double ZoomStep = 1.25;
constexpr double MinZoom = 0.1;
constexpr double MaxZoom = 8.0;
constexpr int PaperMargin = 12;  // grey around the sheet when it fits the window
constexpr int WheelStep = 120;   // one notch of a mouse wheel
} // namespace

PrintPreview::PrintPreview(UiContext &ctx, QWidget *parent)
    : QDialog(parent),
      m_ui(std::make_unique<Ui::PrintPreview>()),
      m_ctx(ctx),
      m_document(ctx.state.currentQuote, ctx.state.adminInfo, ctx.state.clock),
      m_view(ctx.state.currentQuote.invoiced ? DocumentKind::Invoice : DocumentKind::Quotation)
{
    m_ui->setupUi(this);
    WindowPlacement::manage(this);
    m_ui->pageLayout->setMenuBar(m_ui->menuBar);
    m_ui->scrPage->setBackgroundRole(QPalette::Dark);
    m_ui->scrPage->viewport()->installEventFilter(this);
    m_ui->picPage->setPainter([this](QPainter &p, const QSize &area) { paintPage(p, area); });
    m_ui->mnuPrintInvoice->setEnabled(m_document.quote().invoiced);

    auto *zoomModes = new QActionGroup(this);
    zoomModes->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (QAction *a : {m_ui->mnuViewFitPage, m_ui->mnuViewFitWidth, m_ui->mnuViewActualSize})
        zoomModes->addAction(a);
    // Ctrl+= too: on most keyboards "+" is the shifted "=".
    m_ui->mnuViewZoomIn->setShortcuts({QKeySequence(QKeySequence::ZoomIn), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    m_ui->mnuViewZoomOut->setShortcuts(QKeySequence::ZoomOut);

    connect(m_ui->mnuSetup, &QAction::triggered, this, &PrintPreview::setup);
    connect(m_ui->mnuViewQuotation, &QAction::triggered, this, [this] { viewAs(DocumentKind::Quotation); });
    connect(m_ui->mnuViewInvoice, &QAction::triggered, this, [this] { viewAs(DocumentKind::Invoice); });
    connect(m_ui->mnuViewFitPage, &QAction::triggered, this, [this] { setZoom(Zoom::FitPage); });
    connect(m_ui->mnuViewFitWidth, &QAction::triggered, this, [this] { setZoom(Zoom::FitWidth); });
    connect(m_ui->mnuViewActualSize, &QAction::triggered, this, [this] { setZoom(Zoom::Factor, 1.0); });
    connect(m_ui->mnuViewZoomIn, &QAction::triggered, this, [this] { zoomBy(1); });
    connect(m_ui->mnuViewZoomOut, &QAction::triggered, this, [this] { zoomBy(-1); });
    connect(m_ui->mnuPrintQuotation, &QAction::triggered, this, [this] { printAs(DocumentKind::Quotation); });
    connect(m_ui->mnuPrintInvoice, &QAction::triggered, this, [this] { printAs(DocumentKind::Invoice); });
    // Ctrl+P prints the document shown, as its own Print entry does.
    auto *printShown = new QAction(this);
    printShown->setShortcut(QKeySequence::Print);
    connect(printShown, &QAction::triggered, this, [this] {
        QAction *entry = m_view == DocumentKind::Invoice ? m_ui->mnuPrintInvoice : m_ui->mnuPrintQuotation;
        if (entry->isEnabled())
            entry->trigger();
    });
    addAction(printShown);
    connect(m_ui->mnuSavePdf, &QAction::triggered, this, &PrintPreview::saveAsPdf);
    connect(m_ui->mnuSendEmail, &QAction::triggered, this, &PrintPreview::sendByEmail);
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
    setZoom(Zoom::FitPage);
}

PrintPreview::~PrintPreview() = default;

bool PrintPreview::showFor(UiContext &ctx, QuoteRec &quote, QWidget *parent)
{
    const PrintPreparation::Outcome ready = PrintPreparation(ctx.state).prepareQuoteForPrint(quote);
    if (!ready.ok()) {
        PrintMessages::tell(ctx.messenger, ready, quote.quoteNum);
        return false;
    }
    ctx.state.currentQuote = quote;
    ModalDialog<PrintPreview> preview(ctx, parent);
    ctx.dialogs.exec(*preview);
    return true;
}

bool PrintPreview::event(QEvent *e)
{
    if (e->type() == QEvent::WindowActivate) {
        m_ctx.main.setStatus(QStringLiteral("Print preview"));
        refreshCaption();
        m_ui->picPage->update();
    }
    return QDialog::event(e);
}

void PrintPreview::done(int result)
{
    m_ctx.main.setStatus(QString());
    QDialog::done(result);
}

void PrintPreview::refreshCaption()
{
    const QPrinter &printer = m_ctx.printers.printer();
    const QString device = printer.printerName().isEmpty() ? QStringLiteral("PDF file") : printer.printerName();
    // Unlike a bare device name, the caption keeps telling that the quote is not invoiced.
    setWindowTitle(QStringLiteral("PRINTER:") + device +
                   (m_document.quote().invoiced ? QString() : QStringLiteral(" (not invoiced)")));
}

void PrintPreview::updateSaveEnabled()
{
    const bool whole = m_view == DocumentKind::Quotation || m_document.quote().invoiced;
    m_ui->mnuSavePdf->setEnabled(whole);
    m_ui->mnuSendEmail->setEnabled(whole);
}

void PrintPreview::sendByEmail()
{
    if (m_view == DocumentKind::Invoice && !m_document.quote().invoiced)
        return;
    MailSender::send(m_ctx, m_document, m_view);
}

void PrintPreview::paintPage(QPainter &painter, const QSize &area)
{
    const QPrinter &printer = m_ctx.printers.printer();
    WindowTarget target(painter, printer.pageLayout(), printer.resolution(), area);
    const std::optional<DrawFailure> failure = m_document.tryDraw(m_view, target);
    if (failure && !m_failureReported) {
        // Shown once per view, after the paint event has ended: a modal message
        // must not run inside a paint event.
        m_failureReported = true;
        QTimer::singleShot(0, this, [this, f = *failure] { PrintMessages::tell(m_ctx.messenger, f); });
    }
}

void PrintPreview::viewAs(DocumentKind kind)
{
    m_view = kind;
    m_failureReported = false;
    updateSaveEnabled();
    m_ui->picPage->update();
}

QSizeF PrintPreview::paperPixels() const
{
    const QSizeF points = m_ctx.printers.printer().pageLayout().fullRect(QPageLayout::Point).size();
    const QWidget *page = m_ui->picPage;
    return QSizeF(points.width() * page->logicalDpiX() / 72.0, points.height() * page->logicalDpiY() / 72.0);
}

void PrintPreview::setZoom(Zoom mode, double factor)
{
    m_zoomMode = mode;
    if (mode == Zoom::Factor)
        m_zoom = qBound(MinZoom, factor, MaxZoom);
    m_ui->mnuViewFitPage->setChecked(mode == Zoom::FitPage);
    m_ui->mnuViewFitWidth->setChecked(mode == Zoom::FitWidth);
    m_ui->mnuViewActualSize->setChecked(mode == Zoom::Factor && std::abs(m_zoom - 1.0) < 1e-9);
    layoutPage();
}

void PrintPreview::zoomBy(int steps)
{
    setZoom(Zoom::Factor, m_zoom * std::pow(ZoomStep, steps));
}

void PrintPreview::layoutPage()
{
    QScrollArea *area = m_ui->scrPage;
    const QSizeF paper = paperPixels();
    const QSize room = area->maximumViewportSize() - QSize(2 * PaperMargin, 2 * PaperMargin);
    if (m_zoomMode == Zoom::FitPage) {
        m_zoom = qMin(room.width() / paper.width(), room.height() / paper.height());
    } else if (m_zoomMode == Zoom::FitWidth) {
        int width = room.width();
        if (paper.height() * width / paper.width() > room.height())
            width -= area->verticalScrollBar()->sizeHint().width();
        m_zoom = width / paper.width();
    }
    m_zoom = qBound(MinZoom, m_zoom, MaxZoom);

    // The point at the centre of the view stays there.
    QWidget *page = m_ui->picPage;
    const QSize viewport = area->viewport()->size();
    QScrollBar *h = area->horizontalScrollBar();
    QScrollBar *v = area->verticalScrollBar();
    const double cx = page->width() > 0 ? (h->value() + viewport.width() / 2.0) / page->width() : 0.5;
    const double cy = page->height() > 0 ? (v->value() + viewport.height() / 2.0) / page->height() : 0.0;
    const QSize size = (paper * m_zoom).toSize();
    page->setFixedSize(size);
    h->setValue(int(cx * size.width() - viewport.width() / 2.0));
    v->setValue(int(cy * size.height() - viewport.height() / 2.0));
    page->update();
}

bool PrintPreview::eventFilter(QObject *watched, QEvent *e)
{
    if (watched == m_ui->scrPage->viewport()) {
        if (e->type() == QEvent::Resize && m_zoomMode != Zoom::Factor) {
            layoutPage();
        } else if (e->type() == QEvent::Wheel) {
            auto *wheel = static_cast<QWheelEvent *>(e);
            if (wheel->modifiers() & Qt::ControlModifier) {
                // Fine-grained wheels send small steps: a notch's worth zooms once.
                m_wheelDelta += wheel->angleDelta().y();
                const int steps = m_wheelDelta / WheelStep;
                m_wheelDelta -= steps * WheelStep;
                if (steps != 0)
                    zoomBy(steps);
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, e);
}

void PrintPreview::setup()
{
    m_ctx.printers.run(m_ctx.dialogs, m_ctx.state, this);
    refreshCaption();
    // The paper may have changed.
    layoutPage();
}

void PrintPreview::printAs(DocumentKind kind)
{
    if (kind == DocumentKind::Invoice && !m_document.quote().invoiced)
        return;
    const int copies = qBound(1, m_ctx.state.printCopies, PrinterSetup::MaxCopies);
    if (copies > 1 &&
        m_ctx.messenger.show(QStringLiteral("Print ") + QString::number(copies) + QStringLiteral(" copies"),
                             QString(), MsgIcon::Question, MsgButtons::YesNo) != MsgAnswer::Yes)
        return;

    QPrinter &printer = m_ctx.printers.printer();
    if (m_ctx.printers.printsOnPrinter()) {
        // One job per copy: the printer must not multiply them again.
        const int chosenCopies = printer.copyCount();
        printer.setCopyCount(1);
        for (int copy = 0; copy < copies; ++copy) {
            if (!m_ctx.printers.printJob(m_ctx.messenger,
                                         [&](DrawTarget &t) { return m_document.tryDraw(kind, t); }))
                break;
        }
        printer.setCopyCount(chosenCopies);
    } else {
        // No printer installed, or print set-up chose a PDF file.
        QString file = m_ctx.printers.chosenPdfFile();
        if (file.isEmpty())
            file = askPdfName(kind);
        if (!file.isEmpty())
            writePdf(file, kind, copies);
    }
}

void PrintPreview::saveAsPdf()
{
    if (m_view == DocumentKind::Invoice && !m_document.quote().invoiced)
        return;
    const QString file = askPdfName(m_view);
    if (file.isEmpty())
        return;
    writePdf(file, m_view, 1);
}

QString PrintPreview::proposedPdfName(DocumentKind kind) const
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty())
        folder = QDir::homePath();
    const QString name = (kind == DocumentKind::Invoice ? QStringLiteral("Invoice ") : QStringLiteral("Quote ")) +
                         m_document.quote().quoteNum + QStringLiteral(".pdf");
    return QDir(folder).filePath(name);
}

QString PrintPreview::askPdfName(DocumentKind kind)
{
    const QString proposed = proposedPdfName(kind);
    // A file dialog starts in the folder the program was started from when the
    // proposed folder does not exist, as the documents folder of a new account may not.
    QDir().mkpath(QFileInfo(proposed).absolutePath());
    return m_ctx.dialogs.saveFileName(this, QStringLiteral("Save as PDF"), proposed,
                                      QStringLiteral("PDF files (*.pdf)"));
}

bool PrintPreview::writePdf(const QString &fileName, DocumentKind kind, int copies)
{
    return PdfExport::write(fileName, m_ctx.printers.printer().pageLayout(), copies, m_ctx.messenger,
                            [this, kind](DrawTarget &t) { return m_document.tryDraw(kind, t); });
}
