// ProfileCurveData: the profile-curve editor bound to a float ramp attribute of a Maya node. It keeps the ramp's
// entries sorted by position for the editor and turns edits into Maya operations: one undoable MEL command per
// discrete edit; during a drag direct plug writes, turned into one undoable command when the drag ends. It follows
// the ramp when anything else changes it, and stops following when the node or the attribute goes.
#pragma once

#include "Plugins/Hirsuvel/Private/IProfileCurve.h"

#include <maya/MMessage.h>
#include <maya/MNodeMessage.h>
#include <maya/MObject.h>
#include <maya/MObjectHandle.h>
#include <maya/MPlug.h>
#include <maya/MRampAttribute.h>

#include <map>
#include <string>
#include <vector>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

/// Main thread only. MEL commands that fail are reported by Maya; the lists change only when the ramp does.
class ProfileCurveData final : public ::Zantiv::Plugins::Hirsuvel::IProfileCurve
{
public:
    /// Caches the ramp and follows its node's attribute changes until destroyed.
    explicit ProfileCurveData(const MPlug& rampPlug);
    ~ProfileCurveData() override;
    ProfileCurveData(const ProfileCurveData&) = delete;
    ProfileCurveData& operator=(const ProfileCurveData&) = delete;

    std::unique_ptr<IProfileCurve> createNew() const override;
    const std::vector<int>& getKeyOrder() const override { return keyOrder_; }
    const std::vector<float>& getPositions() const override { return positions_; }
    const std::vector<float>& getValues() const override { return values_; }
    const std::vector<int>& getInterpolations() const override { return interpolations_; }
    /// The logical index of the ramp entry of each key.
    const std::vector<int>& getLogicalIndices() const { return logicalIndices_; }
    /// The ramp's value; 0 when the ramp is gone.
    float valueAt(float position) const override;
    void setPosition(int key, float position) override;
    void setValue(int key, float value) override;
    /// Writes the key's entry directly (no undo record) and marks the entry for endMoveEdit.
    void setPositionAndValue(int key, float position, float value) override;
    void setInterpolation(int key, int interpolation) override;
    /// A new entry at the largest logical index + 1 (0 for an empty ramp).
    int setKey(float position, float value, int interpolation) override;
    void removeKey(int key) override;
    void removeKeys(const std::vector<int>& keys) override;
    void sample(std::vector<float>& xs, std::vector<float>& ys) const override;
    /// Snapshot of the entries at the start of a drag.
    void reload() override;
    /// Puts every entry the drag wrote back to its snapshot silently and sets its final state with one undoable
    /// command, so the drag is one undo step.
    void endMoveEdit() override;
    /// The ramp then holds exactly these keys at logical indices 0 ... n - 1. Lists of different lengths are
    /// reported; a values or interpolations list shorter than the positions throws std::out_of_range before
    /// anything runs.
    void setData(const std::vector<float>& positions, const std::vector<float>& values,
                 const std::vector<int>& interpolations) override;
    /// "<operator>_<parameter>": the operator definition's name of the node type ("Other" for a node type without
    /// one) and the parameter the ramp stands for, else the attribute's long name.
    std::wstring getPresetKey() const override;
    Core::IPresetLibrary& getPresetLibrary() const override;

    /// The ramp plug the data is bound to.
    const MPlug& GetPlug() const { return plug_; }
    /// Whether the ramp's node still exists.
    bool IsNodeAlive() const { return nodeHandle_.isValid(); }

private:
    static void AttributeChanged(MNodeMessage::AttributeMessage message, MPlug& plug, MPlug& otherPlug,
                                 void* clientData);
    void CacheRamp();
    /// The MEL line that sets one child ("Position", "FloatValue" or "Interp") of an entry.
    std::string SetLine(int logicalIndex, const char* child, const std::string& value) const;
    std::string RemoveLine(int logicalIndex) const;
    void Run(const std::string& script) const;
    int LogicalIndexOf(int key) const;

    MObject node_;
    MPlug plug_;
    MObjectHandle nodeHandle_;
    MRampAttribute rampAttribute_;
    MCallbackId callbackId_ = 0;
    bool isMoving_ = false;
    bool isUpdatingPlugs_ = false;
    std::vector<int> keyOrder_;
    std::vector<float> positions_;
    std::vector<float> values_;
    std::vector<int> interpolations_;
    std::vector<int> logicalIndices_;
    /// Position and value of each entry when the drag began, by logical index.
    std::map<int, std::pair<float, float>> moveSnapshot_;
    /// The entries the drag wrote, by logical index.
    std::vector<int> movedEntries_;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
