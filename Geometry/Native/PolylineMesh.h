// The polyline mesh: strips of vertices (hair strands, woven curves, template polylines) with optional
// orientation vectors at the strip roots.
#pragma once

#include "Geometry/Native/IPolylineMesh.h"

#include <vector>

namespace Zantiv::Geometry
{

/// A value type: copies copy all three arrays, moves take them over. The surface queries keep the throwing defaults.
class PolylineMesh final : public IPolylineMesh
{
public:
    PolylineMesh() = default;
    PolylineMesh(const PolylineMesh&) = default;
    PolylineMesh(PolylineMesh&&) noexcept = default;
    PolylineMesh& operator=(const PolylineMesh&) = default;
    PolylineMesh& operator=(PolylineMesh&&) noexcept = default;
    ~PolylineMesh() = default;

    UniqueHandle<IGeometry> Clone() const override;
    GeometryType GetType() const override { return GeometryType_PolylineMesh; }
    /// Box of all vertices, starting from the empty box.
    Box<3, float> GetBoundingBox() const override;

    unsigned GetVertexCount() const override { return static_cast<unsigned>(vertices_.size()); }
    void SetVertexCount(unsigned count) override { vertices_.resize(count); }
    Vector3& GetVertex(unsigned index) override { return vertices_[index]; }
    void SetVertex(unsigned index, const Vector3& value) override { vertices_[index] = value; }

    unsigned GetStripCount() const override { return static_cast<unsigned>(stripOffsets_.size()); }
    Vector3* GetVertices() override { return vertices_.data(); }
    const Vector3* GetVertices() const override { return vertices_.data(); }
    void SetVertices(const Vector3* values, unsigned count) override { vertices_.assign(values, values + count); }
    const int* GetStripOffsets() const override { return stripOffsets_.data(); }
    void SetStripOffsets(const int* values, unsigned count) override { stripOffsets_.assign(values, values + count); }
    void Set(std::vector<Vector3>& vertices, std::vector<int>& offsets) override;
    int GetStripOffset(unsigned strip) const override { return stripOffsets_[strip]; }
    int GetStripVertexCount(unsigned strip) const override;
    bool HasStripRootOrientations() const override { return !stripRootOrientations_.empty(); }
    void SetHasStripRootOrientations(bool hasOrientations) override;
    const Vector3& GetStripRootOrientation(unsigned strip) const override;
    void SetStripRootOrientation(unsigned strip, const Vector3& value) override;

    /// The arrays themselves, for bulk readers and the time-sampled polyline function.
    const std::vector<Vector3>& Vertices() const { return vertices_; }
    const std::vector<int>& StripOffsets() const { return stripOffsets_; }
    const std::vector<Vector3>& StripRootOrientations() const { return stripRootOrientations_; }

private:
    std::vector<Vector3> stripRootOrientations_;
    std::vector<Vector3> vertices_;
    std::vector<int> stripOffsets_;
};

} // namespace Zantiv::Geometry
