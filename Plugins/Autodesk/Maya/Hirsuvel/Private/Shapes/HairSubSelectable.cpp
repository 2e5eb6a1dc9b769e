// The strands of a hair drawn one by one into the pick buffer.
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Shapes/HairSubSelectable.h"

#include "Plugins/Autodesk/Maya/RegionSelection.h"
#include "Private/Hair/IHair.h"

#include <cstring>
#include <vector>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{
namespace
{
MHWRender::MVertexBufferDescriptor PositionDescriptor()
{
    return MHWRender::MVertexBufferDescriptor("", MHWRender::MGeometry::kPosition, MHWRender::MGeometry::kFloat, 3);
}
} // namespace

HairSubSelectable::HairSubSelectable(const Zantiv::Hirsuvel::IHair* hair)
    : hair_(hair)
    , positions_(PositionDescriptor())
{
}

HairSubSelectable::~HairSubSelectable() = default;

std::int32_t HairSubSelectable::GetSubObjectCount()
{
    return hair_ != nullptr ? hair_->GetStrandCount() : 0;
}

void HairSubSelectable::FillPositions()
{
    positionsNeedFilling_ = false;
    const int vertexCount = hair_->GetVertexCount();
    if (vertexCount <= 0)
    {
        return;
    }
    std::vector<Zantiv::Hirsuvel::Vector3> vertices(static_cast<std::size_t>(vertexCount));
    if (!hair_->GetVertices(0, vertexCount, vertices.data(), Zantiv::Hirsuvel::CoordinateSpace_Object))
    {
        return;
    }
    void* memory = positions_.acquire(static_cast<unsigned int>(vertexCount), true);
    if (memory == nullptr)
    {
        return;
    }
    float* out = static_cast<float*>(memory);
    for (std::size_t i = 0; i < vertices.size(); ++i)
    {
        out[3 * i] = vertices[i][0];
        out[3 * i + 1] = vertices[i][1];
        out[3 * i + 2] = vertices[i][2];
    }
    positions_.commit(memory);
}

void HairSubSelectable::DrawSubObject(std::uint32_t index)
{
    if (hair_ == nullptr)
    {
        return;
    }
    if (positionsNeedFilling_)
    {
        FillPositions();
    }
    int first = -1;
    int count = -1;
    const int strand = static_cast<int>(index);
    if (!hair_->GetStrandFirstVertexIndices(strand, 1, &first) || !hair_->GetStrandPointCounts(strand, 1, &count) ||
        first < 0 || count <= 0 || static_cast<unsigned int>(first + count) > positions_.vertexCount())
    {
        return;
    }
    DrawPickBuffers(MHWRender::MGeometry::kLineStrip, positions_, nullptr, static_cast<std::uint32_t>(first), count);
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
