// Grounding strands on a node's distribution mesh: the node attributes, the grounder and the reference hair.
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StrandGrounding.h"

#include "NativeTools/Assert.h"
#include "NativeTools/Log.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/PolygonMeshMaya.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackAttributes.h"
#include "Plugins/Autodesk/Maya/MayaArrayDataAccess.h"
#include "Plugins/Autodesk/Maya/MayaDataAccess.h"
#include "Plugins/Autodesk/Maya/MayaStatus.h"
#include "Plugins/Autodesk/Maya/MayaTransforms.h"
#include "Plugins/Hirsuvel/Private/MayaValueConversions.h"

#include <maya/MFileIO.h>
#include <maya/MFnMatrixAttribute.h>
#include <maya/MFnMatrixData.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MFnTypedAttribute.h>
#include <maya/MPlugArray.h>
#include <maya/MPxNode.h>
#include <maya/MRampAttribute.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

using ::Zantiv::Hirsuvel::HairGrounder;
using ::Zantiv::Hirsuvel::IHair;

namespace
{

#define HV_GROUNDING_CHECK(status, text)                                                                               \
    do                                                                                                                 \
    {                                                                                                                  \
        const MStatus checked_ = CheckStatus((status), ZANTIV_LOCATION, (text));                                       \
        if (!checked_)                                                                                                 \
        {                                                                                                              \
            return checked_;                                                                                           \
        }                                                                                                              \
    } while (false)

bool IsSceneReading()
{
    return MFileIO::isOpeningFile() || MFileIO::isImportingFile() || MFileIO::isReferencingFile();
}

std::vector<int> ToInts(const std::vector<bool>& flags)
{
    return std::vector<int>(flags.begin(), flags.end());
}

} // namespace

MStatus GroundStrandsPorts::Initialize(GroundStrandsPorts& ports, const MObject& output)
{
    const auto storedArray =
        [](MObject& handle, const char* handleText, const char* longName, const char* shortName, MFnData::Type type)
    { return TypedRow(handle, handleText, longName, shortName, type).Hidden(); };
    constexpr auto Bool = MFnNumericData::kBoolean;
    const std::vector<AttributeRow> rows = {
        DistributionMeshRow(HV_HANDLE(ports.DistributionMeshAttribute)),
        storedArray(HV_HANDLE(ports.FaceIndicesAttribute), "faceIndices", "fi", MFnData::kIntArray),
        storedArray(HV_HANDLE(ports.StrandIdsAttribute), "strandIds", "si", MFnData::kIntArray),
        storedArray(HV_HANDLE(ports.FaceBarycentricCoordinatesAttribute), "faceBarycentricCoordinates", "fbc",
                    MFnData::kVectorArray),
        storedArray(HV_HANDLE(ports.FirstSegmentDirectionsAttribute), "firstSegmentDirections", "fsd",
                    MFnData::kVectorArray),
        storedArray(HV_HANDLE(ports.InitialRootOffsetsInFaceSpaceAttribute), "initialRootOffsetsInFaceSpace", "iro",
                    MFnData::kVectorArray),
        storedArray(HV_HANDLE(ports.FlippedStrandsAttribute), "flippedStrands", "fs", MFnData::kIntArray),
        MatrixRow(HV_HANDLE(ports.OriginalStrandsToWorldTransformAttribute), "originalStrandsToWorldTransform", "oswt")
            .Hidden(),
        NumericRow(HV_HANDLE(ports.SetPositionsAttribute), "setPositions", "sp", Bool, 1.0),
        NumericRow(HV_HANDLE(ports.SetRotationsAttribute), "setRotations", "sr", Bool, 1.0),
        NumericRow(HV_HANDLE(ports.SetTextureCoordinatesAttribute), "setTextureCoordinates", "stc", Bool, 1.0),
        CurveRampRow(HV_HANDLE(ports.PositionBlendRampAttribute), "positionBlendRamp", "pbr"),
        NumericRow(HV_HANDLE(ports.DetachAttribute), "detachRoots", "dr", Bool, 1.0),
    };
    return AddAttributeTable({rows, nullptr, {&output}}, nullptr);
}

StrandGrounding::StrandGrounding()
{
    referenceHair_.SetUsesStrandTopology(false);
    referenceHair_.SetUsesVertexLookupTable(false);
    referenceHair_.SetKeepsGuideDependency(false);
    referenceHair_.SetUsesTopologyOrientation(false);
    referenceHair_.SetUsesGlobalPerStrandPointCount(false);
    referenceHair_.SetUsesPerStrandTransformations(true);
    referenceHair_.SetKeepsSurfaceDependency(true);
}

void StrandGrounding::Bind(const MObject& node, const GroundStrandsPorts& ports)
{
    positionBlendFunction_.SetAttribute(node, ports.PositionBlendRampAttribute);
    if (!IsSceneReading())
    {
        positionBlendFunction_.InitializeFalloff(true);
    }
}

bool StrandGrounding::IsGroundingDataEmpty() const
{
    return grounder_.GetIntArraySpan(HairGrounder::Parameter_StrandFaceIndices).size() == 0;
}

MStatus StrandGrounding::ComputeGrounding(const MObject& node, const GroundStrandsPorts& ports, MDataBlock& block,
                                          DistributionMeshCacher& meshCache, IHair& hair, bool clearOnDetach)
{
    const bool detach = GetDataHandleValue<bool>(block, ports.DetachAttribute);
    const bool empty = IsGroundingDataEmpty();
    if (detach)
    {
        if (empty || !clearOnDetach)
        {
            return MS::kSuccess;
        }
        grounder_.ClearGroundingData();
        HV_GROUNDING_CHECK(CopyGrounderDataToNodeAttributes(node, ports), "CopyGrounderDataToNodeAttributes()");
        return MS::kSuccess;
    }
    if (empty)
    {
        const MPlug meshPlug(node, ports.DistributionMeshAttribute);
        if (meshPlug.isNull())
        {
            RaiseAssertFailure<std::logic_error>("!result.isNull()", "Plug not found", ZANTIV_LOCATION);
        }
        meshCache.UpdateCacheAtRest(meshPlug);
        // Grounding read from the scene is kept while it still fits the hair and the mesh.
        MStatus status = MS::kSuccess;
        if (StoredGroundingFits(ports, block, meshCache, hair))
        {
            status = CopyNodeAttributesToGrounderData(ports, block);
        }
        else
        {
            status = Ground(node, ports, meshCache, hair);
        }
        meshCache.Invalidate();
        return status;
    }
    if (grounderDataLoaded_)
    {
        return MS::kSuccess;
    }
    HV_GROUNDING_CHECK(CopyNodeAttributesToGrounderData(ports, block), "CopyNodeAttributesToGrounderData( data )");
    return MS::kSuccess;
}

MStatus StrandGrounding::Ground(const MObject& node, const GroundStrandsPorts& ports, DistributionMeshCacher& meshCache,
                                IHair& hair)
{
    MMatrix strandsToWorld;
    MObject shapeNode;
    if (!GetNodeTransform(node, strandsToWorld, nullptr, &shapeNode))
    {
        ReportCheckFailure(ZANTIV_LOCATION,
                           "GetNodeTransform( TBase::thisMObject(), strandsToWorldTransform, nullptr, &shapeNode )",
                           nullptr);
        return MS::kFailure;
    }
    MStatus status;
    MPlugArray meshPlugConnections;
    MPlug(node, ports.DistributionMeshAttribute).connectedTo(meshPlugConnections, true, false, &status);
    if (!ZANTIV_CHECK_MSTATUS_TEXT(status, "status"))
    {
        return status;
    }
    if (meshPlugConnections.length() == 0)
    {
        ZANTIV_LOG_WARNING("Cannot ground strands because distribution surface wasn't specified");
        return MS::kFailure;
    }
    MMatrix surfaceToWorld;
    const std::vector<MObject> ignoredNodes = {node};
    if (!GetNodeTransform(meshPlugConnections[0].node(), surfaceToWorld, &ignoredNodes))
    {
        ReportCheckFailure(ZANTIV_LOCATION,
                           "GetNodeTransform( meshPlugConnections[0].node(), surfaceToWorldTransform, &ignoredNodes )",
                           nullptr);
        return MS::kFailure;
    }
    // Without a rest-pose mesh there is nothing to ground on; the next compute tries again.
    if (meshCache.GetAccess() == nullptr)
    {
        return MS::kFailure;
    }
    MFnMatrixData matrixData;
    MPlug(node, ports.OriginalStrandsToWorldTransformAttribute)
        .setValue(matrixData.create(strandsToWorld * surfaceToWorld.inverse()));
    const PolygonMeshMaya mesh(meshCache.GetAccess());
    grounder_.GroundHair(hair, ToXform3(strandsToWorld), mesh, ToXform3(surfaceToWorld), false);
    SetShapeNodeTransform(shapeNode, surfaceToWorld);
    if (ZANTIV_CHECK_MSTATUS_TEXT(CopyGrounderDataToNodeAttributes(node, ports), "CopyGrounderDataToNodeAttributes()"))
    {
        surfaceDependenciesApplied_ = false;
    }
    return MS::kSuccess;
}

bool StrandGrounding::StoredGroundingFits(const GroundStrandsPorts& ports, MDataBlock& block,
                                          DistributionMeshCacher& meshCache, const IHair& hair)
{
    const std::size_t strands = std::size_t(std::max(hair.GetStrandCount(), 0));
    const std::vector<int> faces = GetDataHandleIntArray(block, ports.FaceIndicesAttribute);
    if (strands == 0 || faces.size() != strands || meshCache.GetAccess() == nullptr)
    {
        return false;
    }
    const std::size_t sizes[] = {GetDataHandleIntArray(block, ports.StrandIdsAttribute).size(),
                                 GetInputVector3Array(block, ports.FaceBarycentricCoordinatesAttribute).size(),
                                 GetInputVector3Array(block, ports.FirstSegmentDirectionsAttribute).size() / 2,
                                 GetInputVector3Array(block, ports.InitialRootOffsetsInFaceSpaceAttribute).size(),
                                 GetDataHandleIntArray(block, ports.FlippedStrandsAttribute).size()};
    for (const std::size_t size : sizes)
    {
        if (size != strands)
        {
            return false;
        }
    }
    const int triangles = GetTriangleCount(meshCache.GetAccess());
    return std::all_of(faces.begin(), faces.end(), [triangles](int face) { return 0 <= face && face < triangles; });
}

MStatus StrandGrounding::ApplyGrounding(const MObject& node, const GroundStrandsPorts& ports, MDataBlock& block,
                                        DistributionMeshCacher& meshCache, Hair& hair)
{
    const MMatrix originalStrandsToWorld =
        GetDataBlockInputHandle(block, ports.OriginalStrandsToWorldTransformAttribute).asMatrix();
    if (!surfaceDependenciesApplied_)
    {
        surfaceDependenciesApplied_ = true;
        const int faces = int(grounder_.GetIntArraySpan(HairGrounder::Parameter_StrandFaceIndices).size());
        if (faces == 0)
        {
            return MS::kSuccess;
        }
        referenceHair_.SetStrandCount(faces);
        grounder_.SetSurfaceDependencies(referenceHair_);
    }
    if (referenceHair_.GetStrandCount() == 0 || IsGroundingDataEmpty())
    {
        return MS::kSuccess;
    }
    grounder_.SetBool(HairGrounder::Parameter_SetPositions,
                      GetDataHandleValue<bool>(block, ports.SetPositionsAttribute));
    grounder_.SetBool(HairGrounder::Parameter_SetRotations,
                      GetDataHandleValue<bool>(block, ports.SetRotationsAttribute));
    grounder_.SetBool(HairGrounder::Parameter_SetTextureCoordinates,
                      GetDataHandleValue<bool>(block, ports.SetTextureCoordinatesAttribute));
    positionBlendFunction_.SetAttribute(node, ports.PositionBlendRampAttribute);
    positionBlendFunction_.CacheRamp();
    grounder_.positionBlendFunction_ = &positionBlendFunction_;
    MMatrix strandsToWorld;
    if (!GetNodeTransform(node, strandsToWorld))
    {
        ReportCheckFailure(ZANTIV_LOCATION, "GetNodeTransform( TBase::thisMObject(), strandsToWorldTransform )",
                           nullptr);
        return MS::kFailure;
    }
    // A mesh disconnected since grounding: the strands stay as they come.
    if (!meshCache.UpdateCache(block, ports.DistributionMeshAttribute) || meshCache.GetAccess() == nullptr)
    {
        return MS::kSuccess;
    }
    hair.SetDistributionMesh(nullptr);
    meshView_ = PolygonMeshMaya(meshCache.GetAccess());
    if (!grounder_.Apply(referenceHair_, hair, ToXform3(strandsToWorld), ToXform3(originalStrandsToWorld), meshView_))
    {
        return MS::kFailure;
    }
    hair.SetDistributionMesh(&meshView_);
    return MS::kSuccess;
}

MStatus StrandGrounding::CopyGrounderDataToNodeAttributes(const MObject& node, const GroundStrandsPorts& ports)
{
    SetPlugArrayValue(MPlug(node, ports.FaceIndicesAttribute),
                      grounder_.GetIntArraySpan(HairGrounder::Parameter_StrandFaceIndices));
    SetPlugArrayValue(MPlug(node, ports.StrandIdsAttribute),
                      grounder_.GetIntArraySpan(HairGrounder::Parameter_StrandIds));
    SetPlugArrayValue(MPlug(node, ports.FaceBarycentricCoordinatesAttribute),
                      grounder_.GetVector3ArraySpan(HairGrounder::Parameter_StrandFaceBarycentricCoordinates));
    SetPlugArrayValue(MPlug(node, ports.FirstSegmentDirectionsAttribute),
                      grounder_.GetVector3ArraySpan(HairGrounder::Parameter_FirstSegmentDirections));
    SetPlugArrayValue(MPlug(node, ports.InitialRootOffsetsInFaceSpaceAttribute),
                      grounder_.GetVector3ArraySpan(HairGrounder::Parameter_InitialRootOffsetsInFaceSpace));
    SetPlugArrayValue(MPlug(node, ports.FlippedStrandsAttribute),
                      ToInts(grounder_.GetBoolArray(HairGrounder::Parameter_FlipStrands)));
    return MS::kSuccess;
}

MStatus StrandGrounding::CopyNodeAttributesToGrounderData(const GroundStrandsPorts& ports, MDataBlock& block)
{
    const auto setInts = [&](int parameter, const MObject& attribute)
    {
        const std::vector<int> values = GetDataHandleIntArray(block, attribute);
        grounder_.SetIntArray(parameter, Span<const std::int32_t>(values.data(), std::int32_t(values.size())));
    };
    const auto setVectors = [&](int parameter, const MObject& attribute)
    {
        const std::vector<ArrayVector3> values = GetInputVector3Array(block, attribute);
        grounder_.SetVector3Array(parameter, Span<const ArrayVector3>(values.data(), std::int32_t(values.size())));
    };
    setInts(HairGrounder::Parameter_StrandFaceIndices, ports.FaceIndicesAttribute);
    setInts(HairGrounder::Parameter_StrandIds, ports.StrandIdsAttribute);
    setVectors(HairGrounder::Parameter_StrandFaceBarycentricCoordinates, ports.FaceBarycentricCoordinatesAttribute);
    setVectors(HairGrounder::Parameter_FirstSegmentDirections, ports.FirstSegmentDirectionsAttribute);
    setVectors(HairGrounder::Parameter_InitialRootOffsetsInFaceSpace, ports.InitialRootOffsetsInFaceSpaceAttribute);
    const std::vector<int> flips = GetDataHandleIntArray(block, ports.FlippedStrandsAttribute);
    std::vector<bool>& flags = grounder_.GetFlipStrands();
    flags.assign(flips.size(), false);
    for (std::size_t i = 0; i < flips.size(); ++i)
    {
        flags[i] = flips[i] != 0;
    }
    grounder_.ClearStrandIdMap();
    grounderDataLoaded_ = true;
    return MS::kSuccess;
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
