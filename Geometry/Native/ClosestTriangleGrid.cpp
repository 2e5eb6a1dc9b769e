// Lower bounds on the distances from a point to a mesh's triangles, from a uniform grid of the triangles within
// reach of each cell.
#include "Geometry/Native/ClosestTriangleGrid.h"

#include "Geometry/Native/TriangleDistanceEstimate.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Zantiv::Geometry
{

struct ClosestTriangleGrid::FaceInfo
{
    std::uint32_t face;
    Vector3 corners[3];
    Vector3 low;
    Vector3 high;
    float margin;
};

namespace
{

// Cells are this many times the median triangle's longest box side, and reach a quarter of a cell beyond.
constexpr double GridCellsPerExtent = 0.5;
constexpr double GridReachPerCell = 0.25;
// How far beyond the reach a triangle is listed, so that the rounding of a point's cell cannot lose one.
constexpr double GridListingSlack = 1.01;

// (l0 l1 + l1 l2 + l2 l0) / |n| for the edge lengths l and the normal n: about 3.5 for an equilateral triangle,
// growing as the triangle thins; the rounding of its normal and of distances to it grows with it.
double GridThinness(const Vector3& a, const Vector3& b, const Vector3& c)
{
    const double e[3][3] = {{double(b[0]) - a[0], double(b[1]) - a[1], double(b[2]) - a[2]},
                            {double(c[0]) - b[0], double(c[1]) - b[1], double(c[2]) - b[2]},
                            {double(a[0]) - c[0], double(a[1]) - c[1], double(a[2]) - c[2]}};
    double length[3];
    for (int k = 0; k < 3; ++k)
    {
        length[k] = std::sqrt(e[k][0] * e[k][0] + e[k][1] * e[k][1] + e[k][2] * e[k][2]);
    }
    const double n[3] = {e[0][1] * e[1][2] - e[0][2] * e[1][1], e[0][2] * e[1][0] - e[0][0] * e[1][2],
                         e[0][0] * e[1][1] - e[0][1] * e[1][0]};
    const double area = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    return (length[0] * length[1] + length[1] * length[2] + length[2] * length[0]) / area;
}

float GridLongestEdge(const Vector3& a, const Vector3& b, const Vector3& c)
{
    return std::max({(b - a).length(), (c - b).length(), (a - c).length()});
}

} // namespace

ClosestTriangleGrid::ClosestTriangleGrid(const IndexedTriangles& mesh)
{
    const std::size_t count = mesh.faces.size();
    if (count == 0 || count >= (std::size_t(1) << 31))
    {
        return;
    }
    std::vector<FaceInfo> infos;
    infos.reserve(count);
    std::vector<float> extents;
    extents.reserve(count);
    std::vector<double> thinness;
    thinness.reserve(count);
    double scale = 0.0;
    for (std::size_t f = 0; f < count; ++f)
    {
        FaceInfo info;
        info.face = std::uint32_t(f);
        for (int k = 0; k < 3; ++k)
        {
            info.corners[k] = mesh.vertices[std::size_t(mesh.faces[f][std::size_t(k)])];
            for (int axis = 0; axis < 3; ++axis)
            {
                if (!std::isfinite(info.corners[k][axis]))
                {
                    return;
                }
                scale = std::max(scale, double(std::abs(info.corners[k][axis])));
            }
        }
        const Vector3& a = info.corners[0];
        const Vector3& b = info.corners[1];
        const Vector3& c = info.corners[2];
        // The tree's triangle rule gives no point for a triangle whose normal rounds to zero: it never answers.
        if ((b - a).cross(c - b) == Vector3(0.0f, 0.0f, 0.0f))
        {
            continue;
        }
        for (int axis = 0; axis < 3; ++axis)
        {
            info.low[axis] = std::min({a[axis], b[axis], c[axis]});
            info.high[axis] = std::max({a[axis], b[axis], c[axis]});
        }
        extents.push_back(
            std::max({info.high[0] - info.low[0], info.high[1] - info.low[1], info.high[2] - info.low[2]}));
        thinness.push_back(GridThinness(a, b, c));
        infos.push_back(info);
    }
    if (infos.empty())
    {
        return;
    }
    std::vector<float> sorted = extents;
    std::nth_element(sorted.begin(), sorted.begin() + std::ptrdiff_t(sorted.size() / 2), sorted.end());
    const double cellSize = GridCellsPerExtent * double(sorted[sorted.size() / 2]);
    reach_ = float(GridReachPerCell * cellSize);
    if (!(reach_ > 0.0f) || !std::isfinite(reach_))
    {
        return;
    }
    faceMargins_.assign(count, std::numeric_limits<float>::infinity());
    // The rounding of the tree's and the grid's distances, as a few units in the last place of the coordinates,
    // grown by the triangle's thinness: its normal's direction and the sides it finds a point on round with it.
    const double coordinates = scale + 2.0 * cellSize;
    for (std::size_t i = 0; i < infos.size(); ++i)
    {
        const Vector3* corners = infos[i].corners;
        const double reachOfEdges = double(reach_) + double(GridLongestEdge(corners[0], corners[1], corners[2]));
        const double margin =
            32.0 * double(FLT_EPSILON) * (coordinates + thinness[i] * thinness[i] * (coordinates + reachOfEdges));
        if (!(margin < 0.25 * double(reach_)))
        {
            return; // a triangle too thin to measure with margin: the grid proves nothing
        }
        infos[i].margin = float(margin);
        largestMargin_ = std::max(largestMargin_, infos[i].margin);
        faceMargins_[infos[i].face] = infos[i].margin;
    }
    if (Layout(infos, cellSize))
    {
        Fill(infos);
    }
    if (cellStart_.empty())
    {
        faceMargins_.clear();
    }
}

bool ClosestTriangleGrid::Layout(const std::vector<FaceInfo>& faces, double cellSize)
{
    double low[3];
    double high[3];
    for (int axis = 0; axis < 3; ++axis)
    {
        low[axis] = std::numeric_limits<double>::infinity();
        high[axis] = -std::numeric_limits<double>::infinity();
    }
    for (const FaceInfo& info : faces)
    {
        for (int axis = 0; axis < 3; ++axis)
        {
            low[axis] = std::min(low[axis], double(info.low[axis]));
            high[axis] = std::max(high[axis], double(info.high[axis]));
        }
    }
    const double border = 2.0 * GridListingSlack * double(reach_);
    // A sparse mesh would ask for many empty cells: they grow until the grid is a few times the triangle count.
    const double cellLimit = 64.0 * double(faces.size()) + 65536.0;
    for (int attempt = 0; attempt < 64; ++attempt)
    {
        double cells = 1.0;
        for (int axis = 0; axis < 3; ++axis)
        {
            origin_[axis] = low[axis] - border;
            dims_[axis] = (long long)std::floor((high[axis] - low[axis] + 2.0 * border) / cellSize) + 1;
            cells *= double(dims_[axis]);
        }
        if (cells <= cellLimit)
        {
            inverseCell_ = 1.0 / cellSize;
            return true;
        }
        cellSize *= std::cbrt(cells / cellLimit) * 1.01;
    }
    return false;
}

void ClosestTriangleGrid::Fill(const std::vector<FaceInfo>& faces)
{
    const long long cellCount = dims_[0] * dims_[1] * dims_[2];
    const double listing = GridListingSlack * double(reach_);
    long long first[3];
    long long last[3];
    // The cells within reach of a face, as index ranges per axis; returns how many.
    const auto range = [&](const FaceInfo& info)
    {
        double cells = 1.0;
        for (int axis = 0; axis < 3; ++axis)
        {
            const double from = std::floor((double(info.low[axis]) - listing - origin_[axis]) * inverseCell_);
            const double to = std::floor((double(info.high[axis]) + listing - origin_[axis]) * inverseCell_);
            first[axis] = std::max(0LL, (long long)from);
            last[axis] = std::min(dims_[axis] - 1, (long long)to);
            cells *= double(last[axis] - first[axis] + 1);
        }
        return cells;
    };
    double entries = 0.0;
    for (const FaceInfo& info : faces)
    {
        entries += range(info);
    }
    // Triangles far larger than the cells would list themselves in too many: the grid then proves nothing.
    if (entries > 64.0 * double(faces.size()) + double(cellCount) || entries > 1e9)
    {
        return;
    }
    const auto forCells = [&](const FaceInfo& info, auto&& visit)
    {
        range(info);
        for (long long z = first[2]; z <= last[2]; ++z)
        {
            for (long long y = first[1]; y <= last[1]; ++y)
            {
                for (long long x = first[0]; x <= last[0]; ++x)
                {
                    visit(std::size_t((z * dims_[1] + y) * dims_[0] + x));
                }
            }
        }
    };
    std::vector<std::uint32_t> counts(std::size_t(cellCount), 0u);
    for (const FaceInfo& info : faces)
    {
        forCells(info, [&](std::size_t cell) { ++counts[cell]; });
    }
    // The rows of the faces, then the row that pads the lists.
    faceRows_.resize(faces.size() + 1);
    for (std::size_t i = 0; i < faces.size(); ++i)
    {
        const FaceInfo& info = faces[i];
        float values[12];
        for (int corner = 0; corner < 3; ++corner)
        {
            for (int axis = 0; axis < 3; ++axis)
            {
                values[3 * corner + axis] = info.corners[corner][axis];
            }
        }
        values[9] = info.margin;
        std::memcpy(&values[10], &info.face, sizeof(float));
        values[11] = 0.0f;
        std::memcpy(faceRows_[i].row, values, sizeof(values));
    }
    FaceRows& padding = faceRows_.back();
    std::fill_n(&padding.row[0][0], 12, std::numeric_limits<float>::max());
    padding.row[2][1] = 0.0f;
    const std::uint32_t paddingRow = std::uint32_t(faces.size());
    paddingRow_ = paddingRow;
    std::vector<std::uint32_t> cellStart(std::size_t(cellCount) + 1, 0u);
    std::size_t listed = 0;
    for (std::size_t cell = 0; cell < std::size_t(cellCount); ++cell)
    {
        cellStart[cell] = std::uint32_t(listed);
        listed += (counts[cell] + 3) / 4 * 4;
    }
    cellStart[std::size_t(cellCount)] = std::uint32_t(listed);
    cellFaces_.assign(listed, paddingRow);
    std::fill(counts.begin(), counts.end(), 0u); // now the entries filled per cell
    for (std::size_t i = 0; i < faces.size(); ++i)
    {
        forCells(faces[i], [&](std::size_t cell) { cellFaces_[cellStart[cell] + counts[cell]++] = std::uint32_t(i); });
    }
    cellStart_ = std::move(cellStart);
}

long long ClosestTriangleGrid::CellOf(const Vector3& point) const
{
    long long index[3];
    for (int axis = 0; axis < 3; ++axis)
    {
        const double cell = std::floor((double(point[axis]) - origin_[axis]) * inverseCell_);
        if (!(cell >= 0.0 && cell < double(dims_[axis])))
        {
            return -1; // outside the grid, or not a number
        }
        index[axis] = (long long)cell;
    }
    return (index[2] * dims_[1] + index[1]) * dims_[0] + index[0];
}

void ClosestTriangleGrid::Transpose(const std::uint32_t* listed, float (&corner)[3][3][4], float* margin) const
{
    float* const lanes[12] = {corner[0][0], corner[0][1], corner[0][2], corner[1][0], corner[1][1], corner[1][2],
                              corner[2][0], corner[2][1], corner[2][2], margin,       nullptr,      nullptr};
#if defined(__SSE2__)
    for (int r = 0; r < 3; ++r)
    {
        __m128 v0 = _mm_load_ps(faceRows_[listed[0]].row[r]);
        __m128 v1 = _mm_load_ps(faceRows_[listed[1]].row[r]);
        __m128 v2 = _mm_load_ps(faceRows_[listed[2]].row[r]);
        __m128 v3 = _mm_load_ps(faceRows_[listed[3]].row[r]);
        _MM_TRANSPOSE4_PS(v0, v1, v2, v3);
        const __m128 columns[4] = {v0, v1, v2, v3};
        for (int k = 0; k < 4; ++k)
        {
            if (lanes[4 * r + k] != nullptr)
            {
                _mm_storeu_ps(lanes[4 * r + k], columns[k]);
            }
        }
    }
#else
    for (int r = 0; r < 3; ++r)
    {
        for (int k = 0; k < 4; ++k)
        {
            for (int lane = 0; lane < 4 && lanes[4 * r + k] != nullptr; ++lane)
            {
                lanes[4 * r + k][lane] = faceRows_[listed[lane]].row[r][k];
            }
        }
    }
#endif
}

float ClosestTriangleGrid::Margin(std::uint64_t face) const
{
    return face < faceMargins_.size() ? faceMargins_[std::size_t(face)] : std::numeric_limits<float>::infinity();
}

float ClosestTriangleGrid::Clearance(const Vector3& point, std::uint64_t face) const
{
    const float none = -std::numeric_limits<float>::infinity();
    if (cellStart_.empty())
    {
        return none;
    }
    const long long cell = CellOf(point);
    if (cell < 0)
    {
        return none;
    }
    const std::uint32_t first = cellStart_[std::size_t(cell)];
    const std::uint32_t count = cellStart_[std::size_t(cell) + 1] - first;
    if (count > MaxListed)
    {
        return none;
    }
    // Triangles the cell does not list lie beyond its reach.
    double clearance = double(reach_) - double(largestMargin_);
    const std::uint32_t* listed = &cellFaces_[first];
    for (std::uint32_t k = 0; k < count; k += 4)
    {
        alignas(16) float corner[3][3][4];
        alignas(16) float margin[4];
        alignas(16) float estimate[4];
        Transpose(listed + k, corner, margin);
        EstimateTriangleDistances(corner, point, estimate);
        for (std::uint32_t lane = 0; lane < 4; ++lane)
        {
            std::uint32_t listedFace = 0;
            std::memcpy(&listedFace, &faceRows_[listed[k + lane]].row[2][2], sizeof(listedFace));
            if (listed[k + lane] == paddingRow_ || listedFace == face)
            {
                continue;
            }
            // The estimate rounds by up to the margin, and the tree's own distance by as much again.
            const double below = std::sqrt(double(estimate[lane]) * (1.0 - 1e-6)) - 2.0 * double(margin[lane]);
            clearance = below < clearance ? below : clearance;
        }
    }
    return clearance > 0.0 ? float(clearance * (1.0 - 1e-6)) : none;
}

bool ClosestTriangleGrid::Proves(float distance, float margin, double clearance)
{
    // The distance within which no other triangle may lie: the answer's distance widened by its margin twice (the
    // tree's estimate and box of it may lie that far above) and by the tree's tolerance, a little more for the
    // rounding of the tree's bound.
    const double widened = double(distance) + 2.0 * double(margin);
    const double clear = std::max(widened / double(AabbTree::BoundScale) * 1.0002,
                                  (widened + double(AabbTree::BoundMargin)) * 1.00001 + 1e-5);
    return clear <= clearance;
}

} // namespace Zantiv::Geometry
