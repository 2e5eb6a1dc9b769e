#include "Private/Operators/SurfaceAndWeaving/WeavePattern.h"

#include "NativeTools/Log.h"
#include "Private/Hair/IHair.h"
#include "Private/Hair/Utilities.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <set>
#include <utility>

namespace Zantiv
{
namespace Hirsuvel
{

namespace
{

std::int64_t MakeReference(int index, int side)
{
    return (std::int64_t(index) << 32) + std::int64_t(side);
}

// Squared distance from p to the segment a-b and the clamped projection parameter of p onto the line.
float DistanceToSide(const Geometry::Vector2& p, const Geometry::Vector2& a, const Geometry::Vector2& b,
                     float& parameter)
{
    const Geometry::Vector2 ab = b - a;
    const float lengthSquared = ab.lengthSquared();
    parameter = 0.0f;
    if (lengthSquared > 0.0f)
    {
        parameter = (p - a).dot(ab) / lengthSquared;
        parameter = std::min(std::max(parameter, 0.0f), 1.0f);
    }
    const Geometry::Vector2 closest = a + ab * parameter;
    return (p - closest).lengthSquared();
}

// FNV-1a over the four little-endian bytes of a value.
std::uint64_t HashValue(std::int32_t value)
{
    std::uint64_t hash = 0xcbf29ce484222325ull;
    const std::uint32_t bits = std::uint32_t(value);
    for (int k = 0; k < 4; ++k)
    {
        hash ^= std::uint64_t((bits >> (8 * k)) & 0xFFu);
        hash *= 0x100000001b3ull;
    }
    return hash;
}

// Barycentric weights of p in the triangle a, b, c (zeros for a degenerate triangle).
void Barycentric(const Geometry::Vector2& p, const Geometry::Vector2& a, const Geometry::Vector2& b,
                 const Geometry::Vector2& c, float weights[3])
{
    const float d = (b[1] - c[1]) * (a[0] - c[0]) + (c[0] - b[0]) * (a[1] - c[1]);
    if (d == 0.0f)
    {
        weights[0] = weights[1] = weights[2] = 0.0f;
        return;
    }
    weights[0] = ((b[1] - c[1]) * (p[0] - c[0]) + (c[0] - b[0]) * (p[1] - c[1])) / d;
    weights[1] = ((c[1] - a[1]) * (p[0] - c[0]) + (a[0] - c[0]) * (p[1] - c[1])) / d;
    weights[2] = 1.0f - weights[0] - weights[1];
}

} // namespace

const Core::ParameterContainerDefinition& WeavePattern::GetDefinition()
{
    using namespace Core;
    static const ParameterContainerDefinition definition(
        "WeavePattern",
        {ParameterDefinition("boundaryCount", ParameterType_Int, ParameterValue(4), ParameterKind_None)});
    return definition;
}

WeavePattern::WeavePattern()
    : ParameterContainer(GetDefinition())
{
}

void WeavePattern::SetInt(int index, std::int32_t value)
{
    if (index == BoundaryCount && value < 3)
    {
        ZANTIV_LOG_WARNING("A weave pattern needs at least 3 boundaries; {} is refused", value);
        return;
    }
    ParameterContainer::SetInt(index, value);
}

int WeavePattern::GetBoundaryCountValue() const
{
    std::int32_t count = 4;
    GetInt(BoundaryCount, count);
    return std::max(count, 3);
}

int WeavePattern::ReduceBoundary(int boundary) const
{
    const int n = GetBoundaryCountValue();
    const int reduced = boundary % n;
    return reduced < 0 ? reduced + n : reduced;
}

void WeavePattern::SetCurves(const std::vector<ICurves*>& curves, const std::vector<StrandTransform>& transforms,
                             int samples, float width, float height)
{
    SampleCurves(curves, transforms, samples, curves_);
    const unsigned count = curves_.GetVertexCount();
    for (unsigned i = 0; i < count; ++i)
    {
        Vector3& p = curves_.GetVertex(i);
        p = Vector3((p[0] + 0.5f * width) / width, (p[1] + 0.5f * height) / height, p[2] / width);
    }
    boundaries_.clear();
}

void WeavePattern::WriteCurves(IHair& hair) const
{
    hair.SetVertexCount(0);
    hair.SetStrandCount(0);
    AppendPolylinesToHair(curves_, hair);
}

const std::vector<Geometry::Vector2>& WeavePattern::GetBoundaryCorners()
{
    if (!corners_.empty())
    {
        return corners_;
    }
    const int n = GetBoundaryCountValue();
    float minimumX = std::numeric_limits<float>::max();
    float maximumX = -std::numeric_limits<float>::max();
    float minimumY = minimumX;
    float maximumY = maximumX;
    for (int k = n - 1; k >= 0; --k)
    {
        const float angle = float(k) * 6.2831855f / float(n) - 0.7853982f;
        const Vector2 corner(std::cos(angle), std::sin(angle));
        minimumX = std::min(minimumX, corner[0]);
        maximumX = std::max(maximumX, corner[0]);
        minimumY = std::min(minimumY, corner[1]);
        maximumY = std::max(maximumY, corner[1]);
        corners_.push_back(corner);
    }
    for (Vector2& corner : corners_)
    {
        corner[0] = corner[0] / (maximumX - minimumX) + 0.5f;
        corner[1] = corner[1] / (maximumY - minimumY) + 0.5f;
    }
    return corners_;
}

const WeavePatternConnection* WeavePattern::FindConnection(const WeavePatternBoundary& record, std::int64_t reference)
{
    if (reference < 0)
    {
        return nullptr;
    }
    const std::int64_t side = reference & 0xFFFFFFFFll;
    const std::int64_t index = reference >> 32;
    if (side >= std::int64_t(record.connections.size()))
    {
        return nullptr;
    }
    const auto& list = record.connections[std::size_t(side)];
    return index < std::int64_t(list.size()) ? &list[std::size_t(index)] : nullptr;
}

void WeavePattern::ConnectCurvesToSides(int record, const std::vector<Vector2>& corners)
{
    const int n = int(corners.size());
    WeavePatternBoundary& boundary = boundaries_[std::size_t(record)];
    const int curveCount = int(curves_.GetStripCount());
    boundary.connections.assign(std::size_t(n), {});
    boundary.order.assign(std::size_t(n), {});
    boundary.curveEnds.assign(std::size_t(curveCount), {-1, -1});
    std::vector<std::int64_t> firstConnection(std::size_t(curveCount), -1);

    // A curve's second connection and its first name each other as partners.
    auto addConnection = [&](int curve, int side, bool isStart, float parameter)
    {
        auto& list = boundary.connections[std::size_t(side)];
        const std::int64_t reference = MakeReference(int(list.size()), side);
        WeavePatternConnection connection{curve, side, isStart, parameter, -1};
        std::int64_t& first = firstConnection[std::size_t(curve)];
        if (first == -1)
        {
            first = reference;
        }
        else
        {
            connection.partner = first;
            const std::int64_t firstSide = first & 0xFFFFFFFFll;
            const std::int64_t firstIndex = first >> 32;
            boundary.connections[std::size_t(firstSide)][std::size_t(firstIndex)].partner = reference;
        }
        boundary.curveEnds[std::size_t(curve)][isStart ? 0 : 1] = reference;
        list.push_back(connection);
    };

    for (int j = 0; j < curveCount; ++j)
    {
        const int offset = curves_.GetStripOffset(unsigned(j));
        const int count = curves_.GetStripVertexCount(unsigned(j));
        if (count <= 0)
        {
            continue;
        }
        const Vector3& firstPoint = curves_.Vertices()[std::size_t(offset)];
        const Vector3& lastPoint = curves_.Vertices()[std::size_t(offset + count - 1)];
        const Vector2 f(firstPoint[0], firstPoint[1]);
        const Vector2 l(lastPoint[0], lastPoint[1]);
        for (int k = 0; k < n; ++k)
        {
            const int c = (record + k) % n;
            const int side = (record + c) % n;
            const Vector2& a = corners[std::size_t(side)];
            const Vector2& b = corners[std::size_t((side + 1) % n)];
            float parameter = 0.0f;
            if (DistanceToSide(f, a, b, parameter) < 0.002f)
            {
                addConnection(j, c, true, parameter);
            }
            if (DistanceToSide(l, a, b, parameter) < 0.002f)
            {
                addConnection(j, c, false, parameter);
            }
        }
    }
}

namespace
{

// Each side position's connections in order of their parameter along the side (found order on ties).
void OrderConnectionsAlongSides(WeavePatternBoundary& boundary)
{
    for (std::size_t c = 0; c < boundary.connections.size(); ++c)
    {
        const auto& list = boundary.connections[c];
        std::vector<int>& order = boundary.order[c];
        order.resize(list.size());
        for (std::size_t k = 0; k < list.size(); ++k)
        {
            order[k] = int(k);
        }
        std::stable_sort(order.begin(), order.end(),
                         [&](int x, int y) { return list[std::size_t(x)].parameter < list[std::size_t(y)].parameter; });
    }
}

// The hash of a record's connections, side by side in order: each connection's curve and whether it is the start.
std::int32_t HashBoundaryLayout(const WeavePatternBoundary& boundary)
{
    std::uint64_t h = 0;
    for (std::size_t c = 0; c < boundary.connections.size(); ++c)
    {
        for (int index : boundary.order[c])
        {
            const WeavePatternConnection& connection = boundary.connections[c][std::size_t(index)];
            for (std::int32_t value : {connection.curveIndex, std::int32_t(connection.isStart ? 1 : 0)})
            {
                const std::uint64_t x = HashValue(value);
                h ^= x + (h << 6) + (h >> 2) + 0x9e3779b9ull;
            }
        }
    }
    return std::int32_t(std::uint32_t(h & 0xFFFFFFFFull));
}

} // namespace

void WeavePattern::ValidateBoundaryCurves()
{
    if (!boundaries_.empty())
    {
        return;
    }
    ZANTIV_LOG_VERBOSE("Generating boundary curves for guides pattern");
    const int n = GetBoundaryCountValue();
    const std::vector<Vector2> corners = GetBoundaryCorners();
    boundaries_.assign(std::size_t(n), WeavePatternBoundary());
    for (int i = 0; i < n; ++i)
    {
        ConnectCurvesToSides(i, corners);
        OrderConnectionsAlongSides(boundaries_[std::size_t(i)]);
    }
    boundaryHash_ = HashBoundaryLayout(boundaries_.front());
}

const std::vector<std::vector<WeavePatternConnection>>& WeavePattern::GetBoundaryCurvePoints(int boundary)
{
    ValidateBoundaryCurves();
    return boundaries_[std::size_t(ReduceBoundary(boundary))].connections;
}

const std::vector<std::array<std::int64_t, 2>>& WeavePattern::GetCurveEnds(int boundary)
{
    ValidateBoundaryCurves();
    return boundaries_[std::size_t(ReduceBoundary(boundary))].curveEnds;
}

const WeavePatternBoundary& WeavePattern::GetBoundary(int boundary)
{
    ValidateBoundaryCurves();
    const int reduced = ReduceBoundary(boundary);
    ValidateBarycentricCurvePoints(reduced);
    return boundaries_[std::size_t(reduced)];
}

void WeavePattern::ValidateBarycentricCurvePoints(int boundary)
{
    ValidateBoundaryCurves();
    const int n = GetBoundaryCountValue();
    WeavePatternBoundary& record = boundaries_[std::size_t(ReduceBoundary(boundary))];
    if (!record.barycentricCurvePoints.empty())
    {
        return;
    }
    const std::vector<Vector2> corners = GetBoundaryCorners();
    auto corner = [&](int m) { return ((m % n) + n) % n; };

    // Fan triangulation from corner i.
    std::vector<std::array<int, 3>> triangles;
    for (int m = boundary + 1; m <= boundary + n - 2; ++m)
    {
        triangles.push_back({corner(boundary), corner(m), corner(m + 1)});
    }
    // Corner scale: the mean length of the distinct triangulation edges meeting at each corner.
    std::set<std::pair<int, int>> edges;
    for (const auto& triangle : triangles)
    {
        for (int k = 0; k < 3; ++k)
        {
            const int a = triangle[std::size_t(k)];
            const int b = triangle[std::size_t((k + 1) % 3)];
            edges.insert({std::min(a, b), std::max(a, b)});
        }
    }
    std::vector<float> lengthSums(std::size_t(n), 0.0f);
    std::vector<int> edgeCounts(std::size_t(n), 0);
    for (const auto& edge : edges)
    {
        const float length = (corners[std::size_t(edge.first)] - corners[std::size_t(edge.second)]).length();
        lengthSums[std::size_t(edge.first)] += length;
        lengthSums[std::size_t(edge.second)] += length;
        ++edgeCounts[std::size_t(edge.first)];
        ++edgeCounts[std::size_t(edge.second)];
    }
    std::vector<float> scales(std::size_t(n), 0.0f);
    for (int k = 0; k < n; ++k)
    {
        scales[std::size_t(k)] =
            edgeCounts[std::size_t(k)] > 0 ? lengthSums[std::size_t(k)] / float(edgeCounts[std::size_t(k)]) : 0.0f;
    }

    const int curveCount = int(curves_.GetStripCount());
    std::vector<std::vector<WeavePatternCurvePoint>> points(static_cast<std::size_t>(curveCount));
    for (int j = 0; j < curveCount; ++j)
    {
        const int offset = curves_.GetStripOffset(unsigned(j));
        const int count = curves_.GetStripVertexCount(unsigned(j));
        for (int k = 0; k < count; ++k)
        {
            const Vector3& p = curves_.Vertices()[std::size_t(offset + k)];
            const Vector2 point(p[0], p[1]);
            WeavePatternCurvePoint result{-1, {0.0f, 0.0f, 0.0f}, 0.0f};
            for (std::size_t t = 0; t < triangles.size(); ++t)
            {
                const auto& triangle = triangles[t];
                float weights[3];
                Barycentric(point, corners[std::size_t(triangle[0])], corners[std::size_t(triangle[1])],
                            corners[std::size_t(triangle[2])], weights);
                result.triangleIndex = int(t);
                std::memcpy(result.weights, weights, sizeof(weights));
                if (weights[0] >= 0.0f && weights[1] >= 0.0f && weights[2] >= 0.0f)
                {
                    break;
                }
            }
            if (result.triangleIndex >= 0)
            {
                const auto& triangle = triangles[std::size_t(result.triangleIndex)];
                const float scale = result.weights[0] * scales[std::size_t(triangle[0])] +
                                    result.weights[1] * scales[std::size_t(triangle[1])] +
                                    result.weights[2] * scales[std::size_t(triangle[2])];
                result.heightRatio = p[2] / scale;
            }
            points[std::size_t(j)].push_back(result);
        }
    }
    record.barycentricCurvePoints = std::move(points);
}

const WeavePatternConnection* WeavePattern::FindNearestConnection(int boundary, int sidePosition, float x)
{
    ValidateBoundaryCurves();
    const WeavePatternBoundary& record = boundaries_[std::size_t(ReduceBoundary(boundary))];
    if (sidePosition < 0 || sidePosition >= int(record.connections.size()))
    {
        return nullptr;
    }
    const auto& list = record.connections[std::size_t(sidePosition)];
    const WeavePatternConnection* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (int index : record.order[std::size_t(sidePosition)])
    {
        const WeavePatternConnection& connection = list[std::size_t(index)];
        const float distance = std::abs(connection.parameter - x);
        if (best != nullptr && !(distance < bestDistance))
        {
            break;
        }
        best = &connection;
        bestDistance = distance;
    }
    return best;
}

int WeavePattern::GetOppositeBoundary(int boundary) const
{
    const int n = GetBoundaryCountValue();
    const int result = (boundary + n / 2) % n;
    return result < 0 ? result + n : result;
}

std::int32_t WeavePattern::GetBoundaryHash()
{
    ValidateBoundaryCurves();
    return boundaryHash_;
}

void WeavePattern::ClearBarycentricCurvePoints()
{
    for (WeavePatternBoundary& record : boundaries_)
    {
        record.barycentricCurvePoints.clear();
    }
}

} // namespace Hirsuvel
} // namespace Zantiv
