#include "support/recordingtarget.h"

bool RecordingTarget::PaintPicture(const QString &name, int x, int y, int width, int height)
{
    if (!picturesPaint)
        return false;
    ops.append({Kind::Picture, x, y, x + width, y + height, name});
    return true;
}

void RecordingTarget::drawText(int x, int y, const QString &text)
{
    if (failAfterTexts >= 0 && ofKind(Kind::Text).size() >= failAfterTexts)
        throw DrawFailure(DrawFailure::PrinterError, QStringLiteral("Out of paper"));
    ops.append({Kind::Text, x, y, x, y, text, fontName(), fontSize(), bold(), italic()});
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
