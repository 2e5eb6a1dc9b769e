// The partings of the hair-from-guides node: oriented rectangles standing on the distribution mesh, kept in the
// node's "partings" array and addressed by position. A parting's point is a face and barycentric coordinates; its
// rotation is stored relative to the surface frame at that point, so that it follows the mesh.
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Sources/HairFromGuidesNode.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/MeshAccessHandle.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/PolygonMeshMaya.h"
#include "Plugins/Autodesk/Maya/MayaDataAccess.h"
#include "Plugins/Autodesk/Maya/MayaStatus.h"

#include "NativeTools/AssertManager.h"
#include "NativeTools/Log.h"
#include "Plugins/Hirsuvel/Private/MayaValueConversions.h"
#include "Private/Hair/Utilities.h"

#include <maya/MArrayDataBuilder.h>
#include <maya/MEulerRotation.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MFnNumericData.h>

#include <memory>
#include <string>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

namespace
{

MMatrix RotationMatrix(const MVector& rotation)
{
    return MEulerRotation(rotation.x, rotation.y, rotation.z, MEulerRotation::kXYZ).asMatrix();
}

MVector RotationAngles(const MMatrix& matrix)
{
    const MEulerRotation rotation = MEulerRotation::decompose(matrix, MEulerRotation::kXYZ);
    return MVector(rotation.x, rotation.y, rotation.z);
}

MVector ReadDouble3(const MDataHandle& handle)
{
    const double3& value = const_cast<MDataHandle&>(handle).asDouble3();
    return MVector(value[0], value[1], value[2]);
}

/// The partings array of the block; opened is false (reported "status") when it cannot be opened.
MArrayDataHandle OpenPartings(MDataBlock& data, bool& opened, const Log::Location& location)
{
    MStatus status;
    MArrayDataHandle array = data.inputArrayValue(HairFromGuidesNode::PartingsAttribute, &status);
    opened = bool(CheckStatus(status, location, "status"));
    return array;
}

void ReportFace(int face)
{
    AssertManager::OnAssertFailed(*AssertManager::Instance(), ZANTIV_LOCATION,
                                  "0 <= faceIndex && faceIndex < triangleCount",
                                  ("no triangle " + std::to_string(face) + " on the distribution mesh").c_str());
}

/// A parting's values as the array stores them (the rotation relative to the surface frame).
struct StoredParting
{
    int face = 0;
    MVector coordinates;
    MVector rotation;
    float threshold = 0.0f;
};

StoredParting ReadStoredParting(MDataHandle element)
{
    StoredParting parting;
    parting.face = element.child(HairFromGuidesNode::PartingFaceIndexAttribute).asInt();
    parting.coordinates = ReadDouble3(element.child(HairFromGuidesNode::PartingCoordinatesAttribute));
    parting.rotation = ReadDouble3(element.child(HairFromGuidesNode::PartingRotationAttribute));
    parting.threshold = element.child(HairFromGuidesNode::PartingThresholdAttribute).asFloat();
    return parting;
}

void WriteStoredParting(MDataHandle element, const StoredParting& parting)
{
    const MVector& c = parting.coordinates;
    const MVector& r = parting.rotation;
    element.child(HairFromGuidesNode::PartingFaceIndexAttribute).setInt(parting.face);
    element.child(HairFromGuidesNode::PartingCoordinatesAttribute).set3Double(c.x, c.y, c.z);
    element.child(HairFromGuidesNode::PartingRotationAttribute).set3Double(r.x, r.y, r.z);
    element.child(HairFromGuidesNode::PartingThresholdAttribute).setFloat(parting.threshold);
}

/// The parting point: the coordinates weighting the corners of the triangle, in the mesh's object space.
MPoint PartingPoint(MeshAccessPointer& access, int face, const MVector& c)
{
    MPoint point(0.0, 0.0, 0.0);
    const double weights[3] = {c.x, c.y, c.z};
    for (int corner = 0; corner < 3; ++corner)
    {
        const MPoint vertex = GetVertex(access, GetTriangleVertexIndex(access, face, corner));
        point.x += weights[corner] * vertex.x;
        point.y += weights[corner] * vertex.y;
        point.z += weights[corner] * vertex.z;
    }
    return point;
}

/// The surface frame at the parting point as a Maya matrix.
MMatrix PartingSurfaceFrame(MeshAccessPointer& access, int face, const MVector& coordinates)
{
    const PolygonMeshMaya view(access);
    const ::Zantiv::Hirsuvel::Vector3 barycentric(float(coordinates.x), float(coordinates.y), float(coordinates.z));
    return ToMMatrix(::Zantiv::Hirsuvel::GetSurfaceTransform(view, face, barycentric, nullptr));
}

} // namespace

/// The distribution mesh for parting queries: the node's own access while it is current, else the one the node
/// keeps for queries (opened by the first query after the mesh input changed, so that the triangles and normals of
/// a large mesh are not made again for every query).
class HairFromGuidesNode::PartingMesh
{
public:
    PartingMesh(HairFromGuidesNode& node)
    {
        if (node.meshCacher_.IsCached() && IsMeshAccessValid(node.meshCacher_.GetAccess()))
        {
            node.partingQueryMesh_.reset();
            access_ = &node.meshCacher_.GetAccess();
        }
        else
        {
            if (node.partingQueryMesh_ == nullptr || !IsMeshAccessValid(node.partingQueryMesh_->GetAccess()))
            {
                node.partingQueryMesh_ = std::make_unique<MeshAccessHandle>(node.GetInputMesh(), true);
            }
            access_ = &node.partingQueryMesh_->GetAccess();
        }
        triangles_ = IsMeshAccessValid(*access_) ? GetTriangleCount(*access_) : 0;
    }
    /// Whether the face is one of the mesh's triangles; reported when it is not (callers pass faces of the mesh).
    bool HasFace(int face) const
    {
        if (Holds(face))
        {
            return true;
        }
        ReportFace(face);
        return false;
    }
    /// Whether the face is one of the mesh's triangles, without a report: a stored face index comes from the scene,
    /// and a mesh edited since the parting was placed may no longer have it.
    bool Holds(int face) const { return face >= 0 && face < triangles_; }
    MeshAccessPointer& Access() { return *access_; }

private:
    MeshAccessPointer* access_ = nullptr;
    int triangles_ = 0;
};

bool HairFromGuidesNode::JumpToParting(MArrayDataHandle& array, int position, const char* function)
{
    const int count = int(array.elementCount());
    if (position < 0 || position >= count)
    {
        AssertManager::OnAssertFailed(*AssertManager::Instance(), ZANTIV_LOCATION,
                                      "0 <= position && position < partingCount",
                                      (std::string(function) + ": no parting at position " + std::to_string(position) +
                                       " of " + std::to_string(count))
                                          .c_str());
        return false;
    }
    return bool(CheckStatus(array.jumpToArrayElement(unsigned(position)), ZANTIV_LOCATION, "status"));
}

int HairFromGuidesNode::AddParting()
{
    MDataBlock data = forceCache();
    bool opened = false;
    MArrayDataHandle array = OpenPartings(data, opened, ZANTIV_LOCATION);
    if (!opened)
    {
        return -1;
    }
    MStatus status;
    MArrayDataBuilder builder = array.builder(&status);
    if (!CheckStatus(status, ZANTIV_LOCATION, "status"))
    {
        return -1;
    }
    builder.addLast(&status);
    if (!CheckStatus(status, ZANTIV_LOCATION, "status") || !CheckStatus(array.set(builder), ZANTIV_LOCATION, "status"))
    {
        return -1;
    }
    return int(array.elementCount()) - 1;
}

int HairFromGuidesNode::InsertParting(int position)
{
    const int count = GetPartingCount();
    if (position < 0 || position > count)
    {
        AssertManager::OnAssertFailed(
            *AssertManager::Instance(), ZANTIV_LOCATION, "0 <= position && position <= partingCount",
            ("InsertParting: no place " + std::to_string(position) + " among " + std::to_string(count) + " partings")
                .c_str());
        return -1;
    }
    const int added = AddParting();
    if (added < 0 || position == added)
    {
        return added;
    }
    MDataBlock data = forceCache();
    bool opened = false;
    MArrayDataHandle array = OpenPartings(data, opened, ZANTIV_LOCATION);
    if (!opened)
    {
        return -1;
    }
    // Every element from the position on takes the values of the one before it; the position takes the new one's.
    std::vector<StoredParting> stored;
    for (int i = 0; i <= added; ++i)
    {
        if (!JumpToParting(array, i, "InsertParting"))
        {
            return -1;
        }
        stored.push_back(ReadStoredParting(array.inputValue()));
    }
    stored.insert(stored.begin() + position, stored.back());
    stored.pop_back();
    MPlug plug(thisMObject(), PartingsAttribute);
    for (int i = position; i <= added; ++i)
    {
        JumpToParting(array, i, "InsertParting");
        WriteStoredParting(array.outputValue(), stored[std::size_t(i)]);
        // Through the plug, so that Maya dirties what depends on the partings.
        plug.elementByLogicalIndex(array.elementIndex())
            .child(PartingFaceIndexAttribute)
            .setValue(stored[std::size_t(i)].face);
    }
    return position;
}

void HairFromGuidesNode::DeleteParting(int position)
{
    MDataBlock data = forceCache();
    bool opened = false;
    MArrayDataHandle array = OpenPartings(data, opened, ZANTIV_LOCATION);
    if (!opened || !JumpToParting(array, position, "DeleteParting"))
    {
        return;
    }
    const unsigned logical = array.elementIndex();
    MStatus status;
    MArrayDataBuilder builder = array.builder(&status);
    if (!CheckStatus(status, ZANTIV_LOCATION, "status"))
    {
        return;
    }
    if (CheckStatus(builder.removeElement(logical), ZANTIV_LOCATION, "status"))
    {
        CheckStatus(array.set(builder), ZANTIV_LOCATION, "status");
    }
}

void HairFromGuidesNode::SetPartingValues(int position, int faceIndex, const MVector& coordinates,
                                          const MVector& rotation, float threshold)
{
    MDataBlock data = forceCache();
    bool opened = false;
    MArrayDataHandle array = OpenPartings(data, opened, ZANTIV_LOCATION);
    if (!opened || !JumpToParting(array, position, "SetPartingValues"))
    {
        return;
    }
    PartingMesh mesh(*this);
    if (!mesh.HasFace(faceIndex))
    {
        return;
    }
    const MMatrix frame = PartingSurfaceFrame(mesh.Access(), faceIndex, coordinates);
    const MMatrix local = frame.inverse() * RotationMatrix(rotation);
    MDataHandle element = array.outputValue();
    element.child(PartingCoordinatesAttribute).set3Double(coordinates.x, coordinates.y, coordinates.z);
    const MVector angles = RotationAngles(local);
    element.child(PartingRotationAttribute).set3Double(angles.x, angles.y, angles.z);
    element.child(PartingThresholdAttribute).setFloat(threshold);
    // Written last, through the plug, so that Maya dirties what depends on the partings.
    MPlug plug(thisMObject(), PartingsAttribute);
    plug.elementByLogicalIndex(array.elementIndex()).child(PartingFaceIndexAttribute).setValue(faceIndex);
}

int HairFromGuidesNode::GetPartingCount()
{
    MDataBlock data = forceCache();
    bool opened = false;
    MArrayDataHandle array = OpenPartings(data, opened, ZANTIV_LOCATION);
    return opened ? int(array.elementCount()) : 0;
}

int HairFromGuidesNode::GetPartingFaceIndex(int position)
{
    MDataBlock data = forceCache();
    bool opened = false;
    MArrayDataHandle array = OpenPartings(data, opened, ZANTIV_LOCATION);
    if (!opened || !JumpToParting(array, position, "GetPartingFaceIndex"))
    {
        return 0;
    }
    return array.inputValue().child(PartingFaceIndexAttribute).asInt();
}

MVector HairFromGuidesNode::GetPartingCoordinates(int position)
{
    MDataBlock data = forceCache();
    bool opened = false;
    MArrayDataHandle array = OpenPartings(data, opened, ZANTIV_LOCATION);
    if (!opened || !JumpToParting(array, position, "GetPartingCoordinates"))
    {
        return MVector::zero;
    }
    return ReadDouble3(array.inputValue().child(PartingCoordinatesAttribute));
}

float HairFromGuidesNode::GetPartingThreshold(int position)
{
    MDataBlock data = forceCache();
    bool opened = false;
    MArrayDataHandle array = OpenPartings(data, opened, ZANTIV_LOCATION);
    if (!opened || !JumpToParting(array, position, "GetPartingThreshold"))
    {
        return 0.0f;
    }
    return array.inputValue().child(PartingThresholdAttribute).asFloat();
}

MVector HairFromGuidesNode::GetPartingRotation(int position)
{
    PartingMesh mesh(*this);
    return GetPartingRotation(position, mesh);
}

MVector HairFromGuidesNode::GetPartingRotation(int position, PartingMesh& mesh)
{
    MDataBlock data = forceCache();
    bool opened = false;
    MArrayDataHandle array = OpenPartings(data, opened, ZANTIV_LOCATION);
    if (!opened || !JumpToParting(array, position, "GetPartingRotation"))
    {
        return MVector::zero;
    }
    MDataHandle element = array.inputValue();
    const int face = element.child(PartingFaceIndexAttribute).asInt();
    const MVector coordinates = ReadDouble3(element.child(PartingCoordinatesAttribute));
    const MVector stored = ReadDouble3(element.child(PartingRotationAttribute));
    if (!mesh.HasFace(face))
    {
        return MVector::zero;
    }
    const MMatrix frame = PartingSurfaceFrame(mesh.Access(), face, coordinates);
    return RotationAngles(frame * RotationMatrix(stored) * GetInputMatrix());
}

MVector HairFromGuidesNode::GetPartingObjectRotation(int position)
{
    MDataBlock data = forceCache();
    bool opened = false;
    MArrayDataHandle array = OpenPartings(data, opened, ZANTIV_LOCATION);
    if (!opened || !JumpToParting(array, position, "GetPartingObjectRotation"))
    {
        return MVector::zero;
    }
    const StoredParting stored = ReadStoredParting(array.inputValue());
    PartingMesh mesh(*this);
    if (!mesh.HasFace(stored.face))
    {
        return MVector::zero;
    }
    const MMatrix frame = PartingSurfaceFrame(mesh.Access(), stored.face, stored.coordinates);
    return RotationAngles(frame * RotationMatrix(stored.rotation));
}

MVector HairFromGuidesNode::GetPartingPosition(int position)
{
    PartingMesh mesh(*this);
    return GetPartingPosition(position, mesh);
}

MVector HairFromGuidesNode::GetPartingPosition(int position, PartingMesh& mesh)
{
    MDataBlock data = forceCache();
    bool opened = false;
    MArrayDataHandle array = OpenPartings(data, opened, ZANTIV_LOCATION);
    if (!opened || !JumpToParting(array, position, "GetPartingPosition"))
    {
        return MVector::zero;
    }
    MDataHandle element = array.inputValue();
    const int face = element.child(PartingFaceIndexAttribute).asInt();
    const MVector coordinates = ReadDouble3(element.child(PartingCoordinatesAttribute));
    if (!mesh.HasFace(face))
    {
        return MVector::zero;
    }
    const MPoint placed = PartingPoint(mesh.Access(), face, coordinates) * GetInputMatrix();
    return MVector(placed.x, placed.y, placed.z);
}

MObject HairFromGuidesNode::GetInputMesh()
{
    MDataBlock data = forceCache();
    return GetDataBlockInputHandle(data, DistributionMeshAttribute).asMesh();
}

MMatrix HairFromGuidesNode::GetInputMatrix()
{
    MDataBlock data = forceCache();
    return GetDataBlockInputHandle(data, DistributionMeshMatrixAttribute).asMatrix();
}

bool HairFromGuidesNode::GetPartings(std::vector<Generator::Parting>& partings)
{
    MDataBlock data = forceCache();
    bool opened = false;
    MArrayDataHandle array = OpenPartings(data, opened, ZANTIV_LOCATION);
    if (!opened)
    {
        return false;
    }
    const int count = int(array.elementCount());
    partings.clear();
    partings.reserve(std::size_t(count));
    const MMatrix meshInverse = GetInputMatrix().inverse();
    PartingMesh mesh(*this);
    for (int i = 0; i < count; ++i)
    {
        if (const int face = GetPartingFaceIndex(i); !mesh.Holds(face))
        {
            ZANTIV_LOG_WARNING("{}.partings[{}]: face {} is no triangle of the distribution mesh; the parting is left "
                               "out",
                               MFnDependencyNode(thisMObject()).name().asChar(), i, face);
            continue;
        }
        const MVector position = GetPartingPosition(i, mesh);
        MMatrix transform = RotationMatrix(GetPartingRotation(i, mesh));
        transform[3][0] = position.x;
        transform[3][1] = position.y;
        transform[3][2] = position.z;
        const MMatrix m = transform * meshInverse;
        const auto row = [&m](int r)
        { return ::Zantiv::Hirsuvel::Vector3(float(m[r][0]), float(m[r][1]), float(m[r][2])); };
        Generator::Parting parting;
        parting.pointA = row(3) + row(0);
        parting.pointB = row(3) + row(1);
        parting.normal = row(2);
        parting.threshold = GetPartingThreshold(i);
        partings.push_back(parting);
    }
    return true;
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
