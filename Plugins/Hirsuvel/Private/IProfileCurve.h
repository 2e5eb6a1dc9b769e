// IProfileCurve: a curve of keys (position, value, interpolation: 0 step, 1 linear, 2 smooth, 3 spline) as the
// profile-curve editor edits it. Keys are addressed by their index in the key lists, which are always sorted by
// position. Registered views are told of every change.
#pragma once

#include "Core/IPresetLibrary.h"
#include "Plugins/Hirsuvel/Private/IProfileCurveView.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Zantiv::Plugins::Hirsuvel
{

class IProfileCurve
{
public:
    virtual ~IProfileCurve() = default;

    /// A new curve of the same kind, with its default or bound keys, without views.
    virtual std::unique_ptr<IProfileCurve> createNew() const = 0;
    /// 0, 1, ..., n - 1 for n keys.
    virtual const std::vector<int>& getKeyOrder() const = 0;
    virtual const std::vector<float>& getPositions() const = 0;
    virtual const std::vector<float>& getValues() const = 0;
    virtual const std::vector<int>& getInterpolations() const = 0;
    virtual float valueAt(float position) const = 0;
    virtual void setPosition(int key, float position) = 0;
    virtual void setValue(int key, float value) = 0;
    /// One step of a drag (between reload and endMoveEdit).
    virtual void setPositionAndValue(int key, float position, float value) = 0;
    virtual void setInterpolation(int key, int interpolation) = 0;
    /// The new key's index after the keys are sorted again.
    virtual int setKey(float position, float value, int interpolation) = 0;
    virtual void removeKey(int key) = 0;
    virtual void removeKeys(const std::vector<int>& keys) = 0;
    /// A polyline drawing the curve.
    virtual void sample(std::vector<float>& xs, std::vector<float>& ys) const = 0;
    /// The start of a drag.
    virtual void reload() = 0;
    /// The end of a drag.
    virtual void endMoveEdit() = 0;
    /// Replaces every key.
    virtual void setData(const std::vector<float>& positions, const std::vector<float>& values,
                         const std::vector<int>& interpolations) = 0;
    /// The name presets of this curve are kept under.
    virtual std::wstring getPresetKey() const = 0;
    virtual Core::IPresetLibrary& getPresetLibrary() const = 0;

    /// The value range the editor shows; first must be below second (else reported and thrown as
    /// std::logic_error, the range unchanged).
    void setValueRange(const std::pair<float, float>& range);

    /// Writes the keys to the preset file at the path (XML: a root element named by the preset library's type name
    /// holding "positions", "values" and "interpolations", each a blank-separated list), replacing it atomically.
    /// An empty path is reported through the assertion manager; false when it is empty or the file cannot be
    /// written.
    bool savePreset(const std::wstring& path) const;
    /// Replaces the keys with those of the preset file at the path. A file that cannot be read or parsed, lacks
    /// the root or one of the three lists, holds lists of unequal length or a number that does not parse changes
    /// nothing: false, with the reason in reason (when given).
    bool loadPreset(const std::wstring& path, std::string* reason = nullptr);

    std::vector<IProfileCurveView*> views_;
    std::pair<float, float> valueRange_{0.0f, 1.0f};

protected:
    /// Tells every registered view, in registration order.
    void NotifyViews(bool keysAddedOrRemoved) const;
};

} // namespace Zantiv::Plugins::Hirsuvel
