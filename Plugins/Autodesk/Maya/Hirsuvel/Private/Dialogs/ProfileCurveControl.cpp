#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Dialogs/ProfileCurveControl.h"

#include <utility>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

ProfileCurveControl::ProfileCurveControl(std::unique_ptr<::Zantiv::Plugins::Hirsuvel::IProfileCurve> curveData,
                                         const QString& label, bool editable, QWidget* parent)
    : QWidget(parent)
    , curveData_(std::move(curveData))
    , label_(label)
    , editable_(editable)
{
}

void ProfileCurveControl::SetCurveData(std::unique_ptr<::Zantiv::Plugins::Hirsuvel::IProfileCurve> curveData)
{
    curveData_ = std::move(curveData);
}

void ProfileCurveControl::UpdateFromCurve()
{
    for (::Zantiv::Plugins::Hirsuvel::IProfileCurveView* view : curveData_->views_)
    {
        view->curveChanged(true);
    }
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
