/*
 * Turns a stored text into the one a window displays and leaves the stored one alone. of() picks
 * the conversion by kind: amounts go through Currency and the default locale, descriptions are
 * split and joined again.
 */
#include "ui/common/showntext.h"

#include "core/common/currency.h"
#include "core/common/splitdescription.h"

#include <QLocale>

namespace {

QString figure(const QString &stored, int decimals)
{
    // A text that is no figure (a blank row, a heading-like note) is shown as it is.
    Currency value;
    if (stored.trimmed().isEmpty() || !Currency::tryParse(stored, &value))
        return stored;
    return value.display(QLocale(), decimals);
}

} // namespace

QString ShownText::of(Kind kind, const QString &stored)
{
    switch (kind) {
    case Kind::Money: return figure(stored, 2);
    case Kind::Price: return figure(stored, 4);
    case Kind::Description: return description(stored);
    case Kind::Stored: break;
    }
    return stored;
}

QString ShownText::description(const QString &stored)
{
    const DescriptionLines lines = splitDescription(stored);
    // With a blank second line the first is returned untrimmed and without a dash.
    if (lines.second.trimmed().isEmpty())
        return lines.first;
    return lines.first.trimmed() + QStringLiteral(" \u2014 ") + lines.second.trimmed();
}
