// A data file's pages as a damaged disk leaves them, read by repair past the engine:
// the fuzz input overwrites bytes of a real data file and may cut it short. Every
// row found fits its table, and an untouched file gives back exactly its own rows.
#include "core/data/rowrecovery.h"
#include "fuzzsupport.h"

#include <QFile>
#include <QHash>
#include <QTemporaryDir>

namespace {
struct Base {
    QByteArray bytes;
    QHash<QString, QStringList> tables;
    QHash<QString, qint64> rows;
    QString scratch;
};

const Base &base()
{
    static QTemporaryDir dir;
    static const Base b = [] {
        Base out;
        Database &db = *Fuzz::dataFile().mainDb;
        if (db.readRows(QStringLiteral("SELECT m.name, p.name FROM sqlite_master m, pragma_table_info(m.name) p "
                                       "WHERE m.type = 'table' ORDER BY m.name, p.cid"),
                        {}, [&out](const StoredRow &r) {
                            out.tables[r.text(0)] << r.text(1);
                            return DbError();
                        }))
            Fuzz::fail("the data file's schema cannot be read", {});
        for (auto it = out.tables.cbegin(); it != out.tables.cend(); ++it) {
            QVariant n;
            if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(Database::quotedName(it.key())), {}, &n))
                Fuzz::fail("a table of the data file cannot be counted", {});
            out.rows[it.key()] = n.toLongLong();
        }
        QFile f(db.path());
        if (!f.open(QIODevice::ReadOnly))
            Fuzz::fail("the data file cannot be read", {});
        out.bytes = f.readAll();
        out.scratch = dir.filePath(QStringLiteral("damaged.mdb"));
        return out;
    }();
    return b;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const Base &b = base();
    // The first three bytes cut the file (0: not cut); then each five bytes put one
    // byte at an offset: three bytes of offset, one of value, one of repeat count.
    QByteArray image = b.bytes;
    if (size >= 3) {
        const qsizetype cut = (qsizetype(data[0]) << 16 | qsizetype(data[1]) << 8 | data[2]) % (image.size() + 1);
        if (cut > 0)
            image.truncate(cut);
    }
    for (size_t i = 3; i + 5 <= size && !image.isEmpty(); i += 5) {
        const qsizetype at = (qsizetype(data[i]) << 16 | qsizetype(data[i + 1]) << 8 | data[i + 2]) % image.size();
        for (int k = 0; k <= data[i + 4] % 64 && at + k < image.size(); ++k)
            image[at + k] = char(data[i + 3]);
    }
    {
        QFile f(b.scratch);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(image) != image.size())
            Fuzz::fail("the damaged copy cannot be written", {});
    }
    const QString input = QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)).toHex());
    RowRecovery recovery;
    QString error;
    if (!recovery.read(b.scratch, b.tables, &error))
        return 0;
    for (auto it = b.tables.cbegin(); it != b.tables.cend(); ++it) {
        const int width = int(recovery.columns(it.key()).size());
        qint64 found = 0;
        recovery.rows(it.key(), [&](const QVariantList &values) {
            Fuzz::require(values.size() <= width, "a row is never wider than its table", input);
            ++found;
            return true;
        });
        const RowRecovery::Summary s = recovery.summary(it.key());
        recovery.lostKeys(it.key());
        if (image == b.bytes) {
            Fuzz::require(!s.damaged && found == b.rows.value(it.key()), "a sound file gives back its own rows", input);
        }
    }
    return 0;
}
