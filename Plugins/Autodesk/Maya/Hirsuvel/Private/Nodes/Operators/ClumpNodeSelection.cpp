// The clump node's side of the clump tools: its clump-hair and clump selections, read from their attributes or set
// by the sub-selection commands, and the world-space curves the manipulators draw and pick.
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/ClumpNode.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"
#include "Plugins/Autodesk/Maya/MayaStatus.h"
#include "Plugins/Autodesk/Maya/MayaTransforms.h"

#include "NativeTools/Assert.h"
#include "NativeTools/Log.h"

#include <maya/MFnIntArrayData.h>
#include <maya/MMatrix.h>

#include <stdexcept>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

namespace
{

/// The world-space points of one strand, as points and as x, y, z floats; empty for a strand the hair lacks.
void ReadStrandCurve(const ::Zantiv::Hirsuvel::IHair& hair, int strand, const MMatrix& transform, MPointArray& points,
                     std::vector<float>& coordinates)
{
    int count = 0;
    if (strand < 0 || strand >= hair.GetStrandCount() || !hair.GetStrandPointCounts(strand, 1, &count) || count <= 0)
    {
        return;
    }
    std::vector<::Zantiv::Hirsuvel::Vector3> local(std::size_t(count), ::Zantiv::Hirsuvel::Vector3(0, 0, 0));
    if (!hair.GetStrandPoints(strand, 0, count, local.data(), ::Zantiv::Hirsuvel::CoordinateSpace_Object))
    {
        return;
    }
    points.setLength(unsigned(count));
    coordinates.reserve(std::size_t(count) * 3);
    for (int i = 0; i < count; ++i)
    {
        const auto& p = local[std::size_t(i)];
        const MPoint world = MPoint(p.x(), p.y(), p.z()) * transform;
        points.set(world, unsigned(i));
        coordinates.push_back(float(world.x));
        coordinates.push_back(float(world.y));
        coordinates.push_back(float(world.z));
    }
}

/// Builds one cache entry per listed strand; the caches stay empty without output hair or node transform.
void BuildCurves(ClumpNode& node, const std::vector<int>* strands, std::vector<MPointArray>& points,
                 std::vector<std::vector<float>>& coordinates)
{
    points.clear();
    coordinates.clear();
    auto* hair = dynamic_cast<::Zantiv::Hirsuvel::IHair*>(node.GetOutputHair());
    MMatrix transform;
    if (hair == nullptr || !GetNodeTransform(node.thisMObject(), transform))
    {
        return;
    }
    const std::size_t count = strands != nullptr ? strands->size() : std::size_t(hair->GetStrandCount());
    points.resize(count);
    coordinates.resize(count);
    for (std::size_t i = 0; i < count; ++i)
    {
        ReadStrandCurve(*hair, strands != nullptr ? (*strands)[i] : int(i), transform, points[i], coordinates[i]);
    }
}

} // namespace

std::vector<bool> ClumpNode::GetSubSelection(int level) const
{
    if (level == ClumpHairLevel)
    {
        return clumpHairSelection_;
    }
    if (level == ClumpLevel)
    {
        return clumpSelection_;
    }
    ZANTIV_RAISE(std::logic_error, "Assert failed");
}

void ClumpNode::SetSubSelection(int level, const std::vector<bool>& selection)
{
    if (level == ClumpHairLevel)
    {
        clumpHairSelection_ = selection;
        return;
    }
    if (level == ClumpLevel)
    {
        clumpSelection_ = selection;
        UpdateOverridesFromSelection();
        return;
    }
    ZANTIV_RAISE(std::logic_error, "Assert failed");
}

MStatus ClumpNode::ValidateSelectionFromAttributes(MDataBlock* data)
{
    if (data == nullptr)
    {
        MDataBlock own = forceCache();
        return ValidateSelectionFromAttributes(&own);
    }
    MDataBlock& block = *data;
    if (!clumpHairSelectionRead_)
    {
        const std::shared_ptr<Hair> hair = GetInputHair();
        const MStatus status = GetAttributeSelectionValue(block, ClumpHairSelectionAttribute, clumpHairSelection_,
                                                          hair ? hair->GetStrandCount() : -1);
        if (!CheckStatus(status, ZANTIV_LOCATION,
                         "GetAttributeSelectionValue( dataBlock, ClumpHairSelectionAttribute, clumpHairSelection_ )"))
        {
            return status;
        }
        clumpHairSelectionRead_ = true;
    }
    if (clumpSelectionRead_)
    {
        return MS::kSuccess;
    }
    const MStatus status =
        GetAttributeSelectionValue(block, ClumpSelectionAttribute, clumpSelection_, clumper_.GetClumpCount());
    if (!CheckStatus(status, ZANTIV_LOCATION,
                     "GetAttributeSelectionValue( dataBlock, ClumpSelectionAttribute, clumpSelection_ )"))
    {
        return status;
    }
    clumpSelectionRead_ = true;
    return MS::kSuccess;
}

MStatus ClumpNode::GetAttributeSelectionValue(MDataBlock& data, const MObject& attribute, std::vector<bool>& selection,
                                              int limit)
{
    const Log::Location location = ZANTIV_LOCATION;
    MStatus status;
    MDataHandle handle = data.inputValue(attribute, &status);
    if (!CheckStatus(status, location, "status"))
    {
        return status;
    }
    std::fill(selection.begin(), selection.end(), false);
    const MObject object = handle.data();
    if (object.isNull())
    {
        return MS::kSuccess; // never set: nothing selected
    }
    MFnIntArrayData array(object, &status);
    if (!CheckStatus(status, location, "status"))
    {
        return status;
    }
    const MIntArray values = array.array();
    for (unsigned i = 0; i < values.length(); ++i)
    {
        const int value = values[i];
        if (value < 0 || (limit >= 0 && value >= limit))
        {
            ZANTIV_LOG_WARNING("Selected index {} is left out: there are {} to select", value, limit);
            continue;
        }
        if (std::size_t(value) >= selection.size())
        {
            selection.resize(std::size_t(value) + 1, false);
        }
        selection[std::size_t(value)] = true;
    }
    return MS::kSuccess;
}

void ClumpNode::GetStrandDrawData(const std::vector<MPointArray>*& points,
                                  const std::vector<std::vector<float>>*& coordinates)
{
    if (strandDrawPoints_.empty() || strandDrawCoordinates_.empty())
    {
        BuildCurves(*this, nullptr, strandDrawPoints_, strandDrawCoordinates_);
    }
    points = &strandDrawPoints_;
    coordinates = &strandDrawCoordinates_;
}

void ClumpNode::GetClumpDrawData(const std::vector<MPointArray>*& points,
                                 const std::vector<std::vector<float>>*& coordinates)
{
    if ((clumpDrawPoints_.empty() || clumpDrawCoordinates_.empty()) &&
        !targetHairContext_.clumpStemStrandIndices_.empty())
    {
        BuildCurves(*this, &targetHairContext_.clumpStemStrandIndices_, clumpDrawPoints_, clumpDrawCoordinates_);
    }
    points = &clumpDrawPoints_;
    coordinates = &clumpDrawCoordinates_;
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
