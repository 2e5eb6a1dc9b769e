#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/ProfileCurveDataUI.h"

#include "Plugins/Hirsuvel/Private/ProfileCurvePresetLibrary.h"

#include <algorithm>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

ProfileCurveDataUI::ProfileCurveDataUI(std::wstring name)
    : name_(std::move(name))
    , positions_{0.0f, 0.5f, 1.0f}
    , values_{1.0f, 0.45f, 0.0f}
    , interpolations_{3, 3, 3}
{
    Rebuild();
}

std::unique_ptr<::Zantiv::Plugins::Hirsuvel::IProfileCurve> ProfileCurveDataUI::createNew() const
{
    return std::make_unique<ProfileCurveDataUI>(name_);
}

float ProfileCurveDataUI::valueAt(float position) const
{
    return Geometry::EvaluateAsProfileCurve(keys_, position);
}

void ProfileCurveDataUI::setPosition(int key, float position)
{
    positions_.at(std::size_t(key)) = position;
    Rebuild();
    NotifyViews(false);
}

void ProfileCurveDataUI::setValue(int key, float value)
{
    values_.at(std::size_t(key)) = value;
    Rebuild();
    NotifyViews(false);
}

void ProfileCurveDataUI::setPositionAndValue(int key, float position, float value)
{
    positions_.at(std::size_t(key)) = position;
    values_.at(std::size_t(key)) = value;
    Rebuild();
    NotifyViews(false);
}

void ProfileCurveDataUI::setInterpolation(int key, int interpolation)
{
    interpolations_.at(std::size_t(key)) = interpolation;
    Rebuild();
    NotifyViews(false);
}

int ProfileCurveDataUI::setKey(float position, float value, int interpolation)
{
    positions_.push_back(position);
    values_.push_back(value);
    interpolations_.push_back(interpolation);
    // The new key is the last of the keys at its position once sorted.
    Rebuild();
    NotifyViews(true);
    int index = 0;
    for (std::size_t k = 0; k < positions_.size(); ++k)
    {
        if (positions_[k] == position && values_[k] == value && interpolations_[k] == interpolation)
        {
            index = int(k);
        }
    }
    return index;
}

void ProfileCurveDataUI::removeKey(int key)
{
    const auto at = std::size_t(key);
    if (at >= positions_.size())
    {
        return;
    }
    positions_.erase(positions_.begin() + std::ptrdiff_t(at));
    values_.erase(values_.begin() + std::ptrdiff_t(at));
    interpolations_.erase(interpolations_.begin() + std::ptrdiff_t(at));
    Rebuild();
    NotifyViews(true);
}

void ProfileCurveDataUI::removeKeys(const std::vector<int>& keys)
{
    std::vector<int> pending = keys;
    for (std::size_t i = 0; i < pending.size(); ++i)
    {
        removeKey(pending[i]);
        for (std::size_t j = i + 1; j < pending.size(); ++j)
        {
            if (pending[j] > pending[i])
            {
                --pending[j];
            }
        }
    }
}

void ProfileCurveDataUI::sample(std::vector<float>& xs, std::vector<float>& ys) const
{
    Geometry::SampleProfileCurve(positions_, values_, interpolations_, xs, ys);
}

void ProfileCurveDataUI::setData(const std::vector<float>& positions, const std::vector<float>& values,
                                 const std::vector<int>& interpolations)
{
    const std::size_t count = std::min({positions.size(), values.size(), interpolations.size()});
    positions_.assign(positions.begin(), positions.begin() + std::ptrdiff_t(count));
    values_.assign(values.begin(), values.begin() + std::ptrdiff_t(count));
    interpolations_.assign(interpolations.begin(), interpolations.begin() + std::ptrdiff_t(count));
    Rebuild();
    NotifyViews(true);
}

Core::IPresetLibrary& ProfileCurveDataUI::getPresetLibrary() const
{
    static ProfileCurvePresetLibrary library(L".curvePreset", "CurvePreset", L"HirsuvelMaya", L"CurvePresets",
                                             "HIRSUVEL_MAYA_PRESET_DIR");
    return library;
}

void ProfileCurveDataUI::Rebuild()
{
    keys_.resize(positions_.size());
    for (std::size_t i = 0; i < keys_.size(); ++i)
    {
        keys_[i] = {positions_[i], values_[i], 0, interpolations_[i]};
    }
    std::stable_sort(keys_.begin(), keys_.end(),
                     [](const Geometry::ProfileCurveKey& a, const Geometry::ProfileCurveKey& b)
                     { return a.position < b.position; });
    keyOrder_.resize(keys_.size());
    for (std::size_t i = 0; i < keys_.size(); ++i)
    {
        positions_[i] = keys_[i].position;
        values_[i] = keys_[i].value;
        interpolations_[i] = keys_[i].interpolation;
        keyOrder_[i] = int(i);
    }
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
