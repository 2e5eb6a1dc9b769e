// The partings of the hair-from-guides node: oriented rectangles standing on the distribution mesh, kept in the
// node's "partings" array and addressed by position. A parting's point is a face and barycentric coordinates; its
// rotation is stored relative to the surface frame at that point, so that it follows the mesh.
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HairFromGuidesNode.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/MeshAccessHandle.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/PolygonMeshMaya.h"
#include "Plugins/Autodesk/Maya/MayaDataAccess.h"
#include "Plugins/Autodesk/Maya/MayaStatus.h"

#include "NativeTools/AssertManager.h"
#include "Plugins/Hirsuvel/Private/MayaValueConversions.h"
#include "Private/Utilities.h"

#include <maya/MArrayDataBuilder.h>
#include <maya/MEulerRotation.h>
#include <maya/MFnNumericData.h>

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

/// A mesh access over the node's distribution mesh with its triangles built, for one call.
struct PartingMesh
{
    explicit PartingMesh(const MObject& mesh)
        : handle(mesh, true)
    {
        triangles = IsMeshAccessValid(handle.GetAccess()) ? GetTriangleCount(handle.GetAccess()) : 0;
    }
    MeshAccessHandle handle;
    int triangles = 0;
};

} // namespace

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

::Zantiv::Hirsuvel::StrandTransform HairFromGuidesNode::GetPartingSurfaceFrame(int face, const MVector& coordinates,
                                                                               bool& valid)
{
    const PartingMesh mesh(GetInputMesh());
    valid = face >= 0 && face < mesh.triangles;
    if (!valid)
    {
        AssertManager::OnAssertFailed(*AssertManager::Instance(), ZANTIV_LOCATION,
                                      "0 <= faceIndex && faceIndex < triangleCount",
                                      ("no triangle " + std::to_string(face) + " on the distribution mesh").c_str());
        return {};
    }
    const PolygonMeshMaya view(const_cast<MeshAccessHandle&>(mesh.handle).GetAccess());
    const ::Zantiv::Hirsuvel::Vector3 barycentric(float(coordinates.x), float(coordinates.y), float(coordinates.z));
    return ::Zantiv::Hirsuvel::GetSurfaceTransform(view, face, barycentric, nullptr);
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
    bool valid = false;
    const MMatrix frame = ToMMatrix(GetPartingSurfaceFrame(faceIndex, coordinates, valid));
    if (!valid)
    {
        return;
    }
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
    MDataBlock data = forceCache();
    bool opened = false;
    MArrayDataHandle array = OpenPartings(data, opened, ZANTIV_LOCATION);
    if (!opened || !JumpToParting(array, position, "GetPartingRotation"))
    {
        return MVector::zero;
    }
    const MDataHandle element = array.inputValue();
    const int face = const_cast<MDataHandle&>(element).child(PartingFaceIndexAttribute).asInt();
    const MVector coordinates = ReadDouble3(const_cast<MDataHandle&>(element).child(PartingCoordinatesAttribute));
    const MVector stored = ReadDouble3(const_cast<MDataHandle&>(element).child(PartingRotationAttribute));
    bool valid = false;
    const MMatrix frame = ToMMatrix(GetPartingSurfaceFrame(face, coordinates, valid));
    if (!valid)
    {
        return MVector::zero;
    }
    return RotationAngles(frame * RotationMatrix(stored) * GetInputMatrix());
}

MVector HairFromGuidesNode::GetPartingPosition(int position)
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
    const MVector c = ReadDouble3(element.child(PartingCoordinatesAttribute));
    const MMatrix world = GetInputMatrix();
    PartingMesh mesh(GetInputMesh());
    if (face < 0 || face >= mesh.triangles)
    {
        AssertManager::OnAssertFailed(*AssertManager::Instance(), ZANTIV_LOCATION,
                                      "0 <= faceIndex && faceIndex < triangleCount",
                                      ("no triangle " + std::to_string(face) + " on the distribution mesh").c_str());
        return MVector::zero;
    }
    MeshAccessPointer& access = mesh.handle.GetAccess();
    MPoint point(0.0, 0.0, 0.0);
    const double weights[3] = {c.x, c.y, c.z};
    for (int corner = 0; corner < 3; ++corner)
    {
        const MPoint vertex = GetVertex(access, GetTriangleVertexIndex(access, face, corner));
        point.x += weights[corner] * vertex.x;
        point.y += weights[corner] * vertex.y;
        point.z += weights[corner] * vertex.z;
    }
    const MPoint placed = point * world;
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
    for (int i = 0; i < count; ++i)
    {
        const MVector position = GetPartingPosition(i);
        MMatrix transform = RotationMatrix(GetPartingRotation(i));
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
