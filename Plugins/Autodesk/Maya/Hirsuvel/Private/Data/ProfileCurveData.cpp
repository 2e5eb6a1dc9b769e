#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/ProfileCurveData.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/MayaParameterContainer.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/OperatorNodeNames.h"
#include "Plugins/Autodesk/Maya/MayaStatus.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"
#include "Plugins/Autodesk/Maya/MelText.h"
#include "Plugins/Hirsuvel/Private/ProfileCurvePresetLibrary.h"

#include "Geometry/Native/Interpolation.h"
#include "NativeTools/Assert.h"
#include "NativeTools/StringTools.h"

#include <maya/MFloatArray.h>
#include <maya/MFnAttribute.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MGlobal.h>
#include <maya/MIntArray.h>
#include <maya/MPxNode.h>

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

ProfileCurveData::ProfileCurveData(const MPlug& rampPlug)
    : node_(rampPlug.node())
    , plug_(rampPlug)
    , nodeHandle_(rampPlug.node())
    , rampAttribute_(rampPlug)
{
    CacheRamp();
    callbackId_ = MNodeMessage::addAttributeChangedCallback(node_, &ProfileCurveData::AttributeChanged, this);
}

ProfileCurveData::~ProfileCurveData()
{
    if (callbackId_ != 0)
    {
        MMessage::removeCallback(callbackId_);
    }
}

std::unique_ptr<::Zantiv::Plugins::Hirsuvel::IProfileCurve> ProfileCurveData::createNew() const
{
    return std::make_unique<ProfileCurveData>(plug_);
}

void ProfileCurveData::CacheRamp()
{
    MIntArray indices, interpolations;
    MFloatArray positions, values;
    MStatus status;
    rampAttribute_.getEntries(indices, positions, values, interpolations, &status);
    if (!status)
    {
        return;
    }
    std::vector<Geometry::ProfileCurveKey> keys;
    for (unsigned int i = 0; i < positions.length(); ++i)
    {
        keys.push_back({positions[i], values[i], indices[i], interpolations[i]});
    }
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Geometry::ProfileCurveKey& a, const Geometry::ProfileCurveKey& b)
                     { return a.position < b.position; });
    positions_.clear();
    values_.clear();
    interpolations_.clear();
    logicalIndices_.clear();
    keyOrder_.clear();
    for (const Geometry::ProfileCurveKey& key : keys)
    {
        keyOrder_.push_back(int(keyOrder_.size()));
        positions_.push_back(key.position);
        values_.push_back(key.value);
        logicalIndices_.push_back(key.entry);
        interpolations_.push_back(key.interpolation);
    }
}

void ProfileCurveData::AttributeChanged(MNodeMessage::AttributeMessage message, MPlug& plug, MPlug&, void* clientData)
{
    auto* curve = static_cast<ProfileCurveData*>(clientData);
    if (curve->isUpdatingPlugs_)
    {
        return;
    }
    if (!curve->nodeHandle_.isValid())
    {
        curve->plug_ = MPlug();
    }
    if (curve->plug_.isNull())
    {
        return;
    }
    if (plug == curve->plug_ && (message & MNodeMessage::kAttributeRemoved) != 0)
    {
        curve->plug_ = MPlug();
        curve->rampAttribute_ = MRampAttribute();
        return;
    }
    const bool own = plug == curve->plug_ || (plug.isElement() && plug.array() == curve->plug_) ||
                     (plug.isChild() && plug.parent().isElement() && plug.parent().array() == curve->plug_);
    if (!own)
    {
        return;
    }
    curve->CacheRamp();
    curve->NotifyViews((message & (MNodeMessage::kAttributeArrayAdded | MNodeMessage::kAttributeArrayRemoved)) != 0);
}

float ProfileCurveData::valueAt(float position) const
{
    if (plug_.isNull() || !nodeHandle_.isValid())
    {
        return 0.0f;
    }
    MStatus status;
    float value = 0.0f;
    const_cast<MRampAttribute&>(rampAttribute_).getValueAtPosition(position, value, &status);
    return status ? value : 0.0f;
}

int ProfileCurveData::LogicalIndexOf(int key) const
{
    return logicalIndices_.at(std::size_t(key));
}

std::string ProfileCurveData::SetLine(int logicalIndex, const char* child, const std::string& value) const
{
    const std::string path = plug_.name().asChar();
    const std::string attribute = plug_.partialName(false, false, false, false, false, true).asChar();
    const std::string element = fmt::format("{}[{}].{}_{}", path, logicalIndex, attribute, child);
    return "setAttr " + ToMelStringLiteral(element) + " " + value + ";\n";
}

std::string ProfileCurveData::RemoveLine(int logicalIndex) const
{
    return "removeMultiInstance -b true " +
           ToMelStringLiteral(fmt::format("{}[{}]", plug_.name().asChar(), logicalIndex)) + ";\n";
}

void ProfileCurveData::Run(const std::string& script) const
{
    if (!script.empty())
    {
        MGlobal::executeCommand(script.c_str(), true, true);
    }
}

void ProfileCurveData::setPosition(int key, float position)
{
    Run(SetLine(LogicalIndexOf(key), "Position", fmt::format("{}", position)));
}

void ProfileCurveData::setValue(int key, float value)
{
    Run(SetLine(LogicalIndexOf(key), "FloatValue", fmt::format("{}", value)));
}

void ProfileCurveData::setInterpolation(int key, int interpolation)
{
    Run(SetLine(LogicalIndexOf(key), "Interp", fmt::format("{}", interpolation)));
}

void ProfileCurveData::setPositionAndValue(int key, float position, float value)
{
    const int logicalIndex = LogicalIndexOf(key);
    MStatus status;
    MPlug element = plug_.elementByLogicalIndex(unsigned(logicalIndex), &status);
    ZANTIV_CHECK_MSTATUS_TEXT(status, "status");
    element.child(1).setValue(value);
    element.child(0).setValue(position);
    if (std::find(movedEntries_.begin(), movedEntries_.end(), logicalIndex) == movedEntries_.end())
    {
        movedEntries_.push_back(logicalIndex);
    }
    isMoving_ = true;
}

int ProfileCurveData::setKey(float position, float value, int interpolation)
{
    const int logicalIndex =
        logicalIndices_.empty() ? 0 : *std::max_element(logicalIndices_.begin(), logicalIndices_.end()) + 1;
    Run(SetLine(logicalIndex, "FloatValue", fmt::format("{}", value)) +
        SetLine(logicalIndex, "Interp", fmt::format("{}", interpolation)) +
        SetLine(logicalIndex, "Position", fmt::format("{}", position)));
    const auto found = std::find(logicalIndices_.begin(), logicalIndices_.end(), logicalIndex);
    return found == logicalIndices_.end() ? -1 : int(found - logicalIndices_.begin());
}

void ProfileCurveData::removeKey(int key)
{
    Run(RemoveLine(LogicalIndexOf(key)));
}

void ProfileCurveData::removeKeys(const std::vector<int>& keys)
{
    std::string script;
    for (const int key : keys)
    {
        script += RemoveLine(LogicalIndexOf(key));
    }
    Run(script);
}

void ProfileCurveData::sample(std::vector<float>& xs, std::vector<float>& ys) const
{
    Geometry::SampleProfileCurve(positions_, values_, interpolations_, xs, ys);
}

void ProfileCurveData::reload()
{
    moveSnapshot_.clear();
    movedEntries_.clear();
    for (std::size_t k = 0; k < logicalIndices_.size(); ++k)
    {
        moveSnapshot_[logicalIndices_[k]] = {positions_[k], values_[k]};
    }
}

void ProfileCurveData::endMoveEdit()
{
    if (!isMoving_)
    {
        return;
    }
    std::string script;
    for (const int logicalIndex : movedEntries_)
    {
        const auto key = std::find(logicalIndices_.begin(), logicalIndices_.end(), logicalIndex);
        const auto snapshot = moveSnapshot_.find(logicalIndex);
        if (key == logicalIndices_.end() || snapshot == moveSnapshot_.end())
        {
            continue;
        }
        const std::size_t k = std::size_t(key - logicalIndices_.begin());
        const float position = positions_[k], value = values_[k];
        MStatus status;
        MPlug element = plug_.elementByLogicalIndex(unsigned(logicalIndex), &status);
        ZANTIV_CHECK_MSTATUS_TEXT(status, "status");
        isUpdatingPlugs_ = true;
        element.child(0).setValue(snapshot->second.first);
        element.child(1).setValue(snapshot->second.second);
        isUpdatingPlugs_ = false;
        script += SetLine(logicalIndex, "FloatValue", fmt::format("{}", value));
        script += SetLine(logicalIndex, "Position", fmt::format("{}", position));
    }
    Run(script);
    isMoving_ = false;
    movedEntries_.clear();
}

void ProfileCurveData::setData(const std::vector<float>& positions, const std::vector<float>& values,
                               const std::vector<int>& interpolations)
{
    ZANTIV_CHECK(positions.size() == values.size() && values.size() == interpolations.size());
    std::string script;
    for (std::size_t i = 0; i < positions.size(); ++i)
    {
        script += SetLine(int(i), "Position", fmt::format("{}", positions[i]));
        script += SetLine(int(i), "FloatValue", fmt::format("{}", values.at(i)));
        script += SetLine(int(i), "Interp", fmt::format("{}", interpolations.at(i)));
    }
    for (const int logicalIndex : logicalIndices_)
    {
        if (logicalIndex >= int(positions.size()))
        {
            script += RemoveLine(logicalIndex);
        }
    }
    Run(script);
}

std::wstring ProfileCurveData::getPresetKey() const
{
    const MString key =
        GetOperatorNameOfNodeType(MFnDependencyNode(node_).typeId()) + "_" + GetParameterNameOfPlug(plug_);
    return FromUtf8(key.asChar());
}

Core::IPresetLibrary& ProfileCurveData::getPresetLibrary() const
{
    static ProfileCurvePresetLibrary library(L".curvePreset", "CurvePreset", L"HirsuvelMaya", L"CurvePresets",
                                             "HIRSUVEL_MAYA_PRESET_DIR");
    return library;
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
