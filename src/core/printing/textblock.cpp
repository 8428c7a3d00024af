/*
 * Fits lines of text to a width by setting the target's font, measuring, and then shrinking or
 * wrapping. Measurements depend on the font the target has at that moment, so fit and draw call
 * select before they measure, and naturalWidth sets its face itself. The lines and sizes that fit
 * stores are what draw later places.
 */
#include "core/printing/textblock.h"

#include "core/printing/drawtarget.h"
#include "core/printing/textfit.h"

#include <algorithm>

namespace {
int widest(const DrawTarget &t, const QStringList &lines)
{
    int w = 0;
    for (const QString &line : lines)
        w = std::max(w, t.textWidth(line));
    return w;
}
} // namespace

void TextBlock::select(DrawTarget &t) const
{
    t.setFont(m_face.name, m_face.size, m_face.bold, m_face.italic);
}

int TextBlock::naturalWidth(DrawTarget &t, const Face &face, const QStringList &texts)
{
    t.setFont(face.name, face.size, face.bold, face.italic);
    return widest(t, texts);
}

TextBlock TextBlock::fit(DrawTarget &t, const Face &face, const QStringList &texts, int width, int floor,
                         int maxLines)
{
    TextBlock b;
    b.m_face = face;
    for (;; --b.m_face.size) {
        b.select(t);
        // A face already below the floor keeps its size: with size 4 and floor 5 the limit is 4,
        // so the loop ends at once.
        if (widest(t, texts) <= width || b.m_face.size <= std::min(floor, face.size))
            break;
    }
    b.m_lineHeight = t.textHeight(QStringLiteral("A"));
    for (const QString &text : texts) {
        QStringList wrapped = t.textWidth(text) <= width ? QStringList{text} : TextFit::wrap(t, text, width);
        if (wrapped.size() > maxLines) {
            wrapped.resize(maxLines);
            wrapped.last() = TextFit::elide(t, wrapped.last() + QChar(0x2026), width);
        }
        // A text of blanks alone can wrap to nothing; one empty line stands in, so that it still
        // takes up its row.
        b.m_lines << (wrapped.isEmpty() ? QStringList{QString()} : wrapped);
    }
    b.m_width = widest(t, b.m_lines);
    return b;
}

std::pair<int, int> TextBlock::share(int width, int gap, int leftNeeds, int rightNeeds)
{
    const int room = std::max(0, width - gap);
    if (leftNeeds + rightNeeds <= room)
        return {leftNeeds, rightNeeds};
    const int half = room / 2;
    // With width 100, gap 10 and needs of 30 and 80, room is 90 and half is 45, so the left keeps
    // 30 and the right gets 60.
    if (leftNeeds <= half)
        return {leftNeeds, room - leftNeeds};
    if (rightNeeds <= half)
        return {room - rightNeeds, rightNeeds};
    return {half, room - half};
}

void TextBlock::draw(DrawTarget &t, int x, int top, int room, Align align) const
{
    select(t);
    int y = top;
    for (const QString &line : m_lines) {
        const int w = t.textWidth(line);
        t.currentX = align == Align::Left ? x : align == Align::Right ? x + room - w : x + (room - w) / 2;
        t.currentY = y;
        t.print(line);
        y += m_lineHeight;
    }
}
