/*
 * Turns drawing calls into entries of `ops`, in drawing order, for tests to search. Everything
 * goes through record, which stamps each entry with the font settings current at that moment.
 */
#include "support/recordingtarget.h"

bool RecordingTarget::paintPicture(const QString &name, int x, int y, int width, int height)
{
    // A refused picture leaves no entry, so the Picture entries are those that were painted.
    if (!picturesPaint)
        return false;
    // Sizes become corners: x 100 with width 50 is stored as x2 150.
    record(Kind::Picture, x, y, x + width, y + height, name);
    return true;
}

bool RecordingTarget::drawLogo(const QByteArray &logo, int x, int y, int width, int height)
{
    record(Kind::Logo, x, y, x + width, y + height, QString::fromLatin1(logo.left(16)));
    return true;
}

void RecordingTarget::drawText(int x, int y, const QString &text)
{
    // Checked before recording: with a limit of 2, two texts are kept and the third throws; 0
    // refuses the first.
    if (failAfterTexts >= 0 && ofKind(Kind::Text).size() >= failAfterTexts)
        throw DrawFailure(DrawFailure::PrinterError, QStringLiteral("Out of paper"));
    record(Kind::Text, x, y, x, y, text);
}

void RecordingTarget::record(Kind kind, int x1, int y1, int x2, int y2, const QString &text)
{
    Op op;
    op.kind = kind;
    op.x = x1;
    op.y = y1;
    op.x2 = x2;
    op.y2 = y2;
    op.text = text;
    op.font = fontName();
    op.size = fontSize();
    op.bold = bold();
    op.italic = italic();
    ops.append(op);
}

QStringList RecordingTarget::texts() const
{
    QStringList out;
    for (const Op &op : ops) {
        if (op.kind == Kind::Text)
            out << op.text;
    }
    return out;
}

const RecordingTarget::Op *RecordingTarget::text(const QString &t) const
{
    // The pointer leads into `ops`, so it holds only until that list changes.
    for (const Op &op : ops) {
        if (op.kind == Kind::Text && op.text == t)
            return &op;
    }
    return nullptr;
}

QList<RecordingTarget::Op> RecordingTarget::ofKind(Kind kind) const
{
    QList<Op> out;
    for (const Op &op : ops) {
        if (op.kind == kind)
            out << op;
    }
    return out;
}
