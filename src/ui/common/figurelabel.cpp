/*
 * Keeps a label's text, its accessible name and a plain copy of its figure in step. The title and
 * the plain copy live in dynamic properties of the label, so no separate object has to follow its
 * lifetime.
 */
#include "ui/common/figurelabel.h"

#include "core/common/currency.h"

#include <QLabel>
#include <QLocale>
#include <QVariant>

namespace {
const char *const TitleProperty = "figureTitle";
const char *const PlainProperty = "figurePlain";
} // namespace

void FigureLabel::show(QLabel *label, const QString &figure, const QString &spoken)
{
    // The title is saved on the first call only, since afterwards the accessible name holds a
    // figure too; reading it again would turn "Total 5.00" into "Total 5.00 6.00".
    QVariant title = label->property(TitleProperty);
    if (!title.isValid()) {
        title = label->accessibleName();
        label->setProperty(TitleProperty, title);
    }
    label->setProperty(PlainProperty, figure);
    label->setText(figure);
    // Setting the name tells a running screen reader that it changed.
    label->setAccessibleName(title.toString() + u' ' + (spoken.isEmpty() ? figure : spoken));
}

void FigureLabel::show(QLabel *label, const Currency &amount)
{
    const QString shown = amount.display(QLocale());
    show(label, shown);
    // This must follow show, which has just stored the localized text as the plain figure.
    label->setProperty(PlainProperty, amount.format());
}

QString FigureLabel::figure(const QLabel *label)
{
    const QVariant plain = label->property(PlainProperty);
    return plain.isValid() ? plain.toString() : label->text();
}
