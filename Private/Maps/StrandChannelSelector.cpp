#include "Private/Maps/StrandChannelSelector.h"

#include "Private/Hair/IHair.h"
#include "Private/Mesh/IPolygonMeshSA.h"

namespace Zantiv
{
namespace Hirsuvel
{

StrandChannelSelector StrandChannelSelector::FromPackedId(std::int32_t packedId)
{
    StrandChannelSelector selector;
    const std::uint32_t bits = std::uint32_t(packedId);
    for (int type = Type_PerStrand; type <= Type_VertexColor; ++type)
    {
        const std::uint32_t value = (bits >> (8 * type)) & 0xFFu;
        if (value != 0)
        {
            selector.type = type;
            selector.index = int(value) - 1;
            return selector;
        }
    }
    return selector;
}

std::int32_t StrandChannelSelector::ToPackedId() const
{
    if (type < Type_PerStrand || type > Type_VertexColor || index < 0 || index >= 255)
    {
        return 0;
    }
    return std::int32_t(std::uint32_t(index + 1) << (8 * type));
}

bool StrandChannelSelector::IsValidFor(const IHair& hair) const
{
    switch (type)
    {
    case Type_PerStrand:
        return index >= 0 && index < hair.GetStrandChannelCount(IHair::StrandDataType::PerStrand);
    case Type_PerVertex:
        return index >= 0 && index < hair.GetStrandChannelCount(IHair::StrandDataType::PerVertex);
    case Type_VertexColor:
        return true;
    default:
        return false;
    }
}

void StrandChannelSelector::PrepareMesh(const IPolygonMeshSA* mesh) const
{
    if (type == Type_VertexColor && mesh != nullptr && index >= 0)
    {
        mesh->PrepareVertexColorChannel(index);
    }
}

} // namespace Hirsuvel
} // namespace Zantiv
