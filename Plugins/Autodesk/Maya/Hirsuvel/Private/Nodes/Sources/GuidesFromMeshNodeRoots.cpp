// The guides-from-mesh node's kept roots: the root-cache arrays moved between the node's attributes and its output
// guides, and the face-include selection.
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Sources/GuidesFromMeshNode.h"

#include "NativeTools/Assert.h"
#include "NativeTools/Log.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"
#include "Plugins/Autodesk/Maya/MayaArrayDataAccess.h"
#include "Plugins/Autodesk/Maya/MayaDataAccess.h"
#include "Plugins/Autodesk/Maya/MayaStatus.h"
#include "Private/Operators/Generators/GuidesFromMeshGenerator.h"

#include <maya/MFnIntArrayData.h>
#include <maya/MIntArray.h>
#include <maya/MViewport2Renderer.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

namespace
{

void SetOutputBool(MDataBlock& block, const MObject& attribute, bool value)
{
    MDataHandle handle = GetDataBlockOutputHandle(block, attribute);
    handle.set(value);
    handle.setClean();
}

} // namespace

RootCacheDecision GuidesFromMeshNode::PrepareRootCache(MDataBlock& block)
{
    const bool detach = GetDataHandleValue<bool>(block, DetachAttribute);
    const int detachedCount = int(GetOutputVector3Array(block, ObjectSpacePositionsAttribute).size());
    const bool remember = GetDataHandleValue<bool>(block, RememberRootPositionsAttribute);
    const RootCacheDecision decision = ChooseRootCacheMode(detach, detachedCount, remember, hasRememberRootsChanged_);
    hasRememberRootsChanged_ = false;
    if (decision.dropDetachedRoots)
    {
        SetOutputBool(block, DetachAttribute, false);
        ClearDetachedRoots(block);
    }
    if (decision.switchRememberingOn)
    {
        SetOutputBool(block, RememberRootPositionsAttribute, true);
    }
    if (decision.mode == RootCacheMode::Reattach)
    {
        CacheRootsFromDetachedPositions(block);
        if (!decision.remember)
        {
            ::Zantiv::ReportCheckFailure(ZANTIV_LOCATION, "hasCachedRoots", nullptr);
        }
    }
    return decision;
}

void GuidesFromMeshNode::LoadRememberedRoots(MDataBlock& block, Hair& hair)
{
    RememberedRootArrays roots;
    MArrayDataHandle firstGenerationFaces = GetDataBlockOutputArrayHandle(block, CachedRootFacesAttributeV1);
    GetDataHandleArrayValue<int>(firstGenerationFaces, roots.faces);
    if (roots.faces.empty())
    {
        roots.faces = GetOutputIntArray(block, CachedRootFacesAttribute);
        roots.coordinates = GetOutputVector3Array(block, CachedRootCoordinatesAttribute);
        roots.ids = GetOutputIntArray(block, CachedStrandIdsAttribute);
    }
    else
    {
        std::vector<MVector> coordinates;
        MArrayDataHandle firstGenerationCoordinates =
            GetDataBlockOutputArrayHandle(block, CachedRootCoordinatesAttributeV1);
        GetDataHandleArrayValue<MVector>(firstGenerationCoordinates, coordinates);
        for (const MVector& c : coordinates)
        {
            roots.coordinates.emplace_back(float(c.x), float(c.y), float(c.z));
        }
        for (std::size_t i = 0; i < roots.faces.size(); ++i)
        {
            roots.ids.push_back(int(i));
        }
    }
    if (roots.IsEmpty())
    {
        ZANTIV_LOG_VERBOSE("Caching strands...");
        roots = CaptureRoots(hair);
        SetOutputIntArray(block, CachedRootFacesAttribute, roots.faces);
        SetOutputIntArray(block, CachedStrandIdsAttribute, roots.ids);
        SetOutputVector3Array(block, CachedRootCoordinatesAttribute, roots.coordinates);
    }
    ZANTIV_LOG_VERBOSE("Using Cached faces [{}] coords [{}] strands [{}]", roots.faces.size(), roots.coordinates.size(),
                       std::max(roots.faces.size(), roots.coordinates.size()));
    roots.angles = GetOutputFloatArray(block, CachedRootRotationsAttribute);
    Hirsuvel::LoadRememberedRoots(hair, roots);
}

void GuidesFromMeshNode::ClearDetachedRoots(MDataBlock& block)
{
    SetOutputVector3Array(block, ObjectSpacePositionsAttribute, {});
    SetOutputVector3Array(block, ObjectSpaceRotationsAttribute, {});
}

void GuidesFromMeshNode::ClearRememberedRoots(MDataBlock& block, bool keepIds)
{
    SetOutputIntArray(block, CachedRootFacesAttribute, {});
    SetOutputVector3Array(block, CachedRootCoordinatesAttribute, {});
    SetOutputFloatArray(block, CachedRootRotationsAttribute, {});
    if (!keepIds)
    {
        SetOutputIntArray(block, CachedStrandIdsAttribute, {});
    }
}

void GuidesFromMeshNode::CacheRootsFromDetachedPositions(MDataBlock& block)
{
    const std::vector<RootVector3> positions = GetOutputVector3Array(block, ObjectSpacePositionsAttribute);
    std::vector<::Zantiv::Hirsuvel::MeshSurfacePosition> roots;
    GetSurfaceDependenciesFromPositions(meshCacher_.GetAccess(), positions, roots, nullptr);
    std::vector<int> faces;
    std::vector<RootVector3> coordinates;
    for (const auto& root : roots)
    {
        faces.push_back(root.faceIndex);
        coordinates.push_back(root.barycentricCoordinate);
    }
    SetOutputIntArray(block, CachedRootFacesAttribute, faces);
    SetOutputVector3Array(block, CachedRootCoordinatesAttribute, coordinates);
}

void GuidesFromMeshNode::ReattachRootRotations(MDataBlock& block, Hair& hair, bool remembered)
{
    // Over generated roots (remembering was off) the stored directions belong to other guides.
    if (remembered)
    {
        const std::vector<float> angles =
            ApplyDetachedDirections(hair, GetOutputVector3Array(block, ObjectSpaceRotationsAttribute));
        SetOutputFloatArray(block, CachedRootRotationsAttribute, angles);
    }
    ClearDetachedRoots(block);
}

void GuidesFromMeshNode::DetachRoots(MDataBlock& block, Hair& hair)
{
    const DetachedRoots detached = CaptureDetachedRoots(hair);
    SetOutputVector3Array(block, ObjectSpacePositionsAttribute, detached.positions);
    SetOutputVector3Array(block, ObjectSpaceRotationsAttribute, detached.directions);
    ClearRememberedRoots(block, true);
    hair.SetStrandCount(0);
    hair.SetVertexCount(0, false);
    MHWRender::MRenderer::setGeometryDrawDirty(thisMObject(), true);
}

bool GuidesFromMeshNode::GetFaceElementSelection(MeshAccessPointer& mesh, MDataBlock& block, const MObject& attribute,
                                                 std::vector<bool>& triangles)
{
    triangles.assign(std::size_t(std::max(GetTriangleCount(mesh), 0)), false);
    if (triangles.empty())
    {
        return true;
    }
    MStatus status;
    const MDataHandle handle = block.inputValue(attribute, &status);
    if (!ZANTIV_CHECK_MSTATUS_TEXT(status, "status"))
    {
        return false;
    }
    const MObject data = handle.data();
    if (data.isNull())
    {
        return true;
    }
    const MIntArray polygons = MFnIntArrayData(data).array();
    const int polygonCount = GetPolygonCount(mesh);
    int outside = 0;
    for (unsigned int i = 0; i < polygons.length(); ++i)
    {
        const int polygon = polygons[i];
        if (polygon < 0 || polygon >= polygonCount)
        {
            ++outside;
            continue;
        }
        for (int k = 0; k < GetPolygonTriangleCount(mesh, polygon); ++k)
        {
            const int triangle = GetPolygonTriangleIndex(mesh, polygon, k);
            if (triangle >= 0 && std::size_t(triangle) < triangles.size())
            {
                triangles[std::size_t(triangle)] = true;
            }
        }
    }
    if (outside > 0)
    {
        ZANTIV_LOG_WARNING("{} face indices lie outside the distribution mesh of {} polygons and are ignored", outside,
                           polygonCount);
    }
    return true;
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
