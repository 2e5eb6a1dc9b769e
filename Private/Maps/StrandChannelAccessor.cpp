// Strand channel values from hair channels or mesh colour sets.
#include "Private/Maps/StrandChannelAccessor.h"

#include "NativeTools/Assert.h"
#include "NativeTools/Log.h"

#include <stdexcept>

namespace Zantiv::Hirsuvel
{

bool StrandChannelAccessor::Initialize(const IHair& hair, const IPolygonMeshSA* mesh,
                                       const StrandChannelSelector& selector)
{
    if (selector.type == StrandChannelSelector::Type_None)
    {
        return false;
    }
    hair_ = &hair;
    mesh_ = mesh;
    type_ = selector.type;
    index_ = selector.index;
    if (type_ == StrandChannelSelector::Type_VertexColor && mesh_ != nullptr)
    {
        mesh_->PrepareVertexColorChannel(index_);
    }
    return true;
}

float StrandChannelAccessor::GetValue(int strandIndex, int vertexOffset) const
{
    if (type_ == StrandChannelSelector::Type_None)
    {
        return 1.0f;
    }
    ZANTIV_REQUIRE(strandIndex < hair_->GetStrandCount(), std::logic_error);

    float value = 0.0f;
    switch (type_)
    {
    case StrandChannelSelector::Type_PerStrand:
        return hair_->GetStrandChannelData(IHair::StrandDataType::PerStrand, index_, strandIndex, 1, &value) ? value
                                                                                                             : 0.0f;
    case StrandChannelSelector::Type_PerVertex:
    {
        int first = -1;
        if (!hair_->GetStrandFirstVertexIndices(strandIndex, 1, &first) || first < 0)
        {
            return 0.0f;
        }
        return hair_->GetStrandChannelData(IHair::StrandDataType::PerVertex, index_, first + vertexOffset, 1, &value)
                   ? value
                   : 0.0f;
    }
    case StrandChannelSelector::Type_VertexColor:
        return GetVertexColorValue(strandIndex);
    default:
        ZANTIV_FAIL("");
        throw std::logic_error("Assert failed");
    }
}

float StrandChannelAccessor::GetVertexColorValue(int strandIndex) const
{
    // The colour set is the user's choice: on a hair without a mesh or without surface positions it is absent.
    if (mesh_ == nullptr || !hair_->HasSurfaceDependency())
    {
        return 0.0f;
    }

    MeshSurfacePosition position{};
    position.faceIndex = -1;
    hair_->GetSurfaceDependencies(strandIndex, 1, &position);

    const int colorSetCount = mesh_->GetVertexColorChannelCount();
    if (colorSetCount == 0 || index_ >= colorSetCount || index_ < 0)
    {
        ZANTIV_LOG_WARNING("Invalid vertex color set index: {} / {}", index_, colorSetCount);
        return 0.0f;
    }
    // A strand that is not on a triangle of this mesh (never grounded, or hanging on another strand) has no
    // colour to read.
    if (position.faceIndex < 0 || position.faceIndex >= mesh_->GetTriangleCount() || position.IsOnStrand())
    {
        return 0.0f;
    }

    Vector3 colors[3];
    mesh_->GetVertexColors(position.faceIndex, index_, 0, 3, colors);
    const Vector3& b = position.barycentricCoordinate;
    const Vector3 c = colors[0] * b[0] + colors[1] * b[1] + colors[2] * b[2];
    return (c[0] + c[1] + c[2]) / 3.0f;
}

} // namespace Zantiv::Hirsuvel
