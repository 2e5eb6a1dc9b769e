// The polyline mesh.
#include "Geometry/Native/PolylineMesh.h"

#include "NativeTools/Assert.h"

#include <utility>

namespace Zantiv::Geometry
{
namespace
{

const Vector3 ZeroOrientation(0.0f, 0.0f, 0.0f);

} // namespace

UniqueHandle<IGeometry> PolylineMesh::Clone() const
{
    return MakeUniqueHandle<IGeometry, PolylineMesh>(*this);
}

Box<3, float> PolylineMesh::GetBoundingBox() const
{
    Box<3, float> box = Box<3, float>::makeEmpty();
    for (const Vector3& vertex : vertices_)
    {
        box.expand(vertex);
    }
    return box;
}

void PolylineMesh::Set(std::vector<Vector3>& vertices, std::vector<int>& offsets)
{
    if (&vertices != &vertices_)
    {
        vertices_ = std::move(vertices);
        vertices.clear();
    }
    if (&offsets != &stripOffsets_)
    {
        stripOffsets_ = std::move(offsets);
        offsets.clear();
    }
}

int PolylineMesh::GetStripVertexCount(unsigned strip) const
{
    if (strip + 1 == stripOffsets_.size())
    {
        return static_cast<int>(vertices_.size()) - stripOffsets_[strip];
    }
    return stripOffsets_[strip + 1] - stripOffsets_[strip];
}

void PolylineMesh::SetHasStripRootOrientations(bool hasOrientations)
{
    if (hasOrientations)
    {
        stripRootOrientations_.resize(stripOffsets_.size());
    }
    else
    {
        stripRootOrientations_.clear();
    }
}

const Vector3& PolylineMesh::GetStripRootOrientation(unsigned strip) const
{
    if (stripRootOrientations_.empty())
    {
        return ZeroOrientation;
    }
    return stripRootOrientations_[strip];
}

void PolylineMesh::SetStripRootOrientation(unsigned strip, const Vector3& value)
{
    if (!ZANTIV_CHECK(HasStripRootOrientations()))
    {
        return;
    }
    stripRootOrientations_[strip] = value;
}

} // namespace Zantiv::Geometry
