// ZuvoDataGenerator: per-point answers about scene geometry for a physics script: whether points lie inside a set
// of closed meshes placed in world space, inside which of them, and how far each point is from the nearest face
// along the mesh's vertical axis and which way that face points.
#pragma once

#include "Geometry/Native/PolygonMesh.h"
#include "NativeTools/Span.h"
#include "Private/Hair/HairRecords.h"
#include "Private/Mesh/PolygonMeshInsideTester.h"

#include <cstdint>
#include <vector>

namespace Zantiv
{
namespace Hirsuvel
{

/// The generator owns its meshes. Evaluate rebuilds its inside testers and inverse transforms, then only reads
/// them from many threads; one caller at a time otherwise.
class ZuvoDataGenerator
{
public:
    enum class GenerationMethod : std::int32_t
    {
        IsInsideAny = 0,
        IsInsideDistanceAndNormal = 1,
        IsInsideEach = 2,
    };

    /// One mesh: its vertices and faces in its own space, placed in the world by transform (the identity for a
    /// mesh given in world space). inverseTransform is recomputed by every Evaluate.
    struct WorldSpacePolygonMesh
    {
        Geometry::PolygonMesh mesh;
        StrandTransform transform = StrandTransform::Identity();
        StrandTransform inverseTransform = StrandTransform::Identity();
    };

    ZuvoDataGenerator() = default;
    ZuvoDataGenerator(ZuvoDataGenerator&&) = default;
    ZuvoDataGenerator& operator=(ZuvoDataGenerator&&) = default;
    /// The testers refer to the meshes they were built over: a generator is moved, never copied.
    ZuvoDataGenerator(const ZuvoDataGenerator&) = delete;
    ZuvoDataGenerator& operator=(const ZuvoDataGenerator&) = delete;

    /// Replaces the meshes (their face normals recomputed from their vertices); the testers are rebuilt by the next
    /// Evaluate.
    void SetMeshes(std::vector<WorldSpacePolygonMesh> meshes);
    const std::vector<WorldSpacePolygonMesh>& GetMeshes() const { return meshes_; }

    /// The number of meshes.
    int GetObjectCount() const { return int(meshes_.size()); }

    /// The values of every point (given in world space) in order, ValuesPerPoint(method) each: for IsInsideAny
    /// 1.0 or 0.0; for IsInsideDistanceAndNormal 1.0 or 0.0, the distance and the normal's x, y, z (see
    /// IsInsideDistanceAndNormal); for IsInsideEach 1.0 or 0.0 per mesh, in mesh order. Points run in parallel
    /// while ParallelLoopsEnabled is on, with the same result as serially. A method outside 0..2 is reported to
    /// the assertion manager and throws std::logic_error "Assert failed" before any work.
    std::vector<float> Evaluate(Span<const Vector3> points, int method);

    /// 1, 5 or the mesh count; a method outside 0..2 fails as in Evaluate.
    int ValuesPerPoint(int method) const;

    /// Builds one inside tester per mesh (projection axis 1, grid resolution 10) and the inverse transforms. The
    /// per-point queries below read what it built; Evaluate calls it first.
    void Prepare();

    /// Whether the point lies inside a mesh; the meshes are tried in order and the first hit decides.
    bool IsInsideAny(const Vector3& point) const;
    /// One value per mesh, 1.0 when the point lies inside it, written to out (GetObjectCount() values).
    void IsInsideEach(const Vector3& point, float* out) const;
    /// Tries the meshes in order for the nearest face along the vertical axis through the point; each face found
    /// overwrites distance and normal (starting from 0 and (0, 0, 1)), and the first mesh the point lies inside
    /// (on or behind the face) ends the search with true. Distance and normal are world-space: the distance along
    /// the mesh's vertical axis placed in the world, the face normal turned (and renormalised when the mesh is
    /// scaled) into the world.
    bool IsInsideDistanceAndNormal(const Vector3& point, float& distance, Vector3& normal) const;

private:
    void EvaluatePoint(const Vector3& point, GenerationMethod method, float* out) const;

    std::vector<WorldSpacePolygonMesh> meshes_;
    std::vector<Geometry::PolygonMeshInsideTester> testers_;
};

} // namespace Hirsuvel
} // namespace Zantiv
