// The floating window of a profile curve control: a second view on the control's curve, the preset row (a combo of
// presets, load and save buttons) and the interpolation, position and value editors of the selected key.
#pragma once

#include "Plugins/Hirsuvel/Private/IProfileCurve.h"

#include <QString>
#include <QWidget>

class QComboBox;
class QDoubleSpinBox;
class QPushButton;

namespace Zantiv::Plugins::Hirsuvel
{

class ProfileCurveControl;
class ProfileCurveView;

class ProfileCurveControlWindow : public QWidget
{
    Q_OBJECT

public:
    /// A top-level window owned by the control, on the control's curve slot.
    ProfileCurveControlWindow(IProfileCurve** curveSlot, const QString& name, ProfileCurveControl* control);

    /// Refills the preset combo from the control's list.
    void updatePresetCombo();
    /// Limits the value box to the curve's value range.
    void updateValueRange();

    ProfileCurveView* GetView() const { return view_; }
    QComboBox* GetPresetCombo() const { return presetCombo_; }
    QComboBox* GetInterpolationCombo() const { return interpolationCombo_; }
    QDoubleSpinBox* GetPositionSpin() const { return positionSpin_; }
    QDoubleSpinBox* GetValueSpin() const { return valueSpin_; }
    QPushButton* GetDeleteButton() const { return deleteButton_; }
    int GetSelectedKey() const { return selectedKey_; }

    bool syncingSelection_ = false;

public Q_SLOTS:
    void selectionChanged();
    /// Fills the editors with the key's interpolation, position and value.
    void updateEditors(unsigned keyIndex);
    void setInterpolation(int index);
    void setPosition();
    void setValue();
    /// Asks for a name and whether the preset is global, then saves the curve (asking before replacing a file).
    void savePreset();
    void loadPreset(const QString& name);
    /// The load-and-delete dialog; its folder becomes the control's.
    void openPresetDialog();

private:
    IProfileCurve& curve() const { return **curveSlot_; }
    void BuildLayout(QWidget* presetRow);

    IProfileCurve** curveSlot_;
    ProfileCurveView* view_;
    ProfileCurveControl* control_;
    QComboBox* presetCombo_;
    QPushButton* deleteButton_;
    QComboBox* interpolationCombo_;
    QDoubleSpinBox* positionSpin_;
    QDoubleSpinBox* valueSpin_;
    int selectedKey_ = -1;
    bool updatingEditors_ = false;
};

} // namespace Zantiv::Plugins::Hirsuvel
