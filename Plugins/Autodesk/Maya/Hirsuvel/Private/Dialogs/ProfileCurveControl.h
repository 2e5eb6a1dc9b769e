// The profile-curve control of attribute editors, in its headless form: a plain widget that holds the curve data it
// edits (bound to a ramp, or held in memory) and its label, and tells the curve's views when the curve changed.
#pragma once

#include "Plugins/Hirsuvel/Private/IProfileCurve.h"

#include <QString>
#include <QWidget>

#include <memory>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class ProfileCurveControl : public QWidget
{
public:
    /// Takes the curve data over; editable says whether the curve may be edited in the control.
    ProfileCurveControl(std::unique_ptr<::Zantiv::Plugins::Hirsuvel::IProfileCurve> curveData, const QString& label,
                        bool editable, QWidget* parent);

    /// Rebinds the control to other curve data, which it then owns.
    void SetCurveData(std::unique_ptr<::Zantiv::Plugins::Hirsuvel::IProfileCurve> curveData);
    ::Zantiv::Plugins::Hirsuvel::IProfileCurve* GetCurveData() const { return curveData_.get(); }
    const QString& GetLabel() const { return label_; }
    bool IsEditable() const { return editable_; }
    /// Tells every view of the curve that it changed (bound data follows its ramp by itself).
    void UpdateFromCurve();

private:
    std::unique_ptr<::Zantiv::Plugins::Hirsuvel::IProfileCurve> curveData_;
    QString label_;
    bool editable_;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
