// Lower bounds on the distances from a point to a mesh's triangles, from a uniform grid of the triangles within
// reach of each cell.
#include "Geometry/Native/ClosestTriangleGrid.h"

#include "Geometry/Native/KeptVectors.h"
#include "Geometry/Native/TriangleDistanceEstimate.h"
#include "NativeTools/ParallelFor.h"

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

// The kinds of arrays a grid keeps for the next grid built (see KeptVectors): its own and its build's.
struct StartsKind;
struct ListsKind;
struct RowsKind;
struct MarginsKind;
struct InfosKind;
struct ExtentsKind;
struct ThinnessKind;
struct RangesKind;
struct CountsKind;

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

#if defined(HV_TRIANGLE_DISTANCE_WIDE)
// Row r of the eight listed rows (FaceRows, twelve floats each, from rows) as four eight-lane columns: lane j of
// column k is float k of row r of the row listed[j].
__attribute__((target("avx"))) void TransposeWide(const float* rows, const std::uint32_t* listed, int r,
                                                  __m256 (&column)[4])
{
    __m256 v[4];
    for (int j = 0; j < 4; ++j)
    {
        const __m128 low = _mm_load_ps(rows + 12 * std::size_t(listed[j]) + 4 * r);
        const __m128 high = _mm_load_ps(rows + 12 * std::size_t(listed[4 + j]) + 4 * r);
        v[j] = _mm256_insertf128_ps(_mm256_castps128_ps256(low), high, 1);
    }
    const __m256 t0 = _mm256_unpacklo_ps(v[0], v[1]);
    const __m256 t1 = _mm256_unpackhi_ps(v[0], v[1]);
    const __m256 t2 = _mm256_unpacklo_ps(v[2], v[3]);
    const __m256 t3 = _mm256_unpackhi_ps(v[2], v[3]);
    column[0] = _mm256_shuffle_ps(t0, t2, _MM_SHUFFLE(1, 0, 1, 0));
    column[1] = _mm256_shuffle_ps(t0, t2, _MM_SHUFFLE(3, 2, 3, 2));
    column[2] = _mm256_shuffle_ps(t1, t3, _MM_SHUFFLE(1, 0, 1, 0));
    column[3] = _mm256_shuffle_ps(t1, t3, _MM_SHUFFLE(3, 2, 3, 2));
}

// The estimates, margins and face bits of eight listed rows at once, written to eight entries of each array.
__attribute__((target("avx"))) void EstimateEightListed(const float* rows, const std::uint32_t* listed,
                                                        const Vector3& point, float* estimates, float* margins,
                                                        std::uint32_t* faces)
{
    __m256 columns[3][4];
    for (int r = 0; r < 3; ++r)
    {
        TransposeWide(rows, listed, r, columns[r]);
    }
    // Rows (ax, ay, az, bx), (by, bz, cx, cy), (cz, margin, face, 0).
    const __m256 corner[3][3] = {{columns[0][0], columns[0][1], columns[0][2]},
                                 {columns[0][3], columns[1][0], columns[1][1]},
                                 {columns[1][2], columns[1][3], columns[2][0]}};
    _mm256_storeu_ps(estimates, EstimateTriangleDistancesWide(corner, point));
    _mm256_storeu_ps(margins, columns[2][1]);
    _mm256_storeu_ps(reinterpret_cast<float*>(faces), columns[2][2]);
}

// The smallest of sqrt(estimate * (1 - 1e-6)) - 2 margin over the first count entries but skip, in double
// precision, four at a time: the values the scalar loop compares, and +infinity when there are none. A NaN
// estimate is passed over, as the scalar comparison passes it over.
__attribute__((target("avx"))) double SmallestBelowWide(const float* estimates, const float* margins,
                                                        std::uint32_t count, std::uint32_t skip)
{
    const __m256d infinity = _mm256_set1_pd(std::numeric_limits<double>::infinity());
    __m256d smallest = infinity;
    for (std::uint32_t k = 0; k < count; k += 4)
    {
        const __m256d estimate = _mm256_cvtps_pd(_mm_loadu_ps(estimates + k));
        const __m256d margin = _mm256_cvtps_pd(_mm_loadu_ps(margins + k));
        const __m256d below = _mm256_sub_pd(_mm256_sqrt_pd(_mm256_mul_pd(estimate, _mm256_set1_pd(1.0 - 1e-6))),
                                            _mm256_mul_pd(_mm256_set1_pd(2.0), margin));
        // Lanes past count, the skipped one and NaN values count as +infinity.
        const __m256d lane = _mm256_add_pd(_mm256_set1_pd(double(k)), _mm256_setr_pd(0.0, 1.0, 2.0, 3.0));
        const __m256d used = _mm256_and_pd(_mm256_cmp_pd(lane, _mm256_set1_pd(double(count)), _CMP_LT_OQ),
                                           _mm256_cmp_pd(lane, _mm256_set1_pd(double(skip)), _CMP_NEQ_OQ));
        const __m256d kept = _mm256_and_pd(used, _mm256_cmp_pd(below, below, _CMP_ORD_Q));
        smallest = _mm256_min_pd(smallest, _mm256_blendv_pd(infinity, below, kept));
    }
    const __m128d half = _mm_min_pd(_mm256_castpd256_pd128(smallest), _mm256_extractf128_pd(smallest, 1));
    return _mm_cvtsd_f64(_mm_min_sd(half, _mm_unpackhi_pd(half, half)));
}
#endif

} // namespace

ClosestTriangleGrid::ClosestTriangleGrid(const IndexedTriangles& mesh, AabbTree::EstimateWidth width)
{
#if defined(HV_TRIANGLE_DISTANCE_WIDE)
    wideEstimates_ = width == AabbTree::EstimateWidth::Widest && __builtin_cpu_supports("avx");
#else
    static_cast<void>(width);
#endif
    const std::size_t count = mesh.faces.size();
    if (count == 0 || count >= (std::size_t(1) << 31))
    {
        return;
    }
    KeptScratch<FaceInfo, InfosKind> infoScratch;
    std::vector<FaceInfo>& infos = infoScratch.vector;
    infos.reserve(count);
    KeptScratch<float, ExtentsKind> extentScratch;
    std::vector<float>& extents = extentScratch.vector;
    extents.reserve(count);
    KeptScratch<double, ThinnessKind> thinnessScratch;
    std::vector<double>& thinness = thinnessScratch.vector;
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
    faceMargins_ = KeptVectors<float, MarginsKind>::Take();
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

ClosestTriangleGrid::~ClosestTriangleGrid()
{
    KeptVectors<std::uint32_t, StartsKind>::Keep(std::move(cellStart_));
    KeptVectors<std::uint32_t, ListsKind>::Keep(std::move(cellFaces_));
    KeptVectors<FaceRows, RowsKind>::Keep(std::move(faceRows_));
    KeptVectors<float, MarginsKind>::Keep(std::move(faceMargins_));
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
    KeptScratch<CellRange, RangesKind> rangeScratch;
    std::vector<CellRange>& ranges = rangeScratch.vector;
    ranges.resize(faces.size());
    double entries = 0.0;
    for (std::size_t i = 0; i < faces.size(); ++i)
    {
        entries += RangeOf(faces[i], ranges[i]);
    }
    // Triangles far larger than the cells would list themselves in too many: the grid then proves nothing.
    if (entries > 64.0 * double(faces.size()) + double(cellCount) || entries > 1e9)
    {
        return;
    }
    // Each layer of cells is filled by one task, its triangles in the order of the faces: the lists do not depend
    // on the tasks. Every task reads all ranges: a few layers to a task keep that small.
    const int layerGrain = std::max(4, int(dims_[2] / 16));
    const auto forLayers = [&](auto&& visit)
    {
        return ParallelFor(
            0, int(dims_[2]),
            [&](int firstLayer, int endLayer)
            {
                for (std::size_t i = 0; i < ranges.size(); ++i)
                {
                    ForCells(ranges[i], firstLayer, endLayer, [&](std::size_t cell) { visit(i, cell); });
                }
            },
            layerGrain);
    };
    KeptScratch<std::uint32_t, CountsKind> countScratch;
    std::vector<std::uint32_t>& counts = countScratch.vector;
    counts.assign(std::size_t(cellCount), 0u);
    if (!forLayers([&](std::size_t, std::size_t cell) { ++counts[cell]; }))
    {
        return;
    }
    FillRows(faces);
    std::vector<std::uint32_t> cellStart = KeptVectors<std::uint32_t, StartsKind>::Take();
    cellStart.resize(std::size_t(cellCount) + 1);
    std::size_t listed = 0;
    for (std::size_t cell = 0; cell < std::size_t(cellCount); ++cell)
    {
        cellStart[cell] = std::uint32_t(listed);
        listed += (counts[cell] + 3) / 4 * 4;
    }
    cellStart[std::size_t(cellCount)] = std::uint32_t(listed);
    cellFaces_ = KeptVectors<std::uint32_t, ListsKind>::Take();
    cellFaces_.assign(listed, paddingRow_);
    std::fill(counts.begin(), counts.end(), 0u); // now the entries filled per cell
    if (!forLayers([&](std::size_t i, std::size_t cell)
                   { cellFaces_[cellStart[cell] + counts[cell]++] = std::uint32_t(i); }))
    {
        cellFaces_.clear();
        return;
    }
    cellStart_ = std::move(cellStart);
}

double ClosestTriangleGrid::RangeOf(const FaceInfo& info, CellRange& range) const
{
    const double listing = GridListingSlack * double(reach_);
    double cells = 1.0;
    for (int axis = 0; axis < 3; ++axis)
    {
        const double from = std::floor((double(info.low[axis]) - listing - origin_[axis]) * inverseCell_);
        const double to = std::floor((double(info.high[axis]) + listing - origin_[axis]) * inverseCell_);
        range.first[axis] = std::max(0LL, (long long)from);
        range.last[axis] = std::min(dims_[axis] - 1, (long long)to);
        cells *= double(range.last[axis] - range.first[axis] + 1);
    }
    return cells;
}

template <class Visit>
void ClosestTriangleGrid::ForCells(const CellRange& range, long long firstLayer, long long endLayer,
                                   Visit&& visit) const
{
    const long long zFirst = std::max(range.first[2], firstLayer);
    const long long zLast = std::min(range.last[2], endLayer - 1);
    for (long long z = zFirst; z <= zLast; ++z)
    {
        for (long long y = range.first[1]; y <= range.last[1]; ++y)
        {
            for (long long x = range.first[0]; x <= range.last[0]; ++x)
            {
                visit(std::size_t((z * dims_[1] + y) * dims_[0] + x));
            }
        }
    }
}

void ClosestTriangleGrid::FillRows(const std::vector<FaceInfo>& faces)
{
    // The rows of the faces, then the row that pads the lists.
    faceRows_ = KeptVectors<FaceRows, RowsKind>::Take();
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
    paddingRow_ = std::uint32_t(faces.size());
}

long long ClosestTriangleGrid::CellOf(const Vector3& point) const
{
    long long index[3];
    for (int axis = 0; axis < 3; ++axis)
    {
        // Truncation floors the coordinates the test lets through.
        const double cell = (double(point[axis]) - origin_[axis]) * inverseCell_;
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

const std::uint32_t* ClosestTriangleGrid::Listed(const Vector3& point, std::uint32_t& count) const
{
    if (cellStart_.empty())
    {
        return nullptr;
    }
    const long long cell = CellOf(point);
    if (cell < 0)
    {
        return nullptr;
    }
    const std::uint32_t first = cellStart_[std::size_t(cell)];
    count = cellStart_[std::size_t(cell) + 1] - first;
    return count <= MaxListed ? &cellFaces_[first] : nullptr;
}

std::uint32_t ClosestTriangleGrid::EstimateListed(const Vector3& point, const std::uint32_t* listed,
                                                  std::uint32_t count, ListedEstimates& out) const
{
#if defined(HV_TRIANGLE_DISTANCE_WIDE)
    if (wideEstimates_)
    {
        // Eight rows at a time; a last four are paired with padding rows, whose results lie past count.
        const float* table = &faceRows_[0].row[0][0];
        std::uint32_t k = 0;
        for (; k + 8 <= count; k += 8)
        {
            EstimateEightListed(table, listed + k, point, out.estimates + k, out.margins + k, out.faces + k);
        }
        if (k < count)
        {
            const std::uint32_t last[8] = {listed[k],   listed[k + 1], listed[k + 2], listed[k + 3],
                                           paddingRow_, paddingRow_,   paddingRow_,   paddingRow_};
            EstimateEightListed(table, last, point, out.estimates + k, out.margins + k, out.faces + k);
        }
    }
    else
#endif
    {
        for (std::uint32_t k = 0; k < count; k += 4)
        {
            alignas(16) float corner[3][3][4];
            Transpose(listed + k, corner, out.margins + k);
            EstimateTriangleDistances(corner, point, out.estimates + k);
            for (std::uint32_t lane = 0; lane < 4; ++lane)
            {
                std::memcpy(&out.faces[k + lane], &faceRows_[listed[k + lane]].row[2][2], sizeof(std::uint32_t));
            }
        }
    }
    // Padding rows only end a cell's list.
    std::uint32_t real = count;
    while (real > 0 && listed[real - 1] == paddingRow_)
    {
        --real;
    }
    return real;
}

float ClosestTriangleGrid::ListedClearance(const ListedEstimates& listed, std::uint32_t count, std::uint32_t skip) const
{
    // Triangles the cell does not list lie beyond its reach.
    double clearance = double(reach_) - double(largestMargin_);
#if defined(HV_TRIANGLE_DISTANCE_WIDE)
    if (wideEstimates_)
    {
        clearance = std::min(clearance, SmallestBelowWide(listed.estimates, listed.margins, count, skip));
    }
    else
#endif
    {
        for (std::uint32_t k = 0; k < count; ++k)
        {
            // The estimate rounds by up to the margin, and the tree's own distance by as much again.
            const double below =
                std::sqrt(double(listed.estimates[k]) * (1.0 - 1e-6)) - 2.0 * double(listed.margins[k]);
            clearance = k != skip && below < clearance ? below : clearance;
        }
    }
    return clearance > 0.0 ? float(clearance * (1.0 - 1e-6)) : -std::numeric_limits<float>::infinity();
}

float ClosestTriangleGrid::Clearance(const Vector3& point, std::uint64_t face) const
{
    std::uint32_t count = 0;
    const std::uint32_t* listed = Listed(point, count);
    if (listed == nullptr)
    {
        return -std::numeric_limits<float>::infinity();
    }
    ListedEstimates estimates;
    const std::uint32_t real = EstimateListed(point, listed, count, estimates);
    std::uint32_t skip = 0;
    while (skip < real && std::uint64_t(estimates.faces[skip]) != face)
    {
        ++skip;
    }
    return ListedClearance(estimates, real, skip);
}

ClosestTriangleGrid::Nearest ClosestTriangleGrid::NearestListed(const Vector3& point) const
{
    std::uint32_t count = 0;
    const std::uint32_t* listed = Listed(point, count);
    return listed != nullptr ? NearestOf(point, listed, count) : Nearest();
}

void ClosestTriangleGrid::NearestListed(const Vector3* points, std::size_t count, Nearest* nearest) const
{
    constexpr std::size_t group = 64;
    long long cells[group];
    for (std::size_t first = 0; first < count; first += group)
    {
        const std::size_t n = std::min(group, count - first);
        // Each point's cell, then its list, then the rows it lists start loading while the others' are found.
        for (std::size_t k = 0; k < n; ++k)
        {
            cells[k] = cellStart_.empty() ? -1 : CellOf(points[first + k]);
            if (cells[k] >= 0)
            {
                __builtin_prefetch(&cellStart_[std::size_t(cells[k])]);
            }
        }
        for (std::size_t k = 0; k < n; ++k)
        {
            if (cells[k] >= 0)
            {
                __builtin_prefetch(&cellFaces_[cellStart_[std::size_t(cells[k])]]);
            }
        }
        for (std::size_t k = 0; k < n; ++k)
        {
            nearest[first + k] = Nearest();
            if (cells[k] < 0)
            {
                continue;
            }
            const std::uint32_t start = cellStart_[std::size_t(cells[k])];
            const std::uint32_t listedCount = cellStart_[std::size_t(cells[k]) + 1] - start;
            if (listedCount <= MaxListed)
            {
                nearest[first + k] = NearestOf(points[first + k], &cellFaces_[start], listedCount);
            }
        }
    }
}

ClosestTriangleGrid::Nearest ClosestTriangleGrid::NearestOf(const Vector3& point, const std::uint32_t* listed,
                                                            std::uint32_t count) const
{
    Nearest nearest;
    ListedEstimates estimates;
    const std::uint32_t real = EstimateListed(point, listed, count, estimates);
    std::uint32_t best = real;
    float smallest = std::numeric_limits<float>::infinity();
    for (std::uint32_t k = 0; k < real; ++k)
    {
        if (estimates.estimates[k] < smallest)
        {
            smallest = estimates.estimates[k];
            best = k;
        }
    }
    if (best < real)
    {
        nearest.face = estimates.faces[best];
        nearest.clearance = ListedClearance(estimates, real, best);
    }
    return nearest;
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
