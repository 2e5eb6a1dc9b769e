// Texture-space mapping of the weaver: UV triangles paired with the target's surface triangles, a uniform grid
// over the UV bounds for the lookup, and the carrying of (u, v, height) points onto the surface along stretch-scaled
// vertex normals.
#include "Private/Operators/SurfaceAndWeaving/Weaver.h"

#include "NativeTools/Assert.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_set>

namespace Zantiv
{
namespace Hirsuvel
{

namespace
{

using Geometry::Vector2;

float Cross2(const Vector2& a, const Vector2& b)
{
    return a[0] * b[1] - a[1] * b[0];
}

bool InRectangle(const Vector2& p, const Geometry::Box<2, float>& r)
{
    return p[0] >= r.min()[0] && p[0] <= r.max()[0] && p[1] >= r.min()[1] && p[1] <= r.max()[1];
}

// Whether the closed segments ab and cd meet.
bool SegmentsMeet(const Vector2& a, const Vector2& b, const Vector2& c, const Vector2& d)
{
    const float d1 = Cross2(d - c, a - c);
    const float d2 = Cross2(d - c, b - c);
    const float d3 = Cross2(b - a, c - a);
    const float d4 = Cross2(b - a, d - a);
    if (((d1 > 0.0f && d2 < 0.0f) || (d1 < 0.0f && d2 > 0.0f)) &&
        ((d3 > 0.0f && d4 < 0.0f) || (d3 < 0.0f && d4 > 0.0f)))
    {
        return true;
    }
    auto onSegment = [](const Vector2& p, const Vector2& q, const Vector2& r)
    {
        return std::min(p[0], q[0]) <= r[0] && r[0] <= std::max(p[0], q[0]) && std::min(p[1], q[1]) <= r[1] &&
               r[1] <= std::max(p[1], q[1]);
    };
    return (d1 == 0.0f && onSegment(c, d, a)) || (d2 == 0.0f && onSegment(c, d, b)) ||
           (d3 == 0.0f && onSegment(a, b, c)) || (d4 == 0.0f && onSegment(a, b, d));
}

bool InTriangle(const Vector2& p, const Vector2& a, const Vector2& b, const Vector2& c)
{
    const float s0 = Cross2(b - a, p - a);
    const float s1 = Cross2(c - b, p - b);
    const float s2 = Cross2(a - c, p - c);
    return (s0 >= 0.0f && s1 >= 0.0f && s2 >= 0.0f) || (s0 <= 0.0f && s1 <= 0.0f && s2 <= 0.0f);
}

std::uint64_t UndirectedEdgeKey(int a, int b)
{
    const int low = std::min(a, b);
    const int high = std::max(a, b);
    return (std::uint64_t(std::uint32_t(low)) << 32) | std::uint32_t(high);
}

// Vertex normals of a mesh that carries none: the normalised sum of its triangles' (area-weighted) normals.
std::vector<Vector3> NormalsFromTriangles(const std::vector<Geometry::Triangle>& triangles, const Vector3* vertices,
                                          int vertexCount)
{
    std::vector<Vector3> normals(static_cast<std::size_t>(vertexCount), Vector3(0.0f, 0.0f, 0.0f));
    for (const Geometry::Triangle& t : triangles)
    {
        const Vector3 n = (vertices[t[1]] - vertices[t[0]]).cross(vertices[t[2]] - vertices[t[0]]);
        for (int k = 0; k < 3; ++k)
        {
            normals[std::size_t(t[std::size_t(k)])] += n;
        }
    }
    for (Vector3& n : normals)
    {
        n.Normalize();
    }
    return normals;
}

} // namespace

void Weaver::ComputeVertexAverageEdgeLengths(const std::vector<Geometry::Triangle>& triangles, const Vector3* vertices,
                                             int vertexCount, std::vector<float>& out)
{
    out.assign(static_cast<std::size_t>(std::max(vertexCount, 0)), 0.0f);
    std::vector<int> counts(out.size(), 0);
    std::unordered_set<std::uint64_t> seen;
    for (const Geometry::Triangle& t : triangles)
    {
        for (int k = 0; k < 3; ++k)
        {
            const int a = t[std::size_t(k)];
            const int b = t[std::size_t((k + 1) % 3)];
            if (a < 0 || b < 0 || a >= vertexCount || b >= vertexCount || !seen.insert(UndirectedEdgeKey(a, b)).second)
            {
                continue;
            }
            const float length = (vertices[a] - vertices[b]).length();
            out[std::size_t(a)] += length;
            out[std::size_t(b)] += length;
            ++counts[std::size_t(a)];
            ++counts[std::size_t(b)];
        }
    }
    for (std::size_t v = 0; v < out.size(); ++v)
    {
        out[v] = counts[v] > 0 ? out[v] / float(counts[v]) : 0.0f;
    }
}

namespace
{

// The bounds of the finite UV vertices, widened by 0.0001 on every side.
Geometry::Box<2, float> PaddedUvBounds(const Vector3* uvVertices, int uvVertexCount)
{
    const float largest = std::numeric_limits<float>::max();
    Vector2 minimum(largest, largest);
    Vector2 maximum(-largest, -largest);
    for (int v = 0; v < uvVertexCount; ++v)
    {
        if (!std::isfinite(uvVertices[v][0]) || !std::isfinite(uvVertices[v][1]))
        {
            continue;
        }
        for (int a = 0; a < 2; ++a)
        {
            minimum[a] = std::min(minimum[a], uvVertices[v][a]);
            maximum[a] = std::max(maximum[a], uvVertices[v][a]);
        }
    }
    for (int a = 0; a < 2; ++a)
    {
        minimum[a] -= 0.0001f;
        maximum[a] += 0.0001f;
    }
    return Geometry::Box<2, float>(minimum, maximum);
}

} // namespace

const Geometry::PolygonMesh& Weaver::PrepareMeshes()
{
    if (meshesPrepared_)
    {
        return uvMesh_;
    }
    BuildUvMesh(targetMesh_, uvMesh_);
    uvAdjacency_.Set(uvMesh_);
    targetAdjacency_.Set(targetMesh_);
    std::vector<Geometry::Triangle> uvTriangles;
    std::vector<Geometry::Triangle> targetTriangles;
    uvAdjacency_.Triangulate(uvTriangles);
    targetAdjacency_.Triangulate(targetTriangles);
    std::vector<int> mappable = PairTriangles(uvTriangles, targetTriangles);
    uvBounds_ = PaddedUvBounds(uvMesh_.GetVertices(), int(uvMesh_.GetVertexCount()));
    BuildTriangleGrid(std::move(mappable));
    meshesPrepared_ = true;
    return uvMesh_;
}

std::vector<int> Weaver::PairTriangles(const std::vector<Geometry::Triangle>& uvTriangles,
                                       const std::vector<Geometry::Triangle>& targetTriangles)
{
    const Vector3* uvVertices = uvMesh_.GetVertices();
    const int uvVertexCount = int(uvMesh_.GetVertexCount());
    const Vector3* targetVertices = targetMesh_.GetVertices();
    const int targetVertexCount = int(targetMesh_.GetVertexCount());
    std::vector<float> uvLength;
    std::vector<float> targetLength;
    ComputeVertexAverageEdgeLengths(uvTriangles, uvVertices, uvVertexCount, uvLength);
    ComputeVertexAverageEdgeLengths(targetTriangles, targetVertices, targetVertexCount, targetLength);
    std::vector<Vector3> normals = targetMesh_.GetVertexNormals();
    if (int(normals.size()) != targetVertexCount)
    {
        normals = NormalsFromTriangles(targetTriangles, targetVertices, targetVertexCount);
    }

    uvTriangles_.clear();
    targetTriangles_.clear();
    std::vector<int> mappable;
    const std::size_t pairCount = std::min(uvTriangles.size(), targetTriangles.size());
    for (std::size_t k = 0; k < pairCount; ++k)
    {
        const UvTriangle uv = MakeUvTriangle(uvVertices, uvTriangles[k]);
        const Geometry::Triangle& u = uvTriangles[k];
        const Geometry::Triangle& t = targetTriangles[k];
        TargetTriangle target;
        Vector3* positions[3] = {&target.P0, &target.P1, &target.P2};
        Vector3* offsets[3] = {&target.N0, &target.N1, &target.N2};
        for (int c = 0; c < 3; ++c)
        {
            const int tv = t[std::size_t(c)];
            const int uvVertex = u[std::size_t(c)];
            *positions[c] = targetVertices[tv];
            const float stretch = targetLength[std::size_t(tv)] / uvLength[std::size_t(uvVertex)];
            // A corner without UV extent gives no lift instead of an infinite one.
            *offsets[c] = normals[std::size_t(tv)] * (std::isfinite(stretch) ? stretch : 0.0f);
        }
        // UV triangles without area (or not numbers) are kept paired but never found by a lookup.
        if (std::isfinite(uv.invDenominator) && std::isfinite(uv.d00) && std::isfinite(uv.d11))
        {
            mappable.push_back(int(k));
        }
        uvTriangles_.push_back(uv);
        targetTriangles_.push_back(target);
    }
    return mappable;
}

Weaver::UvTriangle Weaver::MakeUvTriangle(const Vector3* uvVertices, const Geometry::Triangle& u)
{
    UvTriangle uv;
    uv.p0 = Vector2(uvVertices[u[0]][0], uvVertices[u[0]][1]);
    uv.p1 = Vector2(uvVertices[u[1]][0], uvVertices[u[1]][1]);
    uv.p2 = Vector2(uvVertices[u[2]][0], uvVertices[u[2]][1]);
    uv.e1 = uv.p1 - uv.p0;
    uv.e2 = uv.p2 - uv.p0;
    uv.d00 = uv.e1.dot(uv.e1);
    uv.d01 = uv.e2.dot(uv.e1);
    uv.d11 = uv.e2.dot(uv.e2);
    uv.invDenominator = 1.0f / (uv.d00 * uv.d11 - uv.d01 * uv.d01);
    return uv;
}

// One cell over the UV bounds holding the mappable triangles, subdivided while a cell holds more than five (up
// to a resolution of about 30).
void Weaver::BuildTriangleGrid(std::vector<int> mappable)
{
    const int mappableCount = int(mappable.size());
    triangleIndicesGrid_.assign(1, std::move(mappable));
    gridResolution_ = 1;
    gridCellWidth_ = uvBounds_.max()[0] - uvBounds_.min()[0];
    gridCellHeight_ = uvBounds_.max()[1] - uvBounds_.min()[1];
    int fullest = mappableCount;
    while (fullest > 5)
    {
        fullest = SubdivideTriangleGrid();
        if (gridResolution_ > 30)
        {
            break;
        }
    }
}

bool Weaver::TriangleOverlaps(int triangle, const Geometry::Box<2, float>& rectangle) const
{
    const UvTriangle& t = uvTriangles_[std::size_t(triangle)];
    const Vector2 corners[3] = {t.p0, t.p1, t.p2};
    for (const Vector2& c : corners)
    {
        if (InRectangle(c, rectangle))
        {
            return true;
        }
    }
    const Vector2 r[4] = {rectangle.min(), Vector2(rectangle.max()[0], rectangle.min()[1]), rectangle.max(),
                          Vector2(rectangle.min()[0], rectangle.max()[1])};
    for (int e = 0; e < 3; ++e)
    {
        for (int s = 0; s < 4; ++s)
        {
            if (SegmentsMeet(corners[e], corners[(e + 1) % 3], r[s], r[(s + 1) % 4]))
            {
                return true;
            }
        }
    }
    return InTriangle(r[0], t.p0, t.p1, t.p2);
}

int Weaver::SubdivideTriangleGrid()
{
    const int r = gridResolution_;
    const int next = 2 * r;
    std::vector<std::vector<int>> grid(std::size_t(next) * std::size_t(next));
    const Vector2 origin = uvBounds_.min();
    const float w = gridCellWidth_;
    const float h = gridCellHeight_;
    int fullest = 0;
    for (int y = 0; y < r; ++y)
    {
        for (int x = 0; x < r; ++x)
        {
            const float left = origin[0] + float(x) * w;
            const float right = origin[0] + float(x + 1) * w;
            const float bottom = origin[1] + float(y) * h;
            const float top = origin[1] + float(y + 1) * h;
            const float xm = 0.5f * (left + right);
            const float ym = 0.5f * (bottom + top);
            const Geometry::Box<2, float> children[4] = {
                Geometry::Box<2, float>(Vector2(left, bottom), Vector2(xm, ym)),
                Geometry::Box<2, float>(Vector2(xm, bottom), Vector2(right, ym)),
                Geometry::Box<2, float>(Vector2(left, ym), Vector2(xm, top)),
                Geometry::Box<2, float>(Vector2(xm, ym), Vector2(right, top))};
            const int childCells[4] = {2 * x + 2 * y * next, 2 * x + 1 + 2 * y * next, 2 * x + (2 * y + 1) * next,
                                       2 * x + 1 + (2 * y + 1) * next};
            for (int triangle : triangleIndicesGrid_[std::size_t(x + y * r)])
            {
                for (int c = 0; c < 4; ++c)
                {
                    if (TriangleOverlaps(triangle, children[c]))
                    {
                        grid[std::size_t(childCells[c])].push_back(triangle);
                    }
                }
            }
        }
    }
    for (const auto& cell : grid)
    {
        fullest = std::max(fullest, int(cell.size()));
    }
    triangleIndicesGrid_ = std::move(grid);
    gridResolution_ = next;
    gridCellWidth_ = 0.5f * w;
    gridCellHeight_ = 0.5f * h;
    return fullest;
}

bool Weaver::GetWorldSpacePoint(const Geometry::Vector2& uv, int& triangle, Vector3& barycentric) const
{
    float u = uv[0];
    float v = uv[1];
    if (!std::isfinite(u) || !std::isfinite(v) || triangleIndicesGrid_.empty())
    {
        return false;
    }
    const Vector2& minimum = uvBounds_.min();
    const Vector2& maximum = uvBounds_.max();
    if (u < minimum[0] || u > maximum[0] || v < minimum[1] || v > maximum[1])
    {
        u = std::max(std::min(u, maximum[0] - 0.00001f), minimum[0]);
        v = std::max(std::min(v, maximum[1] - 0.00001f), minimum[1]);
    }
    // A point on the upper bounds belongs to the last cell of its row or column.
    const int last = gridResolution_ - 1;
    const int column = gridCellWidth_ > 0.0f ? std::min(int(std::floor((u - minimum[0]) / gridCellWidth_)), last) : 0;
    const int row = gridCellHeight_ > 0.0f ? std::min(int(std::floor((v - minimum[1]) / gridCellHeight_)), last) : 0;
    const int cellIndex = std::max(column, 0) + std::max(row, 0) * gridResolution_;
    if (!ZANTIV_CHECK(cellIndex < int(triangleIndicesGrid_.size())))
    {
        return false;
    }
    const Vector2 point(u, v);
    for (int t : triangleIndicesGrid_[std::size_t(cellIndex)])
    {
        const UvTriangle& tri = uvTriangles_[std::size_t(t)];
        const Vector2 d = point - tri.p0;
        const float a = d.dot(tri.e1);
        const float b = d.dot(tri.e2);
        const float b1 = (a * tri.d11 - b * tri.d01) * tri.invDenominator;
        const float b2 = (b * tri.d00 - a * tri.d01) * tri.invDenominator;
        const float b0 = 1.0f - b1 - b2;
        if (b1 >= -0.001f && b2 >= -0.001f && b0 >= -0.001f)
        {
            triangle = t;
            barycentric = Vector3(b0, b1, b2);
            return true;
        }
    }
    return false;
}

void Weaver::GetTargetPoint(int triangle, const Vector3& barycentric, Vector3& position, Vector3& offset) const
{
    const TargetTriangle& t = targetTriangles_[std::size_t(triangle)];
    position = t.P0 * barycentric[0] + t.P1 * barycentric[1] + t.P2 * barycentric[2];
    offset = t.N0 * barycentric[0] + t.N1 * barycentric[1] + t.N2 * barycentric[2];
    const bool putIntoTargetSpace = GetBoolValue(Parameter_PutIntoTargetSpace);
    if (putIntoTargetSpace)
    {
        position = targetTransform_.transformPoint(position);
        offset = targetTransform_.transformVector(offset);
    }
}

bool Weaver::MapPointToWorld(const Vector3& point, Vector3& out, bool wrap, bool divideByScale) const
{
    float u = point[0];
    float v = point[1];
    float h = point[2];
    const float s = GetUvSpaceScale();
    if (divideByScale && s != 1.0f)
    {
        u /= s;
        v /= s;
        h /= s;
    }
    if (wrap)
    {
        const Vector2& minimum = uvBounds_.min();
        const Vector2& maximum = uvBounds_.max();
        if (u < minimum[0] || u > maximum[0])
        {
            u = minimum[0] + std::fmod(u - minimum[0], maximum[0] - minimum[0]);
        }
        if (v < minimum[1] || v > maximum[1])
        {
            v = minimum[1] + std::fmod(v - minimum[1], maximum[1] - minimum[1]);
        }
    }
    int triangle = -1;
    Vector3 barycentric;
    if (!GetWorldSpacePoint(Vector2(u, v), triangle, barycentric))
    {
        return false;
    }
    Vector3 position;
    Vector3 offset;
    GetTargetPoint(triangle, barycentric, position, offset);
    out = position + offset * h;
    return true;
}

} // namespace Hirsuvel
} // namespace Zantiv
