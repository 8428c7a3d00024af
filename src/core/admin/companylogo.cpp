/*
 * Checks a logo in two stages and reads the stored one back. `read` limits the file's size and
 * recognises its format by content, not by file name; `judge` then needs the pixel size a drawing
 * target found. `selected` applies the same byte limit in SQL, and `load` uses it.
 */
#include "core/admin/companylogo.h"

#include "core/data/database.h"
#include "core/data/schema.h"

#include <QFile>
#include <QFileInfo>

CompanyLogo::Format CompanyLogo::formatOf(const QByteArray &bytes)
{
    if (bytes.startsWith("\x89PNG\r\n\x1a\n"))
        return Format::Png;
    if (bytes.startsWith("\xff\xd8\xff"))
        return Format::Jpeg;
    // An SVG may start with a byte-order mark, an XML declaration, comments or a
    // document type before its element.
    if (bytes.contains("<svg"))
        return Format::Svg;
    return Format::None;
}

CompanyLogo::Outcome CompanyLogo::read(const QString &path, QByteArray *bytes, QString *error)
{
    // Emptied first, so every outcome but Taken leaves no bytes behind.
    bytes->clear();
    const QFileInfo info(path);
    // A pipe or a device would never end, or block the window.
    if (!info.isFile()) {
        *error = info.exists() ? QStringLiteral("not a regular file") : QStringLiteral("No such file");
        return Outcome::Unreadable;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return Outcome::Unreadable;
    }
    // The one extra byte reveals an oversized file without reading it all: 2097152 bytes pass,
    // while 2097153 give TooLarge.
    const QByteArray read = file.read(MaxBytes + 1);
    if (file.error() != QFileDevice::NoError) {
        *error = file.errorString();
        return Outcome::Unreadable;
    }
    if (read.size() > MaxBytes)
        return Outcome::TooLarge;
    if (formatOf(read) == Format::None)
        return Outcome::NotAPicture;
    *bytes = read;
    return Outcome::Taken;
}

CompanyLogo::Outcome CompanyLogo::judge(const QByteArray &bytes, const QSize &natural)
{
    if (bytes.size() > MaxBytes)
        return Outcome::TooLarge;
    const Format format = formatOf(bytes);
    if (format == Format::None || natural.isEmpty())
        return Outcome::NotAPicture;
    // A PNG 4000 pixels wide passes and one of 4001 does not. An SVG is exempt because it scales
    // without a fixed pixel grid.
    if (format != Format::Svg && (natural.width() > MaxPixels || natural.height() > MaxPixels))
        return Outcome::TooLarge;
    return Outcome::Taken;
}

QString CompanyLogo::selected()
{
    // CASE without ELSE yields Null, which covers both an oversized logo and an absent one.
    return QStringLiteral("CASE WHEN length(%1) <= %2 THEN %1 END").arg(Schema::logoColumn()).arg(MaxBytes);
}

DbError CompanyLogo::load(Database &db, QByteArray *logo, bool *tooLarge)
{
    // The length is fetched beside the picture to tell those two apart: a Null picture with length
    // 3000000 is too large, a Null length means none is stored.
    QVariantList row;
    bool found = false;
    if (DbError e = db.row(QStringLiteral("SELECT %1, length(%2) FROM Admin LIMIT 1").arg(selected(), Schema::logoColumn()),
                           {}, &row, &found))
        return e;
    if (!found)
        return DbError::noCurrentRecord();
    *logo = row.at(0).isNull() ? QByteArray() : row.at(0).toByteArray();
    *tooLarge = row.at(0).isNull() && !row.at(1).isNull() && row.at(1).toLongLong() > 0;
    return {};
}
