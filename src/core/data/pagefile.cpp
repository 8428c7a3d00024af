/*
 * Reads a damaged SQLite file through a read-only memory map, checking page numbers and lengths
 * before following them. open() must succeed first: it sets the page size, page count and encoding
 * the other methods use. kind() vets a page, cells() lists its cells, and record() takes such a
 * cell, gathers its bytes with payload() and turns them into values with decode(). Damage shows as
 * Kind::None, a shorter list or false, so a caller can go on with the next page.
 */
#include "core/data/pagefile.h"

#include <QStringDecoder>
#include <cstring>

namespace {
// Big-endian number of up to four bytes; the caller makes sure they are there.
quint32 be(const uchar *p, int bytes)
{
    quint32 v = 0;
    for (int i = 0; i < bytes; ++i)
        v = (v << 8) | p[i];
    return v;
}

/// The engine's variable-length integer at `p`, never read past `end`; 0 bytes when it does not fit.
int varint(const uchar *p, const uchar *end, quint64 *out)
{
    // Seven bits come from each byte while its high bit says more follow: 0x81 0x00 gives 128 and
    // a length of 2.
    quint64 v = 0;
    for (int i = 0; i < 9; ++i) {
        if (p + i >= end)
            return 0;
        // The ninth byte gives all eight bits, which fills the 64: 8 * 7 + 8.
        if (i == 8) {
            *out = (v << 8) | p[i];
            return 9;
        }
        v = (v << 7) | (p[i] & 0x7F);
        if (!(p[i] & 0x80)) {
            *out = v;
            return i + 1;
        }
    }
    return 0;
}

/// Bytes a value of serial type `type` takes; -1 for the types no record holds.
qint64 contentSize(quint64 type)
{
    static const int fixed[] = {0, 1, 2, 3, 4, 6, 8, 8, 0, 0, -1, -1};
    if (type < 12)
        return fixed[type];
    // From 12 on, even types are blobs and odd ones texts, with the length in the type: 18 is a
    // blob and 19 a text, both of 3 bytes.
    return qint64((type - 12) / 2);
}

// A single row is never larger than this (the engine's own limit is a billion bytes).
constexpr quint64 MaxPayload = 1000000000;

// The serial types a record's header lists; false when the header or the values
// it announces do not fit the record exactly.
bool recordTypes(const QByteArray &payload, QList<quint64> *types, quint64 *headerSize)
{
    const uchar *data = reinterpret_cast<const uchar *>(payload.constData());
    const uchar *end = data + payload.size();
    const int used = varint(data, end, headerSize);
    // The header size counts its own bytes too, so it can't be smaller than the number just read.
    if (!used || *headerSize > quint64(payload.size()) || *headerSize < quint64(used))
        return false;
    qint64 content = 0;
    for (const uchar *at = data + used; at < data + *headerSize;) {
        quint64 type = 0;
        const int n = varint(at, data + *headerSize, &type);
        const qint64 bytes = n ? contentSize(type) : -1;
        // A value larger than what is left of the record is damage; checking first keeps the sum in range.
        if (bytes < 0 || bytes > payload.size() - content)
            return false;
        *types << type;
        content += bytes;
        at += n;
    }
    // A sound record's values fill it exactly.
    return qint64(*headerSize) + content == payload.size();
}

// A value of serial type 0 to 9: Null, an integer or a real.
QVariant number(quint64 type, const uchar *v, qint64 bytes)
{
    if (type == 0)
        return QVariant();
    if (type <= 6) {
        // Starting with all ones for a negative value extends its sign: the single byte 0xFE
        // becomes -2.
        qint64 n = (v[0] & 0x80) ? -1 : 0;
        for (qint64 i = 0; i < bytes; ++i)
            n = qint64((quint64(n) << 8) | v[i]);
        return QVariant(n);
    }
    if (type == 7) {
        quint64 bits = 0;
        for (int i = 0; i < 8; ++i)
            bits = (bits << 8) | v[i];
        double d = 0;
        std::memcpy(&d, &bits, sizeof d);
        return QVariant(d);
    }
    // Types 8 and 9 stand for the integers 0 and 1 and take no bytes in the record.
    return QVariant(qint64(type - 8));
}

} // namespace

bool PageFile::open(const QString &path, QString *error)
{
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::ReadOnly)) {
        *error = m_file.errorString();
        return false;
    }
    m_size = m_file.size();
    // The first 100 bytes are the file header, so a shorter file is refused before anything in it
    // is read.
    m_data = m_size >= 100 ? m_file.map(0, m_size) : nullptr;
    // The 16 bytes compared include the zero that ends the text.
    if (!m_data || std::memcmp(m_data, "SQLite format 3", 16) != 0) {
        *error = QStringLiteral("it is not a database file");
        return false;
    }
    // Two bytes cannot hold 65536, so the format writes that size as 1.
    const quint32 size = be(m_data + 16, 2);
    m_pageSize = size == 1 ? 65536 : int(size);
    // The size must be a power of two from 512 up, and the reserved bytes at each page's end must
    // leave at least 480 usable.
    if (m_pageSize < 512 || (m_pageSize & (m_pageSize - 1)) != 0 || m_data[20] > m_pageSize - 480) {
        *error = QStringLiteral("its header is damaged");
        return false;
    }
    m_usable = m_pageSize - m_data[20];
    m_encoding = int(be(m_data + 56, 4));
    if (m_encoding < 1 || m_encoding > 3)
        m_encoding = 1;
    // The header's page count holds only when the file was last written by an engine
    // that kept it; pages the file no longer holds are missing in any case.
    const quint32 inFile = quint32(m_size / m_pageSize);
    const quint32 inHeader = be(m_data + 28, 4);
    const bool headerValid = inHeader > 0 && be(m_data + 24, 4) == be(m_data + 92, 4);
    // The smaller count keeps page() inside the map; the division above has already dropped a page
    // cut off part way.
    m_pages = headerValid ? qMin(inHeader, inFile) : inFile;
    return true;
}

const uchar *PageFile::page(quint32 n) const
{
    // Pages count from 1, so page 3 of 4096 bytes starts at 8192. Page 0, which ends chains, gives
    // null.
    return n >= 1 && n <= m_pages ? m_data + qint64(n - 1) * m_pageSize : nullptr;
}

PageFile::Kind PageFile::kind(quint32 n) const
{
    const uchar *p = page(n);
    if (!p)
        return Kind::None;
    const int h = headerOffset(n);
    const uchar type = p[h];
    if (type != 2 && type != 5 && type != 10 && type != 13)
        return Kind::None;
    const bool interior = type == 2 || type == 5;
    const int header = h + (interior ? 12 : 8);
    const int count = int(be(p + h + 3, 2));
    if (header + 2 * count > m_usable)
        return Kind::None;
    for (int i = 0; i < count; ++i) {
        const int at = int(be(p + header + 2 * i, 2));
        // A cell must start after the pointer array and have four usable bytes: with 4096 usable,
        // 4092 is the last start allowed. cells() relies on this when it reads a child number
        // unchecked. One bad pointer rejects the whole page.
        if (at < header + 2 * count || at >= m_usable - 3)
            return Kind::None;
    }
    if (interior && (be(p + h + 8, 4) == 0 || be(p + h + 8, 4) > m_pages))
        return Kind::None;
    return Kind(type);
}

QList<PageFile::Cell> PageFile::cells(quint32 n, quint32 *rightChild) const
{
    QList<Cell> out;
    const Kind k = kind(n);
    // `rightChild` is left untouched in this case.
    if (k == Kind::None)
        return out;
    const uchar *p = page(n);
    const uchar *end = p + m_usable;
    const int h = headerOffset(n);
    const bool interior = k == Kind::TableInterior || k == Kind::IndexInterior;
    if (rightChild)
        *rightChild = interior ? be(p + h + 8, 4) : 0;
    const int header = h + (interior ? 12 : 8);
    const int count = int(be(p + h + 3, 2));
    for (int i = 0; i < count; ++i) {
        Cell c;
        c.page = n;
        c.offset = int(be(p + header + 2 * i, 2));
        const uchar *at = p + c.offset;
        quint64 v = 0;
        if (interior) {
            c.child = be(at, 4);
            at += 4;
        }
        if (k == Kind::TableInterior || k == Kind::TableLeaf) {
            // A leaf cell has its record's size before the row number; an interior cell has only
            // the row number after the child.
            if (k == Kind::TableLeaf) {
                const int used = varint(at, end, &v);
                // Only this cell is skipped; the others on the page are still listed.
                if (!used)
                    continue;
                at += used;
            }
            if (!varint(at, end, &v))
                continue;
            c.rowid = qint64(v);
        }
        out << c;
    }
    return out;
}

// On failure `out` and `overflow` may already hold the part that was read.
bool PageFile::payload(const Cell &cell, QByteArray *out, QList<quint32> *overflow) const
{
    const Kind k = kind(cell.page);
    const uchar *p = page(cell.page);
    if (k == Kind::None || k == Kind::TableInterior)
        return false;
    const uchar *end = p + m_usable;
    const uchar *at = p + cell.offset + (k == Kind::IndexInterior ? 4 : 0);
    quint64 size = 0, rowid = 0;
    int used = varint(at, end, &size);
    if (!used || size > MaxPayload)
        return false;
    at += used;
    if (k == Kind::TableLeaf) {
        if (!(used = varint(at, end, &rowid)))
            return false;
        at += used;
    }
    // How much of the record lies on the page itself, as the engine splits it.
    const qint64 u = m_usable;
    // With 4096 usable bytes a table leaf keeps up to 4061 on the page and an index page up to
    // 1002; `least` is 489.
    const qint64 most = k == Kind::TableLeaf ? u - 35 : ((u - 12) * 64 / 255) - 23;
    const qint64 least = ((u - 12) * 32 / 255) - 23;
    qint64 local = qint64(size);
    if (local > most) {
        // Sized so the overflow pages are filled where possible: a table record of 5000 bytes
        // keeps 489 + 4511 % 4092 = 908 here, and the other 4092 fill one overflow page.
        const qint64 k2 = least + (qint64(size) - least) % (u - 4);
        local = k2 <= most ? k2 : least;
    }
    const bool spills = local < qint64(size);
    // A record that spills has the number of its first overflow page in the four bytes after its
    // local part.
    if (at + local + (spills ? 4 : 0) > end)
        return false;
    // A record cannot be longer than the pages the file has left for it.
    if (spills && (qint64(size) - local + u - 5) / (u - 4) > qint64(m_pages))
        return false;
    // Memory is set aside only after the size has passed the checks, so a damaged size can't ask
    // for more than the file could hold.
    out->reserve(qsizetype(size));
    out->append(reinterpret_cast<const char *>(at), qsizetype(local));
    if (!spills)
        return true;
    quint32 next = be(at + local, 4);
    QSet<quint32> seen;
    while (out->size() < qsizetype(size)) {
        const uchar *o = page(next);
        // A page met twice means the chain runs in a circle.
        if (!o || seen.contains(next))
            return false;
        seen.insert(next);
        if (overflow)
            *overflow << next;
        const qsizetype take = qMin<qsizetype>(u - 4, qsizetype(size) - out->size());
        out->append(reinterpret_cast<const char *>(o + 4), take);
        // Each overflow page starts with the number of the next one, which is why its content
        // begins at byte 4.
        next = be(o, 4);
    }
    return true;
}

bool PageFile::record(const Cell &cell, QVariantList *values, QList<quint32> *overflow) const
{
    QByteArray bytes;
    return payload(cell, &bytes, overflow) && decode(bytes, values);
}

bool PageFile::decode(const QByteArray &payload, QVariantList *values) const
{
    QList<quint64> types;
    quint64 headerSize = 0;
    if (!recordTypes(payload, &types, &headerSize))
        return false;
    values->clear();
    // recordTypes() has shown that the values fill the record exactly, so the steps below stay
    // inside it.
    const uchar *v = reinterpret_cast<const uchar *>(payload.constData()) + headerSize;
    for (const quint64 type : types) {
        const qint64 bytes = contentSize(type);
        if (type <= 9)
            values->append(number(type, v, bytes));
        else if (type % 2 == 0)
            values->append(QVariant(QByteArray(reinterpret_cast<const char *>(v), qsizetype(bytes))));
        else
            values->append(QVariant(text(reinterpret_cast<const char *>(v), qsizetype(bytes))));
        v += bytes;
    }
    return true;
}

QString PageFile::text(const char *data, qsizetype size) const
{
    if (m_encoding == 1)
        return QString::fromUtf8(data, size);
    QStringDecoder decoder(m_encoding == 2 ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
    return decoder(QByteArrayView(data, size));
}

QSet<quint32> PageFile::freePages() const
{
    QSet<quint32> out;
    quint32 trunk = be(m_data + 32, 4);
    while (const uchar *t = page(trunk)) {
        // A trunk seen before, as a trunk or a leaf, would lead round in a circle.
        if (out.contains(trunk))
            break;
        out.insert(trunk);
        const quint32 leaves = be(t + 4, 4);
        // A trunk has room for its two leading numbers and the leaves: 1022 of them in 4096 bytes.
        // A larger count is damage, and the pages found so far are returned.
        if (leaves > quint32(m_usable / 4 - 2))
            break;
        for (quint32 i = 0; i < leaves; ++i) {
            const quint32 leaf = be(t + 8 + 4 * i, 4);
            if (page(leaf))
                out.insert(leaf);
        }
        trunk = be(t, 4);
    }
    return out;
}
