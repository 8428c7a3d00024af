/*
 * Damages data files by writing raw bytes, cutting them short, or swapping in a copy taken in the
 * middle of a transaction. The engine is used first, to look up page numbers and sizes or to run
 * the change, and its handle goes out of scope before the file is altered. Hashes and contents let
 * a test compare a file before and after.
 */
#include "support/filedamage.h"

#include "core/data/database.h"

#include <QCryptographicHash>
#include <QFile>
#include <gtest/gtest.h>

void FileDamage::breakIndex(const QString &path, const QString &index)
{
    QVariant root, pageSize;
    {
        DbError e;
        auto db = Database::open(path, Database::Mode::Exclusive, &e);
        ASSERT_TRUE(db) << e.description.toStdString();
        ASSERT_FALSE(db->scalar(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE type = 'index' AND name = ?"),
                                {index}, &root));
        ASSERT_FALSE(db->scalar(QStringLiteral("PRAGMA page_size"), {}, &pageSize));
    }
    // An index that was not found leaves root null, which reads as 0 and stops here. Page 1 is
    // refused too, as it holds the file header.
    ASSERT_GT(root.toInt(), 1) << index.toStdString();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // Pages count from 1, so root page 5 with 4096-byte pages starts at byte 16384.
    ASSERT_TRUE(f.seek(qint64(root.toInt() - 1) * pageSize.toInt()));
    f.write(QByteArray(pageSize.toInt(), char(0xA5)));
}

void FileDamage::crashDuring(const QString &path, const QString &sql)
{
    const QString crashed = path + QStringLiteral(".crashed");
    {
        DbError e;
        auto db = Database::open(path, Database::Mode::Exclusive, &e);
        ASSERT_TRUE(db) << e.description.toStdString();
        // A small page cache makes the engine write changed pages into the file
        // before the commit, as it does with any large change.
        ASSERT_FALSE(db->execute(QStringLiteral("PRAGMA cache_size = 1")));
        ASSERT_FALSE(db->begin());
        ASSERT_FALSE(db->execute(sql));
        // What the disk holds at this moment is what a killed copy leaves.
        ASSERT_TRUE(QFile::copy(path, crashed));
        // This copy fails, and the test with it, when the statement has produced no journal.
        ASSERT_TRUE(QFile::copy(journal(path), journal(crashed)));
        ASSERT_FALSE(db->rollback());
    }
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QFile::rename(crashed, path));
    // The engine finds a journal by the data file's name, so it must be renamed along with the
    // file to be rolled back at the next open.
    ASSERT_TRUE(QFile::rename(journal(crashed), journal(path)));
}

void FileDamage::zeroPage(const QString &path, int page)
{
    QVariant pageSize;
    {
        DbError e;
        auto db = Database::open(path, Database::Mode::Exclusive, &e);
        ASSERT_TRUE(db) << e.description.toStdString();
        ASSERT_FALSE(db->scalar(QStringLiteral("PRAGMA page_size"), {}, &pageSize));
    }
    ASSERT_GT(page, 1);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.seek(qint64(page - 1) * pageSize.toInt()));
    f.write(QByteArray(pageSize.toInt(), '\0'));
}

// A size beyond the present end lengthens the file instead of cutting it.
void FileDamage::cutTo(const QString &path, qint64 bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.resize(bytes)) << f.errorString().toStdString();
}

QByteArray FileDamage::hash(const QString &path)
{
    return QCryptographicHash::hash(contents(path), QCryptographicHash::Sha256);
}

// A file that cannot be opened reads as empty, so hash() gives it the same value as an empty file.
QByteArray FileDamage::contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
