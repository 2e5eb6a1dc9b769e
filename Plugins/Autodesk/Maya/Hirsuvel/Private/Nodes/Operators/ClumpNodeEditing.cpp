// The clump node's edits: creating, deleting and resetting clumps, storing the operator's clump data in the
// attributes, and moving per-clump settings between the selected clumps and the override attributes.
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/ClumpNode.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/HostMeshFunctions.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/MayaMapUser.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/PolygonMeshMaya.h"
#include "Plugins/Autodesk/Maya/MayaDataAccess.h"
#include "Plugins/Autodesk/Maya/MayaStatus.h"

#include "Core/TransformHelpers.h"
#include "NativeTools/Assert.h"
#include "NativeTools/Log.h"

#include <maya/MFloatArray.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MIntArray.h>
#include <maya/MRampAttribute.h>

#include <algorithm>
#include <optional>
#include <stdexcept>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

using Knot = ::Zantiv::Hirsuvel::CurveDiagramData::Knot;

namespace
{

/// The selected indices, or none when nothing is selected.
std::optional<std::vector<int>> SelectedIndices(const std::vector<bool>& selection)
{
    std::vector<int> indices;
    if (!GetTrueIndices(selection, indices))
    {
        return std::nullopt;
    }
    return indices;
}

} // namespace

MStatus ClumpNode::CreateClumps(TriangleMeshAccess* meshAccess, int method, int count, int seed)
{
    const std::shared_ptr<Hair> hair = GetInputHair();
    if (!hair)
    {
        ZANTIV_CHECK_MSG(hair != nullptr, "Cannot retrieve input hair");
        return MS::kFailure;
    }
    CopySettingsToOperator();
    MDataBlock data = forceCache();
    const std::shared_ptr<MayaMapUser> regionMap = SetRegionMap(data);
    ValidateSelectionFromAttributes(nullptr);
    const std::optional<std::vector<int>> strands = SelectedIndices(clumpHairSelection_);
    const std::vector<int>* selection = strands ? &*strands : nullptr;
    std::optional<PolygonMeshMaya> mesh;
    if (IsMeshAccessValid(meshAccess))
    {
        mesh.emplace(meshAccess);
    }
    // What cannot be clumped leaves the clumps as they are.
    if (!mesh)
    {
        ZANTIV_LOG_WARNING("Clumping requires a distribution mesh");
        return MS::kFailure;
    }
    if (hair->GetStrandCount() <= 0)
    {
        ZANTIV_LOG_WARNING("Cannot generate clumps because there are no strands");
        return MS::kFailure;
    }
    switch (method)
    {
    case int(Clumper::CreateClumpMethod::Random):
        clumper_.GenerateRandomClumps(*hair, count, seed, selection, &*mesh);
        break;
    case int(Clumper::CreateClumpMethod::StrandGroups):
        clumper_.GenerateClumpsFromStrandGroups(*hair, selection, &*mesh);
        break;
    case int(Clumper::CreateClumpMethod::Guides):
    {
        const std::shared_ptr<Hair> guides = GetInputGuides(data);
        clumper_.GenerateClumpsFromGuides(*hair, guides.get(), selection, &*mesh);
        break;
    }
    case int(Clumper::CreateClumpMethod::ExternalClumpStrands):
    {
        const std::shared_ptr<Hair> external = GetExternalClumpStrands();
        if (!external)
        {
            ZANTIV_LOG_WARNING("Cannot generate clumps because clump strands were not assigned");
            return MS::kFailure;
        }
        clumper_.GenerateClumpsFromExternalStrands(*hair, *external, selection, &*mesh);
        break;
    }
    default:
        break;
    }
    targetHairContext_.Clear();
    StoreClumpData();
    createClumpsPending_ = false;
    return MS::kSuccess;
}

MStatus ClumpNode::DeleteClumps()
{
    const std::shared_ptr<Hair> hair = GetInputHair();
    if (!hair)
    {
        ZANTIV_CHECK_MSG(hair != nullptr, "Cannot retrieve input hair");
        return MS::kFailure;
    }
    ValidateSelectionFromAttributes(nullptr);
    switch (GetSelectionLevel())
    {
    case 0:
        clumper_.DeleteAllClumps();
        break;
    case ClumpHairLevel:
    {
        const std::optional<std::vector<int>> strands = SelectedIndices(clumpHairSelection_);
        clumper_.UnclumpStrands(*hair, strands ? &*strands : nullptr, hair->GetDistributionMeshView(), true);
        break;
    }
    case ClumpLevel:
    {
        const std::optional<std::vector<int>> clumps = SelectedIndices(clumpSelection_);
        clumper_.DeleteClumps(clumps ? *clumps : std::vector<int>());
        clumpSelection_.assign(std::size_t(clumper_.GetClumpCount()), false);
        break;
    }
    default:
        ZANTIV_RAISE(std::logic_error, "Assert failed");
    }
    targetHairContext_.Clear();
    StoreClumpData();
    return MS::kSuccess;
}

MStatus ClumpNode::ResetSelectedClumps()
{
    ValidateSelectionFromAttributes(nullptr);
    for (std::size_t i = 0; i < clumpSelection_.size(); ++i)
    {
        if (clumpSelection_[i])
        {
            clumper_.ResetClump(int(i));
        }
    }
    StoreClumpData();
    return UpdateOverridesFromSelection();
}

MStatus ClumpNode::StoreClumpData()
{
    clumper_.StoreClumpsToParameters();
    const MObject node = thisMObject();
    const auto ints = [&](const MObject& attribute, int parameter)
    { SetPlugArrayValue(MPlug(node, attribute), clumper_.GetIntArraySpan(parameter)); };
    const auto floats = [&](const MObject& attribute, int parameter)
    { SetPlugArrayValue(MPlug(node, attribute), clumper_.GetFloatArraySpan(parameter)); };
    const auto vectors = [&](const MObject& attribute, int parameter)
    { SetPlugArrayValue(MPlug(node, attribute), clumper_.GetVector3ArraySpan(parameter)); };
    vectors(ClumpBarycentricCoordinatesAttribute, Clumper::Parameter_ClumpBarycentricCoordinates);
    ints(ClumpFaceIndicesAttribute, Clumper::Parameter_ClumpFaceIndices);
    vectors(RootBarycentricCoordinatesAttribute, Clumper::Parameter_RootBarycentricCoordinates);
    ints(RootFaceIndicesAttribute, Clumper::Parameter_RootFaceIndices);
    ints(RootClosestClumpIndicesAttribute, Clumper::Parameter_RootClosestClumpIndices);
    ints(PerClumpIndicesAttribute, Clumper::Parameter_PerClumpIndices);
    floats(PerClumpAmountsAttribute, Clumper::Parameter_PerClumpAmounts);
    floats(PerClumpTwistsAttribute, Clumper::Parameter_PerClumpTwists);
    ints(PerClumpPatternIndicesAttribute, Clumper::Parameter_PerClumpPatternIndices);
    ints(ClumpAmountCurveKnotCountsAttribute, Clumper::Parameter_ClumpAmountCurveKnotCounts);
    floats(ClumpValueCurvesPositionsAttribute, Clumper::Parameter_ClumpAmountCurvesPositions);
    floats(ClumpValueCurvesValuesAttribute, Clumper::Parameter_ClumpAmountCurvesValues);
    ints(ClumpValueCurvesInterpolationsAttribute, Clumper::Parameter_ClumpAmountCurvesInterpolations);
    ints(ClumpTwistCurveKnotCountsAttribute, Clumper::Parameter_ClumpTwistCurveKnotCounts);
    floats(ClumpTwistCurvesPositionsAttribute, Clumper::Parameter_ClumpTwistCurvesPositions);
    floats(ClumpTwistCurvesValuesAttribute, Clumper::Parameter_ClumpTwistCurvesValues);
    ints(ClumpTwistCurvesInterpolationsAttribute, Clumper::Parameter_ClumpTwistCurvesInterpolations);
    ints(ClumpCenterGuideIdsAttribute, Clumper::Parameter_ClumpCenterGuideIds);
    ints(ClumpRegionIdsAttribute, Clumper::Parameter_ClumpRegionIds);
    clumpDataUnstored_ = false;
    return MS::kSuccess;
}

MStatus ClumpNode::UpdateOverridesFromSelection()
{
    const auto first = std::find(clumpSelection_.begin(), clumpSelection_.end(), true);
    const int clump = first == clumpSelection_.end() ? -1 : int(first - clumpSelection_.begin());
    GetRampOverrideFromData(AmountCurveAttribute, ClumpAmountCurveOverrideAttribute,
                            Clumper::ClumpAmountCurveKnotCounts, clump);
    GetRampOverrideFromData(TwistCurveAttribute, ClumpTwistCurveOverrideAttribute, Clumper::ClumpTwistCurveKnotCounts,
                            clump);
    float amount = 0.0f;
    float twist = 0.0f;
    std::vector<int> patternIndices;
    if (const Clumper::PerClumpData* record = clumper_.FindPerClumpData(clump))
    {
        amount = record->amount;
        twist = record->twist;
        patternIndices = record->patternIndices;
    }
    else
    {
        MDataBlock data = forceCache();
        amount = GetDataHandleValue<float>(data, AmountAttribute);
        twist = GetDataHandleValue<float>(data, TwistAttribute);
        patternIndices = GetDataHandleIntArray(data, PatternIndicesAttribute);
    }
    const MObject node = thisMObject();
    SetPlugValue(node, AmountOverrideAttribute, amount);
    SetPlugValue(node, TwistOverrideAttribute, twist);
    SetPlugArrayValue(MPlug(node, PatternIndicesOverrideAttribute), patternIndices);
    amountCurveOverrideApplied_ = twistCurveOverrideApplied_ = true;
    amountOverrideApplied_ = twistOverrideApplied_ = patternIndicesOverrideApplied_ = true;
    return MS::kSuccess;
}

MStatus ClumpNode::GetRampOverrideFromData(const MObject& mainRamp, const MObject& overrideRamp, int parameterIndex,
                                           int clumpIndex)
{
    const Log::Location location = ZANTIV_LOCATION;
    MFloatArray positions;
    MFloatArray values;
    MIntArray interpolations;
    Clumper::PerClumpData* record = clumper_.GetPerClumpData(clumpIndex, false);
    const std::vector<Knot>* knots = record != nullptr ? &Clumper::GetKnotsVector(parameterIndex, *record) : nullptr;
    if (knots != nullptr && !knots->empty())
    {
        for (const Knot& knot : *knots)
        {
            positions.append(knot.position);
            values.append(knot.value);
            interpolations.append(knot.interpolation);
        }
    }
    else
    {
        MStatus status;
        MRampAttribute ramp(thisMObject(), mainRamp, &status);
        CheckStatus(status, location, "status");
        MIntArray indices;
        ramp.getEntries(indices, positions, values, interpolations, &status);
        CheckStatus(status, location, "status");
    }
    struct Writing
    {
        bool& flag;
        ~Writing() { flag = false; }
    } writing{writingOverrideRamp_};
    writingOverrideRamp_ = true;
    MStatus status;
    MRampAttribute rampOverrideFn(thisMObject(), overrideRamp, &status);
    if (!CheckStatus(status, location, "status"))
    {
        return status;
    }
    CheckStatus(rampOverrideFn.setRamp(values, positions, interpolations), location,
                "rampOverrideFn.setRamp( values, positions, interpolations )");
    return status;
}

MStatus ClumpNode::UpdateRampOverrideData(MDataBlock&, const MObject& rampAttribute, int parameterIndex)
{
    const Log::Location location = ZANTIV_LOCATION;
    MStatus status;
    MRampAttribute ramp(thisMObject(), rampAttribute, &status);
    if (!CheckStatus(status, location, "status"))
    {
        return status;
    }
    MIntArray indices;
    MFloatArray positions;
    MFloatArray values;
    MIntArray interpolations;
    ramp.getEntries(indices, positions, values, interpolations, &status);
    if (!CheckStatus(status, location, "status"))
    {
        return status;
    }
    std::vector<Knot> knots;
    knots.reserve(positions.length());
    for (unsigned i = positions.length(); i-- > 0;)
    {
        knots.push_back(Knot{positions[i], values[i], int(knots.size()), interpolations[i]});
    }
    std::stable_sort(knots.begin(), knots.end(), [](const Knot& a, const Knot& b) { return a.position < b.position; });
    for (std::size_t i = 0; i < clumpSelection_.size(); ++i)
    {
        if (clumpSelection_[i])
        {
            Clumper::GetKnotsVector(parameterIndex, *clumper_.GetPerClumpData(int(i), true)) = knots;
            clumpDataUnstored_ = true;
        }
    }
    return MS::kSuccess;
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
