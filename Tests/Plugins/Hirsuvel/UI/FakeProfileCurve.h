// A profile curve for the widget tests: keys held in memory and kept sorted by position, every change told to the
// views as the real curves tell it, a log of the edits the widgets make, and presets kept in a folder the test
// keeps in a folder of its own (the preset library is pointed at it through an environment variable).
#pragma once

#include "Plugins/Hirsuvel/Private/IProfileCurve.h"
#include "Plugins/Hirsuvel/Private/ProfileCurvePresetLibrary.h"

#include "Geometry/Native/Interpolation.h"
#include "Tests/Support/ScratchFolder.h"

#include <stdlib.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

namespace FakeProfileCurveSupport
{

/// The tests' preset folder, made once per process under the temporary folder (and removed at its end).
inline const std::filesystem::path& PresetRoot()
{
    static const Zantiv::Testing::ScratchFolder root("hirsuvel-ui-presets");
    return root.Path();
}

/// Empties the tests' preset folder.
inline void ClearPresets()
{
    for (const auto& entry : std::filesystem::directory_iterator(PresetRoot()))
    {
        std::filesystem::remove_all(entry.path());
    }
}

class FakeProfileCurve final : public Zantiv::Plugins::Hirsuvel::IProfileCurve
{
public:
    struct Key
    {
        float position;
        float value;
        int interpolation;
    };

    explicit FakeProfileCurve(std::vector<Key> keys = {{0.0f, 1.0f, 3}, {0.5f, 0.45f, 3}, {1.0f, 0.0f, 3}},
                              std::wstring presetKey = L"Fake_profile")
        : keys_(std::move(keys))
        , presetKey_(std::move(presetKey))
    {
        Sort();
    }

    std::unique_ptr<IProfileCurve> createNew() const override
    {
        return std::make_unique<FakeProfileCurve>(std::vector<Key>{}, presetKey_);
    }
    const std::vector<int>& getKeyOrder() const override { return order_; }
    const std::vector<float>& getPositions() const override { return positions_; }
    const std::vector<float>& getValues() const override { return values_; }
    const std::vector<int>& getInterpolations() const override { return interpolations_; }
    float valueAt(float position) const override
    {
        std::vector<Zantiv::Geometry::ProfileCurveKey> keys;
        for (const Key& key : keys_)
        {
            keys.push_back({key.position, key.value, 0, key.interpolation});
        }
        return Zantiv::Geometry::EvaluateAsProfileCurve(keys, position);
    }
    void setPosition(int key, float position) override
    {
        Log("setPosition", key, position);
        keys_.at(std::size_t(key)).position = position;
        Changed(false);
    }
    void setValue(int key, float value) override
    {
        Log("setValue", key, value);
        keys_.at(std::size_t(key)).value = value;
        Changed(false);
    }
    void setPositionAndValue(int key, float position, float value) override
    {
        Log("setPositionAndValue", key, position, value);
        keys_.at(std::size_t(key)) = {position, value, keys_.at(std::size_t(key)).interpolation};
        Changed(false);
    }
    void setInterpolation(int key, int interpolation) override
    {
        Log("setInterpolation", key, float(interpolation));
        keys_.at(std::size_t(key)).interpolation = interpolation;
        Changed(false);
    }
    int setKey(float position, float value, int interpolation) override
    {
        Log("setKey", -1, position, value, float(interpolation));
        keys_.push_back({position, value, interpolation});
        Changed(true);
        return int(keys_.size()) - 1;
    }
    void removeKey(int key) override
    {
        Log("removeKey", key);
        keys_.erase(keys_.begin() + key);
        Changed(true);
    }
    void removeKeys(const std::vector<int>& keys) override
    {
        std::vector<int> sorted = keys;
        std::sort(sorted.rbegin(), sorted.rend());
        for (int key : sorted)
        {
            keys_.erase(keys_.begin() + key);
        }
        calls.push_back("removeKeys " + std::to_string(keys.size()));
        Changed(true);
    }
    void sample(std::vector<float>& xs, std::vector<float>& ys) const override
    {
        Zantiv::Geometry::SampleProfileCurve(positions_, values_, interpolations_, xs, ys);
    }
    void reload() override { calls.push_back("reload"); }
    void endMoveEdit() override { calls.push_back("endMoveEdit"); }
    void setData(const std::vector<float>& positions, const std::vector<float>& values,
                 const std::vector<int>& interpolations) override
    {
        calls.push_back("setData");
        keys_.clear();
        for (std::size_t i = 0; i < positions.size(); ++i)
        {
            keys_.push_back({positions[i], values.at(i), interpolations.at(i)});
        }
        Changed(true);
    }
    std::wstring getPresetKey() const override { return presetKey_; }
    Zantiv::Core::IPresetLibrary& getPresetLibrary() const override
    {
        static Zantiv::Plugins::ProfileCurvePresetLibrary library = []
        {
            ::setenv("HV_UI_TEST_PRESET_DIR", PresetRoot().c_str(), 1);
            return Zantiv::Plugins::ProfileCurvePresetLibrary(L".curvePreset", "CurvePreset", L"HirsuvelUITests",
                                                              L"CurvePresets", "HV_UI_TEST_PRESET_DIR");
        }();
        return library;
    }

    /// The edits, one line each ("setValue 1 0.5"); reload and endMoveEdit by name.
    std::vector<std::string> calls;
    /// Whether any edit other than reload and endMoveEdit was logged.
    bool Edited() const
    {
        return std::any_of(calls.begin(), calls.end(),
                           [](const std::string& call) { return call != "reload" && call != "endMoveEdit"; });
    }

private:
    template <class... Numbers>
    void Log(const char* what, int key, Numbers... numbers)
    {
        std::ostringstream line;
        line << what;
        if (key >= 0)
        {
            line << ' ' << key;
        }
        ((line << ' ' << numbers), ...);
        calls.push_back(line.str());
    }
    void Sort()
    {
        std::stable_sort(keys_.begin(), keys_.end(),
                         [](const Key& a, const Key& b) { return a.position < b.position; });
        order_.resize(keys_.size());
        std::iota(order_.begin(), order_.end(), 0);
        positions_.clear();
        values_.clear();
        interpolations_.clear();
        for (const Key& key : keys_)
        {
            positions_.push_back(key.position);
            values_.push_back(key.value);
            interpolations_.push_back(key.interpolation);
        }
    }
    void Changed(bool structural)
    {
        Sort();
        NotifyViews(structural);
    }

    std::vector<Key> keys_;
    std::wstring presetKey_;
    std::vector<int> order_;
    std::vector<float> positions_, values_;
    std::vector<int> interpolations_;
};

} // namespace FakeProfileCurveSupport
