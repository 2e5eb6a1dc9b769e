// The small square buttons of the profile curve widgets: a standard icon of the widget's style, 20 x 20 pixels,
// with a tool tip.
#pragma once

#include <QStyle>

class QPushButton;
class QString;
class QWidget;

namespace Zantiv::Plugins::Hirsuvel
{

/// A 20 x 20 push button, child of the parent, showing the parent style's standard icon. Never fails.
QPushButton* MakeSmallIconButton(QWidget* parent, QStyle::StandardPixmap icon, const QString& toolTip);

} // namespace Zantiv::Plugins::Hirsuvel
