// The strand pass of HairFromGuidesGenerator: one output strand per root, interpolated from the root's guides, with
// ids, surface positions, guide entries, transforms, data channels, groups and texture coordinates.
#include "Core/TransformHelpers.h"
#include "NativeTools/Assert.h"
#include "NativeTools/Log.h"
#include "Private/Frames/PointTransforms.h"
#include "Private/GuideBlend.h"
#include "Private/Hair/CommonHairSA.h"
#include "Private/Hair/HairBaseSA.h"
#include "Private/Hair/ParallelCopy.h"
#include "Private/Hair/StrandIndexById.h"
#include "Private/Hair/StrandOffsets.h"
#include "Private/Hair/UnsetVector.h"
#include "Private/Mesh/IPolygonMeshSA.h"
#include "Private/Operators/Generators/HairFromGuidesGenerator.h"
#include "Private/ParallelFor.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <limits>

namespace Zantiv
{
namespace Hirsuvel
{

namespace
{

const Vector3 StrandOrigin(0.0f, 0.0f, 0.0f);

// Roots, entries or strands of one block of the setup loops of a strand pass.
constexpr int RootBlock = 4096;

// Runs work(first, last) over blocks of RootBlock items of [0, count), blocks in parallel; false when a block threw
// (reported).
template <typename Work>
bool RunInRootBlocks(int count, const Work& work)
{
    return ParallelFor(0, (count + RootBlock - 1) / RootBlock,
                       [&](int firstBlock, int lastBlock)
                       {
                           for (int b = firstBlock; b < lastBlock; ++b)
                           {
                               work(b * RootBlock, std::min(count, (b + 1) * RootBlock));
                           }
                       });
}

// Whether the output is the project's own hair and already holds these topologies for its count strands, so that
// setting them again (which would drop its vertex-to-strand table) changes nothing.
bool KeepsTopologies(const IHair& output, const StrandTopology* topologies, int count)
{
    const auto* common = dynamic_cast<const CommonHairSA*>(&output);
    if (common == nullptr || common->GetStrandCount() != count)
    {
        return false;
    }
    std::atomic<bool> same{true};
    const bool compared = RunInRootBlocks(
        count,
        [&](int first, int last)
        {
            StrandTopology stored[RootBlock];
            if (!same.load(std::memory_order_relaxed) || !common->GetStrandTopologies(first, last - first, stored))
            {
                same.store(false, std::memory_order_relaxed);
                return;
            }
            for (int i = first; i < last; ++i)
            {
                const StrandTopology& a = stored[i - first];
                const StrandTopology& b = topologies[i];
                if (a.firstVertexIndex != b.firstVertexIndex || a.pointCount != b.pointCount)
                {
                    same.store(false, std::memory_order_relaxed);
                    return;
                }
            }
        });
    return compared && same.load();
}

// roundf for non-negative values below 2^23, without a library call.
inline int RoundNonNegative(float x)
{
    const int whole = int(x);
    return x - float(whole) >= 0.5f ? whole + 1 : whole;
}

// Sample index of a guide of n points for output point k of pointCount: min(n - 1, roundf((k / pointCount) n)).
inline int SampleIndex(float fraction, int n)
{
    return std::min(n - 1, RoundNonNegative(fraction * float(n)));
}

// A unit vector; a zero, infinite or NaN length gives (1, 0, 0).
inline Vector3 SafeNormalizedDirection(const Vector3& v)
{
    const float length = v.length();
    if (!(length > 0.0f) || !std::isfinite(length))
    {
        return Vector3(1.0f, 0.0f, 0.0f);
    }
    return v * (1.0f / length);
}

// The frame Matrix<3,4,float>::LookAt builds at position along a unit direction with the up vector (0, 1, 0),
// computed the same way without the general checks (the hot loop of segment interpolation).
inline StrandTransform FrameAlong(const Vector3& position, const Vector3& direction)
{
    // up x direction with up = (0, 1, 0).
    Vector3 xAxis(direction[2], 0.0f, -direction[0]);
    const float xLength = xAxis.length();
    if (xLength < 1e-5f)
    {
        if (std::abs(direction[1]) + std::abs(direction[0]) < 0.001f)
        {
            xAxis = Vector3(1.0f, 0.0f, 0.0f);
        }
        else
        {
            xAxis = Vector3(-direction[1], direction[0], 0.0f).Normalized();
        }
    }
    else
    {
        xAxis /= xLength;
    }
    StrandTransform frame;
    frame.setColumn(0, xAxis);
    frame.setColumn(1, direction.cross(xAxis));
    frame.setColumn(2, direction);
    frame.setColumn(3, position);
    return frame;
}

// local = F^-1(p) for an orthonormal frame F.
inline Vector3 ToFrame(const StrandTransform& frame, const Vector3& p)
{
    const Vector3 d = p - frame.column(3);
    return Vector3(frame.column(0).dot(d), frame.column(1).dot(d), frame.column(2).dot(d));
}

// The inverse as Plugins::InvertTransform gives it (fully checked; identity when not invertible), with the rigid
// case (every axis of unit length within 1e-5 in square) worked out here in the same operations.
inline StrandTransform InverseOf(const StrandTransform& transform)
{
    bool rigid = true;
    for (int axis = 0; axis < 3; ++axis)
    {
        rigid = rigid && !(std::fabs(transform.column(axis).lengthSquared() - 1.0f) > 0.00001f);
    }
    if (rigid)
    {
        const float x = transform(0, 3);
        const float y = transform(1, 3);
        const float z = transform(2, 3);
        const auto translation = [&](int row)
        { return -(transform(0, row) * x + transform(1, row) * y + transform(2, row) * z); };
        return StrandTransform(transform(0, 0), transform(0, 1), transform(0, 2), transform(1, 0), transform(1, 1),
                               transform(1, 2), transform(2, 0), transform(2, 1), transform(2, 2), translation(0),
                               translation(1), translation(2));
    }
    StrandTransform inverse;
    if (!Plugins::InvertTransform(inverse, transform, true))
    {
        inverse = StrandTransform::Identity();
    }
    return inverse;
}

// The interpolation core over guide shapes; objectPoints, when given, holds each guide's points already mapped to
// object space (used by Affine and Segment).
// The local position of point s of a guide (s >= 2, at least three points) in the frame of its previous segment.
inline Vector3 SegmentLocal(const Vector3* objectPoints, int s)
{
    const Vector3& a = objectPoints[s - 1];
    const Vector3& b = objectPoints[s - 2];
    return ToFrame(FrameAlong(a, SafeNormalizedDirection(a - b)), objectPoints[s]);
}

// True when output point k of pointCount takes sample k of a guide of n points, for every k: with n == pointCount,
// k / n rounded and multiplied by n rounded again is k within k 2^-23, below a half for k < 2^22, so SampleIndex
// rounds it back to k.
inline bool TakesEverySampleInTurn(int n, int pointCount)
{
    return n == pointCount && n <= (1 << 22);
}

// Output point k as the weighted sum of sample SampleIndex(k / pointCount, n) of every guide (each of n points in
// object space), added guide by guide from the origin. When point k takes sample k the guides are added as whole
// arrays of coordinates, which vectorises; each coordinate's sum still adds the same products in the same order.
void BlendSameSamples(const Vector3* const* objectPoints, int count, const float* weights, int n, Vector3* points,
                      int pointCount)
{
    static_assert(sizeof(Vector3) == 3 * sizeof(float), "points are three packed coordinates");
    std::fill(points, points + pointCount, StrandOrigin);
    if (TakesEverySampleInTurn(n, pointCount))
    {
        float* sum = points[0].data();
        const int coordinates = 3 * pointCount;
        for (int i = 0; i < count; ++i)
        {
            const float weight = weights[i];
            const float* guide = objectPoints[i][0].data();
            for (int c = 0; c < coordinates; ++c)
            {
                sum[c] += weight * guide[c];
            }
        }
        return;
    }
    for (int k = 0; k < pointCount; ++k)
    {
        const int s = SampleIndex(float(k) / float(pointCount), n);
        Vector3 blended = StrandOrigin;
        for (int i = 0; i < count; ++i)
        {
            blended += weights[i] * objectPoints[i][s];
        }
        points[k] = blended;
    }
}

// segmentLocals, when given, holds SegmentLocal of every point of each guide (Segment only).
void Interpolate(int method, bool interpolateLength, const HairFromGuidesGenerator::GuideShape* guides,
                 const Vector3* const* objectPoints, const Vector3* const* segmentLocals, int count,
                 const float* weights, const StrandTransform& transform, const StrandTransform& inverse,
                 Vector3* points, int pointCount, HairFromGuidesGenerator::GuideShape* rotated)
{
    using GuideShape = HairFromGuidesGenerator::GuideShape;
    const GuideShape* shapes = guides;
    const bool polar = method == HairFromGuidesGenerator::Interpolation_Polar;
    if (polar)
    {
        const Vector3 o = SafeNormalizedDirection(transform.column(2));
        for (int i = 0; i < count; ++i)
        {
            rotated[i] = guides[i];
            const Vector3 g = SafeNormalizedDirection(guides[i].transform.column(2));
            const float c = std::min(1.0f, std::max(-1.0f, g.dot(o)));
            const float angle = std::acos(c);
            if (angle >= 1e-5f)
            {
                const Geometry::Matrix<3, 3, float> rotation =
                    HairFromGuidesGenerator::MakeAxisAngleRotation(SafeNormalizedDirection(g.cross(o)), angle);
                for (int axis = 0; axis < 3; ++axis)
                {
                    rotated[i].transform.setColumn(axis, rotation * guides[i].transform.column(axis));
                }
            }
        }
        shapes = rotated;
        objectPoints = nullptr;
    }
    auto objectPoint = [&](int i, int s) -> Vector3
    { return objectPoints != nullptr ? objectPoints[i][s] : shapes[i].transform.transformPoint(shapes[i].points[s]); };

    const bool segment = method == HairFromGuidesGenerator::Interpolation_Segment;
    // Guides of one point count blended point by point without lengths: each output point takes the same sample
    // of every guide, found once, and the blend below reduces to the weighted sum in the same order.
    bool sameSamples = !segment && !interpolateLength && objectPoints != nullptr && count > 0;
    for (int i = 1; sameSamples && i < count; ++i)
    {
        sameSamples = shapes[i].pointCount == shapes[0].pointCount;
    }
    if (sameSamples)
    {
        BlendSameSamples(objectPoints, count, weights, shapes[0].pointCount, points, pointCount);
    }
    Vector3 previousBlended = StrandOrigin;
    for (int k = 0; !sameSamples && k < pointCount; ++k)
    {
        const float fraction = float(k) / float(pointCount);
        if (segment && k >= 2)
        {
            Vector3 local = StrandOrigin;
            for (int i = 0; i < count; ++i)
            {
                const int n = shapes[i].pointCount;
                if (n >= 3)
                {
                    const int s = std::max(SampleIndex(fraction, n), 2);
                    if (segmentLocals != nullptr)
                    {
                        local += weights[i] * segmentLocals[i][s];
                    }
                    else
                    {
                        const Vector3 object[3] = {objectPoint(i, s - 2), objectPoint(i, s - 1), objectPoint(i, s)};
                        local += weights[i] * SegmentLocal(object, 2);
                    }
                }
                else
                {
                    // A guide of two points continues its one segment straight on.
                    local += weights[i] * Vector3(0.0f, 0.0f, (objectPoint(i, n - 1) - objectPoint(i, 0)).length());
                }
            }
            points[k] =
                FrameAlong(points[k - 1], SafeNormalizedDirection(points[k - 1] - points[k - 2])).transformPoint(local);
            continue;
        }
        Vector3 blended = StrandOrigin;
        float length = 0.0f;
        for (int i = 0; i < count; ++i)
        {
            const int s = SampleIndex(fraction, shapes[i].pointCount);
            blended += weights[i] * objectPoint(i, s);
            if (interpolateLength && !segment && k >= 1 && shapes[i].pointCount >= 2 && s != 0)
            {
                length += weights[i] * (shapes[i].points[s] - shapes[i].points[s - 1]).length();
            }
        }
        points[k] = blended;
        if (interpolateLength && !segment && k >= 1)
        {
            const Vector3 d = blended - previousBlended;
            const float distance = d.length();
            if (distance != 0.0f)
            {
                points[k] = previousBlended + (length / distance) * d;
            }
        }
        previousBlended = blended;
    }

    TransformPoints(inverse, points, pointCount);
    const Vector3 root = pointCount > 0 ? points[0] : StrandOrigin;
    for (int k = 0; k < pointCount; ++k)
    {
        points[k] -= root;
    }
}

} // namespace

// The guides read once for a strand pass: points, transforms and the channel values the strands take.
struct HairFromGuidesGenerator::GuideCache
{
    int guideCount = 0;
    std::vector<int> pointCounts;
    std::vector<std::size_t> offsets;
    std::vector<Vector3> strandPoints;
    std::vector<Vector3> objectPoints;
    // The object-space points again, coordinate by coordinate: each guide's x, y and z rows of
    // GuideRowLength(pointCount) floats, from rowOffsets (zeros past the points).
    std::vector<float> objectRows;
    std::vector<std::size_t> rowOffsets;
    std::vector<Vector3> segmentLocals; // Segment interpolation only
    std::vector<StrandTransform> transforms;
    int perStrandChannels = 0;
    std::vector<float> perStrandData; // channel-major
    int perVertexChannels = 0;
    std::vector<float> perVertexData; // channel-major over the guides' vertices
    std::vector<int> firstVertices;
    int guideVertexCount = 0;
    bool groups = false;
    std::vector<int> groupValues;
    bool weightFactors = false;
    std::vector<float> weightFactorValues;

    // The guides' point counts (unreadable counts as none), where each guide's points start, the arrays sized for
    // them and the guides' strand-to-object transforms (identity when the guides have none or cannot give them).
    void ReadLayout(const IHair& guides, bool segment);
    // Each guide's points in strand and object space (and their segment frames for Segment interpolation); a
    // guide whose points cannot be read gets none. False when a range of guides threw (reported).
    bool ReadPoints(const IHair& guides, bool segment);
    // The per-strand and per-vertex channels the pass hands on to the strands.
    void ReadChannels(const IHair& guides, const StrandPass& pass);
    // The guides' strand groups when the pass hands them on.
    void ReadGroups(const IHair& guides, bool wanted);
    // The per-strand guide channel that scales the guides' weights (zeros when it cannot be read).
    void ReadWeightFactors(const IHair& guides, const Plugins::MeshValueSource& channel);
};

// The roots of a strand pass: which root each output strand comes from and the roots' guide entries with their
// guides' indices.
struct HairFromGuidesGenerator::StrandPass
{
    // The per-root and per-entry arrays are written whole by the steps that size them (in parallel where large),
    // so they are not zeroed first.
    std::vector<int> rootOf; // empty: output strand i is root i
    UnsetVector<unsigned> entryOffsets;
    // The roots' guide entries: where the roots keep them when they can give them so, else entryCopy.
    struct EntryView
    {
        const GuideDependency2* items = nullptr;
        std::size_t count = 0;

        std::size_t size() const { return count; }
        const GuideDependency2& operator[](std::size_t e) const { return items[e]; }
        const GuideDependency2* begin() const { return items; }
        const GuideDependency2* data() const { return items; }
    };
    EntryView entries;
    UnsetVector<GuideDependency2> entryCopy;
    // Guide index of each entry, -1 when the guide does not exist: the generator's kept array (see FindEntryGuides).
    const int* entryGuides = nullptr;
    bool perStrand = false;
    bool perVertex = false;
    int perStrandChannels = 0;
    int perVertexChannels = 0;
    bool groups = false;
    int method = 0;     // "interpolation2"
    int guideCount = 0; // "interpolationGuideCount"
    // Per root: its id (its index when the roots have no ids), where the roots keep them when they can give them so,
    // else rootIdCopy.
    const unsigned* rootIds = nullptr;
    int rootCount = 0;
    UnsetVector<unsigned> rootIdCopy;
    // Per root: its surface position, where the roots keep them when they can give them so, else rootSurfaceCopy.
    const MeshSurfacePosition* rootSurface = nullptr;
    UnsetVector<MeshSurfacePosition> rootSurfaceCopy;
    // The output's own vertex array when it stores strand space: strands are then written there in place.
    Vector3* storedPoints = nullptr;
    int storedVertexCount = 0;
    // Whether the output's vertex positions were left unset when the vertex count grew: every strand's points are
    // then written by the pass, zeros where it cannot make them.
    bool unsetPoints = false;
    // The output's vertex-to-strand table when the pass writes it together with the points (see
    // CommonHairSA::BeginVertexStrandIndexWrite); null otherwise.
    int* vertexStrands = nullptr;
    // The output's first vertices and point counts, read once for every range of strands.
    StrandOffsets layout;

    int RootOf(int strand) const { return rootOf.empty() ? strand : rootOf[std::size_t(strand)]; }
    // The guide of a root's first entry, -1 when it has none or the guide does not exist.
    int FirstGuideOf(int root) const
    {
        const unsigned begin = entryOffsets[std::size_t(root)];
        return begin < entryOffsets[std::size_t(root) + 1u] ? entryGuides[begin] : -1;
    }
};

void HairFromGuidesGenerator::GuideCache::ReadLayout(const IHair& guides, bool segment)
{
    guideCount = std::max(guides.GetStrandCount(), 0);
    pointCounts.assign(std::size_t(guideCount), 0);
    if (guideCount > 0 && !guides.GetStrandPointCounts(0, guideCount, pointCounts.data()))
    {
        std::fill(pointCounts.begin(), pointCounts.end(), 0);
    }
    offsets.assign(std::size_t(guideCount) + 1u, 0u);
    for (int g = 0; g < guideCount; ++g)
    {
        pointCounts[std::size_t(g)] = std::max(pointCounts[std::size_t(g)], 0);
        offsets[std::size_t(g) + 1u] = offsets[std::size_t(g)] + std::size_t(pointCounts[std::size_t(g)]);
    }
    strandPoints.assign(offsets.back(), StrandOrigin);
    objectPoints.assign(offsets.back(), StrandOrigin);
    rowOffsets.assign(std::size_t(guideCount) + 1u, 0u);
    for (int g = 0; g < guideCount; ++g)
    {
        rowOffsets[std::size_t(g) + 1u] =
            rowOffsets[std::size_t(g)] + 3u * std::size_t(GuideRowLength(pointCounts[std::size_t(g)]));
    }
    objectRows.assign(rowOffsets.back(), 0.0f);
    segmentLocals.assign(segment ? offsets.back() : 0u, StrandOrigin);
    transforms.assign(std::size_t(guideCount), StrandTransform::Identity());
    if (guides.HasStrandToObjectTransforms() && guideCount > 0 &&
        !guides.GetStrandToObjectTransforms(0, guideCount, transforms.data()))
    {
        std::fill(transforms.begin(), transforms.end(), StrandTransform::Identity());
    }
}

bool HairFromGuidesGenerator::GuideCache::ReadPoints(const IHair& guides, bool segment)
{
    // Guides one task reads at least: a guide of a few points takes well under a microsecond.
    constexpr int GuideReadGrain = 32;
    return ParallelFor(
        0, guideCount,
        [&](int first, int last)
        {
            for (int g = first; g < last; ++g)
            {
                const int n = pointCounts[std::size_t(g)];
                Vector3* points = strandPoints.data() + offsets[std::size_t(g)];
                if (n > 0 && !guides.GetStrandPoints(g, 0, n, points, CoordinateSpace_Strand))
                {
                    // Unreadable points make the guide unusable.
                    pointCounts[std::size_t(g)] = 0;
                    continue;
                }
                Vector3* objectPoint = objectPoints.data() + offsets[std::size_t(g)];
                const StrandTransform& transform = transforms[std::size_t(g)];
                for (int k = 0; k < n; ++k)
                {
                    objectPoint[k] = transform.transformPoint(points[k]);
                }
                float* row = objectRows.data() + rowOffsets[std::size_t(g)];
                const std::size_t rowLength = std::size_t(GuideRowLength(n));
                for (int k = 0; k < n; ++k)
                {
                    for (std::size_t c = 0; c < 3u; ++c)
                    {
                        row[c * rowLength + std::size_t(k)] = objectPoint[k][int(c)];
                    }
                }
                if (segment && n >= 3)
                {
                    Vector3* locals = segmentLocals.data() + offsets[std::size_t(g)];
                    for (int k = 2; k < n; ++k)
                    {
                        locals[k] = SegmentLocal(objectPoint, k);
                    }
                }
            }
        },
        GuideReadGrain);
}

void HairFromGuidesGenerator::GuideCache::ReadChannels(const IHair& guides, const StrandPass& pass)
{
    if (pass.perStrand && pass.perStrandChannels > 0)
    {
        perStrandChannels = pass.perStrandChannels;
        perStrandData.assign(std::size_t(pass.perStrandChannels) * std::size_t(guideCount), 0.0f);
        for (int c = 0; c < pass.perStrandChannels; ++c)
        {
            guides.GetStrandChannelData(IHair::StrandDataType::PerStrand, c, 0, guideCount,
                                        perStrandData.data() + std::size_t(c) * std::size_t(guideCount));
        }
    }
    if (pass.perVertex && pass.perVertexChannels > 0)
    {
        perVertexChannels = pass.perVertexChannels;
        guideVertexCount = std::max(guides.GetVertexCount(), 0);
        firstVertices.assign(std::size_t(guideCount), 0);
        if (guideCount > 0 && !guides.GetStrandFirstVertexIndices(0, guideCount, firstVertices.data()))
        {
            std::fill(firstVertices.begin(), firstVertices.end(), 0);
        }
        const std::size_t vertices = std::size_t(guideVertexCount);
        perVertexData.assign(std::size_t(pass.perVertexChannels) * vertices, 0.0f);
        for (int c = 0; c < pass.perVertexChannels; ++c)
        {
            guides.GetStrandChannelData(IHair::StrandDataType::PerVertex, c, 0, guideVertexCount,
                                        perVertexData.data() + std::size_t(c) * vertices);
        }
    }
}

void HairFromGuidesGenerator::GuideCache::ReadGroups(const IHair& guides, bool wanted)
{
    groups = wanted;
    if (wanted)
    {
        groupValues.assign(std::size_t(guideCount), 0);
        if (guideCount > 0 && !guides.GetStrandGroups(0, guideCount, groupValues.data()))
        {
            std::fill(groupValues.begin(), groupValues.end(), 0);
        }
    }
}

void HairFromGuidesGenerator::GuideCache::ReadWeightFactors(const IHair& guides,
                                                            const Plugins::MeshValueSource& channel)
{
    if (channel.type == Plugins::MeshValueSource::Type_None)
    {
        return;
    }
    weightFactors = true;
    weightFactorValues.assign(std::size_t(guideCount), 0.0f);
    const int index = channel.index;
    if (index < 0 || index >= guides.GetStrandChannelCount(IHair::StrandDataType::PerStrand) ||
        (guideCount > 0 && !guides.GetStrandChannelData(IHair::StrandDataType::PerStrand, index, 0, guideCount,
                                                        weightFactorValues.data())))
    {
        std::fill(weightFactorValues.begin(), weightFactorValues.end(), 0.0f);
    }
}

bool HairFromGuidesGenerator::PrepareGuideCache(GuideCache& cache) const
{
    const IHair& guides = *guides_;
    const bool segment = GetIntValue(Parameter_Interpolation2) == Interpolation_Segment;
    cache.ReadLayout(guides, segment);
    const bool pointsRead = cache.ReadPoints(guides, segment);
    cache.ReadChannels(guides, *strandPass_);
    cache.ReadGroups(guides, strandPass_->groups);
    cache.ReadWeightFactors(guides, guideWeightsChannel_);
    return pointsRead;
}

bool HairFromGuidesGenerator::BlendsInOneSweep(const GuideCache& cache, int count, const int* indices,
                                               int pointCount) const
{
    const int method = strandPass_->method;
    if (method == Interpolation_Polar || method == Interpolation_Segment || interpolateStrandLength_ || count <= 0 ||
        !TakesEverySampleInTurn(pointCount, pointCount))
    {
        return false;
    }
    for (int i = 0; i < count; ++i)
    {
        if (cache.pointCounts[std::size_t(indices[i])] != pointCount)
        {
            return false;
        }
    }
    return true;
}

void HairFromGuidesGenerator::InterpolateCached(const GuideCache& cache, int count, const int* indices,
                                                const float* weights, const StrandTransform& transform,
                                                const StrandTransform& inverse, Vector3* points, int pointCount,
                                                CachedScratch& scratch) const
{
    if (BlendsInOneSweep(cache, count, indices, pointCount))
    {
        scratch.guideRows.resize(std::size_t(count));
        for (int i = 0; i < count; ++i)
        {
            scratch.guideRows[std::size_t(i)] =
                GuideRows{cache.objectRows.data() + cache.rowOffsets[std::size_t(indices[i])]};
        }
        BlendGuidesIntoFrame(scratch.guideRows.data(), weights, count, inverse, points, pointCount);
        return;
    }
    scratch.shapes.resize(std::size_t(count));
    scratch.rotated.resize(std::size_t(count));
    scratch.objectPoints.resize(std::size_t(count));
    const bool segment = !cache.segmentLocals.empty();
    scratch.segmentLocals.resize(segment ? std::size_t(count) : 0u);
    for (int i = 0; i < count; ++i)
    {
        const int g = indices[i];
        GuideShape& shape = scratch.shapes[std::size_t(i)];
        shape.points = cache.strandPoints.data() + cache.offsets[std::size_t(g)];
        shape.pointCount = cache.pointCounts[std::size_t(g)];
        shape.transform = cache.transforms[std::size_t(g)];
        scratch.objectPoints[std::size_t(i)] = cache.objectPoints.data() + cache.offsets[std::size_t(g)];
        if (segment)
        {
            scratch.segmentLocals[std::size_t(i)] = cache.segmentLocals.data() + cache.offsets[std::size_t(g)];
        }
    }
    Interpolate(strandPass_->method, interpolateStrandLength_, scratch.shapes.data(), scratch.objectPoints.data(),
                segment ? scratch.segmentLocals.data() : nullptr, count, weights, transform, inverse, points,
                pointCount, scratch.rotated.data());
}

void HairFromGuidesGenerator::InterpolateStrand(const GuideShape* guides, int count, const float* weights,
                                                const StrandTransform& transform, Vector3* points, int pointCount) const
{
    std::vector<GuideShape> rotated(static_cast<std::size_t>(std::max(count, 0)));
    Interpolate(GetIntValue(Parameter_Interpolation2), interpolateStrandLength_, guides, nullptr, nullptr, count,
                weights, transform, InverseOf(transform), points, pointCount, rotated.data());
}

bool HairFromGuidesGenerator::InterpolateStrand(const IHair& guides, int count, const int* indices,
                                                const float* weights, const StrandTransform& transform, Vector3* points,
                                                int pointCount) const
{
    const int guideCount = guides.GetStrandCount();
    if (count >= 2 && (indices[count - 1] < 0 || indices[count - 1] >= guideCount))
    {
        --count;
    }
    std::vector<std::vector<Vector3>> guidePoints(static_cast<std::size_t>(std::max(count, 0)));
    std::vector<GuideShape> shapes(static_cast<std::size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i)
    {
        const int g = indices[i];
        int n = 0;
        if (g < 0 || g >= guideCount || !guides.GetStrandPointCounts(g, 1, &n) || n < 2)
        {
            return false;
        }
        guidePoints[std::size_t(i)].resize(std::size_t(n));
        if (!guides.GetStrandPoints(g, 0, n, guidePoints[std::size_t(i)].data(), CoordinateSpace_Strand))
        {
            return false;
        }
        shapes[std::size_t(i)].points = guidePoints[std::size_t(i)].data();
        shapes[std::size_t(i)].pointCount = n;
        shapes[std::size_t(i)].transform = StrandTransform::Identity();
        if (guides.HasStrandToObjectTransforms() &&
            !guides.GetStrandToObjectTransforms(g, 1, &shapes[std::size_t(i)].transform))
        {
            shapes[std::size_t(i)].transform = StrandTransform::Identity();
        }
    }
    InterpolateStrand(shapes.data(), count, weights, transform, points, pointCount);
    return true;
}

bool HairFromGuidesGenerator::UpdateState()
{
    if (!ZANTIV_CHECK(guides_ != nullptr) || !ZANTIV_CHECK(roots_ != nullptr) || !ZANTIV_CHECK(hair_ != nullptr))
    {
        return false;
    }
    IHair& output = *hair_;
    if (!HasUsableGuides())
    {
        output.SetStrandCount(0);
        output.SetVertexCount(0);
        return false;
    }
    if (guides_->GetVertexCount() == 0)
    {
        output.SetVertexCount(0);
        output.InvalidateCaches();
        return true;
    }
    PrepareInputs();
    const bool keep = output.HasSurfaceDependency();

    StrandPass pass;
    pass.method = GetIntValue(Parameter_Interpolation2);
    pass.guideCount = GetIntValue(Parameter_InterpolationGuideCount);
    ReadRoots(pass);
    FindEntryGuides(pass);
    const int strandCount = ChooseRoots(pass, keep);
    roots_->SetUsesStrandIds(true);
    output.SetStrandCount(strandCount);
    int vertexCount = 0;
    if (!SizeStrands(pass, strandCount, vertexCount))
    {
        return false;
    }
    if (vertexCount == 0)
    {
        output.SetStrandCount(0);
        return true;
    }
    SizeVertices(pass, vertexCount);
    WriteRootRecords(pass, strandCount, keep);
    GenerateTextureCoordinates(&output, GetIntValue(Parameter_TextureGenerationMethod));
    StandStrandsOnRoots(pass, strandCount);
    PrepareChannels(pass);
    if (pass.method == Interpolation_Polar && !output.HasStrandToObjectTransforms())
    {
        ZANTIV_LOG_ERROR(
            "Polar interpolation method requires hair to have strand to object transforms to work properly.");
    }
    UnshareOutputArrays(pass);
    auto* common = dynamic_cast<CommonHairSA*>(&output);
    if (common != nullptr && StoresPointsInPlace(*common))
    {
        pass.storedPoints = common->GetStoredVerticesForWriting();
        pass.storedVertexCount = common->GetVertexCount();
    }
    pass.layout = StrandOffsets(output);

    strandPass_ = &pass;
    GuideCache cache;
    const bool cached = PrepareGuideCache(cache);
    const int outputStrands = output.GetStrandCount();
    // Points go in place over the pass's own layout: the vertex-to-strand table is then written with them. Unset
    // positions that would not (never so for the hair that left them unset) are zeroed first.
    const bool inPlace = pass.storedPoints != nullptr && pass.layout.GetStrandCount() == outputStrands;
    if (pass.unsetPoints && !inPlace)
    {
        ParallelFill(common->GetStoredVerticesForWriting(), std::size_t(common->GetVertexCount()), StrandOrigin);
        pass.unsetPoints = false;
    }
    if (inPlace)
    {
        pass.vertexStrands = common->BeginVertexStrandIndexWrite();
    }
    // Each task sets up its range of strands once: tasks of many strands.
    const bool generated = ParallelFor(
        0, outputStrands, [&](int first, int last) { GenerateStrandsThread(unsigned(first), unsigned(last), cache); },
        SetUpTaskGrain(outputStrands));
    strandPass_ = nullptr;

    if (pass.vertexStrands != nullptr && generated)
    {
        common->EndVertexStrandIndexWrite();
    }
    output.ValidateVertexStrandIndices();
    output.InvalidateCaches();
    return cached && generated;
}

bool HairFromGuidesGenerator::StoresPointsInPlace(const CommonHairSA& output)
{
    return output.GetCoordinateSpace() == CoordinateSpace_Strand || !output.HasStrandToObjectTransforms();
}

void HairFromGuidesGenerator::SizeVertices(StrandPass& pass, int vertexCount)
{
    IHair& output = *hair_;
    auto* common = dynamic_cast<CommonHairSA*>(&output);
    // The project's own hair keeps every array as it is when its vertex count stays (setting it would only drop its
    // vertex-to-strand table, which the same topologies make again).
    if (common != nullptr && output.GetVertexCount() == vertexCount)
    {
        return;
    }
    // Points the pass writes in place need no zeros first: nothing converts them before the pass (the output
    // already stores strand space).
    if (common != nullptr && StoresPointsInPlace(*common))
    {
        common->SetVertexCountForOverwrite(vertexCount);
        pass.unsetPoints = true;
        return;
    }
    output.SetVertexCount(vertexCount);
}

bool HairFromGuidesGenerator::HasUsableGuides() const
{
    const IHair& guides = *guides_;
    const int required = GetRequiredGuideCount();
    const int guideCount = std::max(guides.GetStrandCount(), 0);
    if (guideCount < required || guideCount == 0)
    {
        ZANTIV_LOG_ERROR("I need at least {} sparse roots to work with.", required);
        return false;
    }
    if (!guides.UsesStrandTopology() && guides.GetGlobalStrandPointCount() == 0)
    {
        ZANTIV_LOG_ERROR("Incoming guides contain no vertex information.");
        return false;
    }
    return true;
}

void HairFromGuidesGenerator::PrepareInputs()
{
    if (auto* outputBase = dynamic_cast<HairBaseSA*>(hair_); outputBase != nullptr)
    {
        outputBase->rootOffsetBase_ = GetFloatValue(Parameter_DisplacementMapMinimumValue);
    }
    if (auto* guidesBase = dynamic_cast<HairBaseSA*>(guides_); guidesBase != nullptr && distributionMesh_ != nullptr)
    {
        guidesBase->UpdateStrandTransformationsIfNeeded(distributionMesh_, true);
    }
}

void HairFromGuidesGenerator::ReadRoots(StrandPass& pass) const
{
    const IHair& roots = *roots_;
    const int rootCount = std::max(roots.GetStrandCount(), 0);
    ReadRootIds(pass, rootCount);
    ReadRootSurface(pass, rootCount);
    // Without readable entries every root has none.
    pass.entryOffsets.resize(std::size_t(rootCount) + 1u);
    const auto noEntries = [&]
    {
        pass.entries = StrandPass::EntryView{};
        std::fill(pass.entryOffsets.begin(), pass.entryOffsets.end(), 0u);
    };
    // The entries where the roots keep them when their table starts at the first root's (so that the offsets are
    // the stored first entries), else copied with the offsets.
    const unsigned* firstEntries = nullptr;
    const GuideDependency2* pairs = nullptr;
    std::size_t pairCount = 0;
    const auto* common = dynamic_cast<const CommonHairSA*>(&roots);
    const bool inPlace = rootCount > 0 && common != nullptr && roots_ != hair_ &&
                         common->GetGuideEntriesInPlace(firstEntries, pairs, pairCount) && firstEntries[0] == 0u &&
                         pairCount <= std::size_t(std::numeric_limits<int>::max());
    int total = 0;
    UnsetVector<int> offsets;
    if (inPlace)
    {
        total = int(pairCount);
        pass.entries = StrandPass::EntryView{pairs, pairCount};
    }
    else
    {
        if (rootCount <= 0 || !roots.GetStrandData(IHair::StrandDataKind_GuideEntryCount, 0, rootCount, &total) ||
            total < 0)
        {
            noEntries();
            return;
        }
        offsets.resize(static_cast<std::size_t>(rootCount));
        pass.entryCopy.resize(std::size_t(total));
        GuideDependencyEntriesOutput record{offsets.data(), unsigned(total), pass.entryCopy.data()};
        if (!roots.GetStrandData(IHair::StrandDataKind_GuideEntries, 0, rootCount, &record))
        {
            noEntries();
            return;
        }
        pass.entries = StrandPass::EntryView{pass.entryCopy.data(), pass.entryCopy.size()};
    }
    // Offsets clamped to the entries and made non-decreasing from the end. Clamped in parallel blocks, each offset
    // stored and compared with the one before in one pass (a block's last with the next block's first); offsets that
    // already never decrease (as a hair stores them) need nothing more.
    std::atomic<bool> ordered{true};
    const auto clampBlock = [&](const auto* source, int first, int last)
    {
        const auto clamped = [&](int r)
        { return r < rootCount ? unsigned(std::min(std::max(int(source[r]), 0), total)) : unsigned(total); };
        unsigned previous = clamped(first);
        pass.entryOffsets[std::size_t(first)] = previous;
        bool blockOrdered = true;
        for (int r = first + 1; r < last; ++r)
        {
            const unsigned offset = unsigned(std::min(std::max(int(source[r]), 0), total));
            pass.entryOffsets[std::size_t(r)] = offset;
            blockOrdered &= previous <= offset;
            previous = offset;
        }
        if (!blockOrdered || previous > clamped(last))
        {
            ordered.store(false, std::memory_order_relaxed);
        }
    };
    const auto clamp = [&](int first, int last)
    {
        if (inPlace)
        {
            clampBlock(firstEntries, first, last);
        }
        else
        {
            clampBlock(offsets.data(), first, last);
        }
    };
    static_cast<void>(RunInRootBlocks(rootCount, clamp)); // plain arithmetic: cannot throw
    pass.entryOffsets[std::size_t(rootCount)] = unsigned(total);
    for (int r = rootCount - 1; !ordered.load() && r >= 0; --r)
    {
        pass.entryOffsets[std::size_t(r)] =
            std::min(pass.entryOffsets[std::size_t(r)], pass.entryOffsets[std::size_t(r) + 1u]);
    }
}

void HairFromGuidesGenerator::ReadRootIds(StrandPass& pass, int rootCount) const
{
    const IHair& roots = *roots_;
    pass.rootCount = rootCount;
    const auto* common = dynamic_cast<const CommonHairSA*>(&roots);
    if (rootCount > 0 && roots.HasStrandIds() && common != nullptr && roots_ != hair_)
    {
        pass.rootIds = common->GetStrandIdsInPlace(0, rootCount);
        if (pass.rootIds != nullptr)
        {
            return;
        }
    }
    pass.rootIdCopy.resize(static_cast<std::size_t>(rootCount));
    pass.rootIds = pass.rootIdCopy.data();
    if (rootCount > 0 && (!roots.HasStrandIds() || !roots.GetStrandIds(0, rootCount, pass.rootIdCopy.data())))
    {
        for (int r = 0; r < rootCount; ++r)
        {
            pass.rootIdCopy[std::size_t(r)] = unsigned(r);
        }
    }
}

void HairFromGuidesGenerator::ReadRootSurface(StrandPass& pass, int rootCount) const
{
    const IHair& roots = *roots_;
    const auto* base = dynamic_cast<const HairBaseSA*>(&roots);
    if (rootCount > 0 && roots.HasSurfaceDependency() && base != nullptr && roots_ != hair_)
    {
        pass.rootSurface = base->GetSurfaceDependenciesInPlace(0, rootCount);
        if (pass.rootSurface != nullptr)
        {
            return;
        }
    }
    pass.rootSurfaceCopy.resize(static_cast<std::size_t>(rootCount));
    pass.rootSurface = pass.rootSurfaceCopy.data();
    if (rootCount > 0 &&
        (!roots.HasSurfaceDependency() || !roots.GetSurfaceDependencies(0, rootCount, pass.rootSurfaceCopy.data())))
    {
        std::fill(pass.rootSurfaceCopy.begin(), pass.rootSurfaceCopy.end(), MeshSurfacePosition{-1, StrandOrigin});
    }
}

void HairFromGuidesGenerator::FindEntryGuides(StrandPass& pass) const
{
    const IHair& guides = *guides_;
    const int guideCount = std::max(guides.GetStrandCount(), 0);
    const int entryCount = int(pass.entries.size());
    // The pass reads the guides where the memo keeps them: found again into that array, or left there as they are.
    EntryGuideMemo& memo = entryGuideMemo_;
    if (entryCount == 0)
    {
        memo.valid = false;
        memo.entryGuides.clear();
        pass.entryGuides = memo.entryGuides.data();
        return;
    }
    const bool ids = guides.HasStrandIds();
    std::vector<unsigned> guideIds(ids ? std::size_t(guideCount) : 0u);
    const bool idsRead = ids && guideCount > 0 && guides.GetStrandIds(0, guideCount, guideIds.data());
    if (memo.valid && memo.guideCount == guideCount && memo.guideIdsUsed == ids && (!ids || idsRead) &&
        memo.guideIds == guideIds && EntriesAreKept(pass, memo))
    {
        pass.entryGuides = memo.entryGuides.data();
        return;
    }
    // Not kept while it is being written (a throw below leaves it invalid). Both arrays are written whole by the
    // look-up's blocks.
    memo.valid = false;
    ResizeUnset(memo.entryGuides, std::size_t(entryCount));
    ResizeUnset(memo.entryIds, std::size_t(entryCount));
    const bool found = LookUpEntryGuides(pass, memo.entryGuides.data(), memo.entryIds.data(), guideCount, ids,
                                         idsRead ? guideIds.data() : nullptr);
    pass.entryGuides = memo.entryGuides.data();
    memo.guideCount = guideCount;
    memo.guideIdsUsed = ids;
    memo.guideIds = std::move(guideIds);
    // Kept only when every entry was looked up and the guides' ids (if they count) could be read, so that the next
    // pass can compare them.
    memo.valid = found && (!ids || idsRead);
}

bool HairFromGuidesGenerator::EntriesAreKept(const StrandPass& pass, const EntryGuideMemo& memo)
{
    const std::size_t count = pass.entries.size();
    if (memo.entryIds.size() != count || memo.entryGuides.size() != count)
    {
        return false;
    }
    // Compared block by block in parallel.
    std::atomic<bool> same{true};
    const bool compared =
        RunInRootBlocks(int(count),
                        [&](int first, int last)
                        {
                            bool blockSame = true;
                            for (int e = first; e < last; ++e)
                            {
                                blockSame &= pass.entries[std::size_t(e)].guideIndex == memo.entryIds[std::size_t(e)];
                            }
                            if (!blockSame)
                            {
                                same.store(false, std::memory_order_relaxed);
                            }
                        });
    return compared && same.load();
}

bool HairFromGuidesGenerator::LookUpEntryGuides(const StrandPass& pass, int* entryGuides, int* entryIds, int guideCount,
                                                bool ids, const unsigned* guideIds) const
{
    const IHair& guides = *guides_;
    const int entryCount = int(pass.entries.size());
    // Entries far outnumber the guides: their ids are looked up in a table of the guides' own.
    StrandIndexById table;
    const bool tabled = ids && guideIds != nullptr && table.Build(guideIds, guideCount);
    // Each block of entries finds its own guides.
    const auto find = [&](int first, int last)
    {
        if (tabled)
        {
            // One pass: the table gives an index below guideCount or -1, which needs no clamping.
            for (int e = first; e < last; ++e)
            {
                const int reference = pass.entries[std::size_t(e)].guideIndex;
                entryIds[e] = reference;
                entryGuides[e] = table.Find(unsigned(reference));
            }
            return;
        }
        for (int e = first; e < last; ++e)
        {
            entryIds[e] = pass.entries[std::size_t(e)].guideIndex;
        }
        int* found = entryGuides + first;
        if (ids)
        {
            unsigned references[RootBlock];
            for (int e = first; e < last; ++e)
            {
                references[e - first] = unsigned(pass.entries[std::size_t(e)].guideIndex);
            }
            std::fill(found, found + (last - first), -1);
            guides.GetStrandIndices(references, last - first, found);
        }
        else
        {
            for (int e = first; e < last; ++e)
            {
                found[e - first] = int(unsigned(pass.entries[std::size_t(e)].guideIndex));
            }
        }
        for (int e = first; e < last; ++e)
        {
            int& guide = entryGuides[e];
            if (guide < 0 || guide >= guideCount)
            {
                guide = -1;
            }
        }
    };
    if (!RunInRootBlocks(entryCount, find))
    {
        std::fill(entryGuides, entryGuides + entryCount, -1);
        return false;
    }
    return true;
}

int HairFromGuidesGenerator::ChooseRoots(StrandPass& pass, bool keep) const
{
    // Thinning by a per-strand channel of the guides: a root stays when its first guide's value passes the root's
    // own random threshold, drawn at its strand id so that it does not depend on the other roots.
    const int rootCount = pass.rootCount;
    const bool thinning = distributionChannel_.type == Plugins::MeshValueSource::Type_PerStrand && keep;
    if (!thinning)
    {
        return rootCount;
    }
    const IHair& guides = *guides_;
    const int guideCount = std::max(guides.GetStrandCount(), 0);
    const RandomSeed seed(seedTag_, generatorStream_, 2049, std::uint32_t(randomSeed_));
    const int channel = distributionChannel_.index;
    const bool readable = channel >= 0 && channel < guides.GetStrandChannelCount(IHair::StrandDataType::PerStrand);
    std::vector<float> values(static_cast<std::size_t>(guideCount), 0.0f);
    if (readable)
    {
        guides.GetStrandChannelData(IHair::StrandDataType::PerStrand, channel, 0, guideCount, values.data());
    }
    for (int r = 0; r < rootCount; ++r)
    {
        const int guide = pass.FirstGuideOf(r);
        const float value = guide >= 0 ? values[std::size_t(guide)] : 0.0f;
        if (value >= seed.GetFloatAt(pass.rootIds[std::size_t(r)]) + 1e-5f)
        {
            pass.rootOf.push_back(r);
        }
    }
    return int(pass.rootOf.size());
}

bool HairFromGuidesGenerator::SizeStrands(const StrandPass& pass, int strandCount, int& vertexCount)
{
    const IHair& guides = *guides_;
    IHair& output = *hair_;
    vertexCount = 0;
    if (!output.UsesStrandTopology())
    {
        int global = -1;
        if (!guides.GetStrandPointCounts(0, 1, &global))
        {
            global = -1;
        }
        output.SetGlobalStrandPointCount(global);
        vertexCount = global > 0 ? global * strandCount : 0;
        return true;
    }
    const int guideCount = std::max(guides.GetStrandCount(), 0);
    std::vector<int> guidePointCounts(static_cast<std::size_t>(guideCount), 0);
    if (!guides.GetStrandPointCounts(0, guideCount, guidePointCounts.data()))
    {
        std::fill(guidePointCounts.begin(), guidePointCounts.end(), 0);
    }
    // A strand whose guide is missing stays at the origin with the point count of guide 0, as it would
    // without topology.
    const int missingGuideCount = guideCount > 0 ? std::max(guidePointCounts[0], 0) : 0;
    // Point counts and the sum of each block of strands in parallel, the blocks' first vertices in order, then each
    // strand's first vertex within its block in parallel again.
    UnsetVector<StrandTopology> topologies(static_cast<std::size_t>(strandCount));
    std::vector<long long> blockFirst(std::size_t((strandCount + RootBlock - 1) / RootBlock) + 1u, 0);
    static_cast<void>(RunInRootBlocks(strandCount,
                                      [&](int first, int last)
                                      {
                                          long long sum = 0;
                                          for (int i = first; i < last; ++i)
                                          {
                                              const int guide = pass.FirstGuideOf(pass.RootOf(i));
                                              const int count = guide >= 0
                                                                    ? std::max(guidePointCounts[std::size_t(guide)], 0)
                                                                    : missingGuideCount;
                                              topologies[std::size_t(i)].pointCount = count;
                                              sum += count;
                                          }
                                          blockFirst[std::size_t(first / RootBlock) + 1u] = sum;
                                      }));
    for (std::size_t b = 1; b < blockFirst.size(); ++b)
    {
        blockFirst[b] += blockFirst[b - 1];
    }
    const long long total = blockFirst.back();
    static_cast<void>(RunInRootBlocks(strandCount,
                                      [&](int first, int last)
                                      {
                                          long long vertex = blockFirst[std::size_t(first / RootBlock)];
                                          for (int i = first; i < last; ++i)
                                          {
                                              topologies[std::size_t(i)].firstVertexIndex = int(vertex);
                                              vertex += topologies[std::size_t(i)].pointCount;
                                          }
                                      }));
    if (total > std::numeric_limits<int>::max())
    {
        ZANTIV_LOG_ERROR("Too many vertices to generate: {}", total);
        output.SetStrandCount(0);
        output.SetVertexCount(0);
        return false;
    }
    if (strandCount > 0 && !KeepsTopologies(output, topologies.data(), strandCount))
    {
        output.SetStrandTopologies(0, strandCount, topologies.data());
    }
    vertexCount = int(total);
    return true;
}

void HairFromGuidesGenerator::WriteRootRecords(const StrandPass& pass, int strandCount, bool keep)
{
    IHair& output = *hair_;
    if (strandCount <= 0)
    {
        return;
    }
    output.SetUsesStrandIds(true);
    // Every root becomes the strand of its index, with its entries in order from the first: the pass's own arrays
    // are the records.
    const bool identity = pass.rootOf.empty() && strandCount == pass.rootCount && pass.entryOffsets.front() == 0u &&
                          pass.entryOffsets.back() == pass.entries.size();
    if (identity)
    {
        // The project's own hairs share the roots' ids and entries (nothing down the stack writes them) instead of
        // copying them; the surface positions are copied, as grounding operators write them.
        auto* common = dynamic_cast<CommonHairSA*>(&output);
        const auto* roots = dynamic_cast<const CommonHairSA*>(roots_);
        const bool shares = common != nullptr && roots != nullptr && roots_ != hair_;
        if (output.HasSurfaceDependency())
        {
            output.SetSurfaceDependencies(0, strandCount, pass.rootSurface);
        }
        if (keep)
        {
            output.SetHasGuideDependency(true);
            if (!shares || !common->ShareGuideEntriesOf(*roots))
            {
                const GuideDependencyEntriesInput input{pass.entryOffsets.data(), int(pass.entries.size()),
                                                        pass.entries.data()};
                output.SetStrandData(IHair::StrandDataKind_SetGuideEntries, 0, strandCount, &input);
            }
        }
        if (!shares || !common->ShareStrandIdsOf(*roots))
        {
            output.SetStrandIds(0, strandCount, pass.rootIds);
        }
        return;
    }
    std::vector<unsigned> ids(static_cast<std::size_t>(strandCount));
    std::vector<MeshSurfacePosition> surface(static_cast<std::size_t>(strandCount));
    std::vector<unsigned> offsets(static_cast<std::size_t>(strandCount));
    std::vector<GuideDependency2> entries;
    entries.reserve(pass.entries.size());
    for (int i = 0; i < strandCount; ++i)
    {
        const int r = pass.RootOf(i);
        ids[std::size_t(i)] = pass.rootIds[std::size_t(r)];
        surface[std::size_t(i)] = pass.rootSurface[std::size_t(r)];
        offsets[std::size_t(i)] = unsigned(entries.size());
        entries.insert(entries.end(), pass.entries.begin() + pass.entryOffsets[std::size_t(r)],
                       pass.entries.begin() + pass.entryOffsets[std::size_t(r) + 1u]);
    }
    if (output.HasSurfaceDependency())
    {
        output.SetSurfaceDependencies(0, strandCount, surface.data());
    }
    if (keep)
    {
        output.SetHasGuideDependency(true);
        const GuideDependencyEntriesInput input{offsets.data(), int(entries.size()), entries.data()};
        output.SetStrandData(IHair::StrandDataKind_SetGuideEntries, 0, strandCount, &input);
    }
    output.SetStrandIds(0, strandCount, ids.data());
}

void HairFromGuidesGenerator::StandStrandsOnRoots(const StrandPass& pass, int strandCount)
{
    IHair& output = *hair_;
    HairBaseSA* outputBase = dynamic_cast<HairBaseSA*>(&output);
    if (outputBase == nullptr)
    {
        return;
    }
    if (output.HasStrandToObjectTransforms() && !output.HasSurfaceDependency())
    {
        // The transforms stand each strand on its root: the roots' positions serve for this one update.
        output.SetHasSurfaceDependency(true);
        output.SetStrandCount(strandCount);
        std::vector<MeshSurfacePosition> surface(static_cast<std::size_t>(strandCount));
        for (int i = 0; i < strandCount; ++i)
        {
            surface[std::size_t(i)] = pass.rootSurface[std::size_t(pass.RootOf(i))];
        }
        output.SetSurfaceDependencies(0, strandCount, surface.data());
        outputBase->UpdateStrandTransformationsFromDistributionMesh(distributionMesh_, 0, -1, true, true);
        output.SetHasSurfaceDependency(false);
    }
    else if (output.HasStrandToObjectTransforms() && distributionMesh_ != nullptr &&
             outputBase->AreStrandTransformationsComputed())
    {
        // The strands are new: their frames come from the mesh at their roots, also on an output hair that
        // computed frames for other roots before. (A hair that never computed them does so just below, once.)
        outputBase->UpdateStrandTransformationsFromDistributionMesh(distributionMesh_, 0, -1, true, true);
    }
    outputBase->UpdateStrandTransformationsIfNeeded(distributionMesh_, true);
}

void HairFromGuidesGenerator::PrepareChannels(StrandPass& pass)
{
    const IHair& guides = *guides_;
    IHair& output = *hair_;
    pass.perStrand = GetBoolValue(Parameter_GeneratePerStrandData);
    pass.perVertex = GetBoolValue(Parameter_GeneratePerVertexData);
    auto copyChannels = [&](IHair::StrandDataType type)
    {
        const int count = guides.GetStrandChannelCount(type);
        output.SetStrandChannelCount(type, count);
        if (count > 0)
        {
            std::vector<StrandChannelName> names(static_cast<std::size_t>(count));
            if (guides.GetStrandChannelNames(type, 0, count, names.data()))
            {
                output.SetStrandChannelNames(type, 0, count, names.data());
            }
        }
    };
    if (pass.perStrand)
    {
        copyChannels(IHair::StrandDataType::PerStrand);
    }
    if (pass.perVertex)
    {
        copyChannels(IHair::StrandDataType::PerVertex);
    }
    output.SetHasStrandGroups(guides.HasStrandGroups());
    pass.perStrandChannels = output.GetStrandChannelCount(IHair::StrandDataType::PerStrand);
    pass.perVertexChannels = pass.perVertex ? output.GetStrandChannelCount(IHair::StrandDataType::PerVertex) : 0;
    pass.groups = output.HasStrandGroups();
}

void HairFromGuidesGenerator::UnshareOutputArrays(const StrandPass& pass)
{
    // Arrays the loop writes are made unshared here, on the calling thread.
    IHair& output = *hair_;
    Vector3 vertex;
    if (output.GetVertices(0, 1, &vertex, output.GetCoordinateSpace()))
    {
        output.SetVertices(0, 1, &vertex, output.GetCoordinateSpace());
    }
    for (IHair::StrandDataType type : {IHair::StrandDataType::PerStrand, IHair::StrandDataType::PerVertex})
    {
        for (int c = 0; c < output.GetStrandChannelCount(type); ++c)
        {
            float value = 0.0f;
            if (output.GetStrandChannelData(type, c, 0, 1, &value))
            {
                output.SetStrandChannelData(type, c, 0, 1, &value);
            }
        }
    }
    int group = 0;
    if (pass.groups && output.GetStrandGroups(0, 1, &group))
    {
        output.SetStrandGroups(0, 1, &group);
    }
}

// One range of output strands of a strand pass: the range's point counts, first vertices and transforms read at
// once, scratch that every strand of the range reuses, and the per-strand values written at the end.
struct HairFromGuidesGenerator::StrandRange
{
    StrandRange(const HairFromGuidesGenerator& owner, const GuideCache& guideCache, int first, int count)
        : generator(owner)
        , pass(*owner.strandPass_)
        , cache(guideCache)
        , output(*owner.hair_)
        , firstStrand(first)
        , rangeCount(count)
        , circle(owner.UsesCircleGuideArea())
        , sweeps(pass.method != Interpolation_Polar && pass.method != Interpolation_Segment &&
                 !owner.interpolateStrandLength_)
        , perStrandChannels(pass.perStrand ? pass.perStrandChannels : 0)
        , perVertexChannels(pass.perVertex ? pass.perVertexChannels : 0)
        , perStrandValues(std::size_t(perStrandChannels) * std::size_t(count), 0.0f)
        , groupValues(pass.groups ? std::size_t(count) : 0u, 0)
    {
    }

    // The range's point counts, first vertices and transforms (none, -1 and identity where unreadable). The
    // transforms are read where the output keeps them when it can give them so; else copied.
    void ReadRange()
    {
        TakeLayout();
        if (output.HasStrandToObjectTransforms())
        {
            const auto* base = dynamic_cast<const HairBaseSA*>(&output);
            transforms = base != nullptr ? base->GetStrandToObjectTransformsInPlace(firstStrand, rangeCount) : nullptr;
            if (transforms != nullptr)
            {
                return;
            }
        }
        transformCopy.assign(std::size_t(rangeCount), StrandTransform::Identity());
        if (output.HasStrandToObjectTransforms() &&
            !output.GetStrandToObjectTransforms(firstStrand, rangeCount, transformCopy.data()))
        {
            std::fill(transformCopy.begin(), transformCopy.end(), StrandTransform::Identity());
        }
        transforms = transformCopy.data();
    }

    // The range's part of the pass's layout; read from the output when the layout does not cover the range.
    void TakeLayout()
    {
        if (firstStrand + rangeCount <= pass.layout.GetStrandCount())
        {
            pointCounts = pass.layout.GetPointCounts() + firstStrand;
            firstVertices = pass.layout.GetFirstVertices() + firstStrand;
            return;
        }
        pointCountCopy.assign(std::size_t(rangeCount), 0);
        firstVertexCopy.assign(std::size_t(rangeCount), -1);
        if (!output.GetStrandPointCounts(firstStrand, rangeCount, pointCountCopy.data()))
        {
            std::fill(pointCountCopy.begin(), pointCountCopy.end(), 0);
        }
        if (!output.GetStrandFirstVertexIndices(firstStrand, rangeCount, firstVertexCopy.data()))
        {
            std::fill(firstVertexCopy.begin(), firstVertexCopy.end(), -1);
        }
        pointCounts = pointCountCopy.data();
        firstVertices = firstVertexCopy.data();
    }

    // Strand j of the range: its guides and weights, its vertex channels and points. A strand without usable
    // guides is reported and put at the origin of its frame.
    void GenerateStrand(int j)
    {
        const int strand = firstStrand + j;
        const int pointCount = std::max(pointCounts[std::size_t(j)], 0);
        const int root = pass.RootOf(strand);
        const unsigned begin = pass.entryOffsets[std::size_t(root)];
        const int entryCount = int(pass.entryOffsets[std::size_t(root) + 1u] - begin);
        const int count = ChooseGuides(begin, entryCount);
        Vector3* const stored = StoredPoints(j, pointCount);
        Vector3* target = stored;
        if (target == nullptr)
        {
            points.resize(std::size_t(pointCount));
            target = points.data();
        }
        bool oneSweep = false;
        if (!ReadGuides(count, pointCount, oneSweep))
        {
            ZANTIV_LOG_ERROR("Cannot generate strand {} because it has a non-existing guide dependency", strand);
            std::fill(target, target + pointCount, Vector3(0.0f, 0.0f, 0.0f));
            if (pointCount > 0 && stored == nullptr)
            {
                output.SetStrandPoints(strand, 0, pointCount, target, CoordinateSpace_Strand);
            }
            return;
        }
        TakeEntryWeights(begin, count, entryCount);
        if (cache.weightFactors)
        {
            ApplyWeightFactors(count);
        }
        if (perVertexChannels > 0 && firstVertices[std::size_t(j)] >= 0)
        {
            BlendVertexChannels(j, count, pointCount);
        }
        if (pointCount > 0)
        {
            const StrandTransform& transform = transforms[j];
            const StrandTransform inverse = InverseOf(transform);
            if (oneSweep)
            {
                // As InterpolateCached blends it (see BlendsInOneSweep), with the rows ReadGuides took.
                BlendGuidesIntoFrame(rows.data(), weights.data(), count, inverse, target, pointCount);
            }
            else
            {
                generator.InterpolateCached(cache, count, indices, weights.data(), transform, inverse, target,
                                            pointCount, scratch);
            }
            if (stored == nullptr)
            {
                output.SetStrandPoints(strand, 0, pointCount, target, CoordinateSpace_Strand);
            }
        }
        TakeLeaderValues(j);
    }

    // Strand j's entries of the vertex-to-strand table when the pass writes it (the layout is the pass's own).
    void WriteVertexStrands(int j) const
    {
        const int first = firstVertices[std::size_t(j)];
        const int pointCount = pointCounts[std::size_t(j)];
        if (pass.vertexStrands == nullptr || first < 0 || pointCount <= 0 ||
            std::int64_t(first) + pointCount > std::int64_t(pass.storedVertexCount))
        {
            return;
        }
        std::fill_n(pass.vertexStrands + first, pointCount, firstStrand + j);
    }

    // Where strand j's pointCount points are stored in the output, when the pass writes them in place; else null.
    Vector3* StoredPoints(int j, int pointCount) const
    {
        const int first = firstVertices[std::size_t(j)];
        if (pass.storedPoints == nullptr || pointCount <= 0 || first < 0 ||
            std::int64_t(first) + pointCount > std::int64_t(pass.storedVertexCount))
        {
            return nullptr;
        }
        return pass.storedPoints + first;
    }

    // The guides of the root's entries as indices (all of them for Circle, else at most the guide count), read where
    // the pass keeps them; a last reference to a guide that does not exist is left out when others remain. Gives
    // their count.
    int ChooseGuides(unsigned begin, int entryCount)
    {
        int count = circle ? entryCount : std::min(entryCount, std::max(pass.guideCount, 0));
        indices = pass.entryGuides + begin;
        if (count >= 2 && indices[count - 1] < 0)
        {
            --count;
        }
        return count;
    }

    // Whether the strand has at least one guide, each existing with two points or more; oneSweep then tells whether
    // the strand is blended in one sweep as BlendsInOneSweep decides it (every guide of the strand's point count),
    // and rows holds the guides' rows for it. One pass over the guides.
    bool ReadGuides(int count, int pointCount, bool& oneSweep)
    {
        bool usable = count > 0;
        bool same = sweeps && TakesEverySampleInTurn(pointCount, pointCount);
        if (rows.size() < std::size_t(count))
        {
            rows.resize(std::size_t(count));
        }
        for (int i = 0; i < count && usable; ++i)
        {
            const int g = indices[std::size_t(i)];
            usable = g >= 0 && cache.pointCounts[std::size_t(g)] >= 2;
            if (usable)
            {
                same = same && cache.pointCounts[std::size_t(g)] == pointCount;
                rows[std::size_t(i)] = GuideRows{cache.objectRows.data() + cache.rowOffsets[std::size_t(g)]};
            }
        }
        oneSweep = usable && same;
        return usable;
    }

    // The entries' weights, scaled to sum to 1 when some entries were left out (all on the first guide when they
    // sum to nearly 0).
    void TakeEntryWeights(unsigned begin, int count, int entryCount)
    {
        // Grown only: the strand's weights are the first count.
        if (weights.size() < std::size_t(count))
        {
            weights.resize(std::size_t(count));
        }
        if (count == entryCount)
        {
            for (int i = 0; i < count; ++i)
            {
                weights[std::size_t(i)] = pass.entries[begin + unsigned(i)].weight;
            }
            return;
        }
        float sum = 0.0f;
        for (int i = 0; i < count; ++i)
        {
            sum += pass.entries[begin + unsigned(i)].weight;
        }
        for (int i = 0; i < count; ++i)
        {
            weights[std::size_t(i)] =
                sum >= 1e-5f ? pass.entries[begin + unsigned(i)].weight / sum : (i == 0 ? 1.0f : 0.0f);
        }
    }

    // The weights scaled by the guides' weight factors (shares of their sum), then made to sum to 1; a sum near 0
    // puts the weight on the first guide.
    void ApplyWeightFactors(int count)
    {
        float factorSum = 0.0f;
        std::vector<float>& factors = channelValues;
        factors.assign(std::size_t(count), 0.0f);
        for (int i = 0; i < count; ++i)
        {
            factors[std::size_t(i)] = cache.weightFactorValues[std::size_t(indices[std::size_t(i)])];
            factorSum += factors[std::size_t(i)];
        }
        if (factorSum < 1e-5f)
        {
            factors[0] = 1.0f;
            factorSum = 1.0f;
        }
        float sum = 0.0f;
        for (int i = 0; i < count; ++i)
        {
            weights[std::size_t(i)] = factors[std::size_t(i)] / factorSum * weights[std::size_t(i)];
            sum += weights[std::size_t(i)];
        }
        if (sum < 1e-5f)
        {
            weights[0] = 1.0f;
            sum = 1.0f;
        }
        for (int i = 0; i < count; ++i)
        {
            weights[std::size_t(i)] /= sum;
        }
    }

    // Each per-vertex channel of strand j: the guides' values at the same share along them, blended by weight.
    void BlendVertexChannels(int j, int count, int pointCount)
    {
        channelValues.assign(std::size_t(pointCount), 0.0f);
        const std::size_t guideVertices = std::size_t(cache.guideVertexCount);
        for (int c = 0; c < perVertexChannels; ++c)
        {
            std::fill(channelValues.begin(), channelValues.end(), 0.0f);
            const float* data = cache.perVertexData.data() + std::size_t(c) * guideVertices;
            for (int i = 0; i < count; ++i)
            {
                const int g = indices[std::size_t(i)];
                const int n = cache.pointCounts[std::size_t(g)];
                const int guideFirst = cache.firstVertices[std::size_t(g)];
                for (int k = 0; k < pointCount; ++k)
                {
                    const std::size_t vertex =
                        std::size_t(guideFirst) + std::size_t(SampleIndex(float(k) / float(pointCount), n));
                    if (guideFirst >= 0 && vertex < guideVertices)
                    {
                        channelValues[std::size_t(k)] += weights[std::size_t(i)] * data[vertex];
                    }
                }
            }
            output.SetStrandChannelData(IHair::StrandDataType::PerVertex, c, firstVertices[std::size_t(j)], pointCount,
                                        channelValues.data());
        }
    }

    // Strand j's per-strand channel values and group: those of its first guide.
    void TakeLeaderValues(int j)
    {
        const int leader = indices[0];
        for (int c = 0; c < perStrandChannels && c < cache.perStrandChannels; ++c)
        {
            perStrandValues[std::size_t(c) * std::size_t(rangeCount) + std::size_t(j)] =
                cache.perStrandData[std::size_t(c) * std::size_t(cache.guideCount) + std::size_t(leader)];
        }
        if (pass.groups)
        {
            groupValues[std::size_t(j)] = cache.groupValues[std::size_t(leader)];
        }
    }

    // The range's per-strand channels and groups.
    void WriteRange()
    {
        for (int c = 0; c < perStrandChannels; ++c)
        {
            output.SetStrandChannelData(IHair::StrandDataType::PerStrand, c, firstStrand, rangeCount,
                                        perStrandValues.data() + std::size_t(c) * std::size_t(rangeCount));
        }
        if (pass.groups)
        {
            output.SetStrandGroups(firstStrand, rangeCount, groupValues.data());
        }
    }

    const HairFromGuidesGenerator& generator;
    const StrandPass& pass;
    const GuideCache& cache;
    IHair& output;
    const int firstStrand;
    const int rangeCount;
    const bool circle;
    // The method blends strands of guides of their own point count in one sweep (see BlendsInOneSweep).
    const bool sweeps;
    const int perStrandChannels;
    const int perVertexChannels;
    std::vector<float> perStrandValues;
    std::vector<int> groupValues;
    // The range's point counts and first vertices: the pass's layout, or the copies.
    const int* pointCounts = nullptr;
    const int* firstVertices = nullptr;
    std::vector<int> pointCountCopy;
    std::vector<int> firstVertexCopy;
    // The range's transforms: the output's own where it keeps them, else transformCopy.
    const StrandTransform* transforms = nullptr;
    std::vector<StrandTransform> transformCopy;
    const int* indices = nullptr; // the strand's guides (see ChooseGuides)
    std::vector<GuideRows> rows;  // their rows (see ReadGuides)
    std::vector<float> weights;   // their weights: the first count (see TakeEntryWeights)
    CachedScratch scratch;
    std::vector<Vector3> points;
    std::vector<float> channelValues;
};

void HairFromGuidesGenerator::GenerateStrandsThread(unsigned first, unsigned end, const GuideCache& cache)
{
    const int rangeCount = int(end) - int(first);
    if (rangeCount <= 0)
    {
        return;
    }
    int done = 0;
    try
    {
        StrandRange range(*this, cache, int(first), rangeCount);
        range.ReadRange();
        for (; done < rangeCount; ++done)
        {
            range.GenerateStrand(done);
            range.WriteVertexStrands(done);
        }
        range.WriteRange();
    }
    catch (...)
    {
        // Points left unset would be read as they are: the strands not made are put at the origin (the pass's
        // layout covers them whenever the points are unset).
        const StrandPass& pass = *strandPass_;
        for (int strand = int(first) + done; pass.unsetPoints && strand < int(end); ++strand)
        {
            const int vertex = pass.layout.GetFirstVertices()[strand];
            const int count = pass.layout.GetPointCounts()[strand];
            if (vertex >= 0 && count > 0 && std::int64_t(vertex) + count <= std::int64_t(pass.storedVertexCount))
            {
                std::fill_n(pass.storedPoints + vertex, count, StrandOrigin);
            }
        }
        throw;
    }
}

} // namespace Hirsuvel
} // namespace Zantiv
