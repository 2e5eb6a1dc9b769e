// Mesh from strands: proxy meshes placed along the strands.
#include "NativeTools/Assert.h"
#include "Private/HairRenderingProperties.h"
#include "Private/IHair.h"
#include "Private/IPolygonMeshSA.h"
#include "Private/ITextureMapSA.h"
#include "Private/Operators/MeshFromHairGenerator.h"
#include "Private/PolylineFrames.h"
#include "Private/StrandChannelAccessor.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Zantiv
{
namespace Hirsuvel
{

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
    const int proxyCount = int(proxyMeshes.size());
    const int channelCount = int(textureChannels.size());
    const int strandCount = hair.GetStrandCount();

    // The proxy channel feeding each output channel.
    std::vector<std::vector<int>> feeding(std::size_t(proxyCount), std::vector<int>(std::size_t(channelCount), 0));
    for (int d = 0; d < proxyCount; ++d)
    {
        for (int c = 0; c < channelCount; ++c)
        {
            const int base = textureChannels[std::size_t(c)].baseChannel;
            const IPolygonMeshSA* proxy = proxyMeshes[std::size_t(d)];
            feeding[std::size_t(d)][std::size_t(c)] =
                proxy != nullptr && base >= 0 && base < proxy->GetTextureCoordinateChannelCount() ? base : 0;
        }
    }

    // First pass: the proxy of every processed strand and where its copy goes.
    StrandChannelAccessor proxyChannel;
    const bool useProxyChannel = proxyScatterChannel.type != StrandChannelSelector::Type_None &&
                                 proxyChannel.Initialize(hair, distributionMesh, proxyScatterChannel);
    std::vector<int> chosen(std::size_t(strandCount), -1);
    std::vector<int> firstVertex(std::size_t(strandCount), 0);
    std::vector<int> firstPolygon(std::size_t(strandCount), 0);
    int vertexTotal = 0;
    int polygonTotal = 0;
    for (int i = 0; i < strandCount; ++i)
    {
        if (!layout_.meshed[std::size_t(i)])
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
            d = std::min(int(randomNumbers_.GetNumber(i, 0, false) * float(proxyCount)), proxyCount - 1);
        }
        const IPolygonMeshSA* proxy = proxyMeshes[std::size_t(d)];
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

    output.SetVertexCount(vertexTotal);
    for (int i = 0; i < strandCount; ++i)
    {
        if (chosen[std::size_t(i)] >= 0)
        {
            output.CopyTopologyFrom(*proxyMeshes[std::size_t(chosen[std::size_t(i)])], firstPolygon[std::size_t(i)]);
        }
    }
    const bool anyPerStrand =
        std::any_of(textureChannels.begin(), textureChannels.end(),
                    [](const TextureChannelSettings& settings) { return settings.perStrandMapping; });
    if (anyPerStrand)
    {
        output.SetTextureCoordinateChannelCount(channelCount);
        for (int c = 0; c < channelCount; ++c)
        {
            output.SetTextureCoordinateCount(c, textureChannels[std::size_t(c)].perStrandMapping ? strandCount : 1);
        }
    }
    else
    {
        output.SetTextureCoordinateChannelCount(0);
    }
    const std::vector<Vector3>* roots =
        channelCount > 0 ? RootCoordinates(textureChannels.front().baseChannel) : nullptr;
    proxyPlacements_.assign(std::size_t(vertexTotal), StrandTransform::Identity());
    materialIds_.assign(std::size_t(polygonTotal), 0);

    StrandChannelAccessor materialChannelAccessor;
    const bool useMaterialChannel =
        materialIdScatterChannel.type != StrandChannelSelector::Type_None &&
        materialChannelAccessor.Initialize(hair, distributionMesh, materialIdScatterChannel);
    static const RandomSeed seed(3, OperatorId, 2, 1);
    const HairRenderingProperties defaultProperties;
    std::vector<Vector3> points;
    std::vector<Vector3> proxyVertices;
    std::vector<int> polygonVertices;
    std::vector<int> textureIndices;
    PolylineFrames frames;
    for (int i = 0; i < strandCount; ++i)
    {
        const int d = chosen[std::size_t(i)];
        if (d < 0)
        {
            continue;
        }
        const IPolygonMeshSA& proxy = *proxyMeshes[std::size_t(d)];
        const int polygonCount = proxy.GetPolygonCount();

        // Width settings.
        float radius = 2.0f;
        const IFunction<float, float>* radiusCurve = nullptr;
        const ITextureMapSA* radiusMap = nullptr;
        if (renderSettings_ != nullptr)
        {
            const IHairRenderingProperties* properties =
                renderSettings_->GetPropertiesForGroup(std::uint16_t(StrandGroup(i)));
            if (properties == nullptr)
            {
                properties = &defaultProperties;
            }
            if (properties->IsEnabled())
            {
                radius = properties->GetRadius();
                radiusCurve = properties->GetRadiusCurve();
                radiusMap = properties->GetRadiusMap();
            }
        }

        bool ruleApplied = false;
        const std::uint16_t material =
            ComputeMaterialId(i, useMaterialChannel ? &materialChannelAccessor : nullptr, seed, ruleApplied);
        const int firstPoly = firstPolygon[std::size_t(i)];
        for (int m = 0; m < polygonCount; ++m)
        {
            if (materialIdsToMesh)
            {
                output.SetMaterialID(firstPoly + m, ruleApplied ? int(material) : d);
            }
            else
            {
                materialIds_[std::size_t(firstPoly + m)] = material;
            }
        }

        // Vertex and texture indices of the copied polygons.
        const int baseVertex = firstVertex[std::size_t(i)];
        for (int m = 0; m < polygonCount; ++m)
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
            if (anyPerStrand)
            {
                for (int c = 0; c < channelCount; ++c)
                {
                    const bool perStrand = textureChannels[std::size_t(c)].perStrandMapping;
                    textureIndices.assign(std::size_t(std::max(corners, 0)), perStrand ? i : 0);
                    output.SetPolygonTextureVertexIndices(c, firstPoly + m, 0, corners, textureIndices.data());
                }
            }
        }
        if (anyPerStrand)
        {
            const Vector3 root =
                roots != nullptr && std::size_t(i) < roots->size() ? (*roots)[std::size_t(i)] : Vector3(0, 0, 0);
            for (int c = 0; c < channelCount; ++c)
            {
                if (textureChannels[std::size_t(c)].perStrandMapping)
                {
                    output.SetTextureCoordinates(c, i, 1, &root);
                }
            }
        }

        // Placement.
        StrandTransform strandTransform = StrandTransform::Identity();
        if (hair.HasStrandToObjectTransforms() && !hair.GetStrandToObjectTransforms(i, 1, &strandTransform))
        {
            strandTransform = StrandTransform::Identity();
        }
        Geometry::Box<3, float> box;
        proxy.GetBoundingBox(box);
        const float zMinimum = box.min()[2];
        const float height = box.max()[2] - box.min()[2];
        const int n = layout_.pointCounts[std::size_t(i)];
        points.resize(std::size_t(std::max(n, 0)));
        if (n > 0)
        {
            hair.GetStrandPoints(i, 0, n, points.data(), CoordinateSpace_Strand);
        }
        float q = 1.0f;
        if (isUniformScale)
        {
            float length = 0.0f;
            for (int k = 1; k < n; ++k)
            {
                length += (points[std::size_t(k)] - points[std::size_t(k - 1)]).length();
            }
            q = n >= 2 && height > 0.0f ? length / height : 0.0f;
        }
        frames.Set(MakeSpan(points));
        StrandTransform base = StrandTransform::Identity();
        if (inheritRotation)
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
        const Vector3 rootCoordinate =
            roots != nullptr && std::size_t(i) < roots->size() ? (*roots)[std::size_t(i)] : Vector3(0, 0, 0);
        for (int x = 0; x < vertexCount; ++x)
        {
            const Vector3& p = proxyVertices[std::size_t(x)];
            const float t = height > 0.0f ? std::min(std::max((p[2] - zMinimum) / height, 0.0f), 1.0f) : 0.0f;
            float e = radius;
            if (radiusCurve != nullptr)
            {
                e *= radiusCurve->Evaluate(t);
            }
            if (radiusMap != nullptr)
            {
                if (roots == nullptr)
                {
                    ReportCheckFailure(ZANTIV_LOCATION, "thicknessTextureCoordinates != nullptr", nullptr);
                }
                else
                {
                    e *= radiusMap->GetSurfaceValue(Vector3(rootCoordinate[0], rootCoordinate[1], t), nullptr);
                }
            }
            if (!(e > 1.1754944e-38f))
            {
                e = 1e-5f;
            }
            StrandTransform local = StrandTransform::Identity();
            if (inheritShape)
            {
                const float s = isUniformScale ? e * q : (inheritWidth ? e : 1.0f);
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
            proxyPlacements_[std::size_t(baseVertex + x)] = placement;
        }
    }
    shaderScatterMap.Reset();
    hair_ = previousHair;
}

} // namespace Hirsuvel
} // namespace Zantiv
