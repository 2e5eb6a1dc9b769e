// Closest-point searches as frizz issues them when it moves the roots of the groom scene and grounds them again:
// 100,000 roots at random by area on a sphere of 64 × 32 quads, each pushed off its surface point by up to 0.02
// along the surface and a little along the normal, searched one by one in strand order, and in batches with nothing
// kept as on a first application.
#include "Private/Mesh/InternalHairGrounder.h"
#include "Private/Mesh/PointDistanceMesh.h"

#include "Geometry/Native/AabbTree.h"
#include "Tests/Private/TestMeshes.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace RegroundSearchBench
{

namespace
{

using namespace Zantiv;
using namespace Zantiv::Hirsuvel;

const InMemoryPolygonMeshSA& Sphere()
{
    static const InMemoryPolygonMeshSA mesh = HairTestSupport::MakeSphereMesh(1.0f, 32, 64);
    return mesh;
}

// Roots on the sphere's triangles, chosen by area, moved within their triangle's plane and along its normal.
std::vector<Vector3> MovedRoots()
{
    const InMemoryPolygonMeshSA& mesh = Sphere();
    std::vector<Vector3> vertices(std::size_t(mesh.GetVertexCount()));
    mesh.GetVertices(0, mesh.GetVertexCount(), vertices.data());
    std::vector<int> corners(std::size_t(mesh.GetTriangleCount()) * 3);
    mesh.GetTriangleVertexIndices(0, mesh.GetTriangleCount(), corners.data());
    std::vector<double> areas;
    for (std::size_t t = 0; t < corners.size() / 3; ++t)
    {
        const Vector3& a = vertices[std::size_t(corners[3 * t])];
        areas.push_back((vertices[std::size_t(corners[3 * t + 1])] - a)
                            .cross(vertices[std::size_t(corners[3 * t + 2])] - a)
                            .length());
    }
    std::mt19937 random(23);
    std::discrete_distribution<std::size_t> triangle(areas.begin(), areas.end());
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::vector<Vector3> roots;
    for (int r = 0; r < 100000; ++r)
    {
        const std::size_t t = triangle(random);
        const Vector3& a = vertices[std::size_t(corners[3 * t])];
        const Vector3 e0 = vertices[std::size_t(corners[3 * t + 1])] - a;
        const Vector3 e1 = vertices[std::size_t(corners[3 * t + 2])] - a;
        float u = unit(random);
        float v = unit(random);
        if (u + v > 1.0f)
        {
            u = 1.0f - u;
            v = 1.0f - v;
        }
        const Vector3 normal = e0.cross(e1).Normalized();
        const Vector3 along = e0.Normalized();
        const Vector3 across = normal.cross(along);
        const float angle = 6.2831853f * unit(random);
        const float reach = 0.02f * unit(random);
        const float lift = 0.01f * (unit(random) - 0.5f);
        roots.push_back(a + e0 * u + e1 * v + along * (reach * std::cos(angle)) + across * (reach * std::sin(angle)) +
                        normal * lift);
    }
    return roots;
}

void BM_RegroundSearch(benchmark::State& state)
{
    const PointDistanceMesh distances(Sphere(), Geometry::Transform::Identity());
    const std::vector<Vector3> roots = MovedRoots();
    std::vector<MeshSurfacePosition> positions(roots.size());
    for (auto _ : state)
    {
        for (std::size_t r = 0; r < roots.size(); ++r)
        {
            InternalHairGrounder::FindRootPosition(distances, roots[r], positions[r]);
        }
        benchmark::DoNotOptimize(positions.data());
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(roots.size()));
}
BENCHMARK(BM_RegroundSearch)->Unit(benchmark::kMillisecond);

// The same roots as frizz's first application finds them: in batches of 64, nothing kept from an earlier search.
void BM_RegroundSearchFirst(benchmark::State& state)
{
    const PointDistanceMesh distances(Sphere(), Geometry::Transform::Identity());
    const std::vector<Vector3> roots = MovedRoots();
    const int count = int(roots.size());
    std::vector<MeshSurfacePosition> positions(roots.size());
    std::vector<PointDistanceMesh::NearbyAnswer> kept(roots.size());
    std::vector<MeshSurfacePosition*> positionEntries;
    std::vector<PointDistanceMesh::NearbyAnswer*> keptEntries;
    for (std::size_t r = 0; r < roots.size(); ++r)
    {
        positionEntries.push_back(&positions[r]);
        keptEntries.push_back(&kept[r]);
    }
    std::vector<InternalHairGrounder::RootState> states(roots.size());
    // The structures the searches use are built before the first pass.
    InternalHairGrounder::FindRootPositions(distances, roots.data(), 1, positionEntries.data(), keptEntries.data(),
                                            states.data());
    for (auto _ : state)
    {
        std::fill(kept.begin(), kept.end(), PointDistanceMesh::NearbyAnswer());
        for (int first = 0; first < count; first += 64)
        {
            const int n = std::min(64, count - first);
            InternalHairGrounder::FindRootPositions(distances, roots.data() + first, n, positionEntries.data() + first,
                                                    keptEntries.data() + first, states.data() + first);
        }
        benchmark::DoNotOptimize(positions.data());
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(roots.size()));
}
BENCHMARK(BM_RegroundSearchFirst)->Unit(benchmark::kMillisecond);

// The tree's own searches for the same roots in batches of 64, without what the grid of triangles tells: what
// the first application's searches cost without the grid.
void BM_RegroundTreeBatches(benchmark::State& state)
{
    const InMemoryPolygonMeshSA& mesh = Sphere();
    Geometry::IndexedTriangles triangles;
    triangles.vertices.resize(std::size_t(mesh.GetVertexCount()));
    mesh.GetVertices(0, mesh.GetVertexCount(), triangles.vertices.data());
    std::vector<int> corners(std::size_t(mesh.GetTriangleCount()) * 3);
    mesh.GetTriangleVertexIndices(0, mesh.GetTriangleCount(), corners.data());
    for (std::size_t t = 0; t < corners.size(); t += 3)
    {
        triangles.faces.push_back(
            {std::uint64_t(corners[t]), std::uint64_t(corners[t + 1]), std::uint64_t(corners[t + 2])});
    }
    const Geometry::AabbTree tree(triangles);
    const std::vector<Vector3> roots = MovedRoots();
    std::vector<Geometry::AabbTree::ClosestTriangle> answers(roots.size());
    for (auto _ : state)
    {
        for (std::size_t first = 0; first < roots.size(); first += 64)
        {
            tree.FindClosestTriangles(roots.data() + first, std::min<std::size_t>(64, roots.size() - first),
                                      answers.data() + first);
        }
        benchmark::DoNotOptimize(answers.data());
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(roots.size()));
}
BENCHMARK(BM_RegroundTreeBatches)->Unit(benchmark::kMillisecond);

// What the first search on a new distance mesh of the sphere waits for: the copy of the mesh and the structures
// the searches use.
void BM_RegroundDistanceMeshBuild(benchmark::State& state)
{
    const Vector3 root(0.0f, 1.0f, 0.0f);
    for (auto _ : state)
    {
        const PointDistanceMesh distances(Sphere(), Geometry::Transform::Identity());
        MeshSurfacePosition position;
        PointDistanceMesh::NearbyAnswer kept;
        benchmark::DoNotOptimize(InternalHairGrounder::FindRootPosition(distances, root, position, kept));
    }
}
BENCHMARK(BM_RegroundDistanceMeshBuild)->Unit(benchmark::kMicrosecond);

} // namespace

} // namespace RegroundSearchBench
