// Pattern instancing of the weaver: the number of cells along every layout edge, boundary edges that lie near
// each other, and the grids of pattern instances that fill the quad faces, linked across cell sides, shared edges
// and nearby boundary edges.
#include "Private/Operators/SurfaceAndWeaving/Weaver.h"

#include "NativeTools/Assert.h"
#include "NativeTools/Log.h"
#include "NativeTools/Random.h"
#include "Private/ClosestPointOnSegment.h"
#include "Private/Operators/SurfaceAndWeaving/WeavePattern.h"

#include <algorithm>
#include <cmath>

namespace Zantiv
{
namespace Hirsuvel
{

namespace
{

using Geometry::Vector2;

constexpr int MaximumEdgePatternCount = 1000;

Vector2 Normalize2(const Vector2& v)
{
    const float length = v.length();
    if (!(length > 0.0f) || !std::isfinite(length))
    {
        return Vector2(1.0f, 0.0f);
    }
    return v / length;
}

// The crossing of the segments ab and cd, accepted with both parameters within [-tolerance, 1 + tolerance].
bool GetSegmentsIntersection(const Vector2& a, const Vector2& b, const Vector2& c, const Vector2& d, float tolerance,
                             Vector2& out)
{
    const Vector2 r = b - a;
    const Vector2 s = d - c;
    const float denominator = r[0] * s[1] - r[1] * s[0];
    if (denominator == 0.0f || !std::isfinite(denominator))
    {
        return false;
    }
    const Vector2 q = c - a;
    const float t = (q[0] * s[1] - q[1] * s[0]) / denominator;
    const float u = (q[0] * r[1] - q[1] * r[0]) / denominator;
    if (t < -tolerance || t > 1.0f + tolerance || u < -tolerance || u > 1.0f + tolerance)
    {
        return false;
    }
    out = a + r * t;
    return true;
}

int FaceOfEdge(const Geometry::RenderDynamicPolygonMesh& mesh, int edge)
{
    const auto& faces = mesh.GetEdgeFaces(edge);
    return faces.first != -1 ? faces.first : faces.second;
}

} // namespace

Vector3 Weaver::GetFaceMeshPoint(int vertex) const
{
    // The layout mesh offers its vertices through its writable accessor only; nothing is written here.
    Vector3 point = const_cast<Geometry::PolygonMesh&>(faceMesh_).GetVertex(unsigned(vertex));
    const float scale = GetUvSpaceScale();
    if (faceMeshIsReference_ && scale != 1.0f)
    {
        point = point / scale;
    }
    return point;
}

bool Weaver::CarryToSurface(const Vector3& point, Vector3& out) const
{
    int triangle = -1;
    Vector3 barycentric;
    if (!GetWorldSpacePoint(Vector2(point[0], point[1]), triangle, barycentric))
    {
        return false;
    }
    Vector3 position;
    Vector3 offset;
    GetTargetPoint(triangle, barycentric, position, offset);
    out = position + offset * point[2];
    return true;
}

float Weaver::MeasureEdgeLength(int edge) const
{
    const auto& vertices = faceAdjacency_.GetEdgeVertices(edge);
    const Vector3 a = GetFaceMeshPoint(vertices.first);
    const Vector3 b = GetFaceMeshPoint(vertices.second);
    float length = 0.0f;
    bool started = false;
    Vector3 previous;
    for (int k = 0; k <= 4; ++k)
    {
        Vector3 sample;
        if (!CarryToSurface(a + (b - a) * (0.25f * float(k)), sample))
        {
            // An unmapped sample adds no length; the sum starts at the first sample that maps.
            continue;
        }
        if (started)
        {
            length += (sample - previous).length();
        }
        previous = sample;
        started = true;
    }
    return length;
}

void Weaver::ValidatePerEdgePatternCounts()
{
    if (!edgePatternCounts_.empty())
    {
        return;
    }
    const int edgeCount = faceAdjacency_.GetEdgeCount();
    ZANTIV_LOG_VERBOSE("Generating per-edge pattern counts. Edge count: {}", edgeCount);
    FindNearbyBoundaryEdges();
    edgePatternCounts_.assign(std::size_t(edgeCount), -1);
    bool unknownReported = false;
    for (int i = 0; i < edgeCount; ++i)
    {
        const EdgeData* record = FindEdgeData(faceAdjacency_.GetEdgeVertices(i));
        if (record == nullptr || record->divisionMethod == Inherit)
        {
            record = &defaultEdgeData_;
        }
        double count = -1.0;
        switch (record->divisionMethod)
        {
        case Automatic:
            continue;
        case Constant:
            // Fewer than one division makes no cell: it counts as one.
            count = std::max(1, record->divisionCount);
            break;
        case Length:
            count = record->divisionLength > 0.0f
                        ? std::max(1.0, std::floor(double(MeasureEdgeLength(i)) / double(record->divisionLength)))
                        : 1.0;
            break;
        default:
            // An unknown method is reported once and counts as Automatic, so that no count stays negative.
            if (!unknownReported)
            {
                ZANTIV_FAIL("");
                unknownReported = true;
            }
            continue;
        }
        edgePatternCounts_[std::size_t(i)] = int(std::min(count, double(MaximumEdgePatternCount)));
    }
    for (bool changed = true; changed;)
    {
        changed = false;
        for (int i = 0; i < edgeCount; ++i)
        {
            if (edgePatternCounts_[std::size_t(i)] != -1)
            {
                continue;
            }
            const auto& faces = faceAdjacency_.GetEdgeFaces(i);
            for (int face : {faces.first, faces.second})
            {
                if (face == -1)
                {
                    continue;
                }
                const int opposite = faceAdjacency_.GetOppositeFaceEdge(i, face);
                if (opposite >= 0 && edgePatternCounts_[std::size_t(opposite)] != -1)
                {
                    edgePatternCounts_[std::size_t(i)] = edgePatternCounts_[std::size_t(opposite)];
                    changed = true;
                    break;
                }
            }
        }
    }
    for (int& count : edgePatternCounts_)
    {
        count = count == -1 ? 1 : count;
    }
    if (IsConnectingNearbyEdges())
    {
        for (const auto& entry : nearbyBoundaryEdges_)
        {
            for (const NearbyEdge& nearby : entry.second)
            {
                const double scaled =
                    std::round(double(std::fabs(nearby.t1 - nearby.t0)) * edgePatternCounts_[std::size_t(entry.first)]);
                edgePatternCounts_[std::size_t(nearby.edge)] =
                    int(std::max(1.0, std::min(scaled, double(MaximumEdgePatternCount))));
            }
        }
    }
}

bool Weaver::IsConnectingNearbyEdges() const
{
    const bool connect = GetBoolValue(Parameter_ConnectNearbyBoundaryEdges);
    return connect;
}

void Weaver::FindNearbyBoundaryEdges()
{
    if (!nearbyBoundaryEdges_.empty() || !IsConnectingNearbyEdges())
    {
        return;
    }
    std::vector<int> boundary;
    for (int e = 0; e < faceAdjacency_.GetEdgeCount(); ++e)
    {
        if (faceAdjacency_.IsBoundaryEdge(e))
        {
            boundary.push_back(e);
        }
    }
    for (int b : boundary)
    {
        for (int c : boundary)
        {
            if (b == c || faceAdjacency_.EdgesShareVertex(b, c))
            {
                continue;
            }
            float t[2] = {0.0f, 0.0f};
            if (GetNearbyEdgeRange(b, c, t) && std::fabs(t[0] - t[1]) > 0.001f)
            {
                nearbyBoundaryEdges_[b].push_back(NearbyEdge{c, t[0], t[1]});
            }
        }
    }
    // Of two edges that list each other the one with the longer list stays master (the first met on a tie).
    std::vector<int> marked;
    for (const auto& d : nearbyBoundaryEdges_)
    {
        if (std::find(marked.begin(), marked.end(), d.first) != marked.end())
        {
            continue;
        }
        for (const auto& g : nearbyBoundaryEdges_)
        {
            if (g.first == d.first)
            {
                continue;
            }
            const bool listsMaster = std::any_of(g.second.begin(), g.second.end(),
                                                 [&](const NearbyEdge& nearby) { return nearby.edge == d.first; });
            if (listsMaster && d.second.size() >= g.second.size())
            {
                marked.push_back(g.first);
            }
        }
    }
    for (int master : marked)
    {
        nearbyBoundaryEdges_.erase(master);
    }
    for (auto& entry : nearbyBoundaryEdges_)
    {
        std::stable_sort(entry.second.begin(), entry.second.end(),
                         [](const NearbyEdge& x, const NearbyEdge& y)
                         { return std::min(x.t0, x.t1) < std::min(y.t0, y.t1); });
    }
}

bool Weaver::GetNearbyEdgeRange(int masterEdge, int otherEdge, float t[2])
{
    const std::int32_t n = GetIntValue(Parameter_BoundaryEdgesSampleCount);
    const float threshold = GetFloatValue(Parameter_BoundaryEdgesDistanceThreshold);
    if (n < 2)
    {
        return false;
    }
    const auto masterEnds =
        faceAdjacency_.GetEdgeVerticesInFaceOrder(masterEdge, FaceOfEdge(faceAdjacency_, masterEdge), true);
    const auto otherEnds =
        faceAdjacency_.GetEdgeVerticesInFaceOrder(otherEdge, FaceOfEdge(faceAdjacency_, otherEdge), true);
    if (masterEnds.first < 0 || otherEnds.first < 0)
    {
        return false;
    }
    const Vector3 a0 = GetFaceMeshPoint(masterEnds.first);
    const Vector3 a1 = GetFaceMeshPoint(masterEnds.second);
    std::vector<Vector3> samples(static_cast<std::size_t>(n));
    for (int j = 0; j < n; ++j)
    {
        if (!CarryToSurface(a0 + (a1 - a0) * (float(j) / float(n - 1)), samples[std::size_t(j)]))
        {
            return false;
        }
    }
    Vector3 ends[2];
    if (!CarryToSurface(GetFaceMeshPoint(otherEnds.first), ends[0]) ||
        !CarryToSurface(GetFaceMeshPoint(otherEnds.second), ends[1]))
    {
        return false;
    }
    const float thresholdSquared = threshold * threshold;
    auto project = [&](const Vector3& point, int segment, float& parameter)
    {
        return Geometry::GetClosestPointOnSegment(point, samples[std::size_t(segment)],
                                                  samples[std::size_t(segment) + 1u], parameter);
    };
    for (int j = 0; j < 2; ++j)
    {
        float best = std::numeric_limits<float>::infinity();
        for (int k = 1; k < n; ++k)
        {
            float parameter = 0.0f;
            const float distance = project(ends[j], k - 1, parameter);
            if (distance < best)
            {
                best = distance;
                t[j] = (float(k - 1) + parameter) / float(n - 1);
            }
        }
        if (!(best <= thresholdSquared))
        {
            return false;
        }
    }
    const float range = std::fabs(t[1] - t[0]);
    for (int j = 0; j < 2; ++j)
    {
        const float other = t[1 - j];
        float parameter = 0.0f;
        if (t[j] <= 0.001f)
        {
            if (project(ends[j], n - 2, parameter) <= thresholdSquared)
            {
                const float p = (float(n - 2) + parameter) / float(n - 1);
                if (std::fabs(p - other) < range)
                {
                    t[j] = p;
                }
            }
        }
        else if (t[j] > 0.999f)
        {
            if (project(ends[j], 0, parameter) <= thresholdSquared)
            {
                const float p = parameter / float(n - 1);
                if (std::fabs(p - other) < range)
                {
                    t[j] = p;
                }
            }
        }
    }
    return true;
}

void Weaver::GeneratePatternInstances()
{
    const int faceCount = int(faceMesh_.GetFaceCount());
    if (faceCount == 0)
    {
        return;
    }
    ZANTIV_LOG_VERBOSE("Generating pattern instances. faceCount: {}", faceCount);
    ValidatePerEdgePatternCounts();
    faceFirstInstance_.assign(std::size_t(faceCount), 0);
    int total = 0;
    for (int f = 0; f < faceCount; ++f)
    {
        faceFirstInstance_[std::size_t(f)] = total;
        const std::vector<int>& edges = faceAdjacency_.GetOrderedFaceEdges(f);
        if (IsQuad(f))
        {
            const auto c = [&](int j) { return edgePatternCounts_[std::size_t(edges[std::size_t(j)])]; };
            total += std::max(c(0), c(2)) * std::max(c(1), c(3));
        }
    }
    patternInstances_.assign(std::size_t(total), PatternInstance());
    std::vector<char> visited(std::size_t(faceCount), 0);
    std::vector<int> encountered;
    for (int f = 0; f < faceCount; ++f)
    {
        if (visited[std::size_t(f)] == 0)
        {
            GeneratePatternInstances(f, 0, visited, encountered);
        }
    }
    if (boundaryInstances_.empty())
    {
        return;
    }
    for (int master : encountered)
    {
        const int face = FaceOfEdge(faceAdjacency_, master);
        const auto list = boundaryInstances_.find(EdgeKey(master, face));
        const auto nearby = nearbyBoundaryEdges_.find(master);
        if (list == boundaryInstances_.end() || nearby == nearbyBoundaryEdges_.end())
        {
            continue;
        }
        const int a = int(list->second.size());
        int b = 0;
        for (const NearbyEdge& edge : nearby->second)
        {
            const int other = FaceOfEdge(faceAdjacency_, edge.edge);
            const int k = int(std::round(double(a) * std::fabs(edge.t1 - edge.t0)));
            if (k != 0)
            {
                LinkBoundaryInstances(master, face, edge.edge, other, b, std::min(k, a - b), 0, -1, edge.t0 > edge.t1);
                b = std::min(a - 1, b + k);
            }
        }
    }
}

bool Weaver::IsQuad(int face) const
{
    const std::vector<int>& edges = faceAdjacency_.GetOrderedFaceEdges(face);
    return faceMesh_.GetFaceVertexCount(unsigned(face)) == 4 && edges.size() == 4u &&
           std::none_of(edges.begin(), edges.end(), [](int edge) { return edge < 0; });
}

void Weaver::GeneratePatternInstances(int startFace, int entryEdge, std::vector<char>& visited,
                                      std::vector<int>& encounteredEdges)
{
    if (patterns_.empty())
    {
        return;
    }
    static const RandomSeed seed(3u, OperatorId, 0u, 1u);
    RandomEngine engine(seed);
    std::vector<std::pair<int, int>> stack{{startFace, entryEdge}};
    while (!stack.empty())
    {
        const auto [face, firstEdge] = stack.back();
        stack.pop_back();
        if (visited[std::size_t(face)] != 0)
        {
            continue;
        }
        visited[std::size_t(face)] = 1;
        if (!IsQuad(face))
        {
            continue;
        }
        const int first = faceFirstInstance_[std::size_t(face)];
        const int end = std::size_t(face) + 1u < faceFirstInstance_.size() ? faceFirstInstance_[std::size_t(face) + 1u]
                                                                           : int(patternInstances_.size());
        if (first == end)
        {
            continue;
        }
        GenerateQuadPatternInstances(face, first);
        engine.Seek(std::uint64_t(startFace));
        FillFacePatterns(face, first, end, engine);
        const std::vector<int> edges = faceAdjacency_.GetOrderedFaceEdges(face);
        for (int j = 3; j >= 0; --j)
        {
            const int edge = edges[std::size_t((firstEdge + j) % 4)];
            const int other = faceAdjacency_.GetOtherEdgeFace(edge, face);
            if (other == -1)
            {
                if (nearbyBoundaryEdges_.count(edge) != 0 &&
                    std::find(encounteredEdges.begin(), encounteredEdges.end(), edge) == encounteredEdges.end())
                {
                    encounteredEdges.push_back(edge);
                }
                continue;
            }
            const std::vector<int>& otherFaceClockwiseEdges = faceAdjacency_.GetOrderedFaceEdges(other);
            const int otherFaceEdgeIndex =
                int(std::find(otherFaceClockwiseEdges.begin(), otherFaceClockwiseEdges.end(), edge) -
                    otherFaceClockwiseEdges.begin());
            if (!ZANTIV_CHECK(otherFaceEdgeIndex < int(otherFaceClockwiseEdges.size())))
            {
                continue;
            }
            const auto mine = boundaryInstances_.find(EdgeKey(edge, face));
            const auto theirs = boundaryInstances_.find(EdgeKey(edge, other));
            if (mine != boundaryInstances_.end() && theirs != boundaryInstances_.end())
            {
                const std::size_t count = std::min(mine->second.size(), theirs->second.size());
                for (std::size_t i = 0; i < count; ++i)
                {
                    const InstanceSide& a = mine->second[i];
                    const InstanceSide& b = theirs->second[i];
                    a.instance->neighborPatternInstances[std::size_t(a.side)] = b;
                    b.instance->neighborPatternInstances[std::size_t(b.side)] = a;
                }
            }
            stack.emplace_back(other, otherFaceEdgeIndex);
        }
    }
}

void Weaver::FillFacePatterns(int face, int first, int end, RandomEngine& engine)
{
    const FaceData* record = FindFaceData(face);
    if (record == nullptr)
    {
        record = &defaultFaceData_;
    }
    // The face's choice, without indices that name no pattern.
    std::vector<int> choice;
    if (record->patternIndices.empty())
    {
        for (int p = 0; p < int(patterns_.size()); ++p)
        {
            choice.push_back(p);
        }
    }
    else
    {
        for (int p : record->patternIndices)
        {
            if (p >= 0 && p < int(patterns_.size()))
            {
                choice.push_back(p);
            }
        }
        if (choice.size() != record->patternIndices.size())
        {
            ZANTIV_LOG_WARNING("Weaver: face {} names patterns that do not exist; they are not used", face);
        }
    }
    if (choice.empty())
    {
        return;
    }
    UniformIntDistribution draw(engine, int(choice.size()));
    for (int i = first; i < end; ++i)
    {
        PatternInstance& instance = patternInstances_[std::size_t(i)];
        instance.faceIndex = face;
        instance.pattern = patterns_[std::size_t(choice[std::size_t(draw())])];
    }
}

namespace
{

// The grid of cells that fills one quad face: as many rows as its longer side edge and as many columns as its
// longer bottom or top edge has cells, the cell corners spaced along the shorter opposite edges as rounding to
// their counts gives. Cells are written in row order from base on; the cells of each side of the face are
// collected for linking across the face's edges.
class QuadFaceCells
{
public:
    using CornerMapping = Weaver::CornerMapping;
    using InstanceSide = Weaver::InstanceSide;
    using PatternInstance = Weaver::PatternInstance;

    // counts: the cells along the bottom, right, top and left edges; corners: the face's corners in that order.
    QuadFaceCells(const Weaver& weaver, const int (&counts)[4], const Vector2 (&corners)[4], PatternInstance* base)
        : weaver_(weaver)
        , c_{counts[0], counts[1], counts[2], counts[3]}
        , rows_(std::max(counts[1], counts[3]))
        , columns_(std::max(counts[0], counts[2]))
        , rowsMin_(std::min(counts[1], counts[3]))
        , columnsMin_(std::min(counts[0], counts[2]))
        , p_{corners[0], corners[1], corners[2], corners[3]}
        , dirBottom_(Normalize2(corners[1] - corners[0]))
        , dirLeft_(Normalize2(corners[3] - corners[0]))
        , base_(base)
    {
    }

    int CellCount() const { return rows_ * columns_; }

    // Fills every cell; false, reported, when a cell's inner corner cannot be found (the cells made so far are
    // kept, their side lists are not complete then).
    bool Fill(int face)
    {
        for (int g = 0; g < rows_; ++g)
        {
            for (int o = 0; o < columns_; ++o)
            {
                Vector2 inside;
                if (!FindInnerCorner(g, o, inside))
                {
                    ReportCheckFailure(ZANTIV_LOCATION,
                                       "GetSegmentsIntersection( positionOnBottomEdge, positionOnTopEdge, "
                                       "positionOnLeftEdge, positionOnRightEdge, &positionInsideFace )",
                                       nullptr);
                    return false;
                }
                FillCell(face, g, o, inside);
            }
        }
        return true;
    }

    // The cells' layout positions are only needed while the face is filled.
    void ReleaseUvPositions()
    {
        for (int i = 0; i < CellCount(); ++i)
        {
            base_[i].cornerUvPositions.clear();
        }
    }

    // The cells along the bottom, right, top and left sides of the face.
    std::vector<InstanceSide> sides[4];

private:
    // The top-right corner of cell (g, o): where the line between its points on the bottom and top edges crosses
    // the line between its points on the left and right edges.
    bool FindInnerCorner(int g, int o, Vector2& inside) const
    {
        const float y = float(g + 1) / float(rows_);
        const float ys = float(std::round(float(rowsMin_) * y)) / float(rowsMin_);
        const float leftParameter = c_[3] < c_[1] ? ys : y;
        const float rightParameter = c_[3] < c_[1] ? y : ys;
        const Vector2 onLeft = p_[0] + (p_[3] - p_[0]) * leftParameter;
        const Vector2 onRight = p_[1] + (p_[2] - p_[1]) * rightParameter;
        const float x = float(o + 1) / float(columns_);
        const float xs = float(std::round(float(columnsMin_) * x)) / float(columnsMin_);
        const float topParameter = c_[2] < c_[0] ? xs : x;
        const float bottomParameter = c_[2] < c_[0] ? x : xs;
        const Vector2 onBottom = p_[0] + (p_[1] - p_[0]) * bottomParameter;
        const Vector2 onTop = p_[3] + (p_[2] - p_[3]) * topParameter;
        return GetSegmentsIntersection(onBottom, onTop, onLeft, onRight, 0.001f, inside);
    }

    void FillCell(int face, int g, int o, const Vector2& inside)
    {
        const int index = g * columns_ + o;
        PatternInstance& cell = base_[index];
        cell.faceIndex = face;
        cell.cornerUvPositions.assign(4, Vector2(0.0f, 0.0f));
        cell.cornerMappings.assign(4, CornerMapping());
        PlaceCorners(cell, o > 0 ? &base_[index - 1] : nullptr, g > 0 ? &base_[index - columns_] : nullptr, inside);
        LinkNeighbours(cell, index, g, o);
        CollectSides(cell, g, o);
        ComputeCornerScales(cell);
    }

    // Corners shared with the cell to the left or below are taken from it; the others are placed and mapped.
    void PlaceCorners(PatternInstance& cell, const PatternInstance* leftCell, const PatternInstance* lowerCell,
                      const Vector2& inside) const
    {
        const auto take = [&](int k, const PatternInstance& from, int fromCorner)
        {
            cell.cornerUvPositions[std::size_t(k)] = from.cornerUvPositions[std::size_t(fromCorner)];
            cell.cornerMappings[std::size_t(k)] = from.cornerMappings[std::size_t(fromCorner)];
        };
        const auto place = [&](int k, const Vector2& uv)
        {
            cell.cornerUvPositions[std::size_t(k)] = uv;
            cell.cornerMappings[std::size_t(k)] = MapCorner(uv);
        };
        if (leftCell != nullptr)
        {
            take(0, *leftCell, 1);
        }
        else if (lowerCell != nullptr)
        {
            take(0, *lowerCell, 3);
        }
        else
        {
            place(0, p_[0]);
        }
        if (lowerCell != nullptr)
        {
            take(1, *lowerCell, 2);
        }
        else
        {
            place(1, p_[0] + dirBottom_ * (inside - p_[0]).dot(dirBottom_));
        }
        place(2, inside);
        if (leftCell != nullptr)
        {
            take(3, *leftCell, 2);
        }
        else
        {
            place(3, p_[0] + dirLeft_ * (inside - p_[0]).dot(dirLeft_));
        }
    }

    CornerMapping MapCorner(const Vector2& uv) const
    {
        CornerMapping mapping;
        Vector3 barycentric;
        if (!weaver_.GetWorldSpacePoint(uv, mapping.triangle, barycentric))
        {
            return CornerMapping();
        }
        mapping.b0 = barycentric[0];
        mapping.b1 = barycentric[1];
        mapping.b2 = barycentric[2];
        return mapping;
    }

    void LinkNeighbours(PatternInstance& cell, int index, int g, int o) const
    {
        cell.neighborPatternInstances.assign(4, InstanceSide());
        if (g > 0)
        {
            cell.neighborPatternInstances[0] = InstanceSide{base_ + index - columns_, 2};
        }
        if (o < columns_ - 1)
        {
            cell.neighborPatternInstances[1] = InstanceSide{base_ + index + 1, 3};
        }
        if (g < rows_ - 1)
        {
            cell.neighborPatternInstances[2] = InstanceSide{base_ + index + columns_, 0};
        }
        if (o > 0)
        {
            cell.neighborPatternInstances[3] = InstanceSide{base_ + index - 1, 1};
        }
    }

    void CollectSides(PatternInstance& cell, int g, int o)
    {
        if (g == 0)
        {
            sides[0].push_back(InstanceSide{&cell, 0});
        }
        if (g == rows_ - 1)
        {
            sides[2].push_back(InstanceSide{&cell, 2});
        }
        if (o == columns_ - 1)
        {
            sides[1].push_back(InstanceSide{&cell, 1});
        }
        if (o == 0)
        {
            sides[3].push_back(InstanceSide{&cell, 3});
        }
    }

    // Each corner's scale is the mean length of the two cell sides that meet there.
    static void ComputeCornerScales(PatternInstance& cell)
    {
        cell.cornerScales.assign(4, 0.0f);
        float lengths[4];
        for (int k = 0; k < 4; ++k)
        {
            lengths[k] =
                (cell.cornerUvPositions[std::size_t((k + 1) % 4)] - cell.cornerUvPositions[std::size_t(k)]).length();
        }
        for (int k = 0; k < 4; ++k)
        {
            cell.cornerScales[std::size_t(k)] = 0.5f * (lengths[(k + 3) % 4] + lengths[k]);
        }
    }

    const Weaver& weaver_;
    const int c_[4];
    const int rows_;
    const int columns_;
    const int rowsMin_;
    const int columnsMin_;
    const Vector2 p_[4];
    const Vector2 dirBottom_;
    const Vector2 dirLeft_;
    PatternInstance* const base_;
};

} // namespace

void Weaver::GenerateQuadPatternInstances(int face, int firstInstance)
{
    const std::vector<int> edges = faceAdjacency_.GetOrderedFaceEdges(face);
    int counts[4];
    for (int j = 0; j < 4; ++j)
    {
        counts[j] = edgePatternCounts_[std::size_t(edges[std::size_t(j)])];
    }
    if (std::min(counts[1], counts[3]) <= 0 || std::min(counts[0], counts[2]) <= 0)
    {
        return;
    }
    int cornerIndices[4] = {0, 0, 0, 0};
    if (!faceAdjacency_.GetFaceVerticesFromEdges(face, 4, cornerIndices))
    {
        return;
    }
    Vector2 corners[4];
    for (int j = 0; j < 4; ++j)
    {
        const Vector3 point = GetFaceMeshPoint(cornerIndices[j]);
        corners[j] = Vector2(point[0], point[1]);
    }
    QuadFaceCells cells(*this, counts, corners, &patternInstances_[std::size_t(firstInstance)]);
    if (!cells.Fill(face))
    {
        return;
    }
    cells.ReleaseUvPositions();
    for (int j = 0; j < 4; ++j)
    {
        boundaryInstances_[EdgeKey(edges[std::size_t(j)], face)] = std::move(cells.sides[j]);
    }
}

void Weaver::LinkBoundaryInstances(int masterEdge, int masterFace, int otherEdge, int otherFace, int masterStart,
                                   int masterCount, int otherStart, int otherCount, bool reversed)
{
    const auto p = boundaryInstances_.find(EdgeKey(masterEdge, masterFace));
    const auto q = boundaryInstances_.find(EdgeKey(otherEdge, otherFace));
    if (p == boundaryInstances_.end() || q == boundaryInstances_.end())
    {
        return;
    }
    const std::vector<InstanceSide>& master = p->second;
    const std::vector<InstanceSide>& other = q->second;
    const int masterEnd =
        masterCount < 0 ? int(master.size()) : std::min(int(master.size()), masterStart + masterCount);
    const int d = otherCount < 0 ? int(other.size()) : otherCount;
    int i = std::max(masterStart, 0);
    if (!reversed)
    {
        const int otherEnd = otherCount < 0 ? int(other.size()) : std::min(int(other.size()), otherStart + otherCount);
        for (int j = std::max(otherStart, 0); i < masterEnd && j < otherEnd; ++i, ++j)
        {
            master[std::size_t(i)].instance->neighborPatternInstances[std::size_t(master[std::size_t(i)].side)] =
                other[std::size_t(j)];
            other[std::size_t(j)].instance->neighborPatternInstances[std::size_t(other[std::size_t(j)].side)] =
                master[std::size_t(i)];
        }
        return;
    }
    const int lowest = otherCount < 0 ? otherStart : d - 1 - otherCount;
    for (int j = std::min(d, int(other.size())) - 1; i < masterEnd && j >= std::max(lowest, 0); ++i, --j)
    {
        master[std::size_t(i)].instance->neighborPatternInstances[std::size_t(master[std::size_t(i)].side)] =
            other[std::size_t(j)];
        other[std::size_t(j)].instance->neighborPatternInstances[std::size_t(other[std::size_t(j)].side)] =
            master[std::size_t(i)];
    }
}

void Weaver::ValidatePatternInstances()
{
    if (patternInstances_.empty())
    {
        GeneratePatternInstances();
    }
}

void Weaver::ResetProcessedCurves()
{
    for (PatternInstance& instance : patternInstances_)
    {
        if (instance.pattern != nullptr)
        {
            instance.processedCurves.assign(instance.pattern->GetCurves().GetStripCount(), std::make_pair(-1, -1));
        }
    }
}

} // namespace Hirsuvel
} // namespace Zantiv
