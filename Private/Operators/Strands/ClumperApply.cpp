// Clumping the evaluated hair: stems per clump and sub-clump, then every admitted strand drawn towards its stem.
#include "Private/Operators/Strands/ClumpPointTree.h"
#include "Private/Operators/Strands/Clumper.h"

#include "NativeTools/Assert.h"
#include "NativeTools/Log.h"
#include "NativeTools/Random.h"
#include "Private/ClosestPointOnSegment.h"
#include "Private/CurveManipulator.h"
#include "Private/Frames/LinearInterpolation.h"
#include "Private/Hair/CommonHairSA.h"
#include "Private/Hair/HairBaseSA.h"
#include "Private/Hair/StrandPoints.h"
#include "Private/Hair/UnbuiltArray.h"
#include "Private/Hair/Utilities.h"
#include "Private/Operators/Strands/ClumpPull.h"
#include "Private/Operators/Strands/OperatorUtilities.h"
#include "Private/ParallelFor.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <stdexcept>

namespace Zantiv
{
namespace Hirsuvel
{

namespace
{
// Strands converted to object space at a time before they are clumped.
constexpr int ClumpConversionBlock = 256;

// Strands whose flyaway draws are made together: their random keys read as one range, their blocks encrypted side
// by side.
constexpr int FlyawayDrawBlock = 64;

// The flyaway draw of every strand of [first, last) into out (one a strand): the value GetFloatAt gives at the
// strand's random key.
void DrawFlyawayRange(const IHair& hair, const RandomSeed& seed, int first, int last, float* out)
{
    const bool ids = hair.HasStrandIds();
    unsigned keys[FlyawayDrawBlock];
    std::uint64_t positions[FlyawayDrawBlock];
    std::uint32_t words[FlyawayDrawBlock][4];
    for (int block = first; block < last; block += FlyawayDrawBlock)
    {
        const int count = std::min(FlyawayDrawBlock, last - block);
        if (!ids || !hair.GetStrandIds(block, count, keys))
        {
            for (int k = 0; k < count; ++k)
            {
                keys[k] = GetStrandRandomKey(hair, block + k);
            }
        }
        for (int k = 0; k < count; ++k)
        {
            positions[k] = keys[k];
        }
        seed.GetFirstWords(positions, count, words);
        for (int k = 0; k < count; ++k)
        {
            out[block - first + k] = RandomEngine::WordToFloat(words[k][0]);
        }
    }
}
} // namespace

struct Clumper::StrandScratch
{
    // The strand's points where the hair stores them (object space), when the pass clumps them in place; else
    // null, and the strand is read into points and written back.
    Vector3* stored = nullptr;
    int storedCount = 0;
    std::vector<Vector3> points;
    std::vector<Vector3> incoming;
    // Values a pass works out once for strands of tableCount points, clumped by position along the strand: the
    // closest stem's frames and their origins (three floats a point), and the amount curve at the points' positions,
    // once per point and once per coordinate (null: evaluated per point).
    int tableCount = 0;
    const StrandTransform* stemFrames = nullptr;
    const Vector3* stemCentres = nullptr;
    const float* amounts = nullptr;
    const float* amountCoordinates = nullptr;
    // The operator's settings every strand of the scratch's range reads, read at its first strand.
    bool settingsRead = false;
    bool preserveLengths = false;
    float blending = 0.1f;
    bool setClumpSize = false;
    float clumpSize = 10.0f;
    bool attract = false;
};

namespace
{
// A position along a stem, safe for interpolation: NaN becomes 0, the rest is clamped to [0, 1].
float ClampPosition(float position)
{
    if (!(position >= 0.0f))
    {
        return 0.0f;
    }
    return position > 1.0f ? 1.0f : position;
}

Vector3 RotateAboutZ(const Vector3& v, float theta)
{
    const float c = std::cos(theta);
    const float s = std::sin(theta);
    return Vector3(c * v[0] - s * v[1], s * v[0] + c * v[1], v[2]);
}

// The per-point frames of a strand in object space, as the hair's own vertex frames would be (points in strand
// space, the hair's up vector or the fixed one, then the strand's transform), without writing the hair's frame
// array. Empty when the strand cannot be read.
void GetStrandVertexFrames(const HairBaseSA& hair, int strand, const IPolygonMeshSA* mesh, std::vector<Vector3>& points,
                           std::vector<StrandTransform>& out)
{
    out.clear();
    int count = 0;
    if (strand < 0 || strand >= hair.GetStrandCount() || !hair.GetStrandPointCounts(strand, 1, &count) || count <= 0)
    {
        return;
    }
    points.resize(std::size_t(count));
    if (!hair.GetStrandPoints(strand, 0, count, points.data(), CoordinateSpace_Strand))
    {
        return;
    }
    out.resize(std::size_t(count));
    ComputeStrandSpaceFrames(hair, strand, mesh, points.data(), count, out.data());
    const StrandTransform transform = hair.GetStrandToObjectTransform(strand);
    for (StrandTransform& frame : out)
    {
        frame = transform * frame;
    }
}

// The points of a strand in object space; their count, 0 when the strand cannot be read.
int ReadClumpedStrand(const IHair& hair, int strand, std::vector<Vector3>& points)
{
    int count = 0;
    if (!hair.GetStrandPointCounts(strand, 1, &count) || count <= 0)
    {
        return 0;
    }
    points.resize(std::size_t(count));
    if (!hair.GetStrandPoints(strand, 0, count, points.data(), CoordinateSpace_Object))
    {
        return 0;
    }
    return count;
}

// What one strand is clumped with: its amount and twist (scaled by the maps at the strand), their channels and
// curves, and the operator's root blending, clump size and attraction settings.
struct StrandPullSettings
{
    float amount;
    float twist;
    const StrandChannelAccessor* amountAccessor;
    const IFunction<float, float>* amountCurve;
    const StrandChannelAccessor* twistAccessor;
    const IFunction<float, float>* twistCurve;
    const IFunction<float, float>* clumpSizeCurve;
    float mapAmount = 1.0f;
    float blending = 0.1f;
    bool setClumpSize = false;
    float clumpSize = 10.0f;
    bool attract = false;

    // The maps at the strand (the operator's own settings are set by the caller).
    void ReadMaps(int strand, const StrandMapSampler& amountMap, const StrandMapSampler& twistMap)
    {
        mapAmount = amountMap.HasMap() ? amountMap.GetValue(strand, 1.0f, 1.0f) : 1.0f;
        if (twist != 0.0f && twistMap.HasMap())
        {
            twist *= twistMap.GetValue(strand, 0.0f, 1.0f);
        }
    }
};

// One strand drawn towards its stem. Each point has a position h along the stem (its place along the strand, or
// with attraction the closest stem point), at which the amount, clump size and twist are evaluated; the point is
// then pulled straight towards the stem frame at h or, for a sub-clump of a pattern, shrunk within the pattern's
// cross-section and carried onto the stem.
// The pass's tables for one strand (see Clumper::StrandScratch); all null when the strand is not tabled.
struct StrandPullTables
{
    const StrandTransform* frames = nullptr;
    const Vector3* centres = nullptr;
    const float* amounts = nullptr;
    const float* amountCoordinates = nullptr;
};

class StrandPull
{
public:
    StrandPull(const StrandPullSettings& settings, int strand, Span<const StrandTransform> clumpStem,
               Span<const StrandTransform> closestStem, Span<const StrandTransform> inverseFrames,
               const Clumper::Circularizer* circularizer, const StrandPullTables& tables)
        : s_(settings)
        , strand_(strand)
        , clumpStem_(clumpStem)
        , closestStem_(closestStem)
        , inverseFrames_(inverseFrames)
        , circularizer_(circularizer)
        , frameTable_(tables.frames)
        , amountTable_(tables.amounts)
        , centreTable_(tables.centres)
        , amountCoordinates_(tables.amountCoordinates)
    {
    }

    // A plain pull towards the stem, every value at hand in the tables (see PullPlainly).
    bool IsPlain() const
    {
        return frameTable_ != nullptr && centreTable_ != nullptr &&
               (s_.amountCurve == nullptr || amountCoordinates_ != nullptr) && s_.amountAccessor == nullptr &&
               inverseFrames_.empty() && s_.twist == 0.0f && !s_.setClumpSize;
    }

    // MovePoint for every point of a plain pull, reduced to what it computes then, in the same operations: each
    // coordinate moves by its own product, so the strand is taken as one run of coordinates.
    void PullPlainly(Vector3* points, int count) const
    {
        static_assert(sizeof(Vector3) == 3 * sizeof(float), "points are three packed coordinates");
        PullTowardsStem(points[0].data(), centreTable_[0].data(),
                        s_.amountCurve == nullptr ? nullptr : amountCoordinates_, s_.mapAmount, s_.amount, 3 * count);
    }

    // Point i of count at p, moved; incoming holds the strand's points before clumping when a pattern is in use.
    Vector3 MovePoint(const Vector3& p, int i, int count, const std::vector<Vector3>& incoming) const
    {
        int v = i;
        const float h = PositionAlongStem(p, i, count, v);
        const float pull = PullAt(h, i, v);
        const float size = ClumpSizeAt(h);
        const float theta = TwistAt(h, v);
        const StrandTransform frame =
            frameTable_ != nullptr ? frameTable_[i] : Geometry::GetLinearlyInterpolatedValue(closestStem_, h);
        if (!inverseFrames_.empty())
        {
            return MoveWithinPattern(p, h, pull, size, theta, frame, incoming[std::size_t(i)]);
        }
        return MoveTowardsStem(p, pull, size, theta, frame);
    }

private:
    // h of point i of count at p, clamped to [0, 1]; v becomes the channel point (the stem segment with
    // attraction). One-point strands and one-frame stems sit at 0.
    float PositionAlongStem(const Vector3& p, int i, int count, int& v) const
    {
        float h = 0.0f;
        if (s_.attract)
        {
            v = 0;
            const int stemFrames = clumpStem_.size();
            if (stemFrames >= 2)
            {
                float t = 0.0f;
                v = ClosestStemSegment(p, t);
                h = (float(v) + t) / float(stemFrames - 1);
            }
        }
        else if (count >= 2)
        {
            h = float(i) / float(count - 1);
        }
        return ClampPosition(h);
    }

    // The clump stem segment closest to p (the first within 1e-5 ends the search) and the position t on it.
    int ClosestStemSegment(const Vector3& p, float& bestT) const
    {
        const int stemFrames = clumpStem_.size();
        float best = std::numeric_limits<float>::max();
        bestT = 0.0f;
        int segment = 0;
        for (int k = 0; k + 1 < stemFrames; ++k)
        {
            float t = 0.0f;
            const float distance =
                Geometry::GetClosestPointOnSegment(p, clumpStem_[k].column(3), clumpStem_[k + 1].column(3), t);
            if (distance < best)
            {
                best = distance;
                bestT = t;
                segment = k;
            }
            if (distance <= 1e-5f)
            {
                break;
            }
        }
        return segment;
    }

    float PullAt(float h, int i, int v) const
    {
        const float curveValue = s_.amountCurve == nullptr
                                     ? 1.0f
                                     : (amountTable_ != nullptr ? amountTable_[i] : s_.amountCurve->Evaluate(h));
        float pull = curveValue * s_.mapAmount * s_.amount;
        if (s_.amountAccessor != nullptr)
        {
            pull *= s_.amountAccessor->GetValue(strand_, v);
        }
        return pull;
    }

    float ClumpSizeAt(float h) const
    {
        float size = s_.clumpSize;
        if (s_.setClumpSize && s_.clumpSizeCurve != nullptr)
        {
            size *= s_.clumpSizeCurve->Evaluate(h);
        }
        return size;
    }

    float TwistAt(float h, int v) const
    {
        if (s_.twist == 0.0f)
        {
            return 0.0f;
        }
        return (s_.twistCurve != nullptr ? s_.twistCurve->Evaluate(h) : 0.0f) * s_.twist *
               (s_.twistAccessor != nullptr ? s_.twistAccessor->GetValue(strand_, v) : 1.0f) * h;
    }

    // The point in the sub-clump's cross-section (through the inverse frames of its stem strand), shrunk or
    // rounded there, twisted, carried onto the stem frame and blended in from the incoming point below the
    // blending position.
    Vector3 MoveWithinPattern(const Vector3& p, float h, float pull, float size, float theta,
                              const StrandTransform& frame, const Vector3& incoming) const
    {
        const StrandTransform inverse = Geometry::GetLinearlyInterpolatedValue(inverseFrames_, h);
        Vector3 l = inverse.transformPoint(p);
        l = circularizer_ != nullptr ? Round(l, pull, size) : Shrink(l, pull, size);
        if (s_.twist != 0.0f)
        {
            l = RotateAboutZ(l, theta);
        }
        const Vector3 w = frame.transformPoint(l);
        if (h < s_.blending)
        {
            const float t = h / s_.blending;
            return incoming * (1.0f - t) + w * t;
        }
        return w;
    }

    // A cross-section point drawn onto the round clump's circle: to the target radius, or spread out when nearer
    // the centre than the rounding radius.
    Vector3 Round(const Vector3& l, float pull, float size) const
    {
        const float radius = circularizer_->radius;
        const float rounding = radius / 2.0f;
        if (!s_.setClumpSize)
        {
            size = radius;
        }
        const float target = (1.0f - pull) * size;
        Vector3 d(l[0] - circularizer_->centerX, l[1] - circularizer_->centerY, 0.0f);
        float q2 = d.length();
        if (q2 < 1e-5f)
        {
            d = Vector3(1e-5f, 0.0f, 0.0f);
            q2 = 1e-5f;
        }
        if ((target / rounding) * q2 >= target)
        {
            d.SetLength(target);
        }
        else
        {
            d = d * (target / rounding);
        }
        return Vector3(d[0], d[1], 0.0f);
    }

    Vector3 Shrink(Vector3 l, float pull, float size) const
    {
        l = l * (1.0f - pull);
        if (s_.setClumpSize && l.lengthSquared() > size * size)
        {
            l.SetLength(size);
        }
        return l;
    }

    // The point pulled straight towards the stem frame's origin, kept within the clump size, twisted about it.
    Vector3 MoveTowardsStem(Vector3 p, float pull, float size, float theta, const StrandTransform& frame) const
    {
        const Vector3 c = frame.column(3);
        p = p + (c - p) * pull;
        if (s_.setClumpSize && (p - c).lengthSquared() > size * size)
        {
            Vector3 offset = p - c;
            offset.SetLength(size);
            p = c + offset;
        }
        if (s_.twist != 0.0f)
        {
            p = TwistAboutStem(p, theta, frame);
        }
        return p;
    }

    // Twisting turns about the stem frame with unit axes.
    static Vector3 TwistAboutStem(const Vector3& p, float theta, const StrandTransform& frame)
    {
        StrandTransform unit = frame;
        for (int axis = 0; axis < 3; ++axis)
        {
            Vector3 column = unit.column(axis);
            column.SetLength(1.0f);
            unit.setColumn(axis, column);
        }
        StrandTransform inverse;
        Geometry::InvertTransform(inverse, unit, true);
        const Vector3 local = inverse.transformPoint(p);
        return unit.transformPoint(RotateAboutZ(local, theta));
    }

    const StrandPullSettings& s_;
    const int strand_;
    const Span<const StrandTransform> clumpStem_;
    const Span<const StrandTransform> closestStem_;
    const Span<const StrandTransform> inverseFrames_;
    const Clumper::Circularizer* const circularizer_;
    const StrandTransform* const frameTable_;
    const float* const amountTable_;
    const Vector3* const centreTable_;
    const float* const amountCoordinates_;
};
} // namespace

void Clumper::ClumpStrand(IHair& hair, const TargetHairContext& context, int strand,
                          Span<const StrandTransform> clumpStemVertexTransforms,
                          Span<const StrandTransform> closestStemVertexTransforms,
                          Span<const StrandTransform> subClumpInverseTransforms, float amount,
                          const StrandChannelAccessor* amountAccessor, const IFunction<float, float>* amountCurve,
                          float twist, const StrandChannelAccessor* twistAccessor,
                          const IFunction<float, float>* twistCurve) const
{
    const Circularizer* circularizer = nullptr;
    if (!subClumpInverseTransforms.empty() && !circularizers_.empty() && strand >= 0 &&
        strand < int(context.targetHairClumpIndices_.size()))
    {
        const std::pair<int, int>& entry = context.targetHairClumpIndices_[std::size_t(strand)];
        const int b = GetFirstSubClump(entry.first) + entry.second;
        if (entry.first >= 0 && entry.second >= 0 && b < int(circularizers_.size()))
        {
            circularizer = &circularizers_[std::size_t(b)];
        }
    }
    StrandScratch scratch;
    ClumpStrandImpl(hair, context, strand, clumpStemVertexTransforms, closestStemVertexTransforms,
                    subClumpInverseTransforms, circularizer, amount, amountAccessor, amountCurve, twist, twistAccessor,
                    twistCurve, scratch);
}

void Clumper::ClumpStrandImpl(IHair& hair, const TargetHairContext&, int strand, Span<const StrandTransform> clumpStem,
                              Span<const StrandTransform> closestStem, Span<const StrandTransform> inverseFrames,
                              const Circularizer* circularizer, float amount,
                              const StrandChannelAccessor* amountAccessor, const IFunction<float, float>* amountCurve,
                              float twist, const StrandChannelAccessor* twistAccessor,
                              const IFunction<float, float>* twistCurve, StrandScratch& scratch) const
{
    ZANTIV_REQUIRE_MSG(!closestStem.empty(), std::logic_error, "!clumpStemVertexTransforms.empty()");
    const bool inPlace = scratch.stored != nullptr;
    const int count = inPlace ? scratch.storedCount : ReadClumpedStrand(hair, strand, scratch.points);
    if (count <= 0)
    {
        return;
    }
    Vector3* points = inPlace ? scratch.stored : scratch.points.data();
    if (!scratch.settingsRead)
    {
        GetBool(Parameter_PreserveStrandLengths, scratch.preserveLengths);
        GetFloat(Parameter_RootBlendingPosition, scratch.blending);
        GetBool(Parameter_SetClumpSize, scratch.setClumpSize);
        GetFloat(Parameter_ClumpSize, scratch.clumpSize);
        GetBool(Parameter_AttractToClosestStemPoint, scratch.attract);
        scratch.settingsRead = true;
    }
    const bool preserveLengths = scratch.preserveLengths;
    // The incoming points are needed for the length and for blending pattern-clumped strands in from the root.
    if (preserveLengths || !inverseFrames.empty())
    {
        scratch.incoming.assign(points, points + count);
    }

    StrandPullSettings settings{amount, twist, amountAccessor, amountCurve, twistAccessor, twistCurve, clumpSizeCurve_};
    settings.ReadMaps(strand, amountMap_, twistMap_);
    settings.blending = scratch.blending;
    settings.setClumpSize = scratch.setClumpSize;
    settings.clumpSize = scratch.clumpSize;
    settings.attract = scratch.attract;
    const bool tabled = !settings.attract && count == scratch.tableCount;
    StrandPullTables tables;
    if (tabled)
    {
        tables = {scratch.stemFrames, scratch.stemCentres, scratch.amounts, scratch.amountCoordinates};
    }
    const StrandPull pull(settings, strand, clumpStem, closestStem, inverseFrames, circularizer, tables);
    if (pull.IsPlain())
    {
        pull.PullPlainly(points, count);
    }
    else
    {
        for (int i = 0; i < count; ++i)
        {
            points[i] = pull.MovePoint(points[i], i, count, scratch.incoming);
        }
    }
    if (preserveLengths)
    {
        CurveManipulator manipulator(points, count);
        manipulator.PreserveTotalLength(Span<const Vector3>(scratch.incoming.data(), count), false);
    }
    if (!inPlace)
    {
        hair.SetStrandPoints(strand, 0, count, points, CoordinateSpace_Object);
    }
}

// One Apply: the stems of every clump and sub-clump, the channels and maps that scale the clumping, then every
// admitted strand drawn towards its stem.
struct Clumper::ApplyPass
{
    ApplyPass(Clumper& owner, IHair& targetHair, HairBaseSA& targetBase, TargetHairContext& hairContext,
              const IPolygonMeshSA* distributionMesh)
        : clumper(owner)
        , hair(targetHair)
        , hairBase(targetBase)
        , context(hairContext)
        , mesh(distributionMesh)
        , strandCount(targetHair.GetStrandCount())
        , stems(static_cast<std::size_t>(owner.GetClumpCount()))
        , subStems(owner.subClumpSurfacePositions_.size())
        , subInverses(owner.subClumpSurfacePositions_.size())
    {
    }

    // The stem frames of every clump (empty when the clump has none): of its guide when the clumps take their
    // guides' shapes, else of its stem strand; then the sub-clump stems of pattern clumps.
    void BuildStems(const IHair* guides, const StrandTransform* guidesTransform);
    // Binds the amount and twist channels and gives the maps the strands' texture coordinates.
    void BindChannelsAndMaps();
    // Whether any strand can fly away: the draws lie in [0, 1], so none does for a fraction of zero or less (or
    // not a number), and no strand draws then.
    bool HasFlyaways() const { return flyawayFraction > 0.0f; }
    // Every strand's flyaway draw into the context, unless it holds those of this seed already or no strand can fly
    // away.
    void DrawFlyaways(const RandomSeed& flyawaySeed);
    // Adds the per-strand "ClumpIds" channel when asked.
    void AddClumpIdChannel();
    // Clumps every admitted strand, in parallel; false when a strand failed (reported). With
    // convertToObjectSpace every range of strands is first converted to object space (see
    // HairBaseSA::BeginCoordinateSpaceChange).
    bool ClumpStrands(bool convertToObjectSpace);
    // The closest-stem frames and amount-curve values at the point positions of strands with the first strand's
    // point count, for every clump stem (not for sub-clump stems), worked out once in parallel.
    void BuildStrandTables();
    // Writes the clump ids channel and releases the maps.
    void Finish();

    // Buffers of one worker building stems.
    struct StemScratch
    {
        std::vector<Vector3> points;
        std::vector<StrandTransform> frames;
    };
    // The frames of the guide of clump j, stem strand stemStrand, on the surface frame.
    void BuildGuideStem(const IHair& guides, const StrandTransform* guidesTransform, int j, int stemStrand,
                        const StrandTransform& surface, StemScratch& scratch);
    // The stems of the sub-clumps of clump j's pattern and the inverse frames of their stem strands.
    void BuildSubClumpStems(int j, float patternRotation, StemScratch& scratch);
    // The settings one strand is clumped with: the defaults, the clump's own record, or a flyaway's.
    struct StrandSettings
    {
        float amount;
        float twist;
        const IFunction<float, float>* amountCurve;
        const IFunction<float, float>* twistCurve;
    };
    StrandSettings GetStrandSettings(int s, int clump, const RandomSeed& flyawaySeed, CurveDiagramData& amountOverride,
                                     CurveDiagramData& twistOverride) const;
    void ClumpOneStrand(int s, const RandomSeed& flyawaySeed, CurveDiagramData& amountOverride,
                        CurveDiagramData& twistOverride, StrandScratch& scratch);
    // Reads the settings plainSettings stands for, after the tables are built.
    void ReadPlainSettings(bool clumpsInPlace);
    // Whether a strand is pulled as ClumpStrandImpl pulls a plain strand (StrandPull::IsPlain), found here without
    // its set-up: plain settings, the strand stored in place with the tables' point count, its clump stem tabled,
    // no twist and the operator's own amount curve (or none).
    bool PullsPlainly(const StrandScratch& scratch, const StrandSettings& settings) const
    {
        return plainSettings && scratch.stored != nullptr && scratch.storedCount == tableCount &&
               scratch.stemCentres != nullptr && settings.twist == 0.0f &&
               (settings.amountCurve == nullptr || settings.amountCurve == clumper.amountCurve_);
    }

    Clumper& clumper;
    IHair& hair;
    HairBaseSA& hairBase;
    TargetHairContext& context;
    const IPolygonMeshSA* mesh;
    const int strandCount;

    std::vector<std::vector<StrandTransform>> stems;
    std::vector<std::vector<StrandTransform>> subStems;
    std::vector<std::vector<StrandTransform>> subInverses;
    // False when a range of clumps threw while its stems were built (reported); the pass then clumps nothing.
    bool stemsBuilt = true;

    StrandChannelAccessor amountAccessor;
    StrandChannelAccessor twistAccessor;
    bool hasAmountAccessor = false;
    bool hasTwistAccessor = false;
    std::vector<Vector3> coordinates;

    float flyawayFraction = 0.05f;
    float flyawayAmount = 0.1f;
    float defaultAmount = 1.0f;
    float defaultTwist = 0.0f;
    int seed = 1;

    bool addChannel = false;
    int channel = -1;
    std::vector<float> clumpIds;

    // Whether every strand of the pass is admitted (no group pattern leaves one out).
    bool everyStrandAdmitted = false;
    // Whether the pass's own settings leave a tabled strand that the hair stores in place to a plain pull: no amount
    // channel or map, no attraction, clump size or length preservation (see PullsPlainly).
    bool plainSettings = false;

    int tableCount = 0;
    UnbuiltArray<StrandTransform> stemTables; // tableCount frames per clump stem, empty stems' left as identities
    UnbuiltArray<Vector3> stemCentres;        // the origins of those frames
    std::vector<float> amountTable;
    std::vector<float> amountCoordinates; // amountTable's values three times each
};

void Clumper::ApplyPass::BuildStems(const IHair* guides, const StrandTransform* guidesTransform)
{
    int method = 0;
    bool setGuideShapes = true;
    float patternRotation = 0.0f;
    clumper.GetInt(Parameter_ClumpCreateMethod, method);
    clumper.GetBool(Parameter_SetGuideClumpShapes, setGuideShapes);
    clumper.GetFloat(Parameter_ClumpPatternRotation, patternRotation);
    const int triangleCount = mesh != nullptr ? mesh->GetTriangleCount() : 0;
    const bool guideShapes =
        setGuideShapes &&
        (method == int(CreateClumpMethod::Guides) || method == int(CreateClumpMethod::ExternalClumpStrands)) &&
        guides != nullptr && hair.HasGuideDependency();
    // The strand transforms are brought up to date here, once, rather than by the first worker to read one.
    if (strandCount > 0)
    {
        static_cast<void>(hairBase.GetStrandToObjectTransform(0));
    }
    // Each clump writes only its own stems.
    stemsBuilt = ParallelFor(
        0, int(stems.size()),
        [&](int first, int last)
        {
            StemScratch scratch;
            for (int j = first; j < last; ++j)
            {
                const int stemStrand = j < int(context.clumpStemStrandIndices_.size())
                                           ? context.clumpStemStrandIndices_[std::size_t(j)]
                                           : -1;
                const MeshSurfacePosition& position = clumper.clumpSurfacePositions_[std::size_t(j)];
                if (stemStrand >= 0)
                {
                    StrandTransform surface = StrandTransform::Identity();
                    if (mesh != nullptr && position.faceIndex >= 0 && position.faceIndex < triangleCount &&
                        !position.IsOnStrand())
                    {
                        surface = hairBase.GetSurfaceTransform(*mesh, position, 0.0f);
                    }
                    if (guideShapes)
                    {
                        BuildGuideStem(*guides, guidesTransform, j, stemStrand, surface, scratch);
                    }
                    else
                    {
                        GetStrandVertexFrames(hairBase, stemStrand, mesh, scratch.points, stems[std::size_t(j)]);
                    }
                }
                BuildSubClumpStems(j, patternRotation, scratch);
            }
        });
}

void Clumper::ApplyPass::BuildGuideStem(const IHair& guides, const StrandTransform* guidesTransform, int j,
                                        int stemStrand, const StrandTransform& surface, StemScratch& scratch)
{
    std::vector<Vector3>& guidePoints = scratch.points;
    if (j >= guides.GetStrandCount())
    {
        ZANTIV_LOG_WARNING("Too many clumps, there are only {} guides", guides.GetStrandCount());
        return;
    }
    const Span<const std::int32_t> centreIds = clumper.GetIntArraySpan(Parameter_ClumpCenterGuideIds);
    int key = 0;
    if (centreIds.empty())
    {
        GuideDependency dependency{{-1, -1, -1}, {0.0f, 0.0f, 0.0f}};
        hair.GetGuideDependencies(stemStrand, 1, &dependency);
        key = dependency.guideIndices[0];
    }
    else
    {
        key = j < centreIds.size() ? centreIds[j] : 0;
    }
    int guideIndex = key;
    if (guides.HasStrandIds())
    {
        const unsigned id = unsigned(key);
        if (!guides.GetStrandIndices(&id, 1, &guideIndex))
        {
            guideIndex = -1;
        }
    }
    int guidePointCount = 0;
    if (guideIndex < 0 || guideIndex >= guides.GetStrandCount() ||
        !guides.GetStrandPointCounts(guideIndex, 1, &guidePointCount) || guidePointCount <= 0)
    {
        return;
    }
    guidePoints.resize(std::size_t(guidePointCount));
    guides.GetStrandPoints(guideIndex, 0, guidePointCount, guidePoints.data(), CoordinateSpace_Object);
    StrandTransform toLocal;
    Geometry::InvertTransform(toLocal, surface, true);
    if (guidesTransform != nullptr)
    {
        toLocal = toLocal * *guidesTransform;
    }
    for (Vector3& point : guidePoints)
    {
        point = toLocal.transformPoint(point);
    }
    std::vector<StrandTransform>& stem = stems[std::size_t(j)];
    stem.resize(std::size_t(guidePointCount));
    ComputeStrandPointFrames(guidePoints.data(), guidePointCount, stem.data(),
                             hairBase.GetStrandUpVector(stemStrand, mesh), hairBase.UsesFixedFrameUpVectorFlag());
    for (StrandTransform& frame : stem)
    {
        frame = surface * frame;
    }
}

void Clumper::ApplyPass::BuildSubClumpStems(int j, float patternRotation, StemScratch& scratch)
{
    std::vector<Vector3>& guidePoints = scratch.points;
    std::vector<StrandTransform>& patternFrames = scratch.frames;
    const std::vector<StrandTransform>& stem = stems[std::size_t(j)];
    const int choice = j < int(clumper.clumpPatternChoices_.size()) ? clumper.clumpPatternChoices_[std::size_t(j)] : -1;
    if (choice < 0 || choice >= clumper.clumpPatterns_.size() || clumper.clumpPatterns_[choice] == nullptr ||
        stem.empty())
    {
        return;
    }
    const IHair& pattern = *clumper.clumpPatterns_[choice];
    const HairBaseSA* patternBase = AsHairBase(pattern);
    if (patternBase == nullptr)
    {
        return;
    }
    const Geometry::Box<2, float> footprint = j < int(clumper.clumpRootExtents_.size())
                                                  ? clumper.clumpRootExtents_[std::size_t(j)]
                                                  : Geometry::Box<2, float>::makeEmpty();
    const StrandTransform layout = GetPatternTransform(pattern.GetBoundingBox(), footprint, patternRotation);
    const int first = clumper.GetFirstSubClump(j);
    for (int i = 0; i < pattern.GetStrandCount(); ++i)
    {
        const int q = first + i;
        if (q >= int(context.subClumpStemStrandIndices_.size()) || q >= int(subStems.size()) ||
            (j < int(clumper.subClumpOffsets_.size()) && q >= clumper.subClumpOffsets_[std::size_t(j)]))
        {
            break;
        }
        GetStrandVertexFrames(*patternBase, i, mesh, guidePoints, patternFrames);
        BuildSubClumpStem(MakeSpan(stem), MakeSpan(patternFrames), layout, subStems[std::size_t(q)]);
        const int subStemStrand = context.subClumpStemStrandIndices_[std::size_t(q)];
        if (subStemStrand >= 0)
        {
            GetStrandVertexFrames(hairBase, subStemStrand, mesh, guidePoints, subInverses[std::size_t(q)]);
            for (StrandTransform& frame : subInverses[std::size_t(q)])
            {
                StrandTransform inverse;
                Geometry::InvertTransform(inverse, frame, true);
                frame = inverse;
            }
        }
    }
}

void Clumper::ApplyPass::BindChannelsAndMaps()
{
    const auto bind = [&](StrandChannelAccessor& accessor, const StrandChannelSelector& selector, const char* name)
    {
        if (selector.type == StrandChannelSelector::Type_None)
        {
            return false;
        }
        std::string reason;
        if (!IsChannelUsable(selector, hair, mesh, reason))
        {
            ZANTIV_LOG_WARNING("Clump: the {} channel is ignored because {}", name, reason);
            return false;
        }
        return accessor.Initialize(hair, mesh, selector);
    };
    hasAmountAccessor = bind(amountAccessor, clumper.amountChannel_, "amount");
    hasTwistAccessor = bind(twistAccessor, clumper.twistChannel_, "twist");

    // Only the maps read the strands' texture coordinates; without one nothing is read. Coordinates the hair cannot
    // give are zero.
    if (!clumper.amountMap_.HasMap() && !clumper.twistMap_.HasMap())
    {
        return;
    }
    coordinates.resize(std::size_t(std::max(strandCount, 0)));
    if (strandCount > 0 &&
        (hair.GetTextureCoordinateChannelCount() <= 0 ||
         !hair.GetTextureCoordinates(0, 0, strandCount, coordinates.data(), IHair::StrandDataType::PerStrand)))
    {
        std::fill(coordinates.begin(), coordinates.end(), Vector3(0.0f, 0.0f, 0.0f));
    }
    const Span<const Vector3> coordinateView(coordinates.data(), int(coordinates.size()));
    clumper.amountMap_.SetStrandCoordinates(coordinateView);
    clumper.twistMap_.SetStrandCoordinates(coordinateView);
}

void Clumper::ApplyPass::AddClumpIdChannel()
{
    clumper.GetBool(Parameter_AddClumpIndexChannel, addChannel);
    if (!addChannel)
    {
        return;
    }
    channel = hair.GetStrandChannelCount(IHair::StrandDataType::PerStrand);
    hair.SetStrandChannelCount(IHair::StrandDataType::PerStrand, channel + 1);
    const StrandChannelName name = StrandChannelName::FromText(u"ClumpIds");
    hair.SetStrandChannelNames(IHair::StrandDataType::PerStrand, channel, 1, &name);
    clumpIds.assign(std::size_t(strandCount), 0.0f);
}

bool Clumper::ApplyPass::ClumpStrands(bool convertToObjectSpace)
{
    clumper.GetFloat(Parameter_FlyawayFraction, flyawayFraction);
    clumper.GetFloat(Parameter_FlyawayAmount, flyawayAmount);
    clumper.GetInt(Parameter_RandomSeed, seed);
    clumper.GetFloat(Parameter_Amount, defaultAmount);
    clumper.GetFloat(Parameter_Twist, defaultTwist);
    const RandomSeed flyawaySeed(3, OperatorId, 1, std::uint32_t(seed));
    BuildStrandTables();
    DrawFlyaways(flyawaySeed);
    PrepareVerticesForWriting(hair);
    // A hair that stores its own object-space points is clumped where they are.
    std::unique_ptr<StrandPoints> stored;
    const CommonHairSA* common = dynamic_cast<const CommonHairSA*>(&hair);
    if (common != nullptr &&
        (common->GetCoordinateSpace() == CoordinateSpace_Object || !common->HasStrandToObjectTransforms()))
    {
        stored = std::make_unique<StrandPoints>(hair, CoordinateSpace_Object, StrandPoints::Writable);
    }
    ReadPlainSettings(stored != nullptr);
    // The strands' ranges for the conversion, read once for every block.
    const StrandOffsets conversionRanges = stored != nullptr      ? stored->GetOffsets()
                                           : convertToObjectSpace ? StrandOffsets(hair)
                                                                  : StrandOffsets();
    return ParallelFor(
        0, strandCount,
        [&](int firstStrand, int lastStrand)
        {
            CurveDiagramData amountOverride;
            CurveDiagramData twistOverride;
            StrandScratch scratch;
            // Block by block, so that the points are clumped while the conversion has them in the cache.
            for (int block = firstStrand; block < lastStrand; block += ClumpConversionBlock)
            {
                const int blockEnd = std::min(lastStrand, block + ClumpConversionBlock);
                if (convertToObjectSpace)
                {
                    hairBase.ConvertStoredStrands(block, blockEnd, CoordinateSpace_Object, conversionRanges);
                }
                for (int s = block; s < blockEnd; ++s)
                {
                    if (stored != nullptr)
                    {
                        const StrandSlice<Vector3> points = stored->GetWritable(s);
                        scratch.stored = points.data();
                        scratch.storedCount = points.size();
                    }
                    ClumpOneStrand(s, flyawaySeed, amountOverride, twistOverride, scratch);
                }
            }
        },
        SetUpTaskGrain(strandCount)); // each task makes its own curves and scratch
}

void Clumper::ApplyPass::BuildStrandTables()
{
    // Stems one task tables at least: a stem's table is a few dozen frames, well under a microsecond.
    constexpr int StemTableGrain = 32;
    tableCount = 0;
    bool attract = false;
    clumper.GetBool(Parameter_AttractToClosestStemPoint, attract);
    int count = 0;
    if (attract || strandCount <= 0 || !hair.GetStrandPointCounts(0, 1, &count) || count <= 0)
    {
        return;
    }
    // The positions ClumpStrandImpl takes along the stem for point i of count.
    std::vector<float> positions(std::size_t(count), 0.0f);
    for (int i = 0; i < count; ++i)
    {
        positions[std::size_t(i)] = ClampPosition(count >= 2 ? float(i) / float(count - 1) : 0.0f);
    }
    amountTable.assign(std::size_t(count), 1.0f);
    if (clumper.amountCurve_ != nullptr)
    {
        for (int i = 0; i < count; ++i)
        {
            amountTable[std::size_t(i)] = clumper.amountCurve_->Evaluate(positions[std::size_t(i)]);
        }
    }
    amountCoordinates.resize(3 * std::size_t(count));
    for (int f = 0; f < 3 * count; ++f)
    {
        amountCoordinates[std::size_t(f)] = amountTable[std::size_t(f / 3)];
    }
    stemTables = UnbuiltArray<StrandTransform>(stems.size() * std::size_t(count));
    stemCentres = UnbuiltArray<Vector3>(stems.size() * std::size_t(count));
    const bool built = ParallelFor(
        0, int(stems.size()),
        [&](int first, int last)
        {
            stemTables.Build(std::size_t(first) * count, std::size_t(last) * count);
            stemCentres.Build(std::size_t(first) * count, std::size_t(last) * count);
            for (int k = first; k < last; ++k)
            {
                const std::vector<StrandTransform>& stem = stems[std::size_t(k)];
                if (stem.empty())
                {
                    continue;
                }
                StrandTransform* table = stemTables.data() + std::size_t(k) * count;
                Vector3* centres = stemCentres.data() + std::size_t(k) * count;
                for (int i = 0; i < count; ++i)
                {
                    table[i] = Geometry::GetLinearlyInterpolatedValue(MakeSpan(stem), positions[std::size_t(i)]);
                    centres[i] = table[i].column(3);
                }
            }
        },
        StemTableGrain);
    if (built)
    {
        tableCount = count;
    }
}

void Clumper::ApplyPass::ReadPlainSettings(bool clumpsInPlace)
{
    everyStrandAdmitted = clumper.tester_.AllowsEveryGroup();
    bool preserveLengths = false;
    bool setClumpSize = false;
    bool attract = false;
    clumper.GetBool(Parameter_PreserveStrandLengths, preserveLengths);
    clumper.GetBool(Parameter_SetClumpSize, setClumpSize);
    clumper.GetBool(Parameter_AttractToClosestStemPoint, attract);
    plainSettings = clumpsInPlace && tableCount > 0 && !hasAmountAccessor && !clumper.amountMap_.HasMap() &&
                    !preserveLengths && !setClumpSize && !attract;
}

void Clumper::ApplyPass::DrawFlyaways(const RandomSeed& flyawaySeed)
{
    if (!HasFlyaways() || (context.flyawayDrawsValid_ && context.flyawayDrawSeed_ == seed &&
                           context.flyawayDraws_.size() == std::size_t(strandCount)))
    {
        return;
    }
    context.flyawayDraws_.resize(std::size_t(strandCount));
    context.flyawayDrawSeed_ = seed;
    // A range that throws leaves the draws unusable: each strand then draws for itself.
    context.flyawayDrawsValid_ =
        ParallelFor(0, strandCount,
                    [&](int first, int last)
                    { DrawFlyawayRange(hair, flyawaySeed, first, last, context.flyawayDraws_.data() + first); });
}

Clumper::ApplyPass::StrandSettings Clumper::ApplyPass::GetStrandSettings(int s, int clump,
                                                                         const RandomSeed& flyawaySeed,
                                                                         CurveDiagramData& amountOverride,
                                                                         CurveDiagramData& twistOverride) const
{
    StrandSettings settings{defaultAmount, defaultTwist, clumper.amountCurve_, clumper.twistCurve_};
    if (const PerClumpData* record = clumper.FindPerClumpData(clump))
    {
        settings.amount = record->amount;
        settings.twist = record->twist;
        if (!record->amountCurveKnots.empty())
        {
            amountOverride.SetKnots(record->amountCurveKnots, false);
            amountOverride.UpdateKnotPositions();
            settings.amountCurve = &amountOverride;
        }
        if (!record->twistCurveKnots.empty())
        {
            twistOverride.SetKnots(record->twistCurveKnots, false);
            twistOverride.UpdateKnotPositions();
            settings.twistCurve = &twistOverride;
        }
    }
    if (!HasFlyaways())
    {
        return settings;
    }
    const float r = context.flyawayDrawsValid_ ? context.flyawayDraws_[std::size_t(s)]
                                               : flyawaySeed.GetFloatAt(GetStrandRandomKey(hair, s));
    if (flyawayFraction > r)
    {
        settings.amount = flyawayAmount;
        settings.twist = 0.0f;
    }
    return settings;
}

void Clumper::ApplyPass::ClumpOneStrand(int s, const RandomSeed& flyawaySeed, CurveDiagramData& amountOverride,
                                        CurveDiagramData& twistOverride, StrandScratch& scratch)
{
    const std::pair<int, int> entry = context.targetHairClumpIndices_[std::size_t(s)];
    const int k = entry.first;
    const int m = entry.second;
    if (k < 0 || (!everyStrandAdmitted && !clumper.tester_.IsOperatorApplicableToStrand(s)))
    {
        return;
    }
    const StrandSettings settings = GetStrandSettings(s, k, flyawaySeed, amountOverride, twistOverride);
    if (k >= int(stems.size()))
    {
        return;
    }
    const std::vector<StrandTransform>& clumpStem = stems[std::size_t(k)];
    const std::vector<StrandTransform>* closest = &clumpStem;
    const std::vector<StrandTransform>* inverse = nullptr;
    const Circularizer* circularizer = nullptr;
    if (m >= 0)
    {
        const int b = clumper.GetFirstSubClump(k) + m;
        if (b < 0 || b >= int(subStems.size()))
        {
            return;
        }
        closest = &subStems[std::size_t(b)];
        inverse = &subInverses[std::size_t(b)];
        if (inverse->empty())
        {
            // No stem strand was found for the sub-clump: the strand follows the clump stem.
            closest = &clumpStem;
            inverse = nullptr;
        }
        else if (b < int(clumper.circularizers_.size()))
        {
            circularizer = &clumper.circularizers_[std::size_t(b)];
        }
    }
    if (closest->empty())
    {
        return;
    }
    // The tables hold the clump stems' frames and the operator's own amount curve.
    const bool tabled = tableCount > 0 && closest == &clumpStem;
    scratch.tableCount = tabled ? tableCount : 0;
    scratch.stemFrames = tabled ? stemTables.data() + std::size_t(k) * std::size_t(tableCount) : nullptr;
    scratch.stemCentres = tabled ? stemCentres.data() + std::size_t(k) * std::size_t(tableCount) : nullptr;
    const bool ownCurve = tabled && settings.amountCurve == clumper.amountCurve_;
    scratch.amounts = ownCurve ? amountTable.data() : nullptr;
    scratch.amountCoordinates = ownCurve ? amountCoordinates.data() : nullptr;
    if (PullsPlainly(scratch, settings))
    {
        // What ClumpStrandImpl does for such a strand: its points move in place (the map's amount is 1 without a
        // map).
        PullTowardsStem(scratch.stored[0].data(), scratch.stemCentres[0].data(),
                        settings.amountCurve == nullptr ? nullptr : scratch.amountCoordinates, 1.0f, settings.amount,
                        3 * tableCount);
    }
    else
    {
        clumper.ClumpStrandImpl(hair, context, s, MakeSpan(clumpStem), MakeSpan(*closest),
                                inverse != nullptr ? MakeSpan(*inverse) : Span<const StrandTransform>(), circularizer,
                                settings.amount, hasAmountAccessor ? &amountAccessor : nullptr, settings.amountCurve,
                                settings.twist, hasTwistAccessor ? &twistAccessor : nullptr, settings.twistCurve,
                                scratch);
    }
    if (addChannel)
    {
        clumpIds[std::size_t(s)] = float(k);
    }
}

void Clumper::ApplyPass::Finish()
{
    if (addChannel)
    {
        hair.SetStrandChannelData(IHair::StrandDataType::PerStrand, channel, 0, strandCount, clumpIds.data());
    }
    clumper.amountMap_.Reset();
    clumper.twistMap_.Reset();
}

bool Clumper::PrepareTargetContext(IHair& hair, TargetHairContext& context, const IPolygonMeshSA* mesh)
{
    const std::uint64_t hash = hair.ComputeTopologyHash();
    if (hash != context.topologyHash_)
    {
        ClearSubClumps();
        context.Clear();
        context.topologyHash_ = hash;
    }
    ValidateTargetHairRootClumpIndices(hair, context, mesh);
    if (!UpdateTargetHairStemIndices(hair, context, mesh))
    {
        return false;
    }
    if (mesh != nullptr)
    {
        UpdateAllClumpStemSurfaceDependencies(hair, mesh);
    }
    return true;
}

void Clumper::Apply(IHair& hair, const IHair* guides, const StrandTransform* guidesTransform,
                    TargetHairContext& context, const IPolygonMeshSA* mesh)
{
    if (rootSurfacePositions_.empty())
    {
        return;
    }
    HairBaseSA* hairBase = AsHairBase(hair);
    if (hairBase == nullptr)
    {
        ZANTIV_LOG_WARNING("Clump: the strands cannot be clumped because the hair is not a hair base object");
        return;
    }
    if (!PrepareTargetContext(hair, context, mesh))
    {
        return;
    }
    ApplyPass pass(*this, hair, *hairBase, context, mesh);
    pass.BuildStems(guides, guidesTransform);
    if (!pass.stemsBuilt)
    {
        return; // reported by the loop; the strands stay as they came
    }
    BuildCircularizers(hair, context, pass.subInverses);
    pass.BindChannelsAndMaps();

    tester_.Set(&hair);
    const wchar_t* pattern = nullptr;
    GetString(Parameter_StrandGroupPattern, pattern);
    tester_.SetAllowedGroupSet(ToNarrowPattern(pattern).c_str());
    if (!ZANTIV_CHECK_MSG(int(context.targetHairClumpIndices_.size()) == pass.strandCount,
                          "int( targetHairContext.targetHairClumpIndices_.size() ) == strandCount"))
    {
        hair.SetCoordinateSpace(CoordinateSpace_Object);
        amountMap_.Reset();
        twistMap_.Reset();
        return;
    }
    pass.AddClumpIdChannel();
    // The hair goes to object-space storage; the strand loop converts each range of strands just before it clumps
    // them, in the same pass over the points.
    pass.ClumpStrands(hairBase->BeginCoordinateSpaceChange(CoordinateSpace_Object));
    pass.Finish();
}

} // namespace Hirsuvel
} // namespace Zantiv
