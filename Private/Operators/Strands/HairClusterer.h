// HairClusterer: the operator "HairCluster" (id 13). It gathers dense hair into clusters without guides: it picks
// strands at random as cluster centres, assigns every strand to the nearest centre (by tip position or texture
// coordinate) within a distance threshold, and draws each strand towards its centre strand along a cluster
// profile.
#pragma once

#include "Core/OperatorDefinition.h"
#include "NativeTools/Span.h"
#include "Private/Hair/HairRecords.h"
#include "Private/Maps/MeshValueSource.h"
#include "Private/Maps/PlugMapSampler.h"
#include "Private/StrandGroupApplicationTester.h"

#include <vector>

namespace Zantiv
{
namespace Hirsuvel
{
class HairBaseSA;
class IHair;
class IPolygonMeshSA;
} // namespace Hirsuvel

namespace Plugins
{
namespace Hirsuvel
{

class GlobalCluster;

// Operator id of "HairCluster".
inline constexpr Core::OperatorType OperatorType_HairCluster = 13;

// A plain class kept by the host node between evaluations: the centres and assignments survive until emptied,
// and are emptied when the strand count changes. One thread applies it at a time.
class HairClusterer
{
public:
    HairClusterer() = default;

    // The definition "HairCluster" (id 13): clusterCount, randomSeed, clusterCurve, distanceThreshold, useUv,
    // strandGroup.
    static const Core::OperatorDefinition& GetDefinition();

    // Integer setter by parameter index: 0 the cluster count, 1 the random seed, 5 the strand group. Any other
    // index is reported as a failed check and changes nothing.
    void SetValue(int index, int value);

    // Keys strands by their per-strand texture coordinate of channel 0 instead of their tip.
    void SetUseTextureCoordinates(bool use) { useTextureCoordinates_ = use; }
    // The map that weights the pull (sampled at the per-strand coordinates of textureChannel, third coordinate the
    // position along the strand), and the map that scales the distance threshold per strand. Both are copied.
    void SetClusterMap(const PlugMapSampler& map, int textureChannel);
    void SetThresholdMap(const PlugMapSampler& map, int textureChannel);

    // Stored data, for the host to persist and restore.
    const std::vector<int>& GetClusterCentres() const { return clusterCentres_; }
    const std::vector<int>& GetAssignments() const { return assignments_; }
    void SetClusterCentres(Span<const int> centres) { clusterCentres_.assign(centres.begin(), centres.end()); }
    void SetAssignments(Span<const int> assignments) { assignments_.assign(assignments.begin(), assignments.end()); }
    void ClearClusterCentres() { clusterCentres_.clear(); }
    void ClearAssignments() { assignments_.clear(); }
    bool HasClusterCentres() const { return !clusterCentres_.empty(); }
    int GetClusterCount() const { return clusterCount_; }

    // Logs "HairClusterer::ClearClusters" (Verbose) and empties the centres and the assignments.
    void ClearClusters();

    // Picks new centres: the cluster count (lowered to the strand count when larger, and kept lowered) of distinct
    // strands drawn from the random seed; the assignments are emptied. Nothing without strands.
    void GenerateClusters(const Zantiv::Hirsuvel::IHair& hair);

    // Clusters the hair in place with the profile; mesh is the distribution mesh (may be null). Centres are made
    // when there are none (or when the stored ones do not fit the hair), assignments when there are none (or they
    // do not hold one entry per strand). Strands without a cluster, centre strands, strands of other groups and
    // strands or centres with fewer than two points are left unchanged; the root point never moves. False when a
    // range of strands threw (reported): while assigning strands to clusters, leaving the hair unchanged; while
    // clustering, with the other strands clustered.
    bool Apply(Zantiv::Hirsuvel::HairBaseSA& hair, const GlobalCluster& profile,
               const Zantiv::Hirsuvel::IPolygonMeshSA* mesh);

    // Runs the per-strand loop in parallel (while the hair core's parallel loops are enabled); on by default.
    bool parallelAllowed_ = true;

private:
    // A map with the texture channel whose per-strand coordinates it is sampled at.
    struct ChannelMap
    {
        PlugMapSampler sampler;
        int textureChannel = 0;
    };

    // Assigns every strand to its nearest centre; false, with no assignments, when a range of strands threw.
    bool AssignStrands(const Zantiv::Hirsuvel::IHair& hair, const GlobalCluster& profile);
    void PrepareMap(ChannelMap& map, const Zantiv::Hirsuvel::IHair& hair,
                    std::vector<Zantiv::Hirsuvel::Vector3>& coordinates);
    void ClusterStrands(Zantiv::Hirsuvel::HairBaseSA& hair, const GlobalCluster& profile, int first, int last) const;

    int clusterCount_ = 500;
    int randomSeed_ = 1;
    int strandGroup_ = 0;
    bool useTextureCoordinates_ = false;
    ChannelMap clusterMap_;
    // Where a per-strand amount would come from; no source is set in this system, so every strand has amount 1.
    MeshValueSource amountSource_;
    ChannelMap thresholdMap_;
    std::vector<int> clusterCentres_;
    std::vector<int> assignments_;
    int cachedStrandCount_ = -1;
    Zantiv::Hirsuvel::StrandGroupApplicationTester tester_;
    // Coordinates the maps were prepared with (kept while the maps may read them).
    std::vector<Zantiv::Hirsuvel::Vector3> clusterMapCoordinates_;
    std::vector<Zantiv::Hirsuvel::Vector3> thresholdMapCoordinates_;
};

} // namespace Hirsuvel
} // namespace Plugins
} // namespace Zantiv
