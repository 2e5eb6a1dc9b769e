#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Dialogs/HvSeExprWidgetControl.h"

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

HvSeExprWidgetControl::HvSeExprWidgetControl(QWidget* parent)
    : QWidget(parent)
{
}

void HvSeExprWidgetControl::SetExpressionProvider(std::unique_ptr<MayaExpressionProvider> provider)
{
    provider_ = std::move(provider);
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
