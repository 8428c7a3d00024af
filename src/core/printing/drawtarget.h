#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>
#include <stdexcept>

/// A failure while drawing a document: the number and description shown as
/// "number : description". Targets throw it from any drawing operation.
class DrawFailure : public std::runtime_error {
public:
    static constexpr int PrinterError = 482;   ///< the device refused to start or to take a page
    static constexpr int Overflow = 6;
    static constexpr int TypeMismatch = 13;

    DrawFailure(int number, const QString &description)
        : std::runtime_error(description.toStdString()), m_number(number), m_description(description)
    {
    }

    int number() const { return m_number; }
    const QString &description() const { return m_description; }
    /// "482 : Printer error"
    QString text() const { return QString::number(m_number) + QStringLiteral(" : ") + m_description; }

private:
    int m_number;
    QString m_description;
};

/// The surface a document is drawn on: a printer page, a PDF page, a window or a
/// recording for tests. Positions are in the target's own units, with (0, 0) at the
/// top left of the usable area; texts are placed by their top edge. Every
/// implementation supplies its own text metrics.
class DrawTarget {
public:
    virtual ~DrawTarget() = default;

    virtual int scaleWidth() const = 0;
    virtual int scaleHeight() const = 0;

    int currentX = 0;
    int currentY = 0;

    /// Selects a face by its document name ("times new roman", "small fonts",
    /// "MS Sans Serif"); the target maps it to a face it has.
    void setFont(const QString &name, int pointSize, bool bold, bool italic, bool underline = false);
    void setFontSize(int pointSize) { setFont(m_fontName, pointSize, m_bold, m_italic, m_underline); }
    void setBold(bool bold) { setFont(m_fontName, m_fontSize, bold, m_italic, m_underline); }
    void setItalic(bool italic) { setFont(m_fontName, m_fontSize, m_bold, italic, m_underline); }
    const QString &fontName() const { return m_fontName; }
    int fontSize() const { return m_fontSize; }
    bool bold() const { return m_bold; }
    bool italic() const { return m_italic; }

    /// Width and height of a text in the current font.
    virtual int textWidth(const QString &text) const = 0;
    virtual int textHeight(const QString &text) const = 0;

    /// Draws `text` at the current position. Staying on the line moves CurrentX to
    /// its end; otherwise CurrentX goes back to 0 and CurrentY down by one text line.
    void print(const QString &text, bool stayOnLine = false);

    /// A straight line, an outlined rectangle and a filled rectangle, in black. Each
    /// leaves the current position at its end point (x2, y2).
    void line(int x1, int y1, int x2, int y2);
    void box(int x1, int y1, int x2, int y2);
    void bar(int x1, int y1, int x2, int y2);

    /// Paints the named picture of the program's resources into the rectangle;
    /// false when it cannot be painted (nothing is thrown).
    virtual bool paintPicture(const QString &name, int x, int y, int width, int height) = 0;
    /// Paints a logo held as the bytes of a PNG, JPEG or SVG file at (x, y), as
    /// large as fits in width × height with its proportions kept; returns the size
    /// it took, empty when the bytes make no picture (nothing is thrown).
    QSize paintLogo(const QByteArray &logo, int x, int y, int width, int height);

    /// Starts a new page (a window or an image is cleared instead).
    virtual void newPage() = 0;
    /// Ends the document; only a printer or PDF target has anything to finish.
    virtual void endDoc() = 0;

protected:
    virtual void applyFont(const QString &name, int pointSize, bool bold, bool italic, bool underline) = 0;
    virtual void drawText(int x, int y, const QString &text) = 0;
    virtual void drawLine(int x1, int y1, int x2, int y2) = 0;
    virtual void drawBox(int x1, int y1, int x2, int y2) = 0;
    virtual void fillBar(int x1, int y1, int x2, int y2) = 0;
    /// The natural size of a logo's bytes (what counts is its proportions); empty
    /// when they make no picture.
    virtual QSize logoSize(const QByteArray &logo) const = 0;
    /// Paints a logo's bytes into the rectangle; false when it cannot be painted.
    virtual bool drawLogo(const QByteArray &logo, int x, int y, int width, int height) = 0;

private:
    QString m_fontName;
    int m_fontSize = 10;
    bool m_bold = false;
    bool m_italic = false;
    bool m_underline = false;
};
