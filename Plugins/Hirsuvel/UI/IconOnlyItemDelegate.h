// Draws the icon columns of the operator stack view: the cell's decoration icon centred in the cell over the
// selection highlight, and nothing else (no text, no focus frame).
#pragma once

#include <QStyledItemDelegate>

namespace Zantiv::Plugins::Hirsuvel
{

class IconOnlyItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace Zantiv::Plugins::Hirsuvel
