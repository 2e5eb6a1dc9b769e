// Root generation under a distribution map: candidates are drawn once with their map values left open, the map is
// sampled under all of them in one batch on the generating thread (a host evaluates most textures on its scene
// thread only), then each candidate is kept or rejected with its value, in the order it was drawn.
#include "Private/Maps/StrandMapSampler.h"
#include "Private/Operators/Generators/RootGenerator.h"
#include "Private/ParallelFor.h"

#include <vector>

namespace Zantiv
{
namespace Hirsuvel
{

namespace
{

// Set by SampleDistributionMap while candidates are drawn: the acceptance test read the map.
thread_local bool candidateReadTheMap = false;
// While candidates are decided: the sampled value of the candidate under test.
thread_local const float* mapValueOfDecidedCandidate = nullptr;

constexpr std::uint32_t NoWaitingMapCandidate = 0xFFFFFFFFu;

} // namespace

RootGenerator::MapDraw::MapDraw(RootGenerator& generator, RootList& roots)
    : owner_(generator)
    , roots_(roots)
    , start_(roots.size())
{
    StrandMapSampler* map = generator.GetDistributionMapSampler();
    if (map != nullptr && map->HasMap() && !generator.drawingMapCandidates_)
    {
        map_ = map;
        owner_.mapCandidates_.clear();
        owner_.drawingMapCandidates_ = true;
    }
}

RootGenerator::MapDraw::~MapDraw()
{
    if (map_ != nullptr)
    {
        owner_.drawingMapCandidates_ = false;
        owner_.mapCandidates_.clear();
    }
}

bool RootGenerator::MapDraw::Decide(bool renumber)
{
    if (map_ == nullptr)
    {
        return true;
    }
    owner_.drawingMapCandidates_ = false;
    if (owner_.mapCandidates_.empty())
    {
        return true;
    }
    const std::vector<float> values = SampleCandidates();
    const std::size_t count = roots_.size() - start_;
    std::vector<char> kept(count, 0);
    const bool decided = ParallelFor(0, int(count),
                                     [&](int first, int last)
                                     {
                                         for (int i = first; i < last; ++i)
                                         {
                                             kept[std::size_t(i)] = KeepRoot(roots_[start_ + std::size_t(i)], values);
                                         }
                                     });
    if (!decided)
    {
        roots_.resize(start_);
        return false;
    }
    std::size_t next = start_;
    for (std::size_t i = 0; i < count; ++i)
    {
        if (kept[i] != 0)
        {
            roots_[next] = roots_[start_ + i];
            if (renumber)
            {
                roots_[next].strandId = std::uint32_t(next);
            }
            ++next;
        }
    }
    roots_.resize(next);
    return true;
}

std::vector<float> RootGenerator::MapDraw::SampleCandidates() const
{
    const tbb::concurrent_vector<MapCandidate>& candidates = owner_.mapCandidates_;
    std::vector<Vector3> coordinates;
    coordinates.reserve(candidates.size());
    for (const MapCandidate& candidate : candidates)
    {
        coordinates.emplace_back(candidate.textureCoordinate[0], candidate.textureCoordinate[1], 0.0f);
    }
    map_->SetStrandCoordinates(MakeSpan(coordinates));
    std::vector<float> values(candidates.size());
    for (std::size_t i = 0; i < candidates.size(); ++i)
    {
        values[i] = map_->GetValue(int(i), candidates[i].textureCoordinate[2], 1.0f);
    }
    map_->Reset();
    map_->PrepareContext();
    return values;
}

bool RootGenerator::MapDraw::KeepRoot(GeneratedRoot& root, const std::vector<float>& values) const
{
    if (root.mapCandidate == NoWaitingMapCandidate)
    {
        return true;
    }
    const MapCandidate& candidate = owner_.mapCandidates_[root.mapCandidate];
    mapValueOfDecidedCandidate = &values[root.mapCandidate];
    const bool keep = owner_.GetDistributionValue(candidate.textureCoordinate, root.surfacePosition,
                                                  root.distributionValue, candidate.threshold);
    mapValueOfDecidedCandidate = nullptr;
    return keep;
}

bool RootGenerator::AcceptCandidate(const Vector3& textureCoordinate, GeneratedRoot& root, float threshold) const
{
    if (!drawingMapCandidates_)
    {
        return GetDistributionValue(textureCoordinate, root.surfacePosition, root.distributionValue, threshold);
    }
    candidateReadTheMap = false;
    const bool accepted =
        GetDistributionValue(textureCoordinate, root.surfacePosition, root.distributionValue, threshold);
    if (!candidateReadTheMap)
    {
        root.mapCandidate = NoWaitingMapCandidate;
        return accepted;
    }
    // Kept for now: the map's value decides.
    const auto entry = mapCandidates_.push_back(MapCandidate{textureCoordinate, threshold});
    root.mapCandidate = std::uint32_t(entry - mapCandidates_.begin());
    return true;
}

float RootGenerator::SampleDistributionMap(const StrandMapSampler& sampler, const Vector3& textureCoordinate,
                                           const MeshSurfacePosition& position) const
{
    if (drawingMapCandidates_)
    {
        candidateReadTheMap = true;
        return 1.0f;
    }
    if (mapValueOfDecidedCandidate != nullptr)
    {
        return *mapValueOfDecidedCandidate;
    }
    return sampler.Sample(textureCoordinate, &position);
}

} // namespace Hirsuvel
} // namespace Zantiv
