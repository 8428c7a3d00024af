#pragma once

#include "core/printing/reportcontent.h"
#include "core/printing/reportengine.h"

#include <QDialog>
#include <QList>
#include <memory>

struct UiContext;
class QAction;

namespace Ui {
class ReportWindow;
}

/// The report window: one of the eight reports, built once from the data file when
/// the window is first shown, drawn page by page on the window (Page Down / Page Up),
/// printed whole on the printer of print set-up, saved as a PDF file exactly as
/// printed, or exported as CSV. Opened modally by the main window after SetUp.
class ReportWindow : public QDialog {
    Q_OBJECT
public:
    explicit ReportWindow(UiContext &ctx, QWidget *parent = nullptr);
    ~ReportWindow() override;

    /// The report kind (1-8) and its option.
    void setUp(int kind, int option);
    /// Builds the report the first time, then draws it; a report that cannot be
    /// built closes the window.
    void showReport();

    int repType() const { return m_repType; }
    int repOption() const { return m_repOption; }
    bool drawn() const { return m_drawn; }
    const ReportContent &content() const { return m_content; }
    int screenFontSize() const { return m_engine.screenFontSize; }

    /// The font menu: 0 small (8), 1 medium (10), 2 large (12).
    void chooseFont(int index);
    void print();
    void saveAsPdf();
    void exportCsv();
    void setup();
    /// Shows page `page` (0-based) of the window's pages.
    void showPage(int page);
    /// "Go to page...": asks for a page number and shows that page.
    void goToPage();
    /// "Find...": asks for a text and shows the next page, after the one shown and
    /// round to the first, whose rows hold it (letter case aside).
    void find();
    /// The page that holds `text` from page `from` on (round to the first), or -1.
    int pageHolding(const QString &text, int from) const;
    int page() const { return m_page; }
    int pageCount() const { return int(m_pages.size()); }

    /// The report's title as a file name in the user's documents folder.
    QString proposedFileName(const QString &suffix) const;

    void done(int result) override;

protected:
    bool event(QEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    void fitScreenFont();
    void refreshCaption();
    void checkFontEntry();
    void layoutPages();
    /// How much the page is magnified: the whole page in `room` when its text then
    /// reads at least at the size of the program's own text, else that size, scrolled.
    qreal zoom(const QSize &room) const;
    /// The page at its magnification, scrolled when it is taller than the window.
    void fitPicture();
    void paintReport(QPainter &painter, const QSize &area);
    QString askFileName(const QString &caption, const QString &suffix, const QString &filter);
    bool writePdf(const QString &fileName);

    std::unique_ptr<Ui::ReportWindow> m_ui;
    UiContext &m_ctx;
    ReportContent m_content;
    ReportEngine m_engine;
    QList<QAction *> m_fontEntries;
    int m_repType = 0;
    int m_repOption = 0;
    bool m_drawn = false;
    bool m_built = false;
    /// The page the report is laid out on: the window's design size. It is drawn
    /// magnified to fill the window, so its text reads at the window's size.
    QSize m_surface;
    QString m_findText;
    QList<int> m_pages;
    int m_page = 0;
    bool m_failureReported = false;
};
