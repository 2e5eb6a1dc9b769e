// Preparation of a guides object that a generator rewrites: the arrays the generators store (topologies, surface
// positions, strand transforms) are switched on without losing the strands' other data.
#pragma once

#include "Private/Hair/IHair.h"

#include <vector>

namespace Zantiv
{
namespace Hirsuvel
{

// Switches on per-strand topology (keeping every strand's points, first converting a global point count into
// topologies), surface dependency and strand-to-object transforms. Never fails.
inline void PrepareGuideOutput(IHair& guides)
{
    if (!guides.UsesStrandTopology())
    {
        const int strandCount = guides.GetStrandCount();
        std::vector<StrandTopology> topologies(static_cast<std::size_t>(strandCount > 0 ? strandCount : 0));
        // Per-strand channel values are resized from the strand count the hair reports, which is 0 for a hair
        // that has just switched to topologies: they are carried over by hand.
        const int channelCount = guides.GetStrandChannelCount(IHair::StrandDataType::PerStrand);
        std::vector<float> channels(static_cast<std::size_t>(
            strandCount > 0 && channelCount > 0 ? std::size_t(strandCount) * std::size_t(channelCount) : 0));
        if (strandCount > 0)
        {
            guides.GetStrandTopologies(0, strandCount, topologies.data());
            for (int c = 0; c < channelCount; ++c)
            {
                guides.GetStrandChannelData(IHair::StrandDataType::PerStrand, c, 0, strandCount,
                                            channels.data() + std::size_t(c) * std::size_t(strandCount));
            }
        }
        guides.SetUsesStrandTopology(true);
        guides.SetStrandCount(strandCount);
        if (strandCount > 0)
        {
            guides.SetStrandTopologies(0, strandCount, topologies.data());
            for (int c = 0; c < channelCount; ++c)
            {
                guides.SetStrandChannelData(IHair::StrandDataType::PerStrand, c, 0, strandCount,
                                            channels.data() + std::size_t(c) * std::size_t(strandCount));
            }
        }
    }
    guides.SetHasSurfaceDependency(true);
    guides.SetHasStrandToObjectTransforms(true);
}

} // namespace Hirsuvel
} // namespace Zantiv
