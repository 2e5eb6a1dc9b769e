#include "Private/HairSimulatorBase.h"

#include "Private/Hair/IHair.h"

namespace Zantiv
{
namespace Hirsuvel
{

void HairSimulatorBase::SetHair(IHair* hair)
{
    hair_ = hair;
    const int strands = hair != nullptr ? hair->GetStrandCount() : 0;
    const int vertices = hair != nullptr ? hair->GetVertexCount() : 0;
    if (strands != strandCount_ || vertices != vertexCount_)
    {
        topologyChanged_ = true;
    }
    strandCount_ = strands;
    vertexCount_ = vertices;
}

bool HairSimulatorBase::LoadState(IChunkInputStream&)
{
    return true;
}

bool HairSimulatorBase::SaveState(IChunkOutputStream&) const
{
    return true;
}

} // namespace Hirsuvel
} // namespace Zantiv
