#include "Private/PolygonMeshWrapper.h"

#include "Private/Frames/TransformDecomposition.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace Zantiv
{
namespace Hirsuvel
{

namespace
{
/// The fan triangles of the mesh's faces as a flat list of vertex indices, three per triangle.
std::vector<int> FanTriangleIndices(const Geometry::PolygonMesh& mesh)
{
    std::vector<Geometry::Triangle> triangles;
    mesh.GetTriangles(triangles);
    std::vector<int> indices;
    indices.reserve(3 * triangles.size());
    for (const Geometry::Triangle& triangle : triangles)
    {
        indices.insert(indices.end(), triangle.begin(), triangle.end());
    }
    return indices;
}

/// a + k · ((b − a) · reciprocal), element by element, in single precision.
template <class Value>
Value InterpolateTowards(const Value& a, const Value& b, float k, float reciprocal)
{
    Value result = a;
    for (int e = 0; e < Value::ElementCount; ++e)
    {
        result[e] = a[e] + k * ((b[e] - a[e]) * reciprocal);
    }
    return result;
}

/// new / old per component; 0 where old is 0 (the uploaded component is 0 then, whatever the new scale).
Vector3 ScaleFactors(const Vector3& newScale, const Vector3& oldScale)
{
    Vector3 factors;
    for (int k = 0; k < 3; ++k)
    {
        factors[k] = oldScale[k] != 0.0f ? newScale[k] / oldScale[k] : 0.0f;
    }
    return factors;
}
} // namespace

PolygonMeshWrapper::PolygonMeshWrapper() = default;

void PolygonMeshWrapper::SetPlacement(const StrandTransform& transform)
{
    const TransformDecomposition parts = DecomposeTransform(transform);
    position = Zuvo::Vector<float, 3>{{parts.position[0], parts.position[1], parts.position[2]}};
    rotationQImag = Zuvo::Vector<float, 3>{{parts.rotation[0], parts.rotation[1], parts.rotation[2]}};
    rotationQReal = parts.rotation[3];
    scale = parts.scale;
}

void PolygonMeshWrapper::SendVertices(const std::vector<Vector3>& vertices, const Vector3& factors)
{
    uploadBuffer_.resize(vertices.size());
    for (std::size_t i = 0; i < vertices.size(); ++i)
    {
        const Vector3& v = vertices[i];
        uploadBuffer_[i] = Zuvo::Vector<float, 3>{{v[0] * factors[0], v[1] * factors[1], v[2] * factors[2]}};
    }
    handle.SetVertices(uploadBuffer_);
}

void PolygonMeshWrapper::SetTransform(const StrandTransform& transform, bool resetPrevious)
{
    previousTransform_ = resetPrevious ? transform : transform_;
    transform_ = transform;
    SetPlacement(transform);
}

void PolygonMeshWrapper::UploadMesh(const Geometry::PolygonMesh& mesh)
{
    const unsigned count = mesh.GetVertexCount();
    std::vector<int> triangles;
    if (handle.GetVertexCount() != int(count))
    {
        triangles = FanTriangleIndices(mesh);
    }
    std::vector<Vector3> scaled(count);
    for (unsigned i = 0; i < count; ++i)
    {
        const Vector3& v = mesh.GetVertex(i);
        scaled[i] = Vector3(v[0] * scale[0], v[1] * scale[1], v[2] * scale[2]);
    }
    std::swap(previousVertices_, vertices_);
    vertices_ = std::move(scaled);
    uploadScale_ = scale;
    if (previousVertices_.size() != vertices_.size())
    {
        previousVertices_ = vertices_;
    }
    SendVertices(vertices_, Vector3(1.0f, 1.0f, 1.0f));
    if (!triangles.empty())
    {
        handle.SetTriangles(triangles);
    }
}

void PolygonMeshWrapper::SetSubstepCount(int count)
{
    const int n = count < 0 ? 0 : count;
    substepCount_ = n;
    const float reciprocal = n > 0 ? 1.0f / float(n) : 0.0f;
    substepTransforms_.assign(std::size_t(n), StrandTransform::Identity());
    // The arrays of the last count keep their storage: a mesh of many vertices is cut into substeps every step.
    substepVertices_.resize(std::size_t(n));
    const bool withVertices = n != 0 && previousVertices_.size() == vertices_.size();
    for (int j = 0; j < n; ++j)
    {
        const float k = float(n - 1 - j);
        substepTransforms_[std::size_t(j)] = InterpolateTowards(transform_, previousTransform_, k, reciprocal);
        std::vector<Vector3>& vertices = substepVertices_[std::size_t(j)];
        if (!withVertices)
        {
            vertices.clear();
            continue;
        }
        vertices.resize(vertices_.size());
        for (std::size_t i = 0; i < vertices_.size(); ++i)
        {
            vertices[i] = InterpolateTowards(vertices_[i], previousVertices_[i], k, reciprocal);
        }
    }
}

void PolygonMeshWrapper::SelectSubstep(int index)
{
    if (index < 0 || index >= substepCount_)
    {
        throw std::out_of_range("index out of range: " + std::to_string(index));
    }
    SetPlacement(substepTransforms_[std::size_t(index)]);
    const std::vector<Vector3>& vertices = substepVertices_[std::size_t(index)];
    // Without interpolated vertices the solver keeps the vertices it has.
    if (!vertices.empty())
    {
        SendVertices(vertices, ScaleFactors(scale, uploadScale_));
    }
}

void PolygonMeshWrapper::Reset(const AnimatedPolygonMesh& mesh)
{
    SetSubstepCount(0);
    previousVertices_.clear();
    SetTransform(mesh.transform, true);
    UploadMesh(mesh.mesh);
}

void PolygonMeshWrapper::Update(const AnimatedPolygonMesh& mesh)
{
    switch (mesh.animationType)
    {
    case MeshAnimationType::Static:
        return;
    case MeshAnimationType::Animated:
        SetTransform(mesh.transform, false);
        return;
    case MeshAnimationType::Deformed:
        UploadMesh(mesh.mesh);
        SetTransform(mesh.transform, false);
        return;
    }
}

} // namespace Hirsuvel
} // namespace Zantiv
