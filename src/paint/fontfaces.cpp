/*
 * Maps a document's font name to an installed face and puts a fixed list of fallback faces behind
 * it for characters the first one lacks.
 */
#include "paint/fontfaces.h"

QString FontFaces::family(const QString &name)
{
    // Only the key is trimmed and lowercased; a name that matches nothing is returned exactly as
    // given.
    const QString key = name.trimmed().toLower();
    if (key == QLatin1String("times new roman"))
        return QStringLiteral("Liberation Serif");
    if (key == QLatin1String("ms sans serif") || key == QLatin1String("small fonts") || key == QLatin1String("arial"))
        return QStringLiteral("Liberation Sans");
    if (key == QLatin1String("courier new"))
        return QStringLiteral("Liberation Mono");
    return name;
}

QStringList FontFaces::families(const QString &name)
{
    // Debian's Noto fonts, and Symbola for the emoji as outlines a PDF keeps as text.
    static const QStringList fallbacks = {
        QStringLiteral("Noto Sans"),        QStringLiteral("Noto Sans Hebrew"),  QStringLiteral("Noto Sans Arabic"),
        QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Noto Sans Symbols"), QStringLiteral("Noto Sans Symbols2"),
        QStringLiteral("Symbola"),          QStringLiteral("DejaVu Sans"),
    };
    // The mapped face leads because the order is the order of preference.
    return QStringList{family(name)} + fallbacks;
}
