// Mesh geometry.
#include "StandIns/Maya/src/nodes/MeshGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iomanip>
#include <set>
#include <sstream>
#include <utility>

#include <maya/MArgList.h>

#include "StandIns/Maya/src/graph/BinaryIO.h"
#include "StandIns/Maya/src/graph/DataObjects.h"
#include "StandIns/Maya/src/nodes/ArgReader.h"
#include "StandIns/Maya/src/nodes/PolygonTriangulation.h"
#include "StandIns/Maya/src/nodes/TriangleTree.h"

namespace MayaHost
{

std::vector<MFloatPoint>& MeshGeometry::editPoints()
{
    derived_.pointsChanged();
    return points_;
}

std::vector<int>& MeshGeometry::editFaceCounts()
{
    derived_.topologyChanged();
    return faceCounts_;
}

std::vector<int>& MeshGeometry::editFaceConnects()
{
    derived_.topologyChanged();
    return faceConnects_;
}

std::vector<PolygonHole>& MeshGeometry::editHoles()
{
    derived_.topologyChanged();
    return holes_;
}

std::vector<MVector>& MeshGeometry::editUserNormals()
{
    derived_.userNormalsChanged();
    return userNormals_;
}

std::vector<char>& MeshGeometry::editUserNormalSet()
{
    derived_.userNormalsChanged();
    return userNormalSet_;
}

void MeshGeometry::setQuadSplit(int split)
{
    if (split == quadSplit_)
        return;
    derived_.triangulationChanged();
    quadSplit_ = split;
}

const std::vector<int>& MeshGeometry::faceOffsets() const
{
    return derived_.faceOffsets(
        [this]
        {
            std::vector<int> offsets(faceCounts_.size());
            int running = 0;
            for (std::size_t i = 0; i < faceCounts_.size(); ++i)
            {
                offsets[i] = running;
                running += faceCounts_[i];
            }
            return offsets;
        });
}

MStatus MeshGeometry::validate() const
{
    long long corners = 0;
    for (int c : faceCounts_)
    {
        if (c < 0)
            return MStatus(MS::kInvalidParameter, "a polygon has a negative corner count");
        corners += c;
    }
    if (corners != static_cast<long long>(faceConnects_.size()))
        return MStatus(MS::kInvalidParameter, "the polygon corner counts do not match the corner list (" +
                                                  std::to_string(corners) + " counted, " +
                                                  std::to_string(faceConnects_.size()) + " given)");
    for (int v : faceConnects_)
        if (v < 0 || v >= numVertices())
            return MStatus(MS::kInvalidParameter, "a polygon corner refers to vertex " + std::to_string(v) + " of " +
                                                      std::to_string(numVertices()));
    MStatus holesValid = validateHoles();
    if (!holesValid)
        return holesValid;
    for (const auto& set : uvSets)
    {
        if (set.u.size() != set.v.size())
            return MStatus(MS::kInvalidParameter, "UV set " + set.name + " has unequal u and v arrays");
        if (!set.counts().empty())
        {
            if (set.counts().size() != faceCounts_.size())
                return MStatus(MS::kInvalidParameter, "UV set " + set.name + " does not assign every polygon");
            long long assigned = 0;
            for (std::size_t p = 0; p < set.counts().size(); ++p)
            {
                if (set.counts()[p] != 0 && set.counts()[p] != faceCounts_[p])
                    return MStatus(MS::kInvalidParameter, "UV set " + set.name + " assigns a partial polygon");
                assigned += set.counts()[p];
            }
            if (assigned != static_cast<long long>(set.ids.size()))
                return MStatus(MS::kInvalidParameter, "UV set " + set.name + " has a wrong number of UV ids");
            for (int id : set.ids)
                if (id < 0 || id >= static_cast<int>(set.u.size()))
                    return MStatus(MS::kInvalidParameter, "UV set " + set.name + " refers to a missing UV");
        }
    }
    return MS::kSuccess;
}

void MeshGeometry::polygonTriangles(int polygon, std::vector<int>& corners) const
{
    corners.clear();
    if (polygon < 0 || polygon >= numPolygons())
        return;
    int n = faceCounts_[static_cast<std::size_t>(polygon)];
    if (n < 3)
        return;
    if (polygonHasHoles(polygon))
    {
        std::vector<int> loops;
        polygonLoops(polygon, loops);
        std::vector<MFloatPoint> corners3d;
        int start = faceOffsets()[static_cast<std::size_t>(polygon)];
        for (int k = 0; k < n; ++k)
            corners3d.push_back(points_[static_cast<std::size_t>(faceConnects_[static_cast<std::size_t>(start + k)])]);
        TriangulateLoops(corners3d, loops, corners);
        return;
    }
    if (n == 4)
    {
        int split = quadSplit_;
        if (split == 2)
        {
            int start = faceOffsets()[static_cast<std::size_t>(polygon)];
            auto p = [&](int k)
            { return points_[static_cast<std::size_t>(faceConnects_[static_cast<std::size_t>(start + k)])]; };
            float d13 = (p(1) - p(3)).length();
            float d02 = (p(0) - p(2)).length();
            split = d13 <= d02 ? 0 : 1;
        }
        if (split == 1)
            corners = {0, 1, 2, 0, 2, 3};
        else
            corners = {0, 1, 3, 3, 1, 2};
        return;
    }
    for (int i = 1; i + 1 < n; ++i)
    {
        corners.push_back(0);
        corners.push_back(i);
        corners.push_back(i + 1);
    }
}

MVector MeshGeometry::polygonNormal(int polygon) const
{
    if (polygon < 0 || polygon >= numPolygons())
        return MVector();
    int start = faceOffsets()[static_cast<std::size_t>(polygon)];
    int n = faceCounts_[static_cast<std::size_t>(polygon)];
    if (polygonHasHoles(polygon))
    {
        std::vector<int> loops;
        polygonLoops(polygon, loops);
        n = loops.front();
    }
    MVector normal;
    for (int k = 0; k < n; ++k)
    {
        const MFloatPoint& a = points_[static_cast<std::size_t>(faceConnects_[static_cast<std::size_t>(start + k)])];
        const MFloatPoint& b =
            points_[static_cast<std::size_t>(faceConnects_[static_cast<std::size_t>(start + (k + 1) % n)])];
        normal.x += (double(a.y) - b.y) * (double(a.z) + b.z);
        normal.y += (double(a.z) - b.z) * (double(a.x) + b.x);
        normal.z += (double(a.x) - b.x) * (double(a.y) + b.y);
    }
    return normal.normal();
}

const std::vector<MVector>& MeshGeometry::vertexNormals(bool angleWeighted) const
{
    return derived_.vertexNormals(angleWeighted, [this, angleWeighted] { return computeVertexNormals(angleWeighted); });
}

std::vector<MVector> MeshGeometry::computeVertexNormals(bool angleWeighted) const
{
    std::vector<MVector> normals(points_.size());
    const auto& offsets = faceOffsets();
    for (int p = 0; p < numPolygons(); ++p)
    {
        int start = offsets[static_cast<std::size_t>(p)];
        int n = faceCounts_[static_cast<std::size_t>(p)];
        MVector faceNormal = polygonNormal(p);
        for (int k = 0; k < n; ++k)
        {
            int v = faceConnects_[static_cast<std::size_t>(start + k)];
            double weight = 1.0;
            const MFloatPoint& c = points_[static_cast<std::size_t>(v)];
            const MFloatPoint& prev = points_[static_cast<std::size_t>(
                faceConnects_[static_cast<std::size_t>(start + previousCorner(p, k))])];
            const MFloatPoint& next =
                points_[static_cast<std::size_t>(faceConnects_[static_cast<std::size_t>(start + nextCorner(p, k))])];
            MVector e1(prev.x - c.x, prev.y - c.y, prev.z - c.z), e2(next.x - c.x, next.y - c.y, next.z - c.z);
            weight = angleWeighted ? e1.angle(e2) : (e1 ^ e2).length();
            normals[static_cast<std::size_t>(v)] += faceNormal * weight;
        }
    }
    for (std::size_t i = 0; i < normals.size(); ++i)
    {
        if (i < userNormals_.size() && i < userNormalSet_.size() && userNormalSet_[i])
            normals[i] = userNormals_[i];
        else
            normals[i] = normals[i].normal();
    }
    return normals;
}

int MeshGeometry::numEdges() const
{
    return derived_.edgeCount([this] { return countEdges(); });
}

int MeshGeometry::countEdges() const
{
    std::vector<std::uint64_t> edges;
    edges.reserve(faceConnects_.size());
    const auto& offsets = faceOffsets();
    for (int p = 0; p < numPolygons(); ++p)
    {
        int start = offsets[static_cast<std::size_t>(p)];
        int n = faceCounts_[static_cast<std::size_t>(p)];
        for (int k = 0; k < n; ++k)
        {
            auto ends = std::minmax(faceConnects_[static_cast<std::size_t>(start + k)],
                                    faceConnects_[static_cast<std::size_t>(start + nextCorner(p, k))]);
            edges.push_back(std::uint64_t(std::uint32_t(ends.first)) << 32 | std::uint32_t(ends.second));
        }
    }
    std::sort(edges.begin(), edges.end());
    return static_cast<int>(std::unique(edges.begin(), edges.end()) - edges.begin());
}

const MeshTriangulation& MeshGeometry::triangulation() const
{
    return derived_.triangulation([this] { return TriangulateMesh(*this); });
}

std::shared_ptr<const TriangleTree> MeshGeometry::triangleTree() const
{
    return derived_.triangleTree(
        [this]
        {
            auto tree = std::make_shared<TriangleTree>();
            tree->build(triangulation(), points_);
            return std::shared_ptr<const TriangleTree>(std::move(tree));
        });
}

namespace
{
bool HoleBefore(const PolygonHole& hole, int polygon)
{
    return hole.polygon < polygon;
}
} // namespace

MStatus MeshGeometry::validateHoles() const
{
    std::vector<int> holeCorners(faceCounts_.size(), 0);
    for (std::size_t h = 0; h < holes_.size(); ++h)
    {
        const PolygonHole& hole = holes_[h];
        if (hole.polygon < 0 || hole.polygon >= numPolygons() || hole.count < 3)
            return MStatus(MS::kInvalidParameter, "hole " + std::to_string(h) + " is not a loop of a polygon");
        if (h > 0 && holes_[h - 1].polygon > hole.polygon)
            return MStatus(MS::kInvalidParameter, "the holes are not in polygon order");
        holeCorners[static_cast<std::size_t>(hole.polygon)] += hole.count;
    }
    for (std::size_t p = 0; p < holeCorners.size(); ++p)
        if (holeCorners[p] > 0 && faceCounts_[p] - holeCorners[p] < 3)
            return MStatus(MS::kInvalidParameter, "polygon " + std::to_string(p) + " has holes but no outer loop");
    return MS::kSuccess;
}

bool MeshGeometry::polygonHasHoles(int polygon) const
{
    if (holes_.empty())
        return false;
    auto it = std::lower_bound(holes_.begin(), holes_.end(), polygon, HoleBefore);
    return it != holes_.end() && it->polygon == polygon;
}

void MeshGeometry::polygonLoops(int polygon, std::vector<int>& sizes) const
{
    sizes.clear();
    if (polygon < 0 || polygon >= numPolygons())
        return;
    int outer = faceCounts_[static_cast<std::size_t>(polygon)];
    sizes.push_back(outer);
    for (auto it = std::lower_bound(holes_.begin(), holes_.end(), polygon, HoleBefore);
         it != holes_.end() && it->polygon == polygon; ++it)
    {
        sizes.push_back(it->count);
        sizes.front() -= it->count;
    }
}

namespace
{
/// The first corner and the size of the loop holding a corner.
void LoopOf(const MeshGeometry& g, int polygon, int corner, int& begin, int& size)
{
    std::vector<int> loops;
    g.polygonLoops(polygon, loops);
    begin = 0;
    for (int loopSize : loops)
    {
        if (corner < begin + loopSize)
        {
            size = loopSize;
            return;
        }
        begin += loopSize;
    }
    size = loops.empty() ? 1 : loops.back();
    begin -= size;
}
} // namespace

int MeshGeometry::nextCorner(int polygon, int corner) const
{
    if (!polygonHasHoles(polygon))
        return (corner + 1) % faceCounts_[static_cast<std::size_t>(polygon)];
    int begin = 0, size = 1;
    LoopOf(*this, polygon, corner, begin, size);
    return begin + (corner - begin + 1) % size;
}

int MeshGeometry::previousCorner(int polygon, int corner) const
{
    if (!polygonHasHoles(polygon))
    {
        int n = faceCounts_[static_cast<std::size_t>(polygon)];
        return (corner + n - 1) % n;
    }
    int begin = 0, size = 1;
    LoopOf(*this, polygon, corner, begin, size);
    return begin + (corner - begin + size - 1) % size;
}

MStatus MeshGeometry::addHoles(int polygon, const std::vector<int>& loopCounts, const std::vector<int>& vertices)
{
    if (polygon < 0 || polygon >= numPolygons())
        return MStatus(MS::kInvalidParameter, "polygon index out of range");
    std::size_t total = 0;
    for (int count : loopCounts)
    {
        if (count < 3)
            return MStatus(MS::kInvalidParameter, "a hole needs at least three corners");
        total += static_cast<std::size_t>(count);
    }
    if (total != vertices.size())
        return MStatus(MS::kInvalidParameter, "the hole corner counts do not match the vertex list");
    for (int v : vertices)
        if (v < 0 || v >= numVertices())
            return MStatus(MS::kInvalidParameter, "a hole corner refers to vertex " + std::to_string(v) + " of " +
                                                      std::to_string(numVertices()));
    auto p = static_cast<std::size_t>(polygon);
    int end = faceOffsets()[p] + faceCounts_[p];
    faceConnects_.insert(faceConnects_.begin() + end, vertices.begin(), vertices.end());
    faceCounts_[p] += static_cast<int>(total);
    auto at = std::upper_bound(holes_.begin(), holes_.end(), polygon,
                               [](int polygon, const PolygonHole& hole) { return polygon < hole.polygon; });
    std::vector<PolygonHole> added;
    for (int count : loopCounts)
        added.push_back(PolygonHole{polygon, count});
    holes_.insert(at, added.begin(), added.end());
    // The polygon's UVs no longer cover its corners: its UVs go, as colours and normals are per vertex.
    for (auto& set : uvSets)
    {
        if (set.counts().size() != faceCounts_.size() || set.counts()[p] == 0)
            continue;
        const int uvStart = set.idOffsets()[p];
        set.ids.erase(set.ids.begin() + uvStart, set.ids.begin() + uvStart + set.counts()[p]);
        set.editCounts()[p] = 0;
    }
    fileEdges.clear();
    derived_.topologyChanged();
    return MS::kSuccess;
}

UVSet* MeshGeometry::findUVSet(const std::string& name)
{
    for (auto& s : uvSets)
        if (s.name == name)
            return &s;
    return nullptr;
}

const UVSet* MeshGeometry::findUVSet(const std::string& name) const
{
    for (const auto& s : uvSets)
        if (s.name == name)
            return &s;
    return nullptr;
}

ColorSet* MeshGeometry::findColorSet(const std::string& name)
{
    for (auto& s : colorSets)
        if (s.name == name)
            return &s;
    return nullptr;
}

// ---- Scene forms ------------------------------------------------------------------------------------------------

namespace
{
void PrintNumber(std::ostream& out, double v)
{
    out << ' ' << std::setprecision(9) << v;
}

/// A count and the integers (ASCII form).
void WriteIntegers(std::ostream& out, const std::vector<int>& values)
{
    out << ' ' << values.size();
    for (int v : values)
        out << ' ' << v;
}

/// A count and the integers (binary form).
void WriteIntegers(BinaryWriter& w, const std::vector<int>& values)
{
    w.u32(static_cast<std::uint32_t>(values.size()));
    for (int v : values)
        w.i32(v);
}

void ReadIntegers(BinaryReader& r, std::vector<int>& values)
{
    values.resize(r.count(4));
    for (auto& v : values)
        v = r.i32();
}

} // namespace

MStatus MeshGeometry::writeASCII(std::ostream& out) const
{
    out << "v " << points_.size();
    for (const auto& p : points_)
    {
        PrintNumber(out, p.x);
        PrintNumber(out, p.y);
        PrintNumber(out, p.z);
    }
    out << " f";
    WriteIntegers(out, faceCounts_);
    WriteIntegers(out, faceConnects_);
    out << " qs " << quadSplit_;
    out << " uv " << uvSets.size();
    for (const auto& s : uvSets)
    {
        out << ' ' << QuoteMel(s.name) << ' ' << s.u.size();
        for (std::size_t i = 0; i < s.u.size(); ++i)
        {
            PrintNumber(out, s.u[i]);
            PrintNumber(out, s.v[i]);
        }
        WriteIntegers(out, s.counts());
        WriteIntegers(out, s.ids);
    }
    out << " cuv " << QuoteMel(currentUVSet);
    out << " cs " << colorSets.size();
    for (const auto& s : colorSets)
    {
        out << ' ' << QuoteMel(s.name) << ' ' << s.colors.size();
        for (std::size_t i = 0; i < s.colors.size(); ++i)
        {
            PrintNumber(out, s.colors[i].r);
            PrintNumber(out, s.colors[i].g);
            PrintNumber(out, s.colors[i].b);
            PrintNumber(out, s.colors[i].a);
            out << ' ' << (i < s.assigned.size() && s.assigned[i] ? 1 : 0);
        }
    }
    out << " ccs " << QuoteMel(currentColorSet);
    int normalCount = 0;
    for (std::size_t i = 0; i < userNormals_.size() && i < userNormalSet_.size(); ++i)
        normalCount += userNormalSet_[i] ? 1 : 0;
    out << " n " << normalCount;
    for (std::size_t i = 0; i < userNormals_.size() && i < userNormalSet_.size(); ++i)
        if (userNormalSet_[i])
        {
            out << ' ' << i;
            PrintNumber(out, userNormals_[i].x);
            PrintNumber(out, userNormals_[i].y);
            PrintNumber(out, userNormals_[i].z);
        }
    out << " bt " << blindDataTypes.size();
    for (const auto& t : blindDataTypes)
    {
        out << ' ' << t.first << ' ' << t.second.longNames.size();
        for (std::size_t i = 0; i < t.second.longNames.size(); ++i)
            out << ' ' << QuoteMel(t.second.longNames[i]) << ' ' << QuoteMel(t.second.shortNames[i]) << ' '
                << QuoteMel(t.second.formats[i]);
    }
    std::size_t values = 0;
    for (const auto& group : blindData)
        for (const auto& component : group.second)
            values += component.second.size();
    out << " bd " << values;
    for (const auto& group : blindData)
        for (const auto& component : group.second)
            for (const auto& value : component.second)
                out << ' ' << group.first.first << ' ' << group.first.second << ' ' << component.first << ' '
                    << QuoteMel(value.first) << ' ' << QuoteMel(value.second);
    // Holes last (values written before holes existed end here).
    if (!holes_.empty())
    {
        out << " h " << holes_.size();
        for (const auto& hole : holes_)
            out << ' ' << hole.polygon << ' ' << hole.count;
    }
    return MS::kSuccess;
}

MStatus MeshGeometry::readASCII(const MArgList& args, unsigned& index)
{
    ArgReader r{args, index};
    MeshGeometry g;
    auto expect = [&](const char* key)
    {
        if (r.ok && r.word() != key)
            r.ok = false;
        return r.ok;
    };
    if (expect("v"))
    {
        int n = r.count(3);
        g.points_.resize(static_cast<std::size_t>(n));
        for (auto& p : g.points_)
        {
            p.x = static_cast<float>(r.number());
            p.y = static_cast<float>(r.number());
            p.z = static_cast<float>(r.number());
        }
    }
    if (expect("f"))
    {
        r.integers(g.faceCounts_);
        r.integers(g.faceConnects_);
    }
    if (expect("qs"))
        g.setQuadSplit(r.integer());
    if (expect("uv"))
    {
        int sets = r.count(4);
        for (int s = 0; s < sets && r.ok; ++s)
        {
            UVSet set;
            set.name = r.word();
            int n = r.count(2);
            set.u.resize(static_cast<std::size_t>(n));
            set.v.resize(static_cast<std::size_t>(n));
            for (int i = 0; i < n; ++i)
            {
                set.u[static_cast<std::size_t>(i)] = static_cast<float>(r.number());
                set.v[static_cast<std::size_t>(i)] = static_cast<float>(r.number());
            }
            r.integers(set.editCounts());
            r.integers(set.ids);
            g.uvSets.push_back(set);
        }
    }
    if (expect("cuv"))
        g.currentUVSet = r.word();
    if (expect("cs"))
    {
        int sets = r.count(2);
        for (int s = 0; s < sets && r.ok; ++s)
        {
            ColorSet set;
            set.name = r.word();
            int n = r.count(5);
            for (int i = 0; i < n; ++i)
            {
                MColor c;
                c.r = static_cast<float>(r.number());
                c.g = static_cast<float>(r.number());
                c.b = static_cast<float>(r.number());
                c.a = static_cast<float>(r.number());
                set.colors.push_back(c);
                set.assigned.push_back(static_cast<char>(r.integer() != 0));
            }
            g.colorSets.push_back(set);
        }
    }
    if (expect("ccs"))
        g.currentColorSet = r.word();
    if (expect("n"))
    {
        int n = r.count(4);
        g.userNormals_.assign(g.points_.size(), MVector());
        g.userNormalSet_.assign(g.points_.size(), 0);
        for (int i = 0; i < n && r.ok; ++i)
        {
            int v = r.integer();
            MVector normal(r.number(), r.number(), r.number());
            if (v < 0 || v >= g.numVertices())
                r.ok = false;
            else
            {
                g.userNormals_[static_cast<std::size_t>(v)] = normal;
                g.userNormalSet_[static_cast<std::size_t>(v)] = 1;
            }
        }
    }
    if (expect("bt"))
    {
        int types = r.count(2);
        for (int t = 0; t < types && r.ok; ++t)
        {
            BlindDataType type;
            type.id = r.integer();
            int n = r.count(3);
            for (int i = 0; i < n; ++i)
            {
                type.longNames.push_back(r.word());
                type.shortNames.push_back(r.word());
                type.formats.push_back(r.word());
            }
            g.blindDataTypes[type.id] = type;
        }
    }
    if (expect("bd"))
    {
        int n = r.count(5);
        for (int i = 0; i < n && r.ok; ++i)
        {
            int componentType = r.integer();
            int typeId = r.integer();
            int component = r.integer();
            std::string name = r.word();
            std::string value = r.word();
            g.blindData[{componentType, typeId}][component][name] = value;
        }
    }
    if (r.ok && r.more() && args.asString(index) == "h")
    {
        ++index;
        int n = r.count(2);
        for (int i = 0; i < n && r.ok; ++i)
        {
            PolygonHole hole;
            hole.polygon = r.integer();
            hole.count = r.integer();
            g.holes_.push_back(hole);
        }
    }
    if (!r.ok)
        return MStatus(MS::kFailure, "the mesh value is damaged");
    MStatus valid = g.validate();
    if (!valid)
        return valid;
    *this = std::move(g);
    return MS::kSuccess;
}

MStatus MeshGeometry::writeBinary(std::ostream& out) const
{
    BinaryWriter w(out);
    w.u32(static_cast<std::uint32_t>(points_.size()));
    for (const auto& p : points_)
    {
        w.f32(p.x);
        w.f32(p.y);
        w.f32(p.z);
    }
    WriteIntegers(w, faceCounts_);
    WriteIntegers(w, faceConnects_);
    w.i32(quadSplit_);
    w.u32(static_cast<std::uint32_t>(uvSets.size()));
    for (const auto& s : uvSets)
    {
        w.str(s.name);
        w.u32(static_cast<std::uint32_t>(s.u.size()));
        for (std::size_t i = 0; i < s.u.size(); ++i)
        {
            w.f32(s.u[i]);
            w.f32(s.v[i]);
        }
        WriteIntegers(w, s.counts());
        WriteIntegers(w, s.ids);
    }
    w.str(currentUVSet);
    w.u32(static_cast<std::uint32_t>(colorSets.size()));
    for (const auto& s : colorSets)
    {
        w.str(s.name);
        w.u32(static_cast<std::uint32_t>(s.colors.size()));
        for (std::size_t i = 0; i < s.colors.size(); ++i)
        {
            w.f32(s.colors[i].r);
            w.f32(s.colors[i].g);
            w.f32(s.colors[i].b);
            w.f32(s.colors[i].a);
            w.u8(i < s.assigned.size() && s.assigned[i] ? 1 : 0);
        }
    }
    w.str(currentColorSet);
    std::vector<std::size_t> set;
    for (std::size_t i = 0; i < userNormals_.size() && i < userNormalSet_.size(); ++i)
        if (userNormalSet_[i])
            set.push_back(i);
    w.u32(static_cast<std::uint32_t>(set.size()));
    for (std::size_t i : set)
    {
        w.u32(static_cast<std::uint32_t>(i));
        w.f64(userNormals_[i].x);
        w.f64(userNormals_[i].y);
        w.f64(userNormals_[i].z);
    }
    w.u32(static_cast<std::uint32_t>(blindDataTypes.size()));
    for (const auto& t : blindDataTypes)
    {
        w.i32(t.first);
        w.u32(static_cast<std::uint32_t>(t.second.longNames.size()));
        for (std::size_t i = 0; i < t.second.longNames.size(); ++i)
        {
            w.str(t.second.longNames[i]);
            w.str(t.second.shortNames[i]);
            w.str(t.second.formats[i]);
        }
    }
    std::uint32_t values = 0;
    for (const auto& group : blindData)
        for (const auto& component : group.second)
            values += static_cast<std::uint32_t>(component.second.size());
    w.u32(values);
    for (const auto& group : blindData)
        for (const auto& component : group.second)
            for (const auto& value : component.second)
            {
                w.i32(group.first.first);
                w.i32(group.first.second);
                w.i32(component.first);
                w.str(value.first);
                w.str(value.second);
            }
    // The edges of the file the mesh was read from, then the holes (older values end before them).
    WriteIntegers(w, fileEdges);
    std::vector<int> holeValues;
    for (const auto& hole : holes_)
        holeValues.insert(holeValues.end(), {hole.polygon, hole.count});
    WriteIntegers(w, holeValues);
    return w.good() ? MS::kSuccess : MS::kFailure;
}

MStatus MeshGeometry::readBinary(const char* data, std::size_t size)
{
    BinaryReader r(data, size);
    MeshGeometry g;
    std::uint32_t n = r.count(12);
    g.points_.resize(n);
    for (auto& p : g.points_)
    {
        p.x = r.f32();
        p.y = r.f32();
        p.z = r.f32();
    }
    ReadIntegers(r, g.faceCounts_);
    ReadIntegers(r, g.faceConnects_);
    g.setQuadSplit(r.i32());
    n = r.count(16);
    for (std::uint32_t s = 0; s < n && r.ok(); ++s)
    {
        UVSet set;
        set.name = r.str();
        std::uint32_t k = r.count(8);
        set.u.resize(k);
        set.v.resize(k);
        for (std::uint32_t i = 0; i < k; ++i)
        {
            set.u[i] = r.f32();
            set.v[i] = r.f32();
        }
        ReadIntegers(r, set.editCounts());
        ReadIntegers(r, set.ids);
        g.uvSets.push_back(set);
    }
    g.currentUVSet = r.str();
    n = r.count(8);
    for (std::uint32_t s = 0; s < n && r.ok(); ++s)
    {
        ColorSet set;
        set.name = r.str();
        std::uint32_t k = r.count(17);
        for (std::uint32_t i = 0; i < k; ++i)
        {
            MColor c;
            c.r = r.f32();
            c.g = r.f32();
            c.b = r.f32();
            c.a = r.f32();
            set.colors.push_back(c);
            set.assigned.push_back(static_cast<char>(r.u8()));
        }
        g.colorSets.push_back(set);
    }
    g.currentColorSet = r.str();
    n = r.count(28);
    g.userNormals_.assign(g.points_.size(), MVector());
    g.userNormalSet_.assign(g.points_.size(), 0);
    for (std::uint32_t i = 0; i < n && r.ok(); ++i)
    {
        std::uint32_t v = r.u32();
        MVector normal;
        normal.x = r.f64();
        normal.y = r.f64();
        normal.z = r.f64();
        if (v >= g.points_.size())
            return MStatus(MS::kFailure, "the mesh value has a normal for a missing vertex");
        g.userNormals_[v] = normal;
        g.userNormalSet_[v] = 1;
    }
    n = r.count(8);
    for (std::uint32_t t = 0; t < n && r.ok(); ++t)
    {
        BlindDataType type;
        type.id = r.i32();
        std::uint32_t k = r.count(12);
        for (std::uint32_t i = 0; i < k; ++i)
        {
            type.longNames.push_back(r.str());
            type.shortNames.push_back(r.str());
            type.formats.push_back(r.str());
        }
        g.blindDataTypes[type.id] = type;
    }
    n = r.count(20);
    for (std::uint32_t i = 0; i < n && r.ok(); ++i)
    {
        int componentType = r.i32();
        int typeId = r.i32();
        int component = r.i32();
        std::string name = r.str();
        std::string value = r.str();
        g.blindData[{componentType, typeId}][component][name] = value;
    }
    if (r.ok() && r.remaining() > 0)
        ReadIntegers(r, g.fileEdges);
    if (r.ok() && r.remaining() > 0)
    {
        std::vector<int> holeValues;
        ReadIntegers(r, holeValues);
        for (std::size_t i = 0; i + 1 < holeValues.size(); i += 2)
            g.holes_.push_back(PolygonHole{holeValues[i], holeValues[i + 1]});
        if (holeValues.size() % 2 != 0)
            return MStatus(MS::kFailure, "the mesh value is damaged");
    }
    if (!r.ok() || r.remaining() != 0)
        return MStatus(MS::kFailure, "the mesh value is damaged");
    MStatus valid = g.validate();
    if (!valid)
        return valid;
    *this = std::move(g);
    return MS::kSuccess;
}

} // namespace MayaHost
