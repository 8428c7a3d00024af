/*
 * Runs the import and export of items or customers from a menu placed above a window. An import
 * reads the picked file into memory once, and the same bytes go through a check with default
 * options, a preview that is handed the same check, and the write. Any stage can end the run with
 * false, and only a plan marked as written gives true, which is what lets the menu call its
 * callback. The kind chooses the titles, the object names and the core class used at each stage.
 */
#include "ui/common/csvtransfer.h"

#include "core/app/appstate.h"
#include "paint/messenger.h"
#include "core/customers/customerimport.h"
#include "core/customers/customertransfer.h"
#include "core/data/database.h"
#include "core/data/sharedlists.h"
#include "core/inventory/itemtransfer.h"
#include "ui/common/dialogrunner.h"
#include "ui/common/uicontext.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QProgressDialog>

namespace {

/// Imports of fewer rows end before a progress bar would help.
constexpr int ProgressShownFrom = 1000;
const QString CsvFilter = QStringLiteral("CSV files (*.csv *.CSV);;All files (*)");

QString noun(CsvTransfer::Kind kind)
{
    // The word serves both the progress text ("Writing items...") and the proposed export file
    // name (items.csv), so a change here alters both.
    return kind == CsvTransfer::Kind::Items ? QStringLiteral("items") : QStringLiteral("customers");
}

} // namespace

QMenu *CsvTransfer::addMenu(UiContext &ctx, QWidget *window, Kind kind, std::function<void()> imported)
{
    const bool items = kind == Kind::Items;
    auto *bar = new QMenuBar(window);
    bar->setObjectName(QStringLiteral("mnuBar"));
    // Letters neither the main window's menu bar nor the window's own buttons mark: Alt+N and Alt+T.
    QMenu *menu = bar->addMenu(items ? QStringLiteral("I&nventory") : QStringLiteral("Cus&tomers"));
    menu->setObjectName(items ? QStringLiteral("mnuInventory") : QStringLiteral("mnuCustomers"));
    QAction *import = menu->addAction(items ? QStringLiteral("&Import items...") : QStringLiteral("&Import customers..."));
    import->setObjectName(items ? QStringLiteral("mnuImportItems") : QStringLiteral("mnuImportCustomers"));
    QAction *exportAction =
        menu->addAction(items ? QStringLiteral("&Export items...") : QStringLiteral("&Export customers..."));
    exportAction->setObjectName(items ? QStringLiteral("mnuExportItems") : QStringLiteral("mnuExportCustomers"));
    // The window is the connection's context object, so the connection ends with it. `ctx` is held
    // by reference and must outlive the window, while `imported` is copied and may be empty, hence
    // the test before the call.
    QObject::connect(import, &QAction::triggered, window, [&ctx, window, kind, imported] {
        if (importFile(ctx, window, kind) && imported)
            imported();
    });
    QObject::connect(exportAction, &QAction::triggered, window, [&ctx, window, kind] { exportFile(ctx, window, kind); });
    // The layout keeps the bar above its contents and makes room for it. The window therefore
    // needs its layout before addMenu is called; without one the bar is a child that nothing
    // positions.
    if (window->layout())
        window->layout()->setMenuBar(bar);
    return menu;
}

namespace {

/// The bytes of the file the user picks; false when none is picked or it cannot be read.
bool readChosenFile(UiContext &ctx, QWidget *parent, const QString &title, QString *name, QByteArray *bytes)
{
    *name = ctx.dialogs.openFileName(parent, title, QDir::homePath(), CsvFilter);
    // An empty name means the user cancelled, which ends the import without a message.
    if (name->isEmpty())
        return false;
    QFile file(*name);
    // The name can still fail to open, for example when the file is locked or access is denied, so
    // the system's reason is shown.
    if (!file.open(QIODevice::ReadOnly)) {
        ctx.messenger.alert(
            QStringLiteral("Can't read %1: %2").arg(QDir::toNativeSeparators(*name), file.errorString()),
            QStringLiteral("ERROR"), MsgIcon::Exclamation);
        return false;
    }
    *bytes = file.readAll();
    return true;
}

/// False, with the words, when the file cannot be read as a table or names none of the columns it needs.
bool tableReadable(UiContext &ctx, const QString &name, const ImportPlan &first)
{
    // The broken quote is reported before missing columns, because an open quote can swallow the
    // text after it and make any finding about the columns misleading.
    if (first.readError == CsvReader::Error::UnterminatedQuote) {
        ctx.messenger.alert(QStringLiteral("%1 line %2: a quote is not closed.")
                                .arg(QDir::toNativeSeparators(name))
                                .arg(first.readErrorLine),
                            QStringLiteral("ERROR"), MsgIcon::Information);
        return false;
    }
    // All the missing headings go into one message, joined by commas, so the user can mend the
    // file in one go.
    if (!first.missingHeadings.isEmpty()) {
        ctx.messenger.alert(QStringLiteral("%1 has no column %2.")
                                .arg(QDir::toNativeSeparators(name), first.missingHeadings.join(QStringLiteral(", "))),
                            QStringLiteral("ERROR"), MsgIcon::Information);
        return false;
    }
    return true;
}

/// Writes the accepted rows, with a progress bar a long import can be cancelled from.
DbError writeAccepted(UiContext &ctx, QWidget *parent, CsvTransfer::Kind kind, const QString &title,
                      const QByteArray &bytes, const ImportPlan::Options &options, ImportPlan *plan)
{
    std::unique_ptr<QProgressDialog> progress;
    // The writer calls this with the rows done and the total; true lets it go on and false asks it
    // to stop. With a total of 999 it answers true at once and no bar is ever made, while 1000
    // rows get one.
    const ImportPlan::Progress step = [&](int done, int total) {
        if (total < ProgressShownFrom)
            return true;
        // The bar is made on the first call that needs it, because the total is known only then.
        // Later calls reuse it, and the unique_ptr removes it on return.
        if (!progress) {
            progress = std::make_unique<QProgressDialog>(QStringLiteral("Writing %1...").arg(noun(kind)),
                                                         QStringLiteral("&Cancel"), 0, total, parent);
            progress->setObjectName(QStringLiteral("ImportProgress"));
            progress->setWindowTitle(title);
            // Events are handled while rows are being written, so the other windows must be
            // blocked; otherwise the user could start another action in the middle of the write.
            progress->setWindowModality(Qt::ApplicationModal);
            // Zero replaces Qt's usual wait of some seconds before a progress dialog appears.
            progress->setMinimumDuration(0);
        }
        progress->setValue(done);
        // Lets a waiting click on Cancel arrive before wasCanceled is read on the next line.
        QApplication::processEvents();
        return !progress->wasCanceled();
    };
    Database &db = ctx.state.db();
    BusyPointer busy(ctx.messenger);
    // In the window the user has decided after the preview: the accepted rows are written.
    return kind == CsvTransfer::Kind::Items
               ? ItemTransfer::write(db, bytes, options, true, ctx.state.clock.now(), plan, step)
               : CustomerImport::write(db, bytes, options, true, ctx.state.clock.now(), plan, step);
}

/// Tells how the import ended; true when it wrote.
bool reportImport(UiContext &ctx, const QString &title, const DbError &e, const ImportPlan &plan)
{
    // The outcomes are tested from the most to the least specific: an error, then a cancel, then a
    // plan that wrote nothing. A cancelled run is thus told as cancelled and not as an import
    // without acceptable rows.
    if (e) {
        ctx.messenger.alert(QStringLiteral("Could not import:") + e.description, QStringLiteral("ERROR"),
                            MsgIcon::Exclamation);
        return false;
    }
    if (plan.cancelled) {
        ctx.messenger.show(QStringLiteral("The import was cancelled; nothing was written."),
                           QStringLiteral("Cancelled"), MsgIcon::Information);
        return false;
    }
    // This is a normal end without an error, so the counts are shown to explain why no row went
    // in.
    if (!plan.written) {
        ctx.messenger.alert(QStringLiteral("Nothing was written: ") + ImportPreview::countsText(plan) + u'.',
                            title, MsgIcon::Information);
        return false;
    }
    // New categories or accounts join the lists the windows offer.
    if (!plan.newNames.isEmpty())
        SharedLists::load(ctx.state.db(), ctx.state);
    ctx.messenger.show(QStringLiteral("Imported: ") + ImportPreview::countsText(plan) +
                           QStringLiteral(".\nBackup copy: ") + QDir::toNativeSeparators(plan.backup),
                       title, MsgIcon::Information);
    return true;
}

}  // namespace

bool CsvTransfer::importFile(UiContext &ctx, QWidget *parent, Kind kind)
{
    const bool items = kind == Kind::Items;
    const QString title = items ? QStringLiteral("Import items") : QStringLiteral("Import customers");
    QString name;
    QByteArray bytes;
    if (!readChosenFile(ctx, parent, title, &name, &bytes))
        return false;
    Database &db = ctx.state.db();
    // One check serves both the first look at the file and the preview, which runs it with the
    // options it is given. It captures locals by reference, so it is valid only until importFile
    // returns; the preview lives on the same stack and ends before them. It shows its own database
    // error, so a caller only needs to stop on false.
    const auto check = [&](const ImportPlan::Options &options, ImportPlan *plan) {
        const DbError e =
            items ? ItemTransfer::check(db, bytes, options, plan) : CustomerImport::check(db, bytes, options, plan);
        if (e)
            ctx.messenger.alert(QStringLiteral("Could not read the data file:") + e.description,
                                QStringLiteral("ERROR"), MsgIcon::Exclamation);
        return !e;
    };
    // The first check uses default options and its plan serves only to find an unreadable table,
    // so the user never sees a preview of such a file.
    ImportPlan first;
    if (!check({}, &first) || !tableReadable(ctx, name, first))
        return false;

    ImportPreview preview(kind, name, check, parent);
    if (ctx.dialogs.exec(preview) != QDialog::Accepted)
        return false;
    // The write fills a fresh plan from the bytes and the options chosen in the preview, so the
    // final report counts what this run did and not what the preview expected.
    ImportPlan plan;
    const DbError e = writeAccepted(ctx, parent, kind, title, bytes, preview.options(), &plan);
    return reportImport(ctx, title, e, plan);
}

void CsvTransfer::exportFile(UiContext &ctx, QWidget *parent, Kind kind)
{
    const bool items = kind == Kind::Items;
    const QString title = items ? QStringLiteral("Export items") : QStringLiteral("Export customers");
    // The proposal is a file in the home folder, such as customers.csv for customers.
    const QString name = ctx.dialogs.saveFileName(parent, title, QDir::home().filePath(noun(kind) + QStringLiteral(".csv")), CsvFilter);
    if (name.isEmpty())
        return;
    QString error;
    bool written = false;
    {
        // The inner block ends the busy pointer before a failure is reported, so it does not stay
        // on while the alert waits for the user.
        BusyPointer busy(ctx.messenger);
        Database &db = ctx.state.db();
        written = items ? ItemTransfer::exportTo(db, name, &error) : CustomerTransfer::exportTo(db, name, &error);
    }
    if (!written)
        ctx.messenger.alert(QStringLiteral("Could not export:") + error, QStringLiteral("ERROR"), MsgIcon::Exclamation);
}
