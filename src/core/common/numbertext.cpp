#include "core/common/numbertext.h"

#include <QList>

namespace {
/// Counts and quantities are mostly small: their texts are made once and shared.
constexpr int Kept = 1000;

const QString *keptTexts()
{
    static const QList<QString> texts = [] {
        QList<QString> out;
        out.reserve(Kept);
        for (int i = 0; i < Kept; ++i)
            out.append(QString::number(i));
        return out;
    }();
    return texts.constData();
}
} // namespace

QString NumberText::of(qint64 value)
{
    if (value >= 0 && value < Kept)
        return keptTexts()[value];
    char16_t buf[24];
    char16_t *const end = buf + 24;
    // The magnitude of the smallest qint64 still fits an unsigned 64-bit number.
    const quint64 magnitude = value < 0 ? 0 - quint64(value) : quint64(value);
    char16_t *p = writeBackwards(end, magnitude);
    if (value < 0)
        *--p = u'-';
    return fromBuffer(p, end);
}

char16_t *NumberText::writeBackwards(char16_t *end, quint64 value)
{
    do {
        *--end = char16_t(u'0' + value % 10);
        value /= 10;
    } while (value > 0);
    return end;
}
