#include "Plugins/Hirsuvel/UI/SmallIconButton.h"

#include <QPushButton>
#include <QString>
#include <QWidget>

namespace Zantiv::Plugins::Hirsuvel
{

QPushButton* MakeSmallIconButton(QWidget* parent, QStyle::StandardPixmap icon, const QString& toolTip)
{
    auto* button = new QPushButton(parent);
    button->setIcon(parent->style()->standardIcon(icon));
    button->setMinimumSize(20, 20);
    button->setMaximumSize(20, 20);
    button->setToolTip(toolTip);
    return button;
}

} // namespace Zantiv::Plugins::Hirsuvel
