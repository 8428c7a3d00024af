#include "core/app/appstate.h"
#include "support/pdftext.h"
#include "support/samplequote.h"
#include "support/ui/testui.h"
#include "ui/common/contextmenus.h"
#include "ui/printing/mailsender.h"
#include "ui/printing/printpreview.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

/// A stand-in for xdg-email first on PATH: it records its command line, one
/// argument a line, keeps a copy of the attachment as the mail program would read
/// it, and ends with the exit code it is told.
class MailStandIn {
public:
    // PATH and TMPDIR are saved in the initializers, before the body changes them, so that the
    // destructor can put them back.
    explicit MailStandIn(bool installed = true) : m_path(qgetenv("PATH")), m_tmp(qgetenv("TMPDIR"))
    {
        // The attachments go into a temporary folder of this test's own, so tests
        // run at once never see each other's.
        QDir(m_bin.path()).mkdir(QStringLiteral("tmp"));
        // QDir::temp() follows TMPDIR on Unix, and child processes inherit it.
        qputenv("TMPDIR", m_bin.filePath(QStringLiteral("tmp")).toLocal8Bit());
        if (installed) {
            QFile script(m_bin.filePath(QStringLiteral("xdg-email")));
            EXPECT_TRUE(script.open(QIODevice::WriteOnly));
            // The log is emptied at each call, so it holds the last one only. The arguments are
            // written before the second loop shifts them away in search of --attach. Without
            // TALLYMAN_MAIL_EXIT the script ends with 0.
            script.write("#!/bin/sh\n"
                         "log=\"$TALLYMAN_MAIL_LOG\"\n"
                         ": > \"$log\"\n"
                         "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$log\"; done\n"
                         "while [ $# -gt 0 ]; do\n"
                         "  if [ \"$1\" = --attach ]; then cp \"$2\" \"$log.pdf\"; fi\n"
                         "  shift\n"
                         "done\n"
                         "exit \"${TALLYMAN_MAIL_EXIT:-0}\"\n");
            script.close();
            script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            // The old PATH stays behind the folder because the script itself needs cp.
            qputenv("PATH", m_bin.path().toLocal8Bit() + ':' + m_path);
        } else {
            // Nothing but an empty folder on PATH.
            qputenv("PATH", m_bin.path().toLocal8Bit());
        }
        qputenv("TALLYMAN_MAIL_LOG", log().toLocal8Bit());
    }
    // Restores the environment first; m_bin, a member, deletes its folder after this body, when
    // PATH and TMPDIR no longer point into it.
    ~MailStandIn()
    {
        qputenv("PATH", m_path);
        // An empty saved value is taken as not set, so the variable is removed and not left behind
        // empty.
        if (m_tmp.isEmpty())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", m_tmp);
        qunsetenv("TALLYMAN_MAIL_LOG");
        qunsetenv("TALLYMAN_MAIL_EXIT");
    }
    void exitWith(int code) { qputenv("TALLYMAN_MAIL_EXIT", QByteArray::number(code)); }
    QString log() const { return m_bin.filePath(QStringLiteral("mail.log")); }
    // The arguments of the last call, or an empty list if the script never ran and there is no
    // log.
    QStringList arguments() const
    {
        QFile f(log());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QString text = QString::fromUtf8(f.readAll());
        // Drops the line end after the last argument, which would otherwise split off an empty
        // one: "a\nb\n" has to give two entries, not three.
        text.chop(1);
        return text.split(u'\n');
    }
    QString attachment() const { return log() + QStringLiteral(".pdf"); }

private:
    QByteArray m_path;
    QByteArray m_tmp;
    QTemporaryDir m_bin;
};

class MailSenderTest : public ::testing::Test {
protected:
    // Writes the rows first and reloads after them. The quote is given its number, customer and
    // account by hand, as a caller would pass it.
    void prepare(bool invoiced)
    {
        SampleQuote::addAll(m_ui.file, invoiced);
        m_ui.file.exec(QStringLiteral("UPDATE Admin SET company_name = 'WWWWWWWWWWWWWWWWWWWWWWWWW'"));
        m_ui.file.exec(QStringLiteral("UPDATE customers SET Email = ? WHERE CustomerID = ?"),
                     {QStringLiteral("Ann.Buyer@example.com"), SampleQuote::CustomerId});
        m_ui.reload();
        m_quote.quoteNum = QStringLiteral("1042");
        m_quote.customerId = QString::number(SampleQuote::CustomerId);
        m_quote.acctName = QStringLiteral("RETAIL");
    }
    /// The preview's "Send by e-mail...".
    void sendFromPreview()
    {
        // The handler has to be in place before showFor, which runs the dialog. It triggers the
        // action while the preview is open and then closes it as rejected.
        m_ui.dialogs.onDialog([](QDialog &d) {
            d.findChild<QAction *>(QStringLiteral("mnuSendEmail"))->trigger();
            return int(QDialog::Rejected);
        });
        // A failing ASSERT leaves only this helper; the calling test goes on with its own checks.
        ASSERT_TRUE(PrintPreview::showFor(*m_ui.ctx, m_quote, nullptr));
    }

    TestUi m_ui;
    QuoteRec m_quote;
};

TEST_F(MailSenderTest, ThePreviewHandsTheQuotationAsAPdfToTheMailProgramWithTheCustomersAddress)
{
    prepare(false);
    MailStandIn mail;
    sendFromPreview();
    EXPECT_TRUE(m_ui.messenger.shown.isEmpty()) << m_ui.messenger.lastText().toStdString();
    const QStringList args = mail.arguments();
    // Six arguments: --utf8, --subject and its text, --attach and its file, and the address last.
    ASSERT_EQ(args.size(), 6) << args.join(u' ').toStdString();
    EXPECT_EQ(args.mid(0, 3), (QStringList{QStringLiteral("--utf8"), QStringLiteral("--subject"),
                                           QStringLiteral("Quote 1042 from WWWWWWWWWWWWWWWWWWWWWWWWW")}));
    EXPECT_EQ(args.at(3), QStringLiteral("--attach"));
    EXPECT_EQ(QFileInfo(args.at(4)).fileName(), QStringLiteral("Quote 1042.pdf"));
    EXPECT_EQ(args.at(5), QStringLiteral("Ann.Buyer@example.com"));
    // The attachment is the quotation as printed, and stays for the mail program to send.
    const QString text = PdfText::of(mail.attachment());
    EXPECT_TRUE(text.contains(QStringLiteral("Quote: 1042"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Total cost: $381.60"))) << text.toStdString();
    EXPECT_TRUE(QFileInfo::exists(args.at(4)));
    // The sender leaves the attachment in place after a successful call, so the test removes the
    // folder that holds it.
    QDir(QFileInfo(args.at(4)).absolutePath()).removeRecursively();
}

TEST_F(MailSenderTest, TheCustomersPopupSendsAnInvoiceAsTheInvoice)
{
    prepare(true);
    // With the address emptied the call ends at the attachment's path, which makes five arguments
    // instead of six.
    m_ui.file.exec(QStringLiteral("UPDATE customers SET Email = '' WHERE CustomerID = ?"), {SampleQuote::CustomerId});
    MailStandIn mail;
    ASSERT_TRUE(MailSender::sendQuote(*m_ui.ctx, m_quote));
    const QStringList args = mail.arguments();
    // No address stored: the user types one in the mail program.
    ASSERT_EQ(args.size(), 5) << args.join(u' ').toStdString();
    EXPECT_EQ(args.at(2), QStringLiteral("Invoice 1042 from WWWWWWWWWWWWWWWWWWWWWWWWW"));
    EXPECT_EQ(QFileInfo(args.at(4)).fileName(), QStringLiteral("Invoice 1042.pdf"));
    EXPECT_TRUE(PdfText::of(mail.attachment()).contains(QStringLiteral("INVOICE"), Qt::CaseInsensitive));
    QDir(QFileInfo(args.at(4)).absolutePath()).removeRecursively();
    // The entry is in the customers window's popup.
    bool listed = false;
    for (QAction *a : m_ui.menus->mnuCustGrid->actions())
        listed = listed || a->text() == QStringLiteral("Send by e-&mail...");
    EXPECT_TRUE(listed);
}

TEST_F(MailSenderTest, WithoutAMailProgramTheUserIsToldAndNoAttachmentIsLeft)
{
    prepare(false);
    for (const bool installed : {true, false}) {
        SCOPED_TRACE(installed ? "xdg-email finds no mail program" : "no xdg-email");
        m_ui.messenger.clear();
        MailStandIn mail(installed);
        // Exit code 3 has to lead to the message about the missing mail program. In the second
        // pass there is no script to return it, and the message is about xdg-email itself.
        mail.exitWith(3);
        const QStringList before = QDir::temp().entryList({QStringLiteral("tallyman-mail-*")}, QDir::Dirs);
        sendFromPreview();
        EXPECT_EQ(m_ui.messenger.texts(),
                  QStringList{installed ? MailSender::noMailProgram() : MailSender::noXdgEmail()});
        EXPECT_EQ(QDir::temp().entryList({QStringLiteral("tallyman-mail-*")}, QDir::Dirs), before);
        // The busy state must also end when sending fails.
        EXPECT_FALSE(m_ui.messenger.busy);
    }
}

} // namespace
