// PolygonMeshSA: the core's polygon-mesh interface over a Maya mesh access. Reads are one host mesh function per
// element; writes fill the access's edit buffers (ranges of points, UVs and corners in place), which its last
// release commits. The object does not own the access: whoever opened it releases it.
#pragma once

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/HostMeshFunctions.h"
#include "Private/Mesh/IPolygonMeshSA.h"

namespace Zantiv::Plugins
{

class PolygonMeshSA : public ::Zantiv::Hirsuvel::IPolygonMeshSA
{
public:
    using Vector3 = ::Zantiv::Hirsuvel::Vector3;

    explicit PolygonMeshSA(MeshAccessPointer access)
        : access_(access)
    {
    }
    PolygonMeshSA(const PolygonMeshSA&) = default;
    PolygonMeshSA& operator=(const PolygonMeshSA&) = default;
    virtual ~PolygonMeshSA() = default;

    MeshAccessPointer GetAccess() const { return access_; }

    int GetVertexCount() const override;
    void SetVertexCount(int count) override;
    void GetVertices(int first, int count, Vector3* out) const override;
    void SetVertices(int first, int count, const Vector3* values) override;
    bool HasVertexSelection() const override { return false; }
    void SetVertexSelected(int vertex, bool on) override;
    int GetTriangleCount() const override;
    void GetTriangleVertexIndices(int firstTriangle, int count, int* outTriples) const override;
    void GetTriangleTextureCoordinateIndices(int* outTriple, int channel, int triangle) const override;
    int GetPolygonCount() const override;
    void SetPolygonCount(int polygonCount, int cornersPerPolygon) override;
    int GetPolygonVertexCount(int polygon) const override;
    void GetPolygonVertexIndices(int polygon, int firstCorner, int count, int* out) const override;
    /// Writes all corners of the polygon; a first corner other than 0 is reported and the write starts at 0.
    void SetPolygonVertexIndices(int polygon, int firstCorner, int count, const int* indices) override;
    int GetPolygonTriangleCount(int polygon) const override;
    void GetPolygonTriangleIndices(int polygon, int first, int count, int* out) const override;
    int GetTextureCoordinateChannelCount() const override;
    void SetTextureCoordinateChannelCount(int count) override;
    bool IsTextureCoordinateChannelValid(int channel) const override;
    int GetTextureCoordinateCount(int channel) const override;
    void SetTextureCoordinateCount(int channel, int count) override;
    void GetPolygonTextureCoordinateIndices(int channel, int polygon, int firstCorner, int count,
                                            int* out) const override;
    /// Writes the UV ids of the polygon; a first corner other than 0 is reported and the write starts at 0.
    void SetPolygonTextureVertexIndices(int channel, int polygon, int firstCorner, int count,
                                        const int* indices) override;
    void GetTextureCoordinates(int channel, int first, int count, Vector3* out) const override;
    void SetTextureCoordinates(int channel, int first, int count, const Vector3* values) override;
    /// 0: the adapter keeps no face selection, so every face counts as selected.
    int GetSelectedFaceCount() const override { return 0; }
    bool IsFaceSelected(int triangle) const override;
    std::uint16_t GetMaterialID(int triangle) const override;
    void SetMaterialID(int, int) override {}
    int GetVertexColorChannelCount() const override;
    void GetVertexColors(int triangle, int colorChannel, int firstCorner, int count, Vector3* out) const override;
    void GetVertexNormals(int firstVertex, int count, Vector3* out) const override;
    void PrepareVertexColorChannel(int channel) const override;
    Span<const int> GetSelection() const override;
    void GetPolygonNormal(Vector3& out, int polygon) const override;
    void SetVertexNormal(int vertex, const Vector3& normal) override;
    void PrepareVertexNormals() const override {}
    void GetTriangleVertexNormals(int triangle, int firstCorner, int count, Vector3* out) const override = 0;
    void GetBoundingBox(Geometry::Box<3, float>& out) const override;
    bool GetPolygonMesh(Geometry::PolygonMesh& out, bool getVertices, bool getFaces, bool getTextureCoordinates,
                        bool getVertexNormals, bool triangulate) const override;
    void GetSurfaceDependenciesFromPositions(const std::vector<Vector3>& positions,
                                             std::vector<::Zantiv::Hirsuvel::MeshSurfacePosition>& out,
                                             const void* intersector) const override;
    /// Appends the other mesh's topology and UV channels; the other mesh must be a PolygonMeshSA
    /// (std::bad_cast otherwise).
    void CopyTopologyFrom(const IPolygonMeshSA& other, int polygonOffset) override;
    /// Holds one more reference to the access while the returned handle lives.
    std::shared_ptr<void> GetAccessHandle() const override;

protected:
    MeshAccessPointer& Access() const { return access_; }

private:
    mutable MeshAccessPointer access_;
};

} // namespace Zantiv::Plugins
