// Catmull-Clark subdivision of mesh geometry.
#include "StandIns/Maya/src/nodes/MeshSmooth.h"

#include <climits>
#include <cstdint>
#include <unordered_map>

namespace MayaHost
{
namespace
{
std::uint64_t PairKey(int a, int b)
{
    if (a > b)
        std::swap(a, b);
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(a)) << 32) | static_cast<std::uint32_t>(b);
}

struct Edges
{
    /// The two vertices of each edge.
    std::vector<std::pair<int, int>> ends;
    /// How many polygons use each edge.
    std::vector<int> faceCount;
    /// The edge that starts at each polygon corner (from the corner to the next one).
    std::vector<int> ofCorner;
};

Edges FindEdges(const MeshGeometry& g)
{
    Edges edges;
    std::unordered_map<std::uint64_t, int> byKey;
    byKey.reserve(g.faceConnects().size());
    edges.ofCorner.resize(g.faceConnects().size());
    const auto& offsets = g.faceOffsets();
    for (int f = 0; f < g.numPolygons(); ++f)
    {
        int n = g.faceCounts()[f], o = offsets[f];
        for (int i = 0; i < n; ++i)
        {
            int a = g.faceConnects()[o + i], b = g.faceConnects()[o + (i + 1) % n];
            auto inserted = byKey.emplace(PairKey(a, b), static_cast<int>(edges.ends.size()));
            if (inserted.second)
            {
                edges.ends.emplace_back(a, b);
                edges.faceCount.push_back(0);
            }
            int e = inserted.first->second;
            ++edges.faceCount[e];
            edges.ofCorner[o + i] = e;
        }
    }
    return edges;
}

MVector ToVector(const MFloatPoint& p)
{
    return MVector(p.x, p.y, p.z);
}

/// Subdivides one UV set: the old UVs stay, each UV edge gets its midpoint and each polygon its centre.
UVSet SmoothUVs(const MeshGeometry& g, const UVSet& set)
{
    UVSet out;
    out.name = set.name;
    out.u = set.u;
    out.v = set.v;
    std::vector<int> uvOffsets(set.counts().size(), 0);
    for (std::size_t f = 1; f < set.counts().size(); ++f)
        uvOffsets[f] = uvOffsets[f - 1] + set.counts()[f - 1];
    std::unordered_map<std::uint64_t, int> midpoints;
    auto add = [&out](double u, double v)
    {
        out.u.push_back(static_cast<float>(u));
        out.v.push_back(static_cast<float>(v));
        return static_cast<int>(out.u.size()) - 1;
    };
    for (int f = 0; f < g.numPolygons(); ++f)
    {
        int n = g.faceCounts()[f];
        bool assigned = static_cast<std::size_t>(f) < set.counts().size() && set.counts()[f] == n;
        if (!assigned)
        {
            auto& counts = out.editCounts();
            counts.insert(counts.end(), n, 0);
            continue;
        }
        const int* ids = set.ids.data() + uvOffsets[f];
        double cu = 0.0, cv = 0.0;
        for (int i = 0; i < n; ++i)
        {
            cu += set.u[ids[i]];
            cv += set.v[ids[i]];
        }
        int centre = add(cu / n, cv / n);
        std::vector<int> mids(n);
        for (int i = 0; i < n; ++i)
        {
            int a = ids[i], b = ids[(i + 1) % n];
            auto inserted = midpoints.emplace(PairKey(a, b), 0);
            if (inserted.second)
                inserted.first->second = add((set.u[a] + set.u[b]) * 0.5, (set.v[a] + set.v[b]) * 0.5);
            mids[i] = inserted.first->second;
        }
        for (int i = 0; i < n; ++i)
        {
            out.editCounts().push_back(4);
            out.ids.insert(out.ids.end(), {ids[i], mids[i], centre, mids[(i + n - 1) % n]});
        }
    }
    return out;
}

bool UVSetValid(const MeshGeometry& g, const UVSet& set)
{
    if (set.u.size() != set.v.size() || set.counts().size() > g.faceCounts().size())
        return false;
    std::size_t total = 0;
    for (std::size_t f = 0; f < set.counts().size(); ++f)
    {
        if (set.counts()[f] != 0 && set.counts()[f] != g.faceCounts()[f])
            return false;
        total += static_cast<std::size_t>(set.counts()[f]);
    }
    if (total != set.ids.size())
        return false;
    for (int id : set.ids)
        if (id < 0 || static_cast<std::size_t>(id) >= set.u.size())
            return false;
    return true;
}

void SmoothOnce(const MeshGeometry& g, MeshGeometry& out)
{
    const int numV = g.numVertices(), numF = g.numPolygons();
    const auto& offsets = g.faceOffsets();
    Edges edges = FindEdges(g);
    const int numE = static_cast<int>(edges.ends.size());

    std::vector<MVector> facePoints(numF);
    for (int f = 0; f < numF; ++f)
    {
        MVector sum;
        for (int i = 0; i < g.faceCounts()[f]; ++i)
            sum += ToVector(g.points()[g.faceConnects()[offsets[f] + i]]);
        facePoints[f] = sum / g.faceCounts()[f];
    }
    // Edge points: the average of the ends and the two polygon centres inside, the midpoint on a crease.
    std::vector<MVector> faceSum(numE);
    for (int f = 0; f < numF; ++f)
        for (int i = 0; i < g.faceCounts()[f]; ++i)
            faceSum[edges.ofCorner[offsets[f] + i]] += facePoints[f];
    std::vector<MVector> edgePoints(numE);
    for (int e = 0; e < numE; ++e)
    {
        MVector mid = (ToVector(g.points()[edges.ends[e].first]) + ToVector(g.points()[edges.ends[e].second])) * 0.5;
        edgePoints[e] = edges.faceCount[e] == 2 ? (mid * 2.0 + faceSum[e]) * 0.25 : mid;
    }
    // Vertex points from the polygons and edges around each vertex.
    std::vector<MVector> faceAround(numV), midAround(numV), creaseAround(numV);
    std::vector<int> facesAt(numV, 0), edgesAt(numV, 0), creasesAt(numV, 0);
    for (int f = 0; f < numF; ++f)
        for (int i = 0; i < g.faceCounts()[f]; ++i)
        {
            int v = g.faceConnects()[offsets[f] + i];
            faceAround[v] += facePoints[f];
            ++facesAt[v];
        }
    for (int e = 0; e < numE; ++e)
    {
        int a = edges.ends[e].first, b = edges.ends[e].second;
        MVector pa = ToVector(g.points()[a]), pb = ToVector(g.points()[b]);
        MVector mid = (pa + pb) * 0.5;
        for (int v : {a, b})
        {
            midAround[v] += mid;
            ++edgesAt[v];
            if (edges.faceCount[e] != 2)
            {
                creaseAround[v] += v == a ? pb : pa;
                ++creasesAt[v];
            }
        }
    }
    out = MeshGeometry();
    auto& points = out.editPoints();
    points.reserve(numV + numE + numF);
    for (int v = 0; v < numV; ++v)
    {
        MVector p = ToVector(g.points()[v]);
        MVector moved = p;
        if (creasesAt[v] == 2)
            moved = p * 0.75 + creaseAround[v] * 0.125;
        else if (creasesAt[v] == 0 && edgesAt[v] >= 3 && facesAt[v] > 0)
        {
            double n = edgesAt[v];
            moved = (faceAround[v] / facesAt[v] + midAround[v] / n * 2.0 + p * (n - 3.0)) / n;
        }
        // Corners (one crease, or more than two) and loose vertices stay where they are.
        points.emplace_back(static_cast<float>(moved.x), static_cast<float>(moved.y), static_cast<float>(moved.z));
    }
    for (const MVector& p : edgePoints)
        points.emplace_back(static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z));
    for (const MVector& p : facePoints)
        points.emplace_back(static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z));

    auto& counts = out.editFaceCounts();
    auto& connects = out.editFaceConnects();
    counts.reserve(g.faceConnects().size());
    connects.reserve(g.faceConnects().size() * 4);
    for (int f = 0; f < numF; ++f)
    {
        int n = g.faceCounts()[f], o = offsets[f];
        for (int i = 0; i < n; ++i)
        {
            counts.push_back(4);
            connects.insert(connects.end(), {g.faceConnects()[o + i], numV + edges.ofCorner[o + i], numV + numE + f,
                                             numV + edges.ofCorner[o + (i + n - 1) % n]});
        }
    }
    for (const UVSet& set : g.uvSets)
    {
        if (UVSetValid(g, set))
            out.uvSets.push_back(SmoothUVs(g, set));
        else
        {
            UVSet empty;
            empty.name = set.name;
            out.uvSets.push_back(empty);
        }
    }
    out.currentUVSet = g.currentUVSet;
    out.setQuadSplit(g.quadSplit());
}
} // namespace

MStatus SmoothMesh(const MeshGeometry& source, int levels, MeshGeometry& result)
{
    if (levels < 0)
        return MStatus(MS::kInvalidParameter, "the number of smoothing divisions cannot be negative");
    MStatus status = source.validate();
    if (!status)
        return status;
    for (int c : source.faceCounts())
        if (c < 3)
            return MStatus(MS::kInvalidParameter, "a polygon needs at least three corners");
    if (!source.holes().empty())
        return MStatus(MS::kInvalidParameter, "polygons with holes cannot be smoothed");
    // Each level makes one quad per polygon corner; a point per vertex, edge and polygon.
    long long corners = static_cast<long long>(source.faceConnects().size());
    long long points = source.numVertices() + corners + source.numPolygons();
    for (int level = 0; level < levels; ++level)
    {
        long long quads = corners;
        corners = quads * 4;
        points = points + corners + quads; // at most one new edge point per corner, one centre per quad
        if (corners > INT_MAX || points > INT_MAX)
            return MStatus(MS::kInvalidParameter, "the smoothed mesh would be too large");
    }
    MeshGeometry current = source;
    current.colorSets.clear();
    current.currentColorSet.clear();
    current.editUserNormals().clear();
    current.editUserNormalSet().clear();
    current.blindDataTypes.clear();
    current.blindData.clear();
    for (int level = 0; level < levels; ++level)
    {
        MeshGeometry next;
        SmoothOnce(current, next);
        current = std::move(next);
    }
    result = std::move(current);
    return MS::kSuccess;
}

} // namespace MayaHost
