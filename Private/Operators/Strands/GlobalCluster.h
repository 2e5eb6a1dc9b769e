// GlobalCluster: the cluster profile of the hair clusterer: cross-section transforms at positions along the strand
// (0 root, 1 tip) that draw a strand's points towards the centre strand of its cluster, and the largest distance
// at which a strand still joins a cluster.
#pragma once

#include "Private/Hair/HairRecords.h"

#include <vector>

namespace Zantiv
{
namespace Plugins
{

class PlugMapSampler;

namespace Hirsuvel
{

// A plain record owned by the host node and read by the clusterer; it is not changed while a clusterer reads it.
class GlobalCluster
{
public:
    // One profile key: the cross-section transform at a position along the strand, and the key's place among the
    // sorted keys.
    struct Key
    {
        Zantiv::Hirsuvel::StrandTransform transform;
        float position = 0.0f;
        int index = 0;
    };

    // The cross-section transform of a profile value v: diag(v, v, 1), no translation; v scales the two axes of
    // the centre's local frame across the strand.
    static Zantiv::Hirsuvel::StrandTransform MakeKeyTransform(float value);

    // Sorts the keys by position (stable) and numbers them in that order.
    void SortKeys();

    // Draws the points P[1 .. n-1] of strand s towards the centre strand (the root point never moves). V holds the
    // centre's d per-vertex frames (its strand space), C and A the strand-to-object transforms of the centre and
    // of strand s, P the points of s in its strand space. Point i at g = i / (n - 1) - 0.01 takes the frame of the
    // centre vertex nearest to g and the keys around g (extrapolating past the last key); map, when given and
    // connected, weights the pull by strand s at third coordinate g. Returns false, changing nothing, when d or n
    // is below 2 or there are fewer than two keys. Two keys at one position give the later key's transform.
    bool ApplyToStrand(const Zantiv::Hirsuvel::StrandTransform* V, int d, const Zantiv::Hirsuvel::StrandTransform& C,
                       Zantiv::Hirsuvel::Vector3* P, int n, const Zantiv::Hirsuvel::StrandTransform& A, int s,
                       const PlugMapSampler* map, float amount) const;

    // The largest distance between a strand and its centre (the host writes its attribute here before applying).
    float distanceThreshold = 999.0f;
    // The key selected in the host's editor (-1 none); not used by the clusterer.
    int selectedKey = -1;
    // Sorted by position.
    std::vector<Key> keys;
};

} // namespace Hirsuvel
} // namespace Plugins
} // namespace Zantiv
