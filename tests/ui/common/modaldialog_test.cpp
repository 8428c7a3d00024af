#include "support/samplequote.h"
#include "support/ui/testui.h"
#include "ui/common/dialogrunner.h"
#include "ui/common/printersetup.h"
#include "ui/common/qtmessenger.h"
#include "ui/printing/printpreview.h"
#include "ui/quotes/quotelinedialog.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

/// One modal dialog a window opens, run for real (Qt's own exec()) under `parent`.
/// It returns what the opening call told its caller.
struct DialogCase {
    const char *name;
    std::function<QString(UiContext &, QWidget *parent)> open;
};

void PrintTo(const DialogCase &c, std::ostream *os)
{
    *os << c.name;
}

class ModalDialogParentDeleted : public ::testing::TestWithParam<DialogCase> {
protected:
    void SetUp() override
    {
        SampleQuote::addAll(m_ui.file);
        m_ui.reload();
    }

    TestUi m_ui;
    QtDialogRunner m_realDialogs;
};

// The window behind a modal dialog goes away while the dialog's exec() runs (as
// when the program is closed through the accessibility interface). The parent
// deletes the dialog once; the call that opened it returns as after a cancel.
TEST_P(ModalDialogParentDeleted, TheDialogIsFreedOnceAndTheCallReturnsAsCancelled)
{
    UiContext real{m_ui.state, m_ui.messenger, m_realDialogs, *m_ui.menus, m_ui.main, m_ui.printers};
    real.quoteEditors = m_ui.quoteEditors.get();
    auto *parent = new QWidget;
    parent->show();

    bool found = false;
    QPointer<QWidget> shown;
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || modal->parentWidget() != parent)
            return;
        found = true;
        shown = modal;
        delete parent;
        driver.stop();
    });
    // Never hang the suite: a dialog still up after five seconds is closed.
    QTimer giveUp;
    giveUp.setSingleShot(true);
    QObject::connect(&giveUp, &QTimer::timeout, [] {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    driver.start(10);
    giveUp.start(5000);

    const QString answer = GetParam().open(real, parent);

    EXPECT_TRUE(giveUp.isActive()) << "the dialog stayed up after its parent was deleted";
    EXPECT_TRUE(found) << "the dialog was never shown";
    EXPECT_TRUE(shown.isNull()) << "the dialog outlived its parent";
    EXPECT_EQ(answer, QStringLiteral("cancelled"));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

QString cancelledIf(bool cancelled)
{
    return cancelled ? QStringLiteral("cancelled") : QStringLiteral("accepted");
}

const DialogCase dialogCases[] = {
    {"PrintPreview",
     [](UiContext &ctx, QWidget *parent) {
         QuoteRec quote;
         quote.quoteNum = QStringLiteral("1042");
         quote.customerId = QString::number(SampleQuote::CustomerId);
         quote.acctName = QStringLiteral("RETAIL");
         // The print request itself went through; there is nothing to accept.
         return PrintPreview::showFor(ctx, quote, parent) ? QStringLiteral("cancelled") : QStringLiteral("refused");
     }},
    {"QuantityAndPrice",
     [](UiContext &ctx, QWidget *parent) {
         QString quantity = QStringLiteral("1");
         QString each = QStringLiteral("80.00");
         return cancelledIf(!QuoteLineDialog::ask(ctx, parent, QStringLiteral("Add item W100"), quantity, each));
     }},
    {"PrintSetup",
     [](UiContext &ctx, QWidget *parent) {
         return cancelledIf(!ctx.printers.run(ctx.dialogs, ctx.state, parent));
     }},
    {"Question",
     [](UiContext &, QWidget *parent) {
         QtMessenger messenger(parent);
         const MsgAnswer a = messenger.show(QStringLiteral("Delete Quote:1042"), QString(), MsgIcon::Question,
                                            MsgButtons::YesNo);
         return cancelledIf(a == MsgAnswer::No);
     }},
    {"SavePdfFile",
     [](UiContext &ctx, QWidget *parent) {
         const QString file = ctx.dialogs.saveFileName(parent, QStringLiteral("Save as PDF"),
                                                       ctx.state.programFolder + QStringLiteral("Quote 1042.pdf"),
                                                       QStringLiteral("PDF files (*.pdf)"));
         return cancelledIf(file.isEmpty());
     }},
};

INSTANTIATE_TEST_SUITE_P(EveryModalDialog, ModalDialogParentDeleted, ::testing::ValuesIn(dialogCases),
                         [](const ::testing::TestParamInfo<DialogCase> &info) { return std::string(info.param.name); });

} // namespace
