/*
 * Checks that text in ten sample scripts finds a glyph and can be read back out of a PDF. One
 * table of samples feeds both tests. The first asks the fonts behind three face names for each
 * character that is not a blank. The second prints the samples under two of those names into one
 * PDF, compares the text read back from it, and then walks the raw bytes of the file to look into
 * its character maps. The font families must be installed on the machine that runs the tests.
 */
#include "core/printing/drawtarget.h"
#include "core/printing/paper.h"
#include "paint/fontfaces.h"
#include "paint/paperarea.h"
#include "paint/pdfexport.h"
#include "support/pdftext.h"
#include "support/recordingmessenger.h"

#include <QFile>
#include <QFontDatabase>
#include <QRawFont>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

struct Sample {
    const char *script;
    const char *text;
    bool inPdfText;  ///< false: the PDF writer keeps only characters of the first plane in its text
};

const Sample samples[] = {
    {"Latin", "Crème brûlée & Søren Ærø, Łódź", true},
    {"Greek", "Αθήνα Οδός Ερμού", true},
    {"Cyrillic", "Москва, улица Тверская", true},
    {"Hebrew", "משה כהן", true},
    {"Arabic", "شركة الأمل للتجارة", true},
    {"Chinese", "北京市朝阳区", true},
    {"Japanese", "東京都千代田区 カタカナ ひらがな", true},
    {"Korean", "서울특별시 강남구", true},
    {"Symbols", "★ ✓ ☎ ✈ €", true},
    {"Emoji", "😀 🎉 👍", false},
};

/// What a reader compares: the same letters in their plain forms, without blanks
/// or direction marks.
QString comparable(const QString &text)
{
    // Static, so the pattern is compiled once. Blanks and direction marks go because a PDF reader
    // may place them differently from the source text.
    static const QRegularExpression ignored(QStringLiteral("[\\s\\x{200E}\\x{200F}\\x{202A}-\\x{202E}\\x{2066}-\\x{2069}]"));
    return text.normalized(QString::NormalizationForm_KC).remove(ignored);
}

/// Every face the documents use has a fallback for every sample's characters.
TEST(EveryScript, TheFaceChainCoversEveryCharacterTheEditorsTake)
{
    for (const char *face : {"times new roman", "MS Sans Serif", "small fonts"}) {
        const QStringList families = FontFaces::families(QString::fromLatin1(face));
        // A QRawFont is one physical font and does no fallback of its own, so its answer shows
        // which family of the chain really has the character.
        QList<QRawFont> fonts;
        for (const QString &family : families) {
            EXPECT_TRUE(QFontDatabase::hasFamily(family)) << family.toStdString() << " is not installed";
            QFont font;
            font.setFamily(family);
            font.setPixelSize(20);
            fonts << QRawFont::fromFont(font);
        }
        for (const Sample &s : samples) {
            for (const char32_t c : QString::fromUtf8(s.text).toUcs4()) {
                if (QChar::isSpace(c))
                    continue;
                // One family that has the character is enough; the order of the chain plays no
                // part here.
                const bool covered = std::any_of(fonts.begin(), fonts.end(),
                                                 [c](const QRawFont &f) { return f.supportsCharacter(c); });
                EXPECT_TRUE(covered) << s.script << " U+" << std::hex << uint(c) << " in " << face;
            }
        }
    }
}

TEST(EveryScript, ALineInEachScriptIsInThePdfsTextAndBlanksAreSpaces)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("scripts.pdf"));
    RecordingMessenger messenger;
    ASSERT_TRUE(PdfExport::write(pdf, PaperArea::pageLayout(Paper::Size::A4), 1, messenger,
                                 [](DrawTarget &t) -> std::optional<DrawFailure> {
        for (const char *face : {"times new roman", "MS Sans Serif"}) {
            t.setFont(QString::fromLatin1(face), 12, false, false);
            for (const Sample &s : samples)
                t.print(QString::fromUtf8(s.text));
        }
        return std::nullopt;
    }));
    const QString text = comparable(PdfText::of(pdf, false));
    for (const Sample &s : samples) {
        if (s.inPdfText) {
            // Each sample was printed once for each of the two faces, hence 2. A count of 1 means
            // that one face lost or changed the text.
            EXPECT_EQ(text.count(comparable(QString::fromUtf8(s.text))), 2) << s.script << "\n" << text.toStdString();
        }
    }

    // A copy out of the PDF gets what the text map says: no glyph stands for a tab.
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    int maps = 0;
    // The search also stops at the tail of "endstream". The span from there runs over the next
    // object's header, does not inflate, and is passed over unless it holds map text itself.
    for (qsizetype at = bytes.indexOf("stream"); at >= 0; at = bytes.indexOf("stream", at + 1)) {
        const qsizetype start = bytes.indexOf('\n', at) + 1;
        const qsizetype end = bytes.indexOf("endstream", start);
        if (start <= 0 || end < 0)
            break;
        const QByteArray data = bytes.mid(start, end - start);
        // qUncompress wants the length first, big-endian; 16 MB is bound enough.
        const QByteArray inflated = qUncompress(QByteArray("\x01\x00\x00\x00", 4) + data);
        // qUncompress returns an empty array for data it cannot inflate; such a stream is searched
        // as it stands.
        const QByteArray &content = inflated.isEmpty() ? data : inflated;
        if (!content.contains("beginbfrange") && !content.contains("beginbfchar"))
            continue;
        ++maps;
        EXPECT_FALSE(content.contains("<0009>")) << content.left(400).toStdString();
        at = end;
    }
    // Without a single map found, the check for tabs would have passed on nothing.
    EXPECT_GT(maps, 0);
}

} // namespace
