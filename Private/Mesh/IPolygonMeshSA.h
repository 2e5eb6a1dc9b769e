// IPolygonMeshSA: the host-independent polygon-mesh interface through which the grooming core reads (and a few
// generators write) distribution, guide and output meshes: vertices, the triangles of the host's triangulation,
// polygons, texture channels, vertex colours, normals, selections, material ids and surface positions.
#pragma once

#include "Geometry/Native/Box.h"
#include "Geometry/Native/PolygonMesh.h"
#include "NativeTools/Span.h"
#include "Private/Hair/HairRecords.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Zantiv
{
namespace Hirsuvel
{

// Triangle indices refer to the host's triangulation, polygon indices to its faces; texture coordinates carry u in
// x, v in y and 0 in z; colours are (r, g, b); positions and normals are in the mesh's object space. None of the
// operations reports failure: ranges outside the mesh are the caller's error. No virtual destructor:
// implementations are owned through their own type. The operations keep the order of the mesh access table.
//
// Reads may run from several threads once the lazily computed parts exist: callers call GetTriangleCount,
// IsTextureCoordinateChannelValid, PrepareVertexColorChannel and PrepareVertexNormals on one thread before a
// parallel loop. Writes run on one thread. InMemoryPolygonMeshSA implements the interface over arrays of its own.
class IPolygonMeshSA
{
public:
    virtual int GetVertexCount() const = 0;
    virtual void SetVertexCount(int count) = 0;
    // Copies the positions of vertices first .. first + count - 1.
    virtual void GetVertices(int first, int count, Vector3* out) const = 0;
    virtual void SetVertices(int first, int count, const Vector3* values) = 0;
    virtual bool HasVertexSelection() const = 0;
    virtual void SetVertexSelected(int vertex, bool on) = 0;
    // Number of triangles of the triangulated mesh.
    virtual int GetTriangleCount() const = 0;
    // Copies three vertex indices per triangle for triangles firstTriangle .. firstTriangle + count - 1.
    virtual void GetTriangleVertexIndices(int firstTriangle, int count, int* outTriples) const = 0;
    virtual void GetTriangleTextureCoordinateIndices(int* outTriple, int channel, int triangle) const = 0;
    virtual int GetPolygonCount() const = 0;
    virtual void SetPolygonCount(int polygonCount, int cornersPerPolygon) = 0;
    virtual int GetPolygonVertexCount(int polygon) const = 0;
    virtual void GetPolygonVertexIndices(int polygon, int firstCorner, int count, int* out) const = 0;
    virtual void SetPolygonVertexIndices(int polygon, int firstCorner, int count, const int* indices) = 0;
    virtual int GetPolygonTriangleCount(int polygon) const = 0;
    virtual void GetPolygonTriangleIndices(int polygon, int first, int count, int* out) const = 0;
    virtual int GetTextureCoordinateChannelCount() const = 0;
    virtual void SetTextureCoordinateChannelCount(int count) = 0;
    // The channel exists and carries texture coordinates.
    virtual bool IsTextureCoordinateChannelValid(int channel) const = 0;
    virtual int GetTextureCoordinateCount(int channel) const = 0;
    virtual void SetTextureCoordinateCount(int channel, int count) = 0;
    virtual void GetPolygonTextureCoordinateIndices(int channel, int polygon, int firstCorner, int count,
                                                    int* out) const = 0;
    virtual void SetPolygonTextureVertexIndices(int channel, int polygon, int firstCorner, int count,
                                                const int* indices) = 0;
    virtual void GetTextureCoordinates(int channel, int first, int count, Vector3* out) const = 0;
    virtual void SetTextureCoordinates(int channel, int first, int count, const Vector3* values) = 0;
    // 0 when the mesh keeps no face selection: callers then treat every face as selected.
    virtual int GetSelectedFaceCount() const = 0;
    virtual bool IsFaceSelected(int triangle) const = 0;
    virtual std::uint16_t GetMaterialID(int triangle) const = 0;
    virtual void SetMaterialID(int face, int id) = 0;
    virtual int GetVertexColorChannelCount() const = 0;
    // Copies the colours of consecutive corners of one triangle in one colour set.
    virtual void GetVertexColors(int triangle, int colorChannel, int firstCorner, int count, Vector3* out) const = 0;
    virtual void GetVertexNormals(int firstVertex, int count, Vector3* out) const = 0;
    // Loads one colour set so that its colours can be read; called once before the per-strand loops.
    virtual void PrepareVertexColorChannel(int channel) const = 0;
    virtual Span<const int> GetSelection() const = 0;
    virtual void GetPolygonNormal(Vector3& out, int polygon) const = 0;
    virtual void SetVertexNormal(int vertex, const Vector3& normal) = 0;
    virtual void PrepareVertexNormals() const = 0;
    virtual void GetTriangleVertexNormals(int triangle, int firstCorner, int count, Vector3* out) const = 0;
    virtual void GetBoundingBox(Geometry::Box<3, float>& out) const = 0;
    virtual bool GetPolygonMesh(Geometry::PolygonMesh& out, bool getVertices, bool getFaces, bool getTextureCoordinates,
                                bool getVertexNormals, bool triangulate) const = 0;
    virtual void GetSurfaceDependenciesFromPositions(const std::vector<Vector3>& positions,
                                                     std::vector<MeshSurfacePosition>& out,
                                                     const void* intersector) const = 0;
    virtual void CopyTopologyFrom(const IPolygonMeshSA& other, int polygonOffset) = 0;
    // Slot 42: a handle that keeps the host's mesh access alive while held; empty when there is nothing to keep.
    virtual std::shared_ptr<void> GetAccessHandle() const { return {}; }

protected:
    IPolygonMeshSA() = default;
    IPolygonMeshSA(const IPolygonMeshSA&) = default;
    IPolygonMeshSA& operator=(const IPolygonMeshSA&) = default;
    ~IPolygonMeshSA() = default;
};

} // namespace Hirsuvel
} // namespace Zantiv
