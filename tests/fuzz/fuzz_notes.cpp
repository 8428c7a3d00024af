// The quote's notes broken into printed lines, and item descriptions into two.
#include "core/common/splitdescription.h"
#include "core/printing/drawtarget.h"
#include "core/printing/textfit.h"
#include "fuzzsupport.h"

namespace {

/// Widths that differ from character to character, as a face's do.
class MeasuringTarget : public DrawTarget {
public:
    int scaleWidth() const override { return 1000; }
    int scaleHeight() const override { return 1000; }
    int textWidth(const QString &text) const override
    {
        int w = 0;
        // Each UTF-16 unit is 1 to 7 wide: 'A' is 65, 65 % 7 = 2, so it takes 3, and "AB" takes 3
        // + 4 = 7.
        for (const QChar c : text)
            w += 1 + c.unicode() % 7;
        return w;
    }
    int textHeight(const QString &) const override { return 10; }
    bool paintPicture(const QString &, int, int, int, int) override { return false; }
    void newPage() override {}
    void endDoc() override {}

protected:
    // The drawing calls do nothing because this target only serves to measure text.
    void applyFont(const QString &, int, bool, bool, bool) override {}
    void drawText(int, int, const QString &) override {}
    void drawLine(int, int, int, int) override {}
    void drawBox(int, int, int, int) override {}
    void fillBar(int, int, int, int) override {}
    QSize logoSize(const QByteArray &) const override { return {}; }
    bool drawLogo(const QByteArray &, int, int, int, int) override { return false; }
};

// Wrapping may drop blanks where it breaks a line, so both sides are compared without them.
QString withoutBlanks(const QString &s)
{
    QString kept;
    for (const QChar c : s) {
        if (!c.isSpace())
            kept += c;
    }
    return kept;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString input = Fuzz::text(data, size);
    const MeasuringTarget t;
    // Widths run from 1 to 120. The smallest are narrower than some characters, which forces the
    // one-character case below.
    const int width = 1 + (size > 0 ? data[0] % 120 : 0);
    const QStringList lines = TextFit::wrap(t, input, width);
    for (const QString &line : lines) {
        Fuzz::require(input.contains(line), "a note line is a piece of the notes", input);
        // A single character may be wider than the line, such as 'A' (3) at width 1. It cannot be
        // divided, so it is allowed; toUcs4 counts a surrogate pair as one.
        Fuzz::require(t.textWidth(line) <= width || line.toUcs4().size() == 1, "a line fits its width", input);
        Fuzz::require(!line.front().isLowSurrogate() && !line.back().isHighSurrogate(),
                      "a line never splits a character", input);
    }
    // Lines break at blanks or inside a run too wide by itself; nothing is left off.
    Fuzz::require(withoutBlanks(lines.join(QString())) == withoutBlanks(input.trimmed()),
                  "the lines keep the whole note in order", input);

    // Without a bar the whole text is the first line. With one, the parts joined by a bar must
    // give the input, so "a|b" gives "a" and "b"; for several bars the check leaves open which one
    // divides.
    const DescriptionLines d = splitDescription(input);
    Fuzz::require(input.contains(u'|') ? d.first + u'|' + d.second == input : d.first == input && d.second.isEmpty(),
                  "the two description lines make the description", input);
    return 0;
}
