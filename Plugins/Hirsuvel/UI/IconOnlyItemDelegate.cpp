#include "Plugins/Hirsuvel/UI/IconOnlyItemDelegate.h"

#include <QIcon>
#include <QPainter>

namespace Zantiv::Plugins::Hirsuvel
{

void IconOnlyItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (option.state & QStyle::State_Selected)
    {
        painter->fillRect(option.rect, option.palette.highlight());
    }
    const QIcon icon = qvariant_cast<QIcon>(index.data(Qt::DecorationRole));
    icon.paint(painter, option.rect, Qt::AlignCenter, QIcon::Normal, QIcon::Off);
}

} // namespace Zantiv::Plugins::Hirsuvel
