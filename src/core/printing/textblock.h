#pragma once

#include <QString>
#include <QStringList>
#include <limits>
#include <utility>

class DrawTarget;

/// A few lines of text in one face, made to fit a width on a drawing target:
/// set smaller down to a floor size, then wrapped. A block knows its measured
/// size, so the blocks of a document are placed by what they hold.
class TextBlock {
public:
    enum class Align { Left, Centre, Right };

    struct Face {
        QString name;
        int size = 10;
        bool bold = false;
        bool italic = false;
    };

    TextBlock() = default;

    /// `texts`, one a line, in `face` at its size or smaller down to `floor`, and
    /// wrapped when even the floor is too wide, so that no line is wider than `width`.
    /// A text that takes more than `maxLines` lines (only a stored value longer than
    /// its box does) ends in "…" on the last of them.
    static TextBlock fit(DrawTarget &t, const Face &face, const QStringList &texts, int width, int floor,
                         int maxLines = std::numeric_limits<int>::max());

    /// The widest line of `texts` in `face` at its own size.
    static int naturalWidth(DrawTarget &t, const Face &face, const QStringList &texts);

    /// How `width` is shared by two blocks side by side with `gap` between them:
    /// each gets what it needs when both fit; else the narrower keeps its own width
    /// while it needs no more than half, and the other gives way.
    static std::pair<int, int> share(int width, int gap, int leftNeeds, int rightNeeds);

    const QStringList &lines() const { return m_lines; }
    int size() const { return m_face.size; }
    int width() const { return m_width; }
    int lineHeight() const { return m_lineHeight; }
    int height() const { return int(m_lines.size()) * m_lineHeight; }

    /// Draws the lines from `top`, each aligned in the room from `x` to `x + room`.
    /// The target is left in the block's face.
    void draw(DrawTarget &t, int x, int top, int room, Align align) const;

private:
    void select(DrawTarget &t) const;

    Face m_face;
    QStringList m_lines;
    int m_width = 0;
    int m_lineHeight = 0;
};
