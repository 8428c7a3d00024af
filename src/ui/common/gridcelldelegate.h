#pragma once

#include "ui/common/showntext.h"

#include <QHash>
#include <QStyledItemDelegate>

/// Draws a grid's cells: the style's panel, selection and focus frame, and the
/// cell's text (its display text and alignment, nothing else a model could give),
/// elided at the end when it does not fit. The style's own item drawing lays every
/// text out three times over, which a screenful of cells feels.
class GridCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    /// How a column's texts are shown; money is right-aligned.
    void showColumnAs(int col, ShownText::Kind kind);

private:
    QHash<int, ShownText::Kind> m_shown;
};
