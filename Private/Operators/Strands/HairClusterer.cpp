#include "Private/Operators/Strands/HairClusterer.h"

#include "NativeTools/Assert.h"
#include "NativeTools/Log.h"
#include "NativeTools/Random.h"
#include "Private/Hair/HairBaseSA.h"
#include "Private/Hair/IHair.h"
#include "Private/Mesh/PointSearchTree.h"
#include "Private/Operators/Strands/GlobalCluster.h"
#include "Private/ParallelFor.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Zantiv
{
namespace Plugins
{
namespace Hirsuvel
{

using Zantiv::Hirsuvel::CoordinateSpace_Object;
using Zantiv::Hirsuvel::CoordinateSpace_Strand;
using Zantiv::Hirsuvel::GetStrandToObjectTransform;
using Zantiv::Hirsuvel::HairBaseSA;
using Zantiv::Hirsuvel::IHair;
using Zantiv::Hirsuvel::IPolygonMeshSA;
using Zantiv::Hirsuvel::IsFinitePoint;
using Zantiv::Hirsuvel::ParallelFor;
using Zantiv::Hirsuvel::PointSearchTree;
using Zantiv::Hirsuvel::StrandTransform;
using Zantiv::Hirsuvel::Vector3;

const Core::OperatorDefinition& HairClusterer::GetDefinition()
{
    using namespace Core;
    static const OperatorDefinition definition(
        "HairCluster", OperatorType_HairCluster,
        {
            ParameterDefinition("clusterCount", ParameterType_Int, ParameterValue(500), ParameterKind_None),
            ParameterDefinition("randomSeed", ParameterType_Int, ParameterValue(1), ParameterKind_RandomSeed),
            ParameterDefinition("clusterCurve", ParameterType_FloatArray, ParameterValue(), ParameterKind_None),
            ParameterDefinition("distanceThreshold", ParameterType_Float, ParameterValue(999.0f), ParameterKind_None),
            ParameterDefinition("useUv", ParameterType_Bool, ParameterValue(false), ParameterKind_None),
            ParameterDefinition("strandGroup", ParameterType_Int, ParameterValue(0), ParameterKind_None),
        });
    return definition;
}

void HairClusterer::SetValue(int index, int value)
{
    switch (index)
    {
    case 0:
        clusterCount_ = value;
        break;
    case 1:
        randomSeed_ = value;
        break;
    case 5:
        strandGroup_ = value;
        break;
    default:
        ZANTIV_FAIL(nullptr);
        break;
    }
}

void HairClusterer::SetClusterMap(const PlugMapSampler& map, int textureChannel)
{
    clusterMap_.sampler = map;
    clusterMap_.textureChannel = textureChannel;
}

void HairClusterer::SetThresholdMap(const PlugMapSampler& map, int textureChannel)
{
    thresholdMap_.sampler = map;
    thresholdMap_.textureChannel = textureChannel;
}

void HairClusterer::ClearClusters()
{
    ZANTIV_LOG_VERBOSE("HairClusterer::ClearClusters");
    clusterCentres_.clear();
    assignments_.clear();
}

void HairClusterer::GenerateClusters(const IHair& hair)
{
    const int strandCount = hair.GetStrandCount();
    ZANTIV_LOG_VERBOSE("HairClusterer::GenerateClusters cachedRootCount_:{}", strandCount);
    if (strandCount <= 0)
    {
        return;
    }
    if (strandCount < clusterCount_)
    {
        clusterCount_ = strandCount;
    }
    const RandomSeed seed(3, OperatorType_HairCluster, 0,
                          randomSeed_ < 0 ? 65535u : std::min(std::uint32_t(randomSeed_), 65535u));
    RandomEngine engine(seed);
    UniformIntDistribution distribution(engine, strandCount);
    ClearClusters();
    clusterCentres_.resize(std::size_t(std::max(clusterCount_, 0)));
    std::vector<bool> taken(std::size_t(strandCount), false);
    for (int& centre : clusterCentres_)
    {
        int strand = 0;
        do
        {
            strand = int(distribution());
        } while (taken[std::size_t(strand)]);
        taken[std::size_t(strand)] = true;
        centre = strand;
    }
}

void HairClusterer::PrepareMap(ChannelMap& map, const IHair& hair, std::vector<Vector3>& coordinates)
{
    if (!map.sampler.IsConnected())
    {
        return;
    }
    const int strandCount = hair.GetStrandCount();
    coordinates.assign(std::size_t(std::max(strandCount, 0)), Vector3(0.0f, 0.0f, 0.0f));
    if (strandCount > 0 && map.textureChannel >= 0 && map.textureChannel < hair.GetTextureCoordinateChannelCount())
    {
        hair.GetTextureCoordinates(map.textureChannel, 0, strandCount, coordinates.data(),
                                   IHair::StrandDataType::PerStrand);
    }
    map.sampler.PrepareForSurfacePositions(MakeSpan(coordinates));
}

bool HairClusterer::AssignStrands(const IHair& hair, const GlobalCluster& profile)
{
    PrepareMap(thresholdMap_, hair, thresholdMapCoordinates_);
    const int strandCount = hair.GetStrandCount();

    // Key positions: the texture coordinate of channel 0, or the tip in object space.
    std::vector<Vector3> keys(std::size_t(std::max(strandCount, 0)), Vector3(0.0f, 0.0f, 0.0f));
    if (useTextureCoordinates_)
    {
        if (strandCount > 0 && hair.GetTextureCoordinateChannelCount() > 0)
        {
            hair.GetTextureCoordinates(0, 0, strandCount, keys.data(), IHair::StrandDataType::PerStrand);
        }
    }
    else if (!ParallelFor(0, strandCount,
                          [&](int first, int last)
                          {
                              for (int s = first; s < last; ++s)
                              {
                                  int count = 0;
                                  if (hair.GetStrandPointCounts(s, 1, &count) && count > 0)
                                  {
                                      hair.GetStrandPoints(s, count - 1, 1, &keys[std::size_t(s)],
                                                           CoordinateSpace_Object);
                                  }
                              }
                          }))
    {
        assignments_.clear();
        return false;
    }

    assignments_.assign(std::size_t(std::max(strandCount, 0)), -1);
    if (clusterCentres_.empty())
    {
        return true;
    }
    std::vector<Vector3> centrePositions(clusterCentres_.size());
    for (std::size_t k = 0; k < clusterCentres_.size(); ++k)
    {
        centrePositions[k] = keys[std::size_t(clusterCentres_[k])];
    }
    const PointSearchTree tree(centrePositions);

    const bool assigned =
        ParallelFor(0, strandCount,
                    [&](int first, int last)
                    {
                        for (int s = first; s < last; ++s)
                        {
                            const Vector3& key = keys[std::size_t(s)];
                            if (!IsFinitePoint(key))
                            {
                                continue;
                            }
                            float distanceSquared = 0.0f;
                            const int nearest = tree.FindNearest(key, &distanceSquared);
                            if (nearest < 0)
                            {
                                continue;
                            }
                            const float limit =
                                thresholdMap_.sampler.GetValue(s, 0.0f, 1.0f) * profile.distanceThreshold;
                            assignments_[std::size_t(s)] = distanceSquared > limit * limit ? -1 : nearest;
                        }
                    });
    // A centre belongs to its own cluster, even where two centres share a position.
    for (std::size_t k = 0; k < clusterCentres_.size(); ++k)
    {
        assignments_[std::size_t(clusterCentres_[k])] = int(k);
    }
    return assigned;
}

bool HairClusterer::Apply(HairBaseSA& hair, const GlobalCluster& profile, const IPolygonMeshSA* mesh)
{
    const int strandCount = hair.GetStrandCount();
    if (strandCount <= 0)
    {
        return true;
    }
    if (cachedStrandCount_ != -1 && cachedStrandCount_ != strandCount)
    {
        clusterCentres_.clear();
    }
    cachedStrandCount_ = strandCount;

    // The cluster map at the strands' coordinates.
    PrepareMap(clusterMap_, hair, clusterMapCoordinates_);

    // Centres and assignments; stored ones that do not fit the hair are made afresh.
    const bool centresFit =
        std::all_of(clusterCentres_.begin(), clusterCentres_.end(), [&](int c) { return c >= 0 && c < strandCount; });
    if (clusterCentres_.empty() || !centresFit)
    {
        GenerateClusters(hair);
    }
    const int centreCount = int(clusterCentres_.size());
    const bool assignmentsFit =
        int(assignments_.size()) == strandCount &&
        std::all_of(assignments_.begin(), assignments_.end(), [&](int k) { return k >= -1 && k < centreCount; });
    if (!assignmentsFit && !AssignStrands(hair, profile))
    {
        // Assignments made of partly read keys would be kept for the next evaluation.
        assignments_.clear();
        return false;
    }

    // The centres' per-vertex frames.
    for (int centre : clusterCentres_)
    {
        hair.UpdateStrandVertexToObjectTransforms(centre, mesh);
    }

    // The strands; the vertex array is made unshared here, so that the parallel writes never clone it.
    tester_.Set(&hair);
    tester_.SetAllowedGroup(strandGroup_);
    Vector3 vertex(0.0f, 0.0f, 0.0f);
    if (hair.GetVertices(0, 1, &vertex, hair.GetCoordinateSpace()))
    {
        hair.SetVertices(0, 1, &vertex, hair.GetCoordinateSpace());
    }
    const auto body = [&](int first, int last) { ClusterStrands(hair, profile, first, last); };
    bool clustered = true;
    if (parallelAllowed_)
    {
        clustered = ParallelFor(0, strandCount, body);
    }
    else
    {
        body(0, strandCount);
    }

    hair.InvalidateCaches();
    clusterMap_.sampler.Clear();
    thresholdMap_.sampler.Clear();
    return clustered;
}

void HairClusterer::ClusterStrands(HairBaseSA& hair, const GlobalCluster& profile, int first, int last) const
{
    std::vector<Vector3> points;
    std::vector<StrandTransform> frames;
    const PlugMapSampler* map = clusterMap_.sampler.IsConnected() ? &clusterMap_.sampler : nullptr;
    for (int s = first; s < last; ++s)
    {
        if (!tester_.IsOperatorApplicableToStrand(s))
        {
            continue;
        }
        const int cluster = assignments_[std::size_t(s)];
        if (cluster < 0)
        {
            continue;
        }
        const int centre = clusterCentres_[std::size_t(cluster)];
        if (centre == s)
        {
            continue;
        }
        int n = 0;
        int d = 0;
        int centreFirstVertex = 0;
        if (!hair.GetStrandPointCounts(s, 1, &n) || !hair.GetStrandPointCounts(centre, 1, &d) ||
            !hair.GetStrandFirstVertexIndices(centre, 1, &centreFirstVertex) || n < 2 || d < 2)
        {
            continue;
        }
        // The centre's own frames, one per centre vertex.
        frames.resize(std::size_t(d));
        for (int j = 0; j < d; ++j)
        {
            frames[std::size_t(j)] = hair.GetVertexToObjectTransform(centreFirstVertex + j);
        }
        points.resize(std::size_t(n));
        if (!hair.GetStrandPoints(s, 0, n, points.data(), CoordinateSpace_Strand))
        {
            continue;
        }
        const StrandTransform A = GetStrandToObjectTransform(hair, s);
        const StrandTransform C = GetStrandToObjectTransform(hair, centre);
        if (profile.ApplyToStrand(frames.data(), d, C, points.data(), n, A, s, map, 1.0f))
        {
            hair.SetStrandPoints(s, 0, n, points.data(), CoordinateSpace_Strand);
        }
    }
}

} // namespace Hirsuvel
} // namespace Plugins
} // namespace Zantiv
