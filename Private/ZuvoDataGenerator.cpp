#include "Private/ZuvoDataGenerator.h"

#include "NativeTools/Assert.h"
#include "Private/ParallelFor.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Zantiv
{
namespace Hirsuvel
{

namespace
{
/// The axis the testers cast their rays along.
constexpr int ProjectionAxis = 1;
constexpr int GridResolution = 10;

/// A mesh-space normal in world space: through the transposed inverse of the mesh's transform, renormalised when
/// the transform scales (a rigid transform keeps it of unit length).
Vector3 NormalToWorld(const StrandTransform& inverse, const Vector3& normal)
{
    Vector3 world;
    bool scaled = false;
    for (int j = 0; j < 3; ++j)
    {
        world[j] = inverse(0, j) * normal[0] + inverse(1, j) * normal[1] + inverse(2, j) * normal[2];
        scaled = scaled || std::abs(inverse.column(j).lengthSquared() - 1.0f) > 1e-5f;
    }
    const float length = world.length();
    if (scaled && length > 0.0f)
    {
        world /= length;
    }
    return world;
}
} // namespace

void ZuvoDataGenerator::SetMeshes(std::vector<WorldSpacePolygonMesh> meshes)
{
    testers_.clear();
    meshes_ = std::move(meshes);
    // The distance queries read the face normals: they are made to match the vertices.
    for (WorldSpacePolygonMesh& mesh : meshes_)
    {
        mesh.mesh.CalculateFaceNormals();
    }
}

int ZuvoDataGenerator::ValuesPerPoint(int method) const
{
    switch (method)
    {
    case int(GenerationMethod::IsInsideAny):
        return 1;
    case int(GenerationMethod::IsInsideDistanceAndNormal):
        return 5;
    case int(GenerationMethod::IsInsideEach):
        return GetObjectCount();
    default:
        ZANTIV_FAIL(nullptr);
        throw std::logic_error("Assert failed");
    }
}

void ZuvoDataGenerator::Prepare()
{
    testers_.clear();
    testers_.resize(meshes_.size());
    for (std::size_t k = 0; k < meshes_.size(); ++k)
    {
        WorldSpacePolygonMesh& mesh = meshes_[k];
        testers_[k].Initialize(mesh.mesh, ProjectionAxis, GridResolution);
        Geometry::InvertTransform(mesh.inverseTransform, mesh.transform, true);
    }
}

bool ZuvoDataGenerator::IsInsideAny(const Vector3& point) const
{
    for (std::size_t k = 0; k < testers_.size(); ++k)
    {
        if (testers_[k].IsInside(meshes_[k].inverseTransform.transformPoint(point)))
        {
            return true;
        }
    }
    return false;
}

void ZuvoDataGenerator::IsInsideEach(const Vector3& point, float* out) const
{
    std::fill_n(out, meshes_.size(), 0.0f);
    for (std::size_t k = 0; k < testers_.size(); ++k)
    {
        out[k] = testers_[k].IsInside(meshes_[k].inverseTransform.transformPoint(point)) ? 1.0f : 0.0f;
    }
}

bool ZuvoDataGenerator::IsInsideDistanceAndNormal(const Vector3& point, float& distance, Vector3& normal) const
{
    distance = 0.0f;
    normal = Vector3(0.0f, 0.0f, 1.0f);
    for (std::size_t k = 0; k < testers_.size(); ++k)
    {
        const WorldSpacePolygonMesh& mesh = meshes_[k];
        const Vector3 local = mesh.inverseTransform.transformPoint(point);
        float along = 0.0f;
        Vector3 hit;
        int triangle = -1;
        const int face = testers_[k].FindNearestFaceAlongAxis(local, along, hit, triangle);
        if (face < 0)
        {
            continue;
        }
        const Vector3& faceNormal = mesh.mesh.GetFaceNormal(unsigned(face));
        // The mesh's vertical axis in the world carries the distance found along it.
        distance = along * mesh.transform.column(ProjectionAxis).length();
        normal = NormalToWorld(mesh.inverseTransform, faceNormal);
        if ((local - hit).dot(faceNormal) <= 0.0f)
        {
            return true;
        }
    }
    return false;
}

void ZuvoDataGenerator::EvaluatePoint(const Vector3& point, GenerationMethod method, float* out) const
{
    switch (method)
    {
    case GenerationMethod::IsInsideAny:
        out[0] = IsInsideAny(point) ? 1.0f : 0.0f;
        return;
    case GenerationMethod::IsInsideDistanceAndNormal:
    {
        float distance = 0.0f;
        Vector3 normal;
        out[0] = IsInsideDistanceAndNormal(point, distance, normal) ? 1.0f : 0.0f;
        out[1] = distance;
        out[2] = normal[0];
        out[3] = normal[1];
        out[4] = normal[2];
        return;
    }
    case GenerationMethod::IsInsideEach:
        IsInsideEach(point, out);
        return;
    }
}

std::vector<float> ZuvoDataGenerator::Evaluate(Span<const Vector3> points, int method)
{
    const int stride = ValuesPerPoint(method);
    Prepare();
    std::vector<float> result(std::size_t(points.size()) * std::size_t(stride), 0.0f);
    if (stride == 0)
    {
        return result;
    }
    const Vector3* source = points.data();
    float* target = result.data();
    const GenerationMethod chosen = GenerationMethod(method);
    const bool completed = ParallelFor(0, points.size(),
                                       [&](int first, int last)
                                       {
                                           for (int i = first; i < last; ++i)
                                           {
                                               EvaluatePoint(source[i], chosen, target + std::size_t(i) * stride);
                                           }
                                       });
    if (!completed)
    {
        throw std::runtime_error("Data generation failed");
    }
    return result;
}

} // namespace Hirsuvel
} // namespace Zantiv
