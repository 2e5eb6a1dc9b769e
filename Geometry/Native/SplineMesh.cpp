// The spline mesh.
#include "Geometry/Native/SplineMesh.h"

namespace Zantiv::Geometry
{

UniqueHandle<IGeometry> SplineMesh::Clone() const
{
    return MakeUniqueHandle<IGeometry, SplineMesh>(*this);
}

Box<3, float> SplineMesh::GetBoundingBox() const
{
    Box<3, float> box = Box<3, float>::makeEmpty();
    for (const std::vector<Knot>& spline : splines_)
    {
        for (const Knot& knot : spline)
        {
            box.expand(knot.position);
        }
    }
    return box;
}

Vector3& SplineMesh::GetVertex(unsigned)
{
    static Vector3 zero(0.0f, 0.0f, 0.0f);
    return zero;
}

void SplineMesh::SetKnotCount(unsigned spline, unsigned count)
{
    const Vector3 zero(0.0f, 0.0f, 0.0f);
    splines_[spline].resize(count, Knot{zero, zero, zero});
}

void SplineMesh::GetKnot(unsigned spline, unsigned knot, Vector3& in, Vector3& position, Vector3& out) const
{
    const Knot& k = splines_[spline][knot];
    in = k.in;
    position = k.position;
    out = k.out;
}

void SplineMesh::SetKnot(unsigned spline, unsigned knot, const Vector3& in, const Vector3& position, const Vector3& out)
{
    splines_[spline][knot] = Knot{in, position, out};
}

} // namespace Zantiv::Geometry
