#include "ui/common/figurelabel.h"

#include <QLabel>
#include <QVariant>

namespace {
const char *const TitleProperty = "figureTitle";
} // namespace

void FigureLabel::show(QLabel *label, const QString &figure, const QString &spoken)
{
    QVariant title = label->property(TitleProperty);
    if (!title.isValid()) {
        title = label->accessibleName();
        label->setProperty(TitleProperty, title);
    }
    label->setText(figure);
    // Setting the name tells a running screen reader that it changed.
    label->setAccessibleName(title.toString() + u' ' + (spoken.isEmpty() ? figure : spoken));
}
