/*
 * Paints a table cell in three layers, in this order: the style's background panel, the text, then
 * the focus frame. The kind registered for a column through showColumnAs is looked up at paint
 * time and decides both how the display text is converted and how it is aligned when the model
 * names no alignment. The work sits between save and restore, so the clip, pen, font and layout
 * direction set for one cell do not leak into the next.
 */
#include "ui/common/gridcelldelegate.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>
#include <QtMath>

void GridCellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    opt.index = index;
    // A column that was not registered counts as Stored, so registering is needed just for columns
    // shown another way.
    const ShownText::Kind kind = m_shown.value(index.column(), ShownText::Kind::Stored);
    const QVariant align = index.data(Qt::TextAlignmentRole);
    // The model's own alignment wins over the one implied by the kind; with neither, the alignment
    // already in the option stands.
    if (align.isValid())
        opt.displayAlignment = Qt::Alignment(align.toInt());
    else if (kind == ShownText::Kind::Money || kind == ShownText::Kind::Price)
        opt.displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
    const QString text = ShownText::of(kind, index.data(Qt::DisplayRole).toString());
    const QWidget *widget = opt.widget;
    const QStyle *style = widget ? widget->style() : QApplication::style();

    painter->save();
    painter->setClipRect(opt.rect);
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, widget);
    if (!text.isEmpty()) {
        // Disabled takes precedence over inactive: the window's active state matters just for an
        // enabled cell.
        QPalette::ColorGroup group = opt.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
        if (group == QPalette::Normal && !(opt.state & QStyle::State_Active))
            group = QPalette::Inactive;
        painter->setPen(opt.palette.color(group, opt.state & QStyle::State_Selected ? QPalette::HighlightedText
                                                                                      : QPalette::Text));
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
        // The inset is taken from both sides: a margin of 3 leaves 94 pixels of a 100 pixel cell.
        const QRect room = opt.rect.adjusted(margin, 0, -margin, 0);
        const Qt::Alignment aligned = QStyle::visualAlignment(opt.direction, opt.displayAlignment);

        // Measured once and drawn from a point: a text line laid out for drawing costs
        // more than the measuring and the drawing together.
        painter->setFont(opt.font);
        painter->setLayoutDirection(opt.direction);
        const QFontMetricsF metrics(opt.font);
        const qreal width = metrics.horizontalAdvance(text);
        if (width > room.width()) {
            painter->drawText(room, int(aligned) | Qt::TextSingleLine,
                              opt.fontMetrics.elidedText(text, opt.textElideMode, room.width()));
        } else {
            // Rounding up keeps the box from being narrower than the text: 41.2 becomes 42. It
            // still fits, because the room's width is a whole number.
            const QSize size(qCeil(width), qCeil(metrics.ascent() + metrics.descent()));
            // alignedRect mirrors for right-to-left layouts itself, so it gets the unmirrored
            // alignment rather than the resolved one used for elided text.
            const QRect at = QStyle::alignedRect(opt.direction, opt.displayAlignment, size, room);
            // Drawing from a point places the baseline there, hence the ascent added to the top.
            painter->drawText(QPointF(at.left(), at.top() + metrics.ascent()), text);
        }
    }
    if (opt.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        focus.QStyleOption::operator=(opt);
        focus.rect = opt.rect;
        // Some styles draw the frame only when the state says that focus was moved by keyboard.
        focus.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
        const QPalette::ColorGroup group = opt.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
        focus.backgroundColor = opt.palette.color(group, opt.state & QStyle::State_Selected ? QPalette::Highlight
                                                                                             : QPalette::Window);
        style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
    }
    painter->restore();
}

// A second call for the same column replaces its kind. No repaint is requested here, so cells
// already on screen change when they are next painted.
void GridCellDelegate::showColumnAs(int col, ShownText::Kind kind)
{
    m_shown.insert(col, kind);
}
