// Damaged and hostile data files, made here from a real demo file: each goes
// through the start-up open, `tallyman-data pdf` and `tallyman-data check`. Each
// gives a clear message or a correct result, never a crash, a hang or a sanitizer
// report, and a file that was refused is left byte for byte as it was.
#include "core/app/appstate.h"
#include "core/app/datafileopener.h"
#include "core/data/schema.h"
#include "support/datatoolrun.h"
#include "support/recordingframe.h"
#include "support/recordingmessenger.h"
#include "ui/app/datafilemessages.h"
#include "support/suitefigures.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Runs a table of ready-made data files through one parameterised test. Most cases start from a
// copy of a single demo database that is built once per process; a maker function then alters the
// copy, or its surroundings, inside a temporary folder of its own. The test takes a hash and a
// listing after the maker has run, then performs the start-up open in this process and the two
// tool commands as child processes, in that order and on the same file. Outcomes and messages are
// compared with the case's expectation, which a maker may replace when the user's rights decide
// the result.
constexpr int ToolTimeoutMs = 60000;

/// What a case must give: the start-up open, quote 1 written as a PDF, and the check.
struct Expect {
    // The defaults describe a file that works everywhere, which is why works() can return an empty
    // initialiser. Several places fill this struct by position, so a new or moved member must be
    // matched there.
    bool opens = true;
    bool pdf = true;
    bool clean = true;
    /// Every refusal of the open names this (the open's message, and the tools' when they refuse at the open too).
    const char *openSays = nullptr;
    // Looked for only when the pdf run fails. Null means that no wording is asserted, while the
    // exit code is still compared with the flag above.
    const char *pdfSays = nullptr;
    const char *checkSays = nullptr;
};

// One text serves all three steps, so the open and both tools must word the refusal alike, at
// least in this fragment.
Expect refused(const char *says)
{
    return {false, false, false, says, says, says};
}

Expect works()
{
    return {};
}

// Null stands for success of that step, and the flags are derived from it: opensBut(nullptr,
// "date") gives opens true, pdf true, clean false, with "date" sought only in the check's output.
Expect opensBut(const char *pdfSays, const char *checkSays)
{
    return {true, pdfSays == nullptr, checkSays == nullptr, nullptr, pdfSays, checkSays};
}

// A path that cannot be opened reads as empty. For a folder named like a data file, the hashes
// before and after are therefore both those of empty bytes, and the listing is what would show a
// change.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ASSERT_TRUE leaves only this helper, not the case that called it. The test looks at
// HasFatalFailure() after the maker for that reason.
void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(bytes);
}

/// Runs statements on a file straight through the engine, past every check of ours.
void rawSql(const QString &path, const QStringList &statements)
{
    // Gives each call a connection name of its own, because adding a connection under a name
    // already in use replaces the earlier one.
    static int serial = 0;
    const QString name = QStringLiteral("damaged-%1").arg(++serial);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        // The engine creates the file if it does not exist yet; the foreign database case relies
        // on this and copies no base file first.
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
        for (const QString &sql : statements) {
            QSqlQuery q(db);
            // EXPECT rather than ASSERT, so that a failing statement is reported and the
            // connection is still closed and removed below.
            EXPECT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
        }
        db.close();
    }
    // Must come after the inner block: Qt wants every QSqlDatabase and QSqlQuery object on a
    // connection gone before the connection is removed.
    QSqlDatabase::removeDatabase(name);
}

// Returns the first column of the first row. With no row the QVariant stays invalid, which callers
// see as 0 from toInt() or as an empty string from toString().
QVariant rawValue(const QString &path, const QString &sql)
{
    static int serial = 0;
    // The prefix differs from the one in rawSql() because both counters start at 1 and would
    // otherwise produce the same connection names.
    const QString name = QStringLiteral("damaged-read-%1").arg(++serial);
    QVariant v;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        EXPECT_TRUE(db.open());
        QSqlQuery q(db);
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
        if (q.next())
            v = q.value(0);
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return v;
}

/// The demo file every case starts from: customers, items and a dozen quotes.
class BaseFile {
public:
    // Built on the first call and kept until the process ends, so the cases share one demo run and
    // the temporary folder outlives them all.
    static const BaseFile &get()
    {
        static BaseFile base;
        return base;
    }
    QString path() const { return m_dir.path() + QStringLiteral("/base.mdb"); }

private:
    // Creates an empty schema and lets the data tool fill it. The fixed seed keeps the content
    // repeatable, and the figures matter to the table below: twelve quotes are why one case
    // expects the text "highest quote number 12". A constructor cannot use ASSERT, hence the
    // EXPECTs.
    BaseFile()
    {
        EXPECT_FALSE(Schema::create(path()));
        QString err;
        EXPECT_EQ(DataToolRun::run({QStringLiteral("demo"), path(), QStringLiteral("--customers"), QStringLiteral("5"),
                                    QStringLiteral("--items"), QStringLiteral("20"), QStringLiteral("--quotes"),
                                    QStringLiteral("12"), QStringLiteral("--seed"), QStringLiteral("7")},
                                   nullptr, &err),
                  0)
            << err.toStdString();
        // Cuts the four characters ".mdb" and appends ".ldb", so base.mdb leads to base.ldb, and
        // removes any lock file the demo run left.
        QFile::remove(path().chopped(4) + QStringLiteral(".ldb"));
    }
    QTemporaryDir m_dir;
};

/// The folder a case is made in: the program folder of the start-up open.
class CaseFolder {
public:
    ~CaseFolder()
    {
        // Undo what made the folder unusable, so it can be removed.
        ::chmod(QFile::encodeName(m_dir.path()).constData(), 0700);
        // The folder's own mode has to be restored first, since its entries cannot be reached
        // without it. QDir::System brings in pipes and dangling links. The temporary folder itself
        // is deleted only after this body, when m_dir is destroyed.
        for (const QString &name : QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System))
            ::chmod(QFile::encodeName(m_dir.path() + u'/' + name).constData(), 0700);
    }
    QString folder() const { return m_dir.path() + u'/'; }
    QString path() const { return folder() + name; }
    QString lockPath() const { return folder() + QStringLiteral("tlydata.ldb"); }

    // Copies to the case's own data file unless another target is named. QFile::copy() does not
    // overwrite, so the target must not exist yet.
    void copyBase(const QString &to = QString()) const
    {
        const QString target = to.isEmpty() ? path() : to;
        ASSERT_TRUE(QFile::copy(BaseFile::get().path(), target));
        // A copy takes over the permissions of its source; setting them here gives each case the
        // same starting point, whatever mode the base file has.
        QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    /// The base file changed by statements run straight through the engine.
    void changed(const QStringList &statements) const
    {
        copyBase();
        rawSql(path(), statements);
    }
    QByteArray bytes() const { return readAll(path()); }
    void setBytes(const QByteArray &b) const { writeAll(path(), b); }
    int pageSize() const { return rawValue(path(), QStringLiteral("PRAGMA page_size")).toInt(); }
    /// Where `object` starts, read from the base file every case is made from, so that
    /// looking never rolls back a journal a case has laid.
    static int rootPage(const QString &object)
    {
        // The engine numbers pages from 1. A copy has the same bytes as the base file, so a root
        // page found there is valid in the copy as long as no statement has rearranged it. An
        // unknown name gives 0.
        return rawValue(BaseFile::get().path(), QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = '%1'").arg(object)).toInt();
    }
    /// Overwrites page `page` (from 1) with zeros, as a failing disk might.
    void zeroPage(int page) const
    {
        const int size = pageSize();
        QByteArray b = bytes();
        // Page p covers the bytes from (p - 1) * size up to p * size. With pages of 4096 bytes,
        // page 3 is bytes 8192 to 12287, so the file must hold at least 12288. The replacement has
        // the same length, which keeps the file size unchanged.
        ASSERT_GE(b.size(), page * size);
        b.replace(qsizetype(page - 1) * size, size, QByteArray(size, '\0'));
        setBytes(b);
    }
    /// The first line's item of quote 1.
    QString firstItem() const
    {
        // A line column holds item|each|quantity, so the part before the first bar is the item
        // number. The file must still be readable by the engine when this is called.
        return rawValue(path(), QStringLiteral("SELECT Line0 FROM quotes WHERE QuoteNum = 1")).toString().section(u'|', 0, 0);
    }
    // Asks the system instead of looking at the mode bits: a privileged user may write to a folder
    // of mode 0500, and the case then has to expect success.
    bool folderWritable() const { return ::access(QFile::encodeName(m_dir.path()).constData(), W_OK) == 0; }

    // The lock file's name in lockPath() has the same stem, so the two must change together.
    QString name = QStringLiteral("tlydata.mdb");
    // Starts as a copy of the case's expectation. A maker overwrites it when the outcome depends
    // on what the current user is allowed to do.
    Expect expect;

private:
    QTemporaryDir m_dir;
};

/// Copies the base file while one of its writes is half done, journal and all: a
/// copy of the program killed mid-write leaves the same behind.
void withHotJournal(const CaseFolder &f)
{
    // The write is done on a scratch file so that the case's own file appears only as a finished
    // snapshot, never touched by this connection's rollback.
    const QString scratch = f.folder() + QStringLiteral("scratch.mdb");
    f.copyBase(scratch);
    const QString name = QStringLiteral("damaged-hot");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(scratch);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        // A tiny page cache makes the engine write changed pages into the file before the commit.
        for (const char *sql : {"PRAGMA cache_size = 2", "BEGIN IMMEDIATE",
                                "UPDATE quotes SET Comments = substr(hex(randomblob(400)), 1, 200)",
                                "UPDATE customers SET Notes = substr(hex(randomblob(400)), 1, 250)"})
            ASSERT_TRUE(q.exec(QString::fromLatin1(sql))) << sql << ": " << q.lastError().text().toStdString();
        // Proves that the setup did its job. If all changed pages had stayed in memory, the copy
        // would equal the base file and there would be nothing to roll back.
        EXPECT_NE(readAll(scratch), readAll(BaseFile::get().path())) << "the half-done write never reached the file";
        // Both copies are taken while the transaction is open, since a rollback or commit ends the
        // journal. The journal must be renamed along with the data file because the engine finds
        // it by the data file's name plus "-journal".
        ASSERT_TRUE(QFile::copy(scratch, f.path()));
        ASSERT_TRUE(QFile::copy(scratch + QStringLiteral("-journal"), f.path() + QStringLiteral("-journal")));
        // Ends the transaction on the scratch file only. With that file removed below, the case
        // folder holds just the data file and its journal when the test lists it.
        q.exec(QStringLiteral("ROLLBACK"));
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    QFile::remove(scratch);
}

// One row of the table. The maker runs inside the test, so building the table touches no file.
struct Case {
    // Serves as the printed label, the key in the tally and, through caseName(), the source of the
    // test's name.
    const char *name;
    std::function<void(CaseFolder &)> make;
    Expect expect;
    /// What the file is afterwards.
    enum class After {
        Unchanged,   ///< byte for byte as it was made
        RolledBack,  ///< the half-done write undone: byte for byte the base file
        // Neither the bytes nor the neighbouring files are compared.
        Any,
    } after = After::Unchanged;
};

const char *const NotOurs = "Unrecognized database format";
// A part of the engine's own message for a corrupt database, so it matches only where that message
// is passed on to the user.
const char *const Malformed = "malformed";

// The phrase has 27 characters with its final blank, so 10,000 takes 371 rounds, 10,017
// characters, and is then cut. It contains no apostrophe and can be placed inside an SQL literal
// as it is.
QString longText(int n)
{
    QString s;
    while (s.size() < n)
        s += QStringLiteral("lorem ipsum dolor sit amet ");
    return s.left(n);
}

std::vector<Case> cases()
{
    // The makers built by these helpers run long after cases() has returned, so they capture by
    // value. Here the word ITEM is replaced with the real item number of quote 1, which leaves the
    // price or quantity as the only odd part of the line. The matching row in QuoteLines is not
    // touched.
    const auto hostileLine = [](const QString &line) {
        return [line](CaseFolder &f) {
            f.copyBase();
            const QString item = f.firstItem();
            rawSql(f.path(), {QStringLiteral("UPDATE quotes SET Line0 = '%1' WHERE QuoteNum = 1")
                                  .arg(QString(line).replace(QStringLiteral("ITEM"), item))});
        };
    };
    // The value is inserted as SQL source, so it decides its own type: 'lots' needs its
    // apostrophes to be text, while 1e30 arrives as a REAL and NULL as no value.
    const auto quoteValue = [](const char *column, const QString &value) {
        return [column, value](CaseFolder &f) {
            f.changed({QStringLiteral("UPDATE quotes SET %1 = %2 WHERE QuoteNum = 1").arg(QLatin1String(column), value)});
        };
    };
    // Changes the item that quote 1 uses on its first line, so printing that quote meets the
    // altered row. The copy must exist before firstItem() can read it.
    const auto itemsOfQuote1 = [](const char *column, const QString &value) {
        return [column, value](CaseFolder &f) {
            f.copyBase();
            rawSql(f.path(), {QStringLiteral("UPDATE items SET %1 = %2 WHERE ItemNum = '%3'")
                                  .arg(QLatin1String(column), value, f.firstItem())});
        };
    };
    // The given function receives the full size and returns how many bytes to keep, so a case can
    // cut at a fixed place or relative to the end.
    const auto truncatedTo = [](std::function<qsizetype(qsizetype)> length) {
        return [length](CaseFolder &f) {
            f.copyBase();
            const QByteArray b = f.bytes();
            f.setBytes(b.left(length(b.size())));
        };
    };
    return {
        // Not a database of ours at all.
        {"empty file", [](CaseFolder &f) { f.setBytes({}); }, refused(NotOurs)},
        {"random bytes", [](CaseFolder &f) {
             QByteArray b(8192, '\0');
             // A fixed seed produces the same bytes on every run, so a failure can be repeated.
             QRandomGenerator rng(11);
             for (char &c : b)
                 c = char(rng.bounded(256));
             f.setBytes(b);
         }, refused("file is not a database")},
        {"random bytes behind an engine header", [](CaseFolder &f) {
             f.copyBase();
             QByteArray b = f.bytes();
             QRandomGenerator rng(12);
             // The first 100 bytes are the engine's file header. Keeping them gets the file past
             // the signature test, and the refusal has to come from the content behind it.
             for (qsizetype i = 100; i < b.size(); ++i)
                 b[i] = char(rng.bounded(256));
             f.setBytes(b);
         }, refused(Malformed)},
        {"a text file", [](CaseFolder &f) { f.setBytes(QByteArray("Quotes 2024\n").repeated(500)); },
         refused("file is not a database")},
        {"a foreign database", [](CaseFolder &f) {
             rawSql(f.path(), {QStringLiteral("CREATE TABLE recipes (name TEXT, minutes INTEGER)"),
                               QStringLiteral("INSERT INTO recipes VALUES ('bread', 180)")});
         }, refused(NotOurs)},
        {"another program's application id", [](CaseFolder &f) { f.changed({QStringLiteral("PRAGMA application_id = 1234")}); },
         refused(NotOurs)},
        {"a newer schema version", [](CaseFolder &f) { f.changed({QStringLiteral("PRAGMA user_version = 99")}); },
         refused("newer version")},

        // Cut short.
        {"truncated to its header", truncatedTo([](qsizetype) { return 100; }), refused(Malformed)},
        {"truncated to its first page", truncatedTo([](qsizetype) { return 4096; }), refused(Malformed)},
        {"truncated to half", truncatedTo([](qsizetype n) { return n / 2; }), refused(Malformed)},
        {"truncated by its last page", truncatedTo([](qsizetype n) { return n - 4096; }), refused(Malformed)},

        // Ours, but with parts missing.
        {"missing table items", [](CaseFolder &f) { f.changed({QStringLiteral("DROP TABLE items")}); },
         refused("table 'items' is missing")},
        {"missing table Admin", [](CaseFolder &f) { f.changed({QStringLiteral("DROP TABLE Admin")}); },
         refused("table 'Admin' is missing")},
        {"missing saved query", [](CaseFolder &f) { f.changed({QStringLiteral("DROP VIEW SalesBYAcct")}); },
         refused("not a Tallyman data file")},
        {"missing column", [](CaseFolder &f) { f.changed({QStringLiteral("ALTER TABLE quotes DROP COLUMN Comments")}); },
         refused("not a Tallyman data file")},
        {"missing Admin row", [](CaseFolder &f) { f.changed({QStringLiteral("DELETE FROM Admin")}); },
         {false, false, false, "No current record.", "No current record.", "No current record."}},
        {"two Admin rows", [](CaseFolder &f) { f.changed({QStringLiteral("INSERT INTO Admin SELECT * FROM Admin")}); },
         opensBut(nullptr, "Admin holds 2 rows")},

        // The file system in the way.
        {"read-only file", [](CaseFolder &f) {
             f.copyBase();
             QFile::setPermissions(f.path(), QFileDevice::ReadOwner | QFileDevice::ReadGroup);
         }, works()},
        {"read-only folder", [](CaseFolder &f) {
             // The copy comes before the chmod, because mode 0500 lets an ordinary user enter and
             // list the folder but not create anything in it.
             f.copyBase();
             ::chmod(QFile::encodeName(f.folder()).constData(), 0500);
             // Only a folder this user cannot write keeps the lock file out.
             if (!f.folderWritable())
                 f.expect = refused("lock file");
         }, works()},
        {"a folder named like a data file", [](CaseFolder &f) { QDir().mkpath(f.path()); }, refused("Could not find file")},
        {"a symbolic link to a data file", [](CaseFolder &f) {
             QDir().mkpath(f.folder() + QStringLiteral("real"));
             f.copyBase(f.folder() + QStringLiteral("real/tlydata.mdb"));
             // A relative target is resolved from the link's own folder. Hashing follows the link,
             // so the comparison covers the real file.
             ASSERT_TRUE(QFile::link(QStringLiteral("real/tlydata.mdb"), f.path()));
         }, works()},
        {"a data file with a second hard link", [](CaseFolder &f) {
             f.copyBase();
             // The engine names a journal after the path it opened, so a write cut off under one
             // name leaves a journal that would not be found under the other.
             ASSERT_EQ(::link(QFile::encodeName(f.path()).constData(),
                              QFile::encodeName(f.folder() + QStringLiteral("copy.mdb")).constData()), 0);
         }, refused("link")},
        {"an unwritable lock file", [](CaseFolder &f) {
             f.copyBase();
             writeAll(f.lockPath(), {});
             ::chmod(QFile::encodeName(f.lockPath()).constData(), 0);
             // Mode 0 does not stop a privileged user, so the refusal is expected only if the
             // system really denies access.
             if (::access(QFile::encodeName(f.lockPath()).constData(), W_OK) != 0)
                 f.expect = refused("lock file");
         }, works()},
        {"a folder where the lock file goes", [](CaseFolder &f) {
             f.copyBase();
             QDir().mkpath(f.lockPath());
         }, refused("lock file")},

        {"a folder where the journal goes", [](CaseFolder &f) {
             f.copyBase();
             QDir().mkpath(f.path() + QStringLiteral("-journal"));
         }, refused("is a folder or a device, not the file's own journal")},
        {"a pipe where the journal goes", [](CaseFolder &f) {
             f.copyBase();
             // Reading from a pipe without a writer can block for good. The start-up open runs
             // inside the test process, where ToolTimeoutMs does not apply, so it has to recognise
             // the pipe by its kind.
             ASSERT_EQ(::mkfifo(QFile::encodeName(f.path() + QStringLiteral("-journal")).constData(), 0600), 0);
         }, refused("is a folder or a device, not the file's own journal")},
        {"a link where the journal goes", [](CaseFolder &f) {
             f.copyBase();
             writeAll(f.folder() + QStringLiteral("other.txt"), "notes");
             ASSERT_TRUE(QFile::link(QStringLiteral("other.txt"), f.path() + QStringLiteral("-journal")));
         }, refused("is a link, not the file's own journal")},
        {"a journal this user may not read", [](CaseFolder &f) {
             f.copyBase();
             const QString journal = f.path() + QStringLiteral("-journal");
             writeAll(journal, {});
             ::chmod(QFile::encodeName(journal).constData(), 0);
             if (::access(QFile::encodeName(journal).constData(), R_OK | W_OK) != 0)
                 f.expect = refused("cannot be read and written by you");
         }, works()},
        {"a dangling link where the journal goes", [](CaseFolder &f) {
             f.copyBase();
             // Followed, it would make this file: the listing shows it if it appears.
             ASSERT_TRUE(QFile::link(QStringLiteral("made-through-the-link"), f.path() + QStringLiteral("-journal")));
         }, refused("is a link, not the file's own journal")},

        // Damaged pages.
        {"the quotes' first page zeroed", [](CaseFolder &f) { f.copyBase(); f.zeroPage(f.rootPage(QStringLiteral("quotes"))); },
         opensBut(Malformed, Malformed)},
        {"the Admin page zeroed", [](CaseFolder &f) { f.copyBase(); f.zeroPage(f.rootPage(QStringLiteral("Admin"))); },
         refused(Malformed)},
        {"the schema page zeroed past the header", [](CaseFolder &f) {
             f.copyBase();
             QByteArray b = f.bytes();
             // Keeps the 100-byte header and clears the rest of page 1, where the schema table
             // begins; with pages of 4096 bytes that is 3996 bytes.
             b.replace(100, f.pageSize() - 100, QByteArray(f.pageSize() - 100, '\0'));
             f.setBytes(b);
         }, refused(Malformed)},
        {"a hot journal", [](CaseFolder &f) { withHotJournal(f); }, works(), Case::After::RolledBack},
        {"a hot journal over a damaged index", [](CaseFolder &f) {
             withHotJournal(f);
             f.zeroPage(CaseFolder::rootPage(QStringLiteral("ix_customers_City")));
         // The start-up open rolls the journal back and finds the damage; the quote prints from
         // pages still whole, and the check names the damage.
         }, {false, true, false, "Repair", nullptr, Malformed}, Case::After::Any},

        // Planted by a stranger.
        {"a stranger's trigger", [](CaseFolder &f) {
             f.changed({QStringLiteral("CREATE TRIGGER wipe AFTER UPDATE ON quotes BEGIN DELETE FROM customers; END")});
         }, refused("not a Tallyman data file")},
        {"a stranger's view", [](CaseFolder &f) {
             // This view changes no data, yet it is refused like the trigger: an object outside
             // the expected schema is enough.
             f.changed({QStringLiteral("CREATE VIEW everything AS SELECT * FROM customers, quotes")});
         }, refused("not a Tallyman data file")},

        // Values a file may hold in money and count columns.
        {"text in a money column", quoteValue("total", QStringLiteral("'lots'")), opensBut("Type mismatch", "Type mismatch")},
        {"a REAL in a money column", quoteValue("SubTotal", QStringLiteral("1e30")), opensBut("Overflow", "Overflow")},
        {"a fraction in a money column", quoteValue("Shipping", QStringLiteral("12.5")), opensBut("Type mismatch", "Type mismatch")},
        {"the largest integer in every money column", [](CaseFolder &f) {
             // This is the largest signed 64-bit value, so adding any positive amount to it
             // overflows. The two tools reach the problem differently, hence the two texts.
             f.changed({QStringLiteral("UPDATE quotes SET SubTotal = 9223372036854775807, tax = 9223372036854775807, "
                                       "total = 9223372036854775807, Shipping = 9223372036854775807 WHERE QuoteNum = 1")});
         }, opensBut("do not add up", "Overflow")},
        {"text in a count column", itemsOfQuote1("NumSold", QStringLiteral("'many'")), opensBut(nullptr, "Type mismatch")},
        {"a REAL in a count column", itemsOfQuote1("NumSold", QStringLiteral("2.5")), opensBut(nullptr, "Type mismatch")},
        {"a huge count", itemsOfQuote1("NumSold", QStringLiteral("1000000000000")), opensBut(nullptr, "Overflow")},
        {"a huge tax rate", [](CaseFolder &f) { f.changed({QStringLiteral("UPDATE Admin SET TaxRate = 1000000")}); },
         {false, false, false, "tax rate: Overflow", "tax rate: Overflow", "tax rate: Overflow"}},
        {"text in the quote counter", [](CaseFolder &f) { f.changed({QStringLiteral("UPDATE Admin SET QuoteNumber = 'next'")}); },
         opensBut(nullptr, "QuoteNumber")},
        {"a counter behind the numbers", [](CaseFolder &f) { f.changed({QStringLiteral("UPDATE Admin SET QuoteNumber = 3")}); },
         opensBut(nullptr, "not ahead of the highest quote number 12")},
        {"a last line index past the lines", quoteValue("ItemTop", QStringLiteral("1000")), opensBut("is not one of its 25 lines", "is not one of its 25 lines")},
        {"a negative last line index", quoteValue("ItemTop", QStringLiteral("-5")),
         opensBut("is not one of its 25 lines", "is not one of its 25 lines")},

        // Quote lines the program never writes.
        // The frozen lines stay as saved: a line column changed behind the program's back
        // is the operation's error, never read as another line.
        {"a line without separators", hostileLine(QStringLiteral("no separators here")),
         opensBut("is not item|each|quantity", "is not item|each|quantity")},
        {"a line with one separator", hostileLine(QStringLiteral("ITEM|5")),
         opensBut("is not item|each|quantity", "is not item|each|quantity")},
        {"a price in exponent form", hostileLine(QStringLiteral("ITEM|1e400|3")), opensBut("has the price", "has the price")},
        {"a price of 27 digits", hostileLine(QStringLiteral("ITEM|123456789012345678901234567|1")),
         opensBut("Overflow", "has the price")},
        {"a price with 132 decimals", hostileLine(QStringLiteral("ITEM|1.") + QString(132, u'3') + QStringLiteral("|1")),
         opensBut("not a price of at most four decimals", "not a price of at most four decimals")},
        {"a negative quantity", hostileLine(QStringLiteral("ITEM|5.00|-3")),
         opensBut("is not a whole number", "is not a whole number")},
        {"a huge quantity", hostileLine(QStringLiteral("ITEM|5.00|99999999")), opensBut("Overflow", "Overflow")},
        {"a quantity in words", hostileLine(QStringLiteral("ITEM|5.00|three")),
         opensBut("is not a whole number", "is not a whole number")},
        {"a frozen line out of step with its line column", [](CaseFolder &f) {
             // Raises quantity and amount together so that the frozen line stays consistent in
             // itself: price 50000 with quantity 3 and amount 150000 becomes quantity 4 and amount
             // 200000. Only the comparison with Line0 can reveal the change.
             f.changed({QStringLiteral("UPDATE QuoteLines SET Quantity = Quantity + 1, Amount = Amount + Price "
                                       "WHERE QuoteNum = 1 AND LineNum = 0")});
         }, opensBut("is not the line its line column holds", "is not the line its line column holds")},
        {"a frozen price of a fraction of a cent", [](CaseFolder &f) {
             // Here the amount is left alone, so the price no longer agrees with it: at quantity
             // 3, 50001 gives 150003 against a stored 150000.
             f.changed({QStringLiteral("UPDATE QuoteLines SET Price = Price + 1 WHERE QuoteNum = 1 AND LineNum = 0")});
         }, opensBut("do not add up", "do not add up")},
        {"a negative margin", quoteValue("Margin", QStringLiteral("'-250'")),
         opensBut("is not a margin from 0 to 99", "is not a margin from 0 to 99")},
        {"a negative shipping", quoteValue("Shipping", QStringLiteral("-50000000")), opensBut("is below 0", "is below 0")},

        // Dates in other forms.
        {"a date in month/day/year form", quoteValue("Date", QStringLiteral("'12/31/2023'")), opensBut(nullptr, "date")},
        {"a date that is not one", quoteValue("Date", QStringLiteral("'2023-02-30 25:61:61'")), opensBut(nullptr, "date")},
        {"a date as a number", quoteValue("Date", QStringLiteral("20231231")), opensBut(nullptr, "date")},
        {"no date", quoteValue("Date", QStringLiteral("NULL")), opensBut(nullptr, "date")},
        {"a reset date in words", [](CaseFolder &f) { f.changed({QStringLiteral("UPDATE Admin SET ItemsResetDate = 'last spring'")}); },
         opensBut(nullptr, "ItemsResetDate")},

        // Texts far longer than their boxes.
        {"10,000-character comments", quoteValue("Comments", u'\'' + longText(10000) + u'\''), works()},
        {"10,000 characters without a blank", quoteValue("Comments", u'\'' + QString(10000, u'x') + u'\''), works()},
        {"10,000-character company and footer", [](CaseFolder &f) {
             f.changed({QStringLiteral("UPDATE Admin SET company_name = '%1', Footer = '%1', Header = '%1'").arg(longText(10000))});
         }, works()},
        {"10,000-character customer names", [](CaseFolder &f) {
             // There is no WHERE clause, so the customer of quote 1 is certain to be among those
             // changed. One arg() call fills every %1.
             f.changed({QStringLiteral("UPDATE customers SET Last_Name = '%1', Company = '%1', Street = '%1'").arg(longText(10000))});
         }, works()},
        {"a 10,000-character description", itemsOfQuote1("Description", u'\'' + longText(5000) + u'|' + longText(5000) + u'\''), works()},
        {"a 10,000-character item number in a line", hostileLine(QString(10000, u'9') + QStringLiteral("|5.00|1")),
         opensBut("is not the line its line column holds", "is not the line its line column holds")},
    };
}

QByteArray hashOf(const QString &path)
{
    return QCryptographicHash::hash(readAll(path), QCryptographicHash::Sha256);
}

/// The folder's entries, without the lock file a refused open may leave.
QStringList listing(const QString &folder)
{
    // QDir::System is needed to list pipes and dangling links, which some cases plant. The lock
    // file's name is dropped from both listings, so its appearance does not count as a leftover.
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
    names.removeAll(QStringLiteral("tlydata.ldb"));
    return names;
}

// GoogleTest finds this by its name and parameter type and uses it in messages; without it a case
// would be shown as raw bytes.
void PrintTo(const Case &c, std::ostream *os)
{
    *os << c.name;
}

class DamagedFile : public ::testing::TestWithParam<Case> {
protected:
    /// The tools' surroundings: a runtime folder of their own, so the platform has nothing to warn about.
    static QProcessEnvironment environment()
    {
        // Shared by all tool runs of the process. A platform warning about the runtime folder
        // would break the rule in tool() that each line of error output starts with the tool's
        // name.
        static QTemporaryDir runtime;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        return env;
    }
    /// One run of the data tool: it ends by itself with 0 or 1, and says why in lines of its own.
    static int tool(const QStringList &args, QString *err)
    {
        DataToolRun run(args, environment());
        const int code = run.finish(ToolTimeoutMs);
        *err = run.err();
        EXPECT_TRUE(code == 0 || code == 1) << args.join(u' ').toStdString() << " ended with " << code
                                            << " (-1: a crash or a hang): " << err->toStdString();
        // Undefined-behaviour reports say "runtime error" and need not contain the word
        // "Sanitizer", so both are searched for.
        EXPECT_FALSE(err->contains(QStringLiteral("Sanitizer")) || err->contains(QStringLiteral("runtime error")))
            << err->toStdString();
        for (const QString &line : err->split(u'\n', Qt::SkipEmptyParts))
            EXPECT_TRUE(line.startsWith(QStringLiteral("tallyman-data: "))) << line.toStdString();
        // Exit code 1 must come with an explanation; the prefix rule above would pass on empty
        // output.
        if (code == 1) {
            EXPECT_FALSE(err->trimmed().isEmpty()) << args.join(u' ').toStdString() << " refused without a word";
        }
        return code;
    }
};

TEST_P(DamagedFile, GivesAClearMessageOrACorrectResultAndIsLeftAsItWasWhenRefused)
{
    const Case &c = GetParam();
    CaseFolder f;
    f.expect = c.expect;
    c.make(f);
    // A fatal assertion in a maker or helper has only returned from that function. Going on would
    // judge a file that was never properly made.
    if (HasFatalFailure())
        return;
    // Refers to the folder's copy, not to the case's own expectation, because the maker may have
    // replaced it.
    const Expect &x = f.expect;
    // Taken after the maker and before the first open, so that any later change is due to the
    // three steps under test.
    const QByteArray before = hashOf(f.path());
    const QStringList entries = listing(f.folder());

    // The start-up open, as the main window runs it.
    bool opened = false;
    QString openText;
    {
        AppState state;
        RecordingMessenger messenger;
        // A damaged file is offered repair; No keeps it as it was refused.
        messenger.answer(MsgAnswer::No);
        // The objects live in this block only, so the open's state is gone before the tools work
        // on the same file.
        state.programFolder = f.folder();
        RecordingFrame frame(state);
        frame.picks.push_back(f.name);
        DataFileMessages notices(messenger, {});
        DataFileOpener opener(state, notices, frame);
        opened = opener.openRoutine();
        openText = messenger.texts().join(u'\n');
        if (!opened) {
            // A refusal means exactly one message, the main window closed once and no database
            // left in the state.
            EXPECT_EQ(messenger.shown.size(), 1) << openText.toStdString();
            EXPECT_EQ(frame.mainClosed, 1);
            EXPECT_FALSE(state.mainDb);
        }
    }
    // Written outside the case folder, so it neither shows up in the listing nor fails in a
    // read-only folder. The process id separates test processes running side by side, and removing
    // the file first keeps an old document from passing as a new one.
    const QString pdfFile = QDir::tempPath() + QStringLiteral("/tallyman-damaged-%1.pdf").arg(::getpid());
    QFile::remove(pdfFile);
    QString pdfErr, checkErr;
    // Both tools run even when the open was refused, since a refusal has to hold for them too.
    const int pdf = tool({QStringLiteral("pdf"), f.path(), QStringLiteral("1"), pdfFile}, &pdfErr);
    if (pdf == 0) {
        EXPECT_TRUE(readAll(pdfFile).startsWith("%PDF")) << "no document written";
    }
    QFile::remove(pdfFile);
    const int check = tool({QStringLiteral("check"), f.path()}, &checkErr);

    switch (c.after) {
    case Case::After::Unchanged:
        // Applies to cases that opened as well: opening, printing and checking must leave the file
        // as it was.
        EXPECT_EQ(hashOf(f.path()), before) << "the file was changed";
        EXPECT_EQ(listing(f.folder()), entries) << "files were left beside it";
        break;
    case Case::After::RolledBack:
        // Compared with the base file and not with the earlier hash, which was taken from the
        // half-written state.
        EXPECT_EQ(hashOf(f.path()), hashOf(BaseFile::get().path())) << "the half-done write was not undone";
        EXPECT_FALSE(QFile::exists(f.path() + QStringLiteral("-journal")));
        break;
    case Case::After::Any:
        break;
    }
    EXPECT_EQ(opened, x.opens) << openText.toStdString();
    EXPECT_EQ(pdf == 0, x.pdf) << pdfErr.toStdString();
    EXPECT_EQ(check == 0, x.clean) << checkErr.toStdString();
    // The text is compared only if the step really failed. When it unexpectedly succeeded, the
    // flag comparison above has already reported that.
    if (x.openSays && !opened) {
        EXPECT_TRUE(openText.contains(QLatin1String(x.openSays))) << openText.toStdString();
    }
    if (x.pdfSays && pdf != 0) {
        EXPECT_TRUE(pdfErr.contains(QLatin1String(x.pdfSays))) << pdfErr.toStdString();
    }
    if (x.checkSays && check != 0) {
        EXPECT_TRUE(checkErr.contains(QLatin1String(x.checkSays))) << checkErr.toStdString();
    }

    // Comes after all the checks because HasFailure() sees only what has been reported so far. A
    // case counts as "correct" once the file opened, even if a tool then refused with the expected
    // message.
    const QMap<QString, int> n = SuiteFigures::tally(QStringLiteral("damaged"), QString::fromLatin1(c.name),
                                                     HasFailure() ? QStringLiteral("failed")
                                                     : opened     ? QStringLiteral("correct")
                                                                  : QStringLiteral("refused"));
    const int failed = n.value(QStringLiteral("failed"));
    // The line is written anew after each case from the counts so far. With 30 refused, 45 correct
    // and 2 failed it reads 77 cases, 30, 45 and ends in ", 2 FAILED"; without failures the last
    // part is empty.
    SuiteFigures::record(QStringLiteral("damaged"),
                         QStringLiteral("damaged files: %1 cases, %2 refused cleanly with the file unchanged, %3 "
                                        "opened with correct results or the operation's own message%4")
                             .arg(n.value(QStringLiteral("refused")) + n.value(QStringLiteral("correct")) + failed)
                             .arg(n.value(QStringLiteral("refused")))
                             .arg(n.value(QStringLiteral("correct")))
                             .arg(failed ? QStringLiteral(", %1 FAILED").arg(failed) : QString()));
}

// GoogleTest accepts only letters, digits and underscores in these names and requires them to be
// unique. Other characters are dropped and the next letter is raised: "10,000-character comments"
// becomes "10000CharacterComments". Two names that differ only in punctuation or capitals at a
// word's start would collide.
std::string caseName(const ::testing::TestParamInfo<Case> &info)
{
    std::string out;
    bool upper = true;
    for (const char *p = info.param.name; *p; ++p) {
        // The cast is needed because the character functions are undefined for negative values,
        // which a plain char may have.
        if (std::isalnum(static_cast<unsigned char>(*p))) {
            out += upper ? char(std::toupper(static_cast<unsigned char>(*p))) : *p;
            upper = false;
        } else {
            upper = true;
        }
    }
    return out;
}

// Turns each row of the table into a test of its own, so a single case can be picked by a filter
// on its name, such as EmptyFile.
INSTANTIATE_TEST_SUITE_P(Cases, DamagedFile, ::testing::ValuesIn(cases()), caseName);

} // namespace
