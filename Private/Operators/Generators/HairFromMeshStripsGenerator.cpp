#include "Private/Operators/Generators/HairFromMeshStripsGenerator.h"

#include "NativeTools/Log.h"
#include "Private/Hair/IHair.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Zantiv
{
namespace Hirsuvel
{

struct HairFromMeshStripsGenerator::StripMesh
{
    Geometry::RenderDynamicPolygonMesh adjacency;
    Geometry::PolygonMesh mesh;

    int Valence(int vertex) const { return int(adjacency.GetVertexEdges(vertex).size()); }
};

namespace
{

// The mesh's vertex array (the mesh class offers it only to writers).
const Vector3* VerticesOf(const Geometry::PolygonMesh& mesh)
{
    return const_cast<Geometry::PolygonMesh&>(mesh).GetVertices();
}

Vector3 LinearPart(const StrandTransform& transform, const Vector3& direction)
{
    return transform.transformVector(direction);
}

float PolylineLength(const std::vector<int>& boundary, const Geometry::PolygonMesh& mesh)
{
    float length = 0.0f;
    for (std::size_t k = 1; k < boundary.size(); ++k)
    {
        const Vector3& a = VerticesOf(mesh)[boundary[k - 1]];
        const Vector3& b = VerticesOf(mesh)[boundary[k]];
        length += (b - a).length();
    }
    return length;
}

} // namespace

Vector3 InterpolateAlongRow(const std::vector<Vector3>& values, const std::vector<int>& row, float t, int* segmentStart,
                            int* segmentEnd, float* fraction)
{
    auto value = [&](int index) {
        return index >= 0 && std::size_t(index) < values.size() ? values[std::size_t(index)]
                                                                : Vector3(0.0f, 0.0f, 0.0f);
    };
    if (row.empty())
    {
        if (segmentStart != nullptr)
        {
            *segmentStart = -1;
        }
        if (segmentEnd != nullptr)
        {
            *segmentEnd = -1;
        }
        if (fraction != nullptr)
        {
            *fraction = 0.0f;
        }
        return Vector3(0.0f, 0.0f, 0.0f);
    }
    if (row.size() == 1)
    {
        if (segmentStart != nullptr)
        {
            *segmentStart = row[0];
        }
        if (segmentEnd != nullptr)
        {
            *segmentEnd = row[0];
        }
        if (fraction != nullptr)
        {
            *fraction = 0.0f;
        }
        return value(row[0]);
    }
    const int n = int(row.size());
    const float x = float(n - 1) * t;
    int s = int(std::floor(x));
    float f = x - float(s);
    if (s >= n - 1)
    {
        s = n - 2;
        f = 1.0f;
    }
    else if (s < 0)
    {
        s = 0;
        f = x;
    }
    if (segmentStart != nullptr)
    {
        *segmentStart = row[std::size_t(s)];
    }
    if (segmentEnd != nullptr)
    {
        *segmentEnd = row[std::size_t(s + 1)];
    }
    if (fraction != nullptr)
    {
        *fraction = f;
    }
    return value(row[std::size_t(s)]) * (1.0f - f) + value(row[std::size_t(s + 1)]) * f;
}

const Core::OperatorDefinition& HairFromMeshStripsGenerator::GetDefinition()
{
    using namespace Core;
    static const OperatorDefinition definition(
        "HairFromMeshStrips", OperatorId,
        {ParameterDefinition("inheritTextureCoordinatesFromStrips", ParameterType_Bool, ParameterValue(true),
                             ParameterKind_None),
         ParameterDefinition("distribution", ParameterType_Int, ParameterValue(int(Random)), ParameterKind_None),
         ParameterDefinition("hairsPerStrip", ParameterType_Int, ParameterValue(100), ParameterKind_None),
         ParameterDefinition("volume", ParameterType_Float, ParameterValue(0.0f), ParameterKind_None),
         ParameterDefinition("volumeNormalBias", ParameterType_Float, ParameterValue(0.0f), ParameterKind_None),
         ParameterDefinition("pointsPerStrand", ParameterType_Int, ParameterValue(5), ParameterKind_None),
         ParameterDefinition("randomSeed", ParameterType_Int, ParameterValue(1), ParameterKind_RandomSeed),
         ParameterDefinition("addStripIdChannel", ParameterType_Bool, ParameterValue(false), ParameterKind_None)});
    return definition;
}

HairFromMeshStripsGenerator::HairFromMeshStripsGenerator()
    : ParameterContainer(GetDefinition())
{
}

HairFromMeshStripsGenerator::~HairFromMeshStripsGenerator() = default;

void HairFromMeshStripsGenerator::Generate(IHair& hair, const StrandTransform& hairTransform)
{
    if (!strips_.empty() && HaveMeshesChanged())
    {
        InvalidateStrips();
    }
    TraceStrips(hairTransform);
    if (hair.GetStrandChannelCount(IHair::StrandDataType::PerStrand) == 0)
    {
        hair.SetStrandChannelCount(IHair::StrandDataType::PerStrand, 1);
    }
    GenerateStrands(hair, hairTransform);
}

bool HairFromMeshStripsGenerator::HaveMeshesChanged()
{
    if (strips_.empty())
    {
        return false;
    }
    if (meshCount_ != int(inputMeshes.size()))
    {
        meshCount_ = int(inputMeshes.size());
        return true;
    }
    return UpdateMeshTopologyCounts();
}

bool HairFromMeshStripsGenerator::UpdateMeshTopologyCounts()
{
    bool changed = false;
    const std::size_t count = inputMeshes.size();
    if (meshVertexCounts_.size() != count || meshFaceCounts_.size() != count)
    {
        meshVertexCounts_.resize(count, 0);
        meshFaceCounts_.resize(count, 0);
        changed = true;
    }
    // The counts are read from the input meshes themselves: the working copies would hold the same numbers.
    for (std::size_t i = 0; i < count; ++i)
    {
        const int vertices = int(inputMeshes[i].mesh.GetVertexCount());
        const int faces = int(inputMeshes[i].mesh.GetFaceCount());
        changed = changed || vertices != meshVertexCounts_[i] || faces != meshFaceCounts_[i];
        meshVertexCounts_[i] = vertices;
        meshFaceCounts_[i] = faces;
    }
    return changed;
}

void HairFromMeshStripsGenerator::PrepareStripMeshes(bool buildAdjacency)
{
    stripMeshes_.resize(inputMeshes.size());
    for (std::size_t i = 0; i < inputMeshes.size(); ++i)
    {
        stripMeshes_[i] = std::make_unique<StripMesh>();
        stripMeshes_[i]->mesh = inputMeshes[i].mesh;
        if (buildAdjacency && stripMeshes_[i]->mesh.GetVertexCount() > 0)
        {
            stripMeshes_[i]->adjacency.Set(stripMeshes_[i]->mesh);
        }
    }
}

void HairFromMeshStripsGenerator::ReleaseStripMeshes()
{
    stripMeshes_.clear();
}

void HairFromMeshStripsGenerator::InvalidateStrips()
{
    UpdateStripDirections();
    strips_.clear();
    topologyValid_ = false;
    positionsValid_ = false;
}

void HairFromMeshStripsGenerator::UpdateStripDirections()
{
    stripDirections_.assign(outlines_.size(), Vector3(1.0f, 0.0f, 0.0f));
    for (std::size_t i = 0; i < outlines_.size() && i < strips_.size(); ++i)
    {
        const std::vector<Vector3>& centers = strips_[i].centerPoints;
        if (centers.size() >= 2)
        {
            stripDirections_[i] = (centers.back() - centers.front()).Normalized();
        }
    }
}

void HairFromMeshStripsGenerator::Invalidate(bool positions, bool topology)
{
    if (positions)
    {
        positionsValid_ = false;
    }
    if (topology)
    {
        topologyValid_ = false;
    }
}

void HairFromMeshStripsGenerator::SetStripSelection(const std::vector<bool>& selection)
{
    for (std::size_t i = 0; i < stripSelection_.size(); ++i)
    {
        stripSelection_[i] = i < selection.size() ? bool(selection[i]) : false;
    }
}

// Tracing -----------------------------------------------------------------------------------------------------------

void HairFromMeshStripsGenerator::GetBoundaryVertices(const StripMesh& strip, int start, int startEdge,
                                                      std::vector<int>& out, bool stopAtCorners,
                                                      std::set<int>& visitedEdges) const
{
    const Geometry::RenderDynamicPolygonMesh& adjacency = strip.adjacency;
    out.push_back(start);
    if (startEdge < 0 || startEdge >= adjacency.GetEdgeCount())
    {
        return;
    }
    visitedEdges.insert(startEdge);
    int edge = startEdge;
    int vertex = start;
    for (;;)
    {
        vertex = adjacency.GetOtherEdgeVertex(edge, vertex);
        out.push_back(vertex);
        if (stopAtCorners && strip.Valence(vertex) == 2)
        {
            return;
        }
        if (vertex == start)
        {
            return;
        }
        int next = -1;
        for (int candidate : adjacency.GetVertexEdges(vertex))
        {
            if (candidate != edge && adjacency.IsBoundaryEdge(candidate))
            {
                next = candidate;
                break;
            }
        }
        if (next == -1)
        {
            ZANTIV_LOG_WARNING("Cannot select next edge");
            next = edge;
        }
        if (visitedEdges.count(next) != 0)
        {
            return;
        }
        visitedEdges.insert(next);
        edge = next;
    }
}

bool HairFromMeshStripsGenerator::TraceCornerStrip(const StripMesh& strip, std::vector<std::vector<int>>& boundaries,
                                                   const std::vector<bool>& visited) const
{
    const Geometry::RenderDynamicPolygonMesh& adjacency = strip.adjacency;
    const int vertexCount = adjacency.GetVertexCount();
    int firstCorner = -1;
    for (int v = 0; v < vertexCount; ++v)
    {
        if (!visited[std::size_t(v)] && strip.Valence(v) == 2)
        {
            firstCorner = v;
            break;
        }
    }
    if (firstCorner == -1)
    {
        return false;
    }
    int corner = firstCorner;
    int edge = *adjacency.GetVertexEdges(corner).begin();
    for (int j = 0;; ++j)
    {
        std::vector<int> walk;
        std::set<int> visitedEdges;
        GetBoundaryVertices(strip, corner, edge, walk, true, visitedEdges);
        const int nextCorner = walk.back();
        const int previous = walk.size() >= 2 ? walk[walk.size() - 2] : -1;
        int nextEdge = -1;
        for (int candidate : adjacency.GetVertexEdges(nextCorner))
        {
            if (adjacency.GetOtherEdgeVertex(candidate, nextCorner) != previous)
            {
                nextEdge = candidate;
                break;
            }
        }
        if (j >= 2)
        {
            std::reverse(walk.begin(), walk.end());
        }
        boundaries.push_back(std::move(walk));
        if (j > 10)
        {
            return false;
        }
        corner = nextCorner;
        edge = nextEdge;
        if (corner == firstCorner)
        {
            return true;
        }
        if (edge == -1)
        {
            // A corner with nowhere to go: the outline cannot be closed.
            return false;
        }
    }
}

bool HairFromMeshStripsGenerator::TraceAcrossStrip(const StripMesh& strip, int start, const std::set<int>& visitedEdges,
                                                   std::vector<int>& line) const
{
    const Geometry::RenderDynamicPolygonMesh& adjacency = strip.adjacency;
    line.assign(1, start);
    int edge = -1;
    for (int candidate : adjacency.GetVertexEdges(start))
    {
        if (visitedEdges.count(candidate) == 0)
        {
            edge = candidate;
            break;
        }
    }
    if (edge == -1)
    {
        return false;
    }
    int vertex = start;
    // A line across a strip visits each vertex at most once; a longer walk runs in circles.
    const int limit = adjacency.GetVertexCount() + 1;
    for (int step = 0; step < limit; ++step)
    {
        vertex = adjacency.GetOtherEdgeVertex(edge, vertex);
        line.push_back(vertex);
        if (strip.Valence(vertex) == 3)
        {
            return true;
        }
        int next = -1;
        for (int candidate : adjacency.GetVertexEdges(vertex))
        {
            if (!adjacency.EdgesShareFace(candidate, edge))
            {
                next = candidate;
                break;
            }
        }
        if (next == -1)
        {
            return false;
        }
        edge = next;
    }
    return false;
}

bool HairFromMeshStripsGenerator::TraceTubeStrip(const StripMesh& strip, std::vector<std::vector<int>>& boundaries,
                                                 const std::vector<bool>& visited) const
{
    const Geometry::RenderDynamicPolygonMesh& adjacency = strip.adjacency;
    const int vertexCount = adjacency.GetVertexCount();
    int s = -1;
    for (int v = 0; v < vertexCount; ++v)
    {
        if (!visited[std::size_t(v)] && strip.Valence(v) == 3)
        {
            s = v;
            break;
        }
    }
    if (s == -1)
    {
        return false;
    }
    int b = -1;
    for (int candidate : adjacency.GetVertexEdges(s))
    {
        if (adjacency.IsBoundaryEdge(candidate))
        {
            b = candidate;
            break;
        }
    }
    if (b == -1)
    {
        return false;
    }
    std::set<int> visitedEdges;
    std::vector<int> loop0;
    GetBoundaryVertices(strip, s, b, loop0, false, visitedEdges);
    boundaries.push_back(loop0);
    std::vector<int> seam;
    if (!TraceAcrossStrip(strip, s, visitedEdges, seam))
    {
        return false;
    }
    boundaries.push_back(seam);
    if (loop0.size() < 2)
    {
        return false;
    }
    std::vector<int> second;
    if (!TraceAcrossStrip(strip, loop0[1], visitedEdges, second))
    {
        return false;
    }
    const int g = adjacency.FindEdge(seam.back(), second.back());
    if (g == -1)
    {
        return false;
    }
    std::vector<int> loop1;
    std::set<int> freshEdges;
    GetBoundaryVertices(strip, seam.back(), g, loop1, false, freshEdges);
    boundaries.push_back(std::move(loop1));
    boundaries.push_back(seam);
    return true;
}

std::vector<int> HairFromMeshStripsGenerator::AdvanceStripRow(const StripMesh& strip, const std::vector<int>& row,
                                                              std::vector<bool>& visited) const
{
    const Geometry::RenderDynamicPolygonMesh& adjacency = strip.adjacency;
    std::vector<int> next;
    for (int vertex : row)
    {
        for (int edge : adjacency.GetVertexEdges(vertex))
        {
            const int other = adjacency.GetOtherEdgeVertex(edge, vertex);
            if (other >= 0 && std::size_t(other) < visited.size() && !visited[std::size_t(other)])
            {
                next.push_back(other);
                visited[std::size_t(other)] = true;
                break;
            }
        }
    }
    if (!next.empty() && row.size() >= 2 && row.front() == row.back())
    {
        next.push_back(next.front());
    }
    return next;
}

void HairFromMeshStripsGenerator::TraceStrips(const StrandTransform& hairTransform)
{
    if (!strips_.empty() || inputMeshes.empty())
    {
        return;
    }
    outlines_.clear();
    PrepareStripMeshes(true);
    meshCount_ = int(inputMeshes.size());
    FindStripOutlines();

    const std::size_t stripCount = outlines_.size();
    if (orientations.size() != stripCount)
    {
        orientations.resize(stripCount, -1);
    }
    strips_.resize(stripCount);
    stripSelection_.resize(stripCount, false);
    const bool useDirections = stripDirections_.size() == stripCount;

    StrandTransform inverseHair;
    Geometry::InvertTransform(inverseHair, hairTransform, true);
    for (std::size_t e = 0; e < stripCount; ++e)
    {
        const StripOutline& outline = outlines_[e];
        const StripMesh& strip = *stripMeshes_[std::size_t(outline.meshIndex)];
        if (strip.mesh.GetVertexCount() == 0)
        {
            continue;
        }
        const StrandTransform toHair = inverseHair * inputMeshes[std::size_t(outline.meshIndex)].transform;
        const int f = ChooseRootBoundary(e, strip, toHair, useDirections);
        if (f < 0 || f >= int(outline.boundaries.size()))
        {
            continue;
        }
        MeshStrip& built = strips_[e];
        built.meshIndex = outline.meshIndex;
        built.orientation = f;
        BuildStripRows(strip, outline.boundaries[std::size_t(f)], built);
    }

    ReleaseStripMeshes();
    ClearStripDirections();
    UpdateMeshTopologyCounts();
}

// Every strip of every strip mesh, in discovery order: a corner strip where one is found, else a tube.
void HairFromMeshStripsGenerator::FindStripOutlines()
{
    for (std::size_t i = 0; i < stripMeshes_.size(); ++i)
    {
        const StripMesh& strip = *stripMeshes_[i];
        const int vertexCount = int(strip.mesh.GetVertexCount());
        if (vertexCount < 1 || strip.adjacency.GetVertexCount() != vertexCount)
        {
            continue;
        }
        std::vector<bool> visited(std::size_t(vertexCount), false);
        for (std::uint32_t discovery = 0;; ++discovery)
        {
            std::vector<std::vector<int>> boundaries;
            if (!TraceCornerStrip(strip, boundaries, visited))
            {
                TraceTubeStrip(strip, boundaries, visited);
            }
            bool anyVertex = false;
            for (const auto& boundary : boundaries)
            {
                for (int vertex : boundary)
                {
                    visited[std::size_t(vertex)] = true;
                    anyVertex = true;
                }
            }
            if (!anyVertex)
            {
                break;
            }
            StripOutline outline;
            outline.meshIndex = int(i);
            outline.stripKey = (std::uint64_t(std::uint32_t(inputMeshes[i].meshId)) << 32) + discovery;
            outline.boundaries = std::move(boundaries);
            outlines_.push_back(std::move(outline));
        }
    }
}

// The boundary strip e grows from: the one along its remembered direction, else the requested one (wrapped into
// the boundary count), else the shortest of the first half. A changed orientation is written back. -1 for none.
int HairFromMeshStripsGenerator::ChooseRootBoundary(std::size_t e, const StripMesh& strip,
                                                    const StrandTransform& toHair, bool useDirections)
{
    const StripOutline& outline = outlines_[e];
    const int k = int(outline.boundaries.size());
    int f = orientations[e];
    if (f >= k && k > 0)
    {
        f = f % k;
        orientations[e] = f;
        orientationsChanged = true;
    }
    if (useDirections && k > 0)
    {
        f = BoundaryAlongDirection(outline, strip, toHair, stripDirections_[e]);
        if (f != orientations[e])
        {
            orientations[e] = f;
            orientationsChanged = true;
        }
    }
    else if (f == -1)
    {
        float shortest = 3.4028235e38f;
        for (int j = 0; j < k / 2; ++j)
        {
            const float length = PolylineLength(outline.boundaries[std::size_t(j)], strip.mesh);
            if (length < shortest)
            {
                shortest = length;
                f = j;
            }
        }
    }
    return f;
}

// The boundary whose way to the opposite boundary, in hair space, runs most along the direction; -1 when no
// boundary pair has points.
int HairFromMeshStripsGenerator::BoundaryAlongDirection(const StripOutline& outline, const StripMesh& strip,
                                                        const StrandTransform& toHair, const Vector3& direction)
{
    const int k = int(outline.boundaries.size());
    float best = -999999.0f;
    int chosen = -1;
    for (int j = 0; j < k; ++j)
    {
        int opposite = j < 2 ? j + 2 : j - 2;
        opposite = std::min(opposite, k - 1);
        const auto& from = outline.boundaries[std::size_t(j)];
        const auto& to = outline.boundaries[std::size_t(opposite)];
        if (from.empty() || to.empty())
        {
            continue;
        }
        const Vector3 d = (VerticesOf(strip.mesh)[to.front()] - VerticesOf(strip.mesh)[from.front()]).Normalized();
        const float score = LinearPart(toHair, d).dot(direction);
        if (score > best)
        {
            best = score;
            chosen = j;
        }
    }
    return chosen;
}

// The rows from the root boundary across the strip, each with its texture row when the mesh has texture
// coordinates.
void HairFromMeshStripsGenerator::BuildStripRows(const StripMesh& strip, const std::vector<int>& rootRow,
                                                 MeshStrip& built) const
{
    built.rows.clear();
    built.textureRows.clear();
    const bool hasTexture = strip.mesh.HasTextureMapping();
    std::vector<bool> visited(strip.mesh.GetVertexCount(), false);
    std::vector<int> row = rootRow;
    for (int vertex : row)
    {
        visited[std::size_t(vertex)] = true;
    }
    while (!row.empty())
    {
        if (hasTexture)
        {
            built.textureRows.push_back(TextureRowOf(strip, row));
        }
        built.rows.push_back(row);
        row = AdvanceStripRow(strip, row, visited);
    }
}

// Per vertex of the row, its texture index in the first face around it (-1 when it has none).
std::vector<int> HairFromMeshStripsGenerator::TextureRowOf(const StripMesh& strip, const std::vector<int>& row) const
{
    std::vector<int> textureRow;
    textureRow.reserve(row.size());
    for (int vertex : row)
    {
        int textureIndex = -1;
        const auto& faces = strip.adjacency.GetVertexFaces(vertex);
        if (!faces.empty())
        {
            const int face = *faces.begin();
            const int corner = strip.mesh.FindFaceVertex(unsigned(face), vertex);
            if (corner >= 0)
            {
                textureIndex = strip.mesh.GetFaceTextureVertexIndex(unsigned(face), unsigned(corner));
            }
        }
        textureRow.push_back(textureIndex);
    }
    return textureRow;
}

} // namespace Hirsuvel
} // namespace Zantiv
