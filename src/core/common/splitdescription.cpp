/*
 * Cuts the text at its first bar, so any later bars stay in `second`.
 */
#include "core/common/splitdescription.h"

DescriptionLines splitDescription(const QString &description)
{
    const qsizetype bar = description.indexOf(u'|');
    if (bar < 0)
        return {description, QString()};
    return {description.left(bar), description.mid(bar + 1)};
}
