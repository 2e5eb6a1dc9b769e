#include "Private/Operators/Strands/GlobalCluster.h"

#include "Core/TransformHelpers.h"
#include "Private/Maps/PlugMapSampler.h"

#include <algorithm>
#include <cmath>

namespace Zantiv
{
namespace Plugins
{
namespace Hirsuvel
{

using Zantiv::Hirsuvel::StrandTransform;
using Zantiv::Hirsuvel::Vector3;

StrandTransform GlobalCluster::MakeKeyTransform(float value)
{
    StrandTransform transform = StrandTransform::Identity();
    transform(0, 0) = value;
    transform(1, 1) = value;
    return transform;
}

void GlobalCluster::SortKeys()
{
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.position < b.position; });
    for (std::size_t k = 0; k < keys.size(); ++k)
    {
        keys[k].index = int(k);
    }
}

bool GlobalCluster::ApplyToStrand(const StrandTransform* V, int d, const StrandTransform& C, Vector3* P, int n,
                                  const StrandTransform& A, int s, const PlugMapSampler* map, float amount) const
{
    const int keyCount = int(keys.size());
    if (d < 2 || n < 2 || keyCount < 2 || V == nullptr || P == nullptr)
    {
        return false;
    }
    StrandTransform Cinv;
    InvertTransform(Cinv, C, true);
    const StrandTransform toCentre = Cinv * A;
    const float e = 1.0f / float(n - 1);
    for (int i = 1; i < n; ++i)
    {
        const float g = float(i) * e - 0.01f;
        if (g < 0.0f)
        {
            continue;
        }
        // The first key at or past g, and the centre vertex nearest to g.
        const auto found = std::lower_bound(keys.begin(), keys.end(), g,
                                            [](const Key& key, float position) { return key.position < position; });
        const int k = std::min(int(found - keys.begin()), keyCount - 1);
        const int nearest = int(std::floor(float(d - 1) * g + 0.5f));
        if (nearest == 0)
        {
            continue;
        }
        float h = 1.0f;
        if (k == 0)
        {
            h = keys[0].position != 0.0f ? g / keys[0].position : 1.0f;
        }
        else
        {
            const float span = keys[std::size_t(k)].position - keys[std::size_t(k - 1)].position;
            h = span != 0.0f ? (g - keys[std::size_t(k - 1)].position) / span : 1.0f;
        }

        // From the strand space of s into the local frame of the centre at that vertex, and back.
        StrandTransform frameInverse;
        InvertTransform(frameInverse, V[std::min(nearest, d - 1)], true);
        const StrandTransform X = frameInverse * toCentre;
        StrandTransform Xinv;
        InvertTransform(Xinv, X, true);
        const StrandTransform K0 = k == 0 ? StrandTransform::Identity() : keys[std::size_t(k - 1)].transform;
        const StrandTransform& K1 = keys[std::size_t(k)].transform;
        const Vector3 target =
            (Xinv * K0 * X).transformPoint(P[i]) * (1.0f - h) + (Xinv * K1 * X).transformPoint(P[i]) * h;
        const float weight = map != nullptr && map->IsConnected() ? map->GetValue(s, g, 1.0f) : 1.0f;
        P[i] += (target - P[i]) * (amount * weight);
    }
    return true;
}

} // namespace Hirsuvel
} // namespace Plugins
} // namespace Zantiv
