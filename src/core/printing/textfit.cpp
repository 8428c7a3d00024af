#include "core/printing/textfit.h"

#include "core/printing/drawtarget.h"

namespace {

// The length of the character at `at`: two for a surrogate pair.
qsizetype charLength(const QString &text, qsizetype at)
{
    return at + 1 < text.size() && text.at(at).isHighSurrogate() && text.at(at + 1).isLowSurrogate() ? 2 : 1;
}

// The longest start of `text` no wider than `width`; at least one character, so
// that breaking always moves on, and never half of one.
qsizetype fittingLength(const DrawTarget &t, const QString &text, int width)
{
    qsizetype n = charLength(text, 0);
    while (n < text.size() && t.textWidth(text.left(n + charLength(text, n))) <= width)
        n += charLength(text, n);
    return n;
}

} // namespace

QStringList TextFit::wrap(const DrawTarget &t, const QString &text, int width)
{
    QStringList lines;
    QString rest = text.trimmed();
    while (!rest.isEmpty()) {
        if (t.textWidth(rest) <= width) {
            lines << rest;
            break;
        }
        const qsizetype fits = fittingLength(t, rest, width);
        // Break at the last blank that still fits; a run without one is cut.
        qsizetype cut = rest.lastIndexOf(u' ', fits);
        if (cut <= 0)
            cut = fits;
        lines << rest.left(cut).trimmed();
        rest = rest.mid(cut).trimmed();
    }
    return lines;
}

QString TextFit::elide(const DrawTarget &t, const QString &text, int width)
{
    if (t.textWidth(text) <= width)
        return text;
    const QString ellipsis(QChar(0x2026));
    QString cut = text;
    while (!cut.isEmpty() && t.textWidth(cut + ellipsis) > width)
        cut.chop(cut.size() > 1 && cut.back().isLowSurrogate() && cut.at(cut.size() - 2).isHighSurrogate() ? 2 : 1);
    return cut.trimmed() + ellipsis;
}

QString TextFit::isolated(const QString &text)
{
    if (text.isEmpty())
        return text;
    return QChar(0x2068) + text + QChar(0x2069);
}
