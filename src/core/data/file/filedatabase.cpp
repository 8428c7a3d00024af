#include "core/data/file/filedatabase.h"

#include "core/data/file/filerows.h"

#include "core/data/journalfile.h"
#include "core/data/schemacheck.h"
#include "core/data/scratchfile.h"

#include <QAtomicInt>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <sqlite3.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
QAtomicInt g_connectionSerial;
/// How long a copy waits for another copy's write before it reports the file busy.
constexpr int BusyWaitMs = 5000;

/// No value at all, a null text or blob, or an invalid date: the file gets Null.
bool storedAsNull(const QVariant &value)
{
    if (value.isNull())
        return true;
    switch (value.typeId()) {
    case QMetaType::QString: return static_cast<const QString *>(value.constData())->isNull();
    case QMetaType::QByteArray: return static_cast<const QByteArray *>(value.constData())->isNull();
    case QMetaType::QDateTime: return !value.toDateTime().isValid();
    case QMetaType::QDate: return !value.toDate().isValid();
    case QMetaType::QTime: return !value.toTime().isValid();
    default: return false;
    }
}

/// Binds `value` as parameter `index` (from 1). A leading U+FEFF or U+FFFE of a text
/// is left off: the engine takes it for a byte-order mark wherever text reaches it in
/// UTF-16 (dropped, or the rest read with its bytes swapped), and it is nothing a
/// user sees, so every path stores the text alike.
int bindValue(sqlite3_stmt *stmt, int index, const QVariant &value)
{
    if (storedAsNull(value))
        return sqlite3_bind_null(stmt, index);
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
        return sqlite3_bind_int64(stmt, index, value.toLongLong());
    case QMetaType::ULongLong:
    case QMetaType::ULong:
        if (value.toULongLong() <= quint64(std::numeric_limits<qint64>::max()))
            return sqlite3_bind_int64(stmt, index, value.toLongLong());
        return sqlite3_bind_double(stmt, index, value.toDouble());
    case QMetaType::Double:
    case QMetaType::Float:
        return sqlite3_bind_double(stmt, index, value.toDouble());
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        return sqlite3_bind_blob64(stmt, index, bytes.constData(), sqlite3_uint64(bytes.size()), SQLITE_TRANSIENT);
    }
    default: {
        QString text = value.typeId() == QMetaType::QDateTime ? value.toDateTime().toString(Qt::ISODateWithMs)
                                                              : value.toString();
        qsizetype marks = 0;
        while (marks < text.size() && (text.at(marks) == QChar(0xFEFF) || text.at(marks) == QChar(0xFFFE)))
            ++marks;
        const QByteArray utf8 = (marks ? text.mid(marks) : text).toUtf8();
        return sqlite3_bind_text64(stmt, index, utf8.constData(), sqlite3_uint64(utf8.size()), SQLITE_TRANSIENT,
                                   SQLITE_UTF8);
    }
    }
}
/// The real file that `path` names (symbolic links followed), or why it is not one to open.
DbError realFile(const QString &path, QString *real)
{
    const QFileInfo fi(path);
    if (!fi.exists() || !fi.isFile())
        return DbError::make(DbError::FileNotFound, QStringLiteral("Could not find file '%1'.").arg(path));
    // The lock and the journal belong to the file, not to the name used to reach
    // it. Two names of one file would give two locks that cannot see each other.
    *real = fi.canonicalFilePath();
    struct stat st {};
    if (::stat(QFile::encodeName(*real).constData(), &st) == 0 && st.st_nlink > 1)
        return DbError::make(DbError::LockRefused,
                             QStringLiteral("Couldn't use '%1'; it has more than one name (hard link), and copies "
                                            "opening it by different names could not see each other.")
                                 .arg(path));
    return {};
}
} // namespace

std::unique_ptr<Database> FileDatabase::open(const QString &path, Mode mode, bool forRepair, DbError *error)
{
    DbError local;
    DbError &err = error ? *error : local;
    QString real;
    if ((err = realFile(path, &real)))
        return nullptr;
    std::unique_ptr<FileDatabase> db(new FileDatabase(path, mode));
    QString lockError;
    const QString lockPath = LockFile::pathFor(real);
    const SideFile::Model model = SideFile::of(real);
    if (!db->m_lock.acquire(lockPath, mode == Mode::Exclusive ? LockFile::Kind::Exclusive : LockFile::Kind::Shared,
                            model, &lockError)) {
        // The reason goes on in the sentence; the path in it keeps its letters.
        err = DbError::make(DbError::LockRefused, QStringLiteral("Couldn't use '%1'; %2%3.")
                                                      .arg(path, lockError.left(1).toLower(), lockError.mid(1)));
        return nullptr;
    }
    // Alone with the file, a copy has nobody to take turns with; one that may not
    // write it has nothing to take turns for.
    const bool writes = ::faccessat(AT_FDCWD, QFile::encodeName(real).constData(), W_OK, AT_EACCESS) == 0;
    if (mode == Mode::Shared)
        db->m_turn.use(WriteTurn::pathFor(lockPath), model, writes);
    // What a killed compaction, repair or create left beside the file goes.
    ScratchFile::removeStale(QFileInfo(real).absolutePath(), QFileInfo(real).completeBaseName());
    // A journal left beside the file means a copy did not close it cleanly. It is
    // the engine's to roll back; only what it is and its size are looked at.
    const JournalFile::State journal = JournalFile::of(real);
    if (!JournalFile::usable(journal)) {
        err = DbError::make(DbError::BadJournal, JournalFile::problem(real, path, journal));
        return nullptr;
    }
    const bool unclean = QFileInfo(JournalFile::pathFor(real)).size() > 0;
    if ((err = db->connect(real, forRepair)))
        return nullptr;
    if (forRepair)
        err = db->checkApplicationId();
    else if (!unclean || !(err = db->quickCheck()))
        err = db->checkOurs();
    if (err)
        return nullptr;
    return db;
}

std::unique_ptr<Database> FileDatabase::createNew(const QString &path, DbError *error)
{
    DbError local;
    DbError &err = error ? *error : local;
    err = {};
    const QFileInfo fi(path);
    if (fi.exists() && !(fi.isFile() && fi.size() == 0)) {
        err = DbError::make(DbError::General, QStringLiteral("File '%1' already exists.").arg(path));
        return nullptr;
    }
    std::unique_ptr<FileDatabase> db(new FileDatabase(path, Mode::Exclusive));
    QString lockError;
    if (!db->m_lock.acquire(LockFile::pathFor(path), LockFile::Kind::Exclusive, SideFile::of(path), &lockError)) {
        err = DbError::make(DbError::LockRefused, lockError);
        return nullptr;
    }
    if ((err = db->connect(path)))
        return nullptr;
    return db;
}

std::unique_ptr<Database> FileDatabase::inMemory(DbError *error)
{
    const QString name = QStringLiteral(":memory:");
    std::unique_ptr<FileDatabase> db(new FileDatabase(name, Mode::Exclusive));
    *error = db->connect(name);
    if (*error)
        return nullptr;
    return db;
}

DbError FileDatabase::connect(const QString &real, bool forRepair)
{
    m_name = QStringLiteral("tallyman-%1").arg(g_connectionSerial.fetchAndAddRelaxed(1));
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    m_db.setDatabaseName(real);
    // Short writes of other copies are waited for; a lock that outlasts this is busy.
    m_db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(BusyWaitMs));
    if (!m_db.open())
        return DbError::fromSql(m_db.lastError());
    const QVariant handle = m_db.driver()->handle();
    if (qstrcmp(handle.typeName(), "sqlite3*") != 0 || !*static_cast<sqlite3 *const *>(handle.constData()))
        return DbError::make(DbError::General, QStringLiteral("The database driver gave no connection."));
    if (DbError e = checkEngine())
        return e;
    m_statements.attach(*static_cast<sqlite3 *const *>(handle.constData()));
    // A file cut short is refused at its first read unless the engine may read the
    // pages it still has; repair only reads such a file (and switches this off again
    // before it writes a sound one's indexes).
    if (forRepair) {
        if (DbError e = execute(QStringLiteral("PRAGMA writable_schema = ON")))
            return e;
    }
    for (const QString &setting : connectionSettings()) {
        if (DbError e = execute(setting))
            return e;
    }
    return {};
}

DbError FileDatabase::checkEngine()
{
    // Statements run through the driver's handle with the program's own engine
    // calls; that is sound only when both are one library. The question goes
    // through the driver, so its own engine answers.
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT sqlite_source_id()")) || !q.next())
        return DbError::fromSql(q.lastError());
    const QString driver = q.value(0).toString();
    const QString program = QString::fromUtf8(sqlite3_sourceid());
    if (driver == program)
        return {};
    return DbError::make(DbError::NotOurs,
                         QStringLiteral("The database driver uses SQLite %1, the program SQLite %2; they must be "
                                        "the same library.")
                             .arg(driver, program));
}

const QStringList &FileDatabase::connectionSettings()
{
    // A file from elsewhere is not trusted to run code from its schema, and its pages
    // are checked as they are read, so a damaged one fails instead of misleading.
    // A larger page cache keeps searches of a big customer file off the disk.
    static const QStringList settings = {QStringLiteral("PRAGMA trusted_schema = OFF"),
                                         QStringLiteral("PRAGMA cell_size_check = ON"),
                                         QStringLiteral("PRAGMA cache_size = -8000")};
    return settings;
}

DbError FileDatabase::checkApplicationId()
{
    QVariant appId;
    if (DbError e = scalar(QStringLiteral("PRAGMA application_id"), {}, &appId))
        return e;
    if (appId.toInt() != ApplicationId)
        return DbError::make(DbError::NotOurs, QStringLiteral("Unrecognized database format '%1'.").arg(m_path));
    return {};
}

DbError FileDatabase::checkOurs()
{
    if (DbError e = checkApplicationId())
        return e;
    QVariant version;
    if (DbError e = scalar(QStringLiteral("PRAGMA user_version"), {}, &version))
        return e;
    if (version.toInt() > SchemaVersion)
        return DbError::make(DbError::NotOurs,
                             QStringLiteral("'%1' was made by a newer version of Tallyman.").arg(m_path));
    if (DbError e = SchemaCheck::check(*this, version.toInt()))
        return e;
    if (version.toInt() < SchemaVersion) {
        if (DbError e = SchemaCheck::upgrade(*this))
            return DbError::make(e.number, QStringLiteral("'%1' could not be brought up to date: %2").arg(m_path, e.description));
    }
    return {};
}

DbError FileDatabase::quickCheck()
{
    QVariant result;
    DbError e = scalar(QStringLiteral("PRAGMA quick_check"), {}, &result);
    if (e.isBusy())
        return e;
    const QString found = e ? e.description : result.toString().simplified();
    if (!e && found == QLatin1String("ok"))
        return {};
    return DbError::make(DbError::Damaged,
                         QStringLiteral("'%1' is damaged (%2). Repair it with Admin \u25B8 Repair database.")
                             .arg(m_path, found));
}

DbError FileDatabase::integrityFindings(QStringList *found)
{
    found->clear();
    return readRows(QStringLiteral("PRAGMA integrity_check"), {}, [found](const StoredRow &r) {
        *found << r.text(0);
        return DbError{};
    });
}

DbError FileDatabase::columnNames(const QString &table, QStringList *out)
{
    out->clear();
    return readRows(QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid"), {table},
                    [out](const StoredRow &r) {
                        *out << r.text(0);
                        return DbError{};
                    });
}

FileDatabase::~FileDatabase()
{
    if (m_db.isValid()) {
        // Nobody is left to tell; the engine undoes what remains as the connection closes.
        while (m_depth > 0)
            static_cast<void>(rollback());
        m_statements.clear();
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
    }
    m_turn.close();
    m_lock.release();
}

StatementCache::Lease FileDatabase::prepared(const QString &sql, const QVariantList &values, DbError *error)
{
    StatementCache::Lease lease = m_statements.take(sql, error);
    if (*error)
        return {};
    const int wanted = sqlite3_bind_parameter_count(lease.statement());
    if (wanted != values.size()) {
        *error = DbError::make(DbError::General, QStringLiteral("Parameter count mismatch"));
        return {};
    }
    for (int i = 0; i < values.size(); ++i) {
        if (const int rc = bindValue(lease.statement(), i + 1, values.at(i))) {
            *error = m_statements.failure(rc);
            return {};
        }
    }
    return lease;
}

DbError FileDatabase::execute(const QString &sql, const QVariantList &values, int *rowsAffected)
{
    DbError error;
    const StatementCache::Lease lease = prepared(sql, values, &error);
    if (error)
        return error;
    int rc;
    while ((rc = sqlite3_step(lease.statement())) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE)
        return m_statements.failure(rc);
    if (rowsAffected)
        *rowsAffected = sqlite3_changes(m_statements.handle());
    return {};
}

DbError FileDatabase::begin()
{
    if (m_depth > 0) {
        if (DbError e = execute(QStringLiteral("SAVEPOINT tly%1").arg(m_depth)))
            return e;
        ++m_depth;
        return {};
    }
    endRead();
    QString why;
    const WriteTurn::Turn turn = m_turn.take(BusyWaitMs, &why);
    if (turn == WriteTurn::Turn::Failed)
        return DbError::make(DbError::General, QStringLiteral("Couldn't take the turn to write to '%1': %2").arg(m_path, why));
    if (DbError e = beginImmediate(turn == WriteTurn::Turn::TimedOut)) {
        m_turn.give();
        return e;
    }
    m_depth = 1;
    return {};
}

DbError FileDatabase::beginImmediate(bool waited)
{
    const QString begin = QStringLiteral("BEGIN IMMEDIATE");
    if (!waited)
        return execute(begin);
    // Another copy kept the turn all the wait: the engine need not wait as long again.
    if (DbError e = execute(QStringLiteral("PRAGMA busy_timeout = 0")))
        return e;
    const DbError begun = execute(begin);
    const DbError restored = execute(QStringLiteral("PRAGMA busy_timeout = %1").arg(BusyWaitMs));
    if (begun || !restored)
        return begun;
    // A transaction on a connection that would no longer wait for others is not
    // started; the failure to report is the setting's.
    static_cast<void>(execute(QStringLiteral("ROLLBACK")));
    return restored;
}

DbError FileDatabase::commit()
{
    if (m_depth == 0)
        return DbError::make(DbError::General, QStringLiteral("Commit without a transaction."));
    const QString sql = m_depth == 1 ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE tly%1").arg(m_depth - 1);
    DbError e = execute(sql);
    if (!e && --m_depth == 0)
        m_turn.give();
    return e;
}

DbError FileDatabase::rollback()
{
    if (m_depth == 0)
        return DbError::make(DbError::General, QStringLiteral("Rollback without a transaction."));
    // The level is left whatever the engine answers, so a failed rollback is not
    // tried again and again.
    if (--m_depth > 0) {
        const QString savepoint = QStringLiteral("tly%1").arg(m_depth);
        const DbError undone = execute(QStringLiteral("ROLLBACK TO ") + savepoint);
        const DbError released = execute(QStringLiteral("RELEASE ") + savepoint);
        return undone ? undone : released;
    }
    // After some failures (a full disk, an I/O error) the engine has rolled the
    // transaction back itself; there is nothing left to roll back.
    const bool open = sqlite3_get_autocommit(m_statements.handle()) == 0;
    const DbError e = open ? execute(QStringLiteral("ROLLBACK")) : DbError{};
    m_turn.give();
    return e;
}

int FileDatabase::definedSize(const QString &table, const QString &column, DbError *error)
{
    QVariant type;
    DbError e = scalar(QStringLiteral("SELECT type FROM pragma_table_info(?) WHERE name = ? COLLATE NOCASE"),
                       {table, column}, &type);
    if (error)
        *error = e;
    if (e)
        return 0;
    static const QRegularExpression size(QStringLiteral("\\((\\d+)\\)"));
    const QRegularExpressionMatch m = size.match(type.toString());
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

QString FileDatabase::beginsWith(const QString &column) const
{
    // SQLite's LIKE ignores the case of ASCII letters, as UPPER() does.
    return column + QStringLiteral(" LIKE ? ESCAPE '\\'");
}

std::unique_ptr<RowCursor> FileDatabase::startSelect(const QString &sql, const QVariantList &values, DbError *error)
{
    StatementCache::Lease lease = prepared(sql, values, error);
    if (*error)
        return nullptr;
    return std::make_unique<FileRows>(&m_statements, std::move(lease));
}

DbError FileDatabase::writeSchema(const QStringList &statements)
{
    for (const QString &sql : statements) {
        if (DbError e = execute(sql))
            return e;
    }
    return {};
}
