/*
 * Picks Letter or A4 from a locale name and converts the choice to and from its text. forUser
 * finds the name, forLocale judges it by territory, and A4 is the answer wherever no listed
 * territory is found.
 */
#include "core/printing/paper.h"

#include <QLocale>
#include <QtGlobal>
#include <algorithm>

Paper::Size Paper::forLocale(const QString &localeName)
{
    // The name's language and territory, without its codeset or modifier.
    const QString base = localeName.section(u'.', 0, 0).section(u'@', 0, 0);
    // QLocale fills in a likely territory for a bare language, so "en" would come out as the
    // United States and get Letter.
    if (!base.contains(u'_'))
        return Size::A4;
    // The territories whose paper is Letter (the C library's paper of their locales).
    static const QLocale::Territory letter[] = {
        QLocale::UnitedStates, QLocale::Canada,     QLocale::Mexico,     QLocale::PuertoRico,
        QLocale::Philippines,  QLocale::Chile,      QLocale::Colombia,   QLocale::CostaRica,
        QLocale::Guatemala,    QLocale::Nicaragua,  QLocale::Panama,     QLocale::ElSalvador,
        QLocale::Venezuela,    QLocale::Belize,     QLocale::DominicanRepublic,
    };
    const QLocale::Territory territory = QLocale(base).territory();
    return std::find(std::begin(letter), std::end(letter), territory) != std::end(letter) ? Size::Letter : Size::A4;
}

Paper::Size Paper::forUser()
{
    for (const char *variable : {"LC_ALL", "LC_PAPER", "LANG"}) {
        const QString value = qEnvironmentVariable(variable);
        // The first variable that is not empty decides, even if it names no territory: LC_ALL=C
        // gives A4 though LANG is en_US.
        if (!value.isEmpty())
            return forLocale(value);
    }
    return forLocale(QLocale::system().name());
}

std::optional<Paper::Size> Paper::parse(const QString &text)
{
    const QString key = text.trimmed().toLower();
    if (key == QLatin1String("a4"))
        return Size::A4;
    if (key == QLatin1String("letter"))
        return Size::Letter;
    return std::nullopt;
}

QString Paper::name(Size size)
{
    return size == Size::Letter ? QStringLiteral("letter") : QStringLiteral("a4");
}
