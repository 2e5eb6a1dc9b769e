// The propagation operator's side strands: their layout along the base strands and their shapes.
#include "NativeTools/Assert.h"
#include "NativeTools/Log.h"
#include "NativeTools/Random.h"
#include "Private/Hair/HairBaseSA.h"
#include "Private/Hair/IHair.h"
#include "Private/Hair/StrandIdUtilities.h"
#include "Private/Hair/StrandOffsets.h"
#include "Private/Hair/StrandPoints.h"
#include "Private/Maps/StrandChannelAccessor.h"
#include "Private/Operators/OperatorLimits.h"
#include "Private/Operators/Strands/OperatorUtilities.h"
#include "Private/Operators/Strands/Propagator.h"
#include "Private/Operators/Strands/ScatterData.h"
#include "Private/StrandGroupApplicationTester.h"

#include <algorithm>
#include <cmath>

namespace Zantiv
{
namespace Hirsuvel
{

namespace
{

using StrandDataType = IHair::StrandDataType;

// A curve over knots, built only when the knot list is not empty.
class KnotCurve
{
public:
    const IFunction<float, float>* Choose(const std::vector<CurveDiagramData::Knot>& knots,
                                          const IFunction<float, float>* fallback)
    {
        if (knots.empty())
        {
            return fallback;
        }
        curve_.SetKnots(knots, false);
        curve_.UpdateKnotPositions();
        return &curve_;
    }

private:
    CurveDiagramData curve_;
};

float Evaluate(const IFunction<float, float>* curve, float t)
{
    return curve != nullptr ? curve->Evaluate(t) : 1.0f;
}

// The side strands each base strand offers: "count" itself, or its share of all strands when not per strand.
int SideStrandsPerStrand(int count, bool countPerStrand, int strandCount)
{
    return countPerStrand ? count : (strandCount > 0 ? count / strandCount : 0);
}

} // namespace

// One layout of the side strands: the range and method read once, then every base strand of the pattern offers its
// candidates in strand order, each kept where the distribution (curve, channel, map) accepts it. Candidate k of
// strand s draws its acceptance from a sequence seeked to s + 1 and, with the random method, its position from a
// sequence seeked to the strand's id.
struct Propagator::SideLayoutPass
{
    SideLayoutPass(Propagator& op_, IHair& hair_, const IPolygonMeshSA* mesh_)
        : op(op_)
        , hair(hair_)
        , mesh(mesh_)
    {
    }

    Propagator& op;
    IHair& hair;
    const IPolygonMeshSA* mesh;
    float lower = 0.0f;
    float upper = 1.0f;
    int method = Uniform;
    int perStrand = 0;
    int sideCount = 1;
    int operatorId = 0;
    int strandCount = 0;

    // The distribution's inputs.
    StrandChannelAccessor channel;
    bool useChannel = false;
    std::vector<Vector3> roots;
    bool hasRoots = false;
    KnotCurve sideCurve;

    void ReadSettings()
    {
        lower = op.GetFloatValue(LowRange);
        upper = op.GetFloatValue(HighRange);
        lower = std::min(std::max(lower, 0.0f), 1.0f);
        upper = std::min(std::max(upper, 0.0f), 1.0f);
        lower = std::min(lower, upper);
        method = op.GetIntValue(GenerationMethod);
        sideCount = std::max(op.GetIntValue(SideCount), 1);
        operatorId = op.GetIntValue(OperatorIdParameter);
        strandCount = hair.GetStrandCount();
        perStrand = SideStrandsPerStrand(op.GetIntValue(Count), op.GetBoolValue(CountPerStrand), strandCount);
    }

    // No candidates at all: a method other than per vertex with no side strands per base strand, or no strands.
    bool HasNoCandidates() const { return strandCount <= 0 || (method != PerVertex && perStrand <= 0); }

    void PrepareDistribution()
    {
        useChannel = op.distributionChannel.type != StrandChannelSelector::Type_None &&
                     channel.Initialize(hair, mesh, op.distributionChannel);
        hasRoots = op.distributionMap.HasMap() && ReadStrandTextureCoordinates(hair, 0, roots);
        if (hasRoots)
        {
            // One batch under all roots: the host evaluates a map's texture here, not strand by strand.
            op.distributionMap.SetStrandCoordinates(MakeSpan(roots));
        }
    }

    void PlaceCandidates()
    {
        StrandGroupApplicationTester tester;
        tester.Set(&hair);
        const wchar_t* pattern = nullptr;
        op.GetString(StrandGroupPattern, pattern);
        tester.SetAllowedGroupSet(ToNarrowPattern(pattern).c_str());
        const Zantiv::RandomSeed layoutSeed(3, OperatorId, 1, std::uint32_t(op.GetIntValue(RandomSeed)));
        RandomEngine acceptance(layoutSeed);
        RandomEngine positionEngine(layoutSeed);
        UniformFloatDistribution positions(positionEngine, lower, upper);
        const StrandOffsets offsets(hair);
        int candidate = 0;
        for (int s = 0; s < strandCount; ++s)
        {
            if (!tester.IsOperatorApplicableToStrand(s))
            {
                continue;
            }
            const unsigned source = GetStrandIdOrIndex(hair, s);
            acceptance.Seek(std::uint64_t(s) + 1);
            if (method == Random)
            {
                positionEngine.Seek(source);
            }
            const int pointCount = offsets.GetPointCount(s);
            const int candidates = method == PerVertex ? pointCount : perStrand;
            for (int k = 0; k < candidates; ++k, ++candidate)
            {
                const int side = candidate % sideCount;
                float t = 0.5f;
                if (!CandidatePosition(k, pointCount, positions, t))
                {
                    continue;
                }
                if (!Accepts(s, k, pointCount, t, side, acceptance))
                {
                    continue;
                }
                op.sideSources_.push_back(source);
                op.sidePositions_.push_back(t);
                op.sideIndices_.push_back(side);
                op.sideStrandIds_.push_back(HashIntTriple(int(source), k, operatorId));
            }
        }
    }

    // Where candidate k lies along its base strand: evenly spread over the range, drawn from it, or at point k
    // (false for a point outside the range).
    bool CandidatePosition(int k, int pointCount, UniformFloatDistribution& positions, float& t) const
    {
        if (method == Uniform)
        {
            t = lower + (upper - lower) * (perStrand < 2 ? 0.5f : float(k) / float(perStrand - 1));
            return true;
        }
        if (method == Random)
        {
            t = positions();
            return true;
        }
        t = pointCount > 1 ? float(k) / float(pointCount - 1) : 0.0f;
        return !(t < lower || t > upper);
    }

    // With a distribution curve (the side's own or the operator's), channel or map, a candidate is kept with the
    // probability their product gives; without any, always.
    bool Accepts(int s, int k, int pointCount, float t, int side, RandomEngine& acceptance)
    {
        const StrandSideSettings* settings = op.FindSideCurves(side + 1);
        const IFunction<float, float>* curve =
            sideCurve.Choose(settings != nullptr ? settings->distributionKnots : std::vector<CurveDiagramData::Knot>(),
                             op.distributionCurve);
        if (curve == nullptr && !useChannel && !op.distributionMap.HasMap())
        {
            return true;
        }
        float p = 1.0f;
        if (useChannel)
        {
            const int point = method == PerVertex ? k : int(std::lround(float(pointCount - 1) * t));
            p = channel.GetValue(s, point);
        }
        if (p > 0.0f && curve != nullptr)
        {
            p *= curve->Evaluate(t);
        }
        if (p > 0.0f && hasRoots && std::size_t(s) < roots.size())
        {
            p *= op.distributionMap.GetValue(s, roots[std::size_t(s)][2], 1.0f);
        }
        return acceptance.NextFloat() < p;
    }
};

bool Propagator::PrepareSideStrands(IHair& hair, const IPolygonMeshSA* mesh)
{
    SideLayoutPass pass(*this, hair, mesh);
    pass.ReadSettings();
    baseStrandCount_ = pass.strandCount;
    baseVertexCount_ = hair.GetVertexCount();
    sideSources_.clear();
    sidePositions_.clear();
    sideStrandIds_.clear();
    sideIndices_.clear();
    if (!pass.HasNoCandidates())
    {
        pass.PrepareDistribution();
        pass.PlaceCandidates();
        distributionMap.Reset();
    }
    const int verticesPerRoot = std::max(GetIntValue(VerticesPerRootCount), 2);
    sideStrandCount_ = int(sideSources_.size());
    sideVertexCount_ = sideStrandCount_ * verticesPerRoot;
    totalStrandCount_ = baseStrandCount_ + sideStrandCount_;
    totalVertexCount_ = baseVertexCount_ + sideVertexCount_;
    return true;
}

void Propagator::RefreshLayout(IHair& hair, const IPolygonMeshSA* mesh)
{
    const std::uint64_t hash = hair.ComputeTopologyHash();
    if (!layoutValid_ || hash != topologyHash_)
    {
        PrepareSideStrands(hair, mesh);
        topologyHash_ = hash;
        layoutValid_ = true;
    }
}

bool Propagator::GrowForSideStrands(IHair& hair, const IPolygonMeshSA* mesh)
{
    HairBaseSA* base = AsHairBase(hair);
    hair.SetCoordinateSpace(CoordinateSpace_Strand);
    if (base != nullptr)
    {
        base->UpdateVertexToObjectTransforms(mesh);
    }

    const bool switchedTopology = !hair.UsesStrandTopology();
    const int globalPointCount = hair.GetGlobalStrandPointCount();
    const bool addedSurface = !hair.HasSurfaceDependency();
    if (switchedTopology)
    {
        hair.SetUsesStrandTopology(true);
    }
    hair.SetHasSurfaceDependency(true);
    hair.SetStrandCount(totalStrandCount_);
    hair.SetVertexCount(totalVertexCount_);
    hair.SetHasStrandGroups(true);
    if (addedSurface && totalStrandCount_ > 0)
    {
        const std::vector<MeshSurfacePosition> zero(std::size_t(totalStrandCount_),
                                                    MeshSurfacePosition{0, Vector3(0.0f, 0.0f, 0.0f)});
        hair.SetSurfaceDependencies(0, totalStrandCount_, zero.data());
    }
    if (hair.GetStrandCount() == 0)
    {
        return false;
    }
    if (switchedTopology)
    {
        std::vector<StrandTopology> topologies(static_cast<std::size_t>(totalStrandCount_));
        for (int s = 0; s < totalStrandCount_; ++s)
        {
            topologies[std::size_t(s)] = StrandTopology{s * globalPointCount, globalPointCount};
        }
        hair.SetStrandTopologies(0, totalStrandCount_, topologies.data());
    }
    return true;
}

// The settings read once; the base strand's points, widths, texture coordinates and guide read again only when the
// next side strand hangs on another base strand; then each side strand shaped in turn, drawing its random values
// from its own id.
struct Propagator::SideStrandPass
{
    // The six values of a side (twist, its randomness, fanning, its randomness, length, its randomness) and its
    // curves.
    struct SideValues
    {
        float values[6];
        const IFunction<float, float>* twist;
        const IFunction<float, float>* fanning;
        const IFunction<float, float>* length;
    };

    Propagator& op;
    IHair& hair;
    HairBaseSA* base;
    int sideCount = 1;
    int v = 2;
    int seed = 0;
    int resultGroup = 0;
    bool relative = false;
    int mapping = None;
    bool hasWidths = false;
    float baseValues[6] = {};
    std::vector<int> sourceIndices;
    std::vector<MeshSurfacePosition> sidePositions;

    // Every strand's points in strand space, the side strands' written in place.
    StrandPoints* strands = nullptr;

    // The current base strand.
    int previous = -1;
    std::vector<float> baseWidths;
    std::vector<Vector3> baseCoordinates;
    Vector3 baseStrandCoordinate{0.0f, 0.0f, 0.0f};
    StrandDataType channelType = StrandDataType::PerStrand;
    float baseLength = 0.0f;
    GuideDependency baseGuide{{-1, -1, -1}, {0.0f, 0.0f, 0.0f}};

    KnotCurve twistKnots;
    KnotCurve fanningKnots;
    KnotCurve lengthKnots;
    std::vector<float> widths;
    std::vector<Vector3> coordinates;

    SideStrandPass(Propagator& op_, IHair& hair_)
        : op(op_)
        , hair(hair_)
        , base(AsHairBase(hair_))
    {
    }

    int GetInt(int index) const
    {
        std::int32_t value = 0;
        op.GetInt(index, value);
        return int(value);
    }

    void ReadSettings()
    {
        sideCount = std::max(GetInt(SideCount), 1);
        v = std::max(GetInt(VerticesPerRootCount), 2);
        seed = GetInt(RandomSeed);
        resultGroup = GetInt(ResultStrandGroup);
        op.GetBool(LengthRelativeToBaseStrand, relative);
        mapping = GetInt(TextureMappingMethodParameter);
    }

    void SetSideStrandIds()
    {
        if (hair.HasStrandIds() && op.sideStrandCount_ > 0)
        {
            std::vector<unsigned> ids(op.sideStrandIds_.begin(), op.sideStrandIds_.end());
            hair.SetStrandIds(op.baseStrandCount_, op.sideStrandCount_, ids.data());
        }
    }

    // The index of every side strand's base strand from its id. False when an id cannot be mapped.
    bool FindBaseStrands()
    {
        sourceIndices.assign(std::size_t(op.sideStrandCount_), -1);
        if (op.sideStrandCount_ <= 0)
        {
            return true;
        }
        const int count = op.sideStrandCount_;
        return base != nullptr ? base->StrandIdsToIndices(op.sideSources_.data(), count, sourceIndices.data())
                               : hair.GetStrandIndices(op.sideSources_.data(), count, sourceIndices.data());
    }

    // One texture channel for a mapping; the flat map gives every base strand's vertices (1 / sides, position).
    void PrepareTextureChannel()
    {
        if (mapping != None)
        {
            hair.SetTextureCoordinateChannelCount(1);
        }
        if (mapping != FlatMap)
        {
            return;
        }
        std::vector<Vector3> values;
        const StrandOffsets offsets(hair);
        for (int s = 0; s < op.baseStrandCount_; ++s)
        {
            const int first = offsets.GetFirstVertex(s);
            const int count = offsets.GetPointCount(s);
            values.resize(std::size_t(std::max(count, 0)));
            for (int i = 0; i < count; ++i)
            {
                values[std::size_t(i)] =
                    Vector3(1.0f / float(sideCount), count > 1 ? float(i) / float(count - 1) : 0.0f, 0.0f);
            }
            if (count > 0)
            {
                hair.SetTextureCoordinates(0, first, count, values.data(), StrandDataType::PerVertex);
            }
        }
    }

    void ReadSideValues()
    {
        op.GetFloat(Twist, baseValues[0]);
        op.GetFloat(TwistRandomness, baseValues[1]);
        op.GetFloat(Fanning, baseValues[2]);
        op.GetFloat(FanningRandomness, baseValues[3]);
        op.GetFloat(Length, baseValues[4]);
        op.GetFloat(LengthRandomness, baseValues[5]);
        sidePositions.assign(std::size_t(op.sideStrandCount_), MeshSurfacePosition{-1, Vector3(0.0f, 0.0f, 0.0f)});
        widths.resize(std::size_t(v));
        coordinates.resize(std::size_t(v));
        hasWidths = hair.HasWidths();
    }

    // The operator's values and curves, or the side's own settings when it has them (side numbers are 1-based).
    SideValues ChooseSideValues(int side)
    {
        SideValues chosen{{baseValues[0], baseValues[1], baseValues[2], baseValues[3], baseValues[4], baseValues[5]},
                          op.twistCurve,
                          op.fanningCurve,
                          op.lengthCurve};
        if (StrandSideSettings* settings = op.FindSideCurves(side + 1))
        {
            chosen.values[0] = settings->twist;
            chosen.values[1] = settings->twistRandomness;
            chosen.values[2] = settings->fanning;
            chosen.values[3] = settings->fanningRandomness;
            chosen.values[4] = settings->length;
            chosen.values[5] = settings->lengthRandomness;
            chosen.twist = twistKnots.Choose(settings->twistKnots, op.twistCurve);
            chosen.fanning = fanningKnots.Choose(settings->fanningKnots, op.fanningCurve);
            chosen.length = lengthKnots.Choose(settings->lengthKnots, op.lengthCurve);
        }
        return chosen;
    }

    void ReadBaseStrand(int b)
    {
        previous = b;
        const StrandSlice<const Vector3> basePoints = (*strands)[b];
        const int count = basePoints.size();
        const int first = strands->GetOffsets().GetFirstVertex(b);
        if (hasWidths)
        {
            baseWidths.assign(std::size_t(std::max(count, 0)), 1.0f);
            if (count > 0)
            {
                hair.GetWidths(first, count, baseWidths.data());
            }
        }
        if (relative)
        {
            baseLength = 0.0f;
            for (int k = 1; k < count; ++k)
            {
                baseLength += (basePoints[k] - basePoints[k - 1]).length();
            }
        }
        if (mapping == InheritFromBaseStrand && hair.GetTextureCoordinateChannelCount() > 0)
        {
            channelType = hair.GetTextureCoordinateChannelDataType(0);
            if (channelType == StrandDataType::PerStrand)
            {
                hair.GetTextureCoordinates(0, b, 1, &baseStrandCoordinate, StrandDataType::PerStrand);
            }
            else
            {
                baseCoordinates.assign(std::size_t(std::max(count, 0)), Vector3(0.0f, 0.0f, 0.0f));
                if (count > 0)
                {
                    hair.GetTextureCoordinates(0, first, count, baseCoordinates.data(), StrandDataType::PerVertex);
                }
            }
        }
        if (hair.HasGuideDependency())
        {
            hair.GetGuideDependencies(b, 1, &baseGuide);
        }
    }

    // Side strand j (its topology set before): the base strand's width at its position, its surface position
    // (base strand, position along it, side), group and guide, then its straight points along the twisted, fanned
    // direction and its texture coordinates.
    void ShapeSideStrand(int j, RandomEngine& shape)
    {
        const int b = sourceIndices[std::size_t(j)];
        const float t = op.sidePositions_[std::size_t(j)];
        const int q = op.sideIndices_[std::size_t(j)];
        const int strand = op.baseStrandCount_ + j;
        const SideValues side = ChooseSideValues(q);
        const float* values = side.values;
        if (!ZANTIV_CHECK_MSG(b != -1, "sourceStrandIndex != -1"))
        {
            return;
        }
        shape.Seek(std::uint32_t(op.sideStrandIds_[std::size_t(j)]));
        if (b != previous)
        {
            ReadBaseStrand(b);
        }

        float twist = values[0] * Evaluate(side.twist, t);
        const float r1 = shape.NextSignedFloat();
        if (values[1] > 0.0f)
        {
            twist += r1 * values[1] * values[0];
        }
        const StrandTopology topology{op.baseVertexCount_ + j * v, v};
        if (hasWidths && !baseWidths.empty())
        {
            const int index = int(float(int(baseWidths.size()) - 1) * t);
            std::fill(widths.begin(), widths.end(),
                      baseWidths[std::size_t(std::min(std::max(index, 0), int(baseWidths.size()) - 1))]);
            hair.SetWidths(topology.firstVertexIndex, v, widths.data());
        }
        sidePositions[std::size_t(j)] = MeshSurfacePosition{b, Vector3(t, float(q), -1.0f)};
        hair.SetStrandGroups(strand, 1, &resultGroup);
        if (hair.HasGuideDependency())
        {
            hair.SetGuideDependencies(strand, 1, &baseGuide);
        }
        const float halfPi = 1.5707964f;
        const float r2 = shape.NextSignedFloat();
        const float fanning = values[2] * halfPi * Evaluate(side.fanning, t) + r2 * halfPi * values[3];
        const float r3 = shape.NextFloat();
        float length = values[4];
        if (values[5] > 0.0f)
        {
            length = (1.0f - r3 * values[5]) * values[4];
        }
        length *= Evaluate(side.length, t);
        if (relative)
        {
            length *= baseLength;
        }
        const float theta = float(q) * (6.2831855f / float(sideCount)) + twist * 3.1415927f;
        Vector3 direction(std::sin(theta), 0.0f, std::cos(theta));
        if (fanning != 0.0f)
        {
            direction = direction * std::cos(fanning) + Vector3(0.0f, 1.0f, 0.0f) * std::sin(fanning);
        }
        const StrandSlice<Vector3> points = strands->GetWritable(strand);
        for (int i = 0; i < points.size(); ++i)
        {
            points[i] = direction * (float(i) * length / float(v - 1));
        }
        strands->Store(strand);
        WriteTextureCoordinates(strand, topology.firstVertexIndex, t, q, values[4], length);
    }

    // Inherited: the base strand's coordinate (per strand) or its coordinate at t on every vertex (per vertex).
    // Flat map: u across the side's band (narrower for shorter strands, alternating direction), v = t.
    void WriteTextureCoordinates(int strand, int firstVertex, float t, int q, float sideLength, float length)
    {
        if (mapping == InheritFromBaseStrand && hair.GetTextureCoordinateChannelCount() > 0)
        {
            if (channelType == StrandDataType::PerStrand)
            {
                hair.SetTextureCoordinates(0, strand, 1, &baseStrandCoordinate, StrandDataType::PerStrand);
            }
            else if (!baseCoordinates.empty())
            {
                const float x = std::min(std::max(t, 0.0f), 1.0f) * float(int(baseCoordinates.size()) - 1);
                const int k = std::min(int(x), int(baseCoordinates.size()) - 1);
                const float a = x - float(k);
                const Vector3 value =
                    k + 1 < int(baseCoordinates.size())
                        ? baseCoordinates[std::size_t(k)] * (1.0f - a) + baseCoordinates[std::size_t(k + 1)] * a
                        : baseCoordinates[std::size_t(k)];
                std::fill(coordinates.begin(), coordinates.end(), value);
                hair.SetTextureCoordinates(0, firstVertex, v, coordinates.data(), StrandDataType::PerVertex);
            }
        }
        else if (mapping == FlatMap)
        {
            const float s = 1.0f / float(sideCount);
            const float n = float(q) * s;
            const float r = sideLength != 0.0f ? std::min(std::max(length / sideLength, 0.0f), 1.0f) : 0.0f;
            const float u0 = q % 2 == 0 ? n + s : n;
            const float u1 = q % 2 == 0 ? n + (1.0f - r) * s : n + s - (1.0f - r) * s;
            for (int i = 0; i < v; ++i)
            {
                coordinates[std::size_t(i)] = Vector3(u0 + (u1 - u0) * float(i) / float(v - 1), t, 0.0f);
            }
            hair.SetTextureCoordinates(0, firstVertex, v, coordinates.data(), StrandDataType::PerVertex);
        }
    }

    // Side strand j's vertices follow the base vertices, v each; the topologies of side strands without a base
    // strand are left as they are.
    void SetSideStrandTopologies()
    {
        std::vector<StrandTopology> topologies;
        for (int j = 0; j < op.sideStrandCount_;)
        {
            if (sourceIndices[std::size_t(j)] == -1)
            {
                ++j;
                continue;
            }
            topologies.clear();
            const int runStart = j;
            for (; j < op.sideStrandCount_ && sourceIndices[std::size_t(j)] != -1; ++j)
            {
                topologies.push_back(StrandTopology{op.baseVertexCount_ + j * v, v});
            }
            hair.SetStrandTopologies(op.baseStrandCount_ + runStart, int(topologies.size()), topologies.data());
        }
    }

    void ShapeSideStrands()
    {
        SetSideStrandTopologies();
        StrandPoints access(hair, CoordinateSpace_Strand, StrandPoints::Writable);
        strands = &access;
        RandomEngine shape(Zantiv::RandomSeed(3, OperatorId, 0, std::uint32_t(seed)));
        for (int j = 0; j < op.sideStrandCount_; ++j)
        {
            ShapeSideStrand(j, shape);
        }
        strands = nullptr;
        if (op.sideStrandCount_ > 0)
        {
            hair.SetSurfaceDependencies(op.baseStrandCount_, op.sideStrandCount_, sidePositions.data());
        }
    }
};

std::string Propagator::FindExcessiveCount(const IHair& hair) const
{
    // Every candidate the layout would offer, as if the distribution kept them all.
    const int method = GetIntValue(GenerationMethod);
    const int strandCount = hair.GetStrandCount();
    const int perStrand = SideStrandsPerStrand(GetIntValue(Count), GetBoolValue(CountPerStrand), strandCount);
    double candidates = 0.0;
    if (strandCount > 0 && (method == PerVertex || perStrand > 0))
    {
        StrandGroupApplicationTester tester;
        tester.Set(&hair);
        const wchar_t* pattern = nullptr;
        GetString(StrandGroupPattern, pattern);
        tester.SetAllowedGroupSet(ToNarrowPattern(pattern).c_str());
        const StrandOffsets offsets(hair);
        for (int s = 0; s < strandCount; ++s)
        {
            if (tester.IsOperatorApplicableToStrand(s))
            {
                candidates += method == PerVertex ? double(offsets.GetPointCount(s)) : double(perStrand);
            }
        }
    }
    // The grown hair, and the layout's four numbers of every side strand.
    const auto reason = [&](double verticesPerRoot)
    {
        std::string excess = CheckHairSize(double(hair.GetStrandCount()) + candidates,
                                           double(hair.GetVertexCount()) + candidates * verticesPerRoot);
        return excess.empty() ? CheckMemory(candidates * 16.0) : excess;
    };
    const int verticesPerRoot = std::max(GetIntValue(VerticesPerRootCount), 2);
    if (std::string atTwo = reason(2.0); !atTwo.empty())
    {
        return method == PerVertex ? DescribeExcess("verticesPerRootCount", verticesPerRoot, atTwo)
                                   : DescribeExcess("count", GetIntValue(Count), atTwo);
    }
    const std::string excess = reason(double(verticesPerRoot));
    return excess.empty() ? excess : DescribeExcess("verticesPerRootCount", verticesPerRoot, excess);
}

bool Propagator::Apply(IHair& hair, const IPolygonMeshSA* mesh)
{
    refusal_ = FindExcessiveCount(hair);
    if (!refusal_.empty())
    {
        return false;
    }
    RefreshLayout(hair, mesh);
    if (!GrowForSideStrands(hair, mesh))
    {
        return true;
    }
    SideStrandPass pass(*this, hair);
    pass.ReadSettings();
    pass.SetSideStrandIds();
    if (!pass.FindBaseStrands())
    {
        ZANTIV_LOG_WARNING("Cannot retrieve strand indices from ids");
        return true;
    }
    pass.PrepareTextureChannel();
    pass.ReadSideValues();
    pass.ShapeSideStrands();
    hair.InvalidateCaches();
    return true;
}

} // namespace Hirsuvel
} // namespace Zantiv
