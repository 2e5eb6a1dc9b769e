// HairBase: the whole-hair operations of the nodes (subsets and extraction, appending, blending, own guides,
// guide channel merging, point data and strand ids).
#include "Plugins/Hirsuvel/Private/HairBase.h"

#include "NativeTools/Assert.h"
#include "NativeTools/Random.h"
#include "Private/ParallelFor.h"
#include "Private/Reinterpolate.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <stdexcept>

namespace Zantiv
{
namespace Plugins
{
namespace Hirsuvel
{

using Zantiv::Hirsuvel::CoordinateSpace_Object;
using Zantiv::Hirsuvel::CopyChannelLayout;
using Zantiv::Hirsuvel::GuideDependency;
using Zantiv::Hirsuvel::MeshSurfacePosition;
using Zantiv::Hirsuvel::StrandChannelInformation;
using Zantiv::Hirsuvel::StrandChannelName;
using Zantiv::Hirsuvel::StrandTopology;
using Zantiv::Hirsuvel::UnsetVector;

namespace
{
const HairBase::Vector3 ZeroPoint(0.0f, 0.0f, 0.0f);

std::size_t Size(int count)
{
    return std::size_t(std::max(count, 0));
}

// Every value of one data channel (zeros where the hair cannot give them).
std::vector<float> ReadChannel(const HairBase& hair, HairBase::StrandDataType type, int channel, int elementCount)
{
    std::vector<float> values(Size(elementCount), 0.0f);
    if (elementCount > 0 && !hair.GetStrandChannelData(type, channel, 0, elementCount, values.data()))
    {
        std::fill(values.begin(), values.end(), 0.0f);
    }
    return values;
}

std::vector<StrandChannelName> ReadChannelNames(const HairBase& hair, HairBase::StrandDataType type)
{
    const int count = hair.GetStrandChannelCount(type);
    std::vector<StrandChannelName> names(Size(count), StrandChannelName::Empty());
    if (count > 0 && !hair.GetStrandChannelNames(type, 0, count, names.data()))
    {
        std::fill(names.begin(), names.end(), StrandChannelName::Empty());
    }
    return names;
}

// Topology offsets beyond the int range (only from damaged data) wrap instead of overflowing.
int WrapToInt(std::int64_t value)
{
    return int(std::uint32_t(std::uint64_t(value)));
}

// 64-bit FNV-1a of a 32-bit value's little-endian bytes.
std::uint64_t HashId(std::uint32_t id)
{
    std::uint64_t hash = 0xCBF29CE484222325ull;
    for (int k = 0; k < 4; ++k)
    {
        hash ^= std::uint64_t((id >> (8 * k)) & 0xFFu);
        hash *= 0x100000001B3ull;
    }
    return hash;
}
} // namespace

// Subsets and extraction -----------------------------------------------------------------------------------------

void HairBase::GetSubset(HairBase& target, float fraction, const IPolygonMeshSA* mesh)
{
    if (fraction <= 0.00001f)
    {
        return;
    }
    if (fraction >= 0.99999f)
    {
        target.CopyFrom(static_cast<const IHair&>(*this), true, true, true, true, true);
        return;
    }
    if (!ZANTIV_CHECK(fraction > 0.0f && fraction <= 1.0f))
    {
        return;
    }
    static const RandomSeed seed(2, 1, 0, 1);
    RandomEngine engine(seed);
    const int strandCount = GetStrandCount();
    std::vector<int> kept;
    kept.reserve(Size(strandCount));
    for (int strand = 0; strand < strandCount; ++strand)
    {
        if (engine.Chance(fraction))
        {
            kept.push_back(strand);
        }
    }
    ExtractStrands(target, kept.data(), int(kept.size()), mesh);
}

void HairBase::SetIdentityGuideDependencies()
{
    SetHasGuideDependency(true);
    const int count = GetStrandCount();
    std::vector<Zantiv::Hirsuvel::GuideDependency> records(std::size_t(std::max(0, count)));
    for (int i = 0; i < count; ++i)
    {
        records[std::size_t(i)] = {{i, i, i}, {0.0f, 0.0f, 0.0f}};
    }
    SetGuideDependencies(0, count, records.data());
}

// One extraction of listed strands into a target hair: the target's flags, the extents of the strands' points,
// then each kind of data read whole from the source and picked in list order.
struct HairBase::Extraction
{
    // Where an extracted strand's points are read from.
    struct Extent
    {
        int first;
        int count;
    };

    Extraction(const HairBase& from, HairBase& to, const int* list, int listCount)
        : source(from)
        , target(to)
        , indices(list)
        , count(listCount)
        , strandCount(from.GetStrandCount())
        , strands(Size(strandCount))
        , vertexCount(from.GetVertexCount())
    {
    }

    void CopyStructureFlags();
    bool MeasureExtents();
    void CopyStrandRecords();
    void CopyStrandTransforms();
    void CopyStrandIds();
    void CopyWidthsAndAngles();
    void CopyTextureCoordinates();
    void CopyVertices();

    // The entries of a per-strand array at the listed strands, in list order.
    template <typename T>
    std::vector<T> Pick(const std::vector<T>& all) const
    {
        std::vector<T> picked(Size(count));
        for (int j = 0; j < count; ++j)
        {
            picked[std::size_t(j)] = all[std::size_t(indices[j])];
        }
        return picked;
    }

    // A per-strand array read whole (fill where the source cannot give it), picked in list order.
    template <typename T, typename Read>
    std::vector<T> ReadAndPick(T fill, Read read) const
    {
        std::vector<T> all(strands, fill);
        if (!read(all.data()))
        {
            std::fill(all.begin(), all.end(), fill);
        }
        return Pick(all);
    }

    // The per-vertex values of the extracted strands, strand after strand (fill for strands outside all).
    template <typename T>
    std::vector<T> Gather(const std::vector<T>& all, T fill) const
    {
        std::vector<T> picked(Size(total), fill);
        std::size_t position = 0;
        for (const Extent& extent : extents)
        {
            if (extent.first >= 0 && std::size_t(extent.first) + std::size_t(extent.count) <= all.size())
            {
                std::copy_n(all.begin() + extent.first, extent.count, picked.begin() + std::ptrdiff_t(position));
            }
            position += std::size_t(extent.count);
        }
        return picked;
    }

    const HairBase& source;
    HairBase& target;
    const int* indices;
    int count;
    int strandCount;
    std::size_t strands;
    int vertexCount;
    std::vector<Extent> extents;
    int total = 0;
};

void HairBase::ExtractStrands(HairBase& target, const int* indices, int count, const IPolygonMeshSA* mesh)
{
    if (!ZANTIV_CHECK(count >= 0 && (count == 0 || indices != nullptr)))
    {
        return;
    }
    const int strandCount = GetStrandCount();
    for (int j = 0; j < count; ++j)
    {
        if (!ZANTIV_CHECK(indices[j] >= 0 && indices[j] < strandCount))
        {
            return;
        }
    }
    if (&target == this)
    {
        // The strands are read while the target is written: extract into a new hair and take its state over.
        std::unique_ptr<HairBaseSA> created(CreateNew());
        HairBase* extracted = dynamic_cast<HairBase*>(created.get());
        if (!ZANTIV_CHECK(extracted != nullptr))
        {
            return;
        }
        ExtractStrands(*extracted, indices, count, mesh);
        CopyFrom(static_cast<const IHair&>(*extracted), true, true, false, true, true);
        return;
    }

    UpdateStrandTransformationsIfNeeded(mesh, false);
    Extraction extraction(*this, target, indices, count);
    extraction.CopyStructureFlags();
    if (count == 0 || !extraction.MeasureExtents())
    {
        return;
    }
    extraction.CopyStrandRecords();
    extraction.CopyWidthsAndAngles();
    extraction.CopyTextureCoordinates();
    extraction.CopyVertices();
}

void HairBase::Extraction::CopyStructureFlags()
{
    target.CopyDistributionMesh(source);
    target.SetGuides(source.GetGuides());
    target.SetUsesTopologyOrientation(source.usesTopologyOrientation_);
    target.SetUsesStrandTopology(source.usesStrandTopology_);
    if (!source.usesStrandTopology_)
    {
        target.SetGlobalStrandPointCount(source.globalStrandPointCount_);
    }
    target.SetUsingPerStrandRotationAngles(source.usesPerStrandRotationAngles_);
    target.SetHasGuideDependency(source.hasGuideDependency_);
    target.SetHasSurfaceDependency(source.hasSurfaceDependency_);
    target.SetHasStrandToObjectTransforms(source.hasStrandToObjectTransforms_);
    target.SetHasWidths(source.hasWidths_);
    target.SetUsesStrandIds(source.hasStrandIds_);
    target.SetHasStrandGroups(source.hasStrandGroups_);
    target.SetStrandCount(count);
}

// The extents and the target's topology (with the texture channel count and the per-strand channel layout); false,
// leaving the target without strands, when the extracted points do not fit the int range (reported).
bool HairBase::Extraction::MeasureExtents()
{
    target.SetTextureCoordinateChannelCount(source.GetTextureCoordinateChannelCount());
    CopyChannelLayout(source, target, StrandDataType::PerStrand);

    std::vector<int> pointCounts(strands, 0);
    std::vector<int> firstVertices(strands, -1);
    source.GetStrandPointCounts(0, strandCount, pointCounts.data());
    if (!source.GetStrandFirstVertexIndices(0, strandCount, firstVertices.data()))
    {
        for (int strand = 0; strand < strandCount; ++strand)
        {
            if (!source.GetStrandFirstVertexIndices(strand, 1, &firstVertices[std::size_t(strand)]))
            {
                firstVertices[std::size_t(strand)] = -1;
            }
        }
    }

    extents.resize(Size(count));
    std::vector<StrandTopology> topologies(Size(count));
    std::int64_t extractedVertexCount = 0;
    for (int j = 0; j < count; ++j)
    {
        const std::size_t s = std::size_t(indices[j]);
        int pointCount = std::max(pointCounts[s], 0);
        const int first = firstVertices[s];
        if (first < 0 || std::int64_t(first) + pointCount > std::int64_t(vertexCount))
        {
            // A strand whose points lie outside the vertices has none to extract.
            pointCount = 0;
        }
        extents[std::size_t(j)] = Extent{first, pointCount};
        topologies[std::size_t(j)] = StrandTopology{int(extractedVertexCount), pointCount};
        extractedVertexCount += pointCount;
        if (!ZANTIV_CHECK(extractedVertexCount <= std::int64_t(std::numeric_limits<int>::max())))
        {
            target.SetStrandCount(0);
            return false;
        }
    }
    total = int(extractedVertexCount);
    if (source.usesStrandTopology_)
    {
        target.SetStrandTopologies(0, count, topologies.data());
    }
    return true;
}

// Transforms, ids, dependencies, groups and per-strand channel values.
void HairBase::Extraction::CopyStrandRecords()
{
    if (source.hasStrandToObjectTransforms_)
    {
        CopyStrandTransforms();
    }
    if (source.hasStrandIds_)
    {
        CopyStrandIds();
    }
    if (source.hasGuideDependency_)
    {
        const GuideDependency none{{0, 0, 0}, {0.0f, 0.0f, 0.0f}};
        const std::vector<GuideDependency> picked =
            ReadAndPick(none, [&](GuideDependency* all) { return source.GetGuideDependencies(0, strandCount, all); });
        target.SetGuideDependencies(0, count, picked.data());
    }
    if (source.hasSurfaceDependency_)
    {
        const std::vector<MeshSurfacePosition> picked =
            ReadAndPick(MeshSurfacePosition{-1, ZeroPoint},
                        [&](MeshSurfacePosition* all) { return source.GetSurfaceDependencies(0, strandCount, all); });
        target.SetSurfaceDependencies(0, count, picked.data());
    }
    if (source.hasStrandGroups_)
    {
        const std::vector<int> picked =
            ReadAndPick(0, [&](int* all) { return source.GetStrandGroups(0, strandCount, all); });
        target.SetStrandGroups(0, count, picked.data());
    }
    const int perStrandChannelCount = source.GetStrandChannelCount(StrandDataType::PerStrand);
    for (int channel = 0; channel < perStrandChannelCount; ++channel)
    {
        const std::vector<float> picked = Pick(ReadChannel(source, StrandDataType::PerStrand, channel, strandCount));
        target.SetStrandChannelData(StrandDataType::PerStrand, channel, 0, count, picked.data());
    }
}

void HairBase::Extraction::CopyStrandTransforms()
{
    std::vector<StrandTransform> all(strands, StrandTransform::Identity());
    std::vector<StrandTransform> picked(Size(count));
    const bool read = source.GetStrandToObjectTransforms(0, strandCount, all.data());
    for (int j = 0; j < count; ++j)
    {
        picked[std::size_t(j)] = read ? all[std::size_t(indices[j])] : source.GetStrandToObjectTransform(indices[j]);
    }
    target.SetStrandToObjectTransforms(0, count, picked.data());
    // The copied transforms already carry the rotation an update applied to them; the target must not turn them
    // again.
    const UnsetVector<float>& applied = source.appliedRotationAngles_.Read();
    UnsetVector<float>& targetApplied = target.appliedRotationAngles_.Write();
    targetApplied.assign(Size(count), 0.0f);
    for (int j = 0; j < count; ++j)
    {
        const std::size_t s = std::size_t(indices[j]);
        targetApplied[std::size_t(j)] = s < applied.size() ? applied[s] : 0.0f;
    }
}

// Ids that cannot be read become the strands' indices.
void HairBase::Extraction::CopyStrandIds()
{
    std::vector<unsigned> all(strands, 0u);
    const bool read = source.GetStrandIds(0, strandCount, all.data());
    std::vector<unsigned> picked(Size(count));
    for (int j = 0; j < count; ++j)
    {
        picked[std::size_t(j)] = read ? all[std::size_t(indices[j])] : unsigned(indices[j]);
    }
    target.SetStrandIds(0, count, picked.data());
}

// Sizes the target's vertices, then copies the widths (per vertex) and the rotation angles (per strand).
void HairBase::Extraction::CopyWidthsAndAngles()
{
    target.SetVertexCount(total);
    if (source.hasWidths_)
    {
        std::vector<float> all(Size(vertexCount), 1.0f);
        if (!source.GetWidths(0, vertexCount, all.data()))
        {
            std::fill(all.begin(), all.end(), 1.0f);
        }
        const std::vector<float> picked = Gather(all, 1.0f);
        target.SetWidths(0, total, picked.data());
    }
    if (source.usesPerStrandRotationAngles_)
    {
        const std::vector<float> picked =
            ReadAndPick(0.0f, [&](float* all) { return source.GetPerStrandRotationAngles(0, strandCount, all); });
        target.SetPerStrandRotationAngles(0, count, picked.data());
    }
}

// The per-vertex channel layout and the stored space (every vertex is written below, so the space is taken over
// without converting), then every texture channel, per strand or per vertex.
void HairBase::Extraction::CopyTextureCoordinates()
{
    CopyChannelLayout(source, target, StrandDataType::PerVertex);
    target.SetCoordinateSpaceValue(source.coordinateSpace_);

    const int textureChannelCount = source.GetTextureCoordinateChannelCount();
    for (int channel = 0; channel < textureChannelCount; ++channel)
    {
        const StrandDataType type = source.GetTextureCoordinateChannelDataType(channel);
        if (type == StrandDataType::PerStrand)
        {
            std::vector<Vector3> all(strands, ZeroPoint);
            if (strandCount > 0 && !source.GetTextureCoordinates(channel, 0, strandCount, all.data(), type))
            {
                std::fill(all.begin(), all.end(), ZeroPoint);
            }
            const std::vector<Vector3> picked = Pick(all);
            target.SetTextureCoordinates(channel, 0, count, picked.data(), type);
        }
        else if (type == StrandDataType::PerVertex)
        {
            std::vector<Vector3> all(Size(vertexCount), ZeroPoint);
            if (vertexCount > 0 && !source.GetTextureCoordinates(channel, 0, vertexCount, all.data(), type))
            {
                std::fill(all.begin(), all.end(), ZeroPoint);
            }
            const std::vector<Vector3> picked = Gather(all, ZeroPoint);
            target.SetTextureCoordinates(channel, 0, total, picked.data(), type);
        }
    }
}

// The points in the stored space and the per-vertex channel values.
void HairBase::Extraction::CopyVertices()
{
    std::vector<Vector3> allVertices(Size(vertexCount), ZeroPoint);
    if (vertexCount > 0 && !source.GetVertices(0, vertexCount, allVertices.data(), source.coordinateSpace_))
    {
        std::fill(allVertices.begin(), allVertices.end(), ZeroPoint);
    }
    const std::vector<Vector3> vertices = Gather(allVertices, ZeroPoint);
    const int perVertexChannelCount = source.GetStrandChannelCount(StrandDataType::PerVertex);
    for (int channel = 0; channel < perVertexChannelCount; ++channel)
    {
        const std::vector<float> picked =
            Gather(ReadChannel(source, StrandDataType::PerVertex, channel, vertexCount), 0.0f);
        target.SetStrandChannelData(StrandDataType::PerVertex, channel, 0, total, picked.data());
    }
    target.SetVertices(0, total, vertices.data(), source.coordinateSpace_);
    target.InvalidateCaches();
}

// Appending ------------------------------------------------------------------------------------------------------

std::uint32_t HairBase::MakeAppendedStrandId(std::uint32_t sourceId, int seed)
{
    const std::uint64_t s = std::uint64_t(std::int64_t(seed));
    const std::uint64_t h = HashId(sourceId);
    return std::uint32_t(s ^ (h + 0x9E3779B9ull + (s << 6) + (s >> 2)));
}

// One append of another hair's strands (a, c: this hair's vertex and strand counts; b, d: the other's): what the
// structural changes would reset is read first, then the structure is widened and each kind of data appended.
struct HairBase::Appending
{
    struct ChannelSet
    {
        std::vector<StrandChannelName> names;
        std::vector<std::vector<float>> values;
    };

    Appending(HairBase& to, const HairBase& from, int appendSeed)
        : hair(to)
        , other(from)
        , seed(appendSeed)
        , a(to.GetVertexCount())
        , c(to.GetStrandCount())
        , b(from.GetVertexCount())
        , d(from.GetStrandCount())
        , space(to.coordinateSpace_)
    {
    }

    void ReadChannelsAndGroups();
    void AppendVertices();
    void WidenStructure();
    void AppendTextureCoordinates();
    void AppendTopologies();
    void AppendStrandRecords();
    void MergeChannels(StrandDataType type, const ChannelSet& own, const ChannelSet& appended, int ownElements,
                       int appendedElements);
    void Finish();

    static ChannelSet ReadChannels(const HairBase& source, StrandDataType type, int elementCount);

    HairBase& hair;
    const HairBase& other;
    int seed;
    int a;
    int c;
    int b;
    int d;
    int space;
    ChannelSet ownPerStrand;
    ChannelSet ownPerVertex;
    ChannelSet otherPerStrand;
    ChannelSet otherPerVertex;
    bool anyGroups = false;
    std::vector<int> groups;
    bool usedTopology = false;
    int otherGlobalCount = 0;
};

void HairBase::AppendHair(const HairBase& other, int seed)
{
    if (&other == this)
    {
        // Appending a hair to itself reads what the append writes: append a copy instead.
        std::unique_ptr<HairBaseSA> created(CreateNew());
        HairBase* copy = dynamic_cast<HairBase*>(created.get());
        if (!ZANTIV_CHECK(copy != nullptr))
        {
            return;
        }
        copy->CopyFrom(static_cast<const IHair&>(*this), true, true, true, true, true);
        AppendHair(*copy, seed);
        return;
    }
    Appending appending(*this, other, seed);
    if (!ZANTIV_CHECK(std::int64_t(appending.a) + appending.b <= std::numeric_limits<int>::max() &&
                      std::int64_t(appending.c) + appending.d <= std::numeric_limits<int>::max()))
    {
        return;
    }
    appending.ReadChannelsAndGroups();
    appending.AppendVertices();
    appending.WidenStructure();
    appending.AppendTextureCoordinates();
    appending.AppendTopologies();
    appending.AppendStrandRecords();
    appending.Finish();
}

HairBase::Appending::ChannelSet HairBase::Appending::ReadChannels(const HairBase& source, StrandDataType type,
                                                                  int elementCount)
{
    ChannelSet set;
    set.names = ReadChannelNames(source, type);
    for (int channel = 0; channel < int(set.names.size()); ++channel)
    {
        set.values.push_back(ReadChannel(source, type, channel, elementCount));
    }
    return set;
}

// The data channels and strand groups of both hairs, which the structural changes below would reset.
void HairBase::Appending::ReadChannelsAndGroups()
{
    ownPerStrand = ReadChannels(hair, StrandDataType::PerStrand, c);
    ownPerVertex = ReadChannels(hair, StrandDataType::PerVertex, a);
    otherPerStrand = ReadChannels(other, StrandDataType::PerStrand, d);
    otherPerVertex = ReadChannels(other, StrandDataType::PerVertex, b);
    anyGroups = hair.hasStrandGroups_ || other.hasStrandGroups_;
    groups.assign(Size(c + d), 0);
    if (anyGroups)
    {
        if (hair.hasStrandGroups_ && !hair.GetStrandGroups(0, c, groups.data()))
        {
            std::fill_n(groups.begin(), Size(c), 0);
        }
        if (other.hasStrandGroups_ && !other.GetStrandGroups(0, d, groups.data() + c))
        {
            std::fill(groups.begin() + c, groups.end(), 0);
        }
    }
}

// Points of the other hair in this hair's space; the other hair itself is not converted.
void HairBase::Appending::AppendVertices()
{
    std::vector<Vector3> otherVertices(Size(b), ZeroPoint);
    if (b > 0 && !other.GetVertices(0, b, otherVertices.data(), space) &&
        !other.GetVertices(0, b, otherVertices.data(), other.coordinateSpace_))
    {
        std::fill(otherVertices.begin(), otherVertices.end(), ZeroPoint);
    }
    hair.SetVertexCount(a + b);
    hair.SetVertices(a, b, otherVertices.data(), space);
}

// Strand topology when the point counts differ, transforms when either hair has them, and the new strand count.
void HairBase::Appending::WidenStructure()
{
    usedTopology = hair.usesStrandTopology_;
    otherGlobalCount = other.globalStrandPointCount_;
    if (!usedTopology)
    {
        if (hair.globalStrandPointCount_ == 0)
        {
            hair.globalStrandPointCount_ = otherGlobalCount;
        }
        if (other.usesStrandTopology_ || hair.globalStrandPointCount_ != otherGlobalCount)
        {
            hair.SetUsesStrandTopology(true);
        }
    }
    if (hair.hasStrandToObjectTransforms_ != other.hasStrandToObjectTransforms_)
    {
        hair.SetHasStrandToObjectTransforms(true);
    }
    hair.SetStrandCount(c + d);
}

// Texture channels, each in this hair's type where it has the channel.
void HairBase::Appending::AppendTextureCoordinates()
{
    const int ownTextureChannels = hair.GetTextureCoordinateChannelCount();
    const int otherTextureChannels = other.GetTextureCoordinateChannelCount();
    if (ownTextureChannels < otherTextureChannels)
    {
        hair.SetTextureCoordinateChannelCount(otherTextureChannels);
    }
    for (int channel = 0; channel < otherTextureChannels; ++channel)
    {
        const StrandDataType type = channel < ownTextureChannels ? hair.GetTextureCoordinateChannelDataType(channel)
                                                                 : other.GetTextureCoordinateChannelDataType(channel);
        const bool perStrand = type == StrandDataType::PerStrand;
        const int elementCount = perStrand ? d : b;
        std::vector<Vector3> values(Size(elementCount), ZeroPoint);
        if (elementCount > 0 && !other.GetTextureCoordinates(channel, 0, elementCount, values.data(), type))
        {
            std::fill(values.begin(), values.end(), ZeroPoint);
        }
        hair.SetTextureCoordinates(channel, perStrand ? c : a, elementCount, values.data(),
                                   perStrand ? StrandDataType::PerStrand : StrandDataType::PerVertex);
    }
}

// With strand topology: this hair's strands get records when it had none, the appended ones theirs moved past this
// hair's vertices.
void HairBase::Appending::AppendTopologies()
{
    if (!hair.usesStrandTopology_)
    {
        return;
    }
    if (!usedTopology)
    {
        const int g = hair.globalStrandPointCount_;
        std::vector<StrandTopology> own(Size(c));
        for (int i = 0; i < c; ++i)
        {
            own[std::size_t(i)] = StrandTopology{WrapToInt(std::int64_t(i) * g), g};
        }
        hair.SetStrandTopologies(0, c, own.data());
    }
    std::vector<StrandTopology> appended(Size(d), StrandTopology{0, 0});
    if (other.usesStrandTopology_)
    {
        if (!other.GetStrandTopologies(0, d, appended.data()))
        {
            std::fill(appended.begin(), appended.end(), StrandTopology{0, 0});
        }
        for (StrandTopology& topology : appended)
        {
            topology.firstVertexIndex = WrapToInt(std::int64_t(topology.firstVertexIndex) + a);
        }
    }
    else
    {
        for (int k = 0; k < d; ++k)
        {
            appended[std::size_t(k)] =
                StrandTopology{WrapToInt(a + std::int64_t(k) * otherGlobalCount), otherGlobalCount};
        }
    }
    hair.SetStrandTopologies(c, d, appended.data());
}

// Dependencies, transforms, widths and ids, each when both hairs have them.
void HairBase::Appending::AppendStrandRecords()
{
    if (hair.hasSurfaceDependency_ && other.hasSurfaceDependency_)
    {
        std::vector<MeshSurfacePosition> positions(Size(d), MeshSurfacePosition{-1, ZeroPoint});
        if (other.GetSurfaceDependencies(0, d, positions.data()))
        {
            hair.SetSurfaceDependencies(c, d, positions.data());
        }
    }
    if (hair.hasGuideDependency_ && other.hasGuideDependency_)
    {
        std::vector<GuideDependency> dependencies(Size(d));
        if (other.GetGuideDependencies(0, d, dependencies.data()))
        {
            hair.SetGuideDependencies(c, d, dependencies.data());
        }
    }
    if (hair.hasStrandToObjectTransforms_ && other.hasStrandToObjectTransforms_)
    {
        std::vector<StrandTransform> transforms(Size(d));
        if (other.GetStrandToObjectTransforms(0, d, transforms.data()))
        {
            hair.SetStrandToObjectTransforms(c, d, transforms.data());
        }
    }
    if (hair.hasWidths_ && other.hasWidths_)
    {
        std::vector<float> widths(Size(b), 1.0f);
        if (other.GetWidths(0, b, widths.data()))
        {
            hair.SetWidths(a, b, widths.data());
        }
    }
    if (hair.hasStrandIds_ && other.hasStrandIds_)
    {
        std::vector<unsigned> ids(Size(d), 0u);
        if (other.GetStrandIds(0, d, ids.data()))
        {
            for (unsigned& id : ids)
            {
                id = MakeAppendedStrandId(id, seed);
            }
            hair.SetStrandIds(c, d, ids.data());
        }
    }
}

// Data channels by name: this hair's channels, then the other's that this hair lacks; values missing on one side
// are 0.
void HairBase::Appending::MergeChannels(StrandDataType type, const ChannelSet& own, const ChannelSet& appended,
                                        int ownElements, int appendedElements)
{
    std::vector<StrandChannelName> names = own.names;
    std::vector<std::uint32_t> tags;
    const std::vector<StrandChannelInformation> ownDescriptions = hair.Descriptions(type);
    for (std::size_t k = 0; k < names.size(); ++k)
    {
        tags.push_back(k < ownDescriptions.size() ? ownDescriptions[k].tag : 1u);
    }
    std::vector<int> sourceOfAppended(names.size(), -1);
    for (int k = 0; k < int(appended.names.size()); ++k)
    {
        const std::u16string name = appended.names[std::size_t(k)].ToText();
        auto found = std::find_if(names.begin(), names.end(),
                                  [&](const StrandChannelName& candidate) { return candidate.Equals(name); });
        if (found != names.end())
        {
            std::size_t index = std::size_t(found - names.begin());
            if (sourceOfAppended[index] == -1)
            {
                sourceOfAppended[index] = k;
            }
            continue;
        }
        names.push_back(appended.names[std::size_t(k)]);
        tags.push_back(1u);
        sourceOfAppended.push_back(k);
    }
    if (names.empty())
    {
        return;
    }
    const int total = ownElements + appendedElements;
    hair.SetStrandChannelCount(type, int(names.size()));
    hair.SetStrandChannelNames(type, 0, int(names.size()), names.data());
    std::vector<StrandChannelInformation>& descriptions = hair.Descriptions(type);
    for (std::size_t k = 0; k < names.size() && k < descriptions.size(); ++k)
    {
        descriptions[k].tag = tags[k];
    }
    std::vector<float> values(Size(total));
    for (std::size_t k = 0; k < names.size(); ++k)
    {
        std::fill(values.begin(), values.end(), 0.0f);
        if (k < own.values.size())
        {
            std::copy_n(own.values[k].begin(), std::min(own.values[k].size(), Size(ownElements)), values.begin());
        }
        const int source = sourceOfAppended[k];
        if (source >= 0)
        {
            const std::vector<float>& from = appended.values[std::size_t(source)];
            std::copy_n(from.begin(), std::min(from.size(), Size(appendedElements)), values.begin() + ownElements);
        }
        hair.SetStrandChannelData(type, int(k), 0, total, values.data());
    }
}

// The merged data channels and the strand groups read at the start.
void HairBase::Appending::Finish()
{
    MergeChannels(StrandDataType::PerStrand, ownPerStrand, otherPerStrand, c, d);
    MergeChannels(StrandDataType::PerVertex, ownPerVertex, otherPerVertex, a, b);
    if (anyGroups)
    {
        hair.SetHasStrandGroups(true);
        hair.SetStrandGroups(0, c + d, groups.data());
    }
    hair.InvalidateCaches();
}

// Blending -------------------------------------------------------------------------------------------------------

bool HairBase::BlendStrandPointsFrom(const HairBase& source, float amount)
{
    if (!(amount > 0.00001f) || &source == this)
    {
        return true;
    }
    const int sourceCount = source.GetStrandCount();
    const int strandCount = GetStrandCount();
    if (sourceCount <= 0 || strandCount <= 0)
    {
        return true;
    }
    std::vector<unsigned> sourceIds(Size(sourceCount));
    if (!IHair::GetStrandIds(source, 0, sourceCount, sourceIds.data()))
    {
        return true;
    }
    std::vector<int> map(Size(sourceCount), -1);
    GetStrandIndices(sourceIds.data(), sourceCount, map.data());
    // Each strand of this hair is written by one source strand at most.
    std::vector<char> taken(Size(strandCount), 0);
    for (int& target : map)
    {
        if (target < 0 || target >= strandCount || taken[std::size_t(target)] != 0)
        {
            target = -1;
            continue;
        }
        taken[std::size_t(target)] = 1;
    }
    std::vector<int> sourcePointCounts(Size(sourceCount), 0);
    std::vector<int> pointCounts(Size(strandCount), 0);
    source.GetStrandPointCounts(0, sourceCount, sourcePointCounts.data());
    GetStrandPointCounts(0, strandCount, pointCounts.data());

    SetCoordinateSpace(CoordinateSpace_Object);
    if (GetVertexCount() > 0)
    {
        // Unshares the vertices on this thread so that no worker clones them.
        Vector3 vertex;
        GetVertices(0, 1, &vertex, coordinateSpace_);
        SetVertices(0, 1, &vertex, coordinateSpace_);
    }
    const bool blended = Zantiv::Hirsuvel::ParallelFor(
        0, sourceCount,
        [&](int first, int last)
        {
            std::vector<Vector3> sourcePoints;
            std::vector<Vector3> points;
            std::vector<Vector3> resampled;
            for (int s = first; s < last; ++s)
            {
                const int m = map[std::size_t(s)];
                if (m < 0)
                {
                    continue;
                }
                const int sourcePointCount = sourcePointCounts[std::size_t(s)];
                const int pointCount = pointCounts[std::size_t(m)];
                if (sourcePointCount <= 0 || pointCount <= 0)
                {
                    continue;
                }
                sourcePoints.resize(std::size_t(sourcePointCount));
                points.resize(std::size_t(pointCount));
                if (!source.GetStrandPoints(s, 0, sourcePointCount, sourcePoints.data(), CoordinateSpace_Object) ||
                    !GetStrandPoints(m, 0, pointCount, points.data(), CoordinateSpace_Object))
                {
                    continue;
                }
                const std::vector<Vector3>* target = &sourcePoints;
                if (sourcePointCount != pointCount)
                {
                    // A strand that cannot be resampled stays where it is.
                    resampled = points;
                    Geometry::Reinterpolate(Span<const Vector3>(sourcePoints.data(), sourcePointCount), resampled, 0.0f,
                                            1.0f);
                    target = &resampled;
                }
                if (amount < 1.0f)
                {
                    for (int k = 0; k < pointCount; ++k)
                    {
                        points[std::size_t(k)] =
                            points[std::size_t(k)] * (1.0f - amount) + (*target)[std::size_t(k)] * amount;
                    }
                }
                else
                {
                    points = *target;
                }
                SetStrandPoints(m, 0, pointCount, points.data(), CoordinateSpace_Object);
            }
        });
    InvalidateCaches();
    return blended;
}

// Guides, point data and ids -------------------------------------------------------------------------------------

void HairBase::SetStrandsAsOwnGuides()
{
    SetKeepsGuideDependency(true);
    const int strandCount = GetStrandCount();
    SetStrandCount(strandCount);
    std::vector<GuideDependency> dependencies(Size(strandCount));
    for (int i = 0; i < strandCount; ++i)
    {
        dependencies[std::size_t(i)] = GuideDependency{{i, i, i}, {0.0f, 0.0f, 0.0f}};
    }
    SetGuideDependencies(0, strandCount, dependencies.data());
}

void HairBase::MergeGuideStrandChannelsIntoThisHair(StrandDataType type)
{
    const std::shared_ptr<HairBase> guides = GetGuides();
    if (!HasGuideDependency() || guides == nullptr || guides->GetStrandChannelCount(type) == 0)
    {
        return;
    }
    const std::vector<StrandChannelName> guideNames = ReadChannelNames(*guides, type);
    std::vector<int> added;
    for (int k = 1; k < int(guideNames.size()); ++k)
    {
        if (Zantiv::Hirsuvel::GetChannelIndex(*this, type, guideNames[std::size_t(k)].ToText()) == -1)
        {
            added.push_back(k);
        }
    }
    if (added.empty())
    {
        return;
    }
    const int strandCount = GetStrandCount();
    const int firstNew = GetStrandChannelCount(type);
    SetStrandChannelCount(type, firstNew + int(added.size()));

    // Each strand's first guide as a guide strand index (-1 when it has none).
    std::vector<int> firstGuides(Size(strandCount), -1);
    if (type == StrandDataType::PerStrand && strandCount > 0)
    {
        std::vector<GuideDependency> dependencies(Size(strandCount));
        if (GetGuideDependencies(0, strandCount, dependencies.data()))
        {
            for (int j = 0; j < strandCount; ++j)
            {
                firstGuides[std::size_t(j)] = dependencies[std::size_t(j)].guideIndices[0];
            }
            if (guides->HasStrandIds())
            {
                std::vector<unsigned> ids(firstGuides.begin(), firstGuides.end());
                guides->GetStrandIndices(ids.data(), strandCount, firstGuides.data());
            }
        }
    }
    const int guideCount = guides->GetStrandCount();
    for (std::size_t n = 0; n < added.size(); ++n)
    {
        const int channel = firstNew + int(n);
        SetStrandChannelNames(type, channel, 1, &guideNames[std::size_t(added[n])]);
        if (strandCount == 0)
        {
            continue;
        }
        if (type != StrandDataType::PerStrand)
        {
            RaiseAssertFailure<std::logic_error>(nullptr, "Assert failed", ZANTIV_LOCATION);
        }
        const std::vector<float> guideValues = ReadChannel(*guides, type, added[n], guideCount);
        std::vector<float> values(Size(strandCount), 0.0f);
        for (int j = 0; j < strandCount; ++j)
        {
            const int guide = firstGuides[std::size_t(j)];
            if (guide >= 0 && guide < guideCount)
            {
                values[std::size_t(j)] = guideValues[std::size_t(guide)];
            }
        }
        SetStrandChannelData(type, channel, 0, strandCount, values.data());
    }
}

HairBase::Vector3 HairBase::GetPointData3(int kind, int firstChannel, int strandIndex, int pointIndex) const
{
    return HairBaseSA::GetPointData3(kind, firstChannel, strandIndex, pointIndex, distributionMesh_);
}

void HairBase::ResetStrandIds()
{
    SetUsesStrandIds(true);
    const int strandCount = GetStrandCount();
    std::vector<unsigned> ids(Size(strandCount));
    for (int i = 0; i < strandCount; ++i)
    {
        ids[std::size_t(i)] = unsigned(i);
    }
    SetStrandIds(0, strandCount, ids.data());
}

} // namespace Hirsuvel
} // namespace Plugins
} // namespace Zantiv
