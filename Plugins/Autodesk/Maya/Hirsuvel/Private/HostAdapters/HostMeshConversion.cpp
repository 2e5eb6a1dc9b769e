// Whole-mesh conversion between Maya meshes and the core's PolygonMesh.
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/HostMeshFunctions.h"

#include "Plugins/Autodesk/Maya/MayaStatus.h"

#include "NativeTools/Assert.h"

#include <maya/MDGModifier.h>
#include <maya/MDagPath.h>
#include <maya/MFloatVectorArray.h>
#include <maya/MFnDagNode.h>
#include <maya/MGlobal.h>

#include <string>

namespace Zantiv::Plugins
{
using Autodesk::Maya::Hirsuvel::TriangleMeshAccess;
using Vector3 = Geometry::Matrix<3, 1, float>;

namespace
{

/// The arrays PolygonMesh::Set takes, filled part by part.
struct CoreMeshArrays
{
    std::vector<Vector3> vertices;
    std::vector<int> faceVertexCounts;
    std::vector<int> faceVertexIndices;
    std::vector<Vector3> textureCoordinates;
    std::vector<int> textureIndices;
};

void ReadVertices(MFnMesh& fnMesh, CoreMeshArrays& arrays)
{
    MFloatPointArray points;
    fnMesh.getPoints(points, MSpace::kObject);
    arrays.vertices.reserve(points.length());
    for (unsigned int i = 0; i < points.length(); ++i)
    {
        arrays.vertices.emplace_back(points[i].x, points[i].y, points[i].z);
    }
}

void ReadTextureCoordinates(MFnMesh& fnMesh, CoreMeshArrays& arrays)
{
    MFloatArray u, v;
    fnMesh.getUVs(u, v);
    for (unsigned int i = 0; i < u.length() && i < v.length(); ++i)
    {
        arrays.textureCoordinates.emplace_back(u[i], v[i], 0.0f);
    }
}

void ReadTriangles(const MObject& mesh, CoreMeshArrays& arrays)
{
    TriangleMeshAccess access(mesh, true);
    const int triangleCount = access.GetTriangleCount();
    arrays.faceVertexCounts.assign(static_cast<std::size_t>(triangleCount), 3);
    arrays.faceVertexIndices.reserve(static_cast<std::size_t>(triangleCount) * 3);
    for (int t = 0; t < triangleCount; ++t)
    {
        for (int c = 0; c < 3; ++c)
        {
            arrays.faceVertexIndices.push_back(access.GetTriangleVertexIndex(t, c));
        }
    }
}

void ReadPolygons(MFnMesh& fnMesh, bool withTextureIndices, CoreMeshArrays& arrays)
{
    MIntArray counts, vertices;
    fnMesh.getVertices(counts, vertices);
    arrays.faceVertexCounts.assign(counts.begin(), counts.end());
    arrays.faceVertexIndices.assign(vertices.begin(), vertices.end());
    MIntArray uvCounts, uvIds;
    if (!withTextureIndices || fnMesh.numUVSets() == 0 || !fnMesh.getAssignedUVs(uvCounts, uvIds) ||
        uvIds.length() == 0)
    {
        return;
    }
    const unsigned int uvIdCount = uvIds.length();
    unsigned int uvOffset = 0;
    for (unsigned int p = 0; p < counts.length(); ++p)
    {
        for (int k = 0; k < counts[p]; ++k)
        {
            const unsigned int faceVertexIndex = uvOffset + static_cast<unsigned int>(k);
            arrays.textureIndices.push_back(ZANTIV_CHECK(unsigned(faceVertexIndex) < uvIdCount) ? uvIds[faceVertexIndex]
                                                                                                : 0);
        }
        uvOffset += p < uvCounts.length() ? static_cast<unsigned int>(uvCounts[p]) : 0u;
    }
}

void ReadVertexNormals(MFnMesh& fnMesh, Geometry::PolygonMesh& out)
{
    MFloatVectorArray normals;
    fnMesh.getVertexNormals(true, normals, MSpace::kObject);
    std::vector<Vector3>& target = out.GetVertexNormals();
    target.clear();
    target.reserve(normals.length());
    for (unsigned int i = 0; i < normals.length(); ++i)
    {
        MFloatVector n = normals[i];
        const float length = n.length();
        if (length > 0.0f)
        {
            n = n * (1.0f / length);
        }
        target.emplace_back(n.x, n.y, n.z);
    }
}

} // namespace

bool GetCommonValue(const MObject& mesh, Geometry::PolygonMesh& out, bool getVertices, bool getFaces,
                    bool getTextureCoordinates, bool getVertexNormals, bool triangulate)
{
    if (mesh.isNull())
    {
        return false;
    }
    MFnMesh fnMesh(mesh);
    CoreMeshArrays arrays;
    if (getVertices)
    {
        ReadVertices(fnMesh, arrays);
    }
    const bool hasUVSets = fnMesh.numUVSets() > 0;
    if (getTextureCoordinates && hasUVSets)
    {
        ReadTextureCoordinates(fnMesh, arrays);
    }
    if (getFaces)
    {
        if (triangulate)
        {
            ReadTriangles(mesh, arrays);
        }
        else
        {
            ReadPolygons(fnMesh, getTextureCoordinates && hasUVSets, arrays);
        }
    }
    if (getVertexNormals)
    {
        ReadVertexNormals(fnMesh, out);
    }
    const bool withTextureIndices = arrays.textureIndices.size() == arrays.faceVertexIndices.size();
    out.Set(arrays.vertices.data(), static_cast<unsigned>(arrays.vertices.size()), arrays.faceVertexCounts.data(),
            static_cast<unsigned>(arrays.faceVertexCounts.size()), arrays.faceVertexIndices.data(),
            arrays.textureCoordinates.data(), static_cast<unsigned>(arrays.textureCoordinates.size()),
            withTextureIndices && !arrays.textureIndices.empty() ? arrays.textureIndices.data() : nullptr);
    return true;
}

bool GetCommonValue(MeshAccessPointer& h, Geometry::PolygonMesh& out, bool getVertices, bool getFaces,
                    bool getTextureCoordinates, bool getVertexNormals, bool triangulate)
{
    return GetCommonValue(h->GetObject(), out, getVertices, getFaces, getTextureCoordinates, getVertexNormals,
                          triangulate);
}

namespace
{

/// The Maya arrays of a core mesh.
struct HostMeshArrays
{
    MFloatPointArray vertexArray;
    MIntArray faceVertexCountsArray;
    MIntArray faceVertexIndicesArray;
    MFloatArray uValues;
    MFloatArray vValues;
    MIntArray uvCounts;
    MIntArray uvIds;
};

HostMeshArrays ToHostArrays(const Geometry::PolygonMesh& mesh, const Geometry::Matrix<3, 4, float>* transform)
{
    HostMeshArrays arrays;
    unsigned faceCount = 0;
    const int* faceOffsets = nullptr;
    const int* faceVertexIndices = nullptr;
    const int* textureIndices = nullptr;
    int cornerCount = 0;
    mesh.GetFaces(faceCount, faceOffsets, faceVertexIndices, textureIndices, cornerCount);
    for (unsigned f = 0; f < faceCount; ++f)
    {
        arrays.faceVertexCountsArray.append(mesh.GetFaceVertexCount(f));
    }
    for (int c = 0; c < cornerCount; ++c)
    {
        arrays.faceVertexIndicesArray.append(faceVertexIndices[c]);
    }
    if (mesh.GetTextureCoordinateCount() > 0 && textureIndices != nullptr)
    {
        arrays.uvCounts = arrays.faceVertexCountsArray;
        for (int c = 0; c < cornerCount; ++c)
        {
            arrays.uvIds.append(textureIndices[c]);
        }
    }
    for (unsigned i = 0; i < mesh.GetVertexCount(); ++i)
    {
        Vector3 p = mesh.GetVertex(i);
        if (transform != nullptr)
        {
            const Geometry::Matrix<3, 4, float>& m = *transform;
            Vector3 mapped;
            for (int r = 0; r < 3; ++r)
            {
                mapped[r] = p[0] * m(r, 0) + p[1] * m(r, 1) + p[2] * m(r, 2) + m(r, 3);
            }
            p = mapped;
        }
        arrays.vertexArray.append(MFloatPoint(p[0], p[1], p[2]));
    }
    const Vector3* uvs = mesh.GetTextureCoordinates();
    for (unsigned i = 0; i < mesh.GetTextureCoordinateCount(); ++i)
    {
        arrays.uValues.append(uvs[i][0]);
        arrays.vValues.append(uvs[i][1]);
    }
    return arrays;
}

void DeleteNewMesh(const MObject& transform)
{
    MDGModifier modifier;
    if (modifier.deleteNode(transform))
    {
        modifier.doIt();
    }
}

bool CreateHostMesh(const HostMeshArrays& arrays, MObject& hostValue)
{
    MFnMesh mesh;
    MStatus status;
    const MObject transform = mesh.create(static_cast<int>(arrays.vertexArray.length()),
                                          static_cast<int>(arrays.faceVertexCountsArray.length()), arrays.vertexArray,
                                          arrays.faceVertexCountsArray, arrays.faceVertexIndicesArray, arrays.uValues,
                                          arrays.vValues, MObject::kNullObj, &status);
    if (!ZANTIV_CHECK_MSTATUS_TEXT(status, "status"))
    {
        return false;
    }
    MDagPath path;
    MDagPath::getAPathTo(transform, path);
    path.extendToShape();
    hostValue = path.node();
    mesh.setObject(path);
    const MIntArray& uvCounts = arrays.uvCounts;
    const MIntArray& uvIds = arrays.uvIds;
    if (uvCounts.length() > 0 && uvIds.length() > 0 &&
        !ZANTIV_CHECK_MSTATUS_TEXT(mesh.assignUVs(uvCounts, uvIds), "mesh.assignUVs( uvCounts, uvIds )"))
    {
        // A mesh whose UVs failed is not left half made in the scene.
        DeleteNewMesh(transform);
        hostValue = MObject::kNullObj;
        return false;
    }
    const std::string command = "sets -add initialShadingGroup " + std::string(path.fullPathName().asChar());
    MGlobal::executeCommand(MString(command.c_str()));
    return true;
}

bool ReplaceHostMesh(const Geometry::PolygonMesh& commonValue, const HostMeshArrays& arrays, MObject& hostValue)
{
    MStatus status;
    MFnMesh mesh(hostValue, &status);
    if (!ZANTIV_CHECK_MSTATUS_TEXT(status, "status"))
    {
        return false;
    }
    if (!ZANTIV_CHECK_MSTATUS_TEXT(
            mesh.createInPlace(static_cast<int>(commonValue.GetVertexCount()),
                               static_cast<int>(commonValue.GetFaceCount()), arrays.vertexArray,
                               arrays.faceVertexCountsArray, arrays.faceVertexIndicesArray),
            "mesh.createInPlace( commonValue.GetVertexCount(), commonValue.GetFaceCount(), vertexArray, "
            "faceVertexCountsArray, faceVertexIndicesArray)"))
    {
        return false;
    }
    if (arrays.uvIds.length() == 0)
    {
        return true;
    }
    return ZANTIV_CHECK_MSTATUS_TEXT(mesh.setUVs(arrays.uValues, arrays.vValues), "mesh.setUVs( uValues, vValues )") &&
           ZANTIV_CHECK_MSTATUS_TEXT(mesh.assignUVs(arrays.uvCounts, arrays.uvIds),
                                     "mesh.assignUVs( uvCounts, uvIds )");
}

} // namespace

bool GetHostValue(const Geometry::PolygonMesh& mesh, MObject& hostValue, const Geometry::Matrix<3, 4, float>* transform)
{
    const HostMeshArrays arrays = ToHostArrays(mesh, transform);
    return hostValue.isNull() ? CreateHostMesh(arrays, hostValue) : ReplaceHostMesh(mesh, arrays, hostValue);
}

} // namespace Zantiv::Plugins
