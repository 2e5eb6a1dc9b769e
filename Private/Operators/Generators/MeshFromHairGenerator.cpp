// Mesh from strands: settings, preparation, layout, and the tube and ribbon meshes. The proxy meshes are in
// MeshFromHairGeneratorProxy.cpp.
#include "Private/Operators/Generators/MeshFromHairGenerator.h"

#include "NativeTools/Log.h"
#include "Private/Hair/HairBaseSA.h"
#include "Private/Hair/IHair.h"
#include "Private/Hair/StrandIdSets.h"
#include "Private/Hair/StrandPoints.h"
#include "Private/Hair/Utilities.h"
#include "Private/Maps/StrandChannelAccessor.h"
#include "Private/Mesh/IPolygonMeshSA.h"
#include "Private/Mesh/TextureAtlas.h"
#include "Private/ParallelFor.h"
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

// The geometric normal of a triangle of the mesh; (0, 0, 1) for a triangle outside it.
Vector3 TriangleNormal(const IPolygonMeshSA& mesh, int triangle)
{
    if (triangle < 0 || triangle >= mesh.GetTriangleCount())
    {
        return Vector3(0.0f, 0.0f, 1.0f);
    }
    int corners[3] = {0, 0, 0};
    mesh.GetTriangleVertexIndices(triangle, 1, corners);
    Vector3 p[3];
    for (int k = 0; k < 3; ++k)
    {
        mesh.GetVertices(corners[k], 1, &p[k]);
    }
    return (p[1] - p[0]).cross(p[2] - p[0]).Normalized();
}

// The frame turned about its own Z axis by angle (X' = cos X + sin Y, Y' = -sin X + cos Y).
StrandTransform TurnAboutZ(const StrandTransform& frame, float angle)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    const Vector3 x = frame.column(0);
    const Vector3 y = frame.column(1);
    StrandTransform turned = frame;
    turned.setColumn(0, x * c + y * s);
    turned.setColumn(1, x * -s + y * c);
    return turned;
}

// The random key of a strand: its id when the hair has ids, else its index.
unsigned StrandKey(const IHair& hair, int strand)
{
    unsigned id = unsigned(strand);
    if (hair.HasStrandIds() && hair.GetStrandIds(strand, 1, &id))
    {
        return id;
    }
    return unsigned(strand);
}

// Runs body over the strands [0, strandCount): through the parallel loop when allowed, else in one serial run
// (where an exception passes to the caller). False when a range threw in the parallel loop (reported).
template <typename Body>
bool RunOverStrands(bool parallel, int strandCount, const Body& body)
{
    if (parallel)
    {
        return ParallelFor(0, strandCount, body);
    }
    body(0, strandCount);
    return true;
}

} // namespace

const Core::OperatorDefinition& MeshFromHairGenerator::GetDefinition()
{
    using namespace Core;
    static const OperatorDefinition definition(
        "MeshFromStrands", OperatorId,
        {ParameterDefinition("meshType", 1, {L"Cylindrical", L"Ribbon", L"ProxyMesh"}),
         ParameterDefinition("strandGroup", ParameterType_Int, ParameterValue(0), ParameterKind_None),
         ParameterDefinition("randomSeed", ParameterType_Int, ParameterValue(1), ParameterKind_None),
         ParameterDefinition("strandGroupPattern", ParameterType_String, ParameterValue(L""), ParameterKind_None),
         ParameterDefinition("conformToSurface", 0, {L"IgnoreSurface", L"SurfaceNormal"})});
    return definition;
}

MeshFromHairGenerator::MeshFromHairGenerator() = default;
MeshFromHairGenerator::~MeshFromHairGenerator() = default;

void MeshFromHairGenerator::SetInput(IHair* hair, const IHairRenderingPropertiesContainer* renderSettings)
{
    hair_ = hair;
    renderSettings_ = renderSettings;
}

void MeshFromHairGenerator::MapChannelTypes(const std::vector<int>& types)
{
    textureChannels.resize(types.size());
    for (std::size_t channel = 0; channel < types.size(); ++channel)
    {
        int type = types[channel];
        if (type > 5 || type < 0)
        {
            ZANTIV_LOG_WARNING("Mapping channel {} did not have a valid value ({}). Changing it to per-vertex.",
                               channel, type);
            type = 0;
        }
        textureChannels[channel].mappingType = type;
    }
}

void MeshFromHairGenerator::SetCrossSection(int segments, bool closed)
{
    crossSectionSegments_ = std::max(segments, 1);
    closedCrossSection_ = closed;
    crossSection_.clear();
}

bool MeshFromHairGenerator::Prepare()
{
    if (hair_ == nullptr || randomSeed == 0)
    {
        return false;
    }
    if (isGuideMesh)
    {
        TextureChannelSettings guide;
        guide.mappingType = 4;
        textureChannels.assign(1, guide);
    }
    randomNumbers_.Update(RandomSeed(3, OperatorId, 0, std::uint32_t(randomSeed)), hair_->GetStrandCount(), 1);

    rootCoordinates_.clear();
    const std::vector<Vector3>* roots = RootCoordinates(0);
    if (roots != nullptr)
    {
        shaderScatterMap.SetStrandCoordinates(Span<const Vector3>(roots->data(), int(roots->size())));
    }

    if (crossSection_.empty())
    {
        const int h = crossSectionSegments_;
        for (int i = 0; i <= h; ++i)
        {
            if (crossSectionCurve != nullptr)
            {
                const float x = float(i) / float(h);
                crossSection_.push_back(
                    Vector3((0.5f - crossSectionCurve->Evaluate(x)) * 0.5f, (0.5f - x) * 2.0f, 0.0f));
            }
            else
            {
                const float angle = (1.0f - float(i) / float(h + 1)) * 6.2831855f;
                crossSection_.push_back(Vector3(std::sin(angle), std::cos(angle), 0.0f));
            }
        }
    }
    return true;
}

const std::vector<Vector3>* MeshFromHairGenerator::RootCoordinates(int channel)
{
    if (hair_ == nullptr)
    {
        return nullptr;
    }
    return GetStrandTextureCoordinates(*hair_, rootCoordinates_, channel);
}

int MeshFromHairGenerator::StrandGroup(int strand) const
{
    return strand >= 0 && std::size_t(strand) < strandGroups_.size() ? strandGroups_[std::size_t(strand)] : 0;
}

const MeshFromHairGenerator::StrandIdSet* MeshFromHairGenerator::ResolveIdSet(const StrandIdSet* given,
                                                                              StrandIdSet& hidden) const
{
    const StrandIdSet* ids = given;
    if (ids == nullptr && ignoreHiddenStrands && hair_ != nullptr)
    {
        GetHiddenStrandIdSet(*hair_, hidden);
        ids = &hidden;
    }
    return ids != nullptr && !ids->empty() ? ids : nullptr;
}

bool MeshFromHairGenerator::ComputeLayout(const StrandIdSet* ids)
{
    meshVertexCount_ = 0;
    meshedHairVertexCount_ = 0;
    polygonCount_ = 0;
    const int strandCount = hair_ != nullptr ? hair_->GetStrandCount() : 0;
    if (strandCount <= 0 || hair_->GetVertexCount() <= 0)
    {
        return false;
    }
    const IHair& hair = *hair_;
    Layout& layout = layout_;
    const std::size_t size = std::size_t(strandCount);
    layout.pointCounts.assign(size, 0);
    layout.firstVertices.assign(size, 0);
    hair.GetStrandPointCounts(0, strandCount, layout.pointCounts.data());
    hair.GetStrandFirstVertexIndices(0, strandCount, layout.firstVertices.data());
    layout.meshed.assign(size, 0);
    layout.ordinals.assign(size, -1);
    layout.firstMeshVertices.assign(size, 0);
    layout.firstFaces.assign(size, 0);
    layout.packedVertices.assign(size, 0);

    strandGroups_.assign(size, 0);
    if (hair.HasStrandGroups())
    {
        hair.GetStrandGroups(0, strandCount, strandGroups_.data());
    }
    StrandGroupApplicationTester tester;
    const bool usePattern = !strandGroupPattern.empty();
    if (usePattern)
    {
        tester.Set(&hair);
        tester.SetAllowedGroupSet(strandGroupPattern.c_str());
    }
    std::vector<unsigned> strandIds;
    if (ids != nullptr)
    {
        strandIds.resize(size);
        IHair::GetStrandIds(hair, 0, strandCount, strandIds.data());
    }

    const int ring = crossSectionSegments_ + 1;
    const int columns = closedCrossSection_ ? crossSectionSegments_ + 1 : crossSectionSegments_;
    long long meshVertices = 0;
    long long faces = 0;
    int meshedVertices = 0;
    int ordinal = 0;
    for (int i = 0; i < strandCount; ++i)
    {
        const bool excluded = (ids != nullptr && ids->count(strandIds[std::size_t(i)]) != 0) ||
                              (usePattern && !tester.IsOperatorApplicableToStrand(i));
        if (excluded)
        {
            continue;
        }
        const int n = std::max(layout.pointCounts[std::size_t(i)], 0);
        layout.meshed[std::size_t(i)] = 1;
        layout.ordinals[std::size_t(i)] = ordinal++;
        layout.firstMeshVertices[std::size_t(i)] = int(meshVertices);
        layout.firstFaces[std::size_t(i)] = int(faces);
        layout.packedVertices[std::size_t(i)] = meshedVertices;
        meshVertices += (long long)ring * n;
        faces += (long long)std::max(n - 1, 0) * columns;
        meshedVertices += n;
    }
    meshVertexCount_ = int(meshVertices);
    meshedHairVertexCount_ = meshedVertices;
    polygonCount_ = int(faces);
    return true;
}

// One GenerateVertices run over a range of strands: the rings of every meshed strand, built along its object-space
// points and handed to the writer, with the half widths recorded per hair vertex.
struct MeshFromHairGenerator::RingPass
{
    MeshFromHairGenerator& generator;
    const IHair& hair;
    const StrandPoints& strands;
    const VertexWriter& writer;
    const IPolygonMeshSA* distributionMesh;
    const Vector3* viewPoint;
    bool surfaceNormal = false;
    bool hasWidths = false;
    bool hasTransforms = false;
    bool towardsView = false;
    int ring = 2;
    // Buffers reused from strand to strand.
    std::vector<float> widths;
    std::vector<Vector3> ringPoints;

    void BuildStrand(int i)
    {
        const std::size_t si = std::size_t(i);
        const Layout& layout = generator.layout_;
        const StrandSlice<const Vector3> points = strands[i];
        const int n = layout.pointCounts[si];
        if (!layout.meshed[si] || n <= 0 || points.size() != n)
        {
            return;
        }
        const int o = layout.firstVertices[si];
        widths.assign(std::size_t(n), 1.0f);
        if (hasWidths)
        {
            hair.GetWidths(o, n, widths.data());
        }
        ringPoints.resize(std::size_t(n) * std::size_t(ring));
        if (n == 1)
        {
            // A single point has no direction: its ring collapses onto the point.
            std::fill(ringPoints.begin(), ringPoints.end(), points[0]);
            generator.halfWidths_[std::size_t(o)] = widths[0] * 0.5f;
            writer(layout.firstMeshVertices[si], ring, ringPoints.data());
            return;
        }
        BuildRings(i, points, o);
        writer(layout.firstMeshVertices[si], n * ring, ringPoints.data());
    }

    // Point k's ring lies in the plane across the strand's direction there (the surface normal at the root with
    // surfaceNormal), its up axis carried from the previous frame (from the strand transform at the root), or
    // facing the view point for ribbons turned towards it, scaled by half the width.
    void BuildRings(int i, StrandSlice<const Vector3> points, int o)
    {
        const int n = points.size();
        StrandTransform strandTransform = StrandTransform::Identity();
        if (hasTransforms)
        {
            hair.GetStrandToObjectTransforms(i, 1, &strandTransform);
        }
        MeshSurfacePosition surface{-1, Vector3(0.0f, 0.0f, 0.0f)};
        if (surfaceNormal)
        {
            hair.GetSurfaceDependencies(i, 1, &surface);
        }
        StrandTransform previous = strandTransform;
        for (int k = 0; k < n; ++k)
        {
            const Vector3& p = points[k];
            const Vector3 next = k + 1 < n ? points[k + 1] : p + (p - points[k - 1]);
            Vector3 direction(0.0f, 0.0f, 1.0f);
            if (k == 0 && surfaceNormal && surface.faceIndex != -1)
            {
                direction = TriangleNormal(*distributionMesh, surface.faceIndex);
            }
            else
            {
                const Vector3 d = next - p;
                const float length = d.length();
                if (length > 1e-5f)
                {
                    direction = d / length;
                }
            }
            Vector3 up = previous.column(1);
            if (towardsView)
            {
                up = (p - *viewPoint).Normalized();
            }
            StrandTransform frame = StrandTransform::LookAt(p, direction, up);
            if (towardsView)
            {
                frame = TurnAboutZ(frame, 1.5707964f);
            }
            previous = frame;
            const float r = widths[std::size_t(k)] * 0.5f;
            generator.halfWidths_[std::size_t(o + k)] = r;
            const Vector3 x = frame.column(0);
            const Vector3 y = frame.column(1);
            const Vector3 z = frame.column(2);
            for (int j = 0; j < ring; ++j)
            {
                const Vector3& c = generator.crossSection_[std::size_t(j)];
                ringPoints[std::size_t(k * ring + j)] = p + (x * c[0] + y * c[1] + z * c[2]) * r;
            }
        }
    }
};

bool MeshFromHairGenerator::GenerateVertices(const VertexWriter& writer, const IPolygonMeshSA* distributionMesh,
                                             const Vector3* viewPoint)
{
    IHair& hair = *hair_;
    halfWidths_.assign(std::size_t(std::max(hair.GetVertexCount(), 0)), 0.0f);
    if (HairBaseSA* base = dynamic_cast<HairBaseSA*>(&hair))
    {
        base->UpdateStrandTransformationsIfNeeded(distributionMesh, false);
    }
    hair.SetCoordinateSpace(CoordinateSpace_Object);
    const bool surfaceNormal =
        conformToSurface_ == SurfaceNormal && distributionMesh != nullptr && hair.HasSurfaceDependency();
    if (surfaceNormal)
    {
        distributionMesh->GetTriangleCount();
    }
    const StrandPoints strands(hair, CoordinateSpace_Object);
    auto body = [&](int first, int last)
    {
        RingPass pass{*this,
                      hair,
                      strands,
                      writer,
                      distributionMesh,
                      viewPoint,
                      surfaceNormal,
                      hair.HasWidths(),
                      hair.HasStrandToObjectTransforms(),
                      viewPoint != nullptr && meshType_ == Ribbon,
                      crossSectionSegments_ + 1,
                      {},
                      {}};
        for (int i = first; i < last; ++i)
        {
            pass.BuildStrand(i);
        }
    };
    return RunOverStrands(parallel, hair.GetStrandCount(), body);
}

// One channel of ComputeTextureCoordinates: how many coordinates its mapping type gives, each meshed strand's
// coordinates written from the offset the layout gives it (so strands are filled independently), then the atlas
// islands packed where the channel asks for an atlas.
struct MeshFromHairGenerator::CoordinatePass
{
    CoordinatePass(MeshFromHairGenerator& generator_, int channel_)
        : generator(generator_)
        , hair(*generator_.hair_)
        , channel(channel_)
        , settings(generator_.textureChannels[std::size_t(channel_)])
        , type(settings.mappingType)
        , ring(generator_.crossSectionSegments_ + 1)
        , hasHairChannel(channel_ < hair.GetTextureCoordinateChannelCount())
        , hairType(hasHairChannel ? hair.GetTextureCoordinateChannelDataType(channel_) : StrandDataType::PerStrand)
        , stretch((type == 0 || type == 2) ? settings.coordinateStretch * 0.5f : 0.0f)
        , atlas(type == 0 && settings.perStrandMapping && settings.createTextureAtlas)
    {
        // A base channel the hair does not have gives zero root coordinates.
        roots = generator.RootCoordinates(settings.baseChannel);
        coordinates.assign(std::size_t(std::max(CoordinateCount(), 0)), Vector3(0.0f, 0.0f, 0.0f));
    }

    // Type 0: one per mesh vertex; 1: one per meshed hair vertex; 2: two per strand; 3: one per strand; 4: a
    // ring's worth per strand; others copy the hair's channel of the same number.
    int CoordinateCount() const
    {
        const int strandCount = hair.GetStrandCount();
        switch (type)
        {
        case 0:
            return generator.meshVertexCount_;
        case 1:
            return generator.meshedHairVertexCount_;
        case 2:
            return 2 * strandCount;
        case 3:
            return strandCount;
        case 4:
            return ring * strandCount;
        default:
            return !hasHairChannel
                       ? 0
                       : (hairType == StrandDataType::PerStrand ? strandCount : generator.meshedHairVertexCount_);
        }
    }

    Vector3 Root(int strand) const
    {
        return roots != nullptr && std::size_t(strand) < roots->size() ? (*roots)[std::size_t(strand)]
                                                                       : Vector3(0.0f, 0.0f, 0.0f);
    }

    void FillStrand(int i)
    {
        const Layout& layout = generator.layout_;
        const std::size_t si = std::size_t(i);
        if (!layout.meshed[si])
        {
            return;
        }
        const int q = layout.ordinals[si];
        switch (type)
        {
        case 0:
            FillMeshVertices(i);
            break;
        case 1:
            FillPackedVertices(i);
            break;
        case 2:
            if (settings.perStrandMapping)
            {
                coordinates[std::size_t(2 * q)] = Vector3(0.0f, 0.0f, 0.0f);
                coordinates[std::size_t(2 * q + 1)] = Vector3(1.0f, 0.0f, 0.0f);
            }
            else
            {
                const Vector3 r = Root(i);
                coordinates[std::size_t(2 * q)] = Vector3(r[0] - stretch, r[1], r[2]);
                coordinates[std::size_t(2 * q + 1)] = Vector3(r[0] + stretch, r[1], r[2]);
            }
            break;
        case 3:
            coordinates[std::size_t(q)] = settings.perStrandMapping ? Vector3(0.0f, 0.0f, 0.0f) : Root(i);
            break;
        case 4:
            FillSurfacePosition(i);
            break;
        default:
            CopyHairCoordinates(i);
            break;
        }
    }

    static float Along(int k, int n) { return n > 1 ? float(k) / float(n - 1) : 0.0f; }

    // The largest half width of strand i's vertices (1 when none is positive).
    float LargestHalfWidth(int i) const
    {
        const Layout& layout = generator.layout_;
        const int n = layout.pointCounts[std::size_t(i)];
        const int o = layout.firstVertices[std::size_t(i)];
        float largest = 0.0f;
        for (int k = 0; k < n; ++k)
        {
            largest = std::max(largest, generator.halfWidths_[std::size_t(o + k)]);
        }
        return largest > 0.0f ? largest : 1.0f;
    }

    // Per strand: s across the ring (narrowed by the width on ribbons), t along the strand; else the root
    // coordinate shifted by the stretch, t along the strand.
    void FillMeshVertices(int i)
    {
        const Layout& layout = generator.layout_;
        const std::size_t si = std::size_t(i);
        const int n = layout.pointCounts[si];
        const int o = layout.firstVertices[si];
        const int h = ring - 1;
        const float e = LargestHalfWidth(i);
        const int firstMeshVertex = layout.firstMeshVertices[si];
        const Vector3 r = Root(i);
        for (int k = 0; k < n; ++k)
        {
            for (int j = 0; j < ring; ++j)
            {
                const int vertex = firstMeshVertex + k * ring + j;
                if (!settings.perStrandMapping)
                {
                    coordinates[std::size_t(vertex)] = Vector3(r[0] + 2.0f * stretch / float(h), r[1], Along(k, n));
                    continue;
                }
                float s = float(j) / float(h);
                if (generator.meshType_ == Ribbon)
                {
                    const float w = generator.halfWidths_[std::size_t(o + k)] / e;
                    s = (1.0f - w) * 0.5f + w * s;
                }
                coordinates[std::size_t(vertex)] = Vector3(s, Along(k, n), 0.0f);
            }
        }
    }

    void FillPackedVertices(int i)
    {
        const Layout& layout = generator.layout_;
        const int n = layout.pointCounts[std::size_t(i)];
        const int packed = layout.packedVertices[std::size_t(i)];
        for (int k = 0; k < n; ++k)
        {
            coordinates[std::size_t(packed + k)] =
                settings.perStrandMapping ? Vector3(0.0f, Along(k, n), 0.0f) : Root(i);
        }
    }

    // The point count and face, then the barycentric coordinate of the strand's surface position.
    void FillSurfacePosition(int i)
    {
        const Layout& layout = generator.layout_;
        const int n = layout.pointCounts[std::size_t(i)];
        const int q = layout.ordinals[std::size_t(i)];
        MeshSurfacePosition surface{-1, Vector3(0.0f, 0.0f, 0.0f)};
        if (hair.HasSurfaceDependency())
        {
            hair.GetSurfaceDependencies(i, 1, &surface);
        }
        coordinates[std::size_t(ring * q)] = Vector3(float(n), float(surface.faceIndex), 0.0f);
        if (ring > 1)
        {
            coordinates[std::size_t(ring * q + 1)] = surface.barycentricCoordinate;
        }
    }

    void CopyHairCoordinates(int i)
    {
        if (!hasHairChannel)
        {
            return;
        }
        const Layout& layout = generator.layout_;
        const std::size_t si = std::size_t(i);
        const int n = layout.pointCounts[si];
        if (hairType == StrandDataType::PerStrand)
        {
            hair.GetTextureCoordinates(channel, i, 1, &coordinates[si], StrandDataType::PerStrand);
        }
        else if (n > 0)
        {
            hair.GetTextureCoordinates(channel, layout.firstVertices[si], n,
                                       &coordinates[std::size_t(layout.packedVertices[si])], StrandDataType::PerVertex);
        }
    }

    // The atlas islands: one per strand, or one per strand group holding a part per strand, each point at
    // (s x E, arc length from the root), packed into the atlas.
    void PackAtlas()
    {
        if (!atlas)
        {
            return;
        }
        const Layout& layout = generator.layout_;
        const StrandPoints strands(hair, CoordinateSpace_Object);
        TextureIslandGroups islands;
        for (int i = 0; i < hair.GetStrandCount(); ++i)
        {
            const std::size_t si = std::size_t(i);
            const int n = layout.pointCounts[si];
            const StrandSlice<const Vector3> points = strands[i];
            if (!layout.meshed[si] || n <= 0 || points.size() != n)
            {
                continue;
            }
            const float e = LargestHalfWidth(i);
            const int group = settings.oneTextureIslandPerStrandGroup ? generator.StrandGroup(i) : i;
            TextureIsland& island = islands[group][i];
            float arcLength = 0.0f;
            for (int k = 0; k < n; ++k)
            {
                if (k > 0)
                {
                    arcLength += (points[k] - points[k - 1]).length();
                }
                for (int j = 0; j < ring; ++j)
                {
                    const int vertex = layout.firstMeshVertices[si] + k * ring + j;
                    island.points.push_back(Geometry::Vector2(coordinates[std::size_t(vertex)][0] * e, arcLength));
                    island.indices.push_back(vertex);
                }
            }
        }
        if (islands.empty())
        {
            return;
        }
        const std::vector<AtlasCoordinate> packed = GenerateTextureAtlas(islands, false);
        if (packed.empty())
        {
            ZANTIV_LOG_WARNING("Cannot generate texture atlas for channel {}", channel);
        }
        for (const AtlasCoordinate& entry : packed)
        {
            if (entry.index >= 0 && std::size_t(entry.index) < coordinates.size())
            {
                coordinates[std::size_t(entry.index)] = Vector3(entry.u, entry.v, 0.0f);
            }
        }
    }

    MeshFromHairGenerator& generator;
    const IHair& hair;
    const int channel;
    const TextureChannelSettings& settings;
    const int type;
    const int ring;
    const bool hasHairChannel;
    const StrandDataType hairType;
    const float stretch;
    const bool atlas;
    const std::vector<Vector3>* roots = nullptr;
    std::vector<Vector3> coordinates;
};

std::vector<std::vector<Vector3>> MeshFromHairGenerator::ComputeTextureCoordinates(int onlyChannel, bool& complete)
{
    complete = true;
    const int channelCount =
        onlyChannel >= 0 ? std::min(onlyChannel + 1, int(textureChannels.size())) : int(textureChannels.size());
    std::vector<std::vector<Vector3>> result;
    for (int c = onlyChannel >= 0 ? onlyChannel : 0; c < channelCount; ++c)
    {
        CoordinatePass pass(*this, c);
        auto fill = [&pass](int first, int last)
        {
            for (int i = first; i < last; ++i)
            {
                pass.FillStrand(i);
            }
        };
        complete &= RunOverStrands(parallel, hair_->GetStrandCount(), fill);
        pass.PackAtlas();
        result.push_back(std::move(pass.coordinates));
    }
    return result;
}

std::uint16_t MeshFromHairGenerator::ComputeMaterialId(int strand, const StrandChannelAccessor* materialChannel,
                                                       const RandomSeed& seed, bool& ruleApplied) const
{
    int material = 1;
    ruleApplied = false;
    if (randomMaterialIds)
    {
        RandomEngine engine(seed);
        engine.Seek(StrandKey(*hair_, strand));
        UniformIntDistribution distribution(engine, std::max(materialCount, 1));
        material = int(distribution());
        ruleApplied = true;
    }
    if (shaderScatterMap.HasMap())
    {
        auto found = rootCoordinates_.find(0);
        if (found != rootCoordinates_.end() && found->second && std::size_t(strand) < found->second->size())
        {
            // Prepare sampled the map under all roots at once, on its caller's thread.
            const float value = shaderScatterMap.GetValue(strand, (*found->second)[std::size_t(strand)][2], 1.0f);
            material = int(std::lround(value * float(materialCount - 1)));
            ruleApplied = true;
        }
    }
    if (materialChannel != nullptr)
    {
        material = int(std::lround(materialChannel->GetValue(strand, 0)));
        ruleApplied = true;
    }
    if (useStrandGroupsForMaterialIds)
    {
        material = StrandGroup(strand);
        ruleApplied = true;
    }
    return std::uint16_t(material);
}

void MeshFromHairGenerator::GenerateFaces(IPolygonMeshSA& mesh, const StrandChannelAccessor* materialChannel, int first,
                                          int last)
{
    static const RandomSeed seed(3, OperatorId, 1, 1);
    const IHair& hair = *hair_;
    const Layout& layout = layout_;
    const int h = crossSectionSegments_;
    const int ring = h + 1;
    const int columns = closedCrossSection_ ? h + 1 : h;
    const int hairChannels = hair.GetTextureCoordinateChannelCount();
    const int channelCount = int(textureChannels.size());
    for (int i = first; i < last; ++i)
    {
        const std::size_t si = std::size_t(i);
        const int n = layout.pointCounts[si];
        if (!layout.meshed[si] || n < 2)
        {
            continue;
        }
        bool ruleApplied = false;
        const std::uint16_t material = ComputeMaterialId(i, materialChannel, seed, ruleApplied);
        const int v0 = layout.firstMeshVertices[si];
        const int q = layout.ordinals[si];
        const int pv = layout.packedVertices[si];
        int face = layout.firstFaces[si];
        for (int k = 1; k < n; ++k)
        {
            for (int c = 0; c < columns; ++c)
            {
                const int cNext = (c + 1) % ring;
                const int quad[4] = {v0 + k * ring + cNext, v0 + k * ring + c, v0 + (k - 1) * ring + c,
                                     v0 + (k - 1) * ring + cNext};
                mesh.SetPolygonVertexIndices(face, 0, 4, quad);
                if (materialIdsToMesh)
                {
                    mesh.SetMaterialID(face, material);
                }
                else
                {
                    materialIds_[std::size_t(face)] = material;
                }
                for (int channel = 0; channel < channelCount; ++channel)
                {
                    int indices[4] = {0, 0, 0, 0};
                    switch (textureChannels[std::size_t(channel)].mappingType)
                    {
                    case 0:
                        std::copy(quad, quad + 4, indices);
                        break;
                    case 1:
                        indices[0] = indices[1] = pv + k;
                        indices[2] = indices[3] = pv + k - 1;
                        break;
                    case 2:
                        indices[0] = indices[3] = 2 * q;
                        indices[1] = indices[2] = 2 * q + 1;
                        break;
                    case 3:
                        indices[0] = indices[1] = indices[2] = indices[3] = q;
                        break;
                    case 4:
                        indices[0] = indices[3] = ring * q;
                        indices[1] = indices[2] = ring * q + (ring > 1 ? 1 : 0);
                        break;
                    default:
                        if (channel < hairChannels)
                        {
                            if (hair.GetTextureCoordinateChannelDataType(channel) == StrandDataType::PerStrand)
                            {
                                indices[0] = indices[1] = indices[2] = indices[3] = i;
                            }
                            else
                            {
                                indices[0] = indices[1] = pv + k;
                                indices[2] = indices[3] = pv + k - 1;
                            }
                        }
                        break;
                    }
                    mesh.SetPolygonTextureVertexIndices(channel, face, 0, 4, indices);
                }
                ++face;
            }
        }
    }
}

bool MeshFromHairGenerator::GenerateStrandMeshes(IPolygonMeshSA& mesh, const IPolygonMeshSA* distributionMesh,
                                                 const Vector3* viewPoint, const StrandIdSet* strandIds)
{
    StrandIdSet hidden;
    const StrandIdSet* ids = ResolveIdSet(strandIds, hidden);
    if (!ComputeLayout(ids) || polygonCount_ == 0)
    {
        return true;
    }
    mesh.SetVertexCount(meshVertexCount_);
    bool done = GenerateVertices([&mesh](int first, int count, const Vector3* points)
                                 { mesh.SetVertices(first, count, points); },
                                 distributionMesh, viewPoint);
    if (isGuideMesh)
    {
        const int ring = crossSectionSegments_ + 1;
        for (std::size_t i = 0; i < layout_.meshed.size(); ++i)
        {
            if (layout_.meshed[i] && layout_.pointCounts[i] > 0)
            {
                for (int j = 0; j < ring; ++j)
                {
                    mesh.SetVertexSelected(layout_.firstMeshVertices[i] + j, true);
                }
            }
        }
    }
    mesh.SetPolygonCount(polygonCount_, 4);

    bool coordinatesComplete = true;
    const std::vector<std::vector<Vector3>> coordinates = ComputeTextureCoordinates(-1, coordinatesComplete);
    done &= coordinatesComplete;
    mesh.SetTextureCoordinateChannelCount(int(coordinates.size()));
    for (std::size_t channel = 0; channel < coordinates.size(); ++channel)
    {
        const int count = int(coordinates[channel].size());
        mesh.SetTextureCoordinateCount(int(channel), count);
        if (count > 0)
        {
            mesh.SetTextureCoordinates(int(channel), 0, count, coordinates[channel].data());
        }
        // The first write of a channel's corner indices sizes them: done here, before the parallel face pass.
        const int zeros[4] = {0, 0, 0, 0};
        mesh.SetPolygonTextureVertexIndices(int(channel), 0, 0, 4, zeros);
    }
    materialIds_.assign(std::size_t(polygonCount_), 0);

    StrandChannelAccessor accessor;
    const bool useChannel = materialIdScatterChannel.type != StrandChannelSelector::Type_None &&
                            accessor.Initialize(*hair_, distributionMesh, materialIdScatterChannel);
    const StrandChannelAccessor* materialChannel = useChannel ? &accessor : nullptr;
    const int strandCount = hair_->GetStrandCount();
    auto faces = [&](int first, int last) { GenerateFaces(mesh, materialChannel, first, last); };
    done &= RunOverStrands(parallel, strandCount, faces);

    if (useTangentsForNormals)
    {
        SetTangentNormals(mesh);
    }
    shaderScatterMap.Reset();
    return done;
}

void MeshFromHairGenerator::SetTangentNormals(IPolygonMeshSA& mesh) const
{
    // Each ring but the last takes the direction of the segment that leaves it.
    const int ring = crossSectionSegments_ + 1;
    const StrandPoints strands(*hair_, CoordinateSpace_Object);
    for (int i = 0; i < hair_->GetStrandCount(); ++i)
    {
        const std::size_t si = std::size_t(i);
        const int n = layout_.pointCounts[si];
        const StrandSlice<const Vector3> points = strands[i];
        if (!layout_.meshed[si] || n < 2 || points.size() != n)
        {
            continue;
        }
        for (int j = 1; j < n; ++j)
        {
            const Vector3 normal = (points[j] - points[j - 1]).Normalized();
            for (int r = 0; r < ring; ++r)
            {
                mesh.SetVertexNormal(layout_.firstMeshVertices[si] + (j - 1) * ring + r, normal);
            }
        }
    }
}

bool MeshFromHairGenerator::GenerateBuffers(std::vector<Vector3>& vertexBuffer, std::vector<Vector3>& textureBuffer,
                                            const IPolygonMeshSA* distributionMesh, const Vector3* viewPoint,
                                            const StrandIdSet* strandIds)
{
    vertexBuffer.clear();
    textureBuffer.clear();
    StrandIdSet hidden;
    const StrandIdSet* ids = ResolveIdSet(strandIds, hidden);
    if (!ComputeLayout(ids) || meshVertexCount_ == 0)
    {
        return true;
    }
    vertexBuffer.assign(std::size_t(meshVertexCount_), Vector3(0.0f, 0.0f, 0.0f));
    Vector3* target = vertexBuffer.data();
    bool done = GenerateVertices([target](int first, int count, const Vector3* points)
                                 { std::copy(points, points + count, target + first); },
                                 distributionMesh, viewPoint);
    if (!textureChannels.empty())
    {
        bool coordinatesComplete = true;
        std::vector<std::vector<Vector3>> coordinates = ComputeTextureCoordinates(0, coordinatesComplete);
        done &= coordinatesComplete;
        if (!coordinates.empty())
        {
            textureBuffer = std::move(coordinates.front());
        }
    }
    return done;
}

} // namespace Hirsuvel
} // namespace Zantiv
