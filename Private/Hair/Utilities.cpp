#include "Private/Hair/Utilities.h"

#include "Private/Mesh/IPolygonMeshSA.h"

#include <cmath>

namespace Zantiv
{
namespace Hirsuvel
{

void ComputeStrandPointFrames(const Vector3* points, int count, StrandTransform* frames, const Vector3& upVector,
                              bool useFixedUpVector)
{
    if (count <= 0 || points == nullptr || frames == nullptr)
    {
        return;
    }
    const Vector3 fixedUp(0.0f, 1.0f, 0.0f);
    for (int i = 0; i < count; ++i)
    {
        Vector3 direction(0.0f, 0.0f, 0.0f);
        if (i + 1 < count)
        {
            direction = points[i + 1] - points[i];
        }
        else if (i > 0)
        {
            direction = points[i] - points[i - 1];
        }
        const float length = direction.length();
        const Vector3 zAxis = length > 1e-5f ? direction / length : Vector3(0.0f, 0.0f, 1.0f);

        if (i == 0 || useFixedUpVector)
        {
            frames[i] = StrandTransform::LookAt(points[i], zAxis, i == 0 ? upVector : fixedUp);
            continue;
        }
        const StrandTransform& previous = frames[i - 1];
        const Vector3 carried = zAxis.cross(previous.column(0));
        const float carriedLength = carried.length();
        if (carriedLength > 1e-5f)
        {
            const Vector3 yAxis = carried / carriedLength;
            StrandTransform frame;
            frame.setColumn(0, yAxis.cross(zAxis));
            frame.setColumn(1, yAxis);
            frame.setColumn(2, zAxis);
            frame.setColumn(3, points[i]);
            frames[i] = frame;
        }
        else
        {
            frames[i] = StrandTransform::LookAt(points[i], zAxis, previous.column(1));
        }
    }
}

StrandTransform GetSurfaceTransform(const IPolygonMeshSA& mesh, int faceIndex, const Vector3& barycentricCoordinate,
                                    Vector3* edgeDirection, std::shared_ptr<void> accessHandle)
{
    const std::shared_ptr<void> heldHandle = accessHandle ? std::move(accessHandle) : mesh.GetAccessHandle();
    if (!ZANTIV_CHECK(faceIndex >= 0 && faceIndex < mesh.GetTriangleCount()))
    {
        return StrandTransform::Identity();
    }
    int corners[3] = {0, 0, 0};
    mesh.GetTriangleVertexIndices(faceIndex, 1, corners);
    Vector3 positions[3];
    Vector3 normals[3];
    for (int k = 0; k < 3; ++k)
    {
        mesh.GetVertices(corners[k], 1, &positions[k]);
        mesh.GetVertexNormals(corners[k], 1, &normals[k]);
    }
    const Vector3& w = barycentricCoordinate;
    const Vector3 edge = (positions[1] - positions[0]).Normalized();
    const Vector3 normal = (w[0] * normals[0] + w[1] * normals[1] + w[2] * normals[2]).Normalized();
    const Vector3 position = w[0] * positions[0] + w[1] * positions[1] + w[2] * positions[2];
    if (edgeDirection != nullptr)
    {
        *edgeDirection = edge;
    }
    return StrandTransform::LookAt(position, normal, edge);
}

Vector3 GetUniformBarycentricCoordinate(float u, float v)
{
    const float s = std::sqrt(u);
    return Vector3(1.0f - s, s * v, 1.0f - (1.0f - s) - s * v);
}

Vector3 GetRandomBarycentricCoordinate(float r1, float r2)
{
    const float s = std::sqrt(r1);
    const float second = s * r2;
    const float first = 1.0f - s;
    return Vector3(first, second, 1.0f - (second + first));
}

bool ReadStrandTextureCoordinates(const IHair& hair, int channel, std::vector<Vector3>& out)
{
    out.clear();
    const int strandCount = hair.GetStrandCount();
    if (strandCount <= 0 || channel < 0 || channel >= hair.GetTextureCoordinateChannelCount())
    {
        return false;
    }
    out.resize(std::size_t(strandCount), Vector3(0.0f, 0.0f, 0.0f));
    if (!hair.GetTextureCoordinates(channel, 0, strandCount, out.data(), IHair::StrandDataType::PerStrand))
    {
        out.clear();
        return false;
    }
    return true;
}

const std::vector<Vector3>*
GetStrandTextureCoordinates(const IHair& hair, std::unordered_map<int, std::shared_ptr<std::vector<Vector3>>>& cache,
                            int channel)
{
    auto found = cache.find(channel);
    if (found != cache.end())
    {
        return found->second.get();
    }
    auto coordinates = std::make_shared<std::vector<Vector3>>();
    if (!ReadStrandTextureCoordinates(hair, channel, *coordinates))
    {
        return nullptr;
    }
    const std::vector<Vector3>* result = coordinates.get();
    cache.emplace(channel, std::move(coordinates));
    return result;
}

void FixZeroAxes(StrandTransform& transform)
{
    for (int axis = 0; axis < 3; ++axis)
    {
        if (transform(0, axis) == 0.0f && transform(1, axis) == 0.0f && transform(2, axis) == 0.0f)
        {
            for (int row = 0; row < 3; ++row)
            {
                transform(row, axis) = row == axis ? 1.0f : 0.0f;
            }
        }
    }
}

const StrandTransform& GetObjectSpaceConversion(const StrandTransform& strandToObject, StrandTransform& repaired)
{
    for (int axis = 0; axis < 3; ++axis)
    {
        if (strandToObject(0, axis) == 0.0f && strandToObject(1, axis) == 0.0f && strandToObject(2, axis) == 0.0f)
        {
            repaired = strandToObject;
            FixZeroAxes(repaired);
            return repaired;
        }
    }
    return strandToObject;
}

namespace
{
// Whether Geometry::InvertTransform takes the frame as a rigid one (no axis whose squared length is more than 1e-5
// from 1; a NaN length counts as rigid there too). Such a frame has no zero axis, so FixZeroAxes leaves it alone.
inline bool InvertsAsRigidFrame(const StrandTransform& frame)
{
    bool rigid = true;
    for (int axis = 0; axis < 3; ++axis)
    {
        rigid = rigid && !(std::abs(frame.column(axis).lengthSquared() - 1.0f) > 1e-5f);
    }
    return rigid;
}
} // namespace

StrandTransform GetSpaceConversion(const StrandTransform& strandToObject, int toSpace)
{
    if (toSpace == CoordinateSpace_Strand && InvertsAsRigidFrame(strandToObject))
    {
        // The rigid inverse straight from the frame, in the operations of Geometry::InvertTransform: transposed
        // axes, the translation rotated back and negated.
        const StrandTransform& m = strandToObject;
        const float x = m(0, 3);
        const float y = m(1, 3);
        const float z = m(2, 3);
        const auto translation = [&](int i) { return -(m(0, i) * x + m(1, i) * y + m(2, i) * z); };
        return StrandTransform(m(0, 0), m(0, 1), m(0, 2), m(1, 0), m(1, 1), m(1, 2), m(2, 0), m(2, 1), m(2, 2),
                               translation(0), translation(1), translation(2));
    }
    StrandTransform transform = strandToObject;
    FixZeroAxes(transform);
    if (toSpace == CoordinateSpace_Strand)
    {
        // Inverted in place: no second frame to set up and copy.
        Geometry::InvertTransform(transform, transform, true);
    }
    return transform;
}

} // namespace Hirsuvel
} // namespace Zantiv
