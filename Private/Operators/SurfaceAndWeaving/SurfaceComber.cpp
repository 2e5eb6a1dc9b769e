#include "Private/Operators/SurfaceAndWeaving/SurfaceComber.h"

#include "NativeTools/Log.h"
#include "Private/Hair/HairBaseSA.h"
#include "Private/Hair/Utilities.h"
#include "Private/ICurves.h"
#include "Private/Mesh/PointSearchTree.h"
#include "Private/Operators/Strands/OperatorUtilities.h"
#include "Private/ParallelFor.h"

#include <algorithm>

namespace Zantiv
{
namespace Hirsuvel
{

namespace
{

const Vector3 Centroid(1.0f / 3.0f, 1.0f / 3.0f, 1.0f / 3.0f);

// FNV-1a over the triangle corners and the vertex count: tells a restored or kept comb field that the mesh it was
// built for has changed its topology.
std::uint64_t HashTopology(int vertexCount, const std::vector<int>& triangles)
{
    std::uint64_t hash = 14695981039346656037ull;
    auto mix = [&hash](std::uint32_t value)
    {
        for (int b = 0; b < 4; ++b)
        {
            hash ^= (value >> (8 * b)) & 0xFFu;
            hash *= 1099511628211ull;
        }
    };
    mix(std::uint32_t(vertexCount));
    for (int corner : triangles)
    {
        mix(std::uint32_t(corner));
    }
    return hash;
}

// The comb vector that one sink gives a vertex at p.
Vector3 SinkVector(const Vector3& sinkPosition, const Vector3& sinkDirection, int type, const Vector3& p)
{
    switch (type)
    {
    case SurfaceComber::Repel:
        return p - sinkPosition;
    case SurfaceComber::Attract:
        return sinkPosition - p;
    case SurfaceComber::Direct:
        return sinkDirection * (sinkPosition - p).length();
    default:
        return Vector3(0.0f, 0.0f, 0.0f);
    }
}

} // namespace

const Core::OperatorDefinition& SurfaceComber::GetDefinition()
{
    using namespace Core;
    static const OperatorDefinition definition(
        "SurfaceComb", OperatorId,
        {ParameterDefinition("affectWholeStrand", ParameterType_Bool, ParameterValue(false), ParameterKind_None),
         ParameterDefinition("chaos", ParameterType_Float, ParameterValue(0.1f), ParameterKind_None),
         ParameterDefinition("randomSeed", ParameterType_Int, ParameterValue(1), ParameterKind_None),
         ParameterDefinition("slopeCurve", ParameterType_FloatArray, ParameterValue(), ParameterKind_None),
         ParameterDefinition("strandGroup", ParameterType_Int, ParameterValue(0), ParameterKind_None),
         ParameterDefinition("applyToShape", ParameterType_Bool, ParameterValue(true), ParameterKind_None),
         ParameterDefinition("applyToDirection", ParameterType_Bool, ParameterValue(true), ParameterKind_None),
         ParameterDefinition("sinkOrientationType", 1, {L"Absolute", L"Relative"}),
         ParameterDefinition("integerSinkData", ParameterType_IntArray, ParameterValue(), ParameterKind_None),
         ParameterDefinition("vector3SinkData", ParameterType_Vector3Array, ParameterValue(), ParameterKind_None),
         ParameterDefinition("strandGroupPattern", ParameterType_String, ParameterValue(L""), ParameterKind_None),
         ParameterDefinition("minimumBendValue", ParameterType_Float, ParameterValue(0.0f), ParameterKind_None),
         ParameterDefinition("maximumBendValue", ParameterType_Float, ParameterValue(0.5f), ParameterKind_None),
         ParameterDefinition("useVectorOrientationMap", ParameterType_Bool, ParameterValue(false),
                             ParameterKind_None)});
    return definition;
}

SurfaceComber::SurfaceComber()
    : ParameterContainer(GetDefinition())
    , slopeChannel_{StrandChannelSelector::Type_None, 0}
    , chaosChannel_{StrandChannelSelector::Type_None, 0}
    , orientationChannel_{StrandChannelSelector::Type_None, 0}
{
}

SurfaceComber::~SurfaceComber() = default;

void SurfaceComber::SetDetachSinks(bool detach)
{
    if (detach != detachSinks_)
    {
        detachSinks_ = detach;
        vertexSinkDirections_.clear();
    }
}

void SurfaceComber::SetSinkCurves(Span<ICurves* const> curves)
{
    sinkCurves_.assign(curves.begin(), curves.end());
    ClearCurvedSinks();
}

void SurfaceComber::SetSinkCurvesSampleCount(int count)
{
    sinkCurvesSampleCount_ = count;
    ClearCurvedSinks();
}

void SurfaceComber::SetSinkCurvesTransform(const StrandTransform& transform)
{
    sinkCurvesTransform_ = transform;
    ClearCurvedSinks();
}

void SurfaceComber::ClearCurvedSinks()
{
    curvedSinkPositions_.clear();
    curvedSinkDirections_.clear();
    curvedSinkAssociations_.clear();
    curvedSinkCoordinates_.clear();
}

void SurfaceComber::Apply(bool& cachesRebuilt)
{
    cachesRebuilt = false;
    if (hair_ == nullptr || distributionMesh_ == nullptr || !hair_->HasSurfaceDependency())
    {
        return;
    }
    HairBaseSA* hairBase = AsHairBase(*hair_);
    if (hairBase == nullptr)
    {
        ZANTIV_LOG_WARNING("SurfaceComb: the strands cannot be combed because the hair is not a hair base object");
        return;
    }
    EnsureSinkPointsSized();
    hairBase->UpdateStrandTransformationsIfNeeded(distributionMesh_, true);

    const IPolygonMeshSA& mesh = *distributionMesh_;
    const int vertexCount = mesh.GetVertexCount();
    const int triangleCount = mesh.GetTriangleCount();
    const std::shared_ptr<void> handle = mesh.GetAccessHandle();
    std::vector<int> triangles(std::size_t(std::max(triangleCount, 0)) * 3u);
    if (triangleCount > 0)
    {
        mesh.GetTriangleVertexIndices(0, triangleCount, triangles.data());
    }
    const std::uint64_t topologyHash = HashTopology(vertexCount, triangles);
    cachesRebuilt = !CombFieldIsCurrent(vertexCount, triangleCount, topologyHash);

    const bool curveSinksUsable = curvedSinkPositions_.size() == curvedSinkDirections_.size() &&
                                  curvedSinkPositions_.size() == curvedSinkAssociations_.size() &&
                                  curvedSinkPositions_.size() == curvedSinkCoordinates_.size();
    if (!curveSinksUsable)
    {
        ZANTIV_LOG_WARNING("SurfaceComb: the curve sinks are dropped because their lists differ in length");
        ClearCurvedSinks();
        cachesRebuilt = true;
    }
    if (!sinkCurves_.empty() && curvedSinkPositions_.empty())
    {
        SampleCurveSinks(triangleCount, handle);
        cachesRebuilt = true;
    }
    if (cachesRebuilt)
    {
        RebuildCombField(vertexCount, triangles, handle);
        combFieldTopologyHash_ = topologyHash;
    }
    CombStrands(triangleCount, triangles, handle);
}

bool SurfaceComber::CombFieldIsCurrent(int vertexCount, int triangleCount, std::uint64_t topologyHash) const
{
    if (int(vertexSinkDirections_.size()) != vertexCount || vertexFaceAssociations_.empty() ||
        perVertexClosestSinkIndices_.empty() || !areMirroredSinksValid_ || topologyHash != combFieldTopologyHash_)
    {
        return false;
    }
    if (int(vertexFaceAssociations_.size()) != vertexCount ||
        perVertexClosestSinkIndices_.size() != std::size_t(vertexCount) * 2u ||
        perVertexClosestSinkDistances_.size() != perVertexClosestSinkIndices_.size())
    {
        return false;
    }
    return std::all_of(vertexFaceAssociations_.begin(), vertexFaceAssociations_.end(),
                       [triangleCount](int triangle) { return triangle >= 0 && triangle < triangleCount; });
}

void SurfaceComber::SampleCurveSinks(int triangleCount, const std::shared_ptr<void>& handle)
{
    StrandTransform toMesh;
    Geometry::InvertTransform(toMesh, sinkCurvesTransform_, true);
    const int sampleCount = sinkCurvesSampleCount_;
    for (const ICurves* curves : sinkCurves_)
    {
        if (curves == nullptr)
        {
            continue;
        }
        for (int b = 0; b < curves->GetCurveCount(); ++b)
        {
            for (int i = 0; i < sampleCount; ++i)
            {
                const float t = sampleCount == 1 ? 0.0f : float(i) / float(sampleCount - 1);
                curvedSinkPositions_.push_back(toMesh.transformPoint(curves->EvaluatePosition(b, t, true)));
                curvedSinkDirections_.push_back(toMesh.transformVector(curves->EvaluateTangent(b, t, true)));
            }
        }
    }
    std::vector<MeshSurfacePosition> surface;
    if (!curvedSinkPositions_.empty())
    {
        distributionMesh_->GetSurfaceDependenciesFromPositions(curvedSinkPositions_, surface, nullptr);
    }
    surface.resize(curvedSinkPositions_.size(), MeshSurfacePosition{-1, Vector3(0.0f, 0.0f, 0.0f)});
    faceFrames_.resize(std::size_t(std::max(triangleCount, 0)));
    for (std::size_t j = 0; j < surface.size(); ++j)
    {
        const int triangle = surface[j].faceIndex;
        curvedSinkAssociations_.push_back(triangle);
        curvedSinkCoordinates_.push_back(surface[j].barycentricCoordinate);
        if (triangle < 0 || triangle >= triangleCount)
        {
            continue;
        }
        const StrandTransform frame =
            GetSurfaceTransform(*distributionMesh_, triangle, surface[j].barycentricCoordinate, nullptr, handle);
        faceFrames_[std::size_t(triangle)] = frame;
        curvedSinkPositions_[j] = frame.column(3);
        curvedSinkDirections_[j] = TransformFromFace(curvedSinkDirections_[j], triangle, true);
    }
    sinkCurves_.clear();
}

std::vector<SurfaceComber::CombSink> SurfaceComber::GatherCombSinks() const
{
    std::vector<CombSink> sinks;
    const int storedCount = detachSinks_ ? 0 : GetSinkCount();
    for (int i = 0; i < storedCount; ++i)
    {
        const int type = GetSinkType(i);
        int triangle = -1;
        Vector3 barycentric;
        GetSinkSurfacePosition(i, triangle, barycentric);
        // A sink that lies on no triangle gives no direction.
        const bool directed = type == Direct && triangle >= 0;
        const Vector3 direction = directed ? GetSinkFaceDirection(i, false) : Vector3(0.0f, 0.0f, 0.0f);
        sinks.push_back(CombSink{GetSinkPosition(i), direction, type});
    }
    for (std::size_t j = 0; j < curvedSinkPositions_.size(); ++j)
    {
        const int triangle = curvedSinkAssociations_[j];
        const Vector3 direction =
            triangle >= 0 ? TransformFromFace(curvedSinkDirections_[j], triangle, false) : Vector3(0.0f, 0.0f, 0.0f);
        sinks.push_back(CombSink{curvedSinkPositions_[j], direction, Direct});
    }
    if (sinks.empty())
    {
        sinks.push_back(CombSink{Vector3(0.0f, 0.0f, 0.0f), Vector3(0.0f, 0.0f, 0.0f), Repel});
    }
    return sinks;
}

void SurfaceComber::RebuildCombField(int vertexCount, const std::vector<int>& triangles,
                                     const std::shared_ptr<void>& handle)
{
    vertexSinkDirections_.resize(std::size_t(vertexCount));
    vertexFaceAssociations_.resize(std::size_t(vertexCount), 0);
    UpdateSinkFrames(areMirroredSinksValid_ ? (SinkKind_Regular | SinkKind_Mirrored) : SinkKind_Regular);
    ValidateMirroredSinks(nullptr);
    std::vector<Vector3> vertices(static_cast<std::size_t>(vertexCount));
    if (vertexCount > 0)
    {
        distributionMesh_->GetVertices(0, vertexCount, vertices.data());
    }
    const std::vector<CombSink> sinks = GatherCombSinks();
    FindClosestSinks(sinks, vertices);
    const int triangleCount = int(triangles.size() / 3u);
    for (int f = 0; f < triangleCount; ++f)
    {
        StrandTransform toFace;
        Geometry::InvertTransform(toFace, GetSurfaceTransform(*distributionMesh_, f, Centroid, nullptr, handle), true);
        for (int k = 0; k < 3; ++k)
        {
            const int v = triangles[std::size_t(f) * 3u + std::size_t(k)];
            if (v < 0 || v >= vertexCount)
            {
                continue;
            }
            const Vector3& p = vertices[std::size_t(v)];
            const std::size_t first = std::size_t(v) * 2u;
            const CombSink& s0 = sinks[std::size_t(perVertexClosestSinkIndices_[first])];
            Vector3 w = SinkVector(s0.position, s0.direction, s0.type, p);
            if (sinks.size() > 1u)
            {
                const CombSink& s1 = sinks[std::size_t(perVertexClosestSinkIndices_[first + 1u])];
                const float d0 = perVertexClosestSinkDistances_[first];
                const float d1 = perVertexClosestSinkDistances_[first + 1u];
                const float a = d0 + d1 == 0.0f ? 0.0f : d0 / (d0 + d1);
                w = w * (1.0f - a) + SinkVector(s1.position, s1.direction, s1.type, p) * a;
            }
            vertexSinkDirections_[std::size_t(v)] = toFace.transformVector(w);
            vertexFaceAssociations_[std::size_t(v)] = f;
        }
    }
}

void SurfaceComber::FindClosestSinks(const std::vector<CombSink>& sinks, const std::vector<Vector3>& vertices)
{
    const int vertexCount = int(vertices.size());
    perVertexClosestSinkIndices_.assign(std::size_t(vertexCount) * 2u, 0);
    perVertexClosestSinkDistances_.assign(std::size_t(vertexCount) * 2u, 0.0f);
    std::vector<Vector3> positions;
    positions.reserve(sinks.size());
    for (const CombSink& sink : sinks)
    {
        positions.push_back(sink.position);
    }
    const PointSearchTree tree(positions);
    const int k = std::min(2, int(positions.size()));
    const bool done = ParallelFor(0, vertexCount,
                                  [&](int first, int last)
                                  {
                                      for (int v = first; v < last; ++v)
                                      {
                                          int indices[2] = {0, 0};
                                          float distances[2] = {0.0f, 0.0f};
                                          const int found =
                                              tree.FindNearest(vertices[std::size_t(v)], k, indices, distances);
                                          const std::size_t slot = std::size_t(v) * 2u;
                                          perVertexClosestSinkIndices_[slot] = indices[0];
                                          perVertexClosestSinkDistances_[slot] = distances[0];
                                          perVertexClosestSinkIndices_[slot + 1u] = found > 1 ? indices[1] : indices[0];
                                          perVertexClosestSinkDistances_[slot + 1u] = found > 1 ? distances[1] : 0.0f;
                                      }
                                  });
    if (!done)
    {
        ZANTIV_LOG_WARNING("SurfaceComb: the closest sinks of some vertices could not be found");
    }
}

} // namespace Hirsuvel
} // namespace Zantiv
