// Bounding-box tree over triangles: build by median splits across the longest side, two levels to a node of four
// boxes; closest-point query by box pruning.
#include "Geometry/Native/AabbTree.h"

#include "Geometry/Native/TriangleDistanceEstimate.h"
#include "NativeTools/ParallelFor.h"

#include <tbb/task_group.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numeric>
#include <optional>

#if defined(__SSE2__)
#include <emmintrin.h>
#if defined(__GNUC__)
#include <immintrin.h>
#define HV_AABB_TREE_AVX 1
#endif
#endif

namespace Zantiv::Geometry
{
namespace
{

// The point of segment s-e closest to p.
Vector3 EdgePoint(const Vector3& p, const Vector3& s, const Vector3& e)
{
    const Vector3 d = e - s;
    const float t = d.dot(s - p) / d.lengthSquared();
    const Vector3 q = p + (s - p) - d * t;
    const Vector3 middle = s + d * 0.5f;
    if ((middle - q).lengthSquared() <= 0.25f * d.lengthSquared())
    {
        return q;
    }
    return (e - p).lengthSquared() < (s - p).lengthSquared() ? e : s;
}

std::size_t HeapNodeCount(std::size_t faceCount)
{
    std::size_t leaves = 1;
    while (leaves < faceCount)
    {
        leaves *= 2;
    }
    return 2 * leaves - 1;
}

// The axis (0, 1, 2) along which the keys of the faces in [first, last) spread furthest; x on ties.
int LongestAxis(std::vector<std::uint64_t>::const_iterator first, std::vector<std::uint64_t>::const_iterator last,
                const std::vector<Vector3>& keys)
{
    Vector3 low = keys[*first];
    Vector3 high = low;
    for (auto face = first + 1; face != last; ++face)
    {
        const Vector3& key = keys[*face];
        for (int k = 0; k < 3; ++k)
        {
            low[k] = std::min(low[k], key[k]);
            high[k] = std::max(high[k], key[k]);
        }
    }
    int axis = 0;
    for (int k = 1; k < 3; ++k)
    {
        if (high[k] - low[k] > high[axis] - low[axis])
        {
            axis = k;
        }
    }
    return axis;
}

// Where a range [begin, end) of two or more faces splits: its left half is the smaller one on odd counts.
std::size_t SplitPoint(std::size_t begin, std::size_t end)
{
    return begin + (end - begin) / 2;
}

} // namespace

// One query's state: the answer so far and the subtrees still to visit. A probe first follows the children of
// nearest box centre down to a bucket, which gives the first bound; the other children on its way wait on a stack
// with the squared distances to their boxes, skipped when a box lies beyond the bound by the time it is taken.
// Below a node taken from the stack, of the children whose boxes lie within the bound the buckets are searched
// first, nearer box centre first; then the nearest child node is followed and the others wait on the stack.
// Children at equal centre distances keep their order. In a bucket, the triangles' squared distances are
// estimated four or eight at a time, and the triangle rule is applied to those within the bound, nearest first.
// The search stops as soon as the bound reaches zero. The probe, the first bucket and each subtree taken from the
// stack are steps of their own, so that the searches of several points can take turns.
class AabbTree::ClosestPointSearch
{
public:
    ClosestPointSearch(const AabbTree& tree, const Vector3& point)
        : tree_(tree)
        , point_(point)
    {
    }

    // A search told that every triangle but others.face lies at least others.distance away.
    ClosestPointSearch(const AabbTree& tree, const Vector3& point, const OthersBeyond& others)
        : ClosestPointSearch(tree, point)
    {
        // A triangle at squared distance d2 is taken only when d2 < bound * bound. With bound at most the given
        // distance less two units in its twentieth bit, bound * bound rounds below every other triangle's d2.
        if (others.distance > 0.0f)
        {
            othersFace_ = others.face;
            othersBound_ = others.distance * (1.0f - 1.0f / float(1 << 20));
        }
    }

    void Run()
    {
        while (ProbeLevel())
        {
        }
        FinishProbe();
        Finish();
    }

    // One node of the probe: follows the child of nearest box centre, leaving the others on the stack, and starts
    // loading the child. False once the probe has reached its bucket (or met a NaN query); FinishProbe searches
    // the bucket.
    bool ProbeLevel()
    {
        const QuadNode& quad = tree_.quads_[probeNode_];
        float box[4];
        float centre[4];
        Measure(quad, box, centre);
        const int nearest = NearestCentre(centre);
        if (nearest < 0)
        {
            return false; // a NaN query
        }
        LeaveOthers(quad, box, nearest);
        const std::uint64_t child = quad.child[nearest];
        Prefetch(child);
        if ((child & Bucket) != 0)
        {
            probeBucket_ = child;
            return false;
        }
        probeNode_ = child;
        return true;
    }

    // Searches the bucket the probe reached, then starts loading the waiting subtrees within the bound found.
    void FinishProbe()
    {
        if (probeBucket_ != NoChild)
        {
            VisitBucket(probeBucket_);
            if (CanImprove())
            {
                PrefetchPendingWithin();
            }
        }
    }

    // Visits the subtrees left on the stack, pruning those beyond the bound.
    void Finish()
    {
        while (FinishStep())
        {
        }
    }

    // Visits the next subtree on the stack within the bound; false when none is left or none can improve the
    // answer.
    bool FinishStep()
    {
        while (pendingCount_ > 0 && CanImprove())
        {
            const Pending next = pending_[--pendingCount_];
            if (next.distanceSquared > bound_ * bound_)
            {
                continue;
            }
            if ((next.node & Bucket) != 0)
            {
                VisitBucket(next.node);
            }
            else
            {
                Descend(next.node);
            }
            return true;
        }
        return false;
    }

    // The answer: the closest point found with its triangle's corners and vertex indices.
    ClosestTriangle Answer() const
    {
        ClosestTriangle answer;
        if (bestGroup_ == nullptr)
        {
            return answer;
        }
        answer.distance = best_;
        answer.point = closestPoint_;
        answer.face = bestGroup_->face[bestLane_];
        for (int corner = 0; corner < 3; ++corner)
        {
            answer.corners[std::size_t(corner)] = Corner(*bestGroup_, corner, bestLane_);
            answer.vertices[std::size_t(corner)] = tree_.faces_[answer.face][std::size_t(corner)];
        }
        return answer;
    }

private:
    struct Pending
    {
        std::uint64_t node;
        float distanceSquared;
    };

    // Whether a triangle could still replace the answer. A triangle is taken only below the bound, and once the
    // answer lies within 0.001 units the bound is zero, which no distance is below: the rest of the search would
    // find nothing, so it ends there with the answer the whole search gives.
    bool CanImprove() const { return bound_ > 0.0f; }

    // The children of one node within the bound, nearer box centre first, with their squared box distances.
    struct Candidates
    {
        float boxDistance[4];
        float centreDistance[4];
        int order[4];
        int count = 0;
    };

    // How far above the squared bound a bucket triangle's estimate may lie and still be tested by the triangle
    // rule: the two compute the same distance by different roundings.
    static constexpr float EstimateSlack = 1.001f;

    // Puts every child but the one in lane keep on the stack, lane 0 on top; unused lanes (NaN) are left out.
    // Written without branches: which lanes stay is as hard to predict as the data.
    // The count is kept in a local: the stored child references have the count's type, so the compiler would
    // otherwise read it back from memory after every store.
    void LeaveOthers(const QuadNode& quad, const float box[4], int keep)
    {
        std::size_t count = pendingCount_;
        for (int lane = 3; lane >= 0; --lane)
        {
            pending_[count] = Pending{quad.child[lane], box[lane]};
            count += (lane != keep && box[lane] <= std::numeric_limits<float>::infinity()) ? 1 : 0;
        }
        pendingCount_ = count;
    }

    // Starts loading the waiting subtrees within the bound while the stack is worked down to them.
    void PrefetchPendingWithin() const
    {
        for (std::size_t i = 0; i < pendingCount_; ++i)
        {
            if (pending_[i].distanceSquared <= bound_ * bound_)
            {
                Prefetch(pending_[i].node);
            }
        }
    }

    // Follows the nearest child node from node down until no child node lies within the bound.
    void Descend(std::uint64_t node)
    {
        while (node != NoChild && CanImprove())
        {
            const QuadNode& quad = tree_.quads_[node];
            Candidates candidates;
            Measure(quad, candidates.boxDistance, candidates.centreDistance);
            SortCandidates(quad, candidates);
            VisitBuckets(quad, candidates);
            node = PushFartherNodes(quad, candidates);
        }
    }

    void SortCandidates(const QuadNode& quad, Candidates& candidates) const
    {
        for (int lane = 0; lane < 4; ++lane)
        {
            if (!(candidates.boxDistance[lane] <= bound_ * bound_))
            {
                continue; // beyond the bound, or an unused lane (NaN)
            }
            Prefetch(quad.child[lane]);
            int at = candidates.count++;
            while (at > 0 && candidates.centreDistance[candidates.order[at - 1]] > candidates.centreDistance[lane])
            {
                candidates.order[at] = candidates.order[at - 1];
                --at;
            }
            candidates.order[at] = lane;
        }
    }

    // Starts loading a child's record while its siblings are compared.
    void Prefetch(std::uint64_t child) const
    {
        if ((child & Bucket) == 0)
        {
            const char* record = reinterpret_cast<const char*>(&tree_.quads_[child]);
            __builtin_prefetch(record);
            __builtin_prefetch(record + 64);
            __builtin_prefetch(record + 128);
            return;
        }
        const char* groups = reinterpret_cast<const char*>(&tree_.groups_[(child & ~Bucket) >> 1]);
        const std::size_t bytes = sizeof(TriangleGroup) * (1 + (child & 1));
        for (std::size_t offset = 0; offset < bytes; offset += 64)
        {
            __builtin_prefetch(groups + offset);
        }
    }

    void VisitBuckets(const QuadNode& quad, const Candidates& candidates)
    {
        for (int i = 0; i < candidates.count; ++i)
        {
            const int lane = candidates.order[i];
            const std::uint64_t child = quad.child[lane];
            if ((child & Bucket) != 0 && !(candidates.boxDistance[lane] > bound_ * bound_) && CanImprove())
            {
                VisitBucket(child);
            }
        }
    }

    // Leaves every child node within the bound but the nearest on the stack, farthest deepest; the nearest is
    // returned (NoChild when there is none).
    std::uint64_t PushFartherNodes(const QuadNode& quad, const Candidates& candidates)
    {
        std::uint64_t nearest = NoChild;
        float nearestDistance = 0.0f;
        for (int i = candidates.count - 1; i >= 0; --i)
        {
            const int lane = candidates.order[i];
            const std::uint64_t child = quad.child[lane];
            if ((child & Bucket) != 0 || candidates.boxDistance[lane] > bound_ * bound_)
            {
                continue;
            }
            if (nearest != NoChild)
            {
                pending_[pendingCount_++] = Pending{nearest, nearestDistance};
            }
            nearest = child;
            nearestDistance = candidates.boxDistance[lane];
        }
        return nearest;
    }

    void VisitBucket(std::uint64_t bucket)
    {
        const TriangleGroup* groups = &tree_.groups_[(bucket & ~Bucket) >> 1];
        const int laneCount = 4 * (1 + static_cast<int>(bucket & 1));
        alignas(32) float estimate[BucketSize];
        // Most buckets searched hold no triangle whose estimate lies within the bound, and many hold one: both
        // are settled from the bits of those lanes alone, with the visits the loop below would make.
        const unsigned within = EstimateBucket(groups, laneCount, estimate);
        if (within == 0)
        {
            return;
        }
        if ((within & (within - 1)) == 0)
        {
            const int lane = __builtin_ctz(within);
            VisitTriangle(groups[lane / 4], lane % 4);
            return;
        }
        while (CanImprove())
        {
            const int lane = NearestEstimate(estimate, laneCount);
            if (lane < 0)
            {
                return;
            }
            VisitTriangle(groups[lane / 4], lane % 4);
            estimate[lane] = std::numeric_limits<float>::quiet_NaN();
        }
    }

#if defined(__SSE2__)
    // The squared distances from the point to the four boxes (zero inside) and to their centres, lane by lane.
    void Measure(const QuadNode& quad, float box[4], float centre[4]) const
    {
        __m128 boxSum = _mm_setzero_ps();
        __m128 centreSum = _mm_setzero_ps();
        for (int k = 0; k < 3; ++k)
        {
            const __m128 p = _mm_set1_ps(point_[k]);
            const __m128 low = _mm_load_ps(quad.low[k]);
            const __m128 high = _mm_load_ps(quad.high[k]);
            // std::max(a, b) is _mm_max_ps(b, a), NaN included: NaN boxes give NaN distances.
            const __m128 outside = _mm_max_ps(_mm_setzero_ps(), _mm_max_ps(_mm_sub_ps(p, high), _mm_sub_ps(low, p)));
            boxSum = _mm_add_ps(boxSum, _mm_mul_ps(outside, outside));
            const __m128 offset = _mm_sub_ps(p, _mm_load_ps(quad.centre[k]));
            centreSum = _mm_add_ps(centreSum, _mm_mul_ps(offset, offset));
        }
        _mm_storeu_ps(box, boxSum);
        _mm_storeu_ps(centre, centreSum);
    }

    // The lane of the smallest of the values whose mask lane is set, the first on ties; -1 when no lane is set.
    // Written without branches: which lane wins is as hard to predict as the data.
    static int FirstSmallest(const __m128 low, const __m128 lowMask, const __m128 high, const __m128 highMask)
    {
        const __m128 infinity = _mm_set1_ps(std::numeric_limits<float>::infinity());
        const __m128 lowKept = _mm_or_ps(_mm_and_ps(lowMask, low), _mm_andnot_ps(lowMask, infinity));
        const __m128 highKept = _mm_or_ps(_mm_and_ps(highMask, high), _mm_andnot_ps(highMask, infinity));
        __m128 smallest = _mm_min_ps(lowKept, highKept);
        smallest = _mm_min_ps(smallest, _mm_shuffle_ps(smallest, smallest, _MM_SHUFFLE(2, 3, 0, 1)));
        smallest = _mm_min_ps(smallest, _mm_shuffle_ps(smallest, smallest, _MM_SHUFFLE(1, 0, 3, 2)));
        const int lanes = _mm_movemask_ps(_mm_and_ps(lowMask, _mm_cmpeq_ps(lowKept, smallest))) |
                          _mm_movemask_ps(_mm_and_ps(highMask, _mm_cmpeq_ps(highKept, smallest))) << 4;
        return lanes == 0 ? -1 : __builtin_ctz(static_cast<unsigned>(lanes));
    }

    // The lane of smallest centre distance, the first on ties; -1 when every distance is NaN.
    static int NearestCentre(const float centre[4])
    {
        const __m128 distance = _mm_loadu_ps(centre);
        return FirstSmallest(distance, _mm_cmpord_ps(distance, distance), distance, _mm_setzero_ps());
    }

    // The lane of the smallest estimate within the bound, the first on ties; -1 when there is none. Searched
    // lanes are NaN.
    int NearestEstimate(const float estimate[BucketSize], int laneCount) const
    {
        const __m128 limit = _mm_set1_ps(bound_ * bound_ * EstimateSlack);
        const __m128 low = _mm_load_ps(estimate);
        const __m128 high =
            laneCount > 4 ? _mm_load_ps(estimate + 4) : _mm_set1_ps(std::numeric_limits<float>::quiet_NaN());
        return FirstSmallest(low, _mm_cmple_ps(low, limit), high, _mm_cmple_ps(high, limit));
    }

    // The estimates of a bucket's lanes: eight at once where the processor has the wider registers, with the
    // same operations in the same order, so the same values. Returns a bit per lane whose estimate lies within
    // the bound (the limit NearestEstimate takes).
    unsigned EstimateBucket(const TriangleGroup* groups, int laneCount, float estimate[BucketSize]) const
    {
        const float limit = bound_ * bound_ * EstimateSlack;
#if defined(HV_AABB_TREE_AVX)
        if (laneCount == 8 && tree_.wideEstimates_)
        {
            return EstimateDistancesWide(groups[0], groups[1], limit, estimate);
        }
#endif
        unsigned within = 0;
        for (int group = 0; group < laneCount / 4; ++group)
        {
            within |= EstimateDistances(groups[group], limit, estimate + 4 * group) << (4 * group);
        }
        return within;
    }

#if defined(HV_AABB_TREE_AVX)
    // The two four-lane rows of two groups as one eight-lane row.
    __attribute__((target("avx"))) static __m256 LoadWide(const float (&low)[4], const float (&high)[4])
    {
        return _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_load_ps(low)), _mm_load_ps(high), 1);
    }

    // EstimateDistances for the eight triangles of two groups at once.
    __attribute__((target("avx"))) unsigned EstimateDistancesWide(const TriangleGroup& first,
                                                                  const TriangleGroup& second, float limit,
                                                                  float estimate[BucketSize]) const
    {
        __m256 corner[3][3];
        for (int v = 0; v < 3; ++v)
        {
            for (int k = 0; k < 3; ++k)
            {
                corner[v][k] = LoadWide(first.corner[v][k], second.corner[v][k]);
            }
        }
        const __m256 result = EstimateTriangleDistancesWide(corner, point_);
        _mm256_storeu_ps(estimate, result);
        return static_cast<unsigned>(_mm256_movemask_ps(_mm256_cmp_ps(result, _mm256_set1_ps(limit), _CMP_LE_OQ)));
    }
#endif

    // The triangle rule of ClosestPointOnTriangle with a point's three coordinates in the low lanes of one
    // register: every product and sum is the one the scalar rule forms, in the same order, so each closest point
    // and distance has its bits.
    static __m128 CrossLanes(const __m128 a, const __m128 b)
    {
        const __m128 aYzx = _mm_shuffle_ps(a, a, _MM_SHUFFLE(3, 0, 2, 1));
        const __m128 aZxy = _mm_shuffle_ps(a, a, _MM_SHUFFLE(3, 1, 0, 2));
        const __m128 bYzx = _mm_shuffle_ps(b, b, _MM_SHUFFLE(3, 0, 2, 1));
        const __m128 bZxy = _mm_shuffle_ps(b, b, _MM_SHUFFLE(3, 1, 0, 2));
        return _mm_sub_ps(_mm_mul_ps(aYzx, bZxy), _mm_mul_ps(aZxy, bYzx));
    }

    // x0 y0 + x1 y1 + x2 y2 summed from zero, as Vector3::dot sums.
    static float DotLanes(const __m128 a, const __m128 b)
    {
        const __m128 products = _mm_mul_ps(a, b);
        __m128 sum = _mm_add_ss(_mm_setzero_ps(), products);
        sum = _mm_add_ss(sum, _mm_shuffle_ps(products, products, _MM_SHUFFLE(1, 1, 1, 1)));
        sum = _mm_add_ss(sum, _mm_movehl_ps(products, products));
        return _mm_cvtss_f32(sum);
    }

    // EdgePoint on lanes.
    static __m128 EdgePointLanes(const __m128 p, const __m128 s, const __m128 e)
    {
        const __m128 d = _mm_sub_ps(e, s);
        const __m128 sp = _mm_sub_ps(s, p);
        const float dd = DotLanes(d, d);
        const float t = DotLanes(d, sp) / dd;
        const __m128 q = _mm_sub_ps(_mm_add_ps(p, sp), _mm_mul_ps(d, _mm_set1_ps(t)));
        const __m128 middle = _mm_add_ps(s, _mm_mul_ps(d, _mm_set1_ps(0.5f)));
        const __m128 fromMiddle = _mm_sub_ps(middle, q);
        if (DotLanes(fromMiddle, fromMiddle) <= 0.25f * dd)
        {
            return q;
        }
        const __m128 ep = _mm_sub_ps(e, p);
        return DotLanes(ep, ep) < DotLanes(sp, sp) ? e : s;
    }

    static __m128 ClosestPointLanes(const __m128 p, const __m128 a, const __m128 b, const __m128 c)
    {
        const __m128 ab = _mm_sub_ps(b, a);
        const __m128 bc = _mm_sub_ps(c, b);
        const __m128 pa = _mm_sub_ps(p, a);
        const __m128 n = CrossLanes(ab, bc);
        const bool outsideAB = DotLanes(n, CrossLanes(ab, pa)) < 0.0f;
        const bool outsideBC = DotLanes(n, CrossLanes(bc, _mm_sub_ps(p, b))) < 0.0f;
        const bool outsideCA = DotLanes(n, CrossLanes(_mm_sub_ps(a, c), pa)) < 0.0f;
        if (!outsideAB && !outsideBC && !outsideCA)
        {
            const float s = DotLanes(pa, n) / DotLanes(n, n);
            return _mm_sub_ps(p, _mm_mul_ps(n, _mm_set1_ps(s)));
        }
        __m128 best = _mm_setzero_ps();
        float bestDistance = std::numeric_limits<float>::infinity();
        const auto consider = [&](bool outside, const __m128 s, const __m128 e)
        {
            if (!outside)
            {
                return;
            }
            const __m128 x = EdgePointLanes(p, s, e);
            const __m128 offset = _mm_sub_ps(x, p);
            const float distance = DotLanes(offset, offset);
            if (distance < bestDistance || bestDistance == std::numeric_limits<float>::infinity())
            {
                best = x;
                bestDistance = distance;
            }
        };
        consider(outsideAB, a, b);
        consider(outsideBC, b, c);
        consider(outsideCA, c, a);
        return best;
    }

    // A triangle's corner from its group, in the low three lanes.
    static __m128 CornerLanes(const TriangleGroup& group, int corner, int lane)
    {
        return _mm_setr_ps(group.corner[corner][0][lane], group.corner[corner][1][lane], group.corner[corner][2][lane],
                           0.0f);
    }

    void VisitTriangle(const TriangleGroup& group, int lane)
    {
        const __m128 p = _mm_setr_ps(point_[0], point_[1], point_[2], 0.0f);
        const __m128 x =
            ClosestPointLanes(p, CornerLanes(group, 0, lane), CornerLanes(group, 1, lane), CornerLanes(group, 2, lane));
        const __m128 offset = _mm_sub_ps(p, x);
        const float d2 = DotLanes(offset, offset);
        if (d2 < bound_ * bound_)
        {
            alignas(16) float found[4];
            _mm_store_ps(found, x);
            Accept(group, lane, d2, Vector3(found[0], found[1], found[2]));
        }
    }
#else
    void Measure(const QuadNode& quad, float box[4], float centre[4]) const
    {
        for (int lane = 0; lane < 4; ++lane)
        {
            float boxSum = 0.0f;
            float centreSum = 0.0f;
            for (int k = 0; k < 3; ++k)
            {
                const float low = quad.low[k][lane];
                const float high = quad.high[k][lane];
                const float outside = std::max(std::max(low - point_[k], point_[k] - high), 0.0f);
                boxSum += outside * outside;
                const float offset = point_[k] - quad.centre[k][lane];
                centreSum += offset * offset;
            }
            box[lane] = boxSum;
            centre[lane] = centreSum;
        }
    }

    // The lane of smallest centre distance, the first on ties; -1 when every distance is NaN.
    static int NearestCentre(const float centre[4])
    {
        int nearest = -1;
        float nearestDistance = std::numeric_limits<float>::infinity();
        for (int lane = 0; lane < 4; ++lane)
        {
            const float distance = centre[lane];
            if (distance == distance && (nearest < 0 || distance < nearestDistance))
            {
                nearest = lane;
                nearestDistance = distance;
            }
        }
        return nearest;
    }

    // The lane of the smallest estimate within the bound, the first on ties; -1 when there is none. Searched
    // lanes are NaN.
    int NearestEstimate(const float estimate[BucketSize], int laneCount) const
    {
        int nearest = -1;
        float nearestEstimate = bound_ * bound_ * EstimateSlack;
        for (int lane = 0; lane < laneCount; ++lane)
        {
            if (estimate[lane] < nearestEstimate || (nearest < 0 && estimate[lane] == nearestEstimate))
            {
                nearest = lane;
                nearestEstimate = estimate[lane];
            }
        }
        return nearest;
    }

    unsigned EstimateBucket(const TriangleGroup* groups, int laneCount, float estimate[BucketSize]) const
    {
        const float limit = bound_ * bound_ * EstimateSlack;
        unsigned within = 0;
        for (int group = 0; group < laneCount / 4; ++group)
        {
            within |= EstimateDistances(groups[group], limit, estimate + 4 * group) << (4 * group);
        }
        return within;
    }
#endif

    // Squared distances from the point to the four triangles of a group (unused lanes give NaN); returns a bit per
    // lane whose estimate is at most limit.
    unsigned EstimateDistances(const TriangleGroup& group, float limit, float estimate[4]) const
    {
        EstimateTriangleDistances(group.corner, point_, estimate);
        unsigned within = 0;
        for (int lane = 0; lane < 4; ++lane)
        {
            within |= estimate[lane] <= limit ? 1u << lane : 0u;
        }
        return within;
    }

    static Vector3 Corner(const TriangleGroup& group, int corner, int lane)
    {
        return Vector3(group.corner[corner][0][lane], group.corner[corner][1][lane], group.corner[corner][2][lane]);
    }

#if !defined(__SSE2__)
    void VisitTriangle(const TriangleGroup& group, int lane)
    {
        const Vector3 x =
            ClosestPointOnTriangle(point_, Corner(group, 0, lane), Corner(group, 1, lane), Corner(group, 2, lane));
        const float d2 = (point_ - x).lengthSquared();
        if (d2 < bound_ * bound_)
        {
            Accept(group, lane, d2, x);
        }
    }
#endif

    // Takes a triangle found at squared distance d2 below the bound as the answer.
    void Accept(const TriangleGroup& group, int lane, float d2, const Vector3& x)
    {
        best_ = std::sqrt(d2);
        bound_ = std::min(BoundScale * best_, std::max(best_ - BoundMargin, 0.0f));
        closestPoint_ = x;
        bestGroup_ = &group;
        bestLane_ = lane;
        if (group.face[lane] == othersFace_ && bound_ <= othersBound_)
        {
            bound_ = 0.0f; // no other triangle lies below the bound: the search is over
        }
        // The answer's vertex indices are read once the search ends; the first triangle found usually is it.
        __builtin_prefetch(&tree_.faces_[group.face[lane]]);
    }

    const AabbTree& tree_;
    const Vector3& point_;
    std::uint64_t probeNode_ = 0;
    std::uint64_t probeBucket_ = NoChild;
    float bound_ = std::numeric_limits<float>::infinity();
    float best_ = std::numeric_limits<float>::infinity();
    Vector3 closestPoint_;
    const TriangleGroup* bestGroup_ = nullptr;
    int bestLane_ = 0;
    // The triangle every other lies beyond, and how far less the rounding of the bound's square (see OthersBeyond).
    std::uint64_t othersFace_ = NoFace;
    float othersBound_ = 0.0f;
    // A descent leaves at most three nodes per level. A node spans two levels of median splits, and a tree over
    // 64-bit face indices has at most 64 such levels: at most 32 node levels. The probe writes each lane to the
    // slot after the top before counting it: one slot more.
    std::array<Pending, 3 * 32 + 1> pending_;
    std::size_t pendingCount_ = 0;
};

Vector3 AabbTree::ClosestPointOnTriangle(const Vector3& p, const Vector3& a, const Vector3& b, const Vector3& c)
{
    const Vector3 n = (b - a).cross(c - b);
    const bool outsideAB = n.dot((b - a).cross(p - a)) < 0.0f;
    const bool outsideBC = n.dot((c - b).cross(p - b)) < 0.0f;
    const bool outsideCA = n.dot((a - c).cross(p - a)) < 0.0f;
    if (!outsideAB && !outsideBC && !outsideCA)
    {
        const float s = (p - a).dot(n) / n.lengthSquared();
        return p - n * s;
    }

    // A point outside the triangle is nearest to one of the edges it lies outside of; at an obtuse corner that
    // need not be the first such edge, so every one of them is examined.
    Vector3 best;
    float bestDistance = std::numeric_limits<float>::infinity();
    const auto consider = [&](bool outside, const Vector3& s, const Vector3& e)
    {
        if (!outside)
        {
            return;
        }
        const Vector3 x = EdgePoint(p, s, e);
        const float distance = (x - p).lengthSquared();
        if (distance < bestDistance || bestDistance == std::numeric_limits<float>::infinity())
        {
            best = x;
            bestDistance = distance;
        }
    };
    consider(outsideAB, a, b);
    consider(outsideBC, b, c);
    consider(outsideCA, c, a);
    return best;
}

// What the recursive build works on: the mesh, the faces in their current order and each face's centroid (times
// three).
struct AabbTree::BuildInput
{
    explicit BuildInput(const IndexedTriangles& mesh)
        : mesh(mesh)
        , order(mesh.faces.size())
    {
        std::iota(order.begin(), order.end(), std::uint64_t(0));
        keys.reserve(mesh.faces.size());
        for (const auto& face : mesh.faces)
        {
            keys.push_back(mesh.vertices[face[0]] + mesh.vertices[face[1]] + mesh.vertices[face[2]]);
        }
    }

    // Orders [begin, end) (two faces or more) so that the faces left of its split point have centroids no
    // greater, across the longest side of the range's centroids, than those right of it; returns the split point.
    std::size_t Split(std::size_t begin, std::size_t end)
    {
        const auto first = order.begin() + static_cast<std::ptrdiff_t>(begin);
        const auto last = order.begin() + static_cast<std::ptrdiff_t>(end);
        const int axis = LongestAxis(first, last, keys);
        const std::size_t mid = SplitPoint(begin, end);
        std::nth_element(first, order.begin() + static_cast<std::ptrdiff_t>(mid), last,
                         [this, axis](std::uint64_t a, std::uint64_t b) { return keys[a][axis] < keys[b][axis]; });
        return mid;
    }

    const IndexedTriangles& mesh;
    std::vector<std::uint64_t> order;
    std::vector<Vector3> keys;
};

namespace
{

// Grows box by other; NaN coordinates of other are passed over.
template <class Box>
void Unite(Box& box, const Box& other)
{
    for (int k = 0; k < 3; ++k)
    {
        box.low[k] = std::min(box.low[k], other.low[k]);
        box.high[k] = std::max(box.high[k], other.high[k]);
    }
}

template <class Box>
Box EmptyBox()
{
    const float infinity = std::numeric_limits<float>::infinity();
    return Box{Vector3(infinity, infinity, infinity), Vector3(-infinity, -infinity, -infinity)};
}

} // namespace

AabbTree::AabbTree(const IndexedTriangles& mesh, EstimateWidth width)
    : faces_(mesh.faces)
{
#if defined(HV_AABB_TREE_AVX)
    wideEstimates_ = width == EstimateWidth::Widest && __builtin_cpu_supports("avx");
#else
    static_cast<void>(width);
#endif
    const std::size_t faceCount = mesh.faces.size();
    if (faceCount == 0)
    {
        return;
    }
    BuildInput input(mesh);
    const Slots size = SubtreeSize(faceCount, true);
    quads_.resize(size.quad);
    TriangleGroup unused;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (auto& corner : unused.corner)
    {
        for (auto& coordinate : corner)
        {
            std::fill(std::begin(coordinate), std::end(coordinate), nan);
        }
    }
    std::fill(std::begin(unused.face), std::end(unused.face), NoFace);
    groups_.resize(size.group, unused);
    Box box;
    BuildQuad(0, faceCount, input, box, Slots());
}

int AabbTree::ChildCounts(std::size_t count, std::size_t (&counts)[4])
{
    // As BuildQuad splits: two halves, the left one the smaller on odd counts, each split again when it holds more
    // than a bucket.
    if (count <= BucketSize)
    {
        counts[0] = count;
        return 1;
    }
    int children = 0;
    for (const std::size_t half : {count / 2, count - count / 2})
    {
        if (half > BucketSize)
        {
            counts[children++] = half / 2;
            counts[children++] = half - half / 2;
        }
        else
        {
            counts[children++] = half;
        }
    }
    return children;
}

AabbTree::Slots AabbTree::SubtreeSize(std::size_t count, bool isRoot)
{
    if (!isRoot && count <= BucketSize)
    {
        return Slots{0, (count + 3) / 4};
    }
    Slots size{1, 0};
    std::size_t counts[4];
    const int children = ChildCounts(count, counts);
    for (int child = 0; child < children; ++child)
    {
        const Slots childSize = SubtreeSize(counts[child], false);
        size.quad += childSize.quad;
        size.group += childSize.group;
    }
    return size;
}

AabbTree::Box AabbTree::FaceBox(const IndexedTriangles& mesh, std::uint64_t face)
{
    const auto& indices = mesh.faces[face];
    Box box{mesh.vertices[indices[0]], mesh.vertices[indices[0]]};
    for (int corner = 1; corner < 3; ++corner)
    {
        const Vector3& v = mesh.vertices[indices[corner]];
        for (int k = 0; k < 3; ++k)
        {
            box.low[k] = std::min(box.low[k], v[k]);
            box.high[k] = std::max(box.high[k], v[k]);
        }
    }
    return box;
}

std::uint64_t AabbTree::BuildChild(std::size_t begin, std::size_t end, BuildInput& input, Box& box, Slots slots)
{
    return end - begin > BucketSize ? BuildQuad(begin, end, input, box, slots)
                                    : BuildBucket(begin, end, input, box, slots);
}

// Fills the bucket's groups, which the constructor made unused.
std::uint64_t AabbTree::BuildBucket(std::size_t begin, std::size_t end, const BuildInput& input, Box& box, Slots slots)
{
    const std::size_t first = slots.group;
    const std::size_t groupCount = (end - begin + 3) / 4;
    box = EmptyBox<Box>();
    for (std::size_t slot = begin; slot < end; ++slot)
    {
        const std::uint64_t face = input.order[slot];
        TriangleGroup& group = groups_[first + (slot - begin) / 4];
        const std::size_t lane = (slot - begin) % 4;
        for (int corner = 0; corner < 3; ++corner)
        {
            const Vector3& v = input.mesh.vertices[input.mesh.faces[face][corner]];
            for (int k = 0; k < 3; ++k)
            {
                group.corner[corner][k][lane] = v[k];
            }
        }
        group.face[lane] = face;
        Unite(box, FaceBox(input.mesh, face));
    }
    return Bucket | (first << 1) | (groupCount - 1);
}

// The node over [begin, end) takes the two halves of its range as children, each half of more than a bucket's
// triangles by its own two halves; the root of a mesh that fits one bucket has that bucket alone.
std::size_t AabbTree::BuildQuad(std::size_t begin, std::size_t end, BuildInput& input, Box& box, Slots slots)
{
    const std::size_t index = slots.quad;
    std::array<std::size_t, 5> edges{};
    int count = 0;
    edges[0] = begin;
    if (end - begin > BucketSize)
    {
        const std::size_t mid = input.Split(begin, end);
        for (const std::size_t halfEnd : {mid, end})
        {
            const std::size_t halfBegin = edges[count];
            if (halfEnd - halfBegin > BucketSize)
            {
                edges[++count] = input.Split(halfBegin, halfEnd);
            }
            edges[++count] = halfEnd;
        }
    }
    else
    {
        edges[++count] = end;
    }

    // Each child's subtree takes its slots after the ones before it; the children's ranges of faces are apart, so
    // large subtrees are built side by side, each as it is built alone.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::array<Box, 4> childBoxes;
    std::array<std::uint64_t, 4> children;
    std::array<Slots, 4> childSlots;
    Slots next{index + 1, slots.group};
    for (int lane = 0; lane < 4; ++lane)
    {
        childBoxes[std::size_t(lane)] = Box{Vector3(nan, nan, nan), Vector3(nan, nan, nan)};
        children[std::size_t(lane)] = NoChild;
        childSlots[std::size_t(lane)] = next;
        if (lane < count)
        {
            const Slots size = SubtreeSize(edges[std::size_t(lane) + 1] - edges[std::size_t(lane)], false);
            next.quad += size.quad;
            next.group += size.group;
        }
    }
    const auto buildChild = [&](int lane)
    {
        children[std::size_t(lane)] = BuildChild(edges[std::size_t(lane)], edges[std::size_t(lane) + 1], input,
                                                 childBoxes[std::size_t(lane)], childSlots[std::size_t(lane)]);
    };
    if (end - begin > ParallelBuildSize && ParallelLoopsEnabled.load(std::memory_order_relaxed))
    {
        tbb::task_group group;
        for (int lane = 1; lane < count; ++lane)
        {
            group.run([&buildChild, lane] { buildChild(lane); });
        }
        buildChild(0);
        group.wait();
    }
    else
    {
        for (int lane = 0; lane < count; ++lane)
        {
            buildChild(lane);
        }
    }

    box = EmptyBox<Box>();
    for (int lane = 0; lane < 4; ++lane)
    {
        const Box& childBox = childBoxes[std::size_t(lane)];
        const std::uint64_t child = children[std::size_t(lane)];
        if (lane < count)
        {
            Unite(box, childBox);
        }
        QuadNode& quad = quads_[index];
        quad.child[lane] = child;
        for (int k = 0; k < 3; ++k)
        {
            quad.low[k][lane] = childBox.low[k];
            quad.high[k][lane] = childBox.high[k];
            quad.centre[k][lane] = (childBox.low[k] + childBox.high[k]) * 0.5f;
        }
    }
    return index;
}

// Builds the binary node over [begin, end) and everything below it, by the splits the tree was built with.
AabbTree::Box AabbTree::BuildHeapNode(std::size_t node, std::size_t begin, std::size_t end, BuildInput& input) const
{
    Box box;
    std::uint64_t face = NoFace;
    if (end - begin == 1)
    {
        face = input.order[begin];
        box = FaceBox(input.mesh, face);
    }
    else
    {
        const std::size_t mid = input.Split(begin, end);
        box = BuildHeapNode(2 * node + 1, begin, mid, input);
        Unite(box, BuildHeapNode(2 * node + 2, mid, end, input));
    }
    Node& current = nodes_[node];
    current.center = (box.low + box.high) * 0.5f;
    current.radius = (current.center - box.low).length();
    current.face = face;
    return box;
}

// Each face's corners as the buckets hold them, three vertices of their own per face: the same positions, so the
// same boxes and split keys as the mesh the tree was built over.
IndexedTriangles AabbTree::CornerTriangles() const
{
    IndexedTriangles corners;
    corners.vertices.resize(3 * faces_.size());
    corners.faces.resize(faces_.size());
    for (const TriangleGroup& group : groups_)
    {
        for (int lane = 0; lane < 4; ++lane)
        {
            const std::uint64_t face = group.face[lane];
            if (face == NoFace)
            {
                continue;
            }
            for (int corner = 0; corner < 3; ++corner)
            {
                const std::uint64_t vertex = 3 * face + std::uint64_t(corner);
                corners.vertices[vertex] = Vector3(group.corner[corner][0][lane], group.corner[corner][1][lane],
                                                   group.corner[corner][2][lane]);
                corners.faces[face][std::size_t(corner)] = vertex;
            }
        }
    }
    return corners;
}

const std::vector<AabbTree::Node>& AabbTree::nodes() const
{
    std::call_once(nodesOnce_,
                   [this]
                   {
                       const std::size_t faceCount = faces_.size();
                       nodes_.assign(HeapNodeCount(faceCount), Node{Vector3(0.0f, 0.0f, 0.0f), 0.0f, NoFace});
                       if (faceCount > 0)
                       {
                           const IndexedTriangles corners = CornerTriangles();
                           BuildInput input(corners);
                           BuildHeapNode(0, 0, faceCount, input);
                       }
                   });
    return nodes_;
}

float AabbTree::FindClosestPoint(const Vector3& point, Vector3& closestPoint, std::uint64_t& faceIndex) const
{
    const ClosestTriangle answer = FindClosestTriangle(point);
    if (answer.face != NoFace)
    {
        closestPoint = answer.point;
        faceIndex = answer.face;
    }
    return answer.distance;
}

AabbTree::ClosestTriangle AabbTree::FindClosestTriangle(const Vector3& point) const
{
    ClosestPointSearch search(*this, point);
    if (!quads_.empty())
    {
        search.Run();
    }
    return search.Answer();
}

void AabbTree::FindClosestTriangles(const Vector3* points, std::size_t count, ClosestTriangle* answers) const
{
    FindClosestTriangles(points, count, nullptr, answers);
}

void AabbTree::FindClosestTriangles(const Vector3* points, std::size_t count, const OthersBeyond* others,
                                    ClosestTriangle* answers) const
{
    for (std::size_t first = 0; first < count; first += SearchBatch)
    {
        RunSearches(points + first, std::min(SearchBatch, count - first), others != nullptr ? others + first : nullptr,
                    answers + first);
    }
}

// The probes of up to SearchBatch searches advance a level each in turn, each starting to load its next node
// before the others take their turn; then each searches its first bucket, and each works its stack down.
void AabbTree::RunSearches(const Vector3* points, std::size_t count, const OthersBeyond* others,
                           ClosestTriangle* answers) const
{
    std::array<std::optional<ClosestPointSearch>, SearchBatch> searches;
    std::array<bool, SearchBatch> probing{};
    std::size_t probes = quads_.empty() ? 0 : count;
    for (std::size_t i = 0; i < count; ++i)
    {
        if (others != nullptr)
        {
            searches[i].emplace(*this, points[i], others[i]);
        }
        else
        {
            searches[i].emplace(*this, points[i]);
        }
        probing[i] = probes > 0;
    }
    while (probes > 0)
    {
        for (std::size_t i = 0; i < count; ++i)
        {
            if (probing[i] && !searches[i]->ProbeLevel())
            {
                probing[i] = false;
                --probes;
            }
        }
    }
    for (std::size_t i = 0; i < count; ++i)
    {
        searches[i]->FinishProbe();
    }
    std::size_t open = count;
    while (open > 0)
    {
        open = 0;
        for (std::size_t i = 0; i < count; ++i)
        {
            open += searches[i]->FinishStep() ? 1 : 0;
        }
    }
    for (std::size_t i = 0; i < count; ++i)
    {
        answers[i] = searches[i]->Answer();
    }
}

} // namespace Zantiv::Geometry
