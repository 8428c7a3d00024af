/*
 * Walks a PostgreSQL result held whole in memory and converts its text cells by column type. The
 * constructor turns each column's type number into a Kind once; next() moves the current row, and
 * the cell readers use that row, so a cell may be read only after next() has returned true.
 * value() and text() try integer() first, and whatever it declines falls through to the conversion
 * for its kind.
 */
#include "core/data/server/serverrows.h"

#include "core/common/numbertext.h"

#include <libpq-fe.h>

namespace {
// The server's type numbers (pg_type.oid) that read as something other than text.
constexpr Oid BoolOid = 16;
constexpr Oid ByteaOid = 17;
constexpr Oid Int8Oid = 20;
constexpr Oid Int2Oid = 21;
constexpr Oid Int4Oid = 23;
constexpr Oid OidOid = 26;
constexpr Oid Float4Oid = 700;
constexpr Oid Float8Oid = 701;
constexpr Oid NumericOid = 1700;
} // namespace

ServerRows::ServerRows(pg_result *result)
    : m_result(result), m_rows(PQntuples(result)), m_columns(PQnfields(result))
{
    m_kinds.reserve(m_columns);
    for (int i = 0; i < m_columns; ++i) {
        switch (PQftype(result, i)) {
        case Int8Oid:
        case Int2Oid:
        case Int4Oid:
        case OidOid: m_kinds.append(Kind::Whole); break;
        case Float4Oid:
        case Float8Oid: m_kinds.append(Kind::Real); break;
        case NumericOid: m_kinds.append(Kind::Numeric); break;
        case BoolOid: m_kinds.append(Kind::Boolean); break;
        case ByteaOid: m_kinds.append(Kind::Bytes); break;
        default: m_kinds.append(Kind::Text); break;
        }
    }
}

ServerRows::~ServerRows()
{
    PQclear(m_result);
}

bool ServerRows::next(DbError *)
{
    // With two rows the position goes -1, 0, 1, then rests at 2 however often this is called
    // again. The result is already complete, so the error argument is not needed.
    if (m_at + 1 >= m_rows) {
        m_at = m_rows;
        return false;
    }
    ++m_at;
    return true;
}

QByteArrayView ServerRows::raw(int column) const
{
    // The view points into the result's own memory and is valid only while this object lives.
    return QByteArrayView(PQgetvalue(m_result, m_at, column), PQgetlength(m_result, m_at, column));
}

bool ServerRows::isNull(int column) const
{
    return PQgetisnull(m_result, m_at, column) != 0;
}

bool ServerRows::numericWhole(int column, qint64 *out) const
{
    const QByteArrayView v = raw(column);
    // Judged by the text, not the value: `1500` is whole, `12.00` is not, and the `N` test catches
    // `NaN`. Digits too large for qint64 fail the conversion below, and value() then reads them as
    // a double.
    if (v.contains('.') || v.contains('e') || v.contains('E') || v.contains('N'))
        return false;
    bool ok = false;
    const qint64 n = v.toLongLong(&ok);
    if (ok)
        *out = n;
    return ok;
}

bool ServerRows::integer(int column, qint64 *out) const
{
    if (isNull(column))
        return false;
    switch (m_kinds.at(column)) {
    case Kind::Whole: {
        bool ok = false;
        *out = raw(column).toLongLong(&ok);
        return ok;
    }
    case Kind::Boolean: *out = raw(column) == "t" ? 1 : 0; return true;
    case Kind::Numeric: return numericWhole(column, out);
    default: return false;
    }
}

QVariant ServerRows::value(int column) const
{
    // A null that still carries the string type, so the variant is null yet not invalid.
    if (isNull(column))
        return QVariant(QMetaType::fromType<QString>());
    qint64 n = 0;
    if (integer(column, &n))
        return QVariant(n);
    switch (m_kinds.at(column)) {
    case Kind::Real:
    case Kind::Numeric: return QVariant(raw(column).toDouble());
    case Kind::Bytes: {
        size_t length = 0;
        unsigned char *bytes = PQunescapeBytea(reinterpret_cast<const unsigned char *>(PQgetvalue(m_result, m_at, column)),
                                               &length);
        // The bytes are copied here because the library allocated the buffer and it is freed on
        // the next line.
        QByteArray out(reinterpret_cast<const char *>(bytes), qsizetype(length));
        PQfreemem(bytes);
        return QVariant(out);
    }
    default: return QVariant(QString::fromUtf8(raw(column)));
    }
}

QString ServerRows::text(int column) const
{
    if (isNull(column))
        return QString();
    qint64 n = 0;
    if (integer(column, &n))
        return NumberText::of(n);
    // These go through value(), so a number takes Qt's formatting and not the server's: a numeric
    // `2.50` reads as `2.5`.
    if (m_kinds.at(column) == Kind::Real || m_kinds.at(column) == Kind::Numeric || m_kinds.at(column) == Kind::Bytes)
        return value(column).toString();
    return QString::fromUtf8(raw(column));
}

QByteArrayView ServerRows::utf8(int column) const
{
    // A null cell gives a null view, while an empty text gives an empty view that is not null.
    return isNull(column) ? QByteArrayView() : raw(column);
}

bool ServerRows::isText(int column) const
{
    return !isNull(column) && m_kinds.at(column) == Kind::Text;
}

QString ServerRows::columnName(int column) const
{
    return QString::fromUtf8(PQfname(m_result, column));
}
