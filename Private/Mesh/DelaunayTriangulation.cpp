// Quantising and de-duplicating the points, finding the affine dimension of the sites, triangulating them through
// the outside component, and closing the triangulation with the point at infinity and neighbour links.
#include "Private/Mesh/DelaunayTriangulation.h"

#include "NativeTools/Assert.h"
#include "Private/Mesh/QhullDelaunay.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>
#include <functional>
#include <limits>
#include <numeric>
#include <stdexcept>
#include <unordered_set>
#include <utility>

namespace Zantiv::Hirsuvel
{

namespace
{

struct Site
{
    double c[3];
};

struct SiteHash
{
    std::size_t operator()(const Site& site) const
    {
        std::size_t seed = 0;
        for (double value : site.c)
        {
            seed ^= std::hash<double>()(value) + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2);
        }
        return seed;
    }
};

struct SiteEqual
{
    bool operator()(const Site& a, const Site& b) const
    {
        return a.c[0] == b.c[0] && a.c[1] == b.c[1] && a.c[2] == b.c[2];
    }
};

/// Sign tests on sites. Sites are integers in double form; while every coordinate stays within 2^31 the tests are
/// exact (64-bit differences, 128-bit products), beyond that they use doubles with a relative tolerance.
class SiteGeometry
{
public:
    SiteGeometry(const std::vector<Site>& sites, int dimensionCount)
        : sites_(sites)
        , dimensionCount_(dimensionCount)
    {
        double largest = 0.0;
        for (const Site& site : sites)
        {
            for (int k = 0; k < dimensionCount; ++k)
            {
                largest = std::max(largest, std::abs(site.c[k]));
            }
        }
        exact_ = largest <= 2147483648.0;
    }

    /// The two sites differ in a triangulated coordinate.
    bool Differ(int a, int b) const
    {
        for (int k = 0; k < dimensionCount_; ++k)
        {
            if (sites_[a].c[k] != sites_[b].c[k])
            {
                return true;
            }
        }
        return false;
    }

    /// Sites o, a and b do not lie on one line.
    bool SpanPlane(int o, int a, int b) const
    {
        if (exact_)
        {
            const I128 u[3] = {Diff(a, o, 0), Diff(a, o, 1), Diff(a, o, 2)};
            const I128 v[3] = {Diff(b, o, 0), Diff(b, o, 1), Diff(b, o, 2)};
            const I128 z = u[0] * v[1] - u[1] * v[0];
            if (dimensionCount_ == 2)
            {
                return z != 0;
            }
            return z != 0 || u[1] * v[2] - u[2] * v[1] != 0 || u[2] * v[0] - u[0] * v[2] != 0;
        }
        double u[3];
        double v[3];
        DoubleDiffs(a, o, u);
        DoubleDiffs(b, o, v);
        const double scale = Length(u) * Length(v) * 1e-12;
        const double cross[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
        if (dimensionCount_ == 2)
        {
            return std::abs(cross[2]) > scale;
        }
        return Length(cross) > scale;
    }

    /// Sites o, a, b and c do not lie in one plane (three dimensions only).
    bool SpanSpace(int o, int a, int b, int c) const
    {
        if (exact_)
        {
            const I128 u[3] = {Diff(a, o, 0), Diff(a, o, 1), Diff(a, o, 2)};
            const I128 v[3] = {Diff(b, o, 0), Diff(b, o, 1), Diff(b, o, 2)};
            const I128 w[3] = {Diff(c, o, 0), Diff(c, o, 1), Diff(c, o, 2)};
            const I128 cross[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
            return cross[0] * w[0] + cross[1] * w[1] + cross[2] * w[2] != 0;
        }
        double u[3];
        double v[3];
        double w[3];
        DoubleDiffs(a, o, u);
        DoubleDiffs(b, o, v);
        DoubleDiffs(c, o, w);
        const double cross[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
        const double volume = cross[0] * w[0] + cross[1] * w[1] + cross[2] * w[2];
        return std::abs(volume) > Length(u) * Length(v) * Length(w) * 1e-12;
    }

    /// Position of a site along the direction from site o to site a (for collinear sites).
    long double Along(int o, int a, int s) const
    {
        long double sum = 0.0L;
        for (int k = 0; k < dimensionCount_; ++k)
        {
            sum += static_cast<long double>(sites_[s].c[k] - sites_[o].c[k]) *
                   static_cast<long double>(sites_[a].c[k] - sites_[o].c[k]);
        }
        return sum;
    }

private:
    using I128 = __int128;

    I128 Diff(int a, int b, int k) const
    {
        return static_cast<I128>(static_cast<long long>(sites_[a].c[k]) - static_cast<long long>(sites_[b].c[k]));
    }

    void DoubleDiffs(int a, int b, double* out) const
    {
        for (int k = 0; k < 3; ++k)
        {
            out[k] = k < dimensionCount_ ? sites_[a].c[k] - sites_[b].c[k] : 0.0;
        }
    }

    static double Length(const double* v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

    const std::vector<Site>& sites_;
    int dimensionCount_;
    bool exact_ = true;
};

/// Affine dimension (0 to dimensionCount) of the sites and the sites that span it.
int FindAffineDimension(const SiteGeometry& geometry, int siteCount, int dimensionCount, std::array<int, 4>& basis)
{
    basis = {0, 0, 0, 0};
    int dimension = 0;
    for (int s = 1; s < siteCount && dimension < dimensionCount; ++s)
    {
        bool extends = false;
        switch (dimension)
        {
        case 0:
            extends = geometry.Differ(basis[0], s);
            break;
        case 1:
            extends = geometry.SpanPlane(basis[0], basis[1], s);
            break;
        default:
            extends = geometry.SpanSpace(basis[0], basis[1], basis[2], s);
            break;
        }
        if (extends)
        {
            basis[static_cast<std::size_t>(++dimension)] = s;
        }
    }
    return dimension;
}

/// Cells of collinear sites: consecutive sites along the line (sites at one position count once).
std::vector<std::array<int, 4>> GetCollinearCells(const SiteGeometry& geometry, int siteCount, int o, int a)
{
    std::vector<std::pair<long double, int>> order;
    order.reserve(static_cast<std::size_t>(siteCount));
    for (int s = 0; s < siteCount; ++s)
    {
        order.emplace_back(geometry.Along(o, a, s), s);
    }
    std::sort(order.begin(), order.end());
    // Sites that share a position count once: the sort puts the lowest index first, and it stands for the others.
    std::vector<std::array<int, 4>> cells;
    for (std::size_t k = 1, kept = 0; k < order.size(); ++k)
    {
        if (order[k].first == order[kept].first)
        {
            continue;
        }
        const int a = order[kept].second;
        const int b = order[k].second;
        cells.push_back({std::min(a, b), std::max(a, b), 0, 0});
        kept = k;
    }
    return cells;
}

/// One face of a simplex: its vertices without the vertex of one slot, sorted and padded.
struct FaceRecord
{
    std::array<int, 3> key;
    int simplex;
    int slot;

    bool operator<(const FaceRecord& other) const
    {
        if (key != other.key)
        {
            return key < other.key;
        }
        if (simplex != other.simplex)
        {
            return simplex < other.simplex;
        }
        return slot < other.slot;
    }
};

FaceRecord MakeFaceRecord(const std::array<int, 4>& vertices, int cdim, int simplex, int slot)
{
    FaceRecord record{{INT_MAX, INT_MAX, INT_MAX}, simplex, slot};
    int count = 0;
    for (int k = 0; k < cdim; ++k)
    {
        if (k != slot)
        {
            record.key[static_cast<std::size_t>(count++)] = vertices[static_cast<std::size_t>(k)];
        }
    }
    // At most three values (the padding sorts last): a small exchange network.
    std::array<int, 3>& key = record.key;
    if (key[0] > key[1])
    {
        std::swap(key[0], key[1]);
    }
    if (key[1] > key[2])
    {
        std::swap(key[1], key[2]);
    }
    if (key[0] > key[1])
    {
        std::swap(key[0], key[1]);
    }
    return record;
}

/// Links cells that share a face by sorting their faces; -1 where a face belongs to one cell only (a convex-hull
/// facet). False when a face is shared by more than two cells.
bool LinkCellsByFaces(int cdim, const std::vector<std::array<int, 4>>& vertices, std::vector<std::array<int, 4>>& links)
{
    const int cellCount = static_cast<int>(vertices.size());
    links.assign(vertices.size(), {-1, -1, -1, -1});
    std::vector<FaceRecord> records;
    records.reserve(static_cast<std::size_t>(cellCount) * static_cast<std::size_t>(cdim));
    for (int s = 0; s < cellCount; ++s)
    {
        for (int slot = 0; slot < cdim; ++slot)
        {
            records.push_back(MakeFaceRecord(vertices[static_cast<std::size_t>(s)], cdim, s, slot));
        }
    }
    std::sort(records.begin(), records.end());
    for (std::size_t k = 0; k < records.size();)
    {
        std::size_t end = k + 1;
        while (end < records.size() && records[end].key == records[k].key)
        {
            ++end;
        }
        if (end - k == 2)
        {
            links[static_cast<std::size_t>(records[k].simplex)][static_cast<std::size_t>(records[k].slot)] =
                records[k + 1].simplex;
            links[static_cast<std::size_t>(records[k + 1].simplex)][static_cast<std::size_t>(records[k + 1].slot)] =
                records[k].simplex;
        }
        else if (end - k > 2)
        {
            return false;
        }
        k = end;
    }
    return true;
}

/// Closes linked finite cells (-1 on their convex-hull facets) with the point at infinity: one simplex per hull
/// facet, in the order of the cells and their slots, linked to its cell and to the simplices on the facet's edges.
/// False when the hull facets do not close up (an edge on other than two of them).
bool CloseTriangulation(int cdim, std::vector<std::array<int, 4>>& vertices, std::vector<std::array<int, 4>>& links)
{
    const int finiteCount = static_cast<int>(vertices.size());
    for (int simplex = 0; simplex < finiteCount; ++simplex)
    {
        for (int slot = 0; slot < cdim; ++slot)
        {
            if (links[static_cast<std::size_t>(simplex)][static_cast<std::size_t>(slot)] >= 0)
            {
                continue;
            }
            std::array<int, 4> infinite = vertices[static_cast<std::size_t>(simplex)];
            infinite[static_cast<std::size_t>(slot)] = -1;
            const int index = static_cast<int>(vertices.size());
            vertices.push_back(infinite);
            links.push_back({-1, -1, -1, -1});
            links.back()[static_cast<std::size_t>(slot)] = simplex;
            links[static_cast<std::size_t>(simplex)][static_cast<std::size_t>(slot)] = index;
        }
    }

    std::vector<FaceRecord> records;
    for (int s = finiteCount; s < static_cast<int>(vertices.size()); ++s)
    {
        for (int slot = 0; slot < cdim; ++slot)
        {
            if (vertices[static_cast<std::size_t>(s)][static_cast<std::size_t>(slot)] != -1)
            {
                records.push_back(MakeFaceRecord(vertices[static_cast<std::size_t>(s)], cdim, s, slot));
            }
        }
    }
    std::sort(records.begin(), records.end());
    if (records.size() % 2 != 0)
    {
        return false;
    }
    for (std::size_t k = 0; k < records.size(); k += 2)
    {
        if (records[k].key != records[k + 1].key || (k + 2 < records.size() && records[k + 2].key == records[k].key))
        {
            return false;
        }
        links[static_cast<std::size_t>(records[k].simplex)][static_cast<std::size_t>(records[k].slot)] =
            records[k + 1].simplex;
        links[static_cast<std::size_t>(records[k + 1].simplex)][static_cast<std::size_t>(records[k + 1].slot)] =
            records[k].simplex;
    }

    for (const std::array<int, 4>& simplexLinks : links)
    {
        for (int slot = 0; slot < cdim; ++slot)
        {
            if (simplexLinks[static_cast<std::size_t>(slot)] < 0)
            {
                return false;
            }
        }
    }
    return true;
}

/// The cells of sites of dimension 0 or 1, or of dimension + 1 sites: no choice to make.
std::vector<std::array<int, 4>> GetUniqueCells(const SiteGeometry& geometry, int siteCount, int dimension,
                                               const std::array<int, 4>& basis)
{
    if (dimension == 0)
    {
        return {{0, 0, 0, 0}};
    }
    if (dimension == 1)
    {
        return GetCollinearCells(geometry, siteCount, basis[0], basis[1]);
    }
    std::array<int, 4> cell = {0, 0, 0, 0};
    std::iota(cell.begin(), cell.begin() + siteCount, 0);
    return {cell};
}

/// The linked finite cells of sites of the given affine dimension, through the outside component where a choice
/// exists.
bool GetFiniteCells(const std::vector<Site>& sites, const SiteGeometry& geometry, int dimension, bool planar,
                    const std::array<int, 4>& basis, DelaunayCells& cells)
{
    const int siteCount = static_cast<int>(sites.size());
    cells.Clear();
    if (dimension <= 1 || siteCount == dimension + 1)
    {
        cells.sites = GetUniqueCells(geometry, siteCount, dimension, basis);
        return !cells.sites.empty() && LinkCellsByFaces(dimension + 1, cells.sites, cells.neighbours);
    }

    std::vector<double> coordinates;
    if (dimension == 2 && !planar)
    {
        // Coplanar sites in space: orthonormal coordinates in their plane keep the circles of the plane.
        const Site& o = sites[static_cast<std::size_t>(basis[0])];
        double e1[3];
        double e2[3];
        double n[3];
        double d2[3];
        for (int k = 0; k < 3; ++k)
        {
            e1[k] = sites[static_cast<std::size_t>(basis[1])].c[k] - o.c[k];
            d2[k] = sites[static_cast<std::size_t>(basis[2])].c[k] - o.c[k];
        }
        n[0] = e1[1] * d2[2] - e1[2] * d2[1];
        n[1] = e1[2] * d2[0] - e1[0] * d2[2];
        n[2] = e1[0] * d2[1] - e1[1] * d2[0];
        e2[0] = n[1] * e1[2] - n[2] * e1[1];
        e2[1] = n[2] * e1[0] - n[0] * e1[2];
        e2[2] = n[0] * e1[1] - n[1] * e1[0];
        const double l1 = std::sqrt(e1[0] * e1[0] + e1[1] * e1[1] + e1[2] * e1[2]);
        const double l2 = std::sqrt(e2[0] * e2[0] + e2[1] * e2[1] + e2[2] * e2[2]);
        coordinates.reserve(static_cast<std::size_t>(siteCount) * 2);
        for (const Site& site : sites)
        {
            const double d[3] = {site.c[0] - o.c[0], site.c[1] - o.c[1], site.c[2] - o.c[2]};
            coordinates.push_back((d[0] * e1[0] + d[1] * e1[1] + d[2] * e1[2]) / l1);
            coordinates.push_back((d[0] * e2[0] + d[1] * e2[1] + d[2] * e2[2]) / l2);
        }
        return ComputeDelaunayCells(2, std::move(coordinates), siteCount, cells);
    }

    // Full-dimensional sites: centred on their box, which keeps them exact and well conditioned.
    const int dimensionCount = planar ? 2 : 3;
    double centre[3] = {0.0, 0.0, 0.0};
    for (int k = 0; k < dimensionCount; ++k)
    {
        double low = sites[0].c[k];
        double high = sites[0].c[k];
        for (const Site& site : sites)
        {
            low = std::min(low, site.c[k]);
            high = std::max(high, site.c[k]);
        }
        centre[k] = std::round(low + (high - low) * 0.5);
    }
    coordinates.reserve(static_cast<std::size_t>(siteCount) * static_cast<std::size_t>(dimensionCount));
    for (const Site& site : sites)
    {
        for (int k = 0; k < dimensionCount; ++k)
        {
            coordinates.push_back(site.c[k] - centre[k]);
        }
    }
    return ComputeDelaunayCells(dimensionCount, std::move(coordinates), siteCount, cells);
}

} // namespace

std::vector<Simplex> GetDelaunayTriangulation(const std::vector<Geometry::Vector3>& points,
                                              std::vector<int>& duplicatePointIndices, int& cdim, float coordinateScale,
                                              bool planar)
{
    if (!(points.size() <= size_t(std::numeric_limits<SimplexPointIndices::value_type>::max())))
    {
        RaiseAssertFailure<std::logic_error>(
            "points.size() <= size_t( std::numeric_limits<SimplexPointIndices::value_type>::max() )", "",
            ZANTIV_LOCATION);
    }
    cdim = -1;
    if (points.empty())
    {
        return {};
    }

    // Quantise and de-duplicate, in input order.
    const double scale = static_cast<double>(coordinateScale);
    std::unordered_set<Site, SiteHash, SiteEqual> siteSet;
    std::vector<Site> sites;
    std::vector<int> siteToPointMap;
    siteSet.reserve(points.size());
    sites.reserve(points.size());
    siteToPointMap.reserve(points.size());
    bool hasDuplicates = false;
    for (std::size_t i = 0; i < points.size(); ++i)
    {
        Site site;
        for (int k = 0; k < 3; ++k)
        {
            // Adding +0 turns -0 into +0, so both hash and compare alike.
            site.c[k] = std::round(static_cast<double>(points[i][k]) * scale) + 0.0;
            if (!std::isfinite(site.c[k]))
            {
                return {};
            }
        }
        if (siteSet.insert(site).second)
        {
            sites.push_back(site);
            siteToPointMap.push_back(static_cast<int>(i));
        }
        else
        {
            duplicatePointIndices.push_back(static_cast<int>(i));
            hasDuplicates = true;
        }
    }
    if (!hasDuplicates)
    {
        if (!(siteToPointMap.back() == int(points.size() - 1)))
        {
            RaiseAssertFailure<std::logic_error>("siteToPointMap.back() == int( points.size() - 1 )", "",
                                                 ZANTIV_LOCATION);
        }
        siteToPointMap.clear();
    }

    const int dimensionCount = planar ? 2 : 3;
    const SiteGeometry geometry(sites, dimensionCount);
    std::array<int, 4> basis;
    const int dimension = FindAffineDimension(geometry, static_cast<int>(sites.size()), dimensionCount, basis);
    const int resultDimension = dimension + 1;
    ZANTIV_REQUIRE(resultDimension >= 1 && resultDimension <= 4, std::logic_error);

    DelaunayCells cells;
    if (!GetFiniteCells(sites, geometry, dimension, planar, basis, cells))
    {
        return {};
    }
    std::vector<std::array<int, 4>>& vertices = cells.sites;
    std::vector<std::array<int, 4>>& links = cells.neighbours;
    if (!CloseTriangulation(resultDimension, vertices, links))
    {
        return {};
    }

    std::vector<Simplex> result(vertices.size());
    for (std::size_t s = 0; s < vertices.size(); ++s)
    {
        Simplex& simplex = result[s];
        for (std::size_t slot = 0; slot < 4; ++slot)
        {
            const bool used = static_cast<int>(slot) < resultDimension;
            int value = used ? vertices[s][slot] : 0;
            if (value >= 0 && !siteToPointMap.empty())
            {
                value = siteToPointMap[static_cast<std::size_t>(value)];
            }
            simplex.pointIndices[slot] = value;
            simplex.neighbors[slot] = used ? &result[static_cast<std::size_t>(links[s][slot])] : nullptr;
        }
    }
    cdim = resultDimension;
    return result;
}

} // namespace Zantiv::Hirsuvel
