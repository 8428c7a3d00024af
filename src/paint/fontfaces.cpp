#include "paint/fontfaces.h"

QString FontFaces::family(const QString &name)
{
    const QString key = name.trimmed().toLower();
    if (key == QLatin1String("times new roman"))
        return QStringLiteral("Liberation Serif");
    if (key == QLatin1String("ms sans serif") || key == QLatin1String("small fonts") || key == QLatin1String("arial"))
        return QStringLiteral("Liberation Sans");
    if (key == QLatin1String("courier new"))
        return QStringLiteral("Liberation Mono");
    return name;
}
