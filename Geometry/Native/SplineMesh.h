// The spline mesh: splines as lists of knots, each an incoming vector, a position and an outgoing vector (the
// curves of groom templates).
#pragma once

#include "Geometry/Native/IGeometry.h"

#include <vector>

namespace Zantiv::Geometry
{

/// A point cloud without vertices of its own: the point operations do nothing or give a shared zero vector. The
/// surface queries keep the throwing defaults. Spline and knot indices are not checked.
class SplineMesh final : public IPointCloud
{
public:
    struct Knot
    {
        Vector3 in;
        Vector3 position;
        Vector3 out;
    };

    SplineMesh() = default;
    SplineMesh(const SplineMesh&) = default;
    SplineMesh(SplineMesh&&) noexcept = default;
    SplineMesh& operator=(const SplineMesh&) = default;
    SplineMesh& operator=(SplineMesh&&) noexcept = default;
    ~SplineMesh() = default;

    UniqueHandle<IGeometry> Clone() const override;
    GeometryType GetType() const override { return GeometryType_SplineMesh; }
    /// Box of the knot positions of every spline; the empty box without knots.
    Box<3, float> GetBoundingBox() const override;

    unsigned GetVertexCount() const override { return 0; }
    void SetVertexCount(unsigned) override {}
    /// A shared zero vector, whatever the index; callers must not write through it.
    Vector3& GetVertex(unsigned index) override;
    void SetVertex(unsigned, const Vector3&) override {}

    unsigned GetSplineCount() const { return static_cast<unsigned>(splines_.size()); }
    /// New splines are empty, surplus ones are destroyed.
    void SetSplineCount(unsigned count) { splines_.resize(count); }
    unsigned GetKnotCount(unsigned spline) const { return static_cast<unsigned>(splines_[spline].size()); }
    /// New knots have all nine values 0.
    void SetKnotCount(unsigned spline, unsigned count);
    void GetKnot(unsigned spline, unsigned knot, Vector3& in, Vector3& position, Vector3& out) const;
    void SetKnot(unsigned spline, unsigned knot, const Vector3& in, const Vector3& position, const Vector3& out);

private:
    std::vector<std::vector<Knot>> splines_;
};

} // namespace Zantiv::Geometry
