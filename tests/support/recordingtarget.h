#pragma once

#include "core/printing/drawtarget.h"

#include <QList>
#include <QStringList>

/// A drawing target that records what is drawn, with simple fixed metrics: a
/// character is 5 units wide per point of font size, a line 12 units high per point.
class RecordingTarget : public DrawTarget {
public:
    enum class Kind { Text, Line, Box, Bar, Picture, NewPage, EndDoc, Logo };
    struct Op {
        Kind kind = Kind::Text;
        int x = 0;
        int y = 0;
        int x2 = 0;
        int y2 = 0;
        QString text;  ///< the text, or the picture's name
        QString font;
        int size = 0;
        bool bold = false;
        bool italic = false;
    };

    RecordingTarget(int width = 6000, int height = 8000) : m_width(width), m_height(height) {}

    int scaleWidth() const override { return m_width; }
    int scaleHeight() const override { return m_height; }
    int textWidth(const QString &text) const override { return int(text.size()) * fontSize() * 5; }
    int textHeight(const QString &) const override { return fontSize() * 12; }
    bool paintPicture(const QString &name, int x, int y, int width, int height) override;
    void newPage() override { record(Kind::NewPage); }
    void endDoc() override { record(Kind::EndDoc); }

    /// The texts drawn, in order.
    QStringList texts() const;
    /// The first text op with exactly this text; null when none.
    const Op *text(const QString &t) const;
    QList<Op> ofKind(Kind kind) const;

    QList<Op> ops;
    bool picturesPaint = true;
    /// The natural size any non-empty logo's bytes decode to; empty: they make no picture.
    QSize logoNatural;
    /// Throws DrawFailure (482, "Out of paper") when this many texts were drawn; -1 never.
    int failAfterTexts = -1;

protected:
    void applyFont(const QString &, int, bool, bool, bool) override {}
    void drawText(int x, int y, const QString &text) override;
    void drawLine(int x1, int y1, int x2, int y2) override { record(Kind::Line, x1, y1, x2, y2); }
    void drawBox(int x1, int y1, int x2, int y2) override { record(Kind::Box, x1, y1, x2, y2); }
    void fillBar(int x1, int y1, int x2, int y2) override { record(Kind::Bar, x1, y1, x2, y2); }
    QSize logoSize(const QByteArray &logo) const override { return logo.isEmpty() ? QSize() : logoNatural; }
    bool drawLogo(const QByteArray &logo, int x, int y, int width, int height) override;

private:
    void record(Kind kind, int x1 = 0, int y1 = 0, int x2 = 0, int y2 = 0, const QString &text = QString());

    int m_width;
    int m_height;
};
