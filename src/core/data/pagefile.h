#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QSet>
#include <QString>
#include <QVariantList>

/// A data file read page by page in the engine's own file format, past any damage:
/// a page the file no longer holds (cut short) or one that does not look like a
/// b-tree page is told as missing, never read beyond. Used by repair only, on a
/// file held alone whose journal the engine has already rolled back.
class PageFile {
public:
    /// The kinds of b-tree page, as the page's first byte gives them.
    enum class Kind { None, TableInterior = 5, TableLeaf = 13, IndexInterior = 2, IndexLeaf = 10 };

    /// A cell of a b-tree page: where it starts and, for table cells, its row number.
    struct Cell {
        quint32 page = 0;
        int offset = 0;
        qint64 rowid = 0;
        quint32 child = 0;  ///< interior cells: the page left of the key
    };

    /// False with the reason when the file cannot be read or has no engine header.
    bool open(const QString &path, QString *error);

    quint32 pageCount() const { return m_pages; }
    /// The b-tree kind of page `n`, None when it is missing or not a sound b-tree page.
    Kind kind(quint32 n) const;
    /// The cells of page `n` (none when kind() is None); `rightChild` the last child of an interior page.
    QList<Cell> cells(quint32 n, quint32 *rightChild = nullptr) const;
    /// The record a cell holds, its overflow pages followed; false when any of them is
    /// missing or the record does not add up. `overflow` gets the pages it used.
    bool record(const Cell &cell, QVariantList *values, QList<quint32> *overflow = nullptr) const;
    /// The pages of the free list as far as it can be followed: they hold rows deleted long ago.
    QSet<quint32> freePages() const;

private:
    const uchar *page(quint32 n) const;
    int headerOffset(quint32 n) const { return n == 1 ? 100 : 0; }
    bool payload(const Cell &cell, QByteArray *out, QList<quint32> *overflow) const;
    bool decode(const QByteArray &payload, QVariantList *values) const;
    QString text(const char *data, qsizetype size) const;

    QFile m_file;
    const uchar *m_data = nullptr;
    qint64 m_size = 0;
    int m_pageSize = 0;
    int m_usable = 0;
    quint32 m_pages = 0;
    int m_encoding = 1;  ///< 1 UTF-8, 2 UTF-16le, 3 UTF-16be
};
