// The strands a baked hair node shows.
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Sources/BakedHairDisplay.h"

#include <cmath>
#include <vector>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

namespace
{

bool IsWhole(float fraction)
{
    return std::fabs(fraction - 1.0f) < 1e-6f;
}

} // namespace

float BakedHairDisplay::GetFraction() const
{
    return fullGeometryRequest || !isolated.isolatedStrandIds.empty() ? 1.0f : displayFraction;
}

bool BakedHairDisplay::IsFullOutput(bool rendering) const
{
    return rendering || (isolated.isolatedStrandIds.empty() && IsWhole(GetFraction()));
}

void BakedHairDisplay::CopyShownStrands(Zantiv::Plugins::Hirsuvel::HairBase& source,
                                        Zantiv::Plugins::Hirsuvel::HairBase& target,
                                        const ::Zantiv::Hirsuvel::IPolygonMeshSA* mesh) const
{
    std::vector<int> shown;
    if (isolated.GetVisibleStrands(source, shown, isolatedVisibilityRate, culledVisibilityRate))
    {
        source.ExtractStrands(target, shown.data(), int(shown.size()), mesh);
    }
    else
    {
        source.GetSubset(target, GetFraction(), mesh);
    }
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
