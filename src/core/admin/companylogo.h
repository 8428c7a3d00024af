#pragma once

#include "core/data/dberror.h"

#include <QByteArray>
#include <QSize>
#include <QString>

class Database;

/// The business's own logo, printed on quotes and invoices in place of the
/// program's: the bytes of a PNG, JPEG or SVG file as chosen, kept in the Admin
/// row's `Logo`. The core only carries the bytes; a drawing target decodes them.
class CompanyLogo {
public:
    enum class Format { None, Png, Jpeg, Svg };
    /// What choosing a file comes to.
    enum class Outcome { Taken, Unreadable, TooLarge, NotAPicture };

    /// The largest file taken: a logo prints a few centimetres wide.
    static constexpr qint64 MaxBytes = 2 * 1024 * 1024;
    /// The most pixels a side of a PNG or JPEG may have (a few times what 300 dpi needs).
    static constexpr int MaxPixels = 4000;

    /// The format the bytes say they are, from their first bytes (an SVG by its
    /// `<svg` element); None for anything else.
    static Format formatOf(const QByteArray &bytes);
    /// Reads a chosen file: Unreadable (with the system's `error`) when it cannot
    /// be read or is not a regular file, TooLarge beyond MaxBytes, NotAPicture for
    /// another format. Never reads more than MaxBytes + 1 bytes.
    static Outcome read(const QString &path, QByteArray *bytes, QString *error);
    /// Judges bytes by what a drawing target decoded of them: `natural` is their
    /// size in pixels, empty when they would not decode (NotAPicture); a PNG or JPEG
    /// beyond MaxPixels a side is TooLarge.
    static Outcome judge(const QByteArray &bytes, const QSize &natural);

    /// The column as read: a stored logo beyond MaxBytes (written by another
    /// program) reads as Null, so printing never loads it.
    static QString selected();
    /// The stored logo (empty without one) and whether the file holds one that
    /// `selected` leaves out.
    static DbError load(Database &db, QByteArray *logo, bool *tooLarge);
};
