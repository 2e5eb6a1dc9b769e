#include "Private/Operators/Strands/Multiplier.h"

#include "NativeTools/Random.h"
#include "Private/CurveManipulator.h"
#include "Private/CurveTable.h"
#include "Private/Frames/PolylineFrames.h"
#include "Private/Hair/HairBaseSA.h"
#include "Private/Hair/IHair.h"
#include "Private/Hair/StrandIdUtilities.h"
#include "Private/Hair/StrandPoints.h"
#include "Private/Maps/StrandChannelAccessor.h"
#include "Private/Mesh/InternalHairGrounder.h"
#include "Private/Operators/Strands/OperatorUtilities.h"
#include "Private/Operators/Strands/ScatterData.h"
#include "Private/StrandGroupApplicationTester.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <type_traits>

namespace Zantiv
{
namespace Hirsuvel
{

namespace
{

using StrandDataType = IHair::StrandDataType;

// The mapped value under a strand's root (sampled for all roots before the passes): 1 without a map or without
// texture coordinates.
float MapFactor(const StrandMapMultiplier& map, bool hasCoordinates, int strand, const Vector3& root)
{
    return map.sampler.HasMap() && hasCoordinates ? map.sampler.GetValue(strand, root[2], 1.0f) : 1.0f;
}

// A curve's value at point j from its table; 1 without a curve.
float TableValue(const std::vector<float>* table, int j)
{
    return table != nullptr ? (*table)[std::size_t(j)] : 1.0f;
}

// An accessor over a channel choice; unusable (value 1) when nothing is chosen.
struct ChannelReader
{
    StrandChannelAccessor accessor;
    bool active = false;

    ChannelReader(const IHair& hair, const IPolygonMeshSA* mesh, const StrandChannelSelector& selector)
    {
        active = selector.type != StrandChannelSelector::Type_None && accessor.Initialize(hair, mesh, selector);
    }
    float Get(int strand, int point) const { return active ? accessor.GetValue(strand, point) : 1.0f; }
};

// The strands of the source read once: where their points lie, their root texture coordinates (for the maps) and
// the ids that seed their random draws.
struct SourceLayout
{
    explicit SourceLayout(const IHair& source)
        : strandCount(std::max(source.GetStrandCount(), 0))
        , offsets(source)
        , roots(std::size_t(strandCount), Vector3(0.0f, 0.0f, 0.0f))
        , keys(std::size_t(strandCount), 0u)
    {
        if (source.GetTextureCoordinateChannelCount() > 0 && strandCount > 0)
        {
            hasRoots = source.GetTextureCoordinates(0, 0, strandCount, roots.data(), StrandDataType::PerStrand);
        }
        for (int i = 0; i < strandCount; ++i)
        {
            keys[std::size_t(i)] = GetStrandIdOrIndex(source, i);
        }
    }

    int GetPointCount(int strand) const { return offsets.GetPointCount(strand); }
    int GetFirstVertex(int strand) const { return offsets.GetFirstVertex(strand); }

    int strandCount;
    StrandOffsets offsets;
    std::vector<Vector3> roots;
    bool hasRoots = false;
    std::vector<unsigned> keys;
};

// How many outputs each source strand becomes and where they start; chosen strands are multiplied, the others pass
// through as one output.
struct OutputPlan
{
    std::vector<int> outputCounts;
    std::vector<std::uint8_t> passThrough;
    std::vector<int> firstOutputs;
    long long outputStrands = 0;
    long long outputVertices = 0;
    bool anyMultiplied = false;

    int GetStrandCount() const { return int(outputStrands); }
};

// Repeats per-strand values once per output of their strand (source arrays of other sizes give no values).
template <typename T>
std::vector<T> RepeatPerOutput(const std::vector<T>& values, const OutputPlan& plan)
{
    std::vector<T> out;
    out.reserve(std::size_t(std::max(plan.GetStrandCount(), 0)));
    for (std::size_t si = 0; si < values.size() && si < plan.outputCounts.size(); ++si)
    {
        out.insert(out.end(), std::size_t(plan.outputCounts[si]), values[si]);
    }
    return out;
}

// The value of a vertex whose strand cannot be read: zero (vectors start with unspecified elements).
template <typename T>
T ZeroOf()
{
    if constexpr (std::is_arithmetic_v<T>)
    {
        return T(0);
    }
    else
    {
        return T::Zero();
    }
}

// Repeats each strand's slice of a per-vertex array once per output of the strand; an unreadable strand's
// vertices get zeros.
template <typename T>
void RepeatVerticesPerOutput(const std::vector<T>& values, const SourceLayout& layout, const OutputPlan& plan,
                             std::vector<T>& out)
{
    for (int i = 0; i < layout.strandCount; ++i)
    {
        const std::size_t si = std::size_t(i);
        const int count = layout.GetPointCount(i);
        const bool readable =
            layout.offsets.IsReadable(i) && std::size_t(layout.GetFirstVertex(i) + count) <= values.size();
        const auto begin = values.begin() + (readable ? layout.GetFirstVertex(i) : 0);
        for (int k = 0; k < plan.outputCounts[si]; ++k)
        {
            if (readable)
            {
                out.insert(out.end(), begin, begin + count);
            }
            else
            {
                out.insert(out.end(), std::size_t(std::max(count, 0)), ZeroOf<T>());
            }
        }
    }
}

// One Apply: the phases that rebuild the target from the source, in the order they write the target.
class MultiplierPass
{
public:
    MultiplierPass(const Multiplier::Settings& parameters, Multiplier::Inputs& operatorInputs, const IHair& sourceHair,
                   IHair& targetHair, const IPolygonMeshSA* distributionMesh)
        : settings(parameters)
        , inputs(operatorInputs)
        , source(sourceHair)
        , target(targetHair)
        , mesh(distributionMesh)
        , layout(sourceHair)
    {
    }

    // The target takes the source's kinds of arrays.
    void CopyStructureFlags();
    // Samples the five maps under every root in one batch each (on the caller's thread, where the host may
    // evaluate textures), or releases what they hold.
    void PrepareMaps();
    void ResetMaps();
    // Decides which strands are multiplied and into how many outputs.
    void ChooseStrands();
    // Sizes the target for the outputs, with the source's channel layout.
    void SizeTarget();
    // Every output takes the per-strand arrays of its source strand (copies get new ids and the result group).
    void CopyPerStrandArrays();
    void CopyTextureCoordinates();
    void CopyChannelValues();
    // Writes the points and widths of every output: copies placed around their strand, the rest as they are.
    void PlaceStrands();
    // Moves the copies' roots back onto the distribution mesh when asked and some root moved.
    void Reground();

private:
    // The channels scaling the copies' offsets.
    struct OffsetReaders
    {
        ChannelReader spread;
        ChannelReader fluff;
        ChannelReader shift;
    };
    // The map factors of one strand's offsets.
    struct StrandFactors
    {
        float spread;
        float fluff;
        float shift;
    };
    // The four curves at the point fractions of the last point count placed.
    struct CurveTables
    {
        CurveTable twist;
        CurveTable spread;
        CurveTable fluff;
        CurveTable shift;
    };
    // The random draws of one copy: its side offsets and the direction of its twist.
    struct CopyDraws
    {
        float r1;
        float r2;
        bool turnBack;
    };

    // The source's per-strand arrays that the outputs take (empty where the source has none; groups 0 then).
    struct SourceStrandArrays
    {
        std::vector<MeshSurfacePosition> surfaces;
        std::vector<GuideDependency> guides;
        std::vector<StrandTransform> transforms;
        std::vector<int> groups;
        std::vector<float> angles;
    };
    SourceStrandArrays ReadSourceStrandArrays() const;
    // The outputs' topologies one after another, and their ids (copies get ids of their own) and groups (copies
    // get the result group).
    void LayOutOutputs(const std::vector<int>& groups, std::vector<unsigned>& outIds, std::vector<int>& outGroups);
    // A strand hanging on another hangs on the first output of its parent, copies included.
    void RehangOnFirstOutputs(std::vector<MeshSurfacePosition>& surfaces) const;

    std::array<StrandMapMultiplier*, 5> Maps() const
    {
        return {&inputs.probabilityMultiplier, &inputs.copiesMultiplier, &inputs.spreadMultiplier,
                &inputs.fluffMultiplier, &inputs.shiftMultiplier};
    }
    // Places one copy of strand i (its points given) around the strand's frames, twisted and offset sideways, and
    // brought back to the strand's segment lengths when asked; true when the copy's root moved.
    bool PlaceCopy(int i, Span<const Vector3> points, const PolylineFrames& frames, const OffsetReaders& readers,
                   const StrandFactors& factors, const CopyDraws& draws, std::vector<Vector3>& placed) const;

    const Multiplier::Settings& settings;
    Multiplier::Inputs& inputs;
    const IHair& source;
    IHair& target;
    const IPolygonMeshSA* mesh;
    const SourceLayout layout;
    OutputPlan plan;
    int channelCounts[2] = {0, 0};
    std::vector<StrandTopology> outTopologies;
    bool rootsMoved = false;
    mutable CurveTables curves;
};

void MultiplierPass::CopyStructureFlags()
{
    target.SetUsesStrandTopology(source.UsesStrandTopology());
    target.SetHasStrandToObjectTransforms(source.HasStrandToObjectTransforms());
    target.SetHasSurfaceDependency(source.HasSurfaceDependency());
    target.SetHasGuideDependency(source.HasGuideDependency());
    const HairBaseSA* sourceBase = dynamic_cast<const HairBaseSA*>(&source);
    HairBaseSA* targetBase = dynamic_cast<HairBaseSA*>(&target);
    if (sourceBase != nullptr && targetBase != nullptr)
    {
        targetBase->SetUsesTopologyOrientation(sourceBase->UsesTopologyOrientation());
    }
    target.SetUsingPerStrandRotationAngles(source.IsUsingPerStrandRotationAngles());
}

void MultiplierPass::PrepareMaps()
{
    if (!layout.hasRoots)
    {
        return;
    }
    for (StrandMapMultiplier* map : Maps())
    {
        map->sampler.SetStrandCoordinates(MakeSpan(layout.roots));
    }
}

void MultiplierPass::ResetMaps()
{
    for (StrandMapMultiplier* map : Maps())
    {
        map->sampler.Reset();
    }
}

void MultiplierPass::ChooseStrands()
{
    StrandGroupApplicationTester tester;
    tester.Set(&source);
    tester.SetAllowedGroupSet(settings.strandGroupPattern.c_str());
    RandomEngine streamA(RandomSeed(3, Multiplier::OperatorId, 0, std::uint32_t(settings.randomSeed)));
    const ChannelReader probabilityReader(source, mesh, inputs.probabilityChannel);
    const ChannelReader copiesReader(source, mesh, inputs.copiesChannel);
    const std::size_t size = std::size_t(layout.strandCount);
    plan.outputCounts.assign(size, 1);
    plan.passThrough.assign(size, 1);
    plan.firstOutputs.assign(size, 0);
    for (int i = 0; i < layout.strandCount; ++i)
    {
        const std::size_t si = std::size_t(i);
        bool chosen = false;
        if (tester.IsOperatorApplicableToStrand(i))
        {
            const float p = probabilityReader.Get(i, 0) * settings.probability *
                            MapFactor(inputs.probabilityMultiplier, layout.hasRoots, i, layout.roots[si]);
            streamA.Seek(layout.keys[si]);
            chosen = streamA.Chance(p);
        }
        int c = 1;
        if (chosen)
        {
            c = settings.copies;
            if (inputs.copiesMultiplier.sampler.HasMap() && layout.hasRoots)
            {
                c = int(MapFactor(inputs.copiesMultiplier, layout.hasRoots, i, layout.roots[si]) * float(c));
            }
            if (copiesReader.active)
            {
                c = int(copiesReader.Get(i, 0) * float(c));
            }
            // A negative count would corrupt the running sums: it removes the strand like a count of 0.
            c = std::max(c, 0);
        }
        plan.outputCounts[si] = c;
        plan.passThrough[si] = chosen ? 0 : 1;
        plan.firstOutputs[si] = int(plan.outputStrands);
        plan.outputStrands += c;
        plan.outputVertices += (long long)c * layout.GetPointCount(i);
        plan.anyMultiplied = plan.anyMultiplied || c > 1;
    }
}

void MultiplierPass::SizeTarget()
{
    if (!source.UsesStrandTopology())
    {
        target.SetGlobalStrandPointCount(source.GetGlobalStrandPointCount());
    }
    target.SetUsesStrandIds(source.HasStrandIds());
    target.SetHasStrandGroups(source.HasStrandGroups() || plan.anyMultiplied);
    for (StrandDataType type : {StrandDataType::PerStrand, StrandDataType::PerVertex})
    {
        channelCounts[int(type)] = CopyChannelLayout(source, target, type);
    }
    target.SetStrandCount(plan.GetStrandCount());
    target.SetVertexCount(int(plan.outputVertices));
}

MultiplierPass::SourceStrandArrays MultiplierPass::ReadSourceStrandArrays() const
{
    const int s = layout.strandCount;
    const std::size_t size = std::size_t(s);
    SourceStrandArrays arrays;
    arrays.surfaces.resize(source.HasSurfaceDependency() ? size : 0);
    arrays.guides.resize(source.HasGuideDependency() ? size : 0);
    arrays.transforms.resize(source.HasStrandToObjectTransforms() ? size : 0);
    arrays.groups.assign(size, 0);
    arrays.angles.assign(source.IsUsingPerStrandRotationAngles() ? size : 0, 0.0f);
    if (s <= 0)
    {
        return arrays;
    }
    if (!arrays.surfaces.empty())
    {
        source.GetSurfaceDependencies(0, s, arrays.surfaces.data());
    }
    if (!arrays.guides.empty())
    {
        source.GetGuideDependencies(0, s, arrays.guides.data());
    }
    if (!arrays.transforms.empty())
    {
        source.GetStrandToObjectTransforms(0, s, arrays.transforms.data());
    }
    if (source.HasStrandGroups())
    {
        source.GetStrandGroups(0, s, arrays.groups.data());
    }
    if (!arrays.angles.empty())
    {
        source.GetPerStrandRotationAngles(0, s, arrays.angles.data());
    }
    return arrays;
}

void MultiplierPass::LayOutOutputs(const std::vector<int>& groups, std::vector<unsigned>& outIds,
                                   std::vector<int>& outGroups)
{
    const bool hasIds = source.HasStrandIds();
    outTopologies.reserve(std::size_t(std::max(plan.GetStrandCount(), 0)));
    int vertexOffset = 0;
    for (int i = 0; i < layout.strandCount; ++i)
    {
        const std::size_t si = std::size_t(i);
        const int count = layout.GetPointCount(i);
        for (int k = 0; k < plan.outputCounts[si]; ++k)
        {
            outTopologies.push_back(StrandTopology{vertexOffset, count});
            vertexOffset += count;
            if (hasIds)
            {
                outIds.push_back(unsigned(HashIntPair(int(layout.keys[si]), k)));
            }
            outGroups.push_back(k == 0 ? groups[si] : settings.resultStrandGroup);
        }
    }
}

void MultiplierPass::RehangOnFirstOutputs(std::vector<MeshSurfacePosition>& surfaces) const
{
    const int s = layout.strandCount;
    for (MeshSurfacePosition& position : surfaces)
    {
        if (position.IsOnStrand())
        {
            const int parent = position.faceIndex;
            position.faceIndex = parent >= 0 && parent < s ? plan.firstOutputs[std::size_t(parent)] : -1;
        }
    }
}

void MultiplierPass::CopyPerStrandArrays()
{
    SourceStrandArrays arrays = ReadSourceStrandArrays();
    std::vector<unsigned> outIds;
    std::vector<int> outGroups;
    LayOutOutputs(arrays.groups, outIds, outGroups);
    RehangOnFirstOutputs(arrays.surfaces);

    const int n = plan.GetStrandCount();
    if (n <= 0)
    {
        return;
    }
    if (target.UsesStrandTopology())
    {
        target.SetStrandTopologies(0, n, outTopologies.data());
    }
    if (target.HasSurfaceDependency())
    {
        target.SetSurfaceDependencies(0, n, RepeatPerOutput(arrays.surfaces, plan).data());
    }
    if (target.HasGuideDependency())
    {
        target.SetGuideDependencies(0, n, RepeatPerOutput(arrays.guides, plan).data());
    }
    if (target.HasStrandToObjectTransforms())
    {
        target.SetStrandToObjectTransforms(0, n, RepeatPerOutput(arrays.transforms, plan).data());
    }
    if (target.HasStrandIds())
    {
        target.SetStrandIds(0, n, outIds.data());
    }
    if (target.HasStrandGroups())
    {
        target.SetStrandGroups(0, n, outGroups.data());
    }
    if (source.IsUsingPerStrandRotationAngles())
    {
        target.SetPerStrandRotationAngles(0, n, RepeatPerOutput(arrays.angles, plan).data());
    }
}

void MultiplierPass::CopyTextureCoordinates()
{
    const int channelCount = source.GetTextureCoordinateChannelCount();
    if (channelCount <= 0)
    {
        return;
    }
    target.SetTextureCoordinateChannelCount(channelCount);
    std::vector<Vector3> values;
    std::vector<Vector3> out;
    for (int channel = 0; channel < channelCount; ++channel)
    {
        const StrandDataType type = source.GetTextureCoordinateChannelDataType(channel);
        const int count = type == StrandDataType::PerStrand ? layout.strandCount : source.GetVertexCount();
        values.assign(std::size_t(std::max(count, 0)), Vector3(0.0f, 0.0f, 0.0f));
        if (count > 0)
        {
            source.GetTextureCoordinates(channel, 0, count, values.data(), type);
        }
        out.clear();
        if (type == StrandDataType::PerStrand)
        {
            out = RepeatPerOutput(values, plan);
        }
        else
        {
            RepeatVerticesPerOutput(values, layout, plan, out);
        }
        target.SetTextureCoordinates(channel, 0, int(out.size()), out.data(), type);
    }
}

void MultiplierPass::CopyChannelValues()
{
    for (StrandDataType type : {StrandDataType::PerStrand, StrandDataType::PerVertex})
    {
        const bool perStrand = type == StrandDataType::PerStrand;
        const int sourceCount = perStrand ? layout.strandCount : source.GetVertexCount();
        std::vector<float> values(std::size_t(std::max(sourceCount, 0)), 0.0f);
        std::vector<float> out;
        for (int channel = 0; channel < channelCounts[int(type)]; ++channel)
        {
            if (sourceCount > 0)
            {
                source.GetStrandChannelData(type, channel, 0, sourceCount, values.data());
            }
            out.clear();
            if (perStrand)
            {
                out = RepeatPerOutput(values, plan);
            }
            else
            {
                RepeatVerticesPerOutput(values, layout, plan, out);
            }
            if (!out.empty())
            {
                target.SetStrandChannelData(type, channel, 0, int(out.size()), out.data());
            }
        }
    }
}

void MultiplierPass::PlaceStrands()
{
    const OffsetReaders readers{ChannelReader(source, mesh, inputs.spreadChannel),
                                ChannelReader(source, mesh, inputs.fluffChannel),
                                ChannelReader(source, mesh, inputs.shiftChannel)};
    RandomEngine streamB(RandomSeed(3, Multiplier::OperatorId, 1, std::uint32_t(settings.randomSeed)));
    const bool copyWidths = source.HasWidths() && target.HasWidths();
    const StrandPoints sourcePoints(source, CoordinateSpace_Strand);
    StrandPoints targetPoints(target, CoordinateSpace_Strand, StrandPoints::Writable);
    std::vector<float> sourceWidths;
    std::vector<float> targetWidths;
    if (copyWidths)
    {
        sourceWidths.assign(std::size_t(std::max(source.GetVertexCount(), 0)), 0.0f);
        targetWidths.assign(std::size_t(std::max(target.GetVertexCount(), 0)), 0.0f);
        source.GetWidths(0, int(sourceWidths.size()), sourceWidths.data());
    }
    std::vector<Vector3> placed;
    PolylineFrames frames;
    int o = 0;
    for (int i = 0; i < layout.strandCount; ++i)
    {
        const std::size_t si = std::size_t(i);
        const StrandSlice<const Vector3> points = sourcePoints[i];
        const int count = points.size();
        streamB.Seek(layout.keys[si]);
        const Span<const Vector3> strand(points.data(), count);
        frames.Set(strand);
        const Vector3& root = layout.roots[si];
        const StrandFactors factors{MapFactor(inputs.spreadMultiplier, layout.hasRoots, i, root),
                                    MapFactor(inputs.fluffMultiplier, layout.hasRoots, i, root),
                                    MapFactor(inputs.shiftMultiplier, layout.hasRoots, i, root)};
        const StrandSlice<const float> widths = layout.offsets.Slice<const float>(sourceWidths.data(), i);
        for (int k = 0; k < plan.outputCounts[si]; ++k, ++o)
        {
            CopyDraws draws;
            draws.r1 = streamB.NextSignedFloat() * 0.5f;
            draws.r2 = streamB.NextSignedFloat() * 0.5f;
            draws.turnBack = streamB.NextBool();
            placed.assign(points.begin(), points.end());
            const bool generated = !plan.passThrough[si] && !(settings.preserveOriginalStrand && k == 0) && count > 1;
            if (generated && PlaceCopy(i, strand, frames, readers, factors, draws, placed))
            {
                rootsMoved = true;
            }
            const StrandSlice<Vector3> out = targetPoints.GetWritable(o);
            if (count > 0 && out.size() == count)
            {
                std::copy(placed.begin(), placed.end(), out.begin());
                targetPoints.Store(o);
            }
            const StrandSlice<float> outWidths = targetPoints.GetOffsets().Slice(targetWidths.data(), o);
            if (copyWidths && count > 0 && outWidths.size() == widths.size())
            {
                std::copy(widths.begin(), widths.end(), outWidths.begin());
            }
        }
    }
    if (copyWidths && !targetWidths.empty())
    {
        target.SetWidths(0, int(targetWidths.size()), targetWidths.data());
    }
}

bool MultiplierPass::PlaceCopy(int i, Span<const Vector3> points, const PolylineFrames& frames,
                               const OffsetReaders& readers, const StrandFactors& factors, const CopyDraws& draws,
                               std::vector<Vector3>& placed) const
{
    const Multiplier::Settings& m = settings;
    const int count = points.size();
    const float pi = 3.1415927f;
    float step = m.twist * pi / float(count - 1);
    if (draws.turnBack)
    {
        step = -step;
    }
    bool rootMoved = false;
    const auto table = [count](CurveTable& values, const IFunction<float, float>* curve)
    { return curve != nullptr ? &values.For(*curve, count) : nullptr; };
    const std::vector<float>* twists = table(curves.twist, inputs.twistCurve);
    const std::vector<float>* spreads = table(curves.spread, inputs.spreadCurve);
    const std::vector<float>* fluffs = table(curves.fluff, inputs.fluffCurve);
    const std::vector<float>* shifts = table(curves.shift, inputs.shiftCurve);
    for (int j = 0; j < count; ++j)
    {
        const float t = float(j) / float(count - 1);
        const StrandTransform frame = frames.GetTransformAt(t);
        Vector3 x = frame.column(0);
        Vector3 y = frame.column(1);
        if (j > 0)
        {
            const float theta = step * float(j) * TableValue(twists, j);
            const float c = std::cos(theta);
            const float sn = std::sin(theta);
            const Vector3 turnedX = x * c + y * sn;
            y = x * -sn + y * c;
            x = turnedX;
        }
        float spread = ((1.0f - t) * m.spreadRoot + t * m.spreadTip) * factors.spread * TableValue(spreads, j);
        float fluff = ((1.0f - t) * m.fluffRoot + t * m.fluffTip) * factors.fluff * TableValue(fluffs, j);
        float shift = ((1.0f - t) * m.shiftRoot + t * m.shiftTip) * factors.shift * TableValue(shifts, j);
        if (readers.spread.active)
        {
            spread *= readers.spread.Get(i, j);
        }
        if (readers.fluff.active)
        {
            fluff *= readers.fluff.Get(i, j);
        }
        if (readers.shift.active)
        {
            shift *= readers.shift.Get(i, j);
        }
        const float u = spread * draws.r1 + shift;
        const float v = fluff * draws.r2;
        placed[std::size_t(j)] = frame.column(3) + x * u + y * v;
        if (j == 0 && (u != 0.0f || v != 0.0f))
        {
            rootMoved = true;
        }
    }
    if (m.preserveStrandLengths)
    {
        CurveManipulator::ApplyToCurve(points, placed, false);
    }
    return rootMoved;
}

void MultiplierPass::Reground()
{
    HairBaseSA* targetBase = dynamic_cast<HairBaseSA*>(&target);
    if (!settings.groundGenStrands || !rootsMoved || targetBase == nullptr)
    {
        return;
    }
    InternalHairGrounder::Parameters parameters;
    parameters.firstStrandIndex = 0;
    parameters.moveRootsToSurface = true;
    if (settings.preserveOriginalStrand)
    {
        // The original strand (the first output of each strand) stays where it is.
        parameters.applyToRoot.assign(std::size_t(std::max(plan.GetStrandCount(), 0)), true);
        for (int i = 0; i < layout.strandCount; ++i)
        {
            if (plan.outputCounts[std::size_t(i)] > 0)
            {
                parameters.applyToRoot[std::size_t(plan.firstOutputs[std::size_t(i)])] = false;
            }
        }
    }
    InternalHairGrounder::UpdateSurfaceDependencies(*targetBase, mesh, parameters);
}

} // namespace

const Core::OperatorDefinition& Multiplier::GetDefinition()
{
    using namespace Core;
    static const OperatorDefinition definition(
        "Multiplier", OperatorId,
        {ParameterDefinition("randomSeed", ParameterType_Int, ParameterValue(1), ParameterKind_RandomSeed),
         ParameterDefinition("strandGroup", ParameterType_Int, ParameterValue(0), ParameterKind_None),
         ParameterDefinition("probability", ParameterType_Float, ParameterValue(1.0f), ParameterKind_Amount),
         ParameterDefinition("copies", ParameterType_Int, ParameterValue(3), ParameterKind_None),
         ParameterDefinition("copiesViewPercent", ParameterType_Int, ParameterValue(100), ParameterKind_None),
         ParameterDefinition("spreadCurve", ParameterType_FloatArray, ParameterValue(), ParameterKind_None),
         ParameterDefinition("spreadRoot", ParameterType_Float, ParameterValue(0.0f), ParameterKind_None),
         ParameterDefinition("spreadTip", ParameterType_Float, ParameterValue(3.0f), ParameterKind_None),
         ParameterDefinition("fluffCurve", ParameterType_FloatArray, ParameterValue(), ParameterKind_None),
         ParameterDefinition("fluffRoot", ParameterType_Float, ParameterValue(0.0f), ParameterKind_None),
         ParameterDefinition("fluffTip", ParameterType_Float, ParameterValue(3.0f), ParameterKind_None),
         ParameterDefinition("shiftCurve", ParameterType_FloatArray, ParameterValue(), ParameterKind_None),
         ParameterDefinition("shiftRoot", ParameterType_Float, ParameterValue(0.0f), ParameterKind_None),
         ParameterDefinition("shiftTip", ParameterType_Float, ParameterValue(0.0f), ParameterKind_None),
         ParameterDefinition("twist", ParameterType_Float, ParameterValue(0.0f), ParameterKind_None),
         ParameterDefinition("twistCurve", ParameterType_FloatArray, ParameterValue(), ParameterKind_None),
         ParameterDefinition("strandGroupPattern", ParameterType_String, ParameterValue(L""), ParameterKind_None),
         ParameterDefinition("preserveStrandLengths", ParameterType_Bool, ParameterValue(false), ParameterKind_None),
         ParameterDefinition("preserveOriginalStrand", ParameterType_Bool, ParameterValue(false), ParameterKind_None),
         ParameterDefinition("resultStrandGroup", ParameterType_Int, ParameterValue(0), ParameterKind_None),
         ParameterDefinition("groundGenStrands", ParameterType_Bool, ParameterValue(false), ParameterKind_None)});
    return definition;
}

Multiplier::Multiplier()
    : ParameterContainer(GetDefinition())
{
}

Multiplier::Settings Multiplier::ReadSettings() const
{
    Settings settings;
    const wchar_t* pattern = nullptr;
    GetString(Parameter_StrandGroupPattern, pattern);
    settings.strandGroupPattern = ToNarrowPattern(pattern);
    settings.randomSeed = GetIntValue(Parameter_RandomSeed);
    settings.probability = GetFloatValue(Parameter_Probability);
    settings.copies = GetIntValue(Parameter_Copies);
    settings.spreadRoot = GetFloatValue(Parameter_SpreadRoot);
    settings.spreadTip = GetFloatValue(Parameter_SpreadTip);
    settings.fluffRoot = GetFloatValue(Parameter_FluffRoot);
    settings.fluffTip = GetFloatValue(Parameter_FluffTip);
    settings.shiftRoot = GetFloatValue(Parameter_ShiftRoot);
    settings.shiftTip = GetFloatValue(Parameter_ShiftTip);
    settings.twist = GetFloatValue(Parameter_Twist);
    settings.preserveStrandLengths = GetBoolValue(Parameter_PreserveStrandLengths);
    settings.preserveOriginalStrand = GetBoolValue(Parameter_PreserveOriginalStrand);
    settings.resultStrandGroup = GetIntValue(Parameter_ResultStrandGroup);
    settings.groundGenStrands = GetBoolValue(Parameter_GroundGenStrands);
    return settings;
}

void Multiplier::Apply(const IHair& source, IHair& target, const IPolygonMeshSA* mesh)
{
    const Settings settings = ReadSettings();
    MultiplierPass pass(settings, inputs_, source, target, mesh);
    pass.CopyStructureFlags();
    pass.PrepareMaps();
    pass.ChooseStrands();
    pass.SizeTarget();
    pass.CopyPerStrandArrays();
    pass.CopyTextureCoordinates();
    pass.CopyChannelValues();
    pass.PlaceStrands();
    pass.ResetMaps();
    pass.Reground();
    target.InvalidateCaches();
}

} // namespace Hirsuvel
} // namespace Zantiv
