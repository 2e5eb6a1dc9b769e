// ProfileCurveDataUI: a profile curve held only in memory, named after its preset category, for the editor opened
// without an attribute; operators can evaluate it directly as a curve.
#pragma once

#include "Plugins/Hirsuvel/Private/IProfileCurve.h"

#include "Geometry/Native/Interpolation.h"
#include "Private/IFunction.h"

#include <string>
#include <vector>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class ProfileCurveDataUI final : public ::Zantiv::Plugins::Hirsuvel::IProfileCurve,
                                 public ::Zantiv::Hirsuvel::IFunction<float, float>
{
public:
    /// The keys (0, 1), (0.5, 0.45), (1, 0), all spline.
    explicit ProfileCurveDataUI(std::wstring name);

    std::unique_ptr<IProfileCurve> createNew() const override;
    const std::vector<int>& getKeyOrder() const override { return keyOrder_; }
    const std::vector<float>& getPositions() const override { return positions_; }
    const std::vector<float>& getValues() const override { return values_; }
    const std::vector<int>& getInterpolations() const override { return interpolations_; }
    float valueAt(float position) const override;
    float Evaluate(float position) const override { return valueAt(position); }
    void setPosition(int key, float position) override;
    void setValue(int key, float value) override;
    void setPositionAndValue(int key, float position, float value) override;
    void setInterpolation(int key, int interpolation) override;
    int setKey(float position, float value, int interpolation) override;
    void removeKey(int key) override;
    /// Each index refers to the keys as they were before any of them was removed.
    void removeKeys(const std::vector<int>& keys) override;
    void sample(std::vector<float>& xs, std::vector<float>& ys) const override;
    void reload() override {}
    void endMoveEdit() override {}
    /// Lists of different lengths are cut to the shortest.
    void setData(const std::vector<float>& positions, const std::vector<float>& values,
                 const std::vector<int>& interpolations) override;
    std::wstring getPresetKey() const override { return name_; }
    Core::IPresetLibrary& getPresetLibrary() const override;

private:
    /// Sorts the keys by position (equal positions keep their order) and rebuilds the lists.
    void Rebuild();

    std::wstring name_;
    std::vector<int> keyOrder_;
    std::vector<float> positions_;
    std::vector<float> values_;
    std::vector<int> interpolations_;
    std::vector<Geometry::ProfileCurveKey> keys_;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
