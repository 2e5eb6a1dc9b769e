// Mesh from strands: proxy meshes placed along the strands.
#include "NativeTools/Assert.h"
#include "Private/Frames/PolylineFrames.h"
#include "Private/Hair/HairRenderingProperties.h"
#include "Private/Hair/IHair.h"
#include "Private/Hair/StrandPoints.h"
#include "Private/Maps/ITextureMapSA.h"
#include "Private/Maps/StrandChannelAccessor.h"
#include "Private/Mesh/IPolygonMeshSA.h"
#include "Private/Operators/Generators/MeshFromHairGenerator.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Zantiv
{
namespace Hirsuvel
{

// One GenerateProxyMesh run: the proxy each meshed strand takes and where its copy goes in the output, then every
// copy written (materials, polygons, root coordinates) and placed along its strand.
struct MeshFromHairGenerator::ProxyPass
{
    // The width settings of a strand's group.
    struct Radius
    {
        float radius = 2.0f;
        const IFunction<float, float>* curve = nullptr;
        const ITextureMapSA* map = nullptr;
    };

    ProxyPass(MeshFromHairGenerator& generator_, IHair& hair_, IPolygonMeshSA& output_,
              const IPolygonMeshSA* distributionMesh_)
        : generator(generator_)
        , hair(hair_)
        , output(output_)
        , distributionMesh(distributionMesh_)
        , channelCount(int(generator_.textureChannels.size()))
        , strandCount(hair_.GetStrandCount())
    {
    }

    // The proxy of every meshed strand (by the proxy channel, else at random) and its first vertex and polygon in
    // the output; strands whose proxy is null take none.
    void ChooseProxies()
    {
        const int proxyCount = int(generator.proxyMeshes.size());
        StrandChannelAccessor proxyChannel;
        const bool useProxyChannel = generator.proxyScatterChannel.type != StrandChannelSelector::Type_None &&
                                     proxyChannel.Initialize(hair, distributionMesh, generator.proxyScatterChannel);
        chosen.assign(std::size_t(strandCount), -1);
        firstVertex.assign(std::size_t(strandCount), 0);
        firstPolygon.assign(std::size_t(strandCount), 0);
        for (int i = 0; i < strandCount; ++i)
        {
            if (!generator.layout_.meshed[std::size_t(i)])
            {
                continue;
            }
            int d = 0;
            if (useProxyChannel)
            {
                d = int(proxyChannel.GetValue(i, 0)) - 1;
                d = std::min(std::max(d, 0), proxyCount - 1);
            }
            else
            {
                d = std::min(int(generator.randomNumbers_.GetNumber(i, 0, false) * float(proxyCount)), proxyCount - 1);
            }
            const IPolygonMeshSA* proxy = generator.proxyMeshes[std::size_t(d)];
            if (proxy == nullptr)
            {
                continue;
            }
            chosen[std::size_t(i)] = d;
            firstVertex[std::size_t(i)] = vertexTotal;
            firstPolygon[std::size_t(i)] = polygonTotal;
            vertexTotal += proxy->GetVertexCount();
            polygonTotal += proxy->GetPolygonCount();
        }
    }

    // The output's vertices, the copied topologies, the texture channels (one coordinate per strand in a
    // per-strand channel, one in any other, none at all without a per-strand channel) and the placement record.
    void PrepareOutput()
    {
        output.SetVertexCount(vertexTotal);
        for (int i = 0; i < strandCount; ++i)
        {
            if (chosen[std::size_t(i)] >= 0)
            {
                output.CopyTopologyFrom(*generator.proxyMeshes[std::size_t(chosen[std::size_t(i)])],
                                        firstPolygon[std::size_t(i)]);
            }
        }
        const std::vector<TextureChannelSettings>& channels = generator.textureChannels;
        anyPerStrand = std::any_of(channels.begin(), channels.end(),
                                   [](const TextureChannelSettings& settings) { return settings.perStrandMapping; });
        if (anyPerStrand)
        {
            output.SetTextureCoordinateChannelCount(channelCount);
            for (int c = 0; c < channelCount; ++c)
            {
                output.SetTextureCoordinateCount(c, channels[std::size_t(c)].perStrandMapping ? strandCount : 1);
            }
        }
        else
        {
            output.SetTextureCoordinateChannelCount(0);
        }
        roots = channelCount > 0 ? generator.RootCoordinates(channels.front().baseChannel) : nullptr;
        generator.proxyPlacements_.assign(std::size_t(vertexTotal), StrandTransform::Identity());
        generator.materialIds_.assign(std::size_t(polygonTotal), 0);
        useMaterialChannel = generator.materialIdScatterChannel.type != StrandChannelSelector::Type_None &&
                             materialChannel.Initialize(hair, distributionMesh, generator.materialIdScatterChannel);
    }

    // The copy of strand i's proxy, placed along the strand's strand-space points.
    void CopyProxy(int i, StrandSlice<const Vector3> points)
    {
        const int d = chosen[std::size_t(i)];
        if (d < 0)
        {
            return;
        }
        const IPolygonMeshSA& proxy = *generator.proxyMeshes[std::size_t(d)];
        WriteMaterials(i, d, proxy);
        WritePolygons(i, proxy);
        WriteRootCoordinates(i);
        PlaceVertices(i, proxy, points);
    }

    Radius GetRadius(int i) const
    {
        Radius result;
        if (generator.renderSettings_ == nullptr)
        {
            return result;
        }
        const IHairRenderingProperties* properties =
            generator.renderSettings_->GetPropertiesForGroup(std::uint16_t(generator.StrandGroup(i)));
        if (properties == nullptr)
        {
            properties = &defaultProperties;
        }
        if (properties->IsEnabled())
        {
            result.radius = properties->GetRadius();
            result.curve = properties->GetRadiusCurve();
            result.map = properties->GetRadiusMap();
        }
        return result;
    }

    // Without a material rule, a copy's polygons in the mesh take the proxy's number.
    void WriteMaterials(int i, int d, const IPolygonMeshSA& proxy)
    {
        static const RandomSeed seed(3, OperatorId, 2, 1);
        bool ruleApplied = false;
        const std::uint16_t material =
            generator.ComputeMaterialId(i, useMaterialChannel ? &materialChannel : nullptr, seed, ruleApplied);
        const int firstPoly = firstPolygon[std::size_t(i)];
        for (int m = 0; m < proxy.GetPolygonCount(); ++m)
        {
            if (generator.materialIdsToMesh)
            {
                output.SetMaterialID(firstPoly + m, ruleApplied ? int(material) : d);
            }
            else
            {
                generator.materialIds_[std::size_t(firstPoly + m)] = material;
            }
        }
    }

    // The proxy's polygons over the copy's vertices; in per-strand channels every corner takes the strand's
    // coordinate, in the others coordinate 0.
    void WritePolygons(int i, const IPolygonMeshSA& proxy)
    {
        const int baseVertex = firstVertex[std::size_t(i)];
        const int firstPoly = firstPolygon[std::size_t(i)];
        for (int m = 0; m < proxy.GetPolygonCount(); ++m)
        {
            const int corners = proxy.GetPolygonVertexCount(m);
            polygonVertices.resize(std::size_t(std::max(corners, 0)));
            if (corners > 0)
            {
                proxy.GetPolygonVertexIndices(m, 0, corners, polygonVertices.data());
            }
            for (int& index : polygonVertices)
            {
                index += baseVertex;
            }
            output.SetPolygonVertexIndices(firstPoly + m, 0, corners, polygonVertices.data());
            if (!anyPerStrand)
            {
                continue;
            }
            for (int c = 0; c < channelCount; ++c)
            {
                const bool perStrand = generator.textureChannels[std::size_t(c)].perStrandMapping;
                textureIndices.assign(std::size_t(std::max(corners, 0)), perStrand ? i : 0);
                output.SetPolygonTextureVertexIndices(c, firstPoly + m, 0, corners, textureIndices.data());
            }
        }
    }

    Vector3 RootCoordinate(int i) const
    {
        return roots != nullptr && std::size_t(i) < roots->size() ? (*roots)[std::size_t(i)] : Vector3(0, 0, 0);
    }

    void WriteRootCoordinates(int i)
    {
        if (!anyPerStrand)
        {
            return;
        }
        const Vector3 root = RootCoordinate(i);
        for (int c = 0; c < channelCount; ++c)
        {
            if (generator.textureChannels[std::size_t(c)].perStrandMapping)
            {
                output.SetTextureCoordinates(c, i, 1, &root);
            }
        }
    }

    // Every proxy vertex placed as the placement rule above GenerateProxyMesh says.
    void PlaceVertices(int i, const IPolygonMeshSA& proxy, StrandSlice<const Vector3> points)
    {
        StrandTransform strandTransform = StrandTransform::Identity();
        if (hair.HasStrandToObjectTransforms() && !hair.GetStrandToObjectTransforms(i, 1, &strandTransform))
        {
            strandTransform = StrandTransform::Identity();
        }
        Geometry::Box<3, float> box;
        proxy.GetBoundingBox(box);
        const float zMinimum = box.min()[2];
        const float height = box.max()[2] - box.min()[2];
        const int n = points.size();
        float q = 1.0f;
        if (generator.isUniformScale)
        {
            float length = 0.0f;
            for (int k = 1; k < n; ++k)
            {
                length += (points[k] - points[k - 1]).length();
            }
            q = n >= 2 && height > 0.0f ? length / height : 0.0f;
        }
        frames.Set(Span<const Vector3>(points.data(), n));
        StrandTransform base = StrandTransform::Identity();
        if (generator.inheritRotation)
        {
            base = strandTransform;
        }
        else
        {
            base.setColumn(3, strandTransform.column(3));
        }
        const int vertexCount = proxy.GetVertexCount();
        proxyVertices.resize(std::size_t(vertexCount));
        if (vertexCount > 0)
        {
            proxy.GetVertices(0, vertexCount, proxyVertices.data());
        }
        const Radius radius = GetRadius(i);
        const Vector3 rootCoordinate = RootCoordinate(i);
        const int baseVertex = firstVertex[std::size_t(i)];
        for (int x = 0; x < vertexCount; ++x)
        {
            const Vector3& p = proxyVertices[std::size_t(x)];
            const float t = height > 0.0f ? std::min(std::max((p[2] - zMinimum) / height, 0.0f), 1.0f) : 0.0f;
            const float e = Width(radius, rootCoordinate, t);
            StrandTransform local = StrandTransform::Identity();
            if (generator.inheritShape)
            {
                const float s = generator.isUniformScale ? e * q : (generator.inheritWidth ? e : 1.0f);
                const StrandTransform frame = frames.GetTransformAt(t);
                StrandTransform scale = StrandTransform::Identity();
                scale(0, 0) = s;
                scale(1, 1) = s;
                StrandTransform lower = StrandTransform::Identity();
                lower.setColumn(3, Vector3(0.0f, 0.0f, -p[2]));
                local = frame * scale * lower;
            }
            const StrandTransform placement = base * local;
            const Vector3 position = placement.transformPoint(p);
            output.SetVertices(baseVertex + x, 1, &position);
            generator.proxyPlacements_[std::size_t(baseVertex + x)] = placement;
        }
    }

    // The width at t along the strand: the radius times its curve and map (a map without root coordinates is
    // reported and left out), at least 1e-5.
    float Width(const Radius& radius, const Vector3& rootCoordinate, float t) const
    {
        float e = radius.radius;
        if (radius.curve != nullptr)
        {
            e *= radius.curve->Evaluate(t);
        }
        if (radius.map != nullptr)
        {
            if (roots == nullptr)
            {
                ReportCheckFailure(ZANTIV_LOCATION, "thicknessTextureCoordinates != nullptr", nullptr);
            }
            else
            {
                e *= radius.map->GetSurfaceValue(Vector3(rootCoordinate[0], rootCoordinate[1], t), nullptr);
            }
        }
        if (!(e > 1.1754944e-38f))
        {
            e = 1e-5f;
        }
        return e;
    }

    MeshFromHairGenerator& generator;
    IHair& hair;
    IPolygonMeshSA& output;
    const IPolygonMeshSA* distributionMesh;
    const int channelCount;
    const int strandCount;
    std::vector<int> chosen;
    std::vector<int> firstVertex;
    std::vector<int> firstPolygon;
    int vertexTotal = 0;
    int polygonTotal = 0;
    bool anyPerStrand = false;
    const std::vector<Vector3>* roots = nullptr;
    StrandChannelAccessor materialChannel;
    bool useMaterialChannel = false;
    const HairRenderingProperties defaultProperties;
    std::vector<Vector3> proxyVertices;
    std::vector<int> polygonVertices;
    std::vector<int> textureIndices;
    PolylineFrames frames;
};

// Placement of one proxy vertex p on a strand: t = (p.z - zmin) / H is the position along the strand; without
// inheritShape the proxy keeps its shape and stands at the strand's root (turned by the strand transform with
// inheritRotation); with inheritShape the horizontal slice of the proxy at height p.z is centred on the strand
// point at t, oriented by the strand frame there and scaled by the strand's width (inheritWidth) or by the width
// times strand length over proxy height (isUniformScale). A proxy of zero height is placed with t = 0.
void MeshFromHairGenerator::GenerateProxyMesh(IHair& hair, IPolygonMeshSA& output,
                                              const IPolygonMeshSA* distributionMesh, const StrandIdSet* strandIds)
{
    proxyPlacements_.clear();
    if (proxyMeshes.empty())
    {
        return;
    }
    IHair* previousHair = hair_;
    hair_ = &hair;
    StrandIdSet hidden;
    const StrandIdSet* ids = ResolveIdSet(strandIds, hidden);
    if (distributionMesh != nullptr)
    {
        materialIdScatterChannel.PrepareMesh(distributionMesh);
        proxyScatterChannel.PrepareMesh(distributionMesh);
    }
    if (!ComputeLayout(ids))
    {
        hair_ = previousHair;
        return;
    }
    ProxyPass pass(*this, hair, output, distributionMesh);
    pass.ChooseProxies();
    pass.PrepareOutput();
    const StrandPoints strands(hair, CoordinateSpace_Strand);
    for (int i = 0; i < pass.strandCount; ++i)
    {
        pass.CopyProxy(i, strands[i]);
    }
    shaderScatterMap.Reset();
    hair_ = previousHair;
}

} // namespace Hirsuvel
} // namespace Zantiv
