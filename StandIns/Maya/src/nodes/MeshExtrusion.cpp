// Extruding mesh faces.
#include "StandIns/Maya/src/nodes/MeshExtrusion.h"

#include <algorithm>
#include <map>
#include <set>

#include "StandIns/Maya/src/nodes/MeshGeometry.h"

namespace MayaHost
{
namespace
{
/// The faces in groups that move together: connected by shared edges when kept together, else one by one.
std::vector<std::vector<int>> Regions(const MeshGeometry& g, const std::vector<int>& faces, bool together)
{
    if (!together)
    {
        std::vector<std::vector<int>> single;
        for (int f : faces)
            single.push_back({f});
        return single;
    }
    std::map<std::pair<int, int>, std::vector<int>> byEdge;
    std::map<int, std::vector<std::pair<int, int>>> edgesOf;
    const auto& offsets = g.faceOffsets();
    for (int f : faces)
        for (int c = 0; c < g.faceCounts()[static_cast<std::size_t>(f)]; ++c)
        {
            const int first = offsets[static_cast<std::size_t>(f)];
            const auto edge = std::minmax(g.faceConnects()[static_cast<std::size_t>(first + c)],
                                          g.faceConnects()[static_cast<std::size_t>(first + g.nextCorner(f, c))]);
            byEdge[edge].push_back(f);
            edgesOf[f].push_back(edge);
        }
    std::set<int> placed;
    std::vector<std::vector<int>> regions;
    for (int start : faces)
    {
        if (!placed.insert(start).second)
            continue;
        regions.emplace_back();
        std::vector<int> open{start};
        while (!open.empty())
        {
            const int f = open.back();
            open.pop_back();
            regions.back().push_back(f);
            for (const auto& edge : edgesOf[f])
                for (int other : byEdge[edge])
                    if (placed.insert(other).second)
                        open.push_back(other);
        }
    }
    return regions;
}

/// One region's extrusion: its vertices copied once per row of the walls (the last row taking the faces), the
/// faces rewired to the last row and the walls added on the region's border.
struct RegionExtrusion
{
    MeshGeometry& g;
    const ExtrusionSettings& settings;
    std::vector<int> faces;
    /// Per vertex of the region: its copy in each row (row 0 is the vertex itself).
    std::map<int, std::vector<int>> rows;

    void run(std::vector<int>& wallCounts, std::vector<int>& wallConnects)
    {
        std::map<std::pair<int, int>, int> uses;
        for (int f : faces)
            for (int c = 0; c < g.faceCounts()[static_cast<std::size_t>(f)]; ++c)
                ++uses[std::minmax(corner(f, c), corner(f, g.nextCorner(f, c)))];
        std::set<int> border;
        for (const auto& [edge, count] : uses)
            if (count == 1)
                border.insert({edge.first, edge.second});
        moveVertices(border);
        // A copy: rewiring the faces below drops what the mesh derived from its polygons.
        const std::vector<int> offsets = g.faceOffsets();
        // The border's edges in their face's winding: one wall of quads each, row after row.
        for (int f : faces)
            for (int c = 0; c < g.faceCounts()[static_cast<std::size_t>(f)]; ++c)
            {
                const int a = corner(f, c), b = corner(f, g.nextCorner(f, c));
                if (uses[std::minmax(a, b)] != 1)
                    continue;
                for (int row = 0; row < settings.divisions; ++row)
                {
                    wallCounts.push_back(4);
                    wallConnects.insert(wallConnects.end(),
                                        {rows[a][static_cast<std::size_t>(row)], rows[b][static_cast<std::size_t>(row)],
                                         rows[b][static_cast<std::size_t>(row) + 1],
                                         rows[a][static_cast<std::size_t>(row) + 1]});
                }
            }
        for (int f : faces)
            for (int c = 0; c < g.faceCounts()[static_cast<std::size_t>(f)]; ++c)
            {
                int& v = g.editFaceConnects()[static_cast<std::size_t>(offsets[static_cast<std::size_t>(f)] + c)];
                v = rows[v].back();
            }
    }

    int corner(int face, int c) const
    {
        return g.faceConnects()[static_cast<std::size_t>(g.faceOffsets()[static_cast<std::size_t>(face)] + c)];
    }

    /// The region's vertices moved off the surface: those on its border copied once per row (each copy moved by
    /// its row's fraction), those inside it moved the whole way themselves.
    void moveVertices(const std::set<int>& border)
    {
        // The region moves as one, along the average of its faces' normals (none for a closed region).
        MVector normal;
        std::set<int> vertices;
        for (int f : faces)
        {
            normal += g.polygonNormal(f);
            for (int c = 0; c < g.faceCounts()[static_cast<std::size_t>(f)]; ++c)
                vertices.insert(corner(f, c));
        }
        const MVector along = normal.length() > 1e-9 ? normal.normal() : MVector();
        const MVector move = along * settings.distance + settings.offset;
        for (int vertex : vertices)
        {
            const MFloatPoint p = g.points()[static_cast<std::size_t>(vertex)];
            std::vector<int>& copies = rows[vertex];
            copies.push_back(vertex);
            if (!border.count(vertex))
            {
                g.editPoints()[static_cast<std::size_t>(vertex)] =
                    MFloatPoint(float(p.x + move.x), float(p.y + move.y), float(p.z + move.z));
                continue;
            }
            for (int row = 1; row <= settings.divisions; ++row)
            {
                const MVector step = move * (double(row) / settings.divisions);
                copies.push_back(g.numVertices());
                g.editPoints().emplace_back(float(p.x + step.x), float(p.y + step.y), float(p.z + step.z));
                for (auto& set : g.colorSets)
                    if (static_cast<std::size_t>(vertex) < set.colors.size())
                    {
                        set.colors.push_back(set.colors[static_cast<std::size_t>(vertex)]);
                        set.assigned.push_back(set.assigned[static_cast<std::size_t>(vertex)]);
                    }
            }
        }
    }
};
} // namespace

MStatus ExtrudeFaces(MeshGeometry& g, const std::vector<int>& requested, const ExtrusionSettings& settings)
{
    if (settings.divisions < 1)
        return MStatus(MS::kInvalidParameter, "an extrusion needs at least one division");
    std::set<int> unique;
    std::vector<int> faces;
    for (int f : requested)
        if (f >= 0 && f < g.numPolygons() && unique.insert(f).second)
            faces.push_back(f);
    std::vector<int> wallCounts, wallConnects;
    for (auto& region : Regions(g, faces, settings.keepFacesTogether))
    {
        RegionExtrusion extrusion{g, settings, std::move(region), {}};
        extrusion.run(wallCounts, wallConnects);
    }
    auto& counts = g.editFaceCounts();
    counts.insert(counts.end(), wallCounts.begin(), wallCounts.end());
    auto& connects = g.editFaceConnects();
    connects.insert(connects.end(), wallConnects.begin(), wallConnects.end());
    for (auto& set : g.uvSets)
        set.editCounts().resize(counts.size(), 0);
    g.editUserNormals().clear();
    g.editUserNormalSet().clear();
    g.fileEdges.clear();
    return MS::kSuccess;
}

} // namespace MayaHost
