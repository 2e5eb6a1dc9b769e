// The surface comb node's sinks: their hidden arrays (read once, written at every save), the per-sink slope ramps,
// the re-attachment of sinks to a changed mesh and the entry points of the sink tools.
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/SurfaceCombNode.h"

#include "Core/TransformHelpers.h"
#include "NativeTools/AssertManager.h"
#include "NativeTools/Log.h"
#include "Plugins/Autodesk/Maya/MayaArrayDataAccess.h"
#include "Plugins/Autodesk/Maya/MayaDataAccess.h"
#include "Plugins/Autodesk/Maya/MayaStatus.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"
#include "Plugins/Hirsuvel/Private/MayaValueConversions.h"
#include "Private/Hair/Utilities.h"

#include <maya/MArrayDataBuilder.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MFnFloatArrayData.h>
#include <maya/MFnIntArrayData.h>
#include <maya/MFnVectorArrayData.h>
#include <maya/MMeshIntersector.h>

#include <cmath>
#include <limits>
#include <vector>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

using ::Zantiv::Hirsuvel::StrandTransform;
using ::Zantiv::Hirsuvel::SurfaceComber;
using ::Zantiv::Hirsuvel::Vector3;

namespace
{

/// Whether stored sink arrays fit together: two ints and three vectors per sink, one direction and one mirror
/// entry per sink where stored, sink types known and triangles not negative.
bool AreSinkArraysConsistent(const std::vector<int>& integers, const std::vector<Vector3>& vectors,
                             const std::vector<Vector3>& directions, const std::vector<int>& mirrorTypes,
                             const std::vector<int>& mirrorSources)
{
    if (integers.size() % 2 != 0 || vectors.size() % 3 != 0 || integers.size() / 2 != vectors.size() / 3)
    {
        return false;
    }
    const size_t sinkCount = integers.size() / 2;
    const auto fits = [sinkCount](size_t size) { return size == 0 || size == sinkCount; };
    if (!fits(directions.size()) || !fits(mirrorTypes.size()) || mirrorTypes.size() != mirrorSources.size())
    {
        return false;
    }
    for (size_t sink = 0; sink < sinkCount; ++sink)
    {
        const int type = integers[2 * sink];
        if (type < SurfaceComber::Repel || type > SurfaceComber::Direct || integers[2 * sink + 1] < 0)
        {
            return false;
        }
    }
    for (size_t sink = 0; sink < mirrorSources.size(); ++sink)
    {
        if (mirrorSources[sink] < -1 || mirrorSources[sink] >= int(sinkCount))
        {
            return false;
        }
    }
    return true;
}

using OverrideKeys = SurfaceCombNode::RampOverrideKeys;

OverrideKeys ReadOverrideKeys(MDataHandle element)
{
    OverrideKeys keys;
    const MObject positions = element.child(SurfaceCombNode::SlopeRampOverridePositionsAttribute).data();
    const MObject values = element.child(SurfaceCombNode::SlopeRampOverrideValuesAttribute).data();
    const MObject interpolations = element.child(SurfaceCombNode::SlopeRampOverrideInterpolationsAttribute).data();
    if (!positions.isNull() && positions.hasFn(MFn::kFloatArrayData))
    {
        keys.positions = MFnFloatArrayData(positions).array();
    }
    if (!values.isNull() && values.hasFn(MFn::kFloatArrayData))
    {
        keys.values = MFnFloatArrayData(values).array();
    }
    if (!interpolations.isNull() && interpolations.hasFn(MFn::kIntArrayData))
    {
        keys.interpolations = MFnIntArrayData(interpolations).array();
    }
    return keys;
}

void WriteOverrideKeys(MDataHandle element, const OverrideKeys& keys)
{
    MFnFloatArrayData floats;
    MFnIntArrayData ints;
    element.child(SurfaceCombNode::SlopeRampOverridePositionsAttribute).setMObject(floats.create(keys.positions));
    element.child(SurfaceCombNode::SlopeRampOverrideValuesAttribute).setMObject(floats.create(keys.values));
    element.child(SurfaceCombNode::SlopeRampOverrideInterpolationsAttribute)
        .setMObject(ints.create(keys.interpolations));
}

/// Every element of the override array as (sink index, keys), in element order.
std::vector<std::pair<int, OverrideKeys>> ReadOverrideElements(MDataBlock& block)
{
    std::vector<std::pair<int, OverrideKeys>> elements;
    MArrayDataHandle array = GetDataBlockInputArrayHandle(block, SurfaceCombNode::SlopeRampAttributeOverrideData);
    const unsigned count = array.elementCount();
    for (unsigned j = 0; j < count; ++j)
    {
        if (!ZANTIV_CHECK_MSTATUS_TEXT(array.jumpToArrayElement(j), "slopeArrayHandle.jumpToArrayElement( index )"))
        {
            continue;
        }
        elements.emplace_back(int(array.elementIndex()), ReadOverrideKeys(array.inputValue()));
    }
    return elements;
}

/// A unit vector perpendicular to the unit normal.
Vector3 AnyTangent(const Vector3& normal)
{
    const Vector3 axis = std::fabs(normal[0]) < 0.9f ? Vector3(1.0f, 0.0f, 0.0f) : Vector3(0.0f, 1.0f, 0.0f);
    return Geometry::Normalized(Geometry::cross(normal, axis));
}

} // namespace

void SurfaceCombNode::EnsureComberDataLoaded(MDataBlock& block)
{
    if (!isComberDataLoaded_)
    {
        LoadComberData(block);
        isComberDataLoaded_ = true;
    }
}

void SurfaceCombNode::LoadComberData(MDataBlock& block)
{
    const std::vector<int> integers = GetDataHandleIntArray(block, IntegerDataArrayAttribute);
    const std::vector<Vector3> vectors = GetInputVector3Array(block, Vector3DataArrayAttribute);
    const std::vector<Vector3> directions = GetInputVector3Array(block, SinkDirectionsAttribute);
    const std::vector<int> mirrorTypes = GetDataHandleIntArray(block, SinkSymmetryTypesAttribute);
    const std::vector<int> mirrorSources = GetDataHandleIntArray(block, SinkSymmetrySourceIndicesAttribute);
    if (!AreSinkArraysConsistent(integers, vectors, directions, mirrorTypes, mirrorSources))
    {
        ZANTIV_LOG_WARNING("The stored sinks of {} do not fit together ({} integers, {} vectors, {} directions, {} "
                           "mirror entries); they are not loaded",
                           MFnDependencyNode(thisMObject()).name().asChar(), integers.size(), vectors.size(),
                           directions.size(), mirrorTypes.size());
    }
    else
    {
        if (!integers.empty())
        {
            surfaceComber_.SetIntArray(SurfaceComber::Parameter_IntegerSinkData, MakeSpan(integers));
        }
        if (!mirrorTypes.empty() || integers.empty())
        {
            surfaceComber_.SetSinkMirrorData(mirrorTypes, mirrorSources);
        }
        if (!vectors.empty())
        {
            surfaceComber_.SetVector3Array(SurfaceComber::Parameter_Vector3SinkData, MakeSpan(vectors));
        }
        if (!directions.empty())
        {
            surfaceComber_.SetSinkPoints(directions);
        }
    }

    // The caches are checked against the mesh by the operator; curve samples must at least agree in count.
    std::vector<Vector3> vertexDirections = GetInputVector3Array(block, VertexSinkDirectionsAttribute);
    std::vector<int> vertexFaces = GetDataHandleIntArray(block, VertexFaceAssociationsAttribute);
    if (!vertexDirections.empty())
    {
        surfaceComber_.SetVertexSinkDirections(std::move(vertexDirections));
    }
    if (!vertexFaces.empty())
    {
        surfaceComber_.SetVertexFaceAssociations(std::move(vertexFaces));
    }
    std::vector<Vector3> curvePositions = GetInputVector3Array(block, CurvedSinkPositionsAttribute);
    std::vector<Vector3> curveDirections = GetInputVector3Array(block, CurvedSinkDirectionsAttribute);
    std::vector<int> curveAssociations = GetDataHandleIntArray(block, CurvedSinkAssociationsAttribute);
    std::vector<Vector3> curveCoordinates = GetInputVector3Array(block, CurvedSinkCoordinatesAttribute);
    const size_t samples = curvePositions.size();
    if (curveDirections.size() != samples || curveAssociations.size() != samples || curveCoordinates.size() != samples)
    {
        ZANTIV_LOG_WARNING("The stored sink curve samples of {} do not fit together; they are not loaded",
                           MFnDependencyNode(thisMObject()).name().asChar());
        return;
    }
    if (samples != 0)
    {
        surfaceComber_.SetCurvedSinkPositions(std::move(curvePositions));
        surfaceComber_.SetCurvedSinkDirections(std::move(curveDirections));
        surfaceComber_.SetCurvedSinkAssociations(std::move(curveAssociations));
        surfaceComber_.SetCurvedSinkCoordinates(std::move(curveCoordinates));
    }
}

void SurfaceCombNode::StoreComberData(bool all)
{
    const MObject node = thisMObject();
    if (all)
    {
        std::vector<std::int32_t> integers;
        std::vector<Vector3> vectors;
        surfaceComber_.GetIntArray(SurfaceComber::Parameter_IntegerSinkData, integers);
        surfaceComber_.GetVector3Array(SurfaceComber::Parameter_Vector3SinkData, vectors);
        SetPlugArrayValue(MPlug(node, IntegerDataArrayAttribute), MakeSpan(integers));
        SetPlugArrayValue(MPlug(node, Vector3DataArrayAttribute), MakeSpan(vectors));
        SetPlugArrayValue(MPlug(node, SinkDirectionsAttribute), MakeSpan(surfaceComber_.GetSinkPoints()));
        SetPlugArrayValue(MPlug(node, SinkSymmetryTypesAttribute), MakeSpan(surfaceComber_.GetSinkMirrorTypes()));
        SetPlugArrayValue(MPlug(node, SinkSymmetrySourceIndicesAttribute),
                          MakeSpan(surfaceComber_.GetSinkMirrorSourceIndices()));
        SetPlugArrayValue(MPlug(node, CurvedSinkPositionsAttribute), MakeSpan(surfaceComber_.GetCurvedSinkPositions()));
        SetPlugArrayValue(MPlug(node, CurvedSinkDirectionsAttribute),
                          MakeSpan(surfaceComber_.GetCurvedSinkDirections()));
        SetPlugArrayValue(MPlug(node, CurvedSinkAssociationsAttribute),
                          MakeSpan(surfaceComber_.GetCurvedSinkAssociations()));
        SetPlugArrayValue(MPlug(node, CurvedSinkCoordinatesAttribute),
                          MakeSpan(surfaceComber_.GetCurvedSinkCoordinates()));
    }
    SetPlugArrayValue(MPlug(node, VertexFaceAssociationsAttribute),
                      MakeSpan(surfaceComber_.GetVertexFaceAssociations()));
    SetPlugArrayValue(MPlug(node, VertexSinkDirectionsAttribute), MakeSpan(surfaceComber_.GetVertexSinkDirections()));
}

void SurfaceCombNode::OnBeforeSave()
{
    // A node that never evaluated keeps the arrays it was read with; a node no longer in the scene stores nothing.
    if (isComberDataLoaded_ && IsObjectValid(thisMObject()))
    {
        StoreComberData(true);
    }
}

MStatus SurfaceCombNode::CopyEditingRampToSink(MDataBlock& block, int sinkIndex)
{
    MStatus status;
    MArrayDataHandle overrides = block.outputArrayValue(SlopeRampAttributeOverrideData, &status);
    ZANTIV_RETURN_ON_MSTATUS_FAILURE(status);
    if (!overrides.jumpToElement(unsigned(sinkIndex)))
    {
        MArrayDataBuilder builder = overrides.builder(&status);
        ZANTIV_RETURN_ON_MSTATUS_FAILURE(status);
        builder.addElement(unsigned(sinkIndex), &status);
        ZANTIV_RETURN_ON_MSTATUS_FAILURE(status);
        ZANTIV_RETURN_ON_MSTATUS_FAILURE(overrides.set(builder));
    }
    ZANTIV_RETURN_ON_MSTATUS_FAILURE(overrides.jumpToElement(unsigned(sinkIndex)));
    MDataHandle element = overrides.outputValue(&status);
    ZANTIV_RETURN_ON_MSTATUS_FAILURE(status);

    // The editing ramp's keys in its element order.
    MRampAttribute editingRamp(thisMObject(), SlopeRampAttributeOverride, &status);
    ZANTIV_RETURN_ON_MSTATUS_FAILURE(status);
    OverrideKeys keys;
    MIntArray indices;
    editingRamp.getEntries(indices, keys.positions, keys.values, keys.interpolations, &status);
    ZANTIV_RETURN_ON_MSTATUS_FAILURE(status);
    WriteOverrideKeys(element, keys);
    element.setClean();
    return MS::kSuccess;
}

MStatus SurfaceCombNode::UpdateRampOverrideData(MDataBlock& block)
{
    const int selected = GetDataHandleValue<int>(block, SelectedSinkAttribute);
    if (selected >= surfaceComber_.GetSinkCount() || selected < -1)
    {
        ZANTIV_LOG_WARNING("Selected sink {} is not one of the {} sinks; its slope ramp is not changed", selected,
                           surfaceComber_.GetSinkCount());
    }
    else if (selected != -1)
    {
        const MStatus copied = CopyEditingRampToSink(block, selected);
        if (!copied)
        {
            return copied;
        }
    }

    rampOverrideFunctions_.clear();
    const std::vector<std::pair<int, OverrideKeys>> elements = ReadOverrideElements(block);
    if (elements.size() > size_t(InternalRampCount))
    {
        ZANTIV_LOG_WARNING("Maximum sink slope diagram overrides supported on Maya is {}. You have {}.",
                           InternalRampCount, elements.size());
    }
    const MObject node = thisMObject();
    for (size_t j = 0; j < elements.size() && j < size_t(InternalRampCount); ++j)
    {
        const auto& [sink, keys] = elements[j];
        if (!keys.IsValid())
        {
            ZANTIV_LOG_WARNING("The slope ramp of sink {} has no keys or arrays of different lengths; it is not used",
                               sink);
            continue;
        }
        RampOverride& entry = rampOverrideFunctions_[sink];
        entry.positions = keys.positions;
        entry.values = keys.values;
        entry.interpolations = keys.interpolations;
        // The keys go through one of the hidden ramps so that they evaluate as Maya's ramps do; the operator then
        // samples a copy, from any thread.
        entry.function.SetAttribute(node, SlopeRampAttributeInternal[j]);
        std::vector<int> interpolations(keys.interpolations.length());
        for (unsigned k = 0; k < keys.interpolations.length(); ++k)
        {
            interpolations[k] = keys.interpolations[k];
        }
        entry.function.Initialize(&keys.positions[0], &keys.values[0], interpolations.data(),
                                  int(keys.positions.length()));
        entry.function.CacheRamp();
    }
    return MS::kSuccess;
}

std::vector<int> SurfaceCombNode::GetRampOverrideSinks() const
{
    std::vector<int> sinks;
    for (const auto& entry : rampOverrideFunctions_)
    {
        sinks.push_back(entry.first);
    }
    return sinks;
}

void SurfaceCombNode::UpdateRampOverrideWidget(int sinkIndex)
{
    MFloatArray positions;
    MFloatArray values;
    MIntArray interpolations;
    const auto found = rampOverrideFunctions_.find(sinkIndex);
    if (found != rampOverrideFunctions_.end())
    {
        positions = found->second.positions;
        values = found->second.values;
        interpolations = found->second.interpolations;
    }
    else
    {
        MIntArray indices;
        MRampAttribute(thisMObject(), SlopeRampAttribute).getEntries(indices, positions, values, interpolations);
    }
    MStatus status;
    MRampAttribute editingRamp(thisMObject(), SlopeRampAttributeOverride, &status);
    if (CheckStatus(status, ZANTIV_LOCATION, "status"))
    {
        CheckStatus(editingRamp.setRamp(values, positions, interpolations), ZANTIV_LOCATION,
                    "rampOverrideFn.setRamp( values, positions, interpolations )");
    }
}

void SurfaceCombNode::DeleteRampOverride(int sinkIndex)
{
    if (sinkIndex < 0)
    {
        AssertManager::OnAssertFailed(*AssertManager::Instance(), ZANTIV_LOCATION, "sinkIndex >= 0", "");
        return;
    }
    // The operator moves the later sinks down by one; their overrides move with them.
    MDataBlock block = forceCache();
    const std::vector<std::pair<int, OverrideKeys>> elements = ReadOverrideElements(block);
    MStatus status;
    MArrayDataHandle array = block.outputArrayValue(SlopeRampAttributeOverrideData, &status);
    if (!CheckStatus(status, ZANTIV_LOCATION, "status"))
    {
        return;
    }
    MArrayDataBuilder builder = array.builder(&status);
    if (!CheckStatus(status, ZANTIV_LOCATION, "status"))
    {
        return;
    }
    for (const auto& [sink, keys] : elements)
    {
        if (sink >= sinkIndex)
        {
            CheckStatus(builder.removeElement(unsigned(sink)), ZANTIV_LOCATION, "builder.removeElement( sinkIndex )");
        }
    }
    for (const auto& [sink, keys] : elements)
    {
        if (sink > sinkIndex)
        {
            WriteOverrideKeys(builder.addElement(unsigned(sink - 1)), keys);
        }
    }
    CheckStatus(array.set(builder), ZANTIV_LOCATION, "arrayHandle.set( builder )");
    array.setAllClean();

    std::map<int, RampOverride> moved;
    for (auto& [sink, entry] : rampOverrideFunctions_)
    {
        if (sink != sinkIndex)
        {
            moved.emplace(sink > sinkIndex ? sink - 1 : sink, std::move(entry));
        }
    }
    rampOverrideFunctions_ = std::move(moved);
}

SurfaceCombNode::RampOverrideKeys SurfaceCombNode::GetRampOverride(int sinkIndex)
{
    MDataBlock block = forceCache();
    for (const auto& [sink, keys] : ReadOverrideElements(block))
    {
        if (sink == sinkIndex)
        {
            return keys;
        }
    }
    return {};
}

void SurfaceCombNode::RestoreRampOverride(int sinkIndex, const RampOverrideKeys& keys)
{
    if (sinkIndex < 0 || keys.positions.length() == 0)
    {
        return;
    }
    MDataBlock block = forceCache();
    MStatus status;
    MArrayDataHandle array = block.outputArrayValue(SlopeRampAttributeOverrideData, &status);
    if (!CheckStatus(status, ZANTIV_LOCATION, "status"))
    {
        return;
    }
    MArrayDataBuilder builder = array.builder(&status);
    if (!CheckStatus(status, ZANTIV_LOCATION, "status"))
    {
        return;
    }
    WriteOverrideKeys(builder.addElement(unsigned(sinkIndex)), keys);
    CheckStatus(array.set(builder), ZANTIV_LOCATION, "arrayHandle.set( builder )");
    array.setAllClean();
    // The next evaluation caches the ramps again, this one among them.
    areRampOverridesLoaded_ = false;
}

SurfaceComber& SurfaceCombNode::GetSurfaceComber()
{
    MDataBlock block = forceCache();
    EnsureComberDataLoaded(block);
    return surfaceComber_;
}

void SurfaceCombNode::IncrementUpdateCounter()
{
    ++updateCounter_;
    MPlug(thisMObject(), ComberDirtyTriggerAttribute).setInt(updateCounter_);
}

void SurfaceCombNode::UpdateAttachments()
{
    const MMatrix matrix = GetInputMatrix();
    MMeshIntersector intersector;
    intersector.create(cachedMesh_, matrix);
    const std::vector<Vector3>& directions = surfaceComber_.GetSinkPoints();
    const int sinkCount = surfaceComber_.GetSinkCount();
    if (int(directions.size()) != sinkCount)
    {
        AssertManager::OnAssertFailed(*AssertManager::Instance(), ZANTIV_LOCATION,
                                      "int( directions.size() ) == sinkCount", "");
        return;
    }
    for (int i = 0; i < sinkCount; ++i)
    {
        const Vector3 position = surfaceComber_.GetSinkPosition(i);
        MPoint world = MPoint(position[0], position[1], position[2]) * matrix;
        MPointOnMesh onMesh;
        intersector.getClosestPoint(world, onMesh, std::numeric_limits<double>::max());
        const int triangle = GetPolygonTriangleIndex(meshAccess_, onMesh.faceIndex(), onMesh.triangleIndex());
        float u = 0.0f;
        float v = 0.0f;
        onMesh.getBarycentricCoords(u, v);
        if (triangle < 0)
        {
            continue;
        }
        const Vector3 barycentric(u, v, 1.0f - u - v);
        surfaceComber_.SetSinkSurfacePosition(i, triangle, barycentric);

        // The stored direction turned into the tangent plane at the new point, keeping its length.
        const MVector meshNormal = onMesh.getNormal();
        const Vector3 normal =
            Geometry::Normalized(Vector3(float(meshNormal.x), float(meshNormal.y), float(meshNormal.z)));
        const Vector3& direction = directions[i];
        const float length = direction.length();
        const Vector3 side = Geometry::cross(normal, direction);
        // A direction along the normal has no tangent part: it keeps its length along some tangent.
        Vector3 tangent = side.length() > 1e-6f * length
                              ? Geometry::Normalized(Geometry::cross(side.Normalized(), normal))
                              : AnyTangent(normal);
        tangent *= length;

        const StrandTransform frame =
            ::Zantiv::Hirsuvel::GetSurfaceTransform(meshView_, triangle, barycentric, nullptr);
        StrandTransform inverse;
        Plugins::InvertTransform(inverse, frame, true);
        const Vector3 faceDirection = inverse.transformVector(tangent);
        surfaceComber_.SetSinkDirection(i, faceDirection);
        surfaceComber_.SetSinkPoint(i, tangent);
    }
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
