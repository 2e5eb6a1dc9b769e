#include "Private/Operators/Strands/HairShells.h"

#include "Core/TransformHelpers.h"
#include "NativeTools/Log.h"
#include "Private/ParallelFor.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace Zantiv
{
namespace Plugins
{
namespace Hirsuvel
{

namespace
{

using Zantiv::Hirsuvel::CoordinateSpace_Strand;
using Zantiv::Hirsuvel::IHair;
using Zantiv::Hirsuvel::IPolygonMeshSA;
using Zantiv::Hirsuvel::MeshSurfacePosition;
using Zantiv::Hirsuvel::StrandTopology;
using Zantiv::Hirsuvel::Vector3;
using Transform = HairShells::Transform;

/// A shell's mesh read once into flat arrays before the strand loop.
struct ShellData
{
    std::vector<int> triangles; // three vertex indices per triangle; -1 marks a triangle with a bad index
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    Transform worldTransform;

    int TriangleCount() const { return static_cast<int>(triangles.size() / 3); }
};

ShellData ReadShell(const IPolygonMeshSA& mesh, const Transform& worldTransform)
{
    ShellData data;
    data.worldTransform = worldTransform;
    const int vertexCount = std::max(mesh.GetVertexCount(), 0);
    const int triangleCount = std::max(mesh.GetTriangleCount(), 0);
    data.vertices.resize(static_cast<std::size_t>(vertexCount));
    data.normals.resize(static_cast<std::size_t>(vertexCount));
    data.triangles.resize(static_cast<std::size_t>(triangleCount) * 3);
    if (vertexCount > 0)
    {
        mesh.PrepareVertexNormals();
        mesh.GetVertices(0, vertexCount, data.vertices.data());
        mesh.GetVertexNormals(0, vertexCount, data.normals.data());
    }
    if (triangleCount > 0)
    {
        mesh.GetTriangleVertexIndices(0, triangleCount, data.triangles.data());
    }
    for (std::size_t t = 0; t < data.triangles.size(); t += 3)
    {
        for (std::size_t c = 0; c < 3; ++c)
        {
            if (data.triangles[t + c] < 0 || data.triangles[t + c] >= vertexCount)
            {
                data.triangles[t] = -1;
            }
        }
    }
    return data;
}

/// Unit length; a zero, infinite or not-a-number vector becomes (1, 0, 0).
Vector3 SafeNormalized(const Vector3& v)
{
    const Vector3 n = v.Normalized();
    if (!std::isfinite(n[0]) || !std::isfinite(n[1]) || !std::isfinite(n[2]))
    {
        return Vector3(1.0f, 0.0f, 0.0f);
    }
    return n;
}

// The strands stacked through the shells: strand i's point k lies on shell k - 1 at the strand's surface position
// (barycentric on the same face), in the strand's space; a strand whose position is not on a face of the shell, or
// (with cut) whose next point would go into the shell, repeats its previous point from there on.
struct ShellStack
{
    const std::vector<ShellData>& shells;
    const std::vector<Vector3>& roots;
    const std::vector<MeshSurfacePosition>& surfacePositions;
    const std::vector<Transform>& strandTransforms;
    const Transform& inverseHairTransform;
    const int pointCount;
    const bool cut;
    std::vector<Vector3>& vertices;

    // False for a strand whose transform cannot be inverted: it keeps its root at every point.
    bool StackStrand(int i) const
    {
        const std::size_t first = static_cast<std::size_t>(i) * static_cast<std::size_t>(pointCount);
        vertices[first] = roots[static_cast<std::size_t>(i)];
        Transform inverseStrandTransform;
        int k = 1;
        const bool invertible =
            InvertTransform(inverseStrandTransform, strandTransforms[static_cast<std::size_t>(i)], true);
        if (invertible)
        {
            k = PlaceOnShells(first, surfacePositions[static_cast<std::size_t>(i)],
                              inverseStrandTransform * inverseHairTransform);
        }
        for (; k < pointCount; ++k)
        {
            vertices[first + static_cast<std::size_t>(k)] = vertices[first + static_cast<std::size_t>(k - 1)];
        }
        return invertible;
    }

    // Points 1 .. of the strand whose first vertex is first; returns the point at which the strand stopped (cut).
    int PlaceOnShells(std::size_t first, const MeshSurfacePosition& position, const Transform& worldToStrand) const
    {
        const Vector3& weights = position.barycentricCoordinate;
        int k = 1;
        for (; k < pointCount; ++k)
        {
            const Vector3& previous = vertices[first + static_cast<std::size_t>(k - 1)];
            const ShellData& shell = shells[static_cast<std::size_t>(k - 1)];
            const int face = position.faceIndex;
            if (position.IsOnStrand() || face < 0 || face >= shell.TriangleCount() ||
                shell.triangles[3 * static_cast<std::size_t>(face)] < 0)
            {
                vertices[first + static_cast<std::size_t>(k)] = previous;
                continue;
            }
            Vector3 point(0.0f, 0.0f, 0.0f);
            Vector3 normal(0.0f, 0.0f, 0.0f);
            for (int c = 0; c < 3; ++c)
            {
                const std::size_t vertex =
                    static_cast<std::size_t>(shell.triangles[3 * static_cast<std::size_t>(face) + c]);
                point += shell.vertices[vertex] * weights[c];
                normal += shell.normals[vertex] * weights[c];
            }
            const Transform toStrand = worldToStrand * shell.worldTransform;
            const Vector3 shellPoint = toStrand.transformPoint(point);
            const Vector3 shellNormal = toStrand.transformVector(SafeNormalized(normal));
            if (cut && SafeNormalized(shellPoint - previous).dot(shellNormal) < 0.0f)
            {
                break;
            }
            vertices[first + static_cast<std::size_t>(k)] = shellPoint;
        }
        return k;
    }
};

// The root of every strand, in strand space, from the input hair. False when it cannot be read.
bool ReadShellRoots(const IHair& input, int strandCount, std::vector<Vector3>& roots)
{
    roots.assign(static_cast<std::size_t>(strandCount), Vector3(0.0f, 0.0f, 0.0f));
    const int inputVertexCount = input.GetVertexCount();
    std::vector<Vector3> inputVertices(static_cast<std::size_t>(std::max(inputVertexCount, 0)));
    std::vector<int> firstIndices(static_cast<std::size_t>(strandCount));
    std::vector<int> counts(static_cast<std::size_t>(strandCount));
    const bool readable =
        strandCount == 0 || (input.GetVertices(0, inputVertexCount, inputVertices.data(), CoordinateSpace_Strand) &&
                             input.GetStrandFirstVertexIndices(0, strandCount, firstIndices.data()) &&
                             input.GetStrandPointCounts(0, strandCount, counts.data()));
    if (!readable)
    {
        return false;
    }
    for (int i = 0; i < strandCount; ++i)
    {
        const int first = firstIndices[static_cast<std::size_t>(i)];
        if (counts[static_cast<std::size_t>(i)] > 0 && first >= 0 && first < inputVertexCount)
        {
            roots[static_cast<std::size_t>(i)] = inputVertices[static_cast<std::size_t>(first)];
        }
    }
    return true;
}

// The output in strand space with pointCount points per strand (strand space first, while the old vertices still
// match the topology).
void ReshapeShellOutput(IHair& output, int strandCount, int pointCount)
{
    output.SetCoordinateSpace(CoordinateSpace_Strand);
    output.SetVertexCount(strandCount * pointCount);
    if (output.UsesStrandTopology())
    {
        std::vector<StrandTopology> topologies(static_cast<std::size_t>(strandCount));
        for (int i = 0; i < strandCount; ++i)
        {
            topologies[static_cast<std::size_t>(i)] = {i * pointCount, pointCount};
        }
        output.SetStrandTopologies(0, strandCount, topologies.data());
    }
    else
    {
        output.SetGlobalStrandPointCount(pointCount);
    }
}

} // namespace

HairShells::HairShells(const IHair& inputHair, IHair& outputHair)
    : outputHair_(&outputHair)
    , inputHair_(&inputHair)
    , hairTransform_(Transform::Identity())
    , cutPenetratingStrands_(0)
{
}

void HairShells::AddShell(std::shared_ptr<const IPolygonMeshSA> mesh, const Transform& worldTransform)
{
    shells_.push_back({std::move(mesh), worldTransform});
}

bool HairShells::Apply()
{
    IHair& output = *outputHair_;
    const IHair& input = *inputHair_;
    const int pointCount = static_cast<int>(shells_.size()) + 1;
    if (shells_.empty() || !output.HasSurfaceDependency())
    {
        return true;
    }
    const int strandCount = output.GetStrandCount();
    Transform inverseHairTransform;
    if (!CheckInputs(strandCount, pointCount, inverseHairTransform))
    {
        return false;
    }
    std::vector<ShellData> shells;
    shells.reserve(shells_.size());
    for (const Shell& shell : shells_)
    {
        if (shell.mesh)
        {
            shells.push_back(ReadShell(*shell.mesh, shell.worldTransform));
        }
        else
        {
            ShellData empty;
            empty.worldTransform = shell.worldTransform;
            shells.push_back(std::move(empty));
        }
    }

    // The roots come from the input hair before the output changes (the two may be one object).
    std::vector<Vector3> roots;
    if (!ReadShellRoots(input, strandCount, roots))
    {
        ZANTIV_LOG_ERROR("Shells: the roots of the input hair cannot be read");
        return false;
    }
    std::vector<MeshSurfacePosition> surfacePositions(static_cast<std::size_t>(strandCount));
    std::vector<Transform> strandTransforms(static_cast<std::size_t>(strandCount));
    for (MeshSurfacePosition& position : surfacePositions)
    {
        position.faceIndex = -1;
    }
    if (strandCount > 0 && (!output.GetSurfaceDependencies(0, strandCount, surfacePositions.data()) ||
                            !output.GetStrandToObjectTransforms(0, strandCount, strandTransforms.data())))
    {
        ZANTIV_LOG_ERROR("Shells: the surface positions of the hair cannot be read");
        return false;
    }
    ReshapeShellOutput(output, strandCount, pointCount);

    std::vector<Vector3> vertices(static_cast<std::size_t>(strandCount) * static_cast<std::size_t>(pointCount),
                                  Vector3(0.0f, 0.0f, 0.0f));
    const ShellStack stack{shells,
                           roots,
                           surfacePositions,
                           strandTransforms,
                           inverseHairTransform,
                           pointCount,
                           cutPenetratingStrands_ != 0,
                           vertices};
    std::atomic<int> singularStrands{0};
    const bool completed =
        Zantiv::Hirsuvel::ParallelFor(0, strandCount,
                                      [&](int begin, int end)
                                      {
                                          for (int i = begin; i < end; ++i)
                                          {
                                              if (!stack.StackStrand(i))
                                              {
                                                  singularStrands.fetch_add(1, std::memory_order_relaxed);
                                              }
                                          }
                                      });
    if (singularStrands.load() > 0)
    {
        ZANTIV_LOG_WARNING("Shells: {} strands have a transform that cannot be inverted and keep their roots",
                           singularStrands.load());
    }
    if (!vertices.empty())
    {
        output.SetVertices(0, static_cast<int>(vertices.size()), vertices.data(), CoordinateSpace_Strand);
    }
    output.InvalidateCaches();
    return completed;
}

bool HairShells::CheckInputs(int strandCount, int pointCount, Transform& inverseHairTransform) const
{
    if (!InvertTransform(inverseHairTransform, hairTransform_, true))
    {
        ZANTIV_LOG_ERROR("Shells: the hair transform cannot be inverted");
        return false;
    }
    if (inputHair_->GetStrandCount() < strandCount)
    {
        ZANTIV_LOG_ERROR("Shells: the input hair has {} strands for {} output strands", inputHair_->GetStrandCount(),
                         strandCount);
        return false;
    }
    if (static_cast<long long>(strandCount) * pointCount > 0x7FFFFFFF)
    {
        ZANTIV_LOG_ERROR("Shells: {} strands of {} points are too many", strandCount, pointCount);
        return false;
    }
    return true;
}

} // namespace Hirsuvel
} // namespace Plugins
} // namespace Zantiv
